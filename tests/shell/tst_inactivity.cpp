/*
 * Tests the inactivity count and the countdown window frmLogoff. TickSource's factory is replaced
 * with ManualTickSource, so the test fires ticks by hand: mainTimer drives the main page's
 * InactivityTimer, and countdownTimer drives the countdown's Timer1. Shared().InactivityTicks is
 * the count both timers work on, and Shared().AutoLogoff decides whether it grows and whether the
 * countdown may end the program. Mouse movements seen by InactivityWatch reset the count over some
 * windows. CloseDown::count and the registry show whether the program ended.
 */
#include "common/SharedState.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/HelpAccess.h"
#include "shell/CloseDown.h"
#include "shell/Inactivity.h"
#include "shell/InactivityWatch.h"
#include "shell/LogonWindows.h"
#include "shell/TickSource.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

WindowRegistry& registry() {
    return WindowRegistry::instance();
}

// Null once frmLogoff is unloaded, so the tests use !countdown() to see that it closed.
QWidget* countdown() {
    return registry().window(QStringLiteral("frmLogoff"));
}

// Null when no countdown is open, because the window is looked up before its timer.
ManualTickSource* countdownTimer() {
    return countdown() ? countdown()->findChild<ManualTickSource*>(QStringLiteral("Timer1")) : nullptr;
}

QString shownTime() {
    return countdown()->findChild<QLabel*>(QStringLiteral("lblTimeout"))->text();
}

// Moves the mouse over a shown window, a little further each time so that every call is a movement.
void moveMouseOver(QWidget* window) {
    // step runs 1 to 19 and then 0, so consecutive points always differ: after step 19 comes (29,
    // 29), then (10, 10).
    static int step = 0;
    step = (step + 1) % 20;
    // windowHandle exists only for a shown top-level window, so callers show the window first.
    QTest::mouseMove(window->windowHandle(), QPoint(10 + step, 10 + step));
}

} // namespace

class TestInactivity : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_inst;
    std::unique_ptr<QObject> m_mainPage;
    InactivityTimer* m_timer = nullptr;

    // The cast holds because the factory set in initTestCase makes every tick source a
    // ManualTickSource.
    ManualTickSource* mainTimer() { return static_cast<ManualTickSource*>(m_timer->source()); }

    void openCountdown() {
        Shared().AutoLogoff = true;
        // Exactly TicksToCountdown ticks are fired, the number at which the countdown opens.
        mainTimer()->fire(InactivityTimer::TicksToCountdown);
        QVERIFY(countdown() && countdown()->isVisible());
        QVERIFY(countdownTimer() && countdownTimer()->isActive());
    }

private slots:
    void initTestCase() {
        // The factory must be set before init creates the first InactivityTimer, or that timer
        // would get a real source.
        TickSource::setFactory([](QObject* parent) { return new ManualTickSource(parent); });
        RegisterLogonWindows();
        InactivityWatch::install();
        for (const char* name : {"frmMain", "frmFindKey", "frmMap"})
            registry().registerWindow(QLatin1String(name), [] { return new QWidget; });
    }

    void init() {
        m_inst = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_inst->ok(), qPrintable(m_inst->error()));
        m_mainPage = std::make_unique<QObject>();
        // The main page object owns the timer, so cleanup's reset of m_mainPage deletes it, and
        // init makes a new one for each test.
        m_timer = new InactivityTimer(m_mainPage.get());
        m_timer->start();
        QCOMPARE(m_timer->source()->interval(), 50000);
        // The main page runs the timer, so it is loaded (hidden behind the countdown when that opens).
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
    }

    void cleanup() {
        m_mainPage.reset();
        m_inst.reset();
    }

    void withoutAutoLogoffTheCountNeverGrows() {
        Shared().AutoLogoff = false;
        mainTimer()->fire(40);
        QCOMPARE(Shared().InactivityTicks, 0);
        QVERIFY(!countdown());
    }

    void theCountdownOpensOnTheFourteenthTick() {
        Shared().AutoLogoff = true;
        mainTimer()->fire(InactivityTimer::TicksToCountdown - 1);
        // One tick short of TicksToCountdown, the count is 13 and no countdown exists yet.
        QCOMPARE(Shared().InactivityTicks, 13);
        QVERIFY(!countdown());
        mainTimer()->fire();
        QVERIFY(countdown() && countdown()->isVisible());
        QCOMPARE(countdown()->windowTitle(), QStringLiteral("System Inactivity Detected"));
        QCOMPARE(HelpAccess::context(countdown()), 260);
        // Opening the countdown sets the count to -4, so the main timer needs eighteen more ticks
        // to reach fourteen again.
        QCOMPARE(Shared().InactivityTicks, -4);
        QCOMPARE(countdownTimer()->interval(), 980);
        // Until Timer1 first fires, the label has not been set.
        QCOMPARE(shownTime(), QString()); // empty until its first tick
    }

    void theCountdownShowsTheTimeLeft_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("shown");
        // The countdown runs for 120 ticks: after 10 ticks, 110 seconds are left, shown as minute
        // 1, tens 5, units 0.
        QTest::newRow("first second") << 1 << " 1: 5 9";
        QTest::newRow("ten seconds") << 10 << " 1: 5 0";
        QTest::newRow("one minute") << 60 << " 1: 0 0";
        QTest::newRow("one second left") << 119 << " 0: 0 1";
        QTest::newRow("nothing left") << 120 << " 0: 0 0";
    }

    void theCountdownShowsTheTimeLeft() {
        QFETCH(int, ticks);
        QFETCH(QString, shown);
        const int closeDowns = CloseDown::count();
        openCountdown();
        countdownTimer()->fire(ticks);
        QCOMPARE(shownTime(), shown);
        QCOMPARE(CloseDown::count(), closeDowns);
    }

    void theTickAfterNothingLeftEndsTheProgram() {
        const int closeDowns = CloseDown::count();
        openCountdown();
        // 121 is one tick past the 120 that bring the shown time to nothing.
        countdownTimer()->fire(121);
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        QVERIFY(registry().loadedInOrder().isEmpty());
        QVERIFY(!Shared().KeySystemDB);
    }

    void withAutoLogoffSwitchedOffTheCountdownWaits() {
        const int closeDowns = CloseDown::count();
        openCountdown();
        Shared().AutoLogoff = false;
        countdownTimer()->fire();
        QCOMPARE(shownTime(), QStringLiteral(" 2: 0 0")); // the time from before the tick
        // Together with the tick above, that makes 130 ticks, ten past the end, and the program
        // still does not end while AutoLogoff is off.
        countdownTimer()->fire(129);
        QCOMPARE(CloseDown::count(), closeDowns);
        QVERIFY(countdown()->isVisible());
        // Switched on again after the time ran out, the next tick ends the program.
        Shared().AutoLogoff = true;
        countdownTimer()->fire();
        QCOMPARE(CloseDown::count(), closeDowns + 1);
    }

    void aMouseMovementOverTheCountdownCancelsIt() {
        const int closeDowns = CloseDown::count();
        openCountdown();
        countdownTimer()->fire(5);
        moveMouseOver(countdown());
        // Posted deferred deletions are delivered first, so the lookup sees the countdown after
        // any deleteLater has taken effect.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!countdown());
        QCOMPARE(Shared().InactivityTicks, 0);
        QVERIFY(registry().window(QStringLiteral("frmMain"))->isVisible());
        QCOMPARE(CloseDown::count(), closeDowns);
    }

    void cancelClosesItAndLeavesTheCount() {
        openCountdown();
        // The count goes from -4 to -2, and Cancel leaves it there.
        mainTimer()->fire(2); // the main page's timer keeps ticking meanwhile
        QTest::mouseClick(countdown()->findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
        QVERIFY(!countdown());
        QCOMPARE(Shared().InactivityTicks, -2);
        QVERIFY(registry().window(QStringLiteral("frmMain"))->isVisible());
        // Nothing resetting the count, the countdown comes back eighteen ticks after it opened.
        mainTimer()->fire(15);
        QVERIFY(!countdown());
        mainTimer()->fire();
        QVERIFY(countdown());
    }

    void mouseMovementsOverMostWindowsResetTheCount_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("ticksAfter");
        QTest::newRow("logon") << "frmLogon" << 0;
        QTest::newRow("search") << "frmFindKey" << 0;
        // Movements over the exit window and the door map leave the count at 5.
        QTest::newRow("exit") << "frmExit" << 5;
        QTest::newRow("door map") << "frmMap" << 5;
    }

    void mouseMovementsOverMostWindowsResetTheCount() {
        QFETCH(QString, window);
        QFETCH(int, ticksAfter);
        QWidget* shown = registry().show(window);
        QVERIFY(shown);
        Shared().InactivityTicks = 5;
        moveMouseOver(shown);
        QCOMPARE(Shared().InactivityTicks, ticksAfter);
    }

    void aWindowNotOfTheProgramDoesNotCount() {
        QWidget stranger;
        stranger.resize(100, 100);
        stranger.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stranger));
        Shared().InactivityTicks = 5;
        // The window was never registered, so its movements leave the count alone.
        moveMouseOver(&stranger);
        QCOMPARE(Shared().InactivityTicks, 5);
    }
};

QTEST_MAIN(TestInactivity)
#include "tst_inactivity.moc"
