#include "PermissionsWindowTest.h"
#include "common/SharedState.h"
#include "fixtures/ListPicks.h"
#include "fixtures/OlderProgramUsers.h"
#include "fixtures/RealDialogAnswers.h"
#include "fixtures/WindowDriving.h"
#include "platform/PasswordHash.h"
#include "shell/ProgramUserLogon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr int Kim = 2;
constexpr int Lee = 3;
const QString UniqueName = QStringLiteral("You Must enter a Unique User Name");
const QString PickToDelete =
    QStringLiteral("Pick the program user to delete from the list of names: Delete removes only a user picked there.");
const QString NobodyElse = QStringLiteral(
    "no other program user holds the right to set program user permissions, and without it nobody could manage the "
    "program users. Give that right to another user first.");

// Gives the stored user the right to set program user permissions, or takes it.
bool setPermissionsRight(int id, bool held) {
    return Shared().KeySystemDB->exec(
        QStringLiteral("UPDATE ProgramUsers SET AddEditProgramUsers = ? WHERE ProgramUserID = ?"), {held ? -1 : 0, id});
}

} // namespace

// What the permissions window answers where it does not do what was asked: a stored user's name typed in the name box
// is told how that user is changed (picked from the list); Delete without a user picked deletes nothing and asks
// nothing; the proposed name is no user's name; the only user who may manage the program users keeps that right.
class TestPermissionsAnswers : public PermissionsWindowTest {
    Q_OBJECT

    QString shownNumber() { return child<QLineEdit>("txtUserID")->text(); }
    // The name box clicked into, its text selected and typed over, as the operator types a name.
    void typeName(const QString& name) {
        WindowDriving::clickOn(users()->lineEdit());
        users()->lineEdit()->selectAll();
        QTest::keyClick(users()->lineEdit(), Qt::Key_Delete);
        for (const QChar c : name)
            QTest::sendKeyEvent(QTest::Click, users()->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void typePasswordTwice(const QString& password) {
        WindowDriving::typeInto(child<QLineEdit>("txtPassword"), password);
        WindowDriving::typeInto(child<QLineEdit>("txtConfirmPassword"), password);
    }
    void pick(const QString& name) { QVERIFY2(ListPicks::pickFromList(users(), name), qPrintable(name)); }

private slots:
    void initTestCase() { registerWindows(); }

    void init() {
        openInstallation();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(OlderProgramUsers::store(Kim, QStringLiteral("Kim")));
        m_window = WindowDriving::showActive(QStringLiteral("frmPermissions"));
        QVERIFY(m_window);
    }

    void cleanup() { m_inst.reset(); }

    // A newcomer follows the set-up notes, "change the Administrator's password", and types Administrator over the
    // proposed name: the refusal says that a stored user is picked from the list. Picked there, the administrator takes
    // the new password, and logs on with it.
    void aStoredNameTypedIsAnsweredWithHowToChangeThatUser() {
        const QString before = OlderProgramUsers::row(1);
        const int users = OlderProgramUsers::count();
        typeName(QStringLiteral("Administrator"));
        typePasswordTwice(QStringLiteral("night shift"));
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{takenBy() + QStringLiteral("Administrator")});
        QVERIFY(takenBy().contains(QStringLiteral("pick the name from the list")));
        QCOMPARE(OlderProgramUsers::row(1), before);
        QCOMPARE(OlderProgramUsers::count(), users);
        QCOMPARE(this->users()->currentText(), QStringLiteral("Administrator")); // the typing stays

        m_inst->messages.clearShown();
        pick(QStringLiteral("Administrator"));
        QCOMPARE(shownNumber(), QStringLiteral("1"));
        typePasswordTwice(QStringLiteral("night shift"));
        click("cmdSave");
        QVERIFY2(m_inst->messages.texts().isEmpty(), qPrintable(m_inst->messages.texts().join('|')));
        QVERIFY(PasswordHash::verify(QStringLiteral("night shift"), OlderProgramUsers::hashOf(1)));
        QVERIFY(ProgramUserLogon::find(*Shared().KeySystemDB, QStringLiteral("Administrator"),
                                       QStringLiteral("night shift")));
    }

    // Delete with no user picked (a name typed, stored or not, or the proposed name) is answered in a real message box,
    // whichever key closes it; no question follows and no user goes.
    void deleteWithoutAPickedUserDeletesNothing_data() {
        QTest::addColumn<QString>("typed"); // "" : the name box as the window proposes it
        QTest::addColumn<int>("key");
        QTest::newRow("a name never stored, Enter") << "noRR" << int(Qt::Key_Return);
        QTest::newRow("a stored name typed, Enter") << "Kim" << int(Qt::Key_Return);
        QTest::newRow("a stored name typed, Escape") << "Kim" << int(Qt::Key_Escape);
        QTest::newRow("the proposed name, Escape") << "" << int(Qt::Key_Escape);
    }
    void deleteWithoutAPickedUserDeletesNothing() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        const QStringList before = OlderProgramUsers::names();
        const QString kim = OlderProgramUsers::row(Kim);
        if (!typed.isEmpty())
            typeName(typed);
        const QString shown = users()->currentText();
        RealDialogAnswers user(m_inst->messages);
        user.press(Qt::Key(key));
        click("cmdDelete");
        QTRY_COMPARE(user.pending(), 0);
        QCOMPARE(user.unanswered, 0);
        QCOMPARE(user.seen.size(), 1);
        QCOMPARE(user.seen.first().text, PickToDelete);
        QCOMPARE(user.seen.first().defaultButton, QStringLiteral("OK"));
        QCOMPARE(OlderProgramUsers::names(), before);
        QCOMPARE(OlderProgramUsers::row(Kim), kim);
        QCOMPARE(users()->currentText(), shown);
    }

    // The name the window proposes for a new user is no user's name: a picked user renamed to it, in any letter case
    // or spacing, keeps its name.
    void thePlaceholderIsNoUsersName_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as proposed") << "Add New User Name";
        QTest::newRow("in capitals") << "ADD NEW USER NAME";
        QTest::newRow("with two blanks") << "Add New  User Name";
    }
    void thePlaceholderIsNoUsersName() {
        QFETCH(QString, typed);
        const QString before = OlderProgramUsers::row(Kim);
        pick(QStringLiteral("Kim"));
        typeName(typed);
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{UniqueName});
        QCOMPARE(OlderProgramUsers::row(Kim), before);
        QCOMPARE(shownNumber(), QString::number(Kim));
        QCOMPARE(users()->currentText(), typed);
    }

    // An older file whose administrator lacks the right to set program user permissions, and Kim holds it: Kim can
    // neither lose it nor be deleted while no other user holds it; with Lee holding it too, both may happen.
    void theOnlyUserManagingUsersKeepsTheRight_data() {
        QTest::addColumn<bool>("deleting"); // else the right unchecked and saved
        QTest::addColumn<bool>("anotherHolder");
        QTest::newRow("unchecked, no other holder") << false << false;
        QTest::newRow("deleted, no other holder") << true << false;
        QTest::newRow("unchecked, Lee holds it too") << false << true;
        QTest::newRow("deleted, Lee holds it too") << true << true;
    }
    void theOnlyUserManagingUsersKeepsTheRight() {
        QFETCH(bool, deleting);
        QFETCH(bool, anotherHolder);
        QVERIFY(setPermissionsRight(1, false));
        QVERIFY(setPermissionsRight(Kim, true));
        if (anotherHolder)
            QVERIFY(OlderProgramUsers::store(Lee, QStringLiteral("Lee")) && setPermissionsRight(Lee, true));
        const QString before = OlderProgramUsers::row(Kim);
        pick(QStringLiteral("Kim"));
        auto* right = child<QCheckBox>("ckAEPU");
        QVERIFY(right->isChecked() && right->isEnabled());
        QStringList expected;
        if (deleting) {
            m_inst->messages.answer(Messages::Answer::Yes);
            click("cmdDelete");
            expected << QStringLiteral("Are you sure you want to delete Kim?");
            if (!anotherHolder)
                expected << QStringLiteral("Kim cannot be deleted: ") + NobodyElse;
        } else {
            QTest::mouseClick(right, Qt::LeftButton);
            QVERIFY(!right->isChecked());
            click("cmdSave");
            if (!anotherHolder)
                expected << QStringLiteral("The right to set program user permissions cannot be taken from Kim: ") +
                                NobodyElse;
        }
        QCOMPARE(m_inst->messages.texts(), expected);
        if (!anotherHolder) {
            QCOMPARE(OlderProgramUsers::row(Kim), before);
            QCOMPARE(shownNumber(), QString::number(Kim)); // Kim stays shown, as typed
            QCOMPARE(right->isChecked(), deleting);
        } else if (deleting) {
            QCOMPARE(OlderProgramUsers::row(Kim), QString());
        } else {
            QVERIFY(OlderProgramUsers::row(Kim) != before);
            QCOMPARE(
                Shared()
                    .KeySystemDB
                    ->scalar(QStringLiteral("SELECT AddEditProgramUsers FROM ProgramUsers WHERE ProgramUserID = ?"),
                             {Kim})
                    .toInt(),
                0);
        }
    }
};

QTEST_MAIN(TestPermissionsAnswers)
#include "tst_permissionsanswers.moc"
