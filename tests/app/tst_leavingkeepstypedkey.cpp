#include "fixtures/HeldDataFile.h"
#include "fixtures/TypedKeyStates.h"
#include "platform/FieldNavigation.h"
#include "shell/CloseDown.h"
#include "shell/Inactivity.h"
#include "shell/TickSource.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

// Every way of leaving the program from the main page does with the key typed there what a click on another cell
// does: saves it, asks about it, or refuses it with its message; a one-character key ID and an emptied key-ID box
// included. Nothing typed ends with the program unsaved and unsaid.
class TestLeavingKeepsTypedKey : public QObject {
    Q_OBJECT

    static bool visible(const char* window) { return WindowDriving::shown(window) != nullptr; }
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
        TypedKeyStates::columns();
        TypedKeyStates::addRows(QStringLiteral("a click on another cell"));
        TypedKeyStates::addRows(QStringLiteral("the close box, then OK"));
        TypedKeyStates::addRows(QStringLiteral("the Exit button, then OK"));
        TypedKeyStates::addRows(QStringLiteral("File - Exit, then OK"));
        TypedKeyStates::addRows(QStringLiteral("the inactivity log-off"), true);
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
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        TypedKeyStates::type(system, page, keyID);
        const int closeDowns = CloseDown::count();

        if (route.startsWith(QLatin1String("a click"))) {
            WindowDriving::clickOn(page->ChgKey[TypedKeyStates::OtherCell]);
            QCOMPARE(system.messages.texts(), messages);
            QCOMPARE(TypedKeyStates::storedKey(system.db(), systemID, TypedKeyStates::Cell), stored);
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
        QCOMPARE(TypedKeyStates::storedKey(*db, systemID, TypedKeyStates::Cell), stored);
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
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        page->findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(visible("frmExit"));
        WindowDriving::activate(page);
        WindowDriving::clickOn(page->ChgKey[TypedKeyStates::Cell]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("Q"));
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        const int closeDowns = CloseDown::count();
        if (!held) {
            clickExitOK();
            QCOMPARE(CloseDown::count(), closeDowns + 1);
            QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
            auto db = Database::open(keySystemFile);
            QVERIFY(db);
            QCOMPARE(TypedKeyStates::storedKey(*db, systemID, TypedKeyStates::Cell), QStringLiteral("Q|Boiler room"));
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
        QCOMPARE(TypedKeyStates::storedKey(system.db(), systemID, TypedKeyStates::Cell), QStringLiteral("|"));
    }
};

QTEST_MAIN(TestLeavingKeepsTypedKey)
#include "tst_leavingkeepstypedkey.moc"
