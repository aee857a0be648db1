#include "HolderFixture.h"
#include "common/WriteChecks.h"
#include "fixtures/ListPicks.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/WindowDriving.h"
#include "holders/HolderWindows.h"
#include "holders/KeyUnits.h"
#include "platform/FieldNavigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

const QString Window = QStringLiteral("frmKeyUsers");
const QString AA1Line = QStringLiteral("AA1         -  OFFICE");
// What the window says of the key user it showed, deleted at the other workstation, whose fields it keeps.
const QString AddAgain = QStringLiteral(" Click Save User to add it again as a new key user.");
// ... where another key user holds its user ID now.
const QString NeedsAFreeID = QStringLiteral(" User ID %1 now belongs to %2: to add it again as a new key user, type a "
                                            "user ID no key user holds and click Save User.");
QString deletedUser(const QString& id) {
    return DeletedMeanwhileMessage(QStringLiteral("The key user %1").arg(id));
}

} // namespace

// The key users window at the second workstation: the other workstation deletes a key holder, issues units or takes a
// unit back while this window shows them as they were. Each command then writes nothing, says what changed in the one
// "changed at another workstation" wording, and the lists show the file.
class TestKeyUsersMeanwhile : public QObject {
    Q_OBJECT

    std::unique_ptr<HolderFixture> f;

    QWidget* window() { return WindowRegistry::instance().window(Window); }
    QListWidget* list(const char* name) { return window()->findChild<QListWidget*>(QLatin1String(name)); }
    QLineEdit* box(const char* name) { return window()->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return window()->findChild<QPushButton*>(QLatin1String(name)); }
    ScriptedMessages& messages() { return f->install->messages; }

    static QStringList lines(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    bool clickLine(QListWidget* l, const QString& text) {
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchStartsWith);
        if (found.isEmpty())
            return false;
        l->scrollToItem(found.first());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
        return true;
    }
    void type(QLineEdit* field, const QString& text) {
        WindowDriving::clickOn(field);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // The other workstation's change, on a connection of its own: no notice of it reaches this program.
    static void elsewhere(const QString& sql, const QVariantList& values = {}) {
        std::unique_ptr<Database> other = Database::open(Shared().KeySystemPath);
        QVERIFY(other);
        QVERIFY2(other->exec(sql, values), qPrintable(other->lastError()));
    }

    // The window open on key AA1 with units 3 and 7 unassigned and unit 5 held by 77 Smith John.
    void openOnAA1() {
        f->addHoldersOfAA1();
        QVERIFY(WindowDriving::showActive(Window));
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "7"}));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John"}));
        messages().clearShown();
    }

private slots:
    void initTestCase() {
        RegisterHolderWindows();
        MainPageStandIn::registerAsMainPage();
        FieldNavigation::install();
    }
    void init() {
        f = std::make_unique<HolderFixture>();
        QVERIFY2(f->ok(), qPrintable(f->error()));
        f->addKey(QStringLiteral("AA1"), QStringLiteral("OFFICE"), 0);
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
    }
    void cleanup() { f.reset(); }

    // The key holder shown in the fields was deleted at the other workstation: Assign says so (not "Select Key
    // Holder": a holder is selected), assigns nothing, and the user list no longer offers the holder.
    void aHolderDeletedMeanwhileIsNamed() {
        openOnAA1();
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("80 ")));
        QCOMPARE(box("txtUserNumber")->text(), QStringLiteral("80"));
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("3")));
        elsewhere(QStringLiteral("DELETE FROM KeyUsers WHERE SystemNumber = 3 AND UserIDNumber = '80'"));
        const QString before = HolderFixture::snapshot();

        WindowDriving::clickOn(button("cmdAssign"));
        QCOMPARE(messages().texts(), QStringList({deletedUser(QStringLiteral("80")) + AddAgain}));
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(lines(list("lstKeyHolders")), QStringList({"77 Smith John - SALES"}));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "7"}));

        // The fields stay, no longer a stored user's: Save User adds the holder anew, and Assign then works.
        WindowDriving::clickOn(button("cmdAddUser"));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("80 ")));
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("3")));
        WindowDriving::clickOn(button("cmdAssign"));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"3 - 80 Jones Ann", "5 - 77 Smith John"}));
    }

    // Units the other workstation issued meanwhile, in the way of the unit or range asked for, are named; nothing is
    // issued, and the unit list shows them. A unit the list showed is refused without a word, as before.
    void unitsIssuedMeanwhileAreNamed_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("issuedElsewhere");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("listedAfterAnotherIssue");
        QTest::newRow("the unit") << "4"
                                  << "" << QStringList{"4"} << "The unit list of AA1 (unit 4 issued)"
                                  << QStringList{"3", "4", "7"} << QStringList{"3", "4", "7"};
        QTest::newRow("inside the range")
            << "8"
            << "12" << QStringList{"9", "11"} << "The unit list of AA1 (units 9 and 11 issued)"
            << QStringList{"3", "7", "9", "11"} << QStringList{"3", "7", "8", "9", "10", "11", "12"};
        QTest::newRow("the range's first unit") << "8"
                                                << "9" << QStringList{"8"} << "The unit list of AA1 (unit 8 issued)"
                                                << QStringList{"3", "7", "8"} << QStringList{"3", "7", "8"};
        QTest::newRow("elsewhere, outside the range")
            << "8"
            << "9" << QStringList{"20"} << "" << QStringList{"3", "7", "8", "9", "20"} << QStringList{};
        QTest::newRow("a unit the list shows") << "3"
                                               << "" << QStringList{} << "" << QStringList{"3", "7"} << QStringList{};
    }
    void unitsIssuedMeanwhileAreNamed() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, issuedElsewhere);
        QFETCH(QString, named);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, listedAfterAnotherIssue);
        openOnAA1();
        qint64 number = 399000;
        for (const QString& unit : issuedElsewhere)
            elsewhere(
                QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (3, ?, ?, ?)"),
                {++number, unit, KeyIDText(QStringLiteral("AA1"))});
        const QString before = HolderFixture::snapshot();
        type(box("txtUnitID"), first);
        type(box("txtLastUnitID"), last);
        WindowDriving::clickOn(button("cmdIssueKey"));

        QCOMPARE(messages().texts(), named.isEmpty() ? QStringList() : QStringList({ChangedMeanwhileMessage(named)}));
        if (!named.isEmpty())
            QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(lines(list("lstUnitID")), listed);
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John"}));
        if (named.isEmpty())
            return;
        // Issued again, with the list now showing the file, the numbers left are issued as ever.
        messages().clearShown();
        WindowDriving::clickOn(button("cmdIssueKey"));
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(lines(list("lstUnitID")), listedAfterAnotherIssue);
    }

    // A unit the list showed, deleted at the other workstation (or deleted and issued anew), in the way of the unit or
    // range asked for: nothing is issued, the unit is named, and the list shows the file. Outside the range it does
    // not stop the issue.
    void shownUnitsChangedMeanwhileAreNamed_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("issuedAnew");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("deleted, the unit") << "7"
                                           << "" << false << "7"
                                           << "The unit list of AA1 (unit 7 changed)" << QStringList{"3"};
        QTest::newRow("deleted, the range's first unit") << "7"
                                                         << "9" << false << "7"
                                                         << "The unit list of AA1 (unit 7 changed)" << QStringList{"3"};
        QTest::newRow("deleted, inside the range") << "6"
                                                   << "8" << false << "7"
                                                   << "The unit list of AA1 (unit 7 changed)" << QStringList{"3"};
        QTest::newRow("deleted and issued anew, inside the range")
            << "6"
            << "8" << true << "7"
            << "The unit list of AA1 (unit 7 issued)" << QStringList{"3", "7"};
        QTest::newRow("deleted, outside the range") << "8"
                                                    << "9" << false << "3"
                                                    << "" << QStringList{"7", "8", "9"};
    }
    void shownUnitsChangedMeanwhileAreNamed() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, issuedAnew);
        QFETCH(QString, deleted);
        QFETCH(QString, named);
        QFETCH(QStringList, listed);
        openOnAA1();
        elsewhere(QStringLiteral("DELETE FROM KeyUnit WHERE SystemNumber = 3 AND UnitID = ?"), {deleted});
        if (issuedAnew)
            elsewhere(QStringLiteral(
                          "INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (3, 399001, ?, ?)"),
                      {deleted, KeyIDText(QStringLiteral("AA1"))});
        const QString before = HolderFixture::snapshot();
        type(box("txtUnitID"), first);
        type(box("txtLastUnitID"), last);
        WindowDriving::clickOn(button("cmdIssueKey"));

        QCOMPARE(messages().texts(), named.isEmpty() ? QStringList() : QStringList({ChangedMeanwhileMessage(named)}));
        if (!named.isEmpty())
            QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(lines(list("lstUnitID")), listed);
    }

    // The holder's unit was returned at the other workstation: Return Unit says so, records nothing, and the lists
    // show the unit back among the unassigned ones.
    void aUnitReturnedMeanwhileIsNamed() {
        openOnAA1();
        elsewhere(QStringLiteral("DELETE FROM UsertoUnit WHERE SystemNumber = 3"));
        elsewhere(QStringLiteral("UPDATE KeyUnit SET UnitID = '5***Returned!' WHERE UnitID = '5'"));
        const QString before = HolderFixture::snapshot();
        QVERIFY(clickLine(list("lstKeyUsers"), QStringLiteral("5 - 77")));
        messages().text(QStringLiteral("R-1"));
        WindowDriving::clickOn(button("cmdRemove"));
        QCOMPARE(messages().texts(), QStringList({"Enter Note or Report Number",
                                                  ChangedMeanwhileMessage(QStringLiteral("Unit 5 of AA1"))}));
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(lines(list("lstKeyUsers")), QStringList());
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "5***Returned!", "7"}));
    }

    // A unit listed free that the other workstation (a program of its own on the same file) assigned meanwhile is not
    // deleted: Delete Unit says so, and the unit, the other workstation's assignment and the logs stay as they are;
    // the lists show the unit with its holder. The same for a unit ID stored with a byte that is not valid UTF-8.
    void aUnitAssignedMeanwhileIsNotDeleted_data() {
        QTest::addColumn<QByteArray>("unit");
        QTest::newRow("unit 6") << QByteArray("6");
        QTest::newRow("a unit ID with a broken byte") << QByteArray("6\x80");
    }
    void aUnitAssignedMeanwhileIsNotDeleted() {
        QFETCH(QByteArray, unit);
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        f->addUser(QStringLiteral("78"), QStringLiteral("Jones"), QStringLiteral("Ann"), QStringLiteral("SALES"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("3"));
        QVERIFY(HolderFixture::db().exec(
            QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (3, 300006, "
                           "CAST(x'%1' AS TEXT), ?)")
                .arg(QString::fromLatin1(unit.toHex())),
            {KeyIDText(QStringLiteral("AA1"))}));
        const QString entry = QString::fromUtf8(unit);
        QVERIFY(WindowDriving::showActive(Window));
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", entry}));
        QVERIFY(clickLine(list("lstUnitID"), entry));

        // The other workstation assigns the unit to key user 78, as its own key users window lists it.
        {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemPath);
            QVERIFY(other);
            const QString key = KeyIDText(QStringLiteral("AA1"));
            const KeyUnits::UnitLists listed = KeyUnits::unitListsOf(*other, 3, key);
            QCOMPARE(KeyUnits::assign(*other, 3, key, KeyUnits::listedUnit(listed, entry), QStringLiteral("78"),
                                      QDate(2026, 12, 14)),
                     KeyUnits::AssignOutcome::Assigned);
        }
        const QString before = HolderFixture::snapshot();
        messages().clearShown();
        messages().answer(Messages::Answer::Yes);
        WindowDriving::clickOn(button("cmdDeleteUnit"));

        QCOMPARE(messages().texts(),
                 QStringList({QStringLiteral("Are you sure you want to delete Unit # %1?").arg(entry),
                              ChangedMeanwhileMessage(QStringLiteral("Unit %1 of AA1").arg(entry))}));
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(HolderFixture::db()
                     .scalar(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = 3 AND UserID = '78' "
                                            "AND CAST(UnitID AS BLOB) = ?"),
                             {unit})
                     .toInt(),
                 1);
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = 3 AND "
                                                     "CAST(UnitID AS BLOB) = ?"),
                                      {unit}),
                 1);
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT (SELECT count(*) FROM ReturnKey) + "
                                                     "(SELECT count(*) FROM LostKeys)")),
                 0);
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3"}));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({entry + QStringLiteral(" - 78 Jones Ann")}));

        // A unit still free is deleted as ever.
        messages().clearShown();
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("3")));
        messages().answer(Messages::Answer::Yes);
        WindowDriving::clickOn(button("cmdDeleteUnit"));
        QCOMPARE(messages().texts(), QStringList({QStringLiteral("Are you sure you want to delete Unit # 3?")}));
        QCOMPARE(lines(list("lstUnitID")), QStringList());
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = 3")), 1);
    }

    // The key holder shown was deleted at the other workstation and another person saved under the same user ID:
    // Assign does not give the unit to that person, says the key user shown was deleted and that adding it again needs
    // a free user ID (Save User would be refused under 80), and the user list shows the file.
    void aHolderReplacedMeanwhileIsNotGivenTheUnit() {
        openOnAA1();
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("80 ")));
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("3")));
        elsewhere(QStringLiteral("DELETE FROM KeyUsers WHERE SystemNumber = 3 AND UserIDNumber = '80'"));
        elsewhere(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, UserIDDouble, Firstname, "
                                 "Lastname, Department) VALUES (3, 90, '80', 90, 'Bob', 'Brown', 'SALES')"));
        const QString before = HolderFixture::snapshot();

        WindowDriving::clickOn(button("cmdAssign"));
        QCOMPARE(messages().texts(),
                 QStringList({deletedUser(QStringLiteral("80")) + NeedsAFreeID.arg("80", "Bob Brown")}));
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(lines(list("lstKeyHolders")), QStringList({"77 Smith John - SALES", "80 Brown Bob - SALES"}));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "7"}));
        // The line under user ID 80 is another person's now: it is not picked for the user, and a second Assign
        // gives Bob nothing while the panel still shows Ann.
        QVERIFY(list("lstKeyHolders")->selectedItems().isEmpty());
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("3")));
        WindowDriving::clickOn(button("cmdAssign"));
        QCOMPARE(HolderFixture::snapshot(), before);
        // Bob picked from the list is given the unit.
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("80 ")));
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("3")));
        WindowDriving::clickOn(button("cmdAssign"));
        QVERIFY2(lines(list("lstKeyUsers")).contains(QStringLiteral("3 - 80 Brown Bob")),
                 qPrintable(lines(list("lstKeyUsers")).join('|')));
    }

    // Another program renames the key user the panel shows: Assign writes nothing and says the window now shows the
    // file, and it does: the panel reads the new name, the phone typed and not saved stays, the user's line stays
    // picked, and the next Assign gives the unit to the user.
    void anAssignRefusedShowsTheFileAndTheNextOneSucceeds() {
        f->addUser(QStringLiteral("78"), QStringLiteral("Doe"), QStringLiteral("Jane"), QStringLiteral("SALES"));
        openOnAA1();
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("78 ")));
        QCOMPARE(box("txtLastName")->text(), QStringLiteral("Doe"));
        WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0178"));
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("7")));
        QCOMPARE(OtherWorkstationWrites({QStringLiteral("rename-user"), QStringLiteral("3"), QStringLiteral("78"),
                                         QStringLiteral("Doe-Grant")}),
                 0);
        const QString before = HolderFixture::snapshot();

        WindowDriving::clickOn(button("cmdAssign"));
        QCOMPARE(messages().texts(), QStringList({"The key user 78 was changed at another workstation; the window now "
                                                  "shows the file. Nothing was written."}));
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(box("txtLastName")->text(), QStringLiteral("Doe-Grant"));
        QCOMPARE(box("txtFirstName")->text(), QStringLiteral("Jane"));
        QCOMPARE(box("txtWorkPhone")->text(), QStringLiteral("555-0178"));
        const QList<QListWidgetItem*> picked = list("lstKeyHolders")->selectedItems();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first()->text(), QStringLiteral("78 Doe-Grant Jane - SALES"));

        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("7")));
        WindowDriving::clickOn(button("cmdAssign"));
        QCOMPARE(messages().texts().size(), 1);
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John", "7 - 78 Doe-Grant Jane"}));
        // The typed phone, saved now, lands on the user as the other program left it.
        WindowDriving::clickOn(button("cmdAddUser"));
        QCOMPARE(messages().texts().size(), 1);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Lastname || '|' || WorkPhone FROM KeyUsers WHERE "
                                                      "UserIDNumber = '78'")),
                 QStringList({"Doe-Grant|555-0178"}));
    }

    // Delete User refused because the other workstation renamed the picked user: the list and the panel show the
    // file (the phone typed and not saved stays), the user's line stays picked, and Delete again deletes the user.
    void aDeleteRefusedShowsTheFile() {
        f->addUser(QStringLiteral("78"), QStringLiteral("Doe"), QStringLiteral("Jane"), QStringLiteral("SALES"));
        openOnAA1();
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("78 ")));
        WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0178"));
        elsewhere(QStringLiteral("UPDATE KeyUsers SET Lastname = 'Doe-Grant' WHERE SystemNumber = 3 AND "
                                 "UserIDNumber = '78'"));
        const QString users = QStringLiteral("SELECT UserIDNumber || '|' || Lastname FROM KeyUsers ORDER BY rowid");
        messages().answer(Messages::Answer::Yes);
        WindowDriving::clickOn(button("cmdDeleteUser"));
        QCOMPARE(messages().texts(), QStringList({"Are you sure you want to delete 78 Doe Jane - SALES?",
                                                  ChangedMeanwhileMessage(QStringLiteral("The key user 78"))}));
        QCOMPARE(HolderFixture::column(users), QStringList({"78|Doe-Grant", "77|Smith", "80|Jones"}));
        QCOMPARE(box("txtLastName")->text(), QStringLiteral("Doe-Grant"));
        QCOMPARE(box("txtWorkPhone")->text(), QStringLiteral("555-0178"));
        const QList<QListWidgetItem*> picked = list("lstKeyHolders")->selectedItems();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first()->text(), QStringLiteral("78 Doe-Grant Jane - SALES"));

        messages().answer(Messages::Answer::Yes);
        WindowDriving::clickOn(button("cmdDeleteUser"));
        QCOMPARE(messages().texts().size(), 3);
        QCOMPARE(HolderFixture::column(users), QStringList({"77|Smith", "80|Jones"}));
    }

    // A unit the other workstation assigned meanwhile is not assigned twice, and this is said.
    void aUnitAssignedMeanwhileIsNamed() {
        openOnAA1();
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77 ")));
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("7")));
        elsewhere(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, UTUID, KeyID, UnitID, UserID) "
                                 "VALUES (3, 9, ?, '7', '80')"),
                  {KeyIDText(QStringLiteral("AA1"))});
        const QString before = HolderFixture::snapshot();
        WindowDriving::clickOn(button("cmdAssign"));
        QCOMPARE(messages().texts(), QStringList({ChangedMeanwhileMessage(QStringLiteral("Unit 7 of AA1"))}));
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3"}));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John", "7 - 80 Jones Ann"}));
    }

    // Key user 78 Doe Jane, holding unit 7 of AA1, picked and a work phone typed; the other workstation then deletes
    // 78 (an older program there lets a user with keys go). Each command on it writes nothing and says 78 was
    // deleted, not changed; the list shows the file without 78, the panel keeps 78 with the typed phone, and 78 comes
    // back only from the Save User the message asks for, with the phone typed.
    void aKeyUserDeletedMeanwhileIsSaidDeleted_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("said");
        const QString deleted = deletedUser(QStringLiteral("78"));
        QTest::newRow("Save User") << "cmdAddUser" << QStringList{deleted + AddAgain};
        QTest::newRow("Assign") << "cmdAssign" << QStringList{deleted + AddAgain};
        QTest::newRow("Issue") << "cmdIssueKey"
                               << QStringList{ChangedMeanwhileMessage(QStringLiteral("The unit list of AA1 (unit 9 "
                                                                                     "issued)")) +
                                              QStringLiteral("\nThe key user 78 was deleted at another workstation.") +
                                              AddAgain};
        QTest::newRow("Return Unit") << "cmdRemove" << QStringList{deleted + AddAgain};
        QTest::newRow("Unit Lost") << "cmdLost" << QStringList{deleted + AddAgain};
        QTest::newRow("Delete User") << "cmdDeleteUser"
                                     << QStringList{"Are you sure you want to delete 78 Doe Jane - SALES?", deleted};
    }
    void aKeyUserDeletedMeanwhileIsSaidDeleted() {
        QFETCH(QString, command);
        QFETCH(QStringList, said);
        f->addUser(QStringLiteral("78"), QStringLiteral("Doe"), QStringLiteral("Jane"), QStringLiteral("SALES"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("7"));
        f->assignUnit(QStringLiteral("AA1"), QStringLiteral("7"), QStringLiteral("78"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("3"));
        QVERIFY(WindowDriving::showActive(Window));
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("78 ")));
        WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0178"));
        if (command == QLatin1String("cmdAssign"))
            QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("3")));
        if (command == QLatin1String("cmdRemove") || command == QLatin1String("cmdLost")) {
            QVERIFY(clickLine(list("lstKeyUsers"), QStringLiteral("7 - 78")));
            messages().text(QStringLiteral("R-1"));
        }
        if (command == QLatin1String("cmdIssueKey")) {
            type(box("txtUnitID"), QStringLiteral("9"));
            // The other workstation issued unit 9 too: the issue is refused for it.
            elsewhere(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (3, "
                                     "399009, '9', ?)"),
                      {KeyIDText(QStringLiteral("AA1"))});
        }
        if (command == QLatin1String("cmdDeleteUser"))
            messages().answer(Messages::Answer::Yes);
        elsewhere(QStringLiteral("DELETE FROM KeyUsers WHERE SystemNumber = 3 AND UserIDNumber = '78'"));
        const QString before = HolderFixture::snapshot();
        messages().clearShown();

        WindowDriving::clickOn(button(qPrintable(command)));

        QCOMPARE(messages().texts(), said);
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(lines(list("lstKeyHolders")), QStringList());
        QCOMPARE(box("txtUserNumber")->text(), QStringLiteral("78"));
        QCOMPARE(box("txtLastName")->text(), QStringLiteral("Doe"));
        QCOMPARE(box("txtWorkPhone")->text(), QStringLiteral("555-0178"));

        // Save User adds 78 again, as typed, without a further word.
        WindowDriving::clickOn(button("cmdAddUser"));
        QCOMPARE(messages().texts(), said);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Lastname || '|' || Firstname || '|' || WorkPhone FROM "
                                                      "KeyUsers WHERE SystemNumber = 3 AND UserIDNumber = '78'")),
                 QStringList({"Doe|Jane|555-0178"}));
    }

    // A field the user typed over, which the other workstation changed too, keeps the typing when the refused Save
    // shows the file; a field left alone takes the file's value (the title), and the next Save writes the typing over
    // the user as now stored.
    void aFieldTypedAndChangedElsewhereStaysAsTyped_data() {
        QTest::addColumn<QString>("field");  // the box typed into
        QTest::addColumn<QString>("column"); // its stored field
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("theirs");
        QTest::newRow("last name") << "txtLastName"
                                   << "Lastname"
                                   << "Doe-Smith"
                                   << "Doe-Grant";
        QTest::newRow("work phone") << "txtWorkPhone"
                                    << "WorkPhone"
                                    << "555-0178"
                                    << "555-0999";
        QTest::newRow("department") << "cmbDepartment"
                                    << "Department"
                                    << "PLANT"
                                    << "STORES";
    }
    void aFieldTypedAndChangedElsewhereStaysAsTyped() {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, theirs);
        f->addUser(QStringLiteral("78"), QStringLiteral("Doe"), QStringLiteral("Jane"), QStringLiteral("SALES"));
        QVERIFY(WindowDriving::showActive(Window));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("78 ")));
        const auto shown = [&] {
            auto* department = window()->findChild<QComboBox*>(QStringLiteral("cmbDepartment"));
            return field == QLatin1String("cmbDepartment") ? department->currentText() : box(qPrintable(field))->text();
        };
        if (field == QLatin1String("cmbDepartment")) {
            QLineEdit* edit = window()->findChild<QComboBox*>(QStringLiteral("cmbDepartment"))->lineEdit();
            WindowDriving::clickOn(edit);
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        } else {
            WindowDriving::typeInto(box(qPrintable(field)), typed);
        }
        QCOMPARE(shown(), typed);
        elsewhere(QStringLiteral("UPDATE KeyUsers SET \"%1\" = ?, Title = 'Clerk' WHERE SystemNumber = 3 AND "
                                 "UserIDNumber = '78'")
                      .arg(column),
                  {theirs});
        const QString stored = QStringLiteral("SELECT ifnull(\"%1\", '') || '|' || Title FROM KeyUsers WHERE "
                                              "SystemNumber = 3 AND UserIDNumber = '78'")
                                   .arg(column);

        WindowDriving::clickOn(button("cmdAddUser"));
        QCOMPARE(messages().texts(), QStringList({ChangedMeanwhileMessage(QStringLiteral("The key user 78"))}));
        QCOMPARE(HolderFixture::column(stored), QStringList({theirs + QStringLiteral("|Clerk")}));
        QCOMPARE(shown(), typed);
        QCOMPARE(box("txtTitle")->text(), QStringLiteral("Clerk"));

        WindowDriving::clickOn(button("cmdAddUser"));
        QCOMPARE(messages().texts().size(), 1);
        QCOMPARE(HolderFixture::column(stored), QStringList({typed + QStringLiteral("|Clerk")}));
    }

    // Every box and the tick of the shown key user, typed (or picked, or ticked) and then refused because the other
    // workstation changed the user meanwhile: every field but the user ID (the typed one too, where it is a text). The
    // typing stays over what the file now holds, every control left alone shows the file, and the second Save writes
    // the typing over the user as now stored, the other workstation's fields kept, read back from the file.
    void everyBoxKeepsItsTypingOverARefusal_data() {
        QTest::addColumn<QString>("control"); // the box, the tick or the department box
        QTest::addColumn<QString>("how");     // "type", "pick" (from the department box's list) or "tick"
        QTest::addColumn<QString>("column");  // its stored field
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the field read back after the second Save
        QTest::newRow("user ID") << "txtUserNumber"
                                 << "type"
                                 << "UserIDNumber"
                                 << "79"
                                 << "79";
        QTest::newRow("first name") << "txtFirstName"
                                    << "type"
                                    << "Firstname"
                                    << "Janet"
                                    << "Janet";
        QTest::newRow("last name") << "txtLastName"
                                   << "type"
                                   << "Lastname"
                                   << "Doe-Smith"
                                   << "Doe-Smith";
        QTest::newRow("title") << "txtTitle"
                               << "type"
                               << "Title"
                               << "Manager"
                               << "Manager";
        QTest::newRow("status") << "txtStatus"
                                << "type"
                                << "Status"
                                << "Active"
                                << "Active";
        QTest::newRow("department typed") << "cmbDepartment"
                                          << "type"
                                          << "Department"
                                          << "YARD"
                                          << "YARD";
        QTest::newRow("department picked") << "cmbDepartment"
                                           << "pick"
                                           << "Department"
                                           << "PLANT"
                                           << "PLANT";
        QTest::newRow("work phone") << "txtWorkPhone"
                                    << "type"
                                    << "WorkPhone"
                                    << "555-0178"
                                    << "555-0178";
        QTest::newRow("extention") << "txtWorkExtention"
                                   << "type"
                                   << "Extention"
                                   << "12"
                                   << "12";
        QTest::newRow("other phone") << "txtHomePhone"
                                     << "type"
                                     << "HomePhone"
                                     << "555-0100"
                                     << "555-0100";
        QTest::newRow("employee") << "ckEmployee"
                                  << "tick"
                                  << "Employee"
                                  << "1"
                                  << "-1";
    }
    void everyBoxKeepsItsTypingOverARefusal() {
        QFETCH(QString, control);
        QFETCH(QString, how);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        for (const char* name : {"SALES", "PLANT", "STORES"})
            QVERIFY(HolderFixture::db().exec(
                QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, ?)"),
                {QLatin1String(name)}));
        f->addUser(QStringLiteral("78"), QStringLiteral("Doe"), QStringLiteral("Jane"), QStringLiteral("SALES"));
        QVERIFY(WindowDriving::showActive(Window));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("78 ")));
        auto* department = window()->findChild<QComboBox*>(QStringLiteral("cmbDepartment"));
        auto* employee = window()->findChild<QCheckBox*>(QStringLiteral("ckEmployee"));
        QVERIFY(!employee->isChecked());
        if (how == QLatin1String("pick"))
            QVERIFY(ListPicks::pickFromList(department, typed));
        else if (how == QLatin1String("tick"))
            QTest::mouseClick(employee, Qt::LeftButton, {}, QPoint(employee->height() / 2, employee->height() / 2));
        else if (control == QLatin1String("cmbDepartment"))
            type(department->lineEdit(), typed);
        else
            type(box(qPrintable(control)), typed);
        // What each control shows, by its stored field.
        const auto shown = [&](const QString& field) {
            if (field == QLatin1String("Employee"))
                return QString::number(employee->isChecked());
            if (field == QLatin1String("Department"))
                return department->currentText();
            static const QHash<QString, const char*> boxes{
                {"UserIDNumber", "txtUserNumber"}, {"Firstname", "txtFirstName"},
                {"Lastname", "txtLastName"},       {"Title", "txtTitle"},
                {"Status", "txtStatus"},           {"WorkPhone", "txtWorkPhone"},
                {"Extention", "txtWorkExtention"}, {"HomePhone", "txtHomePhone"}};
            return box(boxes.value(field))->text();
        };
        QCOMPARE(shown(column), typed);

        // The other workstation's values of every field but the user ID, and what the tick shows of its Employee.
        const QList<std::pair<QString, QString>> theirs{
            {"Firstname", "Jan"},  {"Lastname", "Doe-Grant"}, {"Title", "Director"},
            {"Status", "Retired"}, {"Department", "STORES"},  {"WorkPhone", "555-0999"},
            {"Extention", "34"},   {"HomePhone", "555-0111"}, {"Employee", "-1"}};
        QStringList sets;
        QVariantList values;
        for (const auto& [field, value] : theirs) {
            // The tick ticked is left alone there: ticked there too, the two would agree.
            if (field == column && how == QLatin1String("tick"))
                continue;
            sets << QStringLiteral("\"%1\" = ?").arg(field);
            values << value;
        }
        elsewhere(QStringLiteral("UPDATE KeyUsers SET %1 WHERE SystemNumber = 3").arg(sets.join(", ")), values);
        QStringList fields{"UserIDNumber"};
        for (const auto& one : theirs)
            fields << one.first;
        QStringList columns;
        for (const QString& field : std::as_const(fields))
            columns << QStringLiteral("ifnull(\"%1\", '')").arg(field);
        const QString readBack =
            QStringLiteral("SELECT %1 FROM KeyUsers WHERE SystemNumber = 3").arg(columns.join(" || '|' || "));
        const QStringList before = HolderFixture::column(readBack);

        WindowDriving::clickOn(button("cmdAddUser"));
        QCOMPARE(messages().texts(), QStringList({ChangedMeanwhileMessage(QStringLiteral("The key user 78"))}));
        QCOMPARE(HolderFixture::column(readBack), before);
        QCOMPARE(shown(column), typed);
        QStringList expected;
        for (const QString& field : std::as_const(fields)) {
            QString value = field == QLatin1String("UserIDNumber") ? QStringLiteral("78") : QString();
            for (const auto& [name, their] : theirs) {
                if (name == field)
                    value = their;
            }
            if (field != column)
                QCOMPARE(shown(field), field == QLatin1String("Employee") ? QStringLiteral("1") : value);
            expected << (field == column ? stored : value);
        }

        WindowDriving::clickOn(button("cmdAddUser"));
        QCOMPARE(messages().texts().size(), 1);
        QCOMPARE(HolderFixture::column(readBack), QStringList({expected.join('|')}));
    }
};

QTEST_MAIN(TestKeyUsersMeanwhile)
#include "tst_keyusersmeanwhile.moc"
