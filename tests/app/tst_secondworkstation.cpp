#include "app/ProgramWindows.h"
#include "common/SharedState.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SuppliedFiles.h"
#include "fixtures/WindowDriving.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/ScriptedMessages.h"
#include "platform/WindowRegistry.h"
#include "shell/CloseDown.h"
#include "shell/frmStart.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// A second workstation joins the data of a shared folder, as the set-up notes tell it to: a fresh installation
// started, the welcome answered, the company information left empty, the logon as the built-in administrator, Network
// Settings from the new key-system window, the shared key-system file and map folder saved, the program closed with
// Cancel and started again: it now logs on to the shared file and opens the first workstation's system.
class TestSecondWorkstation : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }

    static QWidget* shown(const char* name) { return WindowDriving::shown(name); }
    template <class T> static T* control(const char* window, const char* name) {
        return WindowDriving::control<T>(window, name);
    }
    void click(const char* window, const char* name) {
        QWidget* target = control<QWidget>(window, name);
        QVERIFY2(target, name);
        WindowDriving::activate(target->window());
        WindowDriving::clickOn(target);
        QCoreApplication::processEvents();
    }
    // Replaces a box's text as the operator does: a click in it, everything selected, the new text typed.
    void retype(const char* window, const char* name, const QString& text) {
        click(window, name);
        QWidget* box = control<QWidget>(window, name);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    void logOn(ScriptedMessages& messages) {
        QTRY_VERIFY(shown("frmLogon"));
        retype("frmLogon", "txtPassword", QString::fromLatin1(SuppliedFiles::AdminPassword));
        messages.answer(Messages::Answer::No); // no automatic log-off
        click("frmLogon", "cmdLogon");
    }

private slots:
    void initTestCase() {
        RegisterProgramWindows();
        frmStart::setFrameInterval(0);
    }

    void joinsTheSharedFolderFromTheNewSystemWindow() {
        // The first workstation's data, moved to the shared folder: its company and one key system.
        SuppliedFiles shared;
        QVERIFY2(shared.ok(), qPrintable(shared.error()));
        {
            std::unique_ptr<Database> db = Database::open(shared.keySystemPath());
            QVERIFY(db);
            QVERIFY(db->exec(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES (?)"),
                             {QStringLiteral("Harbour Locks")}));
            QVERIFY(CreateKeySystem(*db, StandardSystem(QStringLiteral("5"), QStringLiteral("35246"))).created);
        }

        SuppliedFiles workstation;
        QVERIFY2(workstation.ok(), qPrintable(workstation.error()));
        ScriptedMessages messages;
        Paths::setProgramFolder(workstation.folder());

        // A fresh installation: welcome, company information (all optional), logon, and no key system yet.
        registry().show(QStringLiteral("frmStart"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("frmFirst"), 10000);
        messages.answer(Messages::Answer::Yes); // "Did you read the Logon Information?"
        click("frmFirst", "Command1");
        QTRY_VERIFY(shown("frmCompanyInfo"));
        click("frmCompanyInfo", "cmdSave");
        logOn(messages);
        QTRY_VERIFY(shown("frmCreateFile"));

        // Network Settings, from the new key-system window, which stays open beside it.
        auto* network = control<QPushButton>("frmCreateFile", "cmdNetwork");
        QVERIFY(network);
        QVERIFY(network->isVisible());
        QVERIFY(network->isEnabled());
        click("frmCreateFile", "cmdNetwork");
        QTRY_VERIFY(shown("frmNetwork"));
        QVERIFY(shown("frmCreateFile"));
        if (const QString look = qEnvironmentVariable("KEYLOOM_LOOK"); !look.isEmpty()) {
            registry()
                .window(QStringLiteral("frmCreateFile"))
                ->grab()
                .save(look + QStringLiteral("/frmCreateFile.png"));
            registry().window(QStringLiteral("frmNetwork"))->grab().save(look + QStringLiteral("/frmNetwork.png"));
        }
        click("frmNetwork", "optNetwork");
        QVERIFY(control<QLineEdit>("frmNetwork", "txtNetPath")->isEnabled());
        retype("frmNetwork", "txtNetPath", shared.keySystemPath());
        retype("frmNetwork", "txtMapPath", shared.folder());
        messages.clearShown();
        messages.answer(Messages::Answer::Ok);
        click("frmNetwork", "cmdSave");
        QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                       "The settings are saved. They take effect the next time Keyloom II starts.")});
        click("frmNetwork", "cmdExit");
        QTRY_VERIFY(!registry().isLoaded(QStringLiteral("frmNetwork")));
        QVERIFY(shown("frmCreateFile"));

        // Cancel with no key system of its own closes the program.
        const int closeDowns = CloseDown::count();
        click("frmCreateFile", "cmdCancel");
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(registry().loadedInOrder().isEmpty());
        Shared().reset();

        // Started again, the workstation uses the shared file: its company, its logon, its key system.
        registry().show(QStringLiteral("frmStart"));
        logOn(messages);
        QCOMPARE(Shared().KeySystemPath, shared.keySystemPath());
        QCOMPARE(Shared().MapFolder, shared.folder());
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for Harbour Locks"));
        QTRY_VERIFY(shown("frmOpenFile"));
        auto* systems = control<QListWidget>("frmOpenFile", "lstSystemFiles");
        QCOMPARE(systems->count(), 1);
        QCOMPARE(systems->item(0)->text(), QStringLiteral("North Campus"));
        click("frmOpenFile", "cmdOpen");
        QTRY_VERIFY(shown("frmMain"));
        QCOMPARE(control<QLabel>("frmMain", "lblSystem")->text(), QStringLiteral("North Campus"));

        registry().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Shared().reset();
        Paths::resetProgramFolder();
    }

    // Once the file in use holds a key system, File - New opens the window without the button: the main page has
    // Network Settings of its own.
    void noButtonOnceASystemExists() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        {
            std::unique_ptr<Database> db = Database::open(files.keySystemPath());
            QVERIFY(db);
            QVERIFY(db->exec(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES (?)"),
                             {QStringLiteral("Harbour Locks")}));
            QVERIFY(CreateKeySystem(*db, StandardSystem(QStringLiteral("5"), QStringLiteral("35246"))).created);
        }
        ScriptedMessages messages;
        Paths::setProgramFolder(files.folder());
        registry().show(QStringLiteral("frmStart"));
        logOn(messages);
        QTRY_VERIFY(shown("frmOpenFile"));
        click("frmOpenFile", "cmdNew");
        QTRY_VERIFY(shown("frmCreateFile"));
        QVERIFY(control<QPushButton>("frmCreateFile", "cmdNetwork")->isHidden());

        registry().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Shared().reset();
        Paths::resetProgramFolder();
    }
};

QTEST_MAIN(TestSecondWorkstation)
#include "tst_secondworkstation.moc"
