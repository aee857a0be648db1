#include "app/ProgramWindows.h"
#include "common/SharedState.h"
#include "design/frmCreateFile.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/frmMain.h"
#include "platform/Database.h"
#include "platform/WindowRegistry.h"
#include "shell/frmNetwork.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Where the installation keeps its data is changed by any route only with both the right to create key systems and
// the right to set program user permissions: each route to the data-location settings with the rights of the user
// logged on, and the settings window's own Save, whichever way it was reached.
class TestDataLocationRights : public QObject {
    Q_OBJECT

    static WindowRegistry& registry() { return WindowRegistry::instance(); }
    static bool shown(const QString& window) {
        QWidget* w = registry().window(window);
        return w && w->isVisible();
    }
    // A program user logged on with every right but, perhaps, these two.
    static void logOn(bool createSystems, bool programUsers) {
        OpenedInstallation::grantAllRights();
        SharedState& s = Shared();
        s.LoggedOn = true;
        s.LoggedUserName = QStringLiteral("Clerk");
        s.PermCreateSystem = createSystems;
        s.PermAddEditProgramUsers = programUsers;
    }
    static QString storedMapFolder(OpenedInstallation& installation) {
        auto settings = Database::open(installation.files.settingsPath());
        return settings ? settings
                              ->scalar(QStringLiteral("SELECT NetworkPath FROM SystemInfo ORDER BY rowid LIMIT 1 "
                                                      "OFFSET 1"))
                              .toString()
                        : QString();
    }

private slots:
    void initTestCase() { RegisterProgramWindows(); }

    // The rights table of the routes that open the settings: a disabled entry reached anyway (by its shortcut, or the
    // handler called) opens nothing either.
    void eachRouteNeedsBothRights_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("createSystems");
        QTest::addColumn<bool>("programUsers");
        for (const char* route : {"Edit - Network Settings", "Create Master Key - Network Settings..."}) {
            QTest::addRow("%s, both rights", route) << route << true << true;
            QTest::addRow("%s, only creating systems", route) << route << true << false;
            QTest::addRow("%s, only program users", route) << route << false << true;
            QTest::addRow("%s, neither", route) << route << false << false;
        }
    }
    void eachRouteNeedsBothRights() {
        QFETCH(QString, route);
        QFETCH(bool, createSystems);
        QFETCH(bool, programUsers);
        const bool opens = createSystems && programUsers;
        logOn(createSystems, programUsers);
        if (route.startsWith(QLatin1String("Edit"))) {
            OpenedKeySystem system;
            QVERIFY(system.created());
            logOn(createSystems, programUsers);
            auto* page = qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
            QVERIFY(page);
            QAction* item = page->findChild<QAction*>(QStringLiteral("mnuNetwork"));
            QVERIFY(item);
            QCOMPARE(item->isEnabled(), opens);
            item->setEnabled(true); // reached anyway, as by its shortcut
            item->trigger();
            QCOMPARE(shown(QStringLiteral("frmNetwork")), opens);
            return;
        }
        OpenedInstallation installation; // a new installation: no key system yet
        QVERIFY(installation.ok());
        logOn(createSystems, programUsers);
        auto* create = qobject_cast<frmCreateFile*>(WindowDriving::showActive(QStringLiteral("frmCreateFile")));
        QVERIFY(create);
        auto* button = create->findChild<QPushButton*>(QStringLiteral("cmdNetwork"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->isEnabled(), opens);
        WindowDriving::clickOn(button);
        if (!opens)
            create->cmdNetwork_Click(); // reached anyway, as by its access key
        QCOMPARE(shown(QStringLiteral("frmNetwork")), opens);
        QVERIFY(shown(QStringLiteral("frmCreateFile")));
    }

    // The settings window open, however it was reached, stores a new map folder only for a user with both rights;
    // before any logon (start-up shows it when the key-system file cannot be found) it stores it.
    void saveChecksTheRightsItself_data() {
        QTest::addColumn<bool>("loggedOn");
        QTest::addColumn<bool>("createSystems");
        QTest::addColumn<bool>("programUsers");
        QTest::addColumn<bool>("stored");
        QTest::newRow("both rights") << true << true << true << true;
        QTest::newRow("only creating systems") << true << true << false << false;
        QTest::newRow("only program users") << true << false << true << false;
        QTest::newRow("neither") << true << false << false << false;
        QTest::newRow("start-up, before any logon") << false << false << false << true;
    }
    void saveChecksTheRightsItself() {
        QFETCH(bool, loggedOn);
        QFETCH(bool, createSystems);
        QFETCH(bool, programUsers);
        QFETCH(bool, stored);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        if (loggedOn)
            logOn(createSystems, programUsers);
        QTemporaryDir maps;
        auto* settings = qobject_cast<frmNetwork*>(WindowDriving::showActive(QStringLiteral("frmNetwork")));
        QVERIFY(settings);
        const QString before = storedMapFolder(installation);
        WindowDriving::clickOn(settings->txtMapPath);
        QTest::keyClick(settings->txtMapPath, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(settings->txtMapPath, maps.path());
        installation.messages.clearShown();
        WindowDriving::clickOn(settings->cmdSave);
        QCOMPARE(storedMapFolder(installation), stored ? maps.path() : before);
        QCOMPARE(installation.messages.texts(),
                 stored ? QStringList{QStringLiteral(
                              "The settings are saved. They take effect the next time Keyloom II starts.")}
                        : QStringList());
    }
};

QTEST_MAIN(TestDataLocationRights)
#include "tst_datalocationrights.moc"
