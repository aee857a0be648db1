#include "common/TextEncoder.h"
#include "design/WindowImagePrint.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/PdfText.h"
#include "fixtures/WindowDriving.h"
#include "platform/HelpAccess.h"
#include "platform/PagePrinter.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "reports/ReportPicker.h"
#include "reports/ReportWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every row the tests add goes to System, which init makes the current system; rows of OtherSystem
// check that nothing from another system is listed or printed.
constexpr int System = 7;
constexpr int OtherSystem = 8;

// The key system database of the installation init opened; each helper below inserts through it
// and checks the insert with QVERIFY.
Database& db() {
    return *Shared().KeySystemDB;
}

// The hardware type goes into Text1 and the keyed flag into Sing2, passed as a variant so a test
// can store NULL. The key ID is stored padded to 12, or NULL when empty, and Crosskeyed is 0.
void addDoor(const QString& label, const QString& hardware, const QString& keyID = QString(), int system = System,
             const QVariant& keyed = 1, const QString& description = QStringLiteral("Office")) {
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, DoorLocation, "
                                     "CutsLabel, Text1, Sing2, Crosskeyed) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                      {system, label, description, QStringLiteral("East"),
                       keyID.isEmpty() ? QVariant() : QVariant(keyID.leftJustified(12)), hardware, keyed}));
}

// Adds one key user to System; the ID is text, as the pickers show it.
void addKeyUser(const QString& id, const QString& last, const QString& first, const QString& department) {
    QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname, "
                                     "Department) VALUES (?, ?, ?, ?, ?)"),
                      {System, id, last, first, department}));
}

// Cuts are encoded in place with EncodeText before the insert, as Patterns holds them. Master is
// stored as -1 or 0, the label is padded to 12, and each key sits on page 1 with an empty
// department.
void addKey(const QString& label, const QString& cuts, int position, bool master, int serial,
            const QString& description = QString()) {
    QString stored = cuts;
    QVERIFY(EncodeText(stored));
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, Label, "
                                     "Description, Department, Master) VALUES (?, 1, ?, ?, ?, ?, ?, '', ?)"),
                      {System, position, serial, stored, label.leftJustified(12), description, master ? -1 : 0}));
}

// Adds a unit of a key to KeyUnit. With a holder it also adds an issue row in UsertoUnit, whose
// KeyUsersID column carries the date number.
void addUnit(const QString& keyID, const QString& unit, int number, const QString& holder = QString(), int date = 0) {
    QVERIFY(
        db().exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, ?, ?, ?)"),
                  {System, number, unit, keyID.leftJustified(12)}));
    if (!holder.isEmpty())
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID, KeyUsersID) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {System, keyID.leftJustified(12), unit, holder, date}));
}

// Returns the text of every line of a list widget, in order.
QStringList texts(const QListWidget* list) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    return shown;
}

// Scrolls first, so that the item's rect lies inside the viewport before its centre is clicked.
void clickLine(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A single click makes the line current before the double click that adds it to the print list.
void doubleClickLine(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// KEYLOOM_SHOTS=folder keeps an image of the window for a look.
void shot(QWidget* window, const QString& name) {
    const QString shots = qEnvironmentVariable("KEYLOOM_SHOTS");
    if (!shots.isEmpty())
        window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Gives the row of the first list line starting with start, or -1.
int lineOf(const QListWidget* list, const QString& start) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(start))
            return i;
    }
    return -1;
}

} // namespace

// Each test gets a fresh installation through init. The temporary folder lives for the whole run,
// and cleanup empties it after each test.
class TestReportPickers : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    QTemporaryDir m_dir;

    // Shows the window registered under name and returns it as a picker, or null when it is not
    // one.
    ReportPicker* open(const QString& name) { return qobject_cast<ReportPicker*>(WindowDriving::showActive(name)); }
    // Path of a named PDF inside the temporary folder.
    QString pdf(const QString& name) { return m_dir.filePath(name + QStringLiteral(".pdf")); }

private slots:
    void initTestCase() {
        RegisterReportWindows();
        MainPageStandIn::registerAsMainPage();
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        QVERIFY(m_dir.isValid());
    }

    void init() {
        m_install = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_install->ok(), qPrintable(m_install->error()));
        OpenedInstallation::grantAllRights();
        Shared().AppTitle = QStringLiteral("Keyloom II for Test Locksmiths");
        Shared().CurrentSystemID = System;
        auto* main = WindowRegistry::instance().load<MainPageStandIn>(QStringLiteral("frmMain"));
        main->setText("lblSystem", QStringLiteral("North Campus"));
        main->setText("lblNumofPins", QStringLiteral("5"));
        main->setCell(106, QStringLiteral("13579 "), QStringLiteral("GM"), 0);
    }

    void cleanup() {
        // KEYLOOM_SHOTS=folder keeps the printed files for a look.
        const QString shots = qEnvironmentVariable("KEYLOOM_SHOTS");
        // Copies each PDF out when asked, then removes it, so the next test starts with an empty
        // folder.
        for (const QString& name : QDir(m_dir.path()).entryList({QStringLiteral("*.pdf")})) {
            if (!shots.isEmpty())
                QFile::copy(m_dir.filePath(name), shots + QLatin1Char('/') + name);
            QFile::remove(m_dir.filePath(name));
        }
        // Clears the PDF target so no later test prints into a file it did not choose.
        WindowPrintTarget::setPdfFile(QString());
        m_install.reset();
    }

    void hardwareSearchAndCounts() {
        // The hash prefix gives each door its own label even where the type repeats.
        for (const char* type : {"DEADBOLT", "Deadlatch", "Side door", " Blank", "Lever", "Lever", "Lever", "LEVER"})
            addDoor(QStringLiteral("D%1").arg(QString::number(qHash(QLatin1String(type)) % 1000) + QLatin1String(type)),
                    QLatin1String(type));
        // A door of the other system whose type must not be listed.
        addDoor(QStringLiteral("X1"), QStringLiteral("Foreign"), QString(), OtherSystem);
        ReportPicker* picker = open(QStringLiteral("frmPrintHardware"));
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QStringLiteral("Keyloom II - Print Hardware for Doors"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllHardware"));
        // Types are listed once each, sorted with case ignored, and spellings that differ in case
        // stay apart. " Blank", stored with a leading blank, is not listed, nor is the other
        // system's type.
        QCOMPARE(texts(left), QStringList({"DEADBOLT", "Deadlatch", "Lever", "LEVER", "Side door"}));
        // Before any choice the count label reads "There are n ", and Print and Remove are
        // disabled.
        QCOMPARE(picker->lblNumber->text(), QStringLiteral("There are n "));
        QVERIFY(!picker->cmdPrint->isEnabled() && !picker->cmdRemove->isEnabled());

        // Search "de" keeps the types starting with it, case ignored. "Side door" holds "de"
        // inside but is dropped, so the search matches starts only.
        QTest::keyClicks(picker->txtSearch, QStringLiteral("de"));
        QCOMPARE(texts(left), QStringList({"DEADBOLT", "Deadlatch"}));
        picker->txtSearch->clear();
        clickLine(left, lineOf(left, QStringLiteral("Lever")));
        // Lever counts its 3 doors and not the LEVER door; with more than one the type label gets
        // an 's'.
        QCOMPARE(picker->lblNumber->text(), QStringLiteral("There are 3"));
        QCOMPARE(picker->lblType->text(), QStringLiteral("Levers"));
        QCOMPARE(picker->Label3->text(), QStringLiteral("in this system."));
        clickLine(left, lineOf(left, QStringLiteral("LEVER")));
        // A count of one reads "There is" and shows the type as it is.
        QCOMPARE(picker->lblNumber->text(), QStringLiteral("There is 1"));
        QCOMPARE(picker->lblType->text(), QStringLiteral("LEVER"));
        // Help context numbers for the list and the Print button.
        QCOMPARE(HelpAccess::context(left), 500);
        QCOMPARE(HelpAccess::context(picker->cmdPrint), 160);
    }

    // Two hardware types that read alike ("Lever", and "Lever" an older version stored after U+202E): the picker lists
    // both as they read, each line counts the doors of its own type, and each joins the print list as its own entry.
    void hardwareTypesThatReadAlike() {
        const QString turned = QStringLiteral("\u202ELever");
        addDoor(QStringLiteral("D1"), QStringLiteral("Lever"));
        addDoor(QStringLiteral("D2"), QStringLiteral("Lever"));
        addDoor(QStringLiteral("D3"), turned);
        ReportPicker* picker = open(QStringLiteral("frmPrintHardware"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllHardware"));
        // Both lines read "Lever"; the override before one of them is not shown.
        QCOMPARE(texts(left), QStringList({"Lever", "Lever"}));
        // One line counts the two plain doors, the other the one door of the turned type.
        QStringList counts;
        // Each line is clicked to read its count and then double-clicked to join the print list.
        for (int row = 0; row < 2; ++row) {
            clickLine(left, row);
            counts << picker->lblNumber->text() + QLatin1Char(' ') + picker->lblType->text();
            doubleClickLine(left, row);
        }
        // Sorted, because the test does not fix which of the two lines comes first.
        std::sort(counts.begin(), counts.end());
        QCOMPARE(counts, QStringList({"There are 2 Levers", "There is 1 Lever"}));
        QCOMPARE(texts(picker->printList), QStringList({"Lever", "Lever"}));
        QStringList entries;
        // Each entry keeps the stored type as its identity, control included, while its print line
        // shows it as read.
        for (const PickerLine& entry : picker->printEntries())
            entries << entry.identity;
        std::sort(entries.begin(), entries.end());
        QCOMPARE(entries, QStringList({QStringLiteral("Lever"), turned}));
    }

    // Entries take their sorted place, case ignored; removing the last one disables Remove and Print.
    void printListStaysSorted() {
        for (const char* department : {"ZETA", "alpha", "Beta"})
            QVERIFY(db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                              {System, QLatin1String(department)}));
        ReportPicker* picker = open(QStringLiteral("frmKeysbyDepartment"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllDepartments"));
        auto* right = picker->findChild<QListWidget*>(QStringLiteral("lstPrintDepartments"));
        // With no line selected, Add changes nothing and Print stays disabled.
        QTest::mouseClick(picker->cmdAddTo, Qt::LeftButton); // nothing selected: nothing added
        QCOMPARE(right->count(), 0);
        QVERIFY(!picker->cmdPrint->isEnabled());
        for (const char* name : {"ZETA", "alpha", "Beta"})
            doubleClickLine(left, lineOf(left, QLatin1String(name)));
        doubleClickLine(left, lineOf(left, QStringLiteral("Beta"))); // a duplicate is refused
        // Print lines take their sorted place with case ignored, whatever order they were added
        // in.
        QCOMPARE(texts(right), QStringList({"alpha", "Beta", "ZETA"}));
        QVERIFY(picker->cmdPrint->isEnabled());
        // Removing the top line three times empties the list.
        for (int i = 0; i < 3; ++i) {
            clickLine(right, 0);
            QTest::mouseClick(picker->cmdRemove, Qt::LeftButton);
        }
        QCOMPARE(right->count(), 0);
        QVERIFY(!picker->cmdPrint->isEnabled() && !picker->cmdRemove->isEnabled());
    }

    void keyUsersByIdentity() {
        // Two users share a name but differ in ID and department; user 22 holds no unit and its
        // last name starts with a blank.
        addKeyUser(QStringLiteral("20"), QStringLiteral("SMITH"), QStringLiteral("JOHN"), QStringLiteral("SALES"));
        addKeyUser(QStringLiteral("21"), QStringLiteral("SMITH"), QStringLiteral("JOHN"), QStringLiteral("PLANT"));
        addKeyUser(QStringLiteral("22"), QStringLiteral(" NOBODY"), QStringLiteral("X"), QStringLiteral("SALES"));
        addUnit(QStringLiteral("K1"), QStringLiteral("1"), 1, QStringLiteral("20"));
        addUnit(QStringLiteral("K2"), QStringLiteral("2"), 2, QStringLiteral("21"));
        ReportPicker* picker = open(QStringLiteral("frmKeysbyUsers"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllUsers"));
        auto* right = picker->findChild<QListWidget*>(QStringLiteral("lstPrintUsers"));
        // Left lines: the name padded to 24 columns, then the department. Same names sort by
        // department here, and user 22 is not listed.
        QCOMPARE(texts(left), QStringList({QStringLiteral("SMITH JOHN") + QString(14, QLatin1Char(' ')) + "PLANT",
                                           QStringLiteral("SMITH JOHN") + QString(14, QLatin1Char(' ')) + "SALES"}));
        // Both double-clicks hit the same line, so the same user is offered twice.
        doubleClickLine(left, 1);
        doubleClickLine(left, 1); // the same user again: refused
        doubleClickLine(left, 0);
        // The print list shows names only; both users are there once each.
        QCOMPARE(texts(right), QStringList({"SMITH JOHN", "SMITH JOHN"}));
        // A search matching nothing empties the left list.
        QTest::keyClicks(picker->txtSearch, QStringLiteral("zz"));
        QCOMPARE(left->count(), 0);
        QTest::mouseClick(picker->cmdAddAll, Qt::LeftButton); // Add All ignores the search, each user once
        // Still two, since both users were already in the print list.
        QCOMPARE(right->count(), 2);
        picker->txtSearch->clear();
        shot(picker, QStringLiteral("frmKeysbyUsers-filled"));

        // Print writes into this PDF; pdfText reads its text back.
        WindowPrintTarget::setPdfFile(pdf(QStringLiteral("byuser")));
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        const QString text = pdfText(pdf(QStringLiteral("byuser")));
        QVERIFY2(text.contains(QStringLiteral("Key Issue by User Chart for North Campus")), qPrintable(text));
        QVERIFY(!lineWith(text, QStringLiteral("20")).isEmpty());
        QVERIFY(lineWith(text, QStringLiteral("SMITH JOHN")).contains(QStringLiteral("K1")));
        // Each of the two same-named users prints once.
        QCOMPARE(text.count(QStringLiteral("SMITH JOHN")), 2);
    }

    // Key users stored by an older version with a direction override in a name: the picker lists them without it (the
    // department stays in its column), and the print reads the name as it shows.
    void keyUsersListedWithoutDirectionControls() {
        addKeyUser(QStringLiteral("80"), QStringLiteral("\u202ESELAS - nhoJ htimS"), QStringLiteral("x"),
                   QStringLiteral("MAINT"));
        addKeyUser(QStringLiteral("81"), QStringLiteral("Smith\u202E"), QStringLiteral("Ann"), QStringLiteral("SALES"));
        addUnit(QStringLiteral("K1"), QStringLiteral("1"), 1, QStringLiteral("81"));
        ReportPicker* picker = open(QStringLiteral("frmKeysbyUsers"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllUsers"));
        auto* right = picker->findChild<QListWidget*>(QStringLiteral("lstPrintUsers"));
        // The override is dropped from the listed names, which keep their stored order of letters.
        // The department stays in its column after the name padded to 24.
        QCOMPARE(texts(left), QStringList({QStringLiteral("SELAS - nhoJ htimS x    MAINT"),
                                           QStringLiteral("Smith Ann") + QString(15, QLatin1Char(' ')) + "SALES"}));
        QTest::mouseClick(picker->cmdAddAll, Qt::LeftButton);
        // The print list shows both names without the control.
        QCOMPARE(texts(right), QStringList({"SELAS - nhoJ htimS x", "Smith Ann"}));
        WindowPrintTarget::setPdfFile(pdf(QStringLiteral("overrides")));
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        const QString text = pdfText(pdf(QStringLiteral("overrides")));
        // The user with the override at the end of the last name prints its issued key on its name
        // line.
        QVERIFY2(lineWith(text, QStringLiteral("Smith Ann")).contains(QStringLiteral("K1")), qPrintable(text));
    }

    // The direction marks are direction controls as well: a name stored with one by an older version sorts as it reads,
    // first here, and its department stands in its column.
    void keyUsersWithDirectionMarksListedAsTheyRead() {
        // The marks are dropped from name and department, so the name starting with a mark still
        // sorts first as it reads.
        addKeyUser(QStringLiteral("80"), QStringLiteral("\u200EAdams"), QStringLiteral("Ann"),
                   QStringLiteral("\u200FSALES"));
        addKeyUser(QStringLiteral("81"), QStringLiteral("Brown"), QStringLiteral("Bob\u200F"), QStringLiteral("MAINT"));
        ReportPicker* picker = open(QStringLiteral("frmKeysbyUsers"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllUsers"));
        QCOMPARE(texts(left), QStringList({QStringLiteral("Adams Ann") + QString(15, QLatin1Char(' ')) + "SALES",
                                           QStringLiteral("Brown Bob") + QString(15, QLatin1Char(' ')) + "MAINT"}));
    }

    void doorsByKeyPrints() {
        addKey(QStringLiteral("GM"), QStringLiteral("13579 "), 106, true, 1, QStringLiteral("Grand master"));
        addKey(QStringLiteral("AB"), QStringLiteral("11111 "), 0, false, 2, QStringLiteral("Offices"));
        addKey(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("11112 "), 1, false, 3, QStringLiteral("Lab"));
        // A key with no AllKeys row.
        addKey(QStringLiteral("éZZZ"), QStringLiteral("11113 "), 2, false, 4);
        // Only AB and ABCDEFGHIJKL get AllKeys rows.
        for (const char* id : {"AB", "ABCDEFGHIJKL"})
            QVERIFY(db().exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts) VALUES (?, ?, '')"),
                              {System, QString(QLatin1String(id)).leftJustified(12)}));
        addDoor(QStringLiteral("Room 1"), QStringLiteral("Lever"), QStringLiteral("AB"));
        addDoor(QStringLiteral("Lab door"), QStringLiteral("Lever"), QStringLiteral("ABCDEFGHIJKL"));
        addDoor(QStringLiteral("Elsewhere"), QStringLiteral("Lever"), QStringLiteral("AB"), OtherSystem);
        ReportPicker* picker = open(QStringLiteral("frmDoorsList"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllKeys"));
        // The left list has 3 lines: the grand master and the two keys with AllKeys rows. The key
        // without an AllKeys row is absent.
        QCOMPARE(left->count(), 3);
        // A line is the 12-wide ID followed at once by the description, so a 12-character ID runs
        // into it.
        QCOMPARE(left->item(0)->text(), QStringLiteral("AB          Offices"));
        // Search "abc" matches with case ignored.
        QTest::keyClicks(picker->txtSearch, QStringLiteral("abc"));
        QCOMPARE(texts(left), QStringList({"ABCDEFGHIJKLLab"}));
        doubleClickLine(left, 0);
        picker->txtSearch->clear();
        // The prefix "AB " finds AB's line alone, not ABCDEFGHIJKL's.
        doubleClickLine(left, lineOf(left, QStringLiteral("AB ")));
        QCOMPARE(picker->printEntries().size(), 2);
        shot(picker, QStringLiteral("frmDoorsList-filled"));

        WindowPrintTarget::setPdfFile(pdf(QStringLiteral("doors")));
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        const QString text = pdfText(pdf(QStringLiteral("doors")));
        QVERIFY2(text.contains(QStringLiteral("Door List Chart - North Campus")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Doors for Key - ABCDEFGHIJKL")));
        // Door lines read label, description and location.
        QVERIFY(text.contains(QStringLiteral("Lab door Office East")));
        QVERIFY(text.contains(QStringLiteral("Room 1 Office East")));
        // A door of another system with the same key ID does not print.
        QVERIFY(!text.contains(QStringLiteral("Elsewhere")));
        // Printing leaves the grand master cuts from the main page in Shared().MasterCuts.
        QCOMPARE(Shared().MasterCuts, QStringLiteral("13579 "));
        // Both keys' lists fit on one page.
        QCOMPARE(pageCount(pdf(QStringLiteral("doors"))), 1);
    }

    // Two keys whose IDs read alike: "K" U+202E "25" stored by an older version, and plain "K25". Both pickers of the
    // door lists show each without the control, the chosen key shows in the print list as it reads and stands for its
    // stored ID, and the print lists the doors of the key picked, never its twin's; the grand master's list says which
    // key each door is assigned to as it reads.
    void keyTwinsPrintTheirOwnDoors_data() {
        QTest::addColumn<QString>("window");
        // The description of the line picked, which tells the two twins apart.
        QTest::addColumn<QString>("twin"); // the description of the line picked
        QTest::addColumn<QString>("heading");
        for (const char* twin : {"Turned twin", "Plain twin"}) {
            QTest::addRow("doors by key, %s", twin) << "frmDoorsList" << twin << "Doors for Key - K25";
            QTest::addRow("unkeyed doors, %s", twin) << "frmUKDoorsList" << twin << "UnKeyed Doors - K25";
        }
    }
    void keyTwinsPrintTheirOwnDoors() {
        QFETCH(QString, window);
        QFETCH(QString, twin);
        QFETCH(QString, heading);
        const QString turned = QStringLiteral("K\u202E25");
        addKey(QStringLiteral("GM"), QStringLiteral("13579 "), 106, true, 1, QStringLiteral("Grand master"));
        addKey(turned, QStringLiteral("11111 "), 1, false, 2, QStringLiteral("Turned twin"));
        addKey(QStringLiteral("K25"), QStringLiteral("11112 "), 2, false, 3, QStringLiteral("Plain twin"));
        // Both keys get AllKeys rows with encoded cuts, so both are listed.
        for (const auto& [id, cuts] :
             {std::pair{turned, QStringLiteral("11111 ")}, {QStringLiteral("K25"), QStringLiteral("11112 ")}}) {
            QString stored = cuts;
            QVERIFY(EncodeText(stored));
            QVERIFY(db().exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts) VALUES (?, ?, ?)"),
                              {System, id.leftJustified(12), stored}));
        }
        // The doors are stored as not keyed so that the unkeyed list prints them as well as the
        // doors by key list.
        addDoor(QStringLiteral("D-101"), QStringLiteral("Lever"), turned, System, 0, QStringLiteral("Turned room"));
        addDoor(QStringLiteral("D-102"), QStringLiteral("Lever"), QStringLiteral("K25"), System, 0,
                QStringLiteral("Plain room"));
        const bool turnedPicked = twin == QLatin1String("Turned twin");
        const QString ownDoor = turnedPicked ? QStringLiteral("D-101") : QStringLiteral("D-102");
        const QString twinsDoor = turnedPicked ? QStringLiteral("D-102") : QStringLiteral("D-101");

        ReportPicker* picker = open(window);
        QVERIFY(picker);
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllKeys"));
        // Each twin lists as K25 padded to 12, followed by its description.
        const QStringList listed = texts(left);
        QVERIFY2(listed.contains(QStringLiteral("K25         Plain twin")), qPrintable(listed.join(QLatin1Char('|'))));
        QVERIFY2(listed.contains(QStringLiteral("K25         Turned twin")), qPrintable(listed.join(QLatin1Char('|'))));
        doubleClickLine(left, lineOf(left, QStringLiteral("K25         ") + twin));
        // The print line shows the ID as it reads, padded to 12, while the entry's identity holds
        // the stored ID with its control.
        QCOMPARE(texts(picker->printList), QStringList{QStringLiteral("K25").leftJustified(12)});
        QCOMPARE(picker->printEntries().size(), 1);
        QCOMPARE(picker->printEntries().first().identity,
                 (turnedPicked ? turned : QStringLiteral("K25")).leftJustified(12));
        // The line of the other twin is another key: it joins the print list beside the first.
        doubleClickLine(left,
                        lineOf(left, QStringLiteral("K25         ") + (turnedPicked ? QStringLiteral("Plain twin")
                                                                                    : QStringLiteral("Turned twin"))));
        QCOMPARE(texts(picker->printList),
                 QStringList({QStringLiteral("K25").leftJustified(12), QStringLiteral("K25").leftJustified(12)}));
        // The first one picked goes again: the print list keeps the other.
        // Each print list line stands for the entry the picker keeps at its row, which it shows.
        QCOMPARE(picker->printList->count(), picker->printEntries().size());
        // Each row's shown text must equal the text of the entry kept at that row.
        for (int row = 0; row < picker->printList->count(); ++row) {
            if (picker->printList->item(row)->text() != picker->printEntries().at(row).text)
                QFAIL("a print list line stands for another entry than it shows");
        }
        // The row of the entry picked second. Removing it leaves the one picked first, which the
        // next two checks confirm.
        const int second =
            picker->printEntries().at(0).identity == (turnedPicked ? turned : QStringLiteral("K25")).leftJustified(12)
                ? 1
                : 0;
        clickLine(picker->printList, second);
        QTest::mouseClick(picker->cmdRemove, Qt::LeftButton);
        QCOMPARE(picker->printEntries().size(), 1);
        QCOMPARE(picker->printEntries().first().identity,
                 (turnedPicked ? turned : QStringLiteral("K25")).leftJustified(12));

        WindowPrintTarget::setPdfFile(pdf(QStringLiteral("twins")));
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        const QString text = pdfText(pdf(QStringLiteral("twins")));
        // The heading of the chosen key carries that key's description. Its own door prints, the
        // twin's does not, and the text K52 appears nowhere.
        QVERIFY2(text.contains(heading), qPrintable(text));
        QVERIFY2(lineWith(text, heading).contains(twin), qPrintable(text));
        QVERIFY2(text.contains(ownDoor), qPrintable(text));
        QVERIFY2(!text.contains(twinsDoor), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("K52")), qPrintable(text));
    }

    // The grand master's doors list says which key each door is assigned to as the key ID reads.
    void grandMasterListsTwinsAsTheyRead() {
        const QString turned = QStringLiteral("K\u202E25");
        addKey(QStringLiteral("GM"), QStringLiteral("13579 "), 106, true, 1, QStringLiteral("Grand master"));
        addKey(turned, QStringLiteral("11111 "), 1, false, 2, QStringLiteral("Turned twin"));
        addKey(QStringLiteral("K25"), QStringLiteral("11112 "), 2, false, 3, QStringLiteral("Plain twin"));
        for (const auto& [id, cuts] :
             {std::pair{turned, QStringLiteral("11111 ")}, {QStringLiteral("K25"), QStringLiteral("11112 ")}}) {
            QString stored = cuts;
            QVERIFY(EncodeText(stored));
            QVERIFY(db().exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts) VALUES (?, ?, ?)"),
                              {System, id.leftJustified(12), stored}));
        }
        // Here both doors are keyed, so the grand master list includes them.
        addDoor(QStringLiteral("D-101"), QStringLiteral("Lever"), turned, System, 1, QStringLiteral("Turned room"));
        addDoor(QStringLiteral("D-102"), QStringLiteral("Lever"), QStringLiteral("K25"), System, 1,
                QStringLiteral("Plain room"));
        ReportPicker* picker = open(QStringLiteral("frmDoorsList"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllKeys"));
        doubleClickLine(left, lineOf(left, QStringLiteral("GM ")));
        WindowPrintTarget::setPdfFile(pdf(QStringLiteral("grandmaster")));
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        const QString text = pdfText(pdf(QStringLiteral("grandmaster")));
        // Each door names its key as K25, whichever twin it belongs to.
        QVERIFY2(lineWith(text, QStringLiteral("D-101")).contains(QStringLiteral("assigned to key K25")),
                 qPrintable(text));
        QVERIFY2(lineWith(text, QStringLiteral("D-102")).contains(QStringLiteral("assigned to key K25")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("K52")), qPrintable(text));
    }

    void unkeyedPickerAndUnassigned() {
        addKey(QStringLiteral("C100"), QStringLiteral("11111 "), 100, false, 1);
        addKey(QStringLiteral("C101"), QStringLiteral("11112 "), 101, false, 2);
        addKey(QStringLiteral("M"), QStringLiteral("11113 "), 80, true, 3);
        // Shed has a NULL keyed flag, Gate a blank ID with keyed 0, and Done keyed 1, all without
        // a key ID.
        addDoor(QStringLiteral("Shed"), QStringLiteral("Lever"), QString(), System, QVariant());
        addDoor(QStringLiteral("Gate"), QStringLiteral("Lever"), QStringLiteral("   "), System, 0);
        addDoor(QStringLiteral("Done"), QStringLiteral("Lever"), QString(), System, 1);
        ReportPicker* picker = open(QStringLiteral("frmUKDoorsList"));
        auto* left = picker->findChild<QListWidget*>(QStringLiteral("lstAllKeys"));
        // The left list shows C100 padded and the Unassigned line; C101 and the master M are not
        // on it.
        QCOMPARE(texts(left), QStringList({QStringLiteral("C100").leftJustified(12), "Unassigned"}));
        doubleClickLine(left, 1);
        doubleClickLine(left, 1); // refused like any duplicate
        QCOMPARE(picker->printEntries().size(), 1);
        // Add All puts C100, C101 and Unassigned in the print list, although C101 is not on the
        // left list; Unassigned is not doubled.
        QTest::mouseClick(picker->cmdAddAll, Qt::LeftButton);
        QCOMPARE(texts(picker->findChild<QListWidget*>(QStringLiteral("lstPrintKeys"))),
                 QStringList({QStringLiteral("C100").leftJustified(12), QStringLiteral("C101").leftJustified(12),
                              "Unassigned"}));
        // Removing row 0 twice leaves Unassigned alone.
        picker->printList->setCurrentRow(0);
        QTest::mouseClick(picker->cmdRemove, Qt::LeftButton);
        picker->printList->setCurrentRow(0);
        QTest::mouseClick(picker->cmdRemove, Qt::LeftButton);
        WindowPrintTarget::setPdfFile(pdf(QStringLiteral("unkeyed")));
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        const QString text = pdfText(pdf(QStringLiteral("unkeyed")));
        QVERIFY2(text.contains(QStringLiteral("UnKeyed Doors - Unassigned")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Doors not yet assigned to a Key I.D.")));
        // Unassigned prints Shed and Gate but not the keyed door Done.
        QVERIFY(text.contains(QStringLiteral("Shed")) && text.contains(QStringLiteral("Gate")));
        QVERIFY(!text.contains(QStringLiteral("Done")));
    }

    // Copies chosen in the printer dialog: one document each.
    void keyIssueChartCopies() {
        addKey(QStringLiteral("K1"), QStringLiteral("11111 "), 0, false, 1, QStringLiteral("Front"));
        addKeyUser(QStringLiteral("U7"), QStringLiteral("LEE"), QStringLiteral("AMY"), QStringLiteral("OPS"));
        addUnit(QStringLiteral("K1"), QStringLiteral("10"), 1);
        addUnit(QStringLiteral("K1"), QStringLiteral("2"), 2, QStringLiteral("U7"), 20240315);
        addUnit(QStringLiteral("K1"), QStringLiteral("5***LOST!"), 3);
        // Every key row of the system gets a department; the chart heading must show it.
        QVERIFY(
            db().exec(QStringLiteral("UPDATE Patterns SET Department = 'SECURITY' WHERE SystemNumber = ?"), {System}));
        ReportPicker* picker = open(QStringLiteral("frmPrintKeyPages"));
        QTest::mouseClick(picker->cmdAddAll, Qt::LeftButton);
        const QString path = pdf(QStringLiteral("chart"));
        WindowPrintTarget::setPdfFile(path);
        // The scripted printer dialog answers with 3 copies.
        m_install->messages.printer(0, 0, 3);
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        // Three copies give three documents named through DocumentPath, counted from 1, and no
        // fourth.
        QVERIFY(QFileInfo::exists(PagePrinter::DocumentPath(path, 3)));
        QVERIFY(!QFileInfo::exists(PagePrinter::DocumentPath(path, 4)));
        const QString text = pdfText(PagePrinter::DocumentPath(path, 2));
        // The holder line carries the date text of the issue.
        QVERIFY2(lineWith(text, QStringLiteral("LEE AMY")).contains(QStringLiteral(" - 03/15/2024")), qPrintable(text));
        QVERIFY2(lineWith(text, QStringLiteral("Front")).contains(QStringLiteral("SECURITY")), qPrintable(text));
        // The lost unit counts as 5 and prints before unit 10.
        QVERIFY2(text.indexOf(QStringLiteral("5***LOST!")) <
                     text.indexOf(QRegularExpression(QStringLiteral("\\n *10\\s"))),
                 qPrintable(text));
        // The chart at the base path is one page long.
        QCOMPARE(pageCount(path), 1);

        // The issued units the chart leaves for the windows that read them next: the system's, by unit text, as the
        // file holds them when a window reads them (here after another workstation issued one more).
        QString error;
        // A second connection to the same file adds an issue row without going through the shared
        // recordset.
        auto other = Database::open(db().path(), &error);
        QVERIFY2(other, qPrintable(error));
        QVERIFY(other->exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, "
                                           "'K1', '10', 'U7')"),
                            {System}));
        QStringList issued;
        Recordset& units = Shared().UsertoUnitRS;
        // Reading UsertoUnitRS from the start shows the new row, ordered by unit text, so "10"
        // comes before "2".
        for (units.moveFirst(); !units.eof(); units.moveNext())
            issued << units.text(QStringLiteral("UnitID"));
        QCOMPARE(issued, QStringList({QStringLiteral("10"), QStringLiteral("2")}));
        QVERIFY(Shared().UsertoUnitSQL.endsWith(QStringLiteral("ORDER BY UnitID, rowid")));
    }

    // Cancel in the printer dialog of the charts that ask for copies prints nothing and shows nothing more; without a
    // printer on the machine no second printer dialog follows.
    void cancelPrintsNothing_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("noPrinter");
        QTest::newRow("key issue chart") << "frmPrintKeyPages" << false;
        QTest::newRow("door chart by hardware") << "frmPrintHardware" << false;
        QTest::newRow("key issue chart, no printer") << "frmPrintKeyPages" << true;
        QTest::newRow("door chart by hardware, no printer") << "frmPrintHardware" << true;
    }
    void cancelPrintsNothing() {
        QFETCH(QString, picker);
        QFETCH(bool, noPrinter);
        // The rows without a printer are skipped on a machine that has one.
        if (noPrinter && !QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer");
        addKey(QStringLiteral("K1"), QStringLiteral("11111 "), 0, false, 1, QStringLiteral("Front"));
        addKeyUser(QStringLiteral("U7"), QStringLiteral("LEE"), QStringLiteral("AMY"), QStringLiteral("OPS"));
        addUnit(QStringLiteral("K1"), QStringLiteral("2"), 2, QStringLiteral("U7"), 20240315);
        addDoor(QStringLiteral("D1"), QStringLiteral("Lever"));
        ReportPicker* window = open(picker);
        QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
        QVERIFY(!window->printEntries().isEmpty());
        const QString path = pdf(QStringLiteral("cancelled"));
        // With no PDF file and no printer set, Print has nothing to write to.
        if (noPrinter) {
            WindowPrintTarget::setPdfFile(QString());
            WindowPrintTarget::setPrinter(nullptr);
        } else {
            WindowPrintTarget::setPdfFile(path);
        }
        m_install->messages.clearShown();
        // The scripted printer dialog answers Cancel.
        m_install->messages.cancel();
        QTest::mouseClick(window->cmdPrint, Qt::LeftButton);
        // Exactly one dialog is shown, the printer dialog.
        QCOMPARE(m_install->messages.shown().size(), 1);
        QCOMPARE(m_install->messages.shown().first().kind, ShownDialog::Kind::Printer);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
        // No PDF is written and the wait cursor is not left on.
        QVERIFY(!WaitCursor::showing());
    }

    void printFailuresAndRights() {
        addDoor(QStringLiteral("D1"), QStringLiteral("Lever"));
        ReportPicker* picker = open(QStringLiteral("frmPrintHardware"));
        QTest::mouseClick(picker->cmdAddAll, Qt::LeftButton);
        // A PDF path in a folder that does not exist makes Print fail.
        WindowPrintTarget::setPdfFile(m_dir.filePath(QStringLiteral("missing/folder/chart.pdf")));
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        // The failure shows this message under the title checked next.
        QCOMPARE(m_install->messages.last().text, QStringLiteral("Check Printer Connection and retry."));
        QCOMPARE(m_install->messages.last().title, QStringLiteral("Printer Not Found"));
        QCOMPARE(picker->printEntries().size(), 1); // the picker stays as it was

        // An empty print list prints nothing.
        picker->printList->setCurrentRow(0);
        QTest::mouseClick(picker->cmdRemove, Qt::LeftButton);
        m_install->messages.clearShown();
        WindowPrintTarget::setPdfFile(pdf(QStringLiteral("empty")));
        // Print is called directly, since the button is disabled while the list is empty.
        picker->cmdPrint_Click();
        QVERIFY(m_install->messages.shown().isEmpty());
        QVERIFY(!QFileInfo::exists(pdf(QStringLiteral("empty"))));
        QTest::mouseClick(picker->cmdAddAll, Qt::LeftButton);

        // Without report rights, Print shows nothing and writes no file.
        Shared().PermRunReports = false;
        WindowPrintTarget::setPdfFile(pdf(QStringLiteral("norights")));
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        QVERIFY(m_install->messages.shown().isEmpty());
        QVERIFY(!QFileInfo::exists(pdf(QStringLiteral("norights"))));
    }

    void hardwareChartPrints() {
        // Three Lever doors; L1's description has a CR LF inside.
        for (int i = 1; i <= 3; ++i)
            addDoor(QStringLiteral("L%1").arg(i), QStringLiteral("Lever"), QString(), System, 1,
                    i == 1 ? QStringLiteral("MAIN ENTRANCE\r\neast side") : QStringLiteral("Office"));
        ReportPicker* picker = open(QStringLiteral("frmPrintHardware"));
        QTest::mouseClick(picker->cmdAddAll, Qt::LeftButton);
        const QString path = pdf(QStringLiteral("hardware"));
        WindowPrintTarget::setPdfFile(path);
        // The scripted printer dialog answers with 2 copies, one document each.
        m_install->messages.printer(0, 0, 2);
        QTest::mouseClick(picker->cmdPrint, Qt::LeftButton);
        for (int copy = 1; copy <= 2; ++copy) {
            const QString text = pdfText(PagePrinter::DocumentPath(path, copy));
            // Each copy has the page header: "Page #", page 1, then the date.
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Page # +1 +\\d\\d/"))), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Door Chart - North Campus - Hardware")));
            QVERIFY(lineWith(text, QStringLiteral("L1")).contains(QStringLiteral("MAIN ENTRANCE")));
            // Only the text before the CR LF prints, in every copy.
            QVERIFY(!text.contains(QStringLiteral("east side")));
        }
    }

    // Done hands back to the main page and unloads the picker.
    void doneReturnsToMainPage() {
        ReportPicker* picker = open(QStringLiteral("frmKeysbyDepartment"));
        // The main page is hidden first, so the check below shows that Done shows it again.
        WindowRegistry::instance().hide(QStringLiteral("frmMain"));
        QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmKeysbyDepartment")));
        QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmMain"))->isVisible());
    }

    void windowsLookRight_data() {
        QTest::addColumn<QString>("name");
        // Every picker window, one row each.
        for (const char* name : {"frmPrintHardware", "frmKeysbyUsers", "frmKeysbyDepartment", "frmDoorsList",
                                 "frmUKDoorsList", "frmPrintKeyPages"})
            QTest::newRow(name) << QString(QLatin1String(name));
    }
    void windowsLookRight() {
        QFETCH(QString, name);
        ReportPicker* picker = open(name);
        QVERIFY(picker);
        // Add All, Help and Done must lie wholly inside the window at its opening size.
        for (QWidget* button : {static_cast<QWidget*>(picker->cmdAddAll), static_cast<QWidget*>(picker->cmdHelp),
                                static_cast<QWidget*>(picker->cmdCancel)})
            QVERIFY(picker->rect().contains(QRect(button->mapTo(picker, QPoint(0, 0)), button->size())));
        shot(picker, name);
    }
};

// A full application main is needed, since the pickers are widgets.
QTEST_MAIN(TestReportPickers)
#include "tst_reportpickers.moc"
