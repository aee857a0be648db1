/*
 * Tests of WindowRegistry, which creates named windows from registered factories, loads each one
 * once, keeps the order they were loaded in, and unloads them through their Form_Unload handler,
 * which can cancel. The tests also check that unloaded windows are deleted later rather than at
 * once, that lastWindowUnloaded is emitted when the last loaded window goes, and that
 * Form_Activate runs only when a window newly becomes the active one. Each test gets a fresh
 * registry from init(), with four names whose factories build ProbeWindows that write to the
 * shared m_log. cleanup() deletes the registry and then flushes deferred deletions.
 */
#include "platform/WindowRegistry.h"

#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// A window that writes its events into a shared log ("frmA load", "frmA activate", "frmA unload").
class ProbeWindow : public RegisteredWindow {
public:
    explicit ProbeWindow(QStringList& log) : m_log(log) { resize(200, 100); }
    void Form_Load() override { m_log << objectName() + QStringLiteral(" load"); }
    void Form_Activate() override {
        m_log << objectName() + QStringLiteral(" activate");
        if (onActivate)
            onActivate();
    }
    void Form_Unload(bool& cancel) override {
        m_log << objectName() + QStringLiteral(" unload");
        // The registry reads `cancel` after the handler returns; true keeps the window loaded, and
        // unload() and close() then report failure.
        cancel = refuseUnload;
        // The hook runs after the log entry, so any windows it loads or shows are logged after
        // this "unload" line.
        if (onUnload)
            onUnload();
    }

    bool refuseUnload = false;
    std::function<void()> onActivate;
    std::function<void()> onUnload;

private:
    QStringList& m_log;
};

// Counts Qt's own window activations of a widget, to show that the platform did reactivate it.
class ActivationCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            ++count;
        // Returning false lets the event reach the widget unchanged; the filter only counts.
        return false;
    }
};

} // namespace

class TestWindowRegistry : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_log.clear();
        m_registry = new WindowRegistry;
        // Each load calls the factory for a new ProbeWindow; loadCreatesOnceAndRunsTheLoadHandler
        // shows that the registry gives it the registered name as its objectName.
        for (const char* name : {"frmMain", "frmKeyUsers", "frmDoors", "frmExit"})
            m_registry->registerWindow(QLatin1String(name), [this] { return new ProbeWindow(m_log); });
    }
    void cleanup() {
        delete m_registry;
        // Unloaded windows are removed with deferred deletion, so they are flushed here before the
        // next test's registry and log exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadCreatesOnceAndRunsTheLoadHandler() {
        QWidget* first = m_registry->load(QStringLiteral("frmMain"));
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral("frmMain"));
        // load() creates the window and runs Form_Load but does not show it.
        QVERIFY(!first->isVisible());
        // A second load of a loaded name returns the same window, and the log still holds a single
        // "load".
        QCOMPARE(m_registry->load(QStringLiteral("frmMain")), first);
        QCOMPARE(m_registry->window<ProbeWindow>(QStringLiteral("frmMain")), first);
        QCOMPARE(m_log, QStringList{QStringLiteral("frmMain load")});

        QTest::ignoreMessage(QtWarningMsg, "No window is registered under the name frmNowhere");
        QVERIFY(!m_registry->load(QStringLiteral("frmNowhere")));
        // window() only looks up: frmKeyUsers is registered but not loaded, so it gives null and
        // creates nothing.
        QVERIFY(!m_registry->window(QStringLiteral("frmKeyUsers")));
    }

    void loadedWindowsKeepTheirOrder() {
        m_registry->load(QStringLiteral("frmMain"));
        m_registry->show(QStringLiteral("frmKeyUsers"));
        m_registry->load(QStringLiteral("frmDoors"));
        // Loading an already loaded name does not move it in the order.
        m_registry->load(QStringLiteral("frmMain"));
        QCOMPARE(m_registry->loadedInOrder(),
                 QStringList({QStringLiteral("frmMain"), QStringLiteral("frmKeyUsers"), QStringLiteral("frmDoors")}));
        QVERIFY(m_registry->unload(QStringLiteral("frmKeyUsers")));
        QCOMPARE(m_registry->loadedInOrder(), QStringList({QStringLiteral("frmMain"), QStringLiteral("frmDoors")}));
        // Loaded again: a new window at the end of the list.
        m_registry->load(QStringLiteral("frmKeyUsers"));
        QCOMPARE(m_registry->loadedInOrder().last(), QStringLiteral("frmKeyUsers"));
    }

    // A window's own handler often unloads it and goes on (make the main page visible, unload this window, ...):
    // the window must still exist until control returns to the event loop.
    void unloadRunsTheHandlerAndDeletesLater() {
        QPointer<QWidget> w = m_registry->show(QStringLiteral("frmDoors"));
        QVERIFY(m_registry->unload(QStringLiteral("frmDoors")));
        QVERIFY(!m_registry->isLoaded(QStringLiteral("frmDoors")));
        // The QPointer is still set after unload() because deletion waits for the event loop; it
        // becomes null only after the flush below.
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QCOMPARE(m_log.last(), QStringLiteral("frmDoors unload"));

        // Unloading a name that is not loaded succeeds as a no-op.
        QVERIFY(m_registry->unload(QStringLiteral("frmDoors"))); // not loaded: nothing to do
        m_registry->load(QStringLiteral("frmDoors"));
        // Loading after an unload creates a new window, so Form_Load runs a second time.
        QCOMPARE(m_log.count(QStringLiteral("frmDoors load")), 2);
    }

    void unloadHandlerCanCancel() {
        auto* w = m_registry->show<ProbeWindow>(QStringLiteral("frmMain"));
        w->refuseUnload = true;
        QVERIFY(!m_registry->unload(QStringLiteral("frmMain")));
        QVERIFY(m_registry->isLoaded(QStringLiteral("frmMain")));
        QVERIFY(w->isVisible());
    }

    void closeBoxUnloadsThroughTheRegistry() {
        auto* main = static_cast<ProbeWindow*>(m_registry->show(QStringLiteral("frmMain")));
        QPointer<QWidget> users = m_registry->show(QStringLiteral("frmKeyUsers"));
        main->refuseUnload = true;

        // close() goes through the registry's unload, so a refused unload makes close() return
        // false and the window stays.
        QVERIFY(!main->close());
        QVERIFY(main->isVisible());
        QVERIFY(m_registry->isLoaded(QStringLiteral("frmMain")));

        users->close();
        QVERIFY(!m_registry->isLoaded(QStringLiteral("frmKeyUsers")));
        QCOMPARE(m_log.count(QStringLiteral("frmKeyUsers unload")), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(users.isNull());
    }

    void unloadAllGoesFromLastToFirstAndThenEnds() {
        QSignalSpy end(m_registry, &WindowRegistry::lastWindowUnloaded);
        for (const char* name : {"frmMain", "frmKeyUsers", "frmDoors"})
            m_registry->load(QLatin1String(name));
        m_log.clear();
        // Unloading runs from the last loaded to the first (Doors, KeyUsers, Main), and the end
        // signal is emitted once.
        QVERIFY(m_registry->unloadAll());
        QCOMPARE(m_log, QStringList({QStringLiteral("frmDoors unload"), QStringLiteral("frmKeyUsers unload"),
                                     QStringLiteral("frmMain unload")}));
        QCOMPARE(end.count(), 1);
        QVERIFY(m_registry->loadedInOrder().isEmpty());
    }

    void theEndComesOnlyWithTheLastWindow() {
        QSignalSpy end(m_registry, &WindowRegistry::lastWindowUnloaded);
        m_registry->load(QStringLiteral("frmMain"));
        auto* users = m_registry->load<ProbeWindow>(QStringLiteral("frmKeyUsers"));
        // Unloading frmMain while frmKeyUsers stays loaded emits nothing: the signal follows the
        // last window, whichever window that is.
        m_registry->unload(QStringLiteral("frmMain"));
        QCOMPARE(end.count(), 0);

        users->refuseUnload = true;
        // A refusal makes unloadAll() return false, keeps the refusing window loaded, and emits
        // nothing.
        QVERIFY(!m_registry->unloadAll());
        QCOMPARE(end.count(), 0);
        QCOMPARE(m_registry->loadedInOrder(), QStringList{QStringLiteral("frmKeyUsers")});

        users->refuseUnload = false;
        m_registry->unload(QStringLiteral("frmKeyUsers"));
        QCOMPARE(end.count(), 1);
    }

    // The main page's unload handler opens the exit window again while everything is being unloaded.
    void unloadAllAlsoUnloadsWindowsLoadedMeanwhile() {
        QSignalSpy end(m_registry, &WindowRegistry::lastWindowUnloaded);
        auto* main = m_registry->load<ProbeWindow>(QStringLiteral("frmMain"));
        m_registry->load(QStringLiteral("frmExit"));
        main->onUnload = [this] { m_registry->show(QStringLiteral("frmExit")); };
        // frmExit is unloaded first; frmMain's handler then shows it again, so unloadAll() must
        // unload it a second time before the list is empty (two "frmExit unload" entries). The
        // signal is only required to come at least once.
        QVERIFY(m_registry->unloadAll());
        QVERIFY(m_registry->loadedInOrder().isEmpty());
        QCOMPARE(m_log.count(QStringLiteral("frmExit unload")), 2);
        QVERIFY(end.count() >= 1);
    }

    void showFiresActivateWhenTheWindowBecomesTheActiveOne() {
        m_registry->show(QStringLiteral("frmMain"));
        QCOMPARE(m_log, QStringList({QStringLiteral("frmMain load"), QStringLiteral("frmMain activate")}));
        // Shown again while it is the active window: nothing new.
        m_registry->show(QStringLiteral("frmMain"));
        // Showing the window that is already active adds no activate.
        QCOMPARE(m_log.count(QStringLiteral("frmMain activate")), 1);
        // The main page hides itself for a child window; the child hands back by showing it again.
        m_registry->hide(QStringLiteral("frmMain"));
        m_registry->show(QStringLiteral("frmKeyUsers"));
        m_registry->show(QStringLiteral("frmMain"));
        m_registry->unload(QStringLiteral("frmKeyUsers"));
        // Hiding frmMain, showing frmKeyUsers and then frmMain again counts as a second
        // activation, but frmKeyUsers activates only once.
        QCOMPARE(m_log.count(QStringLiteral("frmMain activate")), 2);
        QCOMPARE(m_log.count(QStringLiteral("frmKeyUsers activate")), 1);
        QCOMPARE(m_registry->activeWindow(), m_registry->window(QStringLiteral("frmMain")));
    }

    void focusBackFromAnotherWindowFiresActivate() {
        QWidget* main = m_registry->show(QStringLiteral("frmMain"));
        QWidget* doors = m_registry->show(QStringLiteral("frmDoors"));
        // Here activation comes from the window system, not from show(), so the test waits until
        // the platform reports it.
        QVERIFY(QTest::qWaitForWindowActive(doors));
        m_log.clear();

        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // Form_Activate follows a platform activation event, so QTRY polls the log instead of
        // checking it at once.
        QTRY_COMPARE(m_log, QStringList{QStringLiteral("frmMain activate")});
        doors->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(doors));
        QTRY_COMPARE(m_log.last(), QStringLiteral("frmDoors activate"));
    }

    // A message box shown from the activate handler reactivates the window when it closes; firing again would show
    // the box again, for ever.
    void messageBoxClosingDoesNotFireActivate() {
        ActivationCounter qtActivations;
        auto* main = m_registry->load<ProbeWindow>(QStringLiteral("frmMain"));
        main->installEventFilter(&qtActivations);
        int boxes = 0;
        int activationsAfterBox = 0;
        // The handler opens a modal box; when the box closes, the window is activated again. If
        // that fired Form_Activate again, boxes would grow; the cap of 3 stops the loop.
        main->onActivate = [&] {
            if (++boxes > 3)
                return; // the fault this test looks for; stop it here
            QMessageBox box(QMessageBox::Information, QStringLiteral("Keyloom II"),
                            QStringLiteral("This Pattern is Not Recomended for use due to Safety Factor Limitation!"),
                            QMessageBox::Ok, main);
            // The timer accepts the box after 50 ms, so exec() returns without user input.
            QTimer::singleShot(50, &box, &QMessageBox::accept);
            box.exec();
            activationsAfterBox = qtActivations.count;
            // What the desktop does when a dialog closes: the window below gets the focus back.
            main->activateWindow();
        };
        m_registry->show(QStringLiteral("frmMain"));
        // This waits until Qt has delivered the activation that follows the box. The 100 ms wait
        // after it gives any extra handler call time to happen before the counts are checked.
        QTRY_VERIFY(qtActivations.count > activationsAfterBox);
        QTest::qWait(100);
        QCOMPARE(boxes, 1);
        QCOMPARE(m_log.count(QStringLiteral("frmMain activate")), 1);
    }

private:
    WindowRegistry* m_registry = nullptr;
    // Every ProbeWindow keeps a reference to this list, so it must stay alive until cleanup() has
    // flushed the deferred deletions. init() clears it.
    QStringList m_log;
};

QTEST_MAIN(TestWindowRegistry)
#include "tst_windowregistry.moc"
