#include "app/ProgramWindows.h"
#include "common/WriteChecks.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/LineList.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"
#include "shell/CloseDown.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// A key typed on the main page and not saved yet, and the ways of leaving the page: the window's close box goes the
// way of the Exit button (the key is saved first, or the refusal is said and the page stays with the typed key), and
// a window opened from the page that does not save the key gives it back in the panel when it closes.
class TestLeavingTheMainPage : public QObject {
    Q_OBJECT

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
    static int registerRows(Database& db, int system, const QString& keyID) {
        return db
            .scalar(QStringLiteral("SELECT count(*) FROM AllKeys WHERE SystemNumber = ? AND rtrim(KeyID) = ?"),
                    {system, keyID})
            .toInt();
    }
    // Gives the key of `cell` a key ID the way the operator does, and leaves the cell selected with nothing pending.
    static void giveKeyID(frmMain* page, int cell, const QString& keyID) {
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell)]);
        WindowDriving::typeInto(page->txtKeyID, keyID);
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell == 0 ? 1 : 0)]);
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell)]);
    }
    // A click on the first line of one of the page's lists.
    static void clickFirstLine(LineList* list) {
        QVERIFY(list->count() > 0);
        const QRect line = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        HeldDataFile::useShortBusyWait(); // before any file is opened
    }

    // The close box with a key typed: the key is saved before the exit window shows. OK ends the program with the key
    // in the file; Cancel comes back to the page with the key in the panel.
    void theCloseBoxSavesTheKeyFirst_data() {
        QTest::addColumn<bool>("exit"); // OK in the exit window, else Cancel
        QTest::newRow("then OK") << true;
        QTest::newRow("then Cancel") << false;
    }
    void theCloseBoxSavesTheKeyFirst() {
        QFETCH(bool, exit);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const QString keySystemFile = system.files.keySystemPath();
        const int systemID = system.systemID;
        frmMain* page = showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[4]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("CB-4"));
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        QVERIFY(page->recordChanged());

        QVERIFY(!page->close()); // the close box: the page stays loaded behind the exit window
        QCoreApplication::processEvents();
        QVERIFY(visible("frmExit"));
        QVERIFY(!page->isVisible());
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmMain")));
        QCOMPARE(storedKey(system.db(), systemID, 4), QStringLiteral("CB-4|Boiler room"));
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));

        if (exit) {
            const int closeDowns = CloseDown::count();
            QTest::mouseClick(WindowDriving::control<QPushButton>("frmExit", "cmdExit"), Qt::LeftButton);
            QCOMPARE(CloseDown::count(), closeDowns + 1);
            QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmMain")));
            auto db = Database::open(keySystemFile);
            QVERIFY(db);
            QCOMPARE(storedKey(*db, systemID, 4), QStringLiteral("CB-4|Boiler room"));
            QCOMPARE(registerRows(*db, systemID, QStringLiteral("CB-4")), 1);
            return;
        }
        QTest::mouseClick(WindowDriving::control<QPushButton>("frmExit", "cmdCancel"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(page->isVisible());
        QVERIFY(!visible("frmExit"));
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("CB-4"));
        QCOMPARE(page->txtDescription->toPlainText(), QStringLiteral("Boiler room"));
        QVERIFY(!page->recordChanged());
        QCOMPARE(registerRows(system.db(), systemID, QStringLiteral("CB-4")), 1);
    }

    // The close box while another workstation holds the file: the save's refusal is said, no exit window shows and
    // the page stays with the typed key; once the file is free the close box saves it.
    void aRefusedSaveKeepsThePageWithTheTypedKey() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[4]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("CB-9"));
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Plant room"));
        {
            HeldDataFile held(system.files.keySystemPath());
            QVERIFY(held.held());
            QVERIFY(!page->close());
            QCoreApplication::processEvents();
        }
        QCOMPARE(system.messages.shown().size(), 1);
        QCOMPARE(system.messages.last().title, QStringLiteral("File Access Error"));
        QVERIFY(!visible("frmExit"));
        QVERIFY(page->isVisible());
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("CB-9"));
        QCOMPARE(page->txtDescription->toPlainText(), QStringLiteral("Plant room"));
        QVERIFY(page->recordChanged());
        QCOMPARE(storedKey(system.db(), system.systemID, 4), QStringLiteral("|"));

        QVERIFY(!page->close());
        QCoreApplication::processEvents();
        QVERIFY(visible("frmExit"));
        QCOMPARE(storedKey(system.db(), system.systemID, 4), QStringLiteral("CB-9|Plant room"));
    }

    // A window opened from the page that does not save the key, opened as the user opens it and closed with its
    // close box: the typed key is back in the panel, nothing was written meanwhile, and the next save stores it.
    void windowsThatDoNotSaveTheKeyGiveItBack_data() {
        QTest::addColumn<QString>("opener"); // a menu shortcut (Ctrl+...) or a list of the page
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("keyID"); // typed; empty: the key keeps its key ID AB-1 and only the description
                                            // is typed
        QTest::newRow("Print - Hardware Totals") << "Ctrl+H"
                                                 << "frmPrintHardware" << 6 << "HW-6";
        QTest::newRow("Edit - Hardware Descriptions") << "Ctrl+F3"
                                                      << "frmEditHardware" << 6 << "HW-6";
        QTest::newRow("Assignments - Map Files") << "Ctrl+F9"
                                                 << "frmMapFiles" << 6 << "HW-6";
        QTest::newRow("a line of the door list") << "lstActiveDoors"
                                                 << "frmDoors" << 0 << "";
        QTest::newRow("a line of the key-user list") << "lstKeyUsers"
                                                     << "frmKeyUsers" << 0 << "";
    }
    void windowsThatDoNotSaveTheKeyGiveItBack() {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(int, cell);
        QFETCH(QString, keyID);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        // Key AB-1 (cell 0) opens door D-101 and has a unit held by EMP042.
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, "
                                                "CutsLabel) VALUES (?, 'D-101', 'Boiler', 'AB-1        ')"),
                                 {s}));
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, "
                                                "Firstname) VALUES (?, 'EMP042', 'SMITH', 'JOHN')"),
                                 {s}));
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES "
                                                "(?, 'AB-1        ', 'AB-1-01', 'EMP042')"),
                                 {s}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKeyID(page, 0, QStringLiteral("AB-1"));
        if (cell != 0)
            WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell)]);
        if (!keyID.isEmpty())
            WindowDriving::typeInto(page->txtKeyID, keyID);
        else
            keyID = QStringLiteral("AB-1");
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        QVERIFY(page->recordChanged());
        const QString before = storedKey(system.db(), s, cell);
        system.messages.clearShown();

        if (opener.startsWith(QLatin1String("Ctrl+"))) {
            const QKeySequence shortcut(opener);
            QTest::keySequence(QApplication::focusWidget(), shortcut);
        } else {
            LineList* list = page->findChild<LineList*>(opener);
            QVERIFY(list);
            WindowDriving::clickOn(list == page->lstActiveDoors ? page->cmdListDoors : page->cmdListUsers);
            clickFirstLine(list);
        }
        QCoreApplication::processEvents();
        QWidget* opened = WindowDriving::shown(qPrintable(window));
        QVERIFY2(opened, qPrintable(window));
        QCOMPARE(storedKey(system.db(), s, cell), before); // the window did not save the key
        QVERIFY(opened->close() || !WindowRegistry::instance().isLoaded(window));
        QCoreApplication::processEvents();
        QVERIFY2(!WindowRegistry::instance().isLoaded(window), qPrintable(window));

        QVERIFY(page->isVisible());
        QCOMPARE(page->txtKeyID->text(), keyID);
        QCOMPARE(page->txtDescription->toPlainText(), QStringLiteral("Boiler room"));
        QVERIFY(page->recordChanged());
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        QCOMPARE(storedKey(system.db(), s, cell), before);

        // The usual save: another cell clicked (a key that had its key ID asks first).
        if (cell == 0)
            system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[5]);
        QCOMPARE(storedKey(system.db(), s, cell), keyID + QStringLiteral("|Boiler room"));
        QCOMPARE(registerRows(system.db(), s, keyID), 1);
    }

    // Another workstation renames the key shown (with its own date) between the page's read and a description typed
    // here: the save writes nothing and says so, and the page shows the key under the key ID the file holds. Typed
    // again there, the description is saved under that key ID, and the register row keeps the date it was given, as
    // no rename happened here.
    void aKeyRenamedMeanwhileKeepsItsDateCreated() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKeyID(page, 0, QStringLiteral("AB-111"));
        {
            auto other = Database::open(system.files.keySystemPath());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("UPDATE Patterns SET Label = 'AB-222      ' WHERE SystemNumber = ? AND "
                                               "Label = 'AB-111      '"),
                                {s}));
            QVERIFY(other->exec(QStringLiteral("UPDATE AllKeys SET KeyID = 'AB-222', CustomCuts = '05/06/2021' WHERE "
                                               "SystemNumber = ?"),
                                {s}));
        }
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[1]);
        QCOMPARE(system.messages.texts(),
                 QStringList({QStringLiteral("Are you sure you want to save changes to this record?"),
                              ChangedMeanwhileMessage(QStringLiteral("The key AB-111"))}));
        QCOMPARE(storedKey(system.db(), s, 0), QStringLiteral("AB-222|"));
        // The page shows the key under the key ID the file holds.
        WindowDriving::clickOn(page->ChgKey[0]);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AB-222"));

        system.messages.clearShown();
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[1]);
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("Are you sure you want to save changes to this record?")});
        QCOMPARE(storedKey(system.db(), s, 0), QStringLiteral("AB-222|Boiler room"));
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys WHERE SystemNumber = ?"), {s}).toInt(),
                 1);
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT rtrim(KeyID) || '|' || CustomCuts FROM AllKeys WHERE "
                                            "SystemNumber = ?"),
                             {s})
                     .toString(),
                 QStringLiteral("AB-222|05/06/2021"));
    }
};

QTEST_MAIN(TestLeavingTheMainPage)
#include "tst_leavingthemainpage.moc"
