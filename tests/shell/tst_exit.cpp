/*
 * Tests the exit window, frmExit, as it stands at the end of a session: its title, what OK and
 * Cancel do, and how its help topic changes. For each test, init opens a fresh OpenedInstallation,
 * loads frmLogon and frmMain, then shows frmExit, and cleanup drops the installation. OK is judged
 * by CloseDown::count rising by one, the registry emptying and both shared databases being
 * released. Cancel is judged by the exit window unloading while the main page shows again and the
 * key-system database stays open.
 */
#include "common/SharedState.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/HelpAccess.h"
#include "shell/CloseDown.h"
#include "shell/LogonWindows.h"

#include <QPushButton>
#include <QtTest>

class TestExit : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_inst;
    QWidget* m_exit = nullptr;

    // findChild returns null when the exit window has no button of that object name.
    QPushButton* button(const char* name) { return m_exit->findChild<QPushButton*>(QLatin1String(name)); }

private slots:
    void initTestCase() {
        RegisterLogonWindows();
        // frmMain is built as a bare QWidget so that the registry can load it and report whether
        // it is visible.
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
    }

    void init() {
        m_inst = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_inst->ok(), qPrintable(m_inst->error()));
        Shared().AppTitle = QStringLiteral("Keyloom II for Acme Locks");
        WindowRegistry& registry = WindowRegistry::instance();
        // As at the end of a session: the logon hidden since the logon, the main page hidden behind the exit window.
        registry.load(QStringLiteral("frmLogon"));
        registry.load(QStringLiteral("frmMain"));
        m_exit = registry.show(QStringLiteral("frmExit"));
        QVERIFY(m_exit);
    }

    void cleanup() { m_inst.reset(); }

    void showsTheApplicationTitle() { QCOMPARE(m_exit->windowTitle(), QStringLiteral("Keyloom II for Acme Locks")); }

    void okClosesEverythingDown_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("click") << false;
        QTest::newRow("Enter on OK") << true;
    }

    void okClosesEverythingDown() {
        QFETCH(bool, byEnter);
        // The close-down count carries over from earlier tests, so each test compares against the
        // value it reads first.
        const int closeDowns = CloseDown::count();
        if (byEnter) {
            // Focus goes to the button first, so the Return press reaches it as a keyboard press
            // would.
            button("cmdExit")->setFocus();
            QTest::keyClick(button("cmdExit"), Qt::Key_Return);
        } else {
            QTest::mouseClick(button("cmdExit"), Qt::LeftButton);
        }
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        // Nothing may stay loaded, not even the hidden logon and main page.
        QVERIFY(WindowRegistry::instance().loadedInOrder().isEmpty());
        QVERIFY(!Shared().KeySystemDB);
        QVERIFY(!Shared().SettingsDB);
    }

    void cancelGoesBackToTheMainPage_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("click") << "click";
        QTest::newRow("Enter on Cancel") << "Enter";
        QTest::newRow("close box") << "close box";
    }

    void cancelGoesBackToTheMainPage() {
        QFETCH(QString, way);
        const int closeDowns = CloseDown::count();
        if (way == QLatin1String("Enter")) {
            button("cmdCancel")->setFocus();
            QTest::keyClick(button("cmdCancel"), Qt::Key_Return);
        } else if (way == QLatin1String("click")) {
            QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
        } else {
            // close() sends the same close event as the close box.
            m_exit->close();
        }
        WindowRegistry& registry = WindowRegistry::instance();
        QVERIFY(!registry.isLoaded(QStringLiteral("frmExit")));
        QVERIFY(registry.window(QStringLiteral("frmMain"))->isVisible());
        QVERIFY(registry.isLoaded(QStringLiteral("frmLogon")));
        QCOMPARE(CloseDown::count(), closeDowns);
        // A still-set key-system database shows that Cancel left the installation open.
        QVERIFY(Shared().KeySystemDB);
    }

    void helpTopicChangesOnceAKeyReachesTheWindow() {
        // The topic number is read before and after the key press, and the test only checks that
        // it changes.
        QCOMPARE(HelpAccess::contextFor(button("cmdExit")), 260);
        // A key that no button takes goes on to the window.
        QTest::keyClick(button("cmdCancel"), Qt::Key_A);
        QCOMPARE(HelpAccess::contextFor(button("cmdExit")), 170);
        // The key changes the topic but does not close the window.
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmExit")));
    }
};

QTEST_MAIN(TestExit)
#include "tst_exit.moc"
