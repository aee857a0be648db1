#include "app/ProgramWindows.h"
#include "common/SharedState.h"
#include "fixtures/SuppliedFiles.h"
#include "fixtures/WindowDriving.h"
#include "platform/Paths.h"
#include "platform/ScriptedMessages.h"
#include "platform/WindowRegistry.h"
#include "shell/CloseDown.h"
#include "shell/frmStart.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A new installation as its first operator meets it: the start, the welcome, the company information, the logon, the
// first key system and the chooser opening it, and the end of the program.
class TestProgramPath : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }

    static QWidget* shown(const char* name) { return WindowDriving::shown(name); }

    template <class T> static T* control(const char* window, const char* name) {
        return WindowDriving::control<T>(window, name);
    }

    static void clickOn(QWidget* widget) {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }
    static void typeInto(QWidget* field, const QString& text) {
        clickOn(field);
        QTest::keyClicks(field, text);
    }

    void click(const char* window, const char* name) {
        auto* button = control<QPushButton>(window, name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        RegisterProgramWindows();
        frmStart::setFrameInterval(0);
    }

    void firstOperatorCreatesAndOpensTheFirstSystem() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        ScriptedMessages messages;
        Paths::setProgramFolder(files.folder());

        registry().show(QStringLiteral("frmStart"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("frmFirst"), 10000);

        messages.answer(Messages::Answer::Yes); // "Did you read the Logon Information?"
        click("frmFirst", "Command1");
        QTRY_VERIFY(shown("frmCompanyInfo"));
        control<QLineEdit>("frmCompanyInfo", "txtCompanyName")->setText(QStringLiteral("Harbour Locks"));
        click("frmCompanyInfo", "cmdSave");
        QTRY_VERIFY(shown("frmLogon"));
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for Harbour Locks"));

        // The logon offers the name only.
        QCOMPARE(control<QLineEdit>("frmLogon", "txtPassword")->text(), QString());
        control<QLineEdit>("frmLogon", "txtUserName")->setText(QStringLiteral("administrator"));
        control<QLineEdit>("frmLogon", "txtPassword")->setText(QString::fromLatin1(SuppliedFiles::AdminPassword));
        messages.answer(Messages::Answer::No); // "Activate Auto-Logoff Y/N?"
        click("frmLogon", "cmdLogon");
        QVERIFY2(messages.pending() == 0, qPrintable(messages.texts().join('\n')));
        QVERIFY(Shared().PermCreateSystem);

        // With no key system yet, the new-system window comes first.
        QTRY_VERIFY(shown("frmCreateFile"));
        control<QLineEdit>("frmCreateFile", "txtSystemName")->setText(QStringLiteral("North Campus"));
        control<QLineEdit>("frmCreateFile", "txtNumberofPins")->setText(QStringLiteral("7"));
        control<QLineEdit>("frmCreateFile", "txtMasterKey")->setText(QStringLiteral("1357913"));
        control<QComboBox>("frmCreateFile", "txtLockBrand")->setEditText(QStringLiteral("Arrow"));
        click("frmCreateFile", "cmdCreate");
        QVERIFY2(messages.shown().size() == 2, qPrintable(messages.texts().join('\n')));

        // The chooser opened the new system on the main page.
        QTRY_VERIFY(shown("frmMain"));
        QCOMPARE(Shared().CurrentSystemID, 1);
        QVERIFY(!registry().isLoaded(QStringLiteral("frmCreateFile")));
        QCOMPARE(control<QLabel>("frmMain", "lblNumofPins")->text(), QStringLiteral("7"));

        // A key given its key ID and keyway: saved, upper case and padded, when another cell is chosen.
        QWidget* page = registry().window(QStringLiteral("frmMain"));
        page->activateWindow();
        QApplication::setActiveWindow(page);
        clickOn(control<QWidget>("frmMain", "ChgKey_0"));
        const QString cuts = control<QLabel>("frmMain", "lblCuts")->text();
        QCOMPARE(cuts, control<QWidget>("frmMain", "ChgKey_0")->property("tag").toString());
        QCOMPARE(cuts.size(), 8);
        typeInto(control<QLineEdit>("frmMain", "txtKeyID"), QStringLiteral("ab1"));
        typeInto(control<QLineEdit>("frmMain", "txtKeyway"), QStringLiteral("k1"));
        clickOn(control<QWidget>("frmMain", "ChgKey_1"));
        Database& db = *Shared().KeySystemDB;
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE Label = 'AB1         ' AND KeyWay = "
                                          "'K1      '"))
                     .toInt(),
                 1);
        // The same key ID on a second key is refused and stored nowhere else.
        messages.clearShown();
        typeInto(control<QLineEdit>("frmMain", "txtKeyID"), QStringLiteral("AB1"));
        clickOn(control<QWidget>("frmMain", "ChgKey_2"));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("That Key Label is unavailable, Choose another one")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE Label = 'AB1         '")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 1);
        // The second key stays chosen with the key ID typed; emptied again, it leaves nothing to save.
        QCOMPARE(Shared().CurrentPosition, 1);
        auto* keyID = control<QLineEdit>("frmMain", "txtKeyID");
        clickOn(keyID);
        QTest::keyClick(keyID, Qt::Key_End);
        while (!keyID->text().isEmpty())
            QTest::keyClick(keyID, Qt::Key_Backspace);

        // Leaving through the exit window closes every window and file.
        registry().show(QStringLiteral("frmExit"));
        const int closedBefore = CloseDown::count();
        click("frmExit", "cmdExit");
        QCOMPARE(CloseDown::count(), closedBefore + 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(registry().loadedInOrder().isEmpty());
        QVERIFY(!Shared().KeySystemDB);
        Paths::resetProgramFolder();
    }
};

QTEST_MAIN(TestProgramPath)
#include "tst_programpath.moc"
