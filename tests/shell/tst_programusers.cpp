#include "common/DataChanges.h"
#include "common/SharedState.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/ListPicks.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"
#include "platform/PasswordHash.h"
#include "shell/LogonWindows.h"
#include "shell/ProgramUserLogon.h"
#include "shell/ProgramUserStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString Placeholder = QStringLiteral("Add New User Name");
const QString UniqueName = QStringLiteral("You Must enter a Unique User Name");
// The refusal of a short password names the user and the least length.
QString longerPassword(const QString& name) {
    return QStringLiteral("You Must enter a longer Password for ") + name +
           QStringLiteral("\nA password has at least 4 characters.");
}
const QString Mismatch = QStringLiteral("Password must match ConfirmPassword");
// The refusal of a name taken by a stored user names that user.
QString takenBy(const QString& stored) {
    return QStringLiteral("You Must enter a Unique User Name\nTo change a stored user, pick the name from the list "
                          "instead of typing it. The name typed reads as the program user:\n") +
           stored;
}
// The refusal of a rename onto a name taken by another stored user names that user.
QString renameTakenBy(const QString& stored) {
    return QStringLiteral(
               "You Must enter a Unique User Name\nThe name is taken by another program user: a rename needs "
               "a name no other user has. The name typed reads as the program user:\n") +
           stored;
}
const QStringList RightBoxes = {"ckCS", "ckRP", "ckIK", "ckAEPU", "ckAEKU", "ckAK", "ckRR"};

// A row of ProgramUsers as stored.
struct StoredUser {
    bool exists = false;
    QString name;
    QString hash;
    QList<int> rights; // CreateSystem .. RunReports
};

StoredUser storedUser(int id) {
    StoredUser user;
    QSqlQuery q = Shared().KeySystemDB->select(
        QStringLiteral("SELECT UserName, Password, CreateSystem, ReadPrintPinning, IssueKeys, AddEditProgramUsers, "
                       "AddEditKeyUsers, AlterKeyInformation, RunReports FROM ProgramUsers WHERE ProgramUserID = ?"),
        {id});
    if (!q.next())
        return user;
    user.exists = true;
    user.name = q.value(0).toString();
    user.hash = q.value(1).toString();
    for (int i = 2; i < 9; ++i)
        user.rights << q.value(i).toInt();
    return user;
}

int userCount() {
    return Shared().KeySystemDB->scalar(QStringLiteral("SELECT COUNT(*) FROM ProgramUsers")).toInt();
}

} // namespace

class TestProgramUsers : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_inst;
    QWidget* m_window = nullptr;

    template <class T> T* child(const QString& name) {
        T* found = m_window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QComboBox* users() { return child<QComboBox>(QStringLiteral("cmbUser")); }
    QLineEdit* password() { return child<QLineEdit>(QStringLiteral("txtPassword")); }
    QLineEdit* confirmation() { return child<QLineEdit>(QStringLiteral("txtConfirmPassword")); }
    QCheckBox* box(const QString& name) { return child<QCheckBox>(name); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(QLatin1String(button)), Qt::LeftButton); }

    void open() {
        m_window = WindowRegistry::instance().show(QStringLiteral("frmPermissions"));
        QVERIFY(m_window);
    }
    void pick(const QString& name) { QVERIFY2(ListPicks::pickFromList(users(), name), qPrintable(name)); }
    void type(const QString& name, const QString& pass, const QString& confirm) {
        users()->setEditText(name);
        password()->setText(pass);
        confirmation()->setText(confirm);
    }
    // Adds a user through the window: name, password and the right boxes to check.
    void addThroughWindow(const QString& name, const QString& pass, const QStringList& checked = {}) {
        click("cmdAdd");
        m_inst->messages.clearShown(); // the prompt of Add
        type(name, pass, pass);
        for (const QString& right : checked)
            box(right)->click();
        click("cmdSave");
    }
    int idOf(const QString& name) {
        return Shared()
            .KeySystemDB->scalar(QStringLiteral("SELECT ProgramUserID FROM ProgramUsers WHERE UserName = ?"), {name})
            .toInt();
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        RegisterLogonWindows();
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
    }

    void init() {
        m_inst = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_inst->ok(), qPrintable(m_inst->error()));
        OpenedInstallation::grantAllRights();
        // The window is opened from the main page's menu, so the main page is loaded.
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
    }

    void cleanup() { m_inst.reset(); }

    void opensInTheNewUserStateWithoutAPrompt() {
        ProgramUserStore store(*Shared().KeySystemDB);
        for (const char* name : {"zoe", "Bob", "alice"})
            QCOMPARE(store.add({QLatin1String(name), "abcd", "abcd", {}}), ProgramUserStore::SaveResult::Added);
        open();
        QStringList listed;
        for (int i = 0; i < users()->count(); ++i)
            listed << users()->itemText(i);
        QCOMPARE(listed, QStringList({"Administrator", "alice", "Bob", "zoe"}));
        QCOMPARE(users()->currentText(), Placeholder);
        QCOMPARE(child<QLineEdit>(QStringLiteral("txtUserID"))->text(), QStringLiteral("5"));
        QVERIFY(m_inst->messages.texts().isEmpty());
        QCOMPARE(Shared().ReturnToMain, true);

        click("cmdAdd");
        QCOMPARE(m_inst->messages.texts(),
                 QStringList{QStringLiteral("Enter Unique User Name and Set Permissions then click Save")});
        QCOMPARE(users()->lineEdit()->selectedText(), Placeholder);
    }

    void addsAUserWithAHashedPasswordAndItsRights() {
        open();
        // Altering key information brings reading the cuts with it, even when that box is unchecked again.
        const quint64 notices = DataChanges::generation(ChangedRow::ProgramUsers);
        addThroughWindow(QStringLiteral("Carol"), QStringLiteral("tumbler"), {"ckIK", "ckAK", "ckRP"});
        QVERIFY(m_inst->messages.texts().isEmpty());
        QVERIFY(DataChanges::generation(ChangedRow::ProgramUsers) > notices); // open windows are told
        const StoredUser carol = storedUser(2);
        QVERIFY(carol.exists);
        QCOMPARE(carol.name, QStringLiteral("Carol"));
        QVERIFY(!carol.hash.contains(QStringLiteral("tumbler")));
        QVERIFY(PasswordHash::verify(QStringLiteral("tumbler"), carol.hash));
        QCOMPARE(carol.rights, QList<int>({0, -1, -1, 0, 0, -1, 0}));
        // The window is left with nothing chosen and the new name listed.
        QVERIFY(users()->findText(QStringLiteral("Carol")) >= 0);
        QCOMPARE(users()->currentText(), QString());
        QCOMPARE(password()->text(), QString());
        for (const QString& right : RightBoxes)
            QVERIFY(!box(right)->isChecked());
    }

    void refusesANewUserItCannotKeep_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirmation differs") << "Carol"
                                              << "tumbler"
                                              << "tumblr" << Mismatch;
        QTest::newRow("name not typed") << Placeholder << "tumbler"
                                        << "tumbler" << UniqueName;
        QTest::newRow("three characters") << "Carol"
                                          << "abc"
                                          << "abc" << longerPassword("Carol");
        QTest::newRow("no password") << "Carol"
                                     << ""
                                     << "" << longerPassword("Carol");
        QTest::newRow("empty name") << ""
                                    << "tumbler"
                                    << "tumbler" << UniqueName;
        QTest::newRow("blank name") << "   "
                                    << "tumbler"
                                    << "tumbler" << UniqueName;
        QTest::newRow("name taken, other case") << "ADMINISTRATOR"
                                                << "tumbler"
                                                << "tumbler" << takenBy("Administrator");
    }

    void refusesANewUserItCannotKeep() {
        QFETCH(QString, name);
        QFETCH(QString, pass);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        open();
        type(name, pass, confirm);
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{message});
        QCOMPARE(userCount(), 1);
        QCOMPARE(users()->currentText(), name); // the typing stays for a correction
    }

    // Each right box alone is stored in its own field, and shows again alone when the user is picked (altering key
    // information brings reading the cuts with it).
    void eachRightIsStoredInItsOwnField_data() {
        QTest::addColumn<int>("right");
        for (int right = 0; right < RightBoxes.size(); ++right)
            QTest::newRow(qPrintable(RightBoxes.at(right))) << right;
    }
    void eachRightIsStoredInItsOwnField() {
        QFETCH(int, right);
        open();
        addThroughWindow(QStringLiteral("Carol"), QStringLiteral("tumbler"), {RightBoxes.at(right)});
        QList<int> expected(RightBoxes.size(), 0);
        expected[right] = -1;
        const int readPrintPinning = RightBoxes.indexOf(QStringLiteral("ckRP"));
        if (RightBoxes.at(right) == QLatin1String("ckAK"))
            expected[readPrintPinning] = -1;
        QCOMPARE(storedUser(2).rights, expected);
        pick(QStringLiteral("Carol"));
        for (int other = 0; other < RightBoxes.size(); ++other)
            QVERIFY2(box(RightBoxes.at(other))->isChecked() == (expected[other] != 0),
                     qPrintable(RightBoxes.at(other)));
    }

    void changesAUserAndKeepsAnUntypedPassword() {
        open();
        addThroughWindow(QStringLiteral("Carol"), QStringLiteral("tumbler"), {"ckRR"});
        const QString firstHash = storedUser(2).hash;

        pick(QStringLiteral("Carol"));
        QCOMPARE(password()->text(), QString()); // never shown
        QCOMPARE(confirmation()->text(), QString());
        QVERIFY(box(QStringLiteral("ckRR"))->isChecked());
        box(QStringLiteral("ckCS"))->click();
        users()->setEditText(QStringLiteral("Caroline"));
        click("cmdSave");
        QVERIFY(m_inst->messages.texts().isEmpty());
        StoredUser carol = storedUser(2);
        QCOMPARE(carol.name, QStringLiteral("Caroline"));
        QCOMPARE(carol.hash, firstHash);
        QCOMPARE(carol.rights, QList<int>({-1, 0, 0, 0, 0, 0, -1}));

        // A typed password replaces it; one too short is refused.
        pick(QStringLiteral("Caroline"));
        type(QStringLiteral("Caroline"), QStringLiteral("abc"), QStringLiteral("abc"));
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{longerPassword(QStringLiteral("Caroline"))});
        QCOMPARE(storedUser(2).hash, firstHash);
        type(QStringLiteral("Caroline"), QStringLiteral("driver pin"), QStringLiteral("driver pin"));
        click("cmdSave");
        carol = storedUser(2);
        QVERIFY(PasswordHash::verify(QStringLiteral("driver pin"), carol.hash));
        QVERIFY(!PasswordHash::verify(QStringLiteral("tumbler"), carol.hash));
    }

    void aRenameMayNotTakeAnotherUsersName() {
        open();
        addThroughWindow(QStringLiteral("Carol"), QStringLiteral("tumbler"));
        pick(QStringLiteral("Carol"));
        users()->setEditText(QStringLiteral("administrator"));
        click("cmdSave");
        // The answer is about renames, not the one for a new user typed over a stored one.
        QCOMPARE(m_inst->messages.texts(), QStringList{renameTakenBy("Administrator")});
        QCOMPARE(storedUser(2).name, QStringLiteral("Carol"));
        // Its own name in another case is no clash.
        users()->setEditText(QStringLiteral("CAROL"));
        click("cmdSave");
        QCOMPARE(storedUser(2).name, QStringLiteral("CAROL"));
    }

    void aSecondSaveWithNothingChosenLeavesTheLastUser() {
        open();
        addThroughWindow(QStringLiteral("Carol"), QStringLiteral("tumbler"), {"ckRR"});
        pick(QStringLiteral("Carol"));
        click("cmdSave");
        const StoredUser before = storedUser(2);
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{UniqueName});
        const StoredUser after = storedUser(2);
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.hash, before.hash);
        QCOMPARE(after.rights, before.rights);
        QCOMPARE(userCount(), 2);
    }

    void theAdministratorKeepsItsRowAndRights() {
        open();
        pick(QStringLiteral("Administrator"));
        for (const QString& right : RightBoxes) {
            QCOMPARE(box(right)->checkState(), Qt::PartiallyChecked);
            QVERIFY(!box(right)->isEnabled());
        }
        QCOMPARE(password()->text(), QString());

        // Name and password may change; the rights stay.
        type(QStringLiteral("Chief"), QStringLiteral("new keys"), QStringLiteral("new keys"));
        click("cmdSave");
        const StoredUser admin = storedUser(1);
        QCOMPARE(admin.name, QStringLiteral("Chief"));
        QVERIFY(PasswordHash::verify(QStringLiteral("new keys"), admin.hash));
        QCOMPARE(admin.rights, QList<int>(7, -1));
        // Through the store too, whatever rights are asked for.
        ProgramUserStore store(*Shared().KeySystemDB);
        QCOMPARE(store.save(*store.byId(1), {"Chief", "", "", {}}), ProgramUserStore::SaveResult::Changed);
        QCOMPARE(storedUser(1).rights, QList<int>(7, -1));

        pick(QStringLiteral("Chief"));
        m_inst->messages.answer(Messages::Answer::Yes);
        click("cmdDelete");
        QCOMPARE(m_inst->messages.texts(),
                 QStringList({QStringLiteral("Are you sure you want to delete Chief?"),
                              QStringLiteral("You Cannot Delete this Account or Change it's Permissions")}));
        QVERIFY(storedUser(1).exists);
    }

    void deletesAUserOnlyWhenConfirmed() {
        open();
        addThroughWindow(QStringLiteral("Carol"), QStringLiteral("tumbler"));
        pick(QStringLiteral("Carol"));
        const quint64 notices = DataChanges::generation(ChangedRow::ProgramUsers);
        m_inst->messages.answer(Messages::Answer::No);
        click("cmdDelete");
        QVERIFY(storedUser(2).exists);
        QCOMPARE(DataChanges::generation(ChangedRow::ProgramUsers), notices);

        m_inst->messages.answer(Messages::Answer::Yes);
        click("cmdDelete");
        QVERIFY(!storedUser(2).exists);
        QVERIFY(DataChanges::generation(ChangedRow::ProgramUsers) > notices); // open windows are told
        QCOMPARE(users()->currentText(), QString());
        QCOMPARE(users()->findText(QStringLiteral("Carol")), -1);
        // A new user after a delete never takes the number of a row still there.
        addThroughWindow(QStringLiteral("Dave"), QStringLiteral("tumbler"));
        QCOMPARE(idOf(QStringLiteral("Dave")), 2);
    }

    // User 2 of three deleted: the next new users take the numbers above the highest (not the count of users), and
    // user 3 keeps its row.
    void newUsersAfterDeletingOneBetweenOthers() {
        open();
        addThroughWindow(QStringLiteral("Carol"), QStringLiteral("tumbler"));
        addThroughWindow(QStringLiteral("Dave"), QStringLiteral("tumbler"), {"ckRR"});
        QCOMPARE(idOf(QStringLiteral("Dave")), 3);
        pick(QStringLiteral("Carol"));
        m_inst->messages.answer(Messages::Answer::Yes);
        click("cmdDelete");
        QVERIFY(!storedUser(2).exists);
        m_inst->messages.clearShown();
        addThroughWindow(QStringLiteral("Erin"), QStringLiteral("tumbler"));
        addThroughWindow(QStringLiteral("Frank"), QStringLiteral("tumbler"));
        QVERIFY2(m_inst->messages.texts().isEmpty(), qPrintable(m_inst->messages.texts().join('|')));
        QCOMPARE(idOf(QStringLiteral("Erin")), 4);
        QCOMPARE(idOf(QStringLiteral("Frank")), 5);
        const StoredUser dave = storedUser(3);
        QCOMPARE(dave.name, QStringLiteral("Dave"));
        QCOMPARE(dave.rights, QList<int>({0, 0, 0, 0, 0, 0, -1}));
        QCOMPARE(userCount(), 4);
    }

    // A name typed over the picked one does not pick another user (Save would rename the picked one): the question
    // names the user that goes.
    void deleteAsksAboutTheUserItDeletes() {
        open();
        addThroughWindow(QStringLiteral("temp"), QStringLiteral("tumbler"));
        addThroughWindow(QStringLiteral("boss"), QStringLiteral("tumbler"));
        const int temp = idOf(QStringLiteral("temp"));
        const int boss = idOf(QStringLiteral("boss"));
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        pick(QStringLiteral("temp"));
        child<QPushButton>(QStringLiteral("cmdAdd"))->setFocus(); // the name box is clicked into from elsewhere
        QTest::mouseClick(users()->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(users()->lineEdit(), QStringLiteral("boss"));
        QCOMPARE(users()->currentText(), QStringLiteral("boss"));
        m_inst->messages.clearShown();
        m_inst->messages.answer(Messages::Answer::Yes);
        // Alt+D presses Delete (as a short click) while the name box keeps the focus and the typed name.
        QTest::keySequence(m_window, QKeySequence(QStringLiteral("Alt+D")));
        QTRY_COMPARE(m_inst->messages.texts(), QStringList({QStringLiteral("Are you sure you want to delete temp?")}));
        QVERIFY(!storedUser(temp).exists);
        QVERIFY(storedUser(boss).exists);
    }

    void withoutTheRightNothingChanges() {
        Shared().PermAddEditProgramUsers = false;
        open();
        type(QStringLiteral("Carol"), QStringLiteral("tumbler"), QStringLiteral("tumbler"));
        click("cmdSave");
        pick(QStringLiteral("Administrator"));
        click("cmdDelete");
        click("cmdAdd");
        QVERIFY(m_inst->messages.texts().isEmpty());
        QCOMPARE(userCount(), 1);
    }

    void autoLogoffSwitchesForThisLogon() {
        open();
        auto* label = child<QLabel>(QStringLiteral("lblAutoLog"));
        QCOMPARE(label->text(), QStringLiteral("OFF"));
        click("cmdAutoLog");
        QCOMPARE(label->text(), QStringLiteral("ON"));
        QVERIFY(Shared().AutoLogoff);
        click("cmdAutoLog");
        QVERIFY(!Shared().AutoLogoff);
    }

    void helpTopicsOfTheWindowAndItsControls_data() {
        QTest::addColumn<QString>("control"); // empty: the window itself
        QTest::addColumn<int>("topic");
        for (const char* name : {"", "txtPassword", "txtConfirmPassword", "txtUserID", "cmbUser", "ckAEKU", "ckAEPU",
                                 "ckAK", "ckCS", "ckIK"})
            QTest::newRow(*name ? name : "window") << QString::fromLatin1(name) << 450;
        for (const char* name : {"ckRP", "ckRR", "cmdHelp"})
            QTest::newRow(name) << QString::fromLatin1(name) << 480;
    }

    void helpTopicsOfTheWindowAndItsControls() {
        QFETCH(QString, control);
        QFETCH(int, topic);
        open();
        QWidget* asked = control.isEmpty() ? m_window : child<QWidget>(control);
        QCOMPARE(HelpAccess::contextFor(asked), topic);
        if (control == QLatin1String("cmdHelp")) {
            click("cmdHelp");
            QCOMPARE(HelpAccess::lastTopic(), 450);
        }
    }

    void leavingShowsTheMainPage_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<QString>("reopened"); // the name box when the window is opened again
        QTest::newRow("Exit hides") << false << "Carol";
        QTest::newRow("close box unloads") << true << Placeholder;
    }

    void leavingShowsTheMainPage() {
        QFETCH(bool, closeBox);
        QFETCH(QString, reopened);
        open();
        users()->setEditText(QStringLiteral("Carol"));
        if (closeBox)
            m_window->close();
        else
            click("cmdExit");
        QCOMPARE(WindowRegistry::instance().isLoaded(QStringLiteral("frmPermissions")), !closeBox);
        if (!closeBox)
            QVERIFY(!m_window->isVisible());
        QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmMain"))->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open();
        QCOMPARE(users()->currentText(), reopened);
        QVERIFY(m_inst->messages.texts().isEmpty());
    }

    // Two workstations with the window open each add a user: the number of each is taken from the file when it is
    // saved, so neither save replaces the other's user, whatever number the window showed when it opened.
    void twoWorkstationsAddingAUserEachKeepTheirOwn() {
        open();
        QCOMPARE(child<QLineEdit>(QStringLiteral("txtUserID"))->text(), QStringLiteral("2"));
        // The other workstation: its own connection on the same file, its window open too and saving first.
        std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
        QVERIFY(other);
        ProgramUserStore otherWindow(*other);
        int otherId = 0;
        QCOMPARE(otherWindow.add({QStringLiteral("Night Shift"), "moon1", "moon1", {}}, &otherId),
                 ProgramUserStore::SaveResult::Added);
        QCOMPARE(otherId, 2);
        const StoredUser theirs = storedUser(2);

        // This workstation types its new user and saves.
        QTest::mouseClick(users()->lineEdit(), Qt::LeftButton);
        users()->lineEdit()->selectAll();
        QTest::keyClicks(users()->lineEdit(), QStringLiteral("Day Shift"));
        QTest::keyClicks(password(), QStringLiteral("sun22"));
        QTest::keyClicks(confirmation(), QStringLiteral("sun22"));
        box(QStringLiteral("ckRR"))->click();
        click("cmdSave");
        QVERIFY(m_inst->messages.texts().isEmpty());

        QCOMPARE(userCount(), 3);
        const StoredUser kept = storedUser(2);
        QCOMPARE(kept.name, theirs.name);
        QCOMPARE(kept.hash, theirs.hash);
        QCOMPARE(kept.rights, theirs.rights);
        QCOMPARE(idOf(QStringLiteral("Day Shift")), 3);
        QVERIFY(PasswordHash::verify(QStringLiteral("sun22"), storedUser(3).hash));
        // Its list now holds both users, and a further save on the other workstation adds a fourth.
        QVERIFY(users()->findText(QStringLiteral("Night Shift")) >= 0);
        QCOMPARE(otherWindow.add({QStringLiteral("Weekend"), "star3", "star3", {}}, &otherId),
                 ProgramUserStore::SaveResult::Added);
        QCOMPARE(otherId, 4);
        QCOMPARE(storedUser(3).name, QStringLiteral("Day Shift"));
    }

    // The window shows clerk; another workstation then changes clerk (a right granted, or renamed counter with the
    // right), deletes it, or deletes it and adds temp, which takes clerk's number. A right ticked and saved (or a
    // delete) here writes nothing, says what happened, and the window shows the file: clerk changed is shown as now
    // stored, found by its row, with the right ticked here still ticked, and Save again writes it; clerk deleted is
    // no longer picked, its name and the typed right stay. No user is renamed, given clerk's rights or deleted in
    // clerk's place, and no logon as clerk is accepted under temp's password.
    void aSaveOfAUserChangedElsewhereWritesNothing_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("shownAfter"); // the name box once the window shows the file
        QTest::addColumn<bool>("issueKeysAfter");
        QTest::addColumn<QString>("said");
        const QString changed = QStringLiteral("The program user clerk was changed at another workstation; the window "
                                               "now shows the file. Nothing was written.");
        const QString deleted = QStringLiteral("The program user clerk was deleted at another workstation; the window "
                                               "now shows the file. Nothing was written.");
        const QString replaced = QStringLiteral("The program user clerk was deleted or given a new password at another "
                                                "workstation; the window now shows the file. Nothing was written.");
        // No password was typed: adding clerk anew needs one, and the message says so.
        const QString addAgain = QStringLiteral(" To add it as a new user, type a password for it (at least 4 "
                                                "characters) in Password and again in Confirm Password, then click "
                                                "Save.");
        for (const bool deleting : {false, true}) {
            const char* action = deleting ? "delete" : "save";
            QTest::addRow("%s, right granted", action) << "granted" << deleting << "clerk" << true << changed;
            QTest::addRow("%s, renamed", action) << "renamed" << deleting << "counter" << true << changed;
            QTest::addRow("%s, deleted", action)
                << "deleted" << deleting << "clerk" << false << (deleting ? deleted : deleted + addAgain);
            QTest::addRow("%s, deleted and temp added", action)
                << "replaced" << deleting << "clerk" << false << (deleting ? replaced : replaced + addAgain);
            // Only the hash tells a user deleted and added again from one given a new password: neither is shown as
            // the user picked.
            QTest::addRow("%s, new password", action) << "password" << deleting << "clerk" << false << replaced;
        }
    }
    void aSaveOfAUserChangedElsewhereWritesNothing() {
        QFETCH(QString, change);
        QFETCH(bool, deleting);
        QFETCH(QString, shownAfter);
        QFETCH(bool, issueKeysAfter);
        QFETCH(QString, said);
        open();
        addThroughWindow(QStringLiteral("clerk"), QStringLiteral("clerk1"), {QStringLiteral("ckRR")});
        const int clerkId = idOf(QStringLiteral("clerk"));
        pick(QStringLiteral("clerk"));

        std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
        QVERIFY(other);
        ProgramUserStore there(*other);
        const ProgramUserStore::Entry clerk = there.byId(clerkId).value();
        ProgramUserRights rights = clerk.rights;
        rights.IssueKeys = true;
        if (change == QLatin1String("granted"))
            QCOMPARE(there.save(clerk, {clerk.userName, {}, {}, rights}), ProgramUserStore::SaveResult::Changed);
        else if (change == QLatin1String("renamed"))
            QCOMPARE(there.save(clerk, {QStringLiteral("counter"), {}, {}, rights}),
                     ProgramUserStore::SaveResult::Changed);
        else if (change == QLatin1String("password"))
            QCOMPARE(
                there.save(clerk, {clerk.userName, QStringLiteral("newpw1"), QStringLiteral("newpw1"), clerk.rights}),
                ProgramUserStore::SaveResult::Changed);
        else
            QCOMPARE(there.remove(clerk), ProgramUserStore::DeleteResult::Deleted);
        if (change == QLatin1String("replaced")) {
            int tempId = 0;
            QCOMPARE(
                there.add({QStringLiteral("temp"), QStringLiteral("temp22"), QStringLiteral("temp22"), {}}, &tempId),
                ProgramUserStore::SaveResult::Added);
            QCOMPARE(tempId, clerkId);
        }
        const StoredUser before = storedUser(clerkId);
        const int countBefore = userCount();
        m_inst->messages.clearShown();

        if (deleting) {
            m_inst->messages.answer(Messages::Answer::Yes);
            click("cmdDelete");
        } else {
            QTest::mouseClick(box(QStringLiteral("ckCS")), Qt::LeftButton);
            click("cmdSave");
        }

        QCOMPARE(m_inst->messages.texts().last(), said);
        const StoredUser after = storedUser(clerkId);
        QCOMPARE(after.exists, before.exists);
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.hash, before.hash);
        QCOMPARE(after.rights, before.rights);
        QCOMPARE(userCount(), countBefore);
        QVERIFY(!ProgramUserLogon::find(*Shared().KeySystemDB, QStringLiteral("clerk"), QStringLiteral("temp22")));
        QCOMPARE(users()->currentText(), shownAfter);
        QCOMPARE(box(QStringLiteral("ckIK"))->isChecked(), issueKeysAfter);
        QCOMPARE(box(QStringLiteral("ckCS"))->isChecked(), !deleting);
        QCOMPARE(box(QStringLiteral("ckRR"))->isChecked(), true);
        // Saved again, what the window now shows is written over clerk as now stored.
        if ((change == QLatin1String("granted") || change == QLatin1String("renamed")) && !deleting) {
            m_inst->messages.clearShown();
            click("cmdSave");
            QVERIFY(m_inst->messages.texts().isEmpty());
            QCOMPARE(storedUser(clerkId).name, shownAfter);
            QCOMPARE(storedUser(clerkId).hash, before.hash);
            QCOMPARE(storedUser(clerkId).rights, QList<int>({-1, 0, -1, 0, 0, 0, -1}));
        }
        // Clerk deleted: the Save the message asks for, with a password typed, adds clerk anew with the rights ticked.
        if (change == QLatin1String("deleted") && !deleting) {
            m_inst->messages.clearShown();
            QTest::keyClicks(password(), QStringLiteral("anew44"));
            QTest::keyClicks(confirmation(), QStringLiteral("anew44"));
            click("cmdSave");
            QVERIFY2(m_inst->messages.texts().isEmpty(), qPrintable(m_inst->messages.texts().join('|')));
            QCOMPARE(userCount(), countBefore + 1);
            const StoredUser anew = storedUser(idOf(QStringLiteral("clerk")));
            QCOMPARE(anew.rights, QList<int>({-1, 0, 0, 0, 0, 0, -1}));
            QVERIFY(PasswordHash::verify(QStringLiteral("anew44"), anew.hash));
        }
    }

    // A name typed over clerk's and a right ticked here, while another workstation renames clerk counter and grants it
    // Issue Keys: the refused Save shows clerk as now stored, found by its row, with the typed name and right kept and
    // Issue Keys from the file; Save again renames it as typed, keeping its password.
    void aTypedNameStaysOverARenameElsewhere() {
        open();
        addThroughWindow(QStringLiteral("clerk"), QStringLiteral("clerk1"), {QStringLiteral("ckRR")});
        const int clerkId = idOf(QStringLiteral("clerk"));
        pick(QStringLiteral("clerk"));
        QTest::mouseClick(users()->lineEdit(), Qt::LeftButton);
        users()->lineEdit()->selectAll();
        QTest::keyClicks(users()->lineEdit(), QStringLiteral("desk clerk"));
        QTest::mouseClick(box(QStringLiteral("ckCS")), Qt::LeftButton);
        {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
            QVERIFY(other);
            ProgramUserStore there(*other);
            const ProgramUserStore::Entry clerk = there.byId(clerkId).value();
            ProgramUserRights rights = clerk.rights;
            rights.IssueKeys = true;
            QCOMPARE(there.save(clerk, {QStringLiteral("counter"), {}, {}, rights}),
                     ProgramUserStore::SaveResult::Changed);
        }
        const QString hash = storedUser(clerkId).hash;
        m_inst->messages.clearShown();

        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(),
                 QStringList({"The program user clerk was changed at another workstation; the window now shows the "
                              "file. Nothing was written."}));
        QCOMPARE(storedUser(clerkId).name, QStringLiteral("counter"));
        QCOMPARE(users()->currentText(), QStringLiteral("desk clerk"));
        QVERIFY(box(QStringLiteral("ckCS"))->isChecked());
        QVERIFY(box(QStringLiteral("ckIK"))->isChecked());
        QVERIFY(box(QStringLiteral("ckRR"))->isChecked());

        click("cmdSave");
        QCOMPARE(m_inst->messages.texts().size(), 1);
        const StoredUser saved = storedUser(clerkId);
        QCOMPARE(saved.name, QStringLiteral("desk clerk"));
        QCOMPARE(saved.hash, hash);
        QCOMPARE(saved.rights, QList<int>({-1, 0, -1, 0, 0, 0, -1}));
    }

    // The window shows clerk with Run Reports; another workstation deletes clerk and adds another clerk, who takes its
    // number. Run Reports unticked and saved here writes nothing and says clerk was deleted; the new clerk is not
    // shown in its place (nobody is picked, the typing stays), and Save again is refused as the name is taken now: the
    // new clerk keeps its own rights and password.
    void aUserDeletedAndAddedAgainElsewhereIsNotShownInItsPlace() {
        open();
        addThroughWindow(QStringLiteral("clerk"), QStringLiteral("clerk1"), {QStringLiteral("ckRR")});
        const int clerkId = idOf(QStringLiteral("clerk"));
        pick(QStringLiteral("clerk"));
        QVERIFY(box(QStringLiteral("ckRR"))->isChecked());
        // The click lands on the box's square, as a user clicks it.
        QTest::mouseClick(box(QStringLiteral("ckRR")), Qt::LeftButton, {},
                          QPoint(6, box(QStringLiteral("ckRR"))->height() / 2));
        QVERIFY(!box(QStringLiteral("ckRR"))->isChecked());
        {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
            QVERIFY(other);
            ProgramUserStore there(*other);
            QCOMPARE(there.remove(there.byId(clerkId).value()), ProgramUserStore::DeleteResult::Deleted);
            ProgramUserRights rights;
            rights.RunReports = true;
            rights.IssueKeys = true;
            int newId = 0;
            QCOMPARE(there.add({QStringLiteral("clerk"), QStringLiteral("desk22"), QStringLiteral("desk22"), rights},
                               &newId),
                     ProgramUserStore::SaveResult::Added);
            QCOMPARE(newId, clerkId);
        }
        const StoredUser theirs = storedUser(clerkId);
        m_inst->messages.clearShown();

        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(),
                 QStringList({"The program user clerk was deleted or given a new password at another workstation; "
                              "the window now shows the file. Nothing was written."}));
        const auto unchanged = [&] {
            const StoredUser now = storedUser(clerkId);
            return now.name == theirs.name && now.hash == theirs.hash && now.rights == theirs.rights;
        };
        QVERIFY(unchanged());
        QCOMPARE(users()->currentText(), QStringLiteral("clerk"));
        QVERIFY(!box(QStringLiteral("ckRR"))->isChecked());
        QVERIFY(!box(QStringLiteral("ckIK"))->isChecked());

        QTest::keyClicks(password(), QStringLiteral("desk33"));
        QTest::keyClicks(confirmation(), QStringLiteral("desk33"));
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts().size(), 2);
        QVERIFY2(m_inst->messages.texts().last().startsWith(QStringLiteral("You Must enter a Unique User Name")),
                 qPrintable(m_inst->messages.texts().last()));
        QVERIFY(unchanged());
        QCOMPARE(userCount(), 2);
    }

    // Opened while another workstation holds the file, the window says so in the program's wording and does not
    // open with an empty list; once the file is free it opens with every user.
    void aHeldFileIsSaidAndTheWindowDoesNotOpenEmpty() {
        m_inst.reset();
        const int busyWait = Database::busyTimeout();
        const auto restoreBusyWait = qScopeGuard([busyWait] { Database::setBusyTimeout(busyWait); });
        HeldDataFile::useShortBusyWait();
        m_inst = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_inst->ok(), qPrintable(m_inst->error()));
        OpenedInstallation::grantAllRights();
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
        const QString inUse =
            QStringLiteral("The data file %1 is in use at another workstation. Please try again in a moment.")
                .arg(QDir::toNativeSeparators(Shared().KeySystemDB->path()));
        {
            HeldDataFile other(Shared().KeySystemDB->path());
            QVERIFY(other.held());
            QVERIFY(!WindowRegistry::instance().show(QStringLiteral("frmPermissions")));
        }
        QCOMPARE(m_inst->messages.texts(), QStringList{inUse});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmPermissions")));

        m_inst->messages.clearShown();
        open();
        QVERIFY(users()->findText(QStringLiteral("Administrator")) >= 0);
        QVERIFY(m_inst->messages.texts().isEmpty());
        // Add while the file is held says so too, and keeps the list it shows.
        {
            HeldDataFile other(Shared().KeySystemDB->path());
            QVERIFY(other.held());
            click("cmdAdd");
        }
        QVERIFY(m_inst->messages.texts().contains(inUse));
        QVERIFY(users()->findText(QStringLiteral("Administrator")) >= 0);
    }
};

QTEST_MAIN(TestProgramUsers)
#include "tst_programusers.moc"
