/*
 * Tests the key users window of system 3 by clicking, typing and pasting through QTest. It then
 * reads back the fixture's tables, the window's lists and labels, the scripted messages and the
 * PDF receipts. init makes a fresh HolderFixture with keys AA1, AB2 and ABCDEFGHIJKL, a key whose
 * label starts with a blank, one at position 200, and ZZ9 of system 4. It also sends window
 * printing to receipt.pdf in a temporary folder, removes earlier documents and clears the receipt
 * history. The helpers find widgets by object name on each call and pick list lines by prefix or
 * by a unique substring. Several tests open a second database connection to act as another
 * workstation between two steps of the window.
 */
#include "HolderFixture.h"
#include "common/PrintedPage.h"
#include "design/WindowImagePrint.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/PdfText.h"
#include "fixtures/StoredText.h"
#include "fixtures/WindowDriving.h"
#include "holders/HolderWindows.h"
#include "holders/ReceiptChoice.h"
#include "holders/frmKeyUsers.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"
#include "platform/PagePrinter.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Object name under which the window registry holds the key users window.
const QString Window = QStringLiteral("frmKeyUsers");
// How the key list shows AA1: the key ID padded to twelve places (three letters and nine blanks),
// a dash, two blanks and the description OFFICE.
const QString AA1Line = QStringLiteral("AA1         -  OFFICE");

} // namespace

class TestKeyUsersWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<HolderFixture> f;
    // Holds receipt.pdf and the staff database. It is made once for the class, so init removes
    // earlier documents itself.
    QTemporaryDir m_dir;

    // Looks the window up in the registry on every call, so the helpers find it again after it was
    // unloaded and opened.
    QWidget* window() { return WindowRegistry::instance().window(Window); }
    QListWidget* list(const char* name) { return window()->findChild<QListWidget*>(QLatin1String(name)); }
    QLineEdit* box(const char* name) { return window()->findChild<QLineEdit*>(QLatin1String(name)); }
    QLabel* label(const char* name) { return window()->findChild<QLabel*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return window()->findChild<QPushButton*>(QLatin1String(name)); }
    QComboBox* department() { return window()->findChild<QComboBox*>(QStringLiteral("cmbDepartment")); }
    ScriptedMessages& messages() { return f->install->messages; }

    static QStringList lines(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // Shows the window and makes it active, returning null if that fails.
    QWidget* open() { return WindowDriving::showActive(Window); }

    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Matching is by prefix, so when several lines start with the text the first one wins; tests
    // add a blank after an ID to keep it exact.
    QListWidgetItem* itemOf(QListWidget* l, const QString& text) {
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchStartsWith);
        return found.isEmpty() ? nullptr : found.first();
    }
    bool clickLine(QListWidget* l, const QString& text) {
        QListWidgetItem* item = itemOf(l, text);
        if (!item)
            return false;
        // Scrolled into view first, so the click's point lies on the item and not outside the
        // viewport.
        l->scrollToItem(item);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
        return true;
    }
    bool doubleClickLine(QListWidget* l, const QString& text) {
        QListWidgetItem* item = itemOf(l, text);
        if (!item)
            return false;
        const QPoint at = l->visualItemRect(item).center();
        // A click first makes the line current, then the double click follows at the same point,
        // as a mouse would send them.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        return true;
    }
    // A click on the line that shows `text` anywhere in it.
    bool clickLineWith(QListWidget* l, const QString& text) {
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchContains);
        // Fails unless exactly one line contains the text, so a test can never click the wrong one
        // of two lines that read alike.
        if (found.size() != 1)
            return false;
        l->scrollToItem(found.first());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
        return true;
    }
    void type(QLineEdit* field, const QString& text) {
        // Focus arrives through tab navigation, and selecting all makes the typed text replace
        // what the field held.
        WindowDriving::tabInto(field);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // User 77 Smith John of SALES holding unit 5 of AA1; units 3 and 7 of AA1 unassigned.
    void smithHoldsUnit5() {
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        for (const char* unit : {"3", "5", "7"})
            f->addUnit(QStringLiteral("AA1"), QLatin1String(unit));
        f->assignUnit(QStringLiteral("AA1"), QStringLiteral("5"), QStringLiteral("77"));
    }

    // Text of the PDF that receipt printing writes into the temporary folder.
    QString printed() { return pdfText(m_dir.filePath(QStringLiteral("receipt.pdf"))); }

private slots:
    void initTestCase() {
        RegisterHolderWindows();
        MainPageStandIn::registerAsMainPage();
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        FieldNavigation::install();
        // The temporary folder must exist before any test prints into it.
        QVERIFY(m_dir.isValid());
    }

    void init() {
        f = std::make_unique<HolderFixture>();
        QVERIFY2(f->ok(), qPrintable(f->error()));
        f->addKey(QStringLiteral("AA1"), QStringLiteral("OFFICE"), 0);
        f->addKey(QStringLiteral("AB2"), QStringLiteral("Two\r\nlines"), 1);
        f->addKey(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("LAB"), 2);
        f->addKey(QStringLiteral(" HIDDEN"), QStringLiteral("blank first"), 3);
        f->addKey(QStringLiteral("CTRL"), QStringLiteral("control row"), 200);
        f->addKey(QStringLiteral("ZZ9"), QStringLiteral("other system"), 0, 4);
        // Window printing goes to this file and not to a printer.
        WindowPrintTarget::setPdfFile(m_dir.filePath(QStringLiteral("receipt.pdf")));
        // Documents 1 to 9 from an earlier test are deleted, so the existence checks in receipts
        // see only this test's files.
        for (int n = 1; n <= 9; ++n)
            QFile::remove(PagePrinter::DocumentPath(m_dir.filePath(QStringLiteral("receipt.pdf")), n));
        // An empty history, so its first entries are the receipts of this test.
        Shared().ReceiptHistory = {};
        // The main page is loaded but not shown; each test opens the key users window itself.
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
    }
    void cleanup() {
        // Printing is sent away from the file before the fixture is released.
        WindowPrintTarget::setPdfFile(QString());
        f.reset();
    }

    void opensWithTheSystemsUsersAndKeys() {
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        f->addUser(QStringLiteral("9"), QStringLiteral("Smalley"), QStringLiteral("Ann"), QString());
        f->addUser(QStringLiteral("10"), QStringLiteral("Jones"), QStringLiteral("Bo"), QString());
        // User 5 belongs to system 4 and must not be listed.
        f->addUser(QStringLiteral("5"), QStringLiteral("Other"), QStringLiteral("System"), QString(), 4);
        QVERIFY(open());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Keyloom II - Key Users"));
        QCOMPARE(HelpAccess::context(window()), 50);
        // Sorted as text by ID, so 10 comes before 77 and 9; a user without a department ends in a
        // dash and a blank.
        QCOMPARE(lines(list("lstKeyHolders")),
                 QStringList({"10 Jones Bo - ", "77 Smith John - SALES", "9 Smalley Ann - "}));
        // Only three keys are listed: the key whose label starts with a blank, the one at position
        // 200 and system 4's ZZ9 are left out. The CR LF of AB2's description reads as two blanks.
        QCOMPARE(lines(list("lstKeyIDs")), QStringList({AA1Line, "AB2         -  Two  lines", "ABCDEFGHIJKL-  LAB"}));
        QVERIFY(label("lblKeyUnit")->text().isEmpty());
        QVERIFY(list("lstUserList")->isHidden());

        // Last-name mode takes effect with the next typing.
        click(button("cmdSearch"));
        // One click switches the search to last names, and the button shows the mode.
        QCOMPARE(button("cmdSearch")->text(), QStringLiteral("by Last Name"));
        QTest::keyClicks(box("txtUserSearch"), QStringLiteral("sm"));
        // In last-name mode the list holds the users whose last name starts with the typed text,
        // with that name in parentheses.
        QCOMPARE(lines(list("lstKeyHolders")), QStringList({"77   (Smith)   John - SALES", "9   (Smalley)   Ann - "}));
        // The next click changes the mode again; the next typing lists John's line with the first
        // name in parentheses.
        click(button("cmdSearch"));
        QTest::keyClicks(box("txtUserSearch"), QStringLiteral("j"));
        QCOMPARE(lines(list("lstKeyHolders")), QStringList({"77 Smith   (John)   - SALES"}));

        // The key search lists the description on one line too.
        QTest::keyClicks(box("txtKeySearch"), QStringLiteral("ab"));
        // The key search lists the keys starting with the typed text, AB2's two-line description
        // still on one line.
        QCOMPARE(lines(list("lstKeyIDs")), QStringList({"AB2         -  Two  lines", "ABCDEFGHIJKL-  LAB"}));
        QVERIFY(!window()->grab().isNull());
    }

    void selectingAKeyShowsItsUnitsAndHolders() {
        smithHoldsUnit5();
        // Units 8 to 12 are added, so the last issued unit is 12.
        for (int n = 8; n <= 12; ++n)
            f->addUnit(QStringLiteral("AA1"), QString::number(n));
        QVERIFY(open());
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        // The label shows the key ID padded to twelve places and a dash.
        QCOMPARE(label("lblKeyUnit")->text(), QStringLiteral("AA1") + QString(9, QLatin1Char(' ')) + QLatin1Char('-'));
        QCOMPARE(label("lblLastUnit")->text(), QStringLiteral("Last Issued 12"));
        // Unit 5 is held, so it is left out of the free units, which list in numeric order with 10
        // after 9.
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "7", "8", "9", "10", "11", "12"}));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John"}));
        // Picking a key records a key receipt at the front of the history.
        QCOMPARE(Shared().ReceiptHistory[0], int(ReceiptKind::Key));

        // Each click on a user line records a user receipt, the same line clicked again too.
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
        // Each new receipt goes to the front, which pushes the key receipt to index 2 after the
        // two user clicks.
        QCOMPARE(Shared().ReceiptHistory[0], int(ReceiptKind::User));
        QCOMPARE(Shared().ReceiptHistory[1], int(ReceiptKind::User));
        QCOMPARE(Shared().ReceiptHistory[2], int(ReceiptKind::Key));
        click(button("cmdShowKeys"));
        QVERIFY(list("lstUserList")->isVisible());
    }

    // The search window writes the key text and asks for the first key at the next activation.
    void selectFirstKeyIDAtActivation() {
        smithHoldsUnit5();
        // Loaded without showing, so the search text can be written before the window is
        // activated.
        auto* keyUsers = WindowRegistry::instance().load(Window);
        QVERIFY(keyUsers);
        keyUsers->findChild<QLineEdit*>(QStringLiteral("txtKeySearch"))->setText(QStringLiteral("AA"));
        Shared().SelectFirstKeyID = true;
        QVERIFY(open());
        // Activation clears the flag and picks the first key of the filtered list.
        QVERIFY(!Shared().SelectFirstKeyID);
        QCOMPARE(lines(list("lstKeyIDs")), QStringList({AA1Line}));
        // The label's key ID is compared through KeyIDOfLine and KeyIDText, so its padding does
        // not matter.
        QCOMPARE(KeyIDOfLine(label("lblKeyUnit")->text()), KeyIDText(QStringLiteral("AA1")));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John"}));
    }

    // The search window shows the window first, then writes the key text and asks for the first key.
    void selectFirstKeyIDAfterTheHandOver() {
        smithHoldsUnit5();
        QVERIFY(open());
        box("txtKeySearch")->setText(QStringLiteral("AA"));
        Shared().SelectFirstKeyID = true;
        // Events are processed so the window can act on the flag set while it was already shown.
        QCoreApplication::processEvents();
        QVERIFY(!Shared().SelectFirstKeyID);
        QCOMPARE(KeyIDOfLine(label("lblKeyUnit")->text()), KeyIDText(QStringLiteral("AA1")));
        // Typing in the key search selects nothing.
        QTest::keyClicks(box("txtKeySearch"), QStringLiteral("1"));
        QCoreApplication::processEvents();
        // Only the handed-over request picks a key; typing alone leaves the key list with nothing
        // selected.
        QVERIFY(list("lstKeyIDs")->selectedItems().isEmpty());
    }

    // The main page's holder list writes the user ID and selects the first user in code: the user loads.
    void mainPageHandsOverAUser() {
        smithHoldsUnit5();
        QVERIFY(open());
        box("txtUserSearch")->setText(QStringLiteral("77"));
        // Setting the current row in code, with no click, must load the user as a click does.
        list("lstKeyHolders")->setCurrentRow(0);
        QCOMPARE(box("txtUserNumber")->text(), QStringLiteral("77"));
        QCOMPARE(box("txtLastName")->text(), QStringLiteral("Smith"));
        QCOMPARE(department()->currentText(), QStringLiteral("SALES"));
        // The issued line: key ID, unit 5 and the date assignUnit stores by default, shown as
        // 03/15/2024.
        QCOMPARE(lines(list("lstUserList")), QStringList({"AA1           5   - 03/15/2024 "}));
        QCOMPARE(label("lblUserList")->text(), QStringLiteral("Keys Issued to John Smith"));
    }

    void savingUsers() {
        f->addUser(QStringLiteral("9"), QStringLiteral("Old"), QStringLiteral("Timer"), QString());
        QVERIFY(open());
        click(button("cmdNewUser"));
        // The blank typed inside the ID is dropped while typing.
        type(box("txtUserNumber"), QStringLiteral("10 01"));
        QCOMPARE(box("txtUserNumber")->text(), QStringLiteral("1001"));
        type(box("txtFirstName"), QStringLiteral("Ann"));
        type(box("txtLastName"), QStringLiteral("Lee"));
        WindowDriving::tabInto(department());
        // The department typed in lower case is stored and listed in upper case.
        QTest::keyClicks(department()->lineEdit(), QStringLiteral("sales east"));
        click(button("cmdAddUser"));
        // Internal UserID 2: the fixture's counter already gave 1 to user 9.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UserID || '|' || Firstname || '|' || Department FROM "
                                                      "KeyUsers WHERE UserIDNumber = '1001'")),
                 QStringList({"2|Ann|SALES EAST"}));
        // After saving, the search box holds the new ID, so the list shows only that user, and the
        // entry boxes are cleared.
        QCOMPARE(box("txtUserSearch")->text(), QStringLiteral("1001"));
        QCOMPARE(lines(list("lstKeyHolders")), QStringList({"1001 Lee Ann - SALES EAST"}));
        QVERIFY(box("txtUserNumber")->text().isEmpty());
        QCOMPARE(lines(list("lstKeyHolders")).size(), 1);
        // The new department is added to the department box.
        QVERIFY(department()->findText(QStringLiteral("SALES EAST")) >= 0);

        // The user chosen from the list is edited.
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("1001")));
        type(box("txtFirstName"), QStringLiteral("Anne"));
        click(button("cmdAddUser"));
        // Editing the chosen user keeps internal number 2 and updates its row; no second row is
        // added.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UserID || '|' || Firstname FROM KeyUsers WHERE "
                                                      "UserIDNumber = '1001'")),
                 QStringList({"2|Anne"}));
        QCOMPARE(messages().texts(), QStringList());
    }

    // Key users of an older file whose user IDs read alike (a blank at the end, an invisible character, an accent in
    // its two forms), found with one search: each line picked opens its own user and shows that user's keys, and a
    // phone typed and saved lands on that user only, without a word, its user ID left as stored.
    void twinsPickedFromTheListSaveAsThemselves_data() {
        // Each row gives two user IDs that read alike; the first is the plain form, the twin the
        // altered one.
        QTest::addColumn<QString>("firstID");
        QTest::addColumn<QString>("twinID");
        QTest::newRow("a blank at the end") << "KU-1"
                                            << "KU-1 ";
        QTest::newRow("an invisible character") << "KU-1" << QStringLiteral("KU-1\u200B");
        QTest::newRow("an accent in two forms") << QStringLiteral("KU\u00C9") << QStringLiteral("KUE\u0301");
    }
    void twinsPickedFromTheListSaveAsThemselves() {
        QFETCH(QString, firstID);
        QFETCH(QString, twinID);
        f->addUser(firstID, QStringLiteral("Ames"), QStringLiteral("Ann"), QStringLiteral("SALES"));
        f->addUser(twinID, QStringLiteral("Best"), QStringLiteral("Bea"), QStringLiteral("SALES"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("3"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("5"));
        f->assignUnit(QStringLiteral("AA1"), QStringLiteral("3"), firstID);
        f->assignUnit(QStringLiteral("AA1"), QStringLiteral("5"), twinID);
        QVERIFY(open());
        WindowDriving::typeInto(box("txtUserSearch"), QStringLiteral("KU"));
        // The search KU lists both twins.
        QCOMPARE(list("lstKeyHolders")->count(), 2);
        const struct {
            const char* lastname;
            const char* firstname;
            const char* phone;
            const char* unit;
        } picks[] = {{"Best", "Bea", "555-0102", "5"}, {"Ames", "Ann", "555-0101", "3"}};
        for (const auto& pick : picks) {
            QVERIFY(clickLineWith(list("lstKeyHolders"), QLatin1String(pick.lastname)));
            QCOMPARE(box("txtLastName")->text(), QLatin1String(pick.lastname));
            QCOMPARE(box("txtFirstName")->text(), QLatin1String(pick.firstname));
            click(button("cmdShowKeys"));
            const QStringList keys = lines(list("lstUserList"));
            QCOMPARE(keys.size(), 1);
            // The issued key line must start with the key ID text and that user's own unit.
            QVERIFY2(keys.first().startsWith(KeyIDText(QStringLiteral("AA1")) + "  " + pick.unit + "  "),
                     qPrintable(keys.first()));
            WindowDriving::typeInto(box("txtWorkPhone"), QLatin1String(pick.phone));
            click(button("cmdAddUser"));
            QCOMPARE(messages().texts(), QStringList());
        }
        // hex() of the stored IDs shows each ID kept its exact bytes (trailing blank, invisible
        // character or accent form), and each phone sits on its own user.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT hex(UserIDNumber) || '|' || Lastname || '|' || "
                                                      "ifnull(WorkPhone, '') FROM KeyUsers ORDER BY rowid")),
                 QStringList({QString::fromLatin1(firstID.toUtf8().toHex().toUpper()) + "|Ames|555-0101",
                              QString::fromLatin1(twinID.toUtf8().toHex().toUpper()) + "|Best|555-0102"}));
    }

    // The same twins with units 3 and 5 of AA1 unassigned: each picked from the list and given a unit with Assign gets
    // it under its own user ID as stored and its own internal number, never the first user of the ID as typed.
    void twinsPickedFromTheListAreAssignedAsThemselves_data() { twinsPickedFromTheListSaveAsThemselves_data(); }
    void twinsPickedFromTheListAreAssignedAsThemselves() {
        QFETCH(QString, firstID);
        QFETCH(QString, twinID);
        f->addUser(firstID, QStringLiteral("Ames"), QStringLiteral("Ann"), QStringLiteral("SALES"));
        f->addUser(twinID, QStringLiteral("Best"), QStringLiteral("Bea"), QStringLiteral("SALES"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("3"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("5"));
        QVERIFY(open());
        // AA1 is picked first, so the unit list offers units 3 and 5.
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        WindowDriving::typeInto(box("txtUserSearch"), QStringLiteral("KU"));
        QCOMPARE(list("lstKeyHolders")->count(), 2);
        const struct {
            const char* lastname;
            const char* unit;
        } picks[] = {{"Best", "3"}, {"Ames", "5"}};
        for (const auto& pick : picks) {
            QVERIFY(clickLineWith(list("lstKeyHolders"), QLatin1String(pick.lastname)));
            QVERIFY(clickLine(list("lstUnitID"), QLatin1String(pick.unit)));
            click(button("cmdAssign"));
            QCOMPARE(messages().texts(), QStringList());
        }
        // Hex of the UTF-8 bytes in upper case, the form SQLite's hex() returns.
        const auto hex = [](const QString& id) { return QString::fromLatin1(id.toUtf8().toHex().toUpper()); };
        // UserIDDouble carries the internal number: 2 for the twin, added second, and 1 for the
        // first user.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UnitID || '|' || hex(UserID) || '|' || "
                                                      "CAST(UserIDDouble AS INTEGER) FROM UsertoUnit ORDER BY UnitID")),
                 QStringList({"3|" + hex(twinID) + "|2", "5|" + hex(firstID) + "|1"}));
        const QStringList holders = lines(list("lstKeyUsers"));
        QCOMPARE(holders.size(), 2);
        // Holder lines are ordered by unit, and each names its own user.
        QVERIFY2(holders[0].startsWith("3 - ") && holders[0].endsWith("Best Bea"), qPrintable(holders.join('|')));
        QVERIFY2(holders[1].startsWith("5 - ") && holders[1].endsWith("Ames Ann"), qPrintable(holders.join('|')));
    }

    // A new user, or a chosen user given another's ID, never takes over the holder of that ID: the message names the
    // holder and nothing is written.
    void anIDThatIsTakenIsRefused_data() {
        QTest::addColumn<bool>("afterNewUser");
        QTest::newRow("New User") << true;
        QTest::newRow("chosen user given the ID") << false;
    }
    void anIDThatIsTakenIsRefused() {
        QFETCH(bool, afterNewUser);
        smithHoldsUnit5();
        // User 78 exists, so the chosen-user case has someone to give ID 77 to.
        f->addUser(QStringLiteral("78"), QStringLiteral("Jones"), QStringLiteral("Ann"), QStringLiteral("OFFICE"));
        QVERIFY(open());
        if (afterNewUser) {
            click(button("cmdNewUser"));
        } else {
            // In the chosen-user case, 78 is found by search and clicked before its ID is changed.
            QTest::keyClicks(box("txtUserSearch"), QStringLiteral("78"));
            QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("78")));
        }
        type(box("txtUserNumber"), QStringLiteral("77"));
        type(box("txtLastName"), QStringLiteral("Brown"));
        type(box("txtFirstName"), QStringLiteral("Bob"));
        // Taken after the typing, so only what Save writes is compared.
        const QString before = HolderFixture::snapshot();
        click(button("cmdAddUser"));
        QCOMPARE(messages().texts(),
                 QStringList({"User ID 77 already belongs to John Smith. Nothing was saved: choose that user from the "
                              "list to change the record, or give this user another ID."}));
        QCOMPARE(messages().last().title, QStringLiteral("User ID - Team Member Number"));
        // An equal snapshot means no row of any holder table was written.
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(box("txtLastName")->text(), QStringLiteral("Brown")); // the typed record stays to be corrected
    }

    void anEmptyUserIDIsRefused_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("click") << false;
        QTest::newRow("Enter") << true;
    }
    void anEmptyUserIDIsRefused() {
        QFETCH(bool, byEnter);
        QVERIFY(open());
        type(box("txtFirstName"), QStringLiteral("Ann"));
        const QString before = HolderFixture::snapshot();
        if (byEnter) {
            // Enter on the focused button must act as a click does.
            WindowDriving::tabInto(button("cmdAddUser"));
            QTest::keyClick(button("cmdAddUser"), Qt::Key_Return);
        } else {
            click(button("cmdAddUser"));
        }
        QCOMPARE(messages().texts(), QStringList({"All Users require an ID Number or Label!"}));
        QCOMPARE(messages().last().title, QStringLiteral("User ID - Team Member Number"));
        // Nothing written in either case.
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    void personnelRecordsFillANewUser() {
        // A separate SQLite file with a Staff table is built and opened into the shared personnel
        // state, so typing ID 1001 alone must fill in the rest of the user.
        const QString path = m_dir.filePath(QStringLiteral("staff.db"));
        QFile::remove(path);
        {
            QSqlDatabase staff = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("staff"));
            staff.setDatabaseName(path);
            QVERIFY(staff.open());
            QSqlQuery q(staff);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Staff (TM INTEGER, Name TEXT, Department TEXT, Title TEXT, "
                                          "Status TEXT, WorkPhone TEXT, Extention TEXT, HomePhone TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Staff VALUES (1001, 'Lee,Ann', 'Sales', 'Clerk', 'Full', "
                                          "'555-1', '12', '555-2')")));
            // The connection is closed inside the block, so its object is gone before
            // removeDatabase runs below.
            staff.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("staff"));
        SharedState& s = Shared();
        s.PersonnelDB = Database::open(path);
        QVERIFY(s.PersonnelDB);
        QVERIFY(s.PersonnelRS.open(*s.PersonnelDB, QStringLiteral("Staff")));
        // Marks the personnel records as open for the window.
        s.PersonnelOpen = true;

        QVERIFY(open());
        type(box("txtUserNumber"), QStringLiteral("1001"));
        click(button("cmdAddUser"));
        // The name Lee,Ann is split at the comma into last and first name, Sales is stored as
        // SALES, and Employee reads -1.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Lastname || '|' || Firstname || '|' || Department || "
                                                      "'|' || Title || '|' || WorkPhone || '|' || HomePhone || '|' || "
                                                      "Employee FROM KeyUsers")),
                 QStringList({"Lee|Ann|SALES|Clerk|555-1|555-2|-1"}));
    }

    void deletingUsers() {
        smithHoldsUnit5();
        f->addUser(QStringLiteral("78"), QStringLiteral("Jones"), QStringLiteral("Ann"), QString());
        QVERIFY(open());
        // In last-name search mode the clicked line shows the parenthesised form, which the
        // confirmation repeats.
        click(button("cmdSearch")); // by last name: the line's ID still finds the user
        QTest::keyClicks(box("txtUserSearch"), QStringLiteral("s"));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
        messages().answer(Messages::Answer::Yes);
        click(button("cmdDeleteUser"));
        // Yes is answered, but a user who holds unit 5 is refused after the question.
        QCOMPARE(messages().texts(), QStringList({"Are you sure you want to delete 77   (Smith)   John - SALES?",
                                                  "User has keys, can't be deleted!"}));
        // setText and not typing, so the box holds only J and Jones is listed.
        box("txtUserSearch")->setText(QStringLiteral("J"));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("78")));
        messages().answer(Messages::Answer::Yes);
        click(button("cmdDeleteUser"));
        // Only 78, who held no keys, was deleted.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UserIDNumber FROM KeyUsers")), QStringList({"77"}));
    }

    void issuingAndAssigningUnits() {
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("4"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("6"));
        QVERIFY(open());
        // Issue with no key picked is refused.
        click(button("cmdIssueKey"));
        QCOMPARE(messages().texts(), QStringList({"You Must Select a Key ID First!"}));
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        // Units 3 to 7 are issued. 4 and 6 existed already, and the list shows each number once.
        type(box("txtUnitID"), QStringLiteral("3"));
        type(box("txtLastUnitID"), QStringLiteral("7"));
        click(button("cmdIssueKey"));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "4", "5", "6", "7"}));
        QCOMPARE(label("lblLastUnit")->text(), QStringLiteral("Last Issued 7"));
        QCOMPARE(Shared().LastIssuedUnit, QStringLiteral("7"));

        // A unit goes to the user loaded from the list.
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
        // A double click on a free unit assigns it to the loaded user and removes it from the free
        // units.
        QVERIFY(doubleClickLine(list("lstUnitID"), QStringLiteral("5")));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "4", "6", "7"}));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John"}));
        QCOMPARE(lines(list("lstUserList")).size(), 1);

        // Someone typed in but not saved gets no unit.
        click(button("cmdNewUser"));
        type(box("txtUserNumber"), QStringLiteral("555"));
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("6")));
        // Clears the messages shown so far, so texts() holds only what Assign says.
        messages().clearShown();
        click(button("cmdAssign"));
        QCOMPARE(messages().texts(), QStringList({"Select Key Holder"}));
        // Still only the one assignment of unit 5.
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT count(*) FROM UsertoUnit")), 1);

        // Delete Unit asks first and removes the chosen unit only.
        messages().answer(Messages::Answer::Yes);
        click(button("cmdDeleteUnit"));
        QCOMPARE(messages().last().text, QStringLiteral("Are you sure you want to delete Unit # 6?"));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "4", "7"}));
    }

    // A range too long or too high is refused with a message, and nothing is written.
    void unitRangesPastTheLimitsAreRefused_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("message");
        const QString tooMany = QStringLiteral("At most 10,000 units can be issued at one time. Nothing was issued: "
                                               "issue the range in parts.");
        // Both a billion units and 10,001 units (5 to 10005) are past the 10,000 limit.
        QTest::newRow("1 to 999999999") << "1"
                                        << "999999999" << tooMany;
        QTest::newRow("10,001 units") << "5"
                                      << "10005" << tooMany;
        // 4294967296 is 2 to the power 32, past the 2,147,483,647 limit the message names.
        QTest::newRow("past 32 bits") << "4294967296"
                                      << "4294967297"
                                      << "Unit numbers go up to 2,147,483,647. Nothing was issued.";
    }
    void unitRangesPastTheLimitsAreRefused() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, message);
        QVERIFY(open());
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        // Taken with AA1 picked, before anything is typed.
        const QString before = HolderFixture::snapshot();
        type(box("txtUnitID"), first);
        type(box("txtLastUnitID"), last);
        click(button("cmdIssueKey"));
        QCOMPARE(messages().texts(), QStringList({message}));
        QCOMPARE(HolderFixture::snapshot(), before);
        // No unit appears in the list either.
        QCOMPARE(lines(list("lstUnitID")), QStringList());

        // 10,000 units are issued.
        type(box("txtUnitID"), QStringLiteral("1"));
        type(box("txtLastUnitID"), QStringLiteral("10000"));
        click(button("cmdIssueKey"));
        // Still only the one refusal message: issuing 10,000 units shows none.
        QCOMPARE(messages().texts().size(), 1);
        // Exactly 10,000 lines, 1 to 10000, the last reading 10000.
        QCOMPARE(list("lstUnitID")->count(), 10000);
        QCOMPARE(list("lstUnitID")->item(9999)->text(), QStringLiteral("10000"));
    }

    void returnsAndLossesFromTheHolderList_data() {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("unit");
        // The returned or lost unit comes back to the free list with its marker after the number.
        QTest::newRow("return by double-click") << false << "5***Returned!";
        QTest::newRow("unit lost") << true << "5***LOST!";
    }
    void returnsAndLossesFromTheHolderList() {
        QFETCH(bool, lost);
        QFETCH(QString, unit);
        smithHoldsUnit5();
        QVERIFY(open());
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        // Cancel changes nothing.
        const QString before = HolderFixture::snapshot();
        // Cancel answers the return question, and nothing may change.
        messages().cancel();
        QVERIFY(doubleClickLine(list("lstKeyUsers"), QStringLiteral("5 - 77")));
        QCOMPARE(HolderFixture::snapshot(), before);

        // The next answer is the typed text R-17, which is stored as the report.
        messages().text(QStringLiteral("R-17"));
        if (lost) {
            QVERIFY(clickLine(list("lstKeyUsers"), QStringLiteral("5 - 77")));
            click(button("cmdLost"));
        } else {
            QVERIFY(doubleClickLine(list("lstKeyUsers"), QStringLiteral("5 - 77")));
        }
        QCOMPARE(messages().last().title, QStringLiteral("Lost or Returned Key"));
        // The question proposes a single blank as its text.
        QCOMPARE(messages().last().proposed, QStringLiteral(" "));
        // The user's name is stored as last, first; Report is quoted in the SQL.
        QCOMPARE(
            HolderFixture::column(
                QStringLiteral("SELECT UserName || '|' || \"Report\" FROM %1").arg(lost ? "LostKeys" : "ReturnKey")),
            QStringList({"Smith, John|R-17"}));
        // The holder line is gone, and unit 5 is back between 3 and 7 with its marker.
        QCOMPARE(lines(list("lstKeyUsers")), QStringList());
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", unit, "7"}));

        // A lost unit cannot be assigned.
        if (lost) {
            QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
            QVERIFY(clickLine(list("lstUnitID"), unit));
            click(button("cmdAssign"));
            // A unit marked lost cannot be assigned.
            QCOMPARE(messages().last().text,
                     QStringLiteral("Key recorded as Lost - Delete Unit ID and Reissue to Assign"));
            QCOMPARE(messages().last().title, QStringLiteral("KEY LOST !!!!"));
        }
    }

    // Without the right to edit key users the commands write nothing, however they are reached.
    void withoutTheRightNothingIsWritten() {
        smithHoldsUnit5();
        // Withdrawn before opening, so the window opens with the buttons disabled.
        Shared().PermAddEditKeyUsers = false;
        QVERIFY(open());
        for (const char* name :
             {"cmdAddUser", "cmdAssign", "cmdDeleteUser", "cmdDeleteUnit", "cmdRemove", "cmdLost", "cmdIssueKey"})
            QVERIFY2(!button(name)->isEnabled(), name);
        auto* keyUsers = qobject_cast<frmKeyUsers*>(window());
        QVERIFY(keyUsers);
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
        const QString before = HolderFixture::snapshot();
        type(box("txtUnitID"), QStringLiteral("9"));
        // The handlers are called directly, past the disabled buttons, and double clicks reach the
        // unit and holder lists too.
        keyUsers->cmdIssueKey_Click();
        QVERIFY(doubleClickLine(list("lstUnitID"), QStringLiteral("3")));
        messages().text(QStringLiteral("R-1"));
        QVERIFY(doubleClickLine(list("lstKeyUsers"), QStringLiteral("5 - 77")));
        messages().answer(Messages::Answer::Yes);
        keyUsers->cmdDeleteUser_Click();
        // SaveKeyUser is called directly as well, so the save path is checked whatever way it is
        // reached.
        keyUsers->SaveKeyUser();
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    void issuedKeyLineFindsItsKey_data() {
        QTest::addColumn<QString>("key");
        // Twelve characters fill the key-ID field with no padding.
        QTest::newRow("short") << "AA1";
        QTest::newRow("twelve characters") << "ABCDEFGHIJKL";
    }
    void issuedKeyLineFindsItsKey() {
        QFETCH(QString, key);
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QString());
        f->addUnit(key, QStringLiteral("2"));
        f->assignUnit(key, QStringLiteral("2"), QStringLiteral("77"));
        QVERIFY(open());
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
        click(button("cmdShowKeys"));
        QVERIFY(list("lstUserList")->isVisible());
        // A click on the issued key line picks that key in the key list.
        QVERIFY(clickLine(list("lstUserList"), KeyIDText(key)));
        QCOMPARE(KeyIDOfLine(label("lblKeyUnit")->text()), KeyIDText(key));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"2 - 77 Smith John"}));
    }

    // A key picked from a user's issued keys is the one line of "All Key IDs in this System": it stays one line as
    // every other, whatever form the file stored its description's line breaks in, and sorts and copies as it reads.
    void pickedKeyLineStaysOneLine_data() {
        QTest::addColumn<QString>("description");
        // Each row writes the description's line breaks in another form; all must list alike.
        QTest::newRow("CR LF") << QStringLiteral("Boiler\r\nroom\r\nbasement");
        QTest::newRow("LF alone") << QStringLiteral("Boiler\nroom\nbasement");
        QTest::newRow("CR alone") << QStringLiteral("Boiler\rroom\rbasement");
    }
    void pickedKeyLineStaysOneLine() {
        QFETCH(QString, description);
        f->addKey(QStringLiteral("BR7"), description, 5);
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QString());
        f->addUnit(QStringLiteral("BR7"), QStringLiteral("2"));
        f->assignUnit(QStringLiteral("BR7"), QStringLiteral("2"), QStringLiteral("77"));
        QVERIFY(open());
        // Each line break of the description reads as two blanks.
        const QString line = QStringLiteral("BR7         -  Boiler  room  basement");
        QVERIFY(lines(list("lstKeyIDs")).contains(line));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
        click(button("cmdShowKeys"));
        QVERIFY(clickLine(list("lstUserList"), KeyIDText(QStringLiteral("BR7"))));
        QListWidget* keys = list("lstKeyIDs");
        // Picking from the issued list narrows the key list to that one line.
        QCOMPARE(lines(keys), QStringList{line});
        QVERIFY(keys->item(0)->isSelected());
        // Less than two line spacings high: the picked line did not grow to hold the description's
        // three parts.
        QVERIFY2(keys->visualItemRect(keys->item(0)).height() < 2 * keys->fontMetrics().lineSpacing(),
                 "the picked line grew into a block");
    }

    // A key line whose description is written right to left copies as it reads, without the marks that isolate the
    // description on the screen.
    void rightToLeftKeyLineCopiesAsItReads() {
        f->addKey(QStringLiteral("AA0"), QStringLiteral("\u05D0\u05E8\u05DB\u05D9\u05D5\u05DF"), 6);
        QVERIFY(open());
        QListWidget* keys = list("lstKeyIDs");
        const QString hebrew = QStringLiteral("AA0         -  \u05D0\u05E8\u05DB\u05D9\u05D5\u05DF");
        // On screen the description sits between isolate marks.
        QCOMPARE(keys->item(0)->text(),
                 QStringLiteral("AA0         -  \u2068\u05D0\u05E8\u05DB\u05D9\u05D5\u05DF\u2069"));
        QVERIFY(clickLine(keys, QStringLiteral("AA0")));
        QGuiApplication::clipboard()->clear();
        // Copy gives the line without the marks.
        QTest::keySequence(keys, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), hebrew);
    }

    // User, then key, then unit: the unit question first, the blank one last; all No prints nothing.
    void receiptQuestionsFollowTheSelections() {
        smithHoldsUnit5();
        QVERIFY(open());
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("3")));
        // Clears the messages so far, so only the receipt questions are compared.
        messages().clearShown();
        // Four No answers, one per question, so nothing is printed.
        for (int i = 0; i < 4; ++i)
            messages().answer(Messages::Answer::No);
        click(button("cmdPrintKeySignature"));
        // The unit question comes first, then the key's unassigned units, then the user, then
        // blank receipts.
        QCOMPARE(messages().texts(),
                 QStringList({"Would you like to print a receipt for AA1         -  OFFICE  Unit 3 ?",
                              "Would you like to print a receipt for AA1         -  OFFICE's all unassigned Units?",
                              "Would you like to print a receipt for all keys assigned to John, Smith ?",
                              "Would you like to print BLANK key receipts?"}));
        QCOMPARE(messages().last().title, QStringLiteral("Print Key Receipt"));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("receipt.pdf"))));
    }

    void receipts_data() {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("blankRows");
        // Columns: policy text, receipt kind, copies asked in the printer dialog, documents
        // written, pages counted in receipt.pdf, and underlined blank rows found in its text.
        QTest::newRow("blank, one-line policy") << "Keys stay ours." << int(ReceiptKind::Blank) << 1 << 1 << 1 << 19;
        // With a four-line policy the user receipt shows 15 blank rows, against 19 for the blank
        // receipt with a one-line policy.
        QTest::newRow("user with three units, four-line policy")
            << "One\r\nTwo\r\nThree\r\nFour" << int(ReceiptKind::User) << 1 << 1 << 1 << 15;
        // AA1's units 1 to 5 remain after 6 to 8 are deleted, giving 5 pages of 19 blank rows
        // each, and two copies give two documents.
        QTest::newRow("five unassigned units, two copies") << "" << int(ReceiptKind::Key) << 2 << 2 << 5 << 5 * 19;
    }
    void receipts() {
        QFETCH(QString, policy);
        QFETCH(int, kind);
        QFETCH(int, copies);
        QFETCH(int, documents);
        QFETCH(int, sheets);
        QFETCH(int, blankRows);
        Shared().KeyPolicyText = policy;
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        // Units 1 to 8 are added to KeyUnit, while the assigned units 10, 20 and 300 have no
        // KeyUnit rows.
        for (int n = 1; n <= 8; ++n)
            f->addUnit(QStringLiteral("AA1"), QString::number(n));
        for (const char* unit : {"10", "20", "300"})
            f->assignUnit(QStringLiteral("AA1"), QLatin1String(unit), QStringLiteral("77"));
        QVERIFY(open());
        if (kind == int(ReceiptKind::User)) {
            QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77")));
            messages().answer(Messages::Answer::Yes);
        } else if (kind == int(ReceiptKind::Key)) {
            db().exec(QStringLiteral("DELETE FROM KeyUnit WHERE UnitID IN ('6', '7', '8')"));
            QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
            messages().answer(Messages::Answer::Yes);
        } else {
            messages().answer(Messages::Answer::Yes);
        }
        // The printer dialog's answer asks for this row's number of copies.
        messages().printer(0, 0, copies);
        click(button("cmdPrintKeySignature"));
        const QString pdf = m_dir.filePath(QStringLiteral("receipt.pdf"));
        for (int d = 1; d <= documents; ++d)
            QVERIFY2(QFile::exists(PagePrinter::DocumentPath(pdf, d)), qPrintable(QString::number(d)));
        // No document past the expected count.
        QVERIFY(!QFile::exists(PagePrinter::DocumentPath(pdf, documents + 1)));
        QCOMPARE(pageCount(pdf), sheets);
        const QString text = pdfText(pdf);
        // A blank row is 30 underscores, blanks and 28 underscores, with optional blanks at the
        // ends.
        const QRegularExpression blankRow(QStringLiteral("^ *_{30} +_{28} *$"));
        QCOMPARE(int(text.split(QLatin1Char('\n')).filter(blankRow).size()), blankRows);
        QVERIFY(text.contains(QStringLiteral("Key Receipt for North Campus")));
        QVERIFY(text.contains(QStringLiteral("Initial Reciept of Key")));
        if (kind == int(ReceiptKind::User)) {
            QVERIFY(lineWith(text, QStringLiteral("User ID")).contains(QStringLiteral("User ID - 77")));
            // The date of a unit of three characters is printed whole.
            QVERIFY(text.contains(QRegularExpression(QStringLiteral("AA1 +300 +- 03/15/2024"))));
            QVERIFY(lineWith(text, QStringLiteral("Signed by")).contains(QStringLiteral("Signed by: John Smith")));
        }
        if (kind == int(ReceiptKind::Key))
            QVERIFY(text.contains(QRegularExpression(QStringLiteral("AA1 +5 "))));
        if (kind == int(ReceiptKind::Blank))
            QVERIFY(text.contains(QStringLiteral("Date:___/___/_____")));
    }

    void cancelInThePrinterDialogPrintsNothing() {
        QVERIFY(open());
        // Yes to the receipt question, then Cancel in the printer dialog.
        messages().answer(Messages::Answer::Yes).cancel();
        click(button("cmdPrintKeySignature"));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("receipt.pdf"))));
    }

    void doneHandsBackToTheMainPage() {
        QVERIFY(open());
        WindowRegistry::instance().hide(QStringLiteral("frmMain"));
        click(button("cmdDone"));
        // Deferred deletes are run, so the window Done deleted is gone before isLoaded is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WindowRegistry::instance().isLoaded(Window));
        QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmMain"))->isVisible());
    }

    // A department pasted with a tab at its end, or with an emoji as its 34th character, is the one department it
    // names: stored without the tab, cut at a whole character, listed once.
    void aPastedDepartmentIsOneName() {
        QVERIFY(open());
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // 33 characters, so the emoji is the 34th and is dropped whole.
        const QString department33 = QStringLiteral("RESEARCH AND DEVELOPMENT LAB WEST");
        const QStringList pasted{QStringLiteral("SALES\t"), QStringLiteral("\tsales"), department33 + emoji,
                                 "\t" + department33.toLower() + emoji + "\r\n"};
        for (int i = 0; i < pasted.size(); ++i) {
            click(button("cmdNewUser"));
            // User IDs 2001 to 2004, one user for each pasted text.
            type(box("txtUserNumber"), QString::number(2001 + i));
            type(box("txtFirstName"), QStringLiteral("Ann"));
            QGuiApplication::clipboard()->setText(pasted[i]);
            WindowDriving::tabInto(department());
            QTest::keyClick(department(), Qt::Key_V, Qt::ControlModifier);
            click(button("cmdAddUser"));
        }
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM KeyUsers ORDER BY rowid")),
                 (QStringList{QStringLiteral("SALES"), QStringLiteral("SALES"), department33, department33}));
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM Department ORDER BY rowid")),
                 (QStringList{QStringLiteral("SALES"), department33}));
        // Asks StoredText for cells it finds broken in both Department columns; any it lists
        // become the failure text.
        const QStringList broken =
            StoredText::BrokenCells(db(), QStringLiteral("KeyUsers"), QStringLiteral("Department")) +
            StoredText::BrokenCells(db(), QStringLiteral("Department"), QStringLiteral("Department"));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", "))));
        QCOMPARE(messages().texts(), QStringList());
    }

    // The listed department SALES pasted with blanks or tabs at either end is that department: the user is stored
    // with SALES, and no second department appears in the list.
    void aDepartmentPastedWithBlanksAtItsEndsIsTheListedOne_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("leading blank") << " Sales";
        QTest::newRow("leading blanks") << "   Sales";
        QTest::newRow("leading tab") << "\tSales";
        QTest::newRow("leading blank and tab") << " \tSales";
        QTest::newRow("trailing blank") << "Sales ";
        QTest::newRow("trailing tab") << "Sales\t";
        QTest::newRow("both ends") << "\t Sales \t";
    }
    void aDepartmentPastedWithBlanksAtItsEndsIsTheListedOne() {
        QFETCH(QString, pasted);
        // SALES is listed before the window opens, so the paste has a listed name to match.
        QVERIFY(f->db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'SALES')"),
                             {HolderFixture::System}));
        QVERIFY(open());
        click(button("cmdNewUser"));
        type(box("txtUserNumber"), QStringLiteral("2001"));
        type(box("txtFirstName"), QStringLiteral("Ann"));
        QGuiApplication::clipboard()->setText(pasted);
        WindowDriving::tabInto(department());
        QTest::keyClick(department(), Qt::Key_V, Qt::ControlModifier);
        click(button("cmdAddUser"));
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM KeyUsers")), QStringList{"SALES"});
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM Department")), QStringList{"SALES"});
        // The department box still lists SALES once.
        QCOMPARE(department()->count(), 1);
        QCOMPARE(department()->itemText(0), QStringLiteral("SALES"));
    }

    // A user chosen from the list whose department another workstation changed meanwhile: a phone number typed and
    // saved writes nothing and says so, the window shows the user as the file holds it with the phone number still
    // typed, and Save again writes the phone number beside the other workstation's department.
    void aUserChangedMeanwhileIsNotWrittenOver() {
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        QVERIFY(open());
        // The blank after 77 makes the prefix match the ID exactly.
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77 ")));
        QCOMPARE(department()->currentText(), QStringLiteral("SALES"));
        {
            // Another workstation's write: this one hears nothing of it.
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("UPDATE KeyUsers SET Department = 'PLANT' WHERE SystemNumber = ? AND "
                                               "UserIDNumber = '77'"),
                                {HolderFixture::System}));
        }
        // Department and phone of user 77 as one text, with a missing phone read as empty.
        const QString stored = QStringLiteral("SELECT Department || '|' || ifnull(WorkPhone, '') FROM KeyUsers WHERE "
                                              "UserIDNumber = '77'");
        WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0199"));
        click(button("cmdAddUser"));
        QCOMPARE(messages().texts(),
                 QStringList{QStringLiteral("The key user 77 was changed at another workstation; "
                                            "the window now shows the file. Nothing was written.")});
        // The file still holds PLANT and no phone.
        QCOMPARE(HolderFixture::column(stored), QStringList({"PLANT|"}));
        QCOMPARE(department()->currentText(), QStringLiteral("PLANT"));
        // The shown department follows the file, while the typed phone stays in its box.
        QCOMPARE(box("txtWorkPhone")->text(), QStringLiteral("555-0199"));

        // The second save, with the window now showing the file, writes the phone.
        click(button("cmdAddUser"));
        // No new message after the second save.
        QCOMPARE(messages().texts().size(), 1);
        QCOMPARE(HolderFixture::column(stored), QStringList({"PLANT|555-0199"}));
    }

    // A user whose names and title an older version stored with direction controls: the boxes show them without, as
    // the list does. Changed at another workstation meanwhile, the refused save shows the file in the untouched
    // boxes too, and the next save keeps the names, left as shown, as the file holds them.
    void namesStoredWithDirectionControlsShowWithout() {
        f->addUser(QStringLiteral("77"), QStringLiteral("\u202BSmith\u202C"), QStringLiteral("\u2067John\u2069"),
                   QStringLiteral("SALES"));
        // The title is stored with direction controls too.
        QVERIFY(db().exec(QStringLiteral("UPDATE KeyUsers SET Title = ? WHERE UserIDNumber = '77'"),
                          {QStringLiteral("\u202AManager\u202C")}));
        QVERIFY(open());
        QVERIFY(clickLineWith(list("lstKeyHolders"), QStringLiteral("Smith")));
        // The boxes show the names and title without the controls.
        QCOMPARE(box("txtLastName")->text(), QStringLiteral("Smith"));
        QCOMPARE(box("txtFirstName")->text(), QStringLiteral("John"));
        QCOMPARE(box("txtTitle")->text(), QStringLiteral("Manager"));
        {
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            // The other workstation changes the last name, keeping its controls.
            QVERIFY(other->exec(QStringLiteral("UPDATE KeyUsers SET Lastname = ? WHERE UserIDNumber = '77'"),
                                {QStringLiteral("\u202BSmyth\u202C")}));
        }
        WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0199"));
        click(button("cmdAddUser"));
        QCOMPARE(messages().texts(),
                 QStringList{QStringLiteral("The key user 77 was changed at another workstation; "
                                            "the window now shows the file. Nothing was written.")});
        // The refused save shows the new last name, without controls, in the last-name box.
        QCOMPARE(box("txtLastName")->text(), QStringLiteral("Smyth"));
        QCOMPARE(box("txtFirstName")->text(), QStringLiteral("John"));
        QCOMPARE(box("txtTitle")->text(), QStringLiteral("Manager"));
        QCOMPARE(box("txtWorkPhone")->text(), QStringLiteral("555-0199"));

        click(button("cmdAddUser"));
        QCOMPARE(messages().texts().size(), 1);
        // Names and title keep the controls as stored; only the phone is new.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Lastname || '|' || Firstname || '|' || Title || '|' || "
                                                      "WorkPhone FROM KeyUsers WHERE UserIDNumber = '77'")),
                 QStringList({"\u202BSmyth\u202C|\u2067John\u2069|\u202AManager\u202C|555-0199"}));
    }

    // A key an older version stored with a direction control in its key ID, beside a key whose ID reads alike: the
    // key-ID list, a key search and the picked key's label show the ID without the control, and each line picked
    // issues, assigns and lists the units of its own key, the key ID written as stored.
    void keyIDsStoredWithDirectionControlsShowWithout() {
        // A direction control before the ID, so the key reads as 777.
        const QString controlled = QStringLiteral("\u202E777");
        f->addKey(controlled, QStringLiteral("Plain room"), 4);
        f->addKey(QStringLiteral("777"), QStringLiteral("Annex"), 5);
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        const QString plainRoom = QStringLiteral("777         -  Plain room");
        const QString annex = QStringLiteral("777         -  Annex");
        QVERIFY(open());
        // The controlled key lists as 777 with its description.
        QVERIFY(lines(list("lstKeyIDs")).contains(plainRoom));
        type(box("txtKeySearch"), QStringLiteral("77"));
        // Searching 77 lists both keys, Annex before Plain room.
        QCOMPARE(lines(list("lstKeyIDs")), QStringList({annex, plainRoom}));

        QVERIFY(clickLine(list("lstKeyIDs"), plainRoom));
        // The label shows the ID without the control.
        QCOMPARE(label("lblKeyUnit")->text(), QStringLiteral("777         -"));
        type(box("txtUnitID"), QStringLiteral("3"));
        click(button("cmdIssueKey"));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3"}));
        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77 ")));
        // Unit 3 of the controlled key goes to user 77.
        QVERIFY(doubleClickLine(list("lstUnitID"), QStringLiteral("3")));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"3 - 77 Smith John"}));

        QVERIFY(clickLine(list("lstKeyIDs"), annex));
        // Picking Annex shows none of the other key's units or holders.
        QCOMPARE(lines(list("lstUnitID")), QStringList());
        QCOMPARE(lines(list("lstKeyUsers")), QStringList());
        type(box("txtUnitID"), QStringLiteral("4"));
        click(button("cmdIssueKey"));
        QCOMPARE(lines(list("lstUnitID")), QStringList({"4"}));
        QCOMPARE(messages().texts(), QStringList());

        const QString unitsOf = QStringLiteral("SELECT group_concat(UnitID) FROM %1 WHERE KeyID = ?");
        // Units are written under the stored key ID with its control, and each key keeps its own
        // units.
        QCOMPARE(HolderFixture::column(unitsOf.arg("KeyUnit"), {KeyIDText(controlled)}), QStringList({"3"}));
        QCOMPARE(HolderFixture::column(unitsOf.arg("UsertoUnit"), {KeyIDText(controlled)}), QStringList({"3"}));
        QCOMPARE(HolderFixture::column(unitsOf.arg("KeyUnit"), {KeyIDText(QStringLiteral("777"))}), QStringList({"4"}));

        // The user's issued key shows without the control and picks the line of its own key.
        click(button("cmdShowKeys"));
        QCOMPARE(list("lstUserList")->count(), 1);
        // The issued line shows the ID without the control.
        QVERIFY2(list("lstUserList")->item(0)->text().startsWith(KeyIDText(QStringLiteral("777")) + "  3  "),
                 qPrintable(list("lstUserList")->item(0)->text()));
        QVERIFY(clickLine(list("lstUserList"), KeyIDText(QStringLiteral("777"))));
        // Picking it puts the shown ID into the key search and makes Plain room, not Annex, the
        // current key.
        QCOMPARE(box("txtKeySearch")->text(), QStringLiteral("777"));
        QCOMPARE(list("lstKeyIDs")->currentItem()->text(), plainRoom);
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"3 - 77 Smith John"}));
    }

    // A key user whose user ID an older version stored with a direction control, deleted at another workstation: the
    // message of a refused Lost (on the holder line of an unpicked user) or Save User names the user without the
    // control.
    void aDeletedUserIsNamedWithoutDirectionControls_data() {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("message");
        const QString deleted = QStringLiteral(
            "The key user 80 was deleted at another workstation; the window now shows the file. Nothing was written.");
        // The message for a refused Lost; a refused save adds a sentence about adding the user
        // again.
        QTest::newRow("unit recorded lost") << true << deleted;
        QTest::newRow("user saved") << false
                                    << deleted + QStringLiteral(" Click Save User to add it again as a new key user.");
    }
    void aDeletedUserIsNamedWithoutDirectionControls() {
        QFETCH(bool, lost);
        QFETCH(QString, message);
        // The user ID is stored with a direction control before 80.
        f->addUser(QStringLiteral("\u202E80"), QStringLiteral("Smith"), QStringLiteral("John"),
                   QStringLiteral("SALES"));
        f->addUnit(QStringLiteral("AA1"), QStringLiteral("5"));
        f->assignUnit(QStringLiteral("AA1"), QStringLiteral("5"), QStringLiteral("\u202E80"));
        QVERIFY(open());
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        // Only the save case loads the user; the Lost case works from the holder line of a user
        // not picked.
        if (!lost)
            QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("80 ")));
        {
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            // Deletes every key user through a second connection while the window still shows user
            // 80.
            QVERIFY(other->exec(QStringLiteral("DELETE FROM KeyUsers")));
        }
        if (lost) {
            QVERIFY(clickLine(list("lstKeyUsers"), QStringLiteral("5 - 80 Smith John")));
            click(button("cmdLost"));
        } else {
            WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0199"));
            click(button("cmdAddUser"));
        }
        // The single message names user 80 without the control.
        QCOMPARE(messages().texts(), QStringList({message}));
    }

private:
    // Shortcut to the fixture's shared database, for the tests that run SQL of their own.
    Database& db() { return HolderFixture::db(); }
};

QTEST_MAIN(TestKeyUsersWindow)
#include "tst_frmkeyusers.moc"
