/*
 * Tests the departments window of system 3. init fills Department with four names for system 3,
 * one of them with leading blanks, and SALES for system 4, and adds keys and key users that use
 * SALES and SALESMEN. It then shows the main page and opens the window. Each test drives the list
 * and the Rename, Save, Delete and Exit buttons through mouse and key events. It then reads
 * Department, Patterns and KeyUsers back, so a rename or delete is checked in every table that
 * holds the name. A QSignalSpy on DataChanges checks the notice the window sends, and
 * fillAgainAsAnotherWindowAsks sends such a notice itself to make the window read its list again.
 */
#include "HolderFixture.h"
#include "common/DataChanges.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/WindowDriving.h"
#include "holders/HolderWindows.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"

#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Object name under which the window registry holds the departments window.
const QString Window = QStringLiteral("frmDepartments");

// Departments of system 3 in one table in insertion order, so a renamed or cleared name is seen in
// the row that held the old one.
QStringList departmentsOf(const char* table) {
    return HolderFixture::column(
        QStringLiteral("SELECT Department FROM %1 WHERE SystemNumber = 3 ORDER BY rowid").arg(QLatin1String(table)));
}

} // namespace

class TestDepartmentsWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<HolderFixture> f;

    // Looks the window up in the registry on every call, so the helpers below find it again after
    // Exit and a new show.
    QWidget* window() { return WindowRegistry::instance().window(Window); }
    QListWidget* list() { return window()->findChild<QListWidget*>(QStringLiteral("lstDepartment")); }
    QLineEdit* renameBox() { return window()->findChild<QLineEdit*>(QStringLiteral("txtRename")); }
    QPushButton* button(const char* name) { return window()->findChild<QPushButton*>(QLatin1String(name)); }
    MainPageStandIn* mainPage() {
        return WindowRegistry::instance().window<MainPageStandIn>(QStringLiteral("frmMain"));
    }
    ScriptedMessages& messages() { return f->install->messages; }

    QStringList listed() {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }
    void choose(const QString& name) {
        const QList<QListWidgetItem*> found = list()->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        // Clicks the centre of the first exact match inside the viewport, so the window's own
        // mouse handling picks the line.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(found.first()).center());
    }
    // The list read again, as when another window changed departments of the system and says so.
    static void fillAgainAsAnotherWindowAsks() { DataChanges::changed(ChangedRow::Departments, 3); }
    void rename(const QString& name, const QString& to) {
        choose(name);
        QTest::mouseClick(button("cmdRename"), Qt::LeftButton);
        // Rename puts the chosen name into the box in upper case and selects all of it, so the
        // typed text replaces it.
        QCOMPARE(renameBox()->text(), name.toUpper());
        QCOMPARE(renameBox()->selectedText(), name.toUpper());
        QTest::keyClicks(renameBox(), to);
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        RegisterHolderWindows();
        MainPageStandIn::registerAsMainPage();
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        FieldNavigation::install();
    }

    void init() {
        f = std::make_unique<HolderFixture>();
        QVERIFY2(f->ok(), qPrintable(f->error()));
        // The name with two leading blanks is stored but, as listsTheSystemsNames shows, never
        // listed.
        for (const char* name : {"SALES", "SALESMEN", "OFFICE", "  CLEARED"})
            f->db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, ?)"),
                         {QLatin1String(name)});
        // System 4's SALES lets the tests show that a change in system 3 leaves other systems'
        // rows alone.
        f->db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (4, 'SALES')"));
        // K1 holds SALES in the form DepartmentText gives, K2 holds SALESMEN as given, and K3 is
        // system 4's SALES key.
        f->addKey(QStringLiteral("K1"), QString(), 0, 3, DepartmentText(QStringLiteral("SALES")));
        f->addKey(QStringLiteral("K2"), QString(), 1, 3, QStringLiteral("SALESMEN"));
        f->addKey(QStringLiteral("K3"), QString(), 2, 4, QStringLiteral("SALES"));
        f->addUser(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("SALES"));
        f->addUser(QStringLiteral("2"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("SALESMEN"));
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
        mainPage()->cmbDepartment->setEditText(QStringLiteral("SALES"));
        // The shared cell departments are set to SALES and SALESMEN before the window opens.
        Shared().CellDepartment[0] = DepartmentText(QStringLiteral("SALES"));
        Shared().CellDepartment[1] = DepartmentText(QStringLiteral("SALESMEN"));
        // Fails the test at once if the window cannot be shown and made active.
        QVERIFY(WindowDriving::showActive(Window));
    }
    void cleanup() { f.reset(); }

    void listsTheSystemsNames() {
        QCOMPARE(window()->windowTitle(), QStringLiteral("Edit Departments"));
        // 120 is the help context the window must report.
        QCOMPARE(HelpAccess::context(window()), 120);
        // Sorted by name, although the rows were inserted as SALES, SALESMEN, OFFICE.
        QCOMPARE(listed(), QStringList({"OFFICE", "SALES", "SALESMEN"}));
        QVERIFY(renameBox()->isHidden());
        QVERIFY(button("cmdSave")->isHidden());
        choose(QStringLiteral("SALES"));
        QTest::mouseClick(button("cmdRename"), Qt::LeftButton);
        // In rename mode Save takes Rename's exact place, and the list is hidden while the name is
        // edited.
        QCOMPARE(button("cmdSave")->geometry(), button("cmdRename")->geometry());
        QVERIFY(list()->isHidden());
        // A non-null grab shows the window can still paint in rename mode.
        QVERIFY(!window()->grab().isNull());
    }

    // Only the named department is renamed, everywhere it is used; SALESMEN and the other system stay.
    // The open windows hear of it (the main page reads its page and departments again; tested with the real page in
    // tests/app).
    static void toldTheOpenWindows(const QSignalSpy& notices) {
        // Exactly one notice, naming departments, key records and key users together, for system
        // 3.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().at(0).value<ChangedRows>(),
                 ChangedRow::Departments | ChangedRow::KeyRecords | ChangedRow::KeyUsers);
        QCOMPARE(notices.first().at(1).toInt(), 3);
    }

    void renamingLeavesLongerNamesAlone() {
        QSignalSpy notices(&DataChanges::instance(), &DataChanges::rowsChanged);
        // SALES is a prefix of SALESMEN, so this checks that the rename matches whole names only.
        rename(QStringLiteral("SALES"), QStringLiteral("Marketing"));
        // The new name is stored in upper case, and the list stays sorted with it.
        QCOMPARE(listed(), QStringList({"MARKETING", "OFFICE", "SALESMEN"}));
        QCOMPARE(departmentsOf("Patterns"), QStringList({"MARKETING", "SALESMEN"}));
        QCOMPARE(departmentsOf("KeyUsers"), QStringList({"MARKETING", "SALESMEN"}));
        // System 4's key keeps SALES.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM Patterns WHERE SystemNumber = 4")),
                 QStringList({"SALES"}));
        toldTheOpenWindows(notices);
        QVERIFY(!renameBox()->isVisible());
        // After Save the window leaves rename mode: the box is hidden and the list shown again.
        QVERIFY(list()->isVisible());
    }

    void renamingToAListedNameMergesThem() {
        rename(QStringLiteral("SALES"), QStringLiteral("office"));
        // Ordered by name, so the name with leading blanks comes first; only one OFFICE row is
        // left after the merge.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = 3 "
                                                      "ORDER BY Department")),
                 QStringList({"  CLEARED", "OFFICE", "SALESMEN"}));
        // The SALES key user now holds OFFICE.
        QCOMPARE(departmentsOf("KeyUsers"), QStringList({"OFFICE", "SALESMEN"}));
    }

    // A new name copied from a spreadsheet cell (ending in CR LF) and pasted with Ctrl+V is the name it reads: a name
    // listed already takes the rename in, and no name with a line break is stored.
    void aPastedNewNameIsTheNameItReads() {
        choose(QStringLiteral("SALES"));
        QTest::mouseClick(button("cmdRename"), Qt::LeftButton);
        // Rename selected the whole name, so the paste replaces it.
        QCOMPARE(renameBox()->selectedText(), QStringLiteral("SALES"));
        QGuiApplication::clipboard()->setText(QStringLiteral("salesmen\r\n"));
        QTest::keyClick(renameBox(), Qt::Key_V, Qt::ControlModifier);
        // The CR LF is gone from the box at paste time, before Save is clicked.
        QCOMPARE(renameBox()->text(), QStringLiteral("salesmen"));
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
        QCOMPARE(listed(), QStringList({"OFFICE", "SALESMEN"}));
        // Three rows are left in system 3, with a single SALESMEN among them.
        QCOMPARE(departmentsOf("Department"), QStringList({"SALESMEN", "OFFICE", "  CLEARED"}));
        // Both key users now read SALESMEN, the former SALES user included.
        QCOMPARE(departmentsOf("KeyUsers"), QStringList({"SALESMEN", "SALESMEN"}));
    }

    void deletingClearsTheNameEverywhere() {
        QSignalSpy notices(&DataChanges::instance(), &DataChanges::rowsChanged);
        choose(QStringLiteral("SALES"));
        // Yes is queued before the click, so it answers the confirmation the delete shows.
        messages().answer(Messages::Answer::Yes);
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        QCOMPARE(messages().texts(), QStringList({"Are you sure you want to delete SALES?"}));
        QCOMPARE(listed(), QStringList({"OFFICE", "SALESMEN"}));
        // After a delete, the key's department reads Blanks(34) in Patterns but an empty text in
        // KeyUsers.
        QCOMPARE(departmentsOf("Patterns"), QStringList({Blanks(34), "SALESMEN"}));
        QCOMPARE(departmentsOf("KeyUsers"), QStringList({"", "SALESMEN"}));
        toldTheOpenWindows(notices);
    }

    // A department an older version stored with small accented letters (its upper case knew only ASCII letters, or
    // the name kept its case), or with the accents as combining characters: a rename or delete through the list finds
    // its keys and key users in every such form, case compared by one rule on both sides, and no key or key user is
    // left with a name no department holds.
    void olderFormsWithSmallAccentedLettersFollow_data() {
        // Each row gives the name as listed, the forms stored on the keys and key users, and
        // whether to delete or rename; both name cases run for both actions.
        QTest::addColumn<QString>("listedName");
        QTest::addColumn<QStringList>("keyForms");
        QTest::addColumn<bool>("deleting");
        const QString mixed = QStringLiteral("S\u00e9curit\u00e9");
        const QString asciiUpper = QStringLiteral("S\u00e9CURIT\u00e9");
        const QString decomposed = QStringLiteral("se\u0301curite\u0301");
        const QString upper = QStringLiteral("S\u00c9CURIT\u00c9");
        for (bool deleting : {false, true}) {
            const char* action = deleting ? "deleted" : "renamed";
            // Listed in the mixed form, all four stored forms must follow. Listed in the
            // ASCII-upper form, three must follow: the form listed, the mixed form and the full
            // upper form.
            QTest::addRow("%s, listed as S\u00e9curit\u00e9", action)
                << mixed << QStringList{mixed, asciiUpper, decomposed, upper} << deleting;
            QTest::addRow("%s, listed as S\u00e9CURIT\u00e9", action)
                << asciiUpper << QStringList{asciiUpper, mixed, upper} << deleting;
        }
    }
    void olderFormsWithSmallAccentedLettersFollow() {
        QFETCH(QString, listedName);
        QFETCH(QStringList, keyForms);
        QFETCH(bool, deleting);
        QVERIFY(f->db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, ?)"),
                             {listedName}));
        // Keys start at position 10 and user IDs at 11, past the init rows, so the queries below
        // pick them with Position >= 10 and UserID > 2.
        int position = 10;
        int user = 10;
        // Each stored form gets one key and one key user.
        for (const QString& form : std::as_const(keyForms)) {
            f->addKey(QStringLiteral("S%1").arg(position), QString(), position, 3, form);
            ++position;
            f->addUser(QString::number(++user), QStringLiteral("L"), QStringLiteral("F"), form);
        }
        // Exit and show again, so the list is read with the new Department row.
        QTest::mouseClick(button("cmdExit"), Qt::LeftButton);
        QVERIFY(WindowDriving::showActive(Window));
        // The listed name sorts after the three names of init.
        QCOMPARE(listed(), QStringList({"OFFICE", "SALES", "SALESMEN", listedName}));

        choose(listedName);
        if (deleting) {
            messages().answer(Messages::Answer::Yes);
            QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        } else {
            QTest::mouseClick(button("cmdRename"), Qt::LeftButton);
            QTest::keyClicks(renameBox(), QStringLiteral("Safety"));
            QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
        }
        QCOMPARE(listed(), deleting ? QStringList({"OFFICE", "SALES", "SALESMEN"})
                                    : QStringList({"OFFICE", "SAFETY", "SALES", "SALESMEN"}));
        // After a delete, keys hold Blanks(34) and key users an empty text; after a rename, both
        // hold SAFETY in upper case.
        const QString keysNow = deleting ? Blanks(34) : QStringLiteral("SAFETY");
        const QString usersNow = deleting ? QString() : QStringLiteral("SAFETY");
        const QStringList keys = HolderFixture::column(
            QStringLiteral("SELECT Department FROM Patterns WHERE SystemNumber = 3 AND Position >= 10 ORDER BY rowid"));
        const QStringList users = HolderFixture::column(
            QStringLiteral("SELECT Department FROM KeyUsers WHERE SystemNumber = 3 AND UserID > 2 ORDER BY rowid"));
        // One entry per stored form: every key and key user of the department, in any of its
        // forms, must now hold the same value.
        QCOMPARE(keys, QStringList(keyForms.size(), keysNow));
        QCOMPARE(users, QStringList(keyForms.size(), usersNow));
        // The departments not named stay as they were.
        QCOMPARE(HolderFixture::column(
                     QStringLiteral("SELECT Department FROM Patterns WHERE SystemNumber = 3 AND Position < 10 ORDER BY "
                                    "rowid")),
                 QStringList({DepartmentText(QStringLiteral("SALES")), "SALESMEN"}));
    }

    // Names an older version stored with a direction control before them list by what they show, among the others,
    // never after every name for the control's sake.
    void olderNamesSortByWhatTheyShow() {
        // Each literal is a direction control followed by a name; adjacent literals join, so the
        // control stays before its name.
        for (const char* name : {"\u202E"
                                 "ALPHA",
                                 "\u200F"
                                 "ZULU",
                                 "\u202B"
                                 "PLANT"})
            QVERIFY(f->db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, ?)"),
                                 {QString::fromUtf8(name)}));
        // The list is read again without reopening the window.
        fillAgainAsAnotherWindowAsks();
        // Listed without the controls and sorted by what they show.
        QCOMPARE(listed(), QStringList({"ALPHA", "OFFICE", "PLANT", "SALES", "SALESMEN", "ZULU"}));
    }

    // Two rows of one department that read alike (DEPT X, and DEPT X after a right-to-left embedding an older version
    // stored): the second line picked stays picked, as its own row, when the list is read again for another window's
    // change. The other workstation then deletes the first row: the rename rests on the row picked, which is still
    // stored as listed, and renames the department on its keys and key users.
    void aPickedTwinStaysPickedOverAFillAgain() {
        const QString plain = QStringLiteral("DEPT X");
        const QString turned = QStringLiteral("\u202BDEPT X");
        for (const QString& name : {plain, turned})
            QVERIFY(f->db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, ?)"),
                                 {name}));
        // The key holds the turned form and the user holds the plain one, so the rename must reach
        // both forms.
        f->addKey(QStringLiteral("K8"), QString(), 8, 3, turned);
        f->addUser(QStringLiteral("8"), QStringLiteral("E"), QStringLiteral("F"), plain);
        fillAgainAsAnotherWindowAsks();
        // Both rows list as DEPT X, so the lines can only be told apart by their position.
        QCOMPARE(listed(), QStringList({"DEPT X", "DEPT X", "OFFICE", "SALES", "SALESMEN"}));
        // Picks the second of the two equal lines by position, since a search by text would find
        // the first.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(1)).center());
        QCOMPARE(list()->currentRow(), 1);

        fillAgainAsAnotherWindowAsks();
        // After the fill again, row 1 is still current and selected, not the first line with that
        // text.
        QCOMPARE(list()->currentRow(), 1);
        QVERIFY(list()->currentItem()->isSelected());
        {
            // A second connection to the same file acts as the other workstation and is closed at
            // the end of the block, before the window acts.
            const std::unique_ptr<Database> other = Database::open(f->db().path());
            QVERIFY(other);
            // Removes the plain row, leaving only the turned row stored.
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Department WHERE Department = ?"), {plain}));
        }
        QTest::mouseClick(button("cmdRename"), Qt::LeftButton);
        QCOMPARE(renameBox()->text(), QStringLiteral("DEPT X"));
        QTest::keyClicks(renameBox(), QStringLiteral("Dept Y"));
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
        // No message: the rename goes ahead on the row still picked.
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(listed(), QStringList({"DEPT Y", "OFFICE", "SALES", "SALESMEN"}));
        QCOMPARE(list()->currentItem()->text(), QStringLiteral("DEPT Y"));
        // The key, stored with the turned form, is renamed.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM Patterns WHERE Position = 8")),
                 QStringList({"DEPT Y"}));
        // The key user, stored with the plain form whose row was deleted, is renamed too.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM KeyUsers WHERE UserIDNumber = '8'")),
                 QStringList({"DEPT Y"}));
    }

    void refusalsChangeNothing() {
        // The holder tables plus the Patterns departments, compared at the end after all the
        // refused steps.
        const QString before = HolderFixture::snapshot() + departmentsOf("Patterns").join(QLatin1Char('|'));
        // No department chosen.
        QTest::mouseClick(button("cmdRename"), Qt::LeftButton);
        // With nothing chosen, Rename does not open the box.
        QVERIFY(renameBox()->isHidden());
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        // No to the question.
        choose(QStringLiteral("SALES"));
        // No declines the confirmation, so SALES must stay.
        messages().answer(Messages::Answer::No);
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        // An empty new name.
        QTest::mouseClick(button("cmdRename"), Qt::LeftButton);
        // Clearing the box leaves an empty name for Save to refuse.
        renameBox()->selectAll();
        QTest::keyClick(renameBox(), Qt::Key_Delete);
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
        QCOMPARE(messages().last().text, QStringLiteral("Type the new name of the department."));
        // No right.
        Shared().PermAlterKeyInformation = false;
        QTest::keyClicks(renameBox(), QStringLiteral("X"));
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
        QCOMPARE(HolderFixture::snapshot() + departmentsOf("Patterns").join(QLatin1Char('|')), before);
    }

    // The file refuses to change the key users: a rename or delete changes nothing and the message gives the file's
    // reason.
    void aRefusedChangeKeepsTheFileAndSaysWhy() {
        // The trigger aborts every update of KeyUsers with the text disk full, which the two
        // messages must carry.
        QVERIFY(f->db().exec(QStringLiteral("CREATE TRIGGER Full BEFORE UPDATE ON KeyUsers BEGIN SELECT "
                                            "RAISE(ABORT, 'disk full'); END")));
        // Department is recorded as well, so the test sees a rename or delete that failed on
        // KeyUsers leave its Department rows as they were.
        const QString before = HolderFixture::snapshot() + departmentsOf("Patterns").join(QLatin1Char('|')) +
                               departmentsOf("Department").join(QLatin1Char('|'));
        rename(QStringLiteral("SALES"), QStringLiteral("Marketing"));
        QVERIFY2(messages().last().text.startsWith(QStringLiteral("The department could not be renamed: disk full")),
                 qPrintable(messages().last().text));
        // Exit and show again, so the delete starts from the list and not from rename mode.
        QTest::mouseClick(button("cmdExit"), Qt::LeftButton);
        WindowRegistry::instance().show(Window);
        choose(QStringLiteral("SALES"));
        messages().answer(Messages::Answer::Yes);
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        QVERIFY2(messages().last().text.startsWith(QStringLiteral("The department could not be deleted: disk full")),
                 qPrintable(messages().last().text));
        QCOMPARE(HolderFixture::snapshot() + departmentsOf("Patterns").join(QLatin1Char('|')) +
                     departmentsOf("Department").join(QLatin1Char('|')),
                 before);
        // The list still shows SALES, so the window shows none of the refused change.
        QCOMPARE(listed(), QStringList({"OFFICE", "SALES", "SALESMEN"}));
    }

    void exitHandsBackToTheMainPage() {
        // The main page is hidden first, so the test can see Exit show it again.
        WindowRegistry::instance().hide(QStringLiteral("frmMain"));
        QTest::mouseClick(button("cmdExit"), Qt::LeftButton);
        // Exit unloads the window, not just hides it.
        QVERIFY(!WindowRegistry::instance().isLoaded(Window));
        QVERIFY(mainPage()->isVisible());
    }
};

QTEST_MAIN(TestDepartmentsWindow)
#include "tst_frmdepartments.moc"
