#include "PermissionsWindowTest.h"
#include "common/SharedState.h"
#include "fixtures/ListPicks.h"
#include "fixtures/OlderProgramUsers.h"
#include "fixtures/RealDialogAnswers.h"
#include "fixtures/WindowDriving.h"
#include "platform/NameForm.h"
#include "platform/PasswordHash.h"
#include "shell/ProgramUserStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Two users an older version stored under names that read alike: Kim, and Kim with a left-to-right mark after it,
// who may also alter the key system design. Both read and print the cuts, with the password "tumbler".
constexpr int Kim = 22;
constexpr int KimWithMark = 23;
const QString KimStored = QStringLiteral("Kim");
const QString KimWithMarkStored = QStringLiteral("Kim\u200E");
// A user whose stored name holds a right-to-left override: shown as it reads without it, "Rosa".
constexpr int Rosa = 24;
const QString RosaStored = QStringLiteral("\u202ERosa");

bool holdsDirectionControl(const QString& text) {
    for (const QChar c : text) {
        if (IsDirectionControl(c.unicode()))
            return true;
    }
    return false;
}

} // namespace

// Program users whose names show alike (they differ only by a direction control an older version stored) are two users
// in the permissions window: each item of its list is the user it was read from, and the user picked is the one
// shown, saved and deleted, whichever of the twins it is. Every message names a user as its name reads.
class TestProgramUserTwins : public PermissionsWindowTest {
    Q_OBJECT

    QString shownNumber() { return child<QLineEdit>("txtUserID")->text(); }
    QCheckBox* right(const char* name) { return child<QCheckBox>(name); }
    void tick(const char* name) {
        QCheckBox* box = right(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    void typePasswordTwice(const QString& password) {
        WindowDriving::typeInto(child<QLineEdit>("txtPassword"), password);
        WindowDriving::typeInto(child<QLineEdit>("txtConfirmPassword"), password);
    }
    // Picks each item that shows "Kim" from the open list in turn until the window shows the user `wanted`, as a user
    // who cannot tell the twins apart by their names tells them apart by what the window shows.
    bool pickKim(int wanted) {
        for (const int place : ListPicks::itemsShowing(users(), QStringLiteral("Kim"))) {
            if (!ListPicks::pickItemFromList(users(), place))
                return false;
            if (shownNumber() == QString::number(wanted))
                return true;
        }
        return false;
    }
    // Another workstation, with its own connection on the file, deletes the user or gives it a new password.
    static void elsewhere(const QString& change, int user) {
        std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
        QVERIFY(other);
        ProgramUserStore there(*other);
        const ProgramUserStore::Entry shown = there.byId(user).value();
        if (change == QLatin1String("deleted"))
            QCOMPARE(there.remove(shown), ProgramUserStore::DeleteResult::Deleted);
        else
            QCOMPARE(
                there.save(shown, {shown.userName, QStringLiteral("other9"), QStringLiteral("other9"), shown.rights}),
                ProgramUserStore::SaveResult::Changed);
    }

private slots:
    void initTestCase() { registerWindows(); }

    void init() {
        openInstallation();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(OlderProgramUsers::store(Kim, KimStored));
        QVERIFY(OlderProgramUsers::store(KimWithMark, KimWithMarkStored));
        QVERIFY(Shared().KeySystemDB->exec(
            QStringLiteral("UPDATE ProgramUsers SET AlterKeyInformation = -1 WHERE ProgramUserID = ?"), {KimWithMark}));
        QVERIFY(OlderProgramUsers::store(Rosa, RosaStored));
        m_window = WindowDriving::showActive(QStringLiteral("frmPermissions"));
        QVERIFY(m_window);
    }

    void cleanup() { m_inst.reset(); }

    // Both twins are listed as "Kim", by their shown names among the others; neither is listed by its control.
    void theTwinsAreListedAsTheirNamesRead() {
        QStringList listed;
        for (int i = 0; i < users()->count(); ++i)
            listed << users()->itemText(i);
        QCOMPARE(listed, (QStringList{"Administrator", "Kim", "Kim", "Rosa"}));
    }

    // Each twin picked from the list is shown with its own rights; a right ticked and saved, a new password, or Delete
    // acts on that twin's row alone, and the other twin's row stays as stored, byte for byte.
    void aPickedTwinIsTheUserThatChanges_data() {
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("action");
        for (const int user : {Kim, KimWithMark}) {
            const char* which = user == Kim ? "Kim" : "Kim with a mark";
            QTest::addRow("%s: a right saved", which) << user << "right";
            QTest::addRow("%s: a new password", which) << user << "password";
            QTest::addRow("%s: deleted", which) << user << "delete";
        }
    }
    void aPickedTwinIsTheUserThatChanges() {
        QFETCH(int, picked);
        QFETCH(QString, action);
        const int twin = picked == Kim ? KimWithMark : Kim;
        const QString twinBefore = OlderProgramUsers::row(twin);
        const QString storedName = picked == Kim ? KimStored : KimWithMarkStored;

        QVERIFY2(pickKim(picked), "the user cannot be picked from the list");
        QCOMPARE(users()->currentText(), QStringLiteral("Kim"));
        QVERIFY(right("ckRP")->isChecked());
        QCOMPARE(right("ckAK")->isChecked(), picked == KimWithMark);
        QVERIFY(!right("ckRR")->isChecked());

        if (action == QLatin1String("delete")) {
            RealDialogAnswers user(m_inst->messages);
            user.click(QMessageBox::Yes);
            click("cmdDelete");
            QTRY_COMPARE(user.pending(), 0);
            QCOMPARE(user.unanswered, 0);
            QCOMPARE(user.seen.size(), 1);
            QCOMPARE(user.seen.first().text, QStringLiteral("Are you sure you want to delete Kim?"));
            QCOMPARE(OlderProgramUsers::row(picked), QString());
        } else {
            if (action == QLatin1String("right"))
                tick("ckRR");
            else
                typePasswordTwice(QStringLiteral("lanterns"));
            click("cmdSave");
            QVERIFY2(m_inst->messages.texts().isEmpty(), qPrintable(m_inst->messages.texts().join('|')));
            const QString after = OlderProgramUsers::row(picked);
            QVERIFY(after.startsWith(storedName + QLatin1Char('|'))); // its stored name, control and all
            QCOMPARE(after.endsWith(QLatin1String("|-1")), action == QLatin1String("right")); // Run Reports
            QCOMPARE(PasswordHash::verify(QStringLiteral("lanterns"), OlderProgramUsers::hashOf(picked)),
                     action == QLatin1String("password"));
        }
        QCOMPARE(OlderProgramUsers::row(twin), twinBefore);
        QVERIFY(PasswordHash::verify(QStringLiteral("tumbler"), OlderProgramUsers::hashOf(twin)));
        QCOMPARE(OlderProgramUsers::count(), action == QLatin1String("delete") ? 3 : 4);
    }

    // Kim with the mark picked, a right ticked; another workstation meanwhile gives that Kim the right to run reports.
    // The refused Save shows that Kim again, found by its row (not its twin, who reads the same), with the tick kept
    // and the file's change; Save again writes both over that Kim, and its twin stays as stored. The list's current
    // item is that Kim's: the Down arrow moves on from it, to Rosa.
    void aRefusedTwinIsShownAgainAsItsOwnRow_data() {
        QTest::addColumn<bool>("arrowDown"); // else Save again
        QTest::newRow("Save again") << false;
        QTest::newRow("Down arrow") << true;
    }
    void aRefusedTwinIsShownAgainAsItsOwnRow() {
        QFETCH(bool, arrowDown);
        QVERIFY(pickKim(KimWithMark));
        tick("ckCS");
        {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
            QVERIFY(other);
            ProgramUserStore there(*other);
            const ProgramUserStore::Entry shown = there.byId(KimWithMark).value();
            ProgramUserRights rights = shown.rights;
            rights.RunReports = true;
            QCOMPARE(there.save(shown, {shown.userName, {}, {}, rights}), ProgramUserStore::SaveResult::Changed);
        }
        const QString twinBefore = OlderProgramUsers::row(Kim);
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(),
                 QStringList{"The program user Kim was changed at another workstation; the window now shows the "
                             "file. Nothing was written."});
        QCOMPARE(shownNumber(), QString::number(KimWithMark));
        QCOMPARE(users()->currentText(), QStringLiteral("Kim"));
        QVERIFY(right("ckCS")->isChecked() && right("ckAK")->isChecked() && right("ckRR")->isChecked());
        if (arrowDown) {
            QTest::keyClick(users(), Qt::Key_Down);
            QCOMPARE(shownNumber(), QString::number(Rosa));
            return;
        }
        m_inst->messages.clearShown();
        click("cmdSave");
        QVERIFY2(m_inst->messages.texts().isEmpty(), qPrintable(m_inst->messages.texts().join('|')));
        // Name, then hash, then CreateSystem .. RunReports.
        QStringList stored = OlderProgramUsers::row(KimWithMark).split(QLatin1Char('|'));
        QCOMPARE(stored.takeFirst(), KimWithMarkStored);
        stored.removeFirst();
        QCOMPARE(stored, (QStringList{"-1", "-1", "0", "0", "0", "-1", "-1"}));
        QCOMPARE(OlderProgramUsers::row(Kim), twinBefore);
    }

    // Rosa, stored with a right-to-left override, picked; another workstation then deletes her or gives her a new
    // password, and a right ticked here is saved, or Delete is answered Yes. The real message box names her as her
    // name reads, "Rosa", never backwards; nothing is written.
    void aRefusalNamesTheUserAsItReads_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("said");
        const QString deleted = QStringLiteral(
            "The program user Rosa was deleted at another workstation; the window now shows the file. Nothing was "
            "written.");
        const QString replaced = QStringLiteral(
            "The program user Rosa was deleted or given a new password at another workstation; the window now shows "
            "the file. Nothing was written.");
        const QString typePassword = QStringLiteral(
            " To add it as a new user, type a password for it (at least 4 characters) in Password and again in Confirm "
            "Password, then click Save.");
        QTest::newRow("deleted, save") << "deleted" << false << deleted + typePassword;
        QTest::newRow("deleted, delete") << "deleted" << true << deleted;
        QTest::newRow("new password, save") << "password" << false << replaced;
        QTest::newRow("new password, delete") << "password" << true << replaced;
    }
    void aRefusalNamesTheUserAsItReads() {
        QFETCH(QString, change);
        QFETCH(bool, deleting);
        QFETCH(QString, said);
        QVERIFY(ListPicks::pickFromList(users(), QStringLiteral("Rosa")));
        QCOMPARE(shownNumber(), QString::number(Rosa));
        elsewhere(change, Rosa);
        const QString before = OlderProgramUsers::row(Rosa);

        RealDialogAnswers user(m_inst->messages);
        if (deleting)
            user.click(QMessageBox::Yes); // Are you sure you want to delete Rosa?
        user.press(Qt::Key_Return);       // the refusal
        if (deleting)
            click("cmdDelete");
        else {
            tick("ckRR");
            click("cmdSave");
        }
        QTRY_COMPARE(user.pending(), 0);
        QCOMPARE(user.unanswered, 0);
        QStringList seen;
        for (const RealDialogAnswers::Seen& box : std::as_const(user.seen))
            seen << box.text;
        QStringList expected{said};
        if (deleting)
            expected.prepend(QStringLiteral("Are you sure you want to delete Rosa?"));
        QCOMPARE(seen, expected);
        QCOMPARE(user.seen.last().defaultButton, QStringLiteral("OK"));
        for (const QString& text : std::as_const(seen))
            QVERIFY(!holdsDirectionControl(text));
        QCOMPARE(OlderProgramUsers::row(Rosa), before);
        QCOMPARE(users()->currentText(), QStringLiteral("Rosa"));
    }

    // The list was read before another workstation deleted Rosa, or gave her a new password: picked from the list
    // then, she is not shown as she was listed; the window says so and the list shows the file.
    void aUserPickedAfterItWentElsewhereIsSaid_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("listedAfter");
        QTest::newRow("deleted") << "deleted" << QStringList{"Administrator", "Kim", "Kim"};
        QTest::newRow("new password") << "password" << QStringList{"Administrator", "Kim", "Kim", "Rosa"};
    }
    void aUserPickedAfterItWentElsewhereIsSaid() {
        QFETCH(QString, change);
        QFETCH(QStringList, listedAfter);
        elsewhere(change, Rosa);
        const QString before = OlderProgramUsers::row(Rosa);
        RealDialogAnswers user(m_inst->messages);
        user.press(Qt::Key_Return);
        // The click picks Rosa's item; the list then read again holds other items.
        ListPicks::pickFromList(users(), QStringLiteral("Rosa"));
        QTRY_COMPARE(user.pending(), 0);
        QCOMPARE(user.seen.size(), 1);
        QCOMPARE(user.seen.first().text,
                 QStringLiteral("The program user Rosa was deleted or given a new password at another workstation; "
                                "the list now shows the file."));
        QStringList listed;
        for (int i = 0; i < users()->count(); ++i)
            listed << users()->itemText(i);
        QCOMPARE(listed, listedAfter);
        // Nobody picked: the number shown is a new user's.
        const int next =
            Shared().KeySystemDB->scalar(QStringLiteral("SELECT max(ProgramUserID) + 1 FROM ProgramUsers")).toInt();
        QCOMPARE(shownNumber(), QString::number(next));
        QVERIFY(!right("ckRP")->isChecked());
        // Nothing is picked: Delete deletes nobody.
        m_inst->messages.clearShown();
        click("cmdDelete");
        QCOMPARE(m_inst->messages.texts().size(), 1);
        QVERIFY(m_inst->messages.texts().first().startsWith(QStringLiteral("Pick the program user to delete")));
        QCOMPARE(OlderProgramUsers::row(Rosa), before);
    }
};

QTEST_MAIN(TestProgramUserTwins)
#include "tst_programusertwins.moc"
