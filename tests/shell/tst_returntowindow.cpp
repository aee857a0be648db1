#include "platform/WindowRegistry.h"
#include "shell/CloseDown.h"
#include "shell/ReturnToWindow.h"

#include <QtTest>

namespace {
// A window the main page opened: on unload it hands back, and notes whether the main page came up.
class ChildWindow : public RegisteredWindow {
public:
    static inline bool mainPageShownOnUnload = false;
    void Form_Unload(bool&) override {
        ReturnToMainPage();
        QWidget* mainPage = WindowRegistry::instance().window(QStringLiteral("frmMain"));
        mainPageShownOnUnload = mainPage && mainPage->isVisible();
    }
};
} // namespace

// A closing window hands back to the main page only when the main page is there and the program goes on.
class TestReturnToWindow : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }

private slots:
    void initTestCase() {
        registry().registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
        registry().registerWindow(QStringLiteral("frmChild"), [] { return new ChildWindow; });
    }

    void cleanup() {
        registry().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChildWindow::mainPageShownOnUnload = false;
    }

    void backToTheLoadedMainPage() {
        registry().load(QStringLiteral("frmMain"));
        registry().show(QStringLiteral("frmChild"));
        registry().unload(QStringLiteral("frmChild"));
        QVERIFY(ChildWindow::mainPageShownOnUnload);
    }

    void neverBringsUpAMainPageThatWasNotThere() {
        registry().show(QStringLiteral("frmChild"));
        registry().unload(QStringLiteral("frmChild"));
        QVERIFY(!registry().isLoaded(QStringLiteral("frmMain")));
    }

    void nothingWhileTheProgramClosesDown() {
        registry().load(QStringLiteral("frmMain"));
        registry().show(QStringLiteral("frmChild"));
        CloseDown::run();
        QVERIFY(!ChildWindow::mainPageShownOnUnload);
        QVERIFY(registry().loadedInOrder().isEmpty());
    }
};

QTEST_MAIN(TestReturnToWindow)
#include "tst_returntowindow.moc"
