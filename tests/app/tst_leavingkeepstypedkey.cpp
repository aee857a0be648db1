#include "app/ProgramWindows.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"
#include "shell/CloseDown.h"
#include "shell/Inactivity.h"
#include "shell/TickSource.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Every way of leaving the main page does with the key typed there what a click on another cell does: saves it, asks
// about it, or refuses it with its message; a one-character key ID and an emptied key-ID box included. And a save
// writes only what the user typed: a keyway or description longer than its box shows stays in the file whole.
class TestLeavingKeepsTypedKey : public QObject {
    Q_OBJECT

    static constexpr int Cell = 4;
    static constexpr int OtherCell = 5;

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static bool visible(const char* window) { return WindowDriving::shown(window) != nullptr; }
    // "key ID|description" of the key of a cell of page 1, as the file holds it (trailing blanks cut).
    static QString storedKey(Database& db, int system, int cell) {
        QSqlQuery row = db.select(QStringLiteral("SELECT rtrim(Label), rtrim(Description) FROM Patterns WHERE "
                                                 "SystemNumber = ? AND PageNumber = 1 AND Position = ?"),
                                  {system, cell});
        return row.next() ? row.value(0).toString() + QLatin1Char('|') + row.value(1).toString() : QString();
    }
    // Gives the key of `cell` a key ID the way the operator does, and leaves the cell selected with nothing pending.
    static void giveKeyID(frmMain* page, int cell, const QString& keyID) {
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell)]);
        WindowDriving::typeInto(page->txtKeyID, keyID);
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell == 0 ? 1 : 0)]);
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell)]);
    }
    // Empties the key-ID box with the Backspace key.
    static void emptyKeyID(frmMain* page) {
        WindowDriving::clickOn(page->txtKeyID);
        QTest::keyClick(page->txtKeyID, Qt::Key_End);
        while (!page->txtKeyID->text().isEmpty())
            QTest::keyClick(page->txtKeyID, Qt::Key_Backspace);
    }
    static void clickExitOK() {
        auto* ok = WindowDriving::control<QPushButton>("frmExit", "cmdExit");
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    // The inactivity log-off running out: the countdown opens and reaches 0:00.
    static void runOutTheLogoff(frmMain* page) {
        auto* ticks = static_cast<ManualTickSource*>(page->findChild<InactivityTimer*>()->source());
        ticks->fire(InactivityTimer::TicksToCountdown);
        QVERIFY(visible("frmLogoff"));
        auto* countdown = WindowDriving::control<ManualTickSource>("frmLogoff", "Timer1");
        QVERIFY(countdown);
        countdown->fire(121);
    }

    // The typed states of the tables: the key ID typed into the key of cell 4 (empty: the box emptied of the key ID
    // CB-4 the key had), with "Boiler room" typed as its description, and what a click on another cell stores.
    static void addTypedStates(const QString& route, bool unattended) {
        const QString question = QStringLiteral("Are you sure you want to save changes to this record?");
        const QStringList none;
        // Nobody answers the log-off: it saves without the question.
        const QStringList asked = unattended ? none : QStringList{question};
        QTest::newRow(qPrintable(route + QStringLiteral(", one-character key ID")))
            << route << "Q" << "Q|Boiler room" << none;
        QTest::newRow(qPrintable(route + QStringLiteral(", key ID emptied"))) << route << "" << "|" << asked;
        QTest::newRow(qPrintable(route + QStringLiteral(", ordinary key ID")))
            << route << "CB-9" << "CB-9|Boiler room" << none;
    }
    static void typedStateColumns() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("keyID");
        QTest::addColumn<QString>("stored"); // what lands in the file
        QTest::addColumn<QStringList>("messages");
    }
    // Types the state of the row into the key of cell 4; the question a save asks is answered Yes.
    static void typeTheState(OpenedKeySystem& system, frmMain* page, const QString& keyID) {
        if (keyID.isEmpty()) {
            giveKeyID(page, Cell, QStringLiteral("CB-4"));
            WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
            emptyKeyID(page);
        } else {
            WindowDriving::clickOn(page->ChgKey[Cell]);
            WindowDriving::typeInto(page->txtKeyID, keyID);
            WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        }
        QVERIFY(page->recordChanged());
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        HeldDataFile::useShortBusyWait(); // before any file is opened
        TickSource::setFactory([](QObject* parent) { return new ManualTickSource(parent); });
    }
    void cleanupTestCase() { TickSource::setFactory({}); }

    // The page left for good: what lands in the file is what a click on another cell stores, and the user sees the
    // same messages (the log-off, with nobody there, none).
    void leavingTheProgramStoresWhatACellClickStores_data() {
        typedStateColumns();
        addTypedStates(QStringLiteral("a click on another cell"), false);
        addTypedStates(QStringLiteral("the close box, then OK"), false);
        addTypedStates(QStringLiteral("the Exit button, then OK"), false);
        addTypedStates(QStringLiteral("File - Exit, then OK"), false);
        addTypedStates(QStringLiteral("the inactivity log-off"), true);
    }
    void leavingTheProgramStoresWhatACellClickStores() {
        QFETCH(QString, route);
        QFETCH(QString, keyID);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const QString keySystemFile = system.files.keySystemPath();
        const int systemID = system.systemID;
        Shared().AutoLogoff = route.contains(QLatin1String("log-off"));
        frmMain* page = showMainPage();
        QVERIFY(page);
        typeTheState(system, page, keyID);
        const int closeDowns = CloseDown::count();

        if (route.startsWith(QLatin1String("a click"))) {
            WindowDriving::clickOn(page->ChgKey[OtherCell]);
            QCOMPARE(system.messages.texts(), messages);
            QCOMPARE(storedKey(system.db(), systemID, Cell), stored);
            return;
        }
        if (route.contains(QLatin1String("log-off"))) {
            runOutTheLogoff(page);
        } else {
            if (route.contains(QLatin1String("close box")))
                QVERIFY(!page->close());
            else if (route.contains(QLatin1String("Exit button")))
                QTest::mouseClick(page->cmdExit, Qt::LeftButton);
            else
                page->findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger();
            QCoreApplication::processEvents();
            QVERIFY(visible("frmExit"));
            QCOMPARE(system.messages.texts(), messages);
            clickExitOK();
        }
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        QCOMPARE(system.messages.texts(), messages);
        auto db = Database::open(keySystemFile);
        QVERIFY(db);
        QCOMPARE(storedKey(*db, systemID, Cell), stored);
    }

    // A window opened from the page: the key is stored as a click on another cell stores it, before the window shows.
    void windowsOpenedFromThePageStoreWhatACellClickStores_data() {
        typedStateColumns();
        addTypedStates(QStringLiteral("Ctrl+F7"), false);  // Assignments - Key Users: the page hides
        addTypedStates(QStringLiteral("Ctrl+U"), false);   // Print - Keys by Users: the page stays
        addTypedStates(QStringLiteral("Shift+F1"), false); // Search - Current Keys & Doors
        addTypedStates(QStringLiteral("Ctrl+O"), false);   // File - Open: the page unloads
    }
    void windowsOpenedFromThePageStoreWhatACellClickStores() {
        QFETCH(QString, route);
        QFETCH(QString, keyID);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        const QHash<QString, const char*> windows{{QStringLiteral("Ctrl+F7"), "frmKeyUsers"},
                                                  {QStringLiteral("Ctrl+U"), "frmKeysbyUsers"},
                                                  {QStringLiteral("Shift+F1"), "frmFindKey"},
                                                  {QStringLiteral("Ctrl+O"), "frmOpenFile"}};
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        typeTheState(system, page, keyID);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(route));
        QCoreApplication::processEvents();
        QVERIFY2(visible(windows.value(route)), windows.value(route));
        QCOMPARE(system.messages.texts(), messages);
        QCOMPARE(storedKey(system.db(), system.systemID, Cell), stored);
    }

    // File - Exit leaves the page on screen behind the exit window: a key typed there meanwhile is saved by OK, as the
    // page saves a key it leaves; a save the file refuses says so, and the page comes back with the typed key.
    void theExitWindowSavesAKeyTypedBehindIt_data() {
        QTest::addColumn<bool>("held"); // another workstation holds the file when OK is clicked
        QTest::newRow("saved") << false;
        QTest::newRow("the file held") << true;
    }
    void theExitWindowSavesAKeyTypedBehindIt() {
        QFETCH(bool, held);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const QString keySystemFile = system.files.keySystemPath();
        const int systemID = system.systemID;
        frmMain* page = showMainPage();
        QVERIFY(page);
        page->findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(visible("frmExit"));
        WindowDriving::activate(page);
        WindowDriving::clickOn(page->ChgKey[Cell]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("Q"));
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        const int closeDowns = CloseDown::count();
        if (!held) {
            clickExitOK();
            QCOMPARE(CloseDown::count(), closeDowns + 1);
            QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
            auto db = Database::open(keySystemFile);
            QVERIFY(db);
            QCOMPARE(storedKey(*db, systemID, Cell), QStringLiteral("Q|Boiler room"));
            return;
        }
        {
            HeldDataFile file(keySystemFile);
            QVERIFY(file.held());
            clickExitOK();
            QCoreApplication::processEvents();
        }
        QCOMPARE(CloseDown::count(), closeDowns);
        QCOMPARE(system.messages.shown().size(), 1);
        QCOMPARE(system.messages.last().title, QStringLiteral("File Access Error"));
        QVERIFY(!visible("frmExit"));
        QVERIFY(page->isVisible());
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("Q"));
        QCOMPARE(page->txtDescription->toPlainText(), QStringLiteral("Boiler room"));
        QVERIFY(page->recordChanged());
        QCOMPARE(storedKey(system.db(), systemID, Cell), QStringLiteral("|"));
    }

    // A key whose stored keyway or description is longer than its box shows (written by an older version or another
    // program, or a description whose line breaks take two stored characters each): the user types in another box
    // only, and the save keeps the untouched field byte for byte.
    void anUntouchedFieldKeepsItsStoredValue_data() {
        QTest::addColumn<QString>("keyWay");      // stored
        QTest::addColumn<QString>("description"); // stored
        QTest::addColumn<QString>("typedBox");    // the one box typed into
        const QString longText = QString(300, QLatin1Char('d'));
        QString lines;
        for (int i = 0; i < 24; ++i)
            lines += QStringLiteral("line %1 ..\r\n").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("a keyway of 7 characters") << "ABCDEFG" << "" << "txtDescription";
        QTest::newRow("a keyway of 8 characters") << "ABCDEFGH" << "" << "txtDescription";
        QTest::newRow("a keyway of 8 characters, the department typed") << "AB CD EF" << "" << "cmbDepartment";
        QTest::newRow("a description of 300 characters") << "SC1" << longText << "txtKeyway";
        QTest::newRow("a description whose line breaks pass 250 stored characters") << "SC1" << lines << "txtKeyway";
    }
    void anUntouchedFieldKeepsItsStoredValue() {
        QFETCH(QString, keyWay);
        QFETCH(QString, description);
        QFETCH(QString, typedBox);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = 'KW-4        ', KeyWay = ?, Description "
                                                "= ?, AlphaCode = '01/02/2020' WHERE SystemNumber = ? AND "
                                                "PageNumber = 1 AND Position = ?"),
                                 {keyWay, description, s, Cell}));
        auto storedHex = [&](const char* field) {
            return system.db()
                .scalar(QStringLiteral("SELECT hex(%1) FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 AND "
                                       "Position = ?")
                            .arg(QLatin1String(field)),
                        {s, Cell})
                .toString();
        };
        const QString keyWayBefore = storedHex("KeyWay");
        const QString descriptionBefore = storedHex("Description");
        frmMain* page = showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[Cell]);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("KW-4"));
        QWidget* box = page->findChild<QWidget*>(typedBox);
        QVERIFY(box);
        WindowDriving::typeInto(box, QStringLiteral("X"));
        QVERIFY(page->recordChanged());
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[OtherCell]);
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("Are you sure you want to save changes to this record?")});
        // The typed box was saved; the box the user left kept its stored value whole.
        const QString typedField = typedBox == QLatin1String("txtKeyway")        ? QStringLiteral("KeyWay")
                                   : typedBox == QLatin1String("txtDescription") ? QStringLiteral("Description")
                                                                                 : QStringLiteral("Department");
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT rtrim(%1) FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 "
                                            "AND Position = ?")
                                 .arg(typedField),
                             {s, Cell})
                     .toString(),
                 QStringLiteral("X"));
        if (typedField != QLatin1String("KeyWay"))
            QCOMPARE(storedHex("KeyWay"), keyWayBefore);
        if (typedField != QLatin1String("Description"))
            QCOMPARE(storedHex("Description"), descriptionBefore);
        QCOMPARE(storedHex("Label"), QString::fromLatin1(QByteArray("KW-4        ").toHex().toUpper()));
    }
};

QTEST_MAIN(TestLeavingKeepsTypedKey)
#include "tst_leavingkeepstypedkey.moc"
