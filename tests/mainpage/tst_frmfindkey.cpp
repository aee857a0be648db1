/*
 * Drives the find-key window with mouse and key events and checks what it lists and where it hands
 * a found key. A key goes to the main page through the shared page and position, to frmKeyUsers
 * through its key search box, or to frmDoors. The two window classes below are registered under
 * those names so these hand-offs can be observed. Each test function starts from a new
 * installation with all rights and the system openSystem builds. open() repeats the menu command.
 * A hidden search window stays loaded, so a second open() shows the same window with its typed
 * texts.
 */
#include "common/TextEncoder.h"
#include "design/CreateKeySystem.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/MainPageWindows.h"
#include "mainpage/frmFindKey.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"
#include "platform/ListLine.h"
#include "platform/NameForm.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

// The doors window: a door handed over by its row loads that door, whose label its door box shows.
class DoorsStandIn : public RegisteredWindow {
    Q_OBJECT
public:
    // The box is editable so that setEditText can show any label, whether or not it is among the
    // items.
    DoorsStandIn() {
        cmbDoorLabel = new QComboBox(this);
        cmbDoorLabel->setObjectName("cmbDoorLabel");
        cmbDoorLabel->setEditable(true);
    }
    // Q_INVOKABLE makes this callable by name through the meta-object system. The door is looked
    // up by its rowid. When scalar gives an invalid value, the call returns false and leaves
    // loadedDoor and the box unchanged.
    Q_INVOKABLE bool showDoorOfRow(qlonglong row) {
        const QVariant label = Shared().KeySystemDB->scalar("SELECT DoorLabel FROM Doors WHERE rowid = ?", {row});
        if (!label.isValid())
            return false;
        loadedDoor = label.toString();
        cmbDoorLabel->setEditText(loadedDoor);
        return true;
    }
    QComboBox* cmbDoorLabel;
    // The label of the last door loaded, which the tests compare.
    QString loadedDoor;
};

namespace {

// Set as AppTitle in init. Every message is expected to carry it as its title, through the title
// provider installed in initTestCase.
const QString Title = QStringLiteral("Keyloom II for Test Locksmiths");
// The master cuts of the system openSystem creates; loadsItsLists expects the window to decode the
// same.
const QString Master = QStringLiteral("24682");

// The key-users window as far as the search window reaches it: its key search box rebuilds the key list from the
// shared Patterns rows, and on becoming active with SelectFirstKeyID it selects the first key.
class KeyUsersStandIn : public RegisteredWindow {
public:
    KeyUsersStandIn() {
        txtKeySearch = new QLineEdit(this);
        txtKeySearch->setObjectName("txtKeySearch");
        lstKeyIDs = new QListWidget(this);
        lstKeyIDs->setObjectName("lstKeyIDs");
        // Every change rebuilds the list from the start of the shared PatternsRS, so that
        // recordset's current order decides the line order. Labels that are empty or begin with a
        // blank are skipped, as are rows at position 150 or beyond. The prefix match ignores case.
        // Each line is the label padded to 12, then "-  " and the description, for example
        // "KEYROOM00012-  Key room".
        connect(txtKeySearch, &QLineEdit::textChanged, this, [this](const QString& text) {
            lstKeyIDs->clear();
            Recordset& rs = Shared().PatternsRS;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QString label = rs.text("Label");
                if (!label.isEmpty() && !label.startsWith(' ') && rs.integer("Position") < 150 &&
                    label.toUpper().startsWith(text.toUpper()))
                    lstKeyIDs->addItem(label.leftJustified(12, ' ') + "-  " + rs.text("Description"));
            }
        });
    }
    // Selects the first line only while SelectFirstKeyID is set and the list has lines. It then
    // clears the flag in either case, so a later activation selects nothing.
    void Form_Activate() override {
        if (Shared().SelectFirstKeyID && lstKeyIDs->count() > 0)
            lstKeyIDs->setCurrentRow(0);
        Shared().SelectFirstKeyID = false;
    }
    QLineEdit* txtKeySearch;
    QListWidget* lstKeyIDs;
};

Database& db() {
    // Usable only after init has opened the installation.
    return *Shared().KeySystemDB;
}

void exec(const QString& sql, const QVariantList& values = {}) {
    // A failing statement is reported with the database's last error; the failure returns only
    // from this helper.
    QVERIFY2(db().exec(sql, values), qPrintable(db().lastError()));
}

void setKey(int page, int position, const QString& label, const QString& description,
            const QString& department = QString(34, ' ')) {
    // The label is padded to 12 characters, the width of a stored key ID, so ABC becomes ABC
    // followed by nine blanks. The department defaults to 34 blanks. The update changes only a
    // cell that already exists at that page and position.
    exec("UPDATE Patterns SET Label = ?, Description = ?, Department = ? WHERE SystemNumber = ? AND PageNumber = ? "
         "AND Position = ?",
         {label.leftJustified(12, ' '), description, department, Shared().CurrentSystemID, page, position});
}

// A 5-pin system (master 24682, 16 pages and its level rows) with key IDs, key users, units and doors.
void openSystem() {
    const CreateOutcome created = CreateKeySystem(
        db(), StandardSystem("5", Master, QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("2"), "4"));
    QVERIFY2(created.created, qPrintable(created.message));
    SharedState& s = Shared();
    s.CurrentSystemID = created.systemID;
    s.NumPins = 5;
    s.CurrentPage = 1;
    s.CurrentPosition = 0;
    const int id = created.systemID;
    // ABC on page 3 and ABC 2 on page 1 share the first word ABC, so a label search for abc must
    // land on the earlier page.
    setKey(3, 17, "ABC", "Main door east", "FACILITIES");
    // A CRLF description, expected to be listed as "Boiler room  basement", with two blanks for
    // the break.
    setKey(1, 5, "ABC 2", "Boiler room\r\nbasement");
    // DUP stands on pages 2 and 6; the search must land on page 2 whatever order the shared rows
    // are in.
    setKey(2, 3, "DUP", "Dup early");
    setKey(6, 3, "DUP", "Dup late");
    setKey(5, 7, "KEYROOM00012", "Key room", "O'BRIEN");
    // The doubled quote stores O'BRIEN. The department "  HID" begins with blanks and is not
    // expected in the department list.
    exec("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'FACILITIES'), (?, 'O''BRIEN'), (?, '  HID')",
         {id, id, id});
    exec("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname, Department) VALUES "
         "(?, 'EMP042', 'Smith', 'John', 'FACILITIES'), (?, 'EMP007', 'Jones', 'Ann', 'O''BRIEN')",
         {id, id});
    // Unit holdings name the key by its padded 12-character ID.
    exec("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, 'ABC         ', '5', 'EMP042'), "
         "(?, 'KEYROOM00012', '1', 'EMP007')",
         {id, id});
    // Unit 5 is held under two key IDs, and units 10 and 9 under ABC only. 12***LOST! is a lost
    // unit that must not match the plain number 12. These six rows are the count loadsItsLists
    // expects in KeyUnitRS.
    exec("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, 1, '5', 'ABC         '), "
         "(?, 2, '1', 'KEYROOM00012'), (?, 3, '10', 'ABC         '), (?, 4, '9', 'ABC         '), "
         "(?, 5, '5', 'KEYROOM00012'), (?, 6, '12***LOST!', 'ABC         ')",
         {id, id, id, id, id, id});
    // D200 has a blank key label, so it has no key and no department. D100 is keyed to ABC and
    // D300 to KEYROOM00012.
    exec("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, DoorLocation, CutsLabel) VALUES "
         "(?, 'D100', 'Office', 'North wing', 'ABC         '), (?, 'D200', 'Store', 'north annex', '            '), "
         "(?, 'D300', 'Key store', 'South', 'KEYROOM00012')",
         {id, id, id});
}

// Item texts in list order.
QStringList lines(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void clickLine(QListWidget* list, const QString& text) {
    // Only an exact text matches. The item is scrolled into view first, so its visual rectangle
    // lies in the viewport when the click lands at its centre.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable("no line " + text));
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

void doubleClickLine(QListWidget* list, const QString& text) {
    // The first click selects the line, and the double click then lands on the same point.
    clickLine(list, text);
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

int lastPage() {
    // The highest page number of the current system, which is the last page a system-wide master
    // appears on.
    return db()
        .scalar("SELECT max(PageNumber) FROM Patterns WHERE SystemNumber = ?", {Shared().CurrentSystemID})
        .toInt();
}

} // namespace

class TestFindKeyWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;

    WindowRegistry& registry() { return WindowRegistry::instance(); }
    // Looks the window up by its registered name and returns it typed.
    frmFindKey* window() { return registry().window<frmFindKey>("frmFindKey"); }
    QWidget* mainPage() { return registry().window("frmMain"); }

    frmFindKey* open() {
        // The menu command: the main page hides, the search window shows.
        registry().show("frmMain");
        auto* found = dynamic_cast<frmFindKey*>(WindowDriving::showActive("frmFindKey"));
        // Hidden after the search window shows, so later checks of the main page's visibility see
        // only what the search window does.
        registry().hide("frmMain");
        return found;
    }

    void typeInto(QLineEdit* box, const QString& text) {
        // selectAll makes the typed keys replace earlier text. keyClicks sends one key per
        // character, so text-change handlers run after each one.
        WindowDriving::tabInto(box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The main page shows the found key and the search window waits hidden.
    void verifyHandedToMainPage(int page, int position) {
        // Both the shared page and the position must match, and the search window must be hidden
        // yet still loaded.
        QCOMPARE(Shared().CurrentPage, page);
        QCOMPARE(Shared().CurrentPosition, position);
        QVERIFY(mainPage()->isVisible());
        QVERIFY(registry().isLoaded("frmFindKey"));
        QVERIFY(!window()->isVisible());
    }

private slots:
    void initTestCase() {
        RegisterMainPageWindows();
        MainPageStandIn::registerAsMainPage();
        // The search window opens these windows by registered name, so the classes above receive
        // its hand-offs.
        registry().registerWindow("frmKeyUsers", [] { return new KeyUsersStandIn; });
        registry().registerWindow("frmDoors", [] { return new DoorsStandIn; });
        // The provider reads AppTitle when a message is shown, so the title set in init applies.
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        FieldNavigation::install();
    }

    void init() {
        m_install = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_install->ok(), qPrintable(m_install->error()));
        OpenedInstallation::grantAllRights();
        // Set before openSystem, so every message in a test can be checked against Title.
        Shared().AppTitle = Title;
        openSystem();
    }

    void cleanup() { m_install.reset(); }

    void loadsItsLists() {
        frmFindKey* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Keyloom II - Find Key or User"));
        // Help context 180 is expected on both the window and its door list, and a click on
        // Command3 later asks for that topic.
        QCOMPARE(HelpAccess::context(w), 180);
        QCOMPARE(HelpAccess::context(w->lstDoors), 180);
        QCOMPARE(Shared().DecodedMasterKey, Master);
        QVERIFY(w->cmdFindCuts->isEnabled());
        // The unit's key ID list and the door-by-department list start hidden.
        QVERIFY(!w->lstKeyID->isVisible());
        QVERIFY(!w->lstDDoors->isVisible());
        // Descriptions are listed sorted, with both DUP rows included and the CRLF shown as two
        // blanks.
        QCOMPARE(lines(w->lstDescriptions),
                 QStringList({"Boiler room  basement", "Dup early", "Dup late", "Key room", "Main door east"}));
        // User lines read ID, last name, first name, then "-" and the department, in ID order. The
        // department list leaves out the blank-led "  HID".
        QCOMPARE(lines(w->lstUserList), QStringList({"EMP007 Jones Ann - O'BRIEN", "EMP042 Smith John - FACILITIES"}));
        QCOMPARE(lines(w->lstDepartment), QStringList({"FACILITIES", "O'BRIEN"}));
        QCOMPARE(lines(w->lstDoors), QStringList({"D100", "D200", "D300"}));
        QCOMPARE(w->txtKeyUnit->toolTip(), QString("Highest Unit Found 12***LOST!"));
        QCOMPARE(w->lblListLabel->text(), QString("Keys Issued to User"));
        QCOMPARE(w->cmdSearch->text(), QString("by User ID"));
        QCOMPARE(w->cmdDoorList->text(), QString("by Door ID"));
        QCOMPARE(Shared().KeyUnitRS.recordCount(), 6);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(HelpAccess::lastTopic(), 180);
    }

    void withoutPinningRightCutsStayClosed() {
        // Without the pinning right, the cuts button is disabled and Return in the cuts box does
        // nothing: no message, no hand-off and the same page.
        Shared().PermReadPrintPinning = false;
        frmFindKey* w = open();
        QVERIFY(!w->cmdFindCuts->isEnabled());
        typeInto(w->txtCuts, "24682");
        QTest::keyClick(w->txtCuts, Qt::Key_Return);
        QVERIFY(m_install->messages.texts().isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(Shared().CurrentPage, 1);
        QVERIFY(!mainPage()->isVisible());
    }

    void labelFoundAndTextsKept() {
        frmFindKey* w = open();
        // Lower-case text finds an upper-case label.
        typeInto(w->txtLabel, "abc");
        QTest::keyClick(w->txtLabel, Qt::Key_Return);
        QVERIFY(m_install->messages.texts().isEmpty());
        // The first key in page order whose first word is ABC: ABC 2 on page 1.
        verifyHandedToMainPage(1, 5);

        // Opened again from the menu: what was typed is still there.
        open();
        QCOMPARE(window()->txtLabel->text(), QString("abc"));
        QVERIFY(!window()->lstKeyID->isVisible());
    }

    void notFoundMessages_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // AB begins ABC but is no key's first word, so no key matches.
        QTest::newRow("label") << "txtLabel"
                               << "AB"
                               << "That Key ID does not exist in this system.";
        // Four digits for a 5-pin system.
        QTest::newRow("cuts too short") << "txtCuts"
                                        << "2468"
                                        << "Those cuts do not exist in this system.";
        QTest::newRow("serial") << "txtSerial"
                                << "012"
                                << "That Serial Number does not exist in this system.";
    }
    void notFoundMessages() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        frmFindKey* w = open();
        typeInto(w->findChild<QLineEdit*>(box), typed);
        // Each box has its own button; cmdFindLable is that button's name as the window spells it.
        const QString button = box == "txtLabel" ? "cmdFindLable" : box == "txtCuts" ? "cmdFindCuts" : "cmdFindSerial";
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        // Exactly one message is shown, titled with the application title, and nothing is handed
        // over.
        QCOMPARE(m_install->messages.texts(), QStringList{message});
        QCOMPARE(m_install->messages.last().title, Title);
        QVERIFY(w->isVisible());
        QVERIFY(!mainPage()->isVisible());
        QCOMPARE(Shared().CurrentPage, 1);
        QCOMPARE(Shared().CurrentPosition, 0);
    }

    void serialAndCutsFind() {
        // The serial is read from the stored row, so whatever serial the system received is the
        // one typed.
        const QVariant serial =
            db().scalar("SELECT Serial FROM Patterns WHERE SystemNumber = ? AND PageNumber = 4 AND Position = 22",
                        {Shared().CurrentSystemID});
        frmFindKey* w = open();
        typeInto(w->txtSerial, serial.toString());
        QTest::keyClick(w->txtSerial, Qt::Key_Return);
        verifyHandedToMainPage(4, 22);

        // The page key of page 2, found on its own page by its cuts (pages are read in page and position order).
        QString cuts = db().scalar("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND PageNumber = 2 AND "
                                   "Position = 0",
                                   {Shared().CurrentSystemID})
                           .toString();
        // DecodeText decodes the stored cuts in place and must succeed.
        QVERIFY(DecodeText(cuts));
        open();
        // A sixth character is appended to the five cuts, and the search is still expected to land
        // on page 2, position 0.
        typeInto(window()->txtCuts, cuts.left(5) + "9");
        QTest::mouseClick(window()->cmdFindCuts, Qt::LeftButton);
        verifyHandedToMainPage(2, 0);
    }

    // Another window may leave the shared rows in any order: the search still finds the first key in page and
    // position order.
    void orderOfTheSharedRowsDoesNotMatter() {
        frmFindKey* w = open();
        // The shared recordset is reopened with the highest page first, an order another window
        // could leave it in.
        Shared().PatternsRS.open(db(), "Patterns", "SystemNumber = ?", {Shared().CurrentSystemID}, "PageNumber DESC");
        typeInto(w->txtLabel, "dup");
        QTest::mouseClick(w->cmdFindLable, Qt::LeftButton);
        verifyHandedToMainPage(2, 3);
    }

    // Position 106 gets the same label on every page, and position 104 is labelled on page 1 only.
    void mastersTellTheirPages() {
        // The top level of a 5-pin system (cell 106) stands on every page.
        exec("UPDATE Patterns SET Label = 'GRAND       ' WHERE SystemNumber = ? AND Position = 106",
             {Shared().CurrentSystemID});
        exec("UPDATE Patterns SET Label = 'PAGEMASTER  ' WHERE SystemNumber = ? AND Position = 104 AND PageNumber = 1",
             {Shared().CurrentSystemID});
        frmFindKey* w = open();
        typeInto(w->txtLabel, "grand");
        QTest::keyClick(w->txtLabel, Qt::Key_Return);
        // The message names the last page as the database holds it.
        QCOMPARE(m_install->messages.texts(),
                 QStringList{QString("This key is a Master Key and can be found on Pages 1 to %1").arg(lastPage())});
        QCOMPARE(m_install->messages.last().title, QString("Master Key"));
        // For a master key, the shared Patterns query is ordered by serial.
        QVERIFY(Shared().PatternsSQL.contains("ORDER BY Serial"));
        QCOMPARE(Shared().CurrentPosition, 106);
        QVERIFY(mainPage()->isVisible());

        // The page master gives no message.
        m_install->messages.clearShown();
        // Earlier messages are cleared first, so the next check sees only new ones.
        open();
        typeInto(window()->txtLabel, "pagemaster");
        QTest::keyClick(window()->txtLabel, Qt::Key_Return);
        QVERIFY(m_install->messages.texts().isEmpty());
        verifyHandedToMainPage(1, 104);
    }

    void descriptionSearch() {
        frmFindKey* w = open();
        // With nothing chosen, Go opens nothing.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QVERIFY(!mainPage()->isVisible());

        // A description matches if it contains any of the words, ignoring case. So door finds
        // "Main door east" even though xyz matches nothing.
        typeInto(w->txtDescSearch, "door  xyz");
        QCOMPARE(lines(w->lstDescriptions), QStringList({"Main door east"}));
        // Single letters that each occur in some description bring back all five.
        typeInto(w->txtDescSearch, "a b c d e f g h i j k l m n o p");
        QCOMPARE(lines(w->lstDescriptions).size(), 5);
        // BOILER and dup pick three lines, with case ignored.
        typeInto(w->txtDescSearch, "BOILER dup");
        QCOMPARE(lines(w->lstDescriptions), QStringList({"Boiler room  basement", "Dup early", "Dup late"}));
        doubleClickLine(w->lstDescriptions, "Boiler room  basement");
        verifyHandedToMainPage(1, 5);

        open();
        // Return on a selected line hands the key over just as a double click does.
        clickLine(window()->lstDescriptions, "Dup late");
        QTest::keyClick(window()->lstDescriptions, Qt::Key_Return);
        verifyHandedToMainPage(6, 3);
    }

    // An older file's description whose line breaks are LF or CR alone is one line of the description list, shown as
    // the panel's one-line label shows it, and double-clicked it finds its key.
    void olderLineBreaksMakeOneDescriptionLine_data() {
        QTest::addColumn<QString>("stored");
        // Each stored break is expected to show as two blanks.
        QTest::newRow("LF alone") << "Cellar\nstore\nroom";
        QTest::newRow("CR alone") << "Cellar\rstore\rroom";
        QTest::newRow("mixed") << "Cellar\r\nstore\rroom";
    }
    void olderLineBreaksMakeOneDescriptionLine() {
        QFETCH(QString, stored);
        // Page 4, position 8 is a cell the new system already holds.
        setKey(4, 8, "CEL", stored);
        frmFindKey* w = open();
        typeInto(w->txtDescSearch, "cellar");
        QCOMPARE(lines(w->lstDescriptions), QStringList({"Cellar  store  room"}));
        // An item shorter than two line spacings is one line tall.
        const int height = w->lstDescriptions->visualItemRect(w->lstDescriptions->item(0)).height();
        QVERIFY2(height < 2 * w->lstDescriptions->fontMetrics().lineSpacing(), "one item over several lines");
        doubleClickLine(w->lstDescriptions, "Cellar  store  room");
        verifyHandedToMainPage(4, 8);
    }

    void userAndDepartmentKeysLeadToKeyUsers() {
        frmFindKey* w = open();
        clickLine(w->lstUserList, "EMP042 Smith John - FACILITIES");
        // The heading quotes the clicked line. Each key line is the 12-character key ID, two
        // blanks and the unit.
        QCOMPARE(w->lblListLabel->text(), QString("Keys Assigned to EMP042 Smith John - FACILITIES"));
        QCOMPARE(lines(w->lstKeys), QStringList({"ABC           5"}));

        // Department key lines add "-" and the holder's ID and names.
        clickLine(w->lstDepartment, "O'BRIEN");
        QCOMPARE(w->lblListLabel->text(), QString("Keys Assigned to O'BRIEN"));
        QCOMPARE(lines(w->lstKeys), QStringList({"KEYROOM00012  1 - EMP007 Jones Ann"}));

        // A key ID of the full 12 characters finds its key in the key-users window.
        clickLine(w->lstKeys, "KEYROOM00012  1 - EMP007 Jones Ann");
        // The key-users window received the full key ID and listed its one match. Through
        // Form_Activate it also selected row 0 and cleared SelectFirstKeyID.
        auto* keyUsers = registry().window<KeyUsersStandIn>("frmKeyUsers");
        QVERIFY(keyUsers && keyUsers->isVisible());
        QCOMPARE(keyUsers->txtKeySearch->text(), QString("KEYROOM00012"));
        QCOMPARE(lines(keyUsers->lstKeyIDs), QStringList({"KEYROOM00012-  Key room"}));
        QCOMPARE(keyUsers->lstKeyIDs->currentRow(), 0);
        QVERIFY(!Shared().SelectFirstKeyID);
        QVERIFY(registry().isLoaded("frmFindKey"));
        QVERIFY(!w->isVisible());
    }

    // Key users of an older file whose user IDs read like "KU-1" (Ann, holding unit 6 of ABC) with a unit each: a
    // click on each user's line lists that user's keys only.
    void aUserLineListsThatUsersKeys_data() {
        // Bea's ID differs from Ann's only by a trailing blank, a zero-width space, or, in the
        // last row, E with a combining acute against Ann's precomposed É.
        QTest::addColumn<QString>("twin");
        QTest::newRow("a blank at the end") << QStringLiteral("KU-1 ");
        QTest::newRow("a zero-width space") << QStringLiteral("KU-1\u200B");
        QTest::newRow("a letter with a combining accent") << QStringLiteral("KU-1E\u0301");
    }
    void aUserLineListsThatUsersKeys() {
        QFETCH(QString, twin);
        const int id = Shared().CurrentSystemID;
        // Ann's ID is KU-1, or KU-1 with a precomposed É when the twin ends in the combining
        // accent.
        exec("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname, Department) VALUES "
             "(?, ?, 'Doe', 'Ann', 'FACILITIES'), (?, ?, 'Doe', 'Bea', 'FACILITIES')",
             {id, QStringLiteral("KU-1") + (twin.endsWith(QChar(0x301)) ? QStringLiteral("\u00C9") : QString()), id,
              twin});
        // Ann's ID is read back as stored, to build the expected lines.
        const QString ann =
            db().scalar("SELECT UserIDNumber FROM KeyUsers WHERE Lastname = 'Doe' AND Firstname = 'Ann'").toString();
        // Ann holds unit 6 of ABC, and Bea holds unit 7 of KEYROOM00012.
        exec("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, 'ABC         ', '6', ?), "
             "(?, 'KEYROOM00012', '7', ?)",
             {id, ann, id, twin});
        frmFindKey* w = open();
        for (const auto& [name, keys] : {std::pair{"Doe Bea", QStringList{"KEYROOM00012  7"}},
                                         std::pair{"Doe Ann", QStringList{"ABC           6"}}}) {
            // Each user's line is found by name, since the two IDs may look alike on screen.
            const QString line = lines(w->lstUserList).filter(QLatin1String(name)).value(0);
            clickLine(w->lstUserList, line);
            QCOMPARE(lines(w->lstKeys), keys);
        }
        // The department lists each unit once, beside its own holder.
        clickLine(w->lstDepartment, "FACILITIES");
        // Only the Doe lines of the department listing are compared.
        QCOMPARE(lines(w->lstKeys).filter("Doe"),
                 QStringList({"ABC           6 - " + ann + " Doe Ann", "KEYROOM00012  7 - " + twin + " Doe Bea"}));
    }

    void userModes() {
        frmFindKey* w = open();
        // In ID mode, the text matches the start of the user ID, ignoring case.
        typeInto(w->txtUserSearch, "emp04");
        QCOMPARE(lines(w->lstUserList), QStringList({"EMP042 Smith John - FACILITIES"}));
        // The toggle empties the box: every user, still in the mode the list was in, and the next mode named.
        QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
        QCOMPARE(w->cmdSearch->text(), QString("by Last Name"));
        QCOMPARE(w->txtUserSearch->text(), QString());
        QCOMPARE(lines(w->lstUserList).size(), 2);
        QVERIFY(w->txtUserSearch->hasFocus());
        QTest::keyClicks(w->txtUserSearch, "sm");
        // In last-name mode, lines read ID, "-", last name, first name and department.
        QCOMPARE(lines(w->lstUserList), QStringList({"EMP042 - Smith John FACILITIES"}));
    }

    // Key users stored by an older version with a direction override in a name are listed without it, in every mode
    // and under their department: user 80's line never reads like another's.
    void namesListedWithoutDirectionControls() {
        const int id = Shared().CurrentSystemID;
        // User 80's last name begins with the right-to-left override U+202E, and user 81's ends
        // with it. User 80 holds unit 9 of ABC, so the department listing includes that user.
        exec("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname, Department) VALUES "
             "(?, '80', ?, 'x', 'FACILITIES'), (?, '81', ?, 'Ann', 'FACILITIES')",
             {id, QStringLiteral("\u202ESELAS - nhoJ htimS"), id, QStringLiteral("Smith\u202E")});
        exec("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, 'ABC         ', '9', '80')",
             {id});
        frmFindKey* w = open();
        // The lines of the mode the window opens in come first, then those of the next two modes.
        QStringList shown = lines(w->lstUserList);
        for (int mode = 0; mode < 2; ++mode) {
            // The next mode lists at the next keystroke.
            QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
            // Typing a letter and deleting it makes the list rebuild with an empty filter.
            QTest::keyClicks(w->txtUserSearch, "s");
            QTest::keyClick(w->txtUserSearch, Qt::Key_Backspace);
            shown << lines(w->lstUserList);
        }
        clickLine(w->lstDepartment, "FACILITIES");
        shown << lines(w->lstKeys);
        for (const QString& line : shown) {
            // No shown line may contain a character that IsDirectionControl flags.
            QVERIFY2(std::none_of(line.begin(), line.end(), [](QChar c) { return IsDirectionControl(c.unicode()); }),
                     qPrintable(line));
        }
        QVERIFY2(shown.contains("80 SELAS - nhoJ htimS x - FACILITIES"), qPrintable(shown.join('\n')));
        QVERIFY2(shown.contains("81 - Smith Ann FACILITIES"), qPrintable(shown.join('\n')));
        QVERIFY2(shown.contains("ABC           9 - 80 SELAS - nhoJ htimS x"), qPrintable(shown.join('\n')));
    }

    // Shown again after other windows changed the rows: the next keystroke, click or search uses the current rows.
    void readsCurrentRowsWhenShownAgain() {
        frmFindKey* w = open();
        // A first search hands the key to the main page and hides the search window before the
        // rows change.
        typeInto(w->txtLabel, "abc");
        QTest::keyClick(w->txtLabel, Qt::Key_Return);
        const int id = Shared().CurrentSystemID;
        exec("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname, Department) VALUES "
             "(?, 'EMP043', 'Smithers', 'Wayland', 'FACILITIES')",
             {id});
        exec("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, 'ABC         ', '11', 'EMP043')",
             {id});
        exec("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, 7, '11', 'ABC         ')",
             {id});
        // A new key on page 7, which the description list must pick up.
        setKey(7, 1, "NEW1", "Freshly described");
        // Another window leaves the shared users in an order of its own.
        Shared().KeyUsersRS.open(db(), "KeyUsers", "UserIDNumber = 'EMP007'");

        open();
        QCOMPARE(w->txtLabel->text(), QString("abc"));
        typeInto(w->txtUserSearch, "emp04");
        // EMP043 is expected even though the shared users recordset was left holding only EMP007.
        QCOMPARE(lines(w->lstUserList),
                 QStringList({"EMP042 Smith John - FACILITIES", "EMP043 Smithers Wayland - FACILITIES"}));
        clickLine(w->lstDepartment, "FACILITIES");
        // Both holders of ABC are listed, with unit 11 expected before unit 5.
        QCOMPARE(lines(w->lstKeys),
                 QStringList({"ABC           11 - EMP043 Smithers Wayland", "ABC           5 - EMP042 Smith John"}));
        typeInto(w->txtDescSearch, "fresh");
        QCOMPARE(lines(w->lstDescriptions), QStringList({"Freshly described"}));
        // Unit 11 is held only under ABC, so the key-users window opens with that padded ID.
        typeInto(w->txtKeyUnit, "11");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(registry().window<KeyUsersStandIn>("frmKeyUsers")->txtKeySearch->text(), QString("ABC         "));
    }

    void keyUnitSearch() {
        frmFindKey* w = open();
        // Under two key IDs: both listed, nothing chosen.
        typeInto(w->txtKeyUnit, "5");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        // The key ID list takes the description list's place. With two candidate key IDs, the
        // key-users window is not opened.
        QVERIFY(w->lstKeyID->isVisible());
        QVERIFY(!w->lstDescriptions->isVisible());
        QCOMPARE(lines(w->lstKeyID), QStringList({"ABC         ", "KEYROOM00012"}));
        QVERIFY(!registry().isLoaded("frmKeyUsers"));

        // A lost unit does not match its plain number.
        typeInto(w->txtKeyUnit, "12");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(lines(w->lstKeyID), QStringList());

        // Under one key ID the key-users window opens at once with the stored key ID.
        typeInto(w->txtKeyUnit, "10");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        auto* keyUsers = registry().window<KeyUsersStandIn>("frmKeyUsers");
        QVERIFY(keyUsers && keyUsers->isVisible());
        QCOMPARE(keyUsers->txtKeySearch->text(), QString("ABC         "));
        QCOMPARE(lines(keyUsers->lstKeyIDs), QStringList({"ABC         -  Main door east"}));
        QCOMPARE(keyUsers->lstKeyIDs->currentRow(), 0);
        QVERIFY(!w->isVisible());

        // Shown again, the description list is back in its place.
        open();
        QVERIFY(!w->lstKeyID->isVisible());
        QVERIFY(w->lstDescriptions->isVisible());
    }

    // A unit ID stored with what looks like markup: the tooltip of the unit box shows it as it is stored.
    void theHighestUnitShowsAsStored() {
        exec("DELETE FROM KeyUnit WHERE SystemNumber = ?", {Shared().CurrentSystemID});
        exec("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, 1, '<b>Z9</b>', "
             "'ABC         ')",
             {Shared().CurrentSystemID});
        frmFindKey* w = open();
        QVERIFY(w);
        const QString tip = w->txtKeyUnit->toolTip();
        QTextDocument shown;
        // The tip is read through QTextDocument as HTML when Qt would take it for rich text, and
        // as plain text otherwise, so the check compares what it displays. The tags must come out
        // exactly as stored.
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        // (The word joiners that keep its lines from breaking inside the unit show nothing.)
        QCOMPARE(shown.toPlainText().remove(QChar(0x2060)), QString("Highest Unit Found <b>Z9</b>"));
    }

    void doorsLeadToTheirKeyAndWindow() {
        frmFindKey* w = open();
        // One click switches the door list to location mode, and the button then names the next
        // mode.
        QTest::mouseClick(w->cmdDoorList, Qt::LeftButton);
        QCOMPARE(w->cmdDoorList->text(), QString("by Location"));
        typeInto(w->txtDoorSearch, "NORTH");
        // Lines read location, two blanks and label, filtered ignoring case; "north annex" sorts
        // before "North wing".
        QCOMPARE(lines(w->lstDoors), QStringList({"north annex  D200", "North wing  D100"}));

        // A door puts its key into the key label box; Go there shows the key.
        clickLine(w->lstDoors, "North wing  D100");
        // The door's padded key ID goes into the label box, and the door's label goes into
        // CurrentDoorLabel.
        QCOMPARE(w->txtLabel->text(), QString("ABC         "));
        QCOMPARE(Shared().CurrentDoorLabel, QString("D100"));
        QTest::mouseClick(w->cmdFindLable, Qt::LeftButton);
        verifyHandedToMainPage(3, 17);

        open();
        // w is still the loaded search window, which open() has shown again.
        doubleClickLine(w->lstDoors, "North wing  D100");
        auto* doors = registry().window<DoorsStandIn>("frmDoors");
        QVERIFY(doors && doors->isVisible());
        // The doors window is expected to have loaded D100.
        QCOMPARE(doors->loadedDoor, QString("D100"));
        QVERIFY(!w->isVisible());
    }

    // A door whose label is written right to left lists among the others by its location or description as its
    // fields read (the screen isolating them does not send it to the end), and a line copied with the copy key is
    // the text the user reads, without the marks that isolate its fields.
    void rightToLeftDoorsListAndCopyAsTheirFields_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("copied");
        // A door label written in right-to-left script.
        const QString hebrewDoor = u"\u05D3\u05DC\u05EA 9"_s;
        // One click lists the doors by location and two by description; each line is the field,
        // two blanks and the label.
        QTest::newRow("by location") << 1
                                     << QStringList{"Annex  " + hebrewDoor, "Cellar  D-102", "north annex  D200",
                                                    "North wing  D100", "South  D300"}
                                     << "Annex  " + hebrewDoor;
        QTest::newRow("by description") << 2
                                        << QStringList{"Archive  " + hebrewDoor, "Key store  D300", "Office  D100",
                                                       "Plant  D-102", "Store  D200"}
                                        << "Archive  " + hebrewDoor;
        // Three clicks list the doors by department in lstDDoors: a heading for each department,
        // then its doors as two blanks, label, two blanks and description. D-102 and D200 have no
        // key, hence no department, and are absent.
        QTest::newRow("by department") << 3
                                       << QStringList{"FACILITIES", "  D100  Office", "  " + hebrewDoor + "  Archive",
                                                      "O'BRIEN", "  D300  Key store"}
                                       << "  " + hebrewDoor + "  Archive";
    }
    void rightToLeftDoorsListAndCopyAsTheirFields() {
        QFETCH(int, clicks);
        QFETCH(QStringList, texts);
        QFETCH(QString, copied);
        // The right-to-left door is keyed to ABC and so falls under FACILITIES; D-102 has no key.
        exec("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, DoorLocation, CutsLabel) VALUES "
             "(?, ?, 'Archive', 'Annex', 'ABC         '), (?, 'D-102', 'Plant', 'Cellar', '            ')",
             {Shared().CurrentSystemID, u"\u05D3\u05DC\u05EA 9"_s, Shared().CurrentSystemID});
        frmFindKey* w = open();
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(w->cmdDoorList, Qt::LeftButton);
        QListWidget* list = clicks == 3 ? w->lstDDoors : w->lstDoors;
        QVERIFY(list->isVisible());
        QStringList read;
        // LineTextOf gives each line as it reads, which must equal the plain expected texts.
        for (int i = 0; i < list->count(); ++i)
            read << LineTextOf(list->model()->index(i, 0));
        QCOMPARE(read, texts);

        // The right-to-left line is shown with its free text isolated, and copies as it reads.
        const int at = int(texts.indexOf(copied));
        // The item's own text holds U+2068, the first-strong isolate, around its free text.
        QVERIFY(list->item(at)->text().contains(QChar(0x2068)));
        // Cleared first, so an earlier clipboard text cannot pass the check.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(at)).center());
        QCOMPARE(list->currentRow(), at);
        QTest::keySequence(list, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        // A plain line copies as it is.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(at + 1)).center());
        // The next line has no right-to-left field and copies as its item text.
        QTest::keySequence(list, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), texts.at(at + 1));
    }

    void doorsByDepartment() {
        frmFindKey* w = open();
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(w->cmdDoorList, Qt::LeftButton);
        QCOMPARE(w->cmdDoorList->text(), QString("by Department"));
        QVERIFY(w->lstDDoors->isVisible());
        QVERIFY(!w->lstDoors->isVisible());
        // D200 has no key, hence no department, and is not listed.
        QCOMPARE(lines(w->lstDDoors), QStringList({"FACILITIES", "  D100  Office", "O'BRIEN", "  D300  Key store"}));

        // The department line opens nothing; a door line opens its door.
        doubleClickLine(w->lstDDoors, "O'BRIEN");
        // A department heading opens nothing, so frmDoors is never loaded.
        QVERIFY(!registry().isLoaded("frmDoors"));
        doubleClickLine(w->lstDDoors, "  D300  Key store");
        // A door line also puts its key ID into the label box.
        QCOMPARE(w->txtLabel->text(), QString("KEYROOM00012"));
        auto* doors = registry().window<DoorsStandIn>("frmDoors");
        QVERIFY(doors && doors->isVisible());
        QCOMPARE(doors->loadedDoor, QString("D300"));

        // Back to the door IDs.
        open();
        // A fourth click brings back the door IDs, so the four modes cycle.
        QTest::mouseClick(w->cmdDoorList, Qt::LeftButton);
        QVERIFY(!w->lstDDoors->isVisible());
        QCOMPARE(lines(w->lstDoors), QStringList({"D100", "D200", "D300"}));
    }

    void exitReturnsToTheMainPage() {
        frmFindKey* w = open();
        // Exit unloads the search window rather than hiding it, and shows the main page.
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
        QVERIFY(!registry().isLoaded("frmFindKey"));
        QVERIFY(mainPage()->isVisible());

        // The close box too.
        open();
        // The main page is hidden again, so the check shows that closing the window brings it
        // back.
        registry().hide("frmMain");
        window()->close();
        QVERIFY(!registry().isLoaded("frmFindKey"));
        QVERIFY(mainPage()->isVisible());
    }

    void looksRight() {
        frmFindKey* w = open();
        clickLine(w->lstUserList, "EMP042 Smith John - FACILITIES");
        // Screenshots at the minimum size hint and at two larger sizes go to the temporary folder;
        // only the saving is checked.
        for (const QSize& size : {w->minimumSizeHint(), QSize(900, 640), QSize(1280, 900)}) {
            w->resize(size);
            QCoreApplication::processEvents();
            // The file name uses the size reached after resize, which may differ from the size
            // asked for.
            const QString file =
                QDir::temp().filePath(QString("frmFindKey-%1x%2.png").arg(w->width()).arg(w->height()));
            QVERIFY(w->grab().save(file));
        }
    }
};

QTEST_MAIN(TestFindKeyWindow)
#include "tst_frmfindkey.moc"
