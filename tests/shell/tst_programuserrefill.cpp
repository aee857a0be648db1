#include "PermissionsWindowTest.h"
#include "common/SharedState.h"
#include "fixtures/ListPicks.h"
#include "fixtures/OlderProgramUsers.h"
#include "fixtures/RealDialogAnswers.h"
#include "fixtures/WindowDriving.h"
#include "platform/PasswordHash.h"
#include "shell/ProgramUserLogon.h"
#include "shell/ProgramUserStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Clerk, as an older version stored it: the password "tumbler" and the right to read and print the cuts.
constexpr int Clerk = 2;
const QStringList RightBoxes = {"ckCS", "ckRP", "ckIK", "ckAEPU", "ckAEKU", "ckAK", "ckRR"};
// The stored rights of a user, CreateSystem .. RunReports, in the order of RightBoxes.
QList<int> storedRights(int id) {
    QSqlQuery q = Shared().KeySystemDB->select(
        QStringLiteral("SELECT CreateSystem, ReadPrintPinning, IssueKeys, AddEditProgramUsers, AddEditKeyUsers, "
                       "AlterKeyInformation, RunReports FROM ProgramUsers WHERE ProgramUserID = ?"),
        {id});
    QList<int> rights;
    if (q.next()) {
        for (int i = 0; i < 7; ++i)
            rights << q.value(i).toInt();
    }
    return rights;
}
QString storedName(int id) {
    return Shared()
        .KeySystemDB->scalar(QStringLiteral("SELECT UserName FROM ProgramUsers WHERE ProgramUserID = ?"), {id})
        .toString();
}

} // namespace

// What is typed into the permissions window outlives a save refused because the user was changed or deleted at
// another workstation meanwhile: every box and tick is kept over the refusal, the next Save writes it, and what the
// refusal asks for next is what that Save takes.
class TestProgramUserRefill : public PermissionsWindowTest {
    Q_OBJECT

    QCheckBox* right(const QString& name) { return m_window->findChild<QCheckBox*>(name); }
    void tick(const QString& name) {
        QCheckBox* box = right(name);
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    void typeOver(QLineEdit* box, const QString& text) {
        WindowDriving::clickOn(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    QLineEdit* password() { return child<QLineEdit>("txtPassword"); }
    QLineEdit* confirmation() { return child<QLineEdit>("txtConfirmPassword"); }

private slots:
    void initTestCase() { registerWindows(); }

    void init() {
        openInstallation();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(OlderProgramUsers::store(Clerk, QStringLiteral("clerk")));
        m_window = WindowDriving::showActive(QStringLiteral("frmPermissions"));
        QVERIFY(m_window);
    }

    void cleanup() { m_inst.reset(); }

    // Clerk picked, one box typed or one right ticked (or all of them); another workstation meanwhile renames clerk
    // counter (or, where the name is typed here, grants it Issue Keys). Save is refused and says so; the typing stays,
    // and Save again writes it over clerk as now stored: what was typed, and the file's change where nothing was
    // typed. A new password typed is really set: the stored hash verifies it, and clerk logs on with it.
    void everyBoxIsKeptOverAChangeElsewhere_data() {
        QTest::addColumn<QString>("name");         // typed over the name; "" : left as shown
        QTest::addColumn<QString>("newPassword");  // typed in Password; "" : none
        QTest::addColumn<QString>("confirmation"); // typed in Confirm Password
        QTest::addColumn<QStringList>("ticked");   // right boxes clicked
        QTest::newRow("name") << "desk clerk"
                              << ""
                              << "" << QStringList{};
        QTest::newRow("password and confirmation") << ""
                                                   << "lantern7"
                                                   << "lantern7" << QStringList{};
        for (const QString& box : RightBoxes)
            QTest::newRow(qPrintable(box)) << ""
                                           << ""
                                           << "" << QStringList{box};
        QTest::newRow("everything") << "desk clerk"
                                    << "lantern7"
                                    << "lantern7" << RightBoxes;
    }
    void everyBoxIsKeptOverAChangeElsewhere() {
        QFETCH(QString, name);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, ticked);
        QVERIFY(ListPicks::pickFromList(users(), QStringLiteral("clerk")));
        const QString oldHash = OlderProgramUsers::hashOf(Clerk);
        QList<int> expected = storedRights(Clerk);
        if (!name.isEmpty()) {
            WindowDriving::clickOn(users()->lineEdit());
            users()->lineEdit()->selectAll();
            QTest::keyClicks(users()->lineEdit(), name);
        }
        if (!newPassword.isEmpty()) {
            typeOver(password(), newPassword);
            typeOver(this->confirmation(), confirmation);
        }
        for (const QString& box : std::as_const(ticked)) {
            tick(box);
            expected[RightBoxes.indexOf(box)] ^= -1;
        }
        if (ticked.contains(QStringLiteral("ckAK")))
            expected[1] = -1; // ticking the right to alter key information ticks reading the cuts

        {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
            QVERIFY(other);
            ProgramUserStore there(*other);
            const ProgramUserStore::Entry clerk = there.byId(Clerk).value();
            ProgramUserRights rights = clerk.rights;
            QString renamed = clerk.userName;
            if (name.isEmpty())
                renamed = QStringLiteral("counter");
            else
                rights.IssueKeys = true;
            QCOMPARE(there.save(clerk, {renamed, {}, {}, rights}), ProgramUserStore::SaveResult::Changed);
        }
        if (!name.isEmpty() && !ticked.contains(QStringLiteral("ckIK")))
            expected[2] = -1; // granted there, untouched here
        m_inst->messages.clearShown();

        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(),
                 QStringList{"The program user clerk was changed at another workstation; the window now shows the "
                             "file. Nothing was written."});
        QCOMPARE(OlderProgramUsers::hashOf(Clerk), oldHash);
        QCOMPARE(users()->currentText(), name.isEmpty() ? QStringLiteral("counter") : name);

        m_inst->messages.clearShown();
        click("cmdSave");
        QVERIFY2(m_inst->messages.texts().isEmpty(), qPrintable(m_inst->messages.texts().join('|')));
        QCOMPARE(storedName(Clerk), name.isEmpty() ? QStringLiteral("counter") : name);
        QCOMPARE(storedRights(Clerk), expected);
        const QString hash = OlderProgramUsers::hashOf(Clerk);
        if (newPassword.isEmpty()) {
            QCOMPARE(hash, oldHash);
        } else {
            QVERIFY(PasswordHash::verify(newPassword, hash));
            QVERIFY(ProgramUserLogon::find(*Shared().KeySystemDB, storedName(Clerk), newPassword));
        }
        QCOMPARE(OlderProgramUsers::count(), 2);
    }

    // Clerk picked, a right ticked (and a password typed, or not), and clerk deleted at another workstation: the real
    // message box says so and what adding clerk anew needs. Followed as it says (a password typed where it asks for
    // one, then Save), clerk is added anew with the right ticked and that password, and nothing else is said. Where
    // an older file holds a twin of the name (Clerk), no adding is promised: the name is taken.
    void aUserDeletedElsewhereIsAddedAsTheMessageSays_data() {
        QTest::addColumn<QString>("typedBefore"); // in both password boxes before the refused Save
        QTest::addColumn<bool>("twin");
        QTest::addColumn<QString>("advice");
        const QString typePassword = QStringLiteral(
            " To add it as a new user, type a password for it (at least 4 characters) in Password and again in Confirm "
            "Password, then click Save.");
        const QString saveAgain = QStringLiteral(" Click Save again to add it as a new user.");
        QTest::newRow("no password typed") << "" << false << typePassword;
        QTest::newRow("a password too short typed") << "abc" << false << typePassword;
        QTest::newRow("a password typed") << "lantern7" << false << saveAgain;
        QTest::newRow("its name held by a twin in letter case") << "lantern7" << true << QString();
    }
    void aUserDeletedElsewhereIsAddedAsTheMessageSays() {
        QFETCH(QString, typedBefore);
        QFETCH(bool, twin);
        QFETCH(QString, advice);
        if (twin) {
            QVERIFY(OlderProgramUsers::store(3, QStringLiteral("Clerk")));
            click("cmdAdd"); // the list read again
        }
        QVERIFY(ListPicks::pickFromList(users(), QStringLiteral("clerk")));
        QCOMPARE(child<QLineEdit>("txtUserID")->text(), QString::number(Clerk));
        tick("ckRR");
        if (!typedBefore.isEmpty()) {
            typeOver(password(), typedBefore);
            typeOver(confirmation(), typedBefore);
        }
        {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
            QVERIFY(other);
            ProgramUserStore there(*other);
            QCOMPARE(there.remove(there.byId(Clerk).value()), ProgramUserStore::DeleteResult::Deleted);
        }
        const int countBefore = OlderProgramUsers::count();
        m_inst->messages.clearShown();

        RealDialogAnswers user(m_inst->messages);
        user.press(Qt::Key_Return);
        click("cmdSave");
        QTRY_COMPARE(user.pending(), 0);
        QCOMPARE(user.seen.size(), 1);
        QCOMPARE(user.seen.first().text,
                 QStringLiteral("The program user clerk was deleted at another workstation; the window now shows the "
                                "file. Nothing was written.") +
                     advice);
        QCOMPARE(user.seen.first().defaultButton, QStringLiteral("OK"));
        QCOMPARE(OlderProgramUsers::count(), countBefore);
        QCOMPARE(users()->currentText(), QStringLiteral("clerk"));
        QCOMPARE(password()->text(), typedBefore);
        QCOMPARE(confirmation()->text(), typedBefore);
        if (advice.isEmpty())
            return;

        // As the message says.
        QString passwordSet = typedBefore;
        if (advice.contains(QStringLiteral("type a password"))) {
            passwordSet = QStringLiteral("anew4444");
            typeOver(password(), passwordSet);
            typeOver(confirmation(), passwordSet);
        }
        click("cmdSave");
        QCOMPARE(user.seen.size(), 1);
        QCOMPARE(user.unanswered, 0);
        QCOMPARE(OlderProgramUsers::count(), countBefore + 1);
        const int added = Shared()
                              .KeySystemDB
                              ->scalar(QStringLiteral("SELECT ProgramUserID FROM ProgramUsers WHERE "
                                                      "UserName = 'clerk'"))
                              .toInt();
        QVERIFY(added > 0);
        QCOMPARE(storedRights(added), QList<int>({0, -1, 0, 0, 0, 0, -1}));
        QVERIFY(PasswordHash::verify(passwordSet, OlderProgramUsers::hashOf(added)));
    }
};

QTEST_MAIN(TestProgramUserRefill)
#include "tst_programuserrefill.moc"
