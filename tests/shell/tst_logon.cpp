/*
 * Tests the logon window frmLogon: its defaults, its help topic, how the name and password are
 * checked, the limit on failures, the rights copied into SharedState, and which window follows a
 * logon. For each test, init opens a fresh OpenedInstallation and shows frmLogon, and m_name and
 * m_password point at its two line edits. A good logon hides frmLogon and shows frmCreateFile, or
 * frmOpenFile when a key system exists. A failed logon leaves texts in m_inst->messages, and the
 * third failure ends the program through CloseDown. HeldDataFile holds the key-system file the way
 * another workstation would, which the logon must tell apart from a wrong password.
 */
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/HelpAccess.h"
#include "platform/PasswordHash.h"
#include "shell/CloseDown.h"
#include "shell/LogonWindows.h"
#include "shell/ProgramUserLogon.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The seven flags follow the order of the columns that addUser writes, from CreateSystem to
// RunReports.
struct Rights {
    bool cs, rp, ik, aepu, aeku, ak, rr;
};
// The metatype declaration lets Rights serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Rights)

namespace {

// These texts are compared exactly with what the logon shows, so a change of wording breaks the
// tests.
const QString InvalidEntry = QStringLiteral("Invalid Entry, please check User Name and Password");
const QString TooManyEntries = QStringLiteral("Multiple Invalid Entries - Exiting Program");
const QString AutoLogoffQuestion = QStringLiteral("Activate Auto-Logoff Y/N?");

// Adds a program user straight into the key-system file.
void addUser(int id, const QString& name, const QString& password, const Rights& r) {
    // A granted right is stored as -1 and a withheld one as 0.
    const auto b = [](bool right) { return right ? -1 : 0; };
    // The Password column gets PasswordHash::hash of the text, not the text itself.
    QVERIFY(Shared().KeySystemDB->exec(
        QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password, CreateSystem, ReadPrintPinning, "
                       "IssueKeys, AddEditProgramUsers, AddEditKeyUsers, AlterKeyInformation, RunReports) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, name, PasswordHash::hash(password), b(r.cs), b(r.rp), b(r.ik), b(r.aepu), b(r.aeku), b(r.ak), b(r.rr)}));
}

// Returns null for a window that is not loaded, which the tests use to see that no window
// followed.
QWidget* window(const char* name) {
    return WindowRegistry::instance().window(QLatin1String(name));
}

} // namespace

class TestLogon : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_inst;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;

    // The texts are set directly, so only the cmdLogon click goes through the window's event
    // handling.
    void logOnAs(const QString& name, const QString& password) {
        m_name->setText(name);
        m_password->setText(password);
        QTest::mouseClick(window("frmLogon")->findChild<QPushButton*>(QStringLiteral("cmdLogon")), Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        HeldDataFile::useShortBusyWait();
        RegisterLogonWindows();
        // The windows that follow the logon come from elsewhere; stand-ins show that the logon handed over.
        for (const char* next : {"frmOpenFile", "frmCreateFile"})
            WindowRegistry::instance().registerWindow(QLatin1String(next), [] { return new QWidget; });
    }

    void init() {
        m_inst = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_inst->ok(), qPrintable(m_inst->error()));
        // show returns the window it loaded and showed, or null.
        QWidget* logon = WindowRegistry::instance().show(QStringLiteral("frmLogon"));
        QVERIFY(logon);
        m_name = logon->findChild<QLineEdit*>(QStringLiteral("txtUserName"));
        m_password = logon->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        QVERIFY(m_name && m_password);
    }

    void cleanup() { m_inst.reset(); }

    void offersTheBuiltInNameButNoPassword() {
        QCOMPARE(m_name->text(), QStringLiteral("Administrator"));
        QCOMPARE(m_password->text(), QString());
        QCOMPARE(m_password->echoMode(), QLineEdit::Password);
        // ReturnToMain starts false on a fresh logon.
        QCOMPARE(Shared().ReturnToMain, false);
    }

    void helpTopicOfTheWindowAndItsFields() {
        // The casts give the initializer list a single element type.
        for (QWidget* w : {window("frmLogon"), static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_password)})
            QCOMPARE(HelpAccess::context(w), 310);
    }

    void checksNameAndPassword_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("loggedOn");
        QTest::newRow("as supplied") << "Administrator"
                                     << "lanterns" << true;
        QTest::newRow("name in lower case") << "administrator"
                                            << "lanterns" << true;
        QTest::newRow("name in upper case") << "ADMINISTRATOR"
                                            << "lanterns" << true;
        QTest::newRow("password in other case") << "Administrator"
                                                << "Lanterns" << false;
        QTest::newRow("wrong password") << "Administrator"
                                        << "lantern" << false;
        QTest::newRow("empty password") << "Administrator"
                                        << "" << false;
        QTest::newRow("unknown name") << "Admin"
                                      << "lanterns" << false;
    }

    void checksNameAndPassword() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, loggedOn);
        // The automatic log-off question, asked after a good logon, is answered No.
        m_inst->messages.answer(Messages::Answer::No);
        logOnAs(name, password);
        if (loggedOn) {
            // The name is recorded as it is stored, whatever case was typed.
            QCOMPARE(Shared().LoggedUserName, QStringLiteral("Administrator")); // the stored spelling
            QCOMPARE(m_inst->messages.texts(), QStringList{AutoLogoffQuestion});
            QCOMPARE(m_inst->messages.last().title, QStringLiteral("Auto Logoff Feature"));
            QVERIFY(!window("frmLogon")->isVisible());
            QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmLogon"))); // hidden, not unloaded
            QVERIFY(window("frmCreateFile") && window("frmCreateFile")->isVisible());
        } else {
            QCOMPARE(Shared().LoggedUserName, QString());
            QCOMPARE(m_inst->messages.texts(), QStringList{InvalidEntry});
            // A failed logon is shown as an information message.
            QCOMPARE(m_inst->messages.last().icon, Messages::Icon::Information);
            QVERIFY(window("frmLogon")->isVisible());
            // The typed texts stay for a correction.
            QCOMPARE(m_name->text(), name);
            QCOMPARE(m_password->text(), password);
            // A failed logon opens no following window.
            QVERIFY(!window("frmCreateFile"));
        }
    }

    // White space inside a name reads as one blank, whichever white space it is and however many, as the name is
    // typed and as it is stored: a name typed with a doubled blank or an ideographic space logs on as the user
    // stored with one blank, and a name an older version stored with two blanks is reached with one.
    void whiteSpaceInsideTheNameIsOneBlank_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("loggedOnAs"); // "" : refused
        QTest::newRow("a doubled blank") << QStringLiteral("Jo  Ann") << QStringLiteral("Jo Ann");
        QTest::newRow("an ideographic space") << QStringLiteral("Jo\u3000Ann") << QStringLiteral("Jo Ann");
        QTest::newRow("one blank, stored with two") << QStringLiteral("Mary Lou") << QStringLiteral("Mary  Lou");
        QTest::newRow("an ideographic space, stored with two blanks")
            << QStringLiteral("mary\u3000lou") << QStringLiteral("Mary  Lou");
        QTest::newRow("no blank at all") << QStringLiteral("JoAnn") << QString();
    }
    void whiteSpaceInsideTheNameIsOneBlank() {
        QFETCH(QString, typed);
        QFETCH(QString, loggedOnAs);
        // Neither user has the Read/Print Pinning right, so no auto-logoff question is asked and
        // the message list stays empty on a good logon.
        addUser(2, QStringLiteral("Jo Ann"), QStringLiteral("tumbler"),
                {false, false, false, false, false, false, true});
        addUser(3, QStringLiteral("Mary  Lou"), QStringLiteral("tumbler"),
                {false, false, false, false, false, true, false});
        // Typed as the keyboard types each character, the ideographic space too.
        QTest::mouseClick(m_name, Qt::LeftButton);
        // Selecting all and pressing Delete clears the offered name before typing.
        m_name->selectAll();
        QTest::keyClick(m_name, Qt::Key_Delete);
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, m_name, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(m_name->text(), typed);
        QTest::keyClicks(m_password, QStringLiteral("tumbler"));
        // Return in the password box starts the logon without the button.
        QTest::keyClick(m_password, Qt::Key_Return);
        if (loggedOnAs.isEmpty()) {
            QCOMPARE(m_inst->messages.texts(), QStringList{InvalidEntry});
            QCOMPARE(Shared().LoggedUserName, QString());
            return;
        }
        QVERIFY2(m_inst->messages.texts().isEmpty(), qPrintable(m_inst->messages.texts().join('|')));
        QCOMPARE(Shared().LoggedUserName, loggedOnAs);
        QVERIFY(window("frmCreateFile") && window("frmCreateFile")->isVisible());
    }

    void enterInThePasswordBoxLogsOn() {
        m_password->setText(QStringLiteral("lanterns"));
        // Answering Yes to the log-off question turns AutoLogoff on.
        m_inst->messages.answer(Messages::Answer::Yes);
        QTest::keyClick(m_password, Qt::Key_Return);
        QCOMPARE(Shared().LoggedUserName, QStringLiteral("Administrator"));
        QCOMPARE(Shared().AutoLogoff, true);
    }

    void thirdFailureEndsTheProgram() {
        const int closeDowns = CloseDown::count();
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("one"));
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("two"));
        // Two failures show two messages and do not end the program yet.
        QCOMPARE(m_inst->messages.texts(), QStringList({InvalidEntry, InvalidEntry}));
        QCOMPARE(CloseDown::count(), closeDowns);
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("three"));
        // The third failure adds the exit message after its own invalid-entry message.
        QCOMPARE(m_inst->messages.texts(), QStringList({InvalidEntry, InvalidEntry, TooManyEntries}));
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        // Ending the program unloads every window, the logon too.
        QVERIFY(WindowRegistry::instance().loadedInOrder().isEmpty());
        QVERIFY(!Shared().KeySystemDB);
    }

    void twoFailuresThenTheRightPasswordLogsOn() {
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("one"));
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("two"));
        // Two failures leave one attempt, and the right password on it logs on.
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("lanterns"));
        QCOMPARE(Shared().LoggedUserName, QStringLiteral("Administrator"));
        QVERIFY(window("frmCreateFile"));
    }

    // Another workstation holds the key-system file: the logon says so, the attempts do not count toward the limit,
    // and once the file is free the logon works.
    void fileHeldElsewhereIsNoInvalidEntry() {
        const int closeDowns = CloseDown::count();
        const QString inUse = QStringLiteral("The data file %1 is in use at another workstation. Please try again in "
                                             "a moment.")
                                  .arg(QDir::toNativeSeparators(m_inst->files.keySystemPath()));
        {
            // The file is held only inside this block, and leaving the block frees it.
            HeldDataFile other(m_inst->files.keySystemPath());
            QVERIFY(other.held());
            for (int i = 0; i < ProgramUserLogon::MaxFailedAttempts; ++i)
                logOnAs(QStringLiteral("Administrator"), QStringLiteral("lanterns"));
            // QStringList(n, text) builds n copies of the in-use text, one for each attempt.
            QCOMPARE(m_inst->messages.texts(), QStringList(ProgramUserLogon::MaxFailedAttempts, inUse));
            QCOMPARE(CloseDown::count(), closeDowns);
            QVERIFY(Shared().LoggedUserName.isEmpty());
            QVERIFY(window("frmLogon")->isVisible());
        }
        // Had the held attempts counted, the first of these wrong passwords would have ended the
        // program.
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("wrong"));
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("wrong"));
        QCOMPARE(CloseDown::count(), closeDowns);
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("lanterns"));
        QCOMPARE(Shared().LoggedUserName, QStringLiteral("Administrator"));
        QVERIFY(window("frmCreateFile"));
    }

    void userGetsTheRightsOfItsRow_data() {
        QTest::addColumn<Rights>("rights");
        QTest::newRow("keys and reports") << Rights{false, false, true, false, false, false, true};
        QTest::newRow("design and users") << Rights{true, true, false, true, true, true, false};
        // Each right alone: a right read from another right's field gives a wrong flag in one of these.
        QTest::newRow("Create System only") << Rights{true, false, false, false, false, false, false};
        QTest::newRow("Read/Print Pinning only") << Rights{false, true, false, false, false, false, false};
        QTest::newRow("Issue Keys only") << Rights{false, false, true, false, false, false, false};
        QTest::newRow("Add/Edit Program Users only") << Rights{false, false, false, true, false, false, false};
        QTest::newRow("Add/Edit Key Users only") << Rights{false, false, false, false, true, false, false};
        QTest::newRow("Alter Key Information only") << Rights{false, false, false, false, false, true, false};
        QTest::newRow("Run Reports only") << Rights{false, false, false, false, false, false, true};
    }

    void userGetsTheRightsOfItsRow() {
        QFETCH(Rights, rights);
        addUser(2, QStringLiteral("Carol"), QStringLiteral("tumbler"), rights);
        m_inst->messages.answer(Messages::Answer::Yes);
        // The name is typed in lower case and the stored spelling Carol is still recorded.
        logOnAs(QStringLiteral("carol"), QStringLiteral("tumbler"));
        const SharedState& s = Shared();
        QCOMPARE(s.LoggedUserName, QStringLiteral("Carol"));
        QCOMPARE(s.PermCreateSystem, rights.cs);
        QCOMPARE(s.PermReadPrintPinning, rights.rp);
        QCOMPARE(s.PermIssueKeys, rights.ik);
        // PermIssueKeys2 is set from the same right as PermIssueKeys.
        QCOMPARE(s.PermIssueKeys2, rights.ik);
        QCOMPARE(s.PermAddEditProgramUsers, rights.aepu);
        QCOMPARE(s.PermAddEditKeyUsers, rights.aeku);
        QCOMPARE(s.PermAlterKeyInformation, rights.ak);
        QCOMPARE(s.PermRunReports, rights.rr);
        // Only a user who may read the cuts is asked about the automatic log-off.
        QCOMPARE(m_inst->messages.texts().contains(AutoLogoffQuestion), rights.rp);
        // The question is answered Yes, so AutoLogoff is on exactly when it was asked.
        QCOMPARE(s.AutoLogoff, rights.rp);
    }

    void failedAttemptClearsTheFlagsButTheSecondCopy() {
        // Every flag is set first, so the check below sees what the failed attempt cleared.
        OpenedInstallation::grantAllRights();
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("wrong"));
        const SharedState& s = Shared();
        QVERIFY(!s.PermCreateSystem && !s.PermReadPrintPinning && !s.PermIssueKeys && !s.PermAddEditProgramUsers &&
                !s.PermAddEditKeyUsers && !s.PermAlterKeyInformation && !s.PermRunReports);
        // PermIssueKeys2 keeps the value it was given before the failed attempt.
        QVERIFY(s.PermIssueKeys2);
    }

    void anExistingSystemLeadsToTheChooser() {
        // One row in the key-system table is enough for the logon to open the chooser instead of
        // the creation window.
        QVERIFY(Shared().KeySystemDB->exec(
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, 'Main Building')")
                .arg(KeySystemTable::Table, KeySystemTable::SystemID, KeySystemTable::SystemName)));
        m_inst->messages.answer(Messages::Answer::No);
        logOnAs(QStringLiteral("Administrator"), QStringLiteral("lanterns"));
        QVERIFY(window("frmOpenFile") && window("frmOpenFile")->isVisible());
        QVERIFY(!window("frmCreateFile"));
    }

    void exitAndCloseBoxEndTheProgram_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Exit button") << false;
        QTest::newRow("close box") << true;
    }

    void exitAndCloseBoxEndTheProgram() {
        QFETCH(bool, closeBox);
        const int closeDowns = CloseDown::count();
        if (closeBox)
            window("frmLogon")->close();
        else
            QTest::mouseClick(window("frmLogon")->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
        // Both ways end the program once.
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        QVERIFY(WindowRegistry::instance().loadedInOrder().isEmpty());
    }
};

QTEST_MAIN(TestLogon)
#include "tst_logon.moc"
