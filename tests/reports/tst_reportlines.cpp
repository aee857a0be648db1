/*
 * Checks the text and styling that the report printers produce, with no printer or window
 * involved. Each test fills one input struct (a ReportContext plus key rows, doors, units, issue
 * rows and users) and runs the matching Print function into a PrintedPage built with a null
 * device. It then reads the result either as plain text per sheet through Sheets, or as styled
 * runs through page.lines and LineWith. The helpers below pad key IDs to the 12 characters that
 * stored IDs have, so the inputs look like rows read from the database. Page-break tests count the
 * lines on each sheet and the fill entries that close the last one.
 */
#include "ReportSheets.h"
#include "common/TextEncoder.h"
#include "reports/DoorChartByHardware.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"
#include "reports/ReportText.h"

#include <QtTest>

namespace {

// Builds the shared report context: 5 pins and a top master tag whose sixth character is a blank,
// with a fixed date text so page headers can be compared exactly. Tests that need a tag ending in
// '*' pass their own.
ReportContext context(int pins = 5, const QString& topMaster = QStringLiteral("13579 ")) {
    ReportContext c;
    c.appTitle = QStringLiteral("Keyloom II for Test Locksmiths");
    c.systemName = QStringLiteral("North Campus");
    c.pins = pins;
    c.topMasterTag = topMaster;
    c.date = QStringLiteral("03/15/2024");
    return c;
}

// Returns one key row. The label is padded to 12 characters as stored key IDs are, while the cuts
// keep the exact text passed, trailing blank included.
PatternRow key(const QString& label, const QString& cuts, int position, bool master = false,
               const QString& description = QString(), const QString& department = QString()) {
    PatternRow row;
    row.label = PadCut(label, 12);
    row.cuts = cuts;
    row.position = position;
    row.master = master;
    row.description = description;
    row.department = department;
    return row;
}

// Returns one door. An empty key ID leaves cutsLabel null rather than twelve blanks, which is how
// these tests build doors with no key assignment; any other ID is padded to 12.
ReportDoor door(const QString& label, const QString& keyID, bool keyed = true, bool crosskeyed = false,
                const QString& description = QStringLiteral("Office"),
                const QString& location = QStringLiteral("East")) {
    ReportDoor d;
    d.label = label;
    d.cutsLabel = keyID.isEmpty() ? QString() : PadCut(keyID, 12);
    d.keyed = keyed;
    d.crosskeyed = crosskeyed;
    d.description = description;
    d.location = location;
    return d;
}

// Runs one report on a fresh page and ends the document so the last sheet is closed before Sheets
// splits the page into one list of lines per sheet.
QList<QStringList> print(const std::function<void(PrintedPage&)>& report) {
    PrintedPage page(nullptr, true);
    report(page);
    page.endDocument();
    return Sheets(page);
}

// Gives the index of the first line starting with start, or -1. Callers check for a value above 0
// so that the line before it can be read.
int indexStarting(const QStringList& lines, const QString& start) {
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(start))
            return i;
    }
    return -1;
}

// Counts lines holding the text anywhere; used to count the door, user or rule lines on a sheet.
int countContaining(const QStringList& lines, const QString& text) {
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); }));
}

} // namespace

class TestReportLines : public QObject {
    Q_OBJECT

private slots:
    // UnitNumberValue reads only the number a unit text starts with. Leading blanks and a sign are
    // taken and reading stops at the first other character, so "1A" gives 1 and "5***LOST!" gives
    // 5. No exponent is read ("1E3" gives 1) and no hex prefix, and a text with no leading number
    // gives 0.
    void textRules_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "10" << 10.0;
        QTest::newRow("letters after") << "1A" << 1.0;
        QTest::newRow("lost") << "5***LOST!" << 5.0;
        QTest::newRow("blanks and sign") << "  -3.5x" << -3.5;
        QTest::newRow("no number") << "ABC" << 0.0;
        QTest::newRow("no exponent") << "1E3" << 1.0;
        QTest::newRow("no hex") << "&H10" << 0.0;
    }
    void textRules() {
        QFETCH(QString, unit);
        QFETCH(double, value);
        QCOMPARE(UnitNumberValue(unit), value);
    }

    void keyIDsMatchWhole() {
        // SameKeyID ignores trailing blanks only: "AB" padded to 12 matches "AB", but "AB 1" does
        // not, so an ID never matches another that merely starts with it. A full 12-character ID,
        // with nothing to trim, matches itself.
        QVERIFY(SameKeyID(QStringLiteral("AB          "), QStringLiteral("AB")));
        QVERIFY(!SameKeyID(QStringLiteral("AB 1        "), QStringLiteral("AB")));
        QVERIFY(SameKeyID(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ABCDEFGHIJKL")));
        // IssueDateText turns an eight-digit yyyymmdd number into a month/day/year text after " -
        // ". Both 0 and a null variant give an empty text, so an undated issue prints no date.
        QCOMPARE(IssueDateText(20240315), QStringLiteral(" - 03/15/2024"));
        QCOMPARE(IssueDateText(0), QString());
        QCOMPARE(IssueDateText(QVariant()), QString());
        // KeyColor with 5 pins. A master whose cuts equal the top master tag in the first five
        // positions is green, even though the sixth characters differ (blank against '*'). Another
        // master is cyan, and a key that is not a master is black whatever its cuts.
        QCOMPARE(KeyColor(true, QStringLiteral("13579 "), QStringLiteral("13579*"), 5), PrintColor::Green);
        QCOMPARE(KeyColor(true, QStringLiteral("13246 "), QStringLiteral("13579*"), 5), PrintColor::Cyan);
        QCOMPARE(KeyColor(false, QStringLiteral("13579 "), QStringLiteral("13579*"), 5), PrintColor::Black);
    }

    // 5 pins, top master 13579, master 13246: the mask xx246 opens 57246, not 13247.
    void masterOpensByMask() {
        // MasterMask puts 'x' at each pin where the master's cut equals the top master's and keeps
        // the master's cut elsewhere. 13246 against 13579 agrees only in pins 1 and 2, giving
        // xx246.
        QCOMPARE(MasterMask(QStringLiteral("13246 "), QStringLiteral("13579 "), 5), QStringLiteral("xx246"));
        DoorsByKeyInput in;
        in.context = context();
        in.entries = {PadCut(QStringLiteral("BM1"), 12)};
        in.keys = {key(QStringLiteral("BM1"), QStringLiteral("13246 "), 4, true, QStringLiteral("Block master"))};
        // Only the last three pins of the mask are tested: 57246 has 2, 4, 6 there; 13247 differs
        // at pin 5; "9" is shorter than the mask and matches nothing.
        in.registeredKeys = {{PadCut(QStringLiteral("AA1"), 12), QStringLiteral("57246 ")},
                             {PadCut(QStringLiteral("AA2"), 12), QStringLiteral("13247 ")},
                             {PadCut(QStringLiteral("AA3"), 12), QStringLiteral("9")}};
        // D-2 uses AA2, which the mask does not open, so only D-1 may print. D-1 is crosskeyed so
        // that its '*' marker can be checked.
        in.doors = {door(QStringLiteral("D-2"), QStringLiteral("AA2")),
                    door(QStringLiteral("D-1"), QStringLiteral("AA1"), true, true)};
        PrintedPage page(nullptr, true);
        PrintDoorsByKey(page, in);
        const std::vector<PrintedLine> lines = page.lines();
        const QStringList sheet = Sheets(page).value(0);
        // Exactly one door line prints, the one for D-1.
        QCOMPARE(countContaining(sheet, QStringLiteral(" assigned to key ")), 1);
        const QString doorLine = sheet.filter(QStringLiteral("D-1")).value(0);
        // Door line layout: six blanks, the label followed by '*' for a crosskeyed door, a dot
        // leader, the description, a second leader of 33 dots, then the key ID without its
        // trailing blanks.
        QCOMPARE(doorLine, QStringLiteral("      D-1* ........... Office ") + QString(33, QLatin1Char('.')) +
                               QStringLiteral(" assigned to key AA1"));
        // The heading of a master below the top master uses cyan, the colour KeyColor gives such a
        // master, in bold italic in its first run.
        const PrintedLine* heading = LineWith(lines, QStringLiteral("is a Master Level Key"));
        QVERIFY(heading);
        QCOMPARE(heading->runs.front().style.color, PrintColor::Cyan);
        QVERIFY(heading->runs.front().style.italic && heading->runs.front().style.bold);
        // Key line: four blanks, then the ID, with the description 7 blanks after the 3-character
        // ID.
        QVERIFY(LineWith(lines, QStringLiteral("    BM1") + Blanks(7) +
                                    QStringLiteral("Block master"))); // key line, then the next zone
        QVERIFY(sheet.at(3).contains(QStringLiteral(" Door List Chart - North Campus")));
    }

    // A master whose cuts equal the top master tag gets the grand master heading in green. It
    // lists each door that has a key ID, with the key it is assigned to; D3 has no ID and is left
    // out, and the 12-character ID prints whole.
    void grandMasterListsEveryKeyedDoor() {
        DoorsByKeyInput in;
        in.context = context();
        in.entries = {PadCut(QStringLiteral("GM"), 12)};
        in.keys = {key(QStringLiteral("GM"), QStringLiteral("13579 "), 106, true)};
        in.registeredKeys = {{PadCut(QStringLiteral("A1"), 12), QStringLiteral("11111 ")},
                             {PadCut(QStringLiteral("ABCDEFGHIJKL"), 12), QStringLiteral("22222 ")}};
        in.doors = {door(QStringLiteral("D1"), QStringLiteral("A1")),
                    door(QStringLiteral("D2"), QStringLiteral("ABCDEFGHIJKL")), door(QStringLiteral("D3"), QString())};
        PrintedPage page(nullptr, true);
        PrintDoorsByKey(page, in);
        const QStringList sheet = Sheets(page).value(0);
        QCOMPARE(countContaining(sheet, QStringLiteral(" assigned to key ")), 2);
        QVERIFY(!sheet.filter(QStringLiteral("assigned to key ABCDEFGHIJKL")).isEmpty());
        const PrintedLine* heading =
            LineWith(page.lines(), QStringLiteral("is the Grand Master and will open all doors."));
        QVERIFY(heading);
        QCOMPARE(heading->runs.front().style.color, PrintColor::Green);
    }

    // A change key lists only the doors whose key ID matches its own as a whole. The entries mix a
    // padded ID, an unpadded 12-character ID and an ID with no key row.
    void changeKeyListsItsDoors() {
        DoorsByKeyInput in;
        in.context = context();
        in.entries = {PadCut(QStringLiteral("AB"), 12), QStringLiteral("ABCDEFGHIJKL"),
                      PadCut(QStringLiteral("GONE"), 12)};
        in.keys = {key(QStringLiteral("AB"), QStringLiteral("11111 "), 0, false, QStringLiteral("Offices"),
                       QStringLiteral("SALES")),
                   key(QStringLiteral("AB 1"), QStringLiteral("11112 "), 1, false, QStringLiteral("Other")),
                   key(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("11113 "), 2, false, QStringLiteral("   "))};
        in.doors = {door(QStringLiteral("b-door"), QStringLiteral("AB"), true, true),
                    door(QStringLiteral("A-door"), QStringLiteral("AB")),
                    door(QStringLiteral("C"), QStringLiteral("AB 1")),
                    door(QStringLiteral("L12"), QStringLiteral("ABCDEFGHIJKL"))};
        const QStringList sheet = print([&](PrintedPage& p) { PrintDoorsByKey(p, in); }).value(0);
        // The key heading starts with four blanks and the key ID. An empty line precedes it, so
        // its index must be above 0.
        const int first = indexStarting(sheet, QStringLiteral("    Doors for Key - AB "));
        QVERIFY(first > 0);
        QCOMPARE(sheet.at(first - 1), QString());
        // The heading ends with the key row's description, 35 blanks and its department.
        QVERIFY(sheet.at(first).endsWith(QStringLiteral("Offices") + Blanks(35) + QStringLiteral("SALES")));
        // Doors sort by label with case ignored, so A-door precedes b-door although the input has
        // them the other way round. The crosskeyed door shows '*' in place of the blank after its
        // label.
        QCOMPARE(sheet.at(first + 1), QStringLiteral("    A-door Office East"));
        QCOMPARE(sheet.at(first + 2), QStringLiteral("    b-door*Office East"));
        // Door C belongs to "AB 1", which does not match "AB", so it must not follow AB's doors.
        QVERIFY(!sheet.at(first + 3).contains(QStringLiteral("    C ")));
        QVERIFY(!sheet.filter(QStringLiteral("Doors for Key - ABCDEFGHIJKL")).isEmpty());
        // The sheet must hold a run of at least 40 underscores; the 12-character key here has a
        // description of blanks only.
        QVERIFY(!sheet.filter(QString(63, QLatin1Char('_')).left(40)).isEmpty());
        QVERIFY(!sheet.filter(QStringLiteral("    L12 Office East")).isEmpty());
        // A key no longer in the system prints under its own ID with empty texts, as a change key.
        QVERIFY(!sheet.filter(QRegularExpression(QStringLiteral("^    Doors for Key - GONE$"))).isEmpty());
    }

    // The page breaks after the 62nd counted line and repeats the key's heading.
    void doorListBreaks_data() {
        QTest::addColumn<bool>("unkeyed");
        QTest::newRow("doors by key") << false;
        QTest::newRow("unkeyed doors") << true;
    }
    void doorListBreaks() {
        QFETCH(bool, unkeyed);
        DoorsByKeyInput in;
        in.context = context();
        in.unkeyedOnly = unkeyed;
        in.entries = {PadCut(QStringLiteral("K1"), 12)};
        in.keys = {key(QStringLiteral("K1"), QStringLiteral("11111 "), 0, false, QStringLiteral("Doors"),
                       QStringLiteral("OPS"))};
        // Sixty unkeyed doors D001 to D060, zero-padded so that every label starts with "D0" and
        // the labels sort in number order. One keyed door follows, to tell the two modes apart.
        for (int i = 1; i <= 60; ++i)
            in.doors.push_back(
                door(QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("K1"), false));
        in.doors.push_back(door(QStringLiteral("KEYED"), QStringLiteral("K1"), true));
        const QList<QStringList> sheets = print([&](PrintedPage& p) { PrintDoorsByKey(p, in); });
        QCOMPARE(sheets.size(), 2);
        // D001 to D053 fit on sheet 1 after the page header and key heading. The sheet then closes
        // with a rule made of one blank and 93 underscores.
        QCOMPARE(countContaining(sheets[0], QStringLiteral("    D0")), 53); // 7 + 2 + 53 = 62
        QCOMPARE(sheets[0].last(), QStringLiteral(" ") + QString(93, QLatin1Char('_')));
        // Sheet 2 repeats the title, with "UnKeyed" in front when only unkeyed doors print.
        QVERIFY(sheets[1].at(3).contains(unkeyed ? QStringLiteral("UnKeyed Doors by Key List - North Campus")
                                                 : QStringLiteral("Doors by Key List - North Campus")));
        const QString heading = sheets[1].filter(QStringLiteral("K1 ")).value(0);
        // Only the unkeyed list marks the repeated key heading with " Cont".
        QCOMPARE(heading.endsWith(QStringLiteral(" Cont")), unkeyed);
        QCOMPARE(countContaining(sheets[1], QStringLiteral("    D0")), 7);
        // The keyed door prints in the full list and never in the unkeyed one.
        QCOMPARE(countContaining(sheets[0] + sheets[1], QStringLiteral("KEYED")), unkeyed ? 0 : 1);
    }

    // The Unassigned entry of the unkeyed list gathers doors that are not keyed and have no key
    // ID, whether the ID is null or twelve blanks. A keyed door without an ID is left out, and a
    // door with an ID prints under its key.
    void unassignedDoors() {
        DoorsByKeyInput in;
        in.context = context();
        in.unkeyedOnly = true;
        in.entries = {PadCut(QStringLiteral("K1"), 12), UnassignedEntry};
        in.keys = {key(QStringLiteral("K1"), QStringLiteral("11111 "), 0, false, QStringLiteral("Doors"),
                       QStringLiteral("OPS"))};
        in.doors = {door(QStringLiteral("E1"), QString(), false),
                    door(QStringLiteral("E2"), QStringLiteral("            "), false),
                    door(QStringLiteral("E3"), QString(), true),
                    door(QStringLiteral("E4"), QStringLiteral("K1"), false)};
        PrintedPage page(nullptr, true);
        PrintDoorsByKey(page, in);
        const QStringList sheet = Sheets(page).value(0);
        const QString heading = sheet.filter(QStringLiteral("UnKeyed Doors - Unassigned")).value(0);
        // Heading layout: the title, 12 blanks, then the fixed description padded to 40 and
        // trimmed, so nothing follows it on the line.
        QCOMPARE(heading, QStringLiteral("    UnKeyed Doors - Unassigned") + Blanks(12) +
                              PadCut(QStringLiteral("Doors not yet assigned to a Key I.D."), 40).trimmed());
        // E1 and E2 under Unassigned and E4 under K1 make three door lines; E3 is keyed and
        // absent.
        QCOMPARE(countContaining(sheet, QStringLiteral("    E")), 3);
        QVERIFY(sheet.filter(QStringLiteral("E3")).isEmpty());
        // Unassigned door lines print in blue.
        QCOMPARE(LineWith(page.lines(), QStringLiteral("    E1"))->runs.front().style.color, PrintColor::Blue);
    }

    // UnitsInPrintOrder sorts by UnitNumberValue, not by text: "1A" (1), then "2", then "10",
    // where a text sort would put "10" first.
    void unitsPrintInNumberOrder() {
        QCOMPARE(UnitsInPrintOrder({QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("1A")}),
                 QStringList({QStringLiteral("1A"), QStringLiteral("2"), QStringLiteral("10")}));
        // Units of one number keep their issue order, whichever comes first.
        QCOMPARE(UnitsInPrintOrder({QStringLiteral("3.0"), QStringLiteral("3"), QStringLiteral("1")}),
                 QStringList({QStringLiteral("1"), QStringLiteral("3.0"), QStringLiteral("3")}));
        // The same units with the two 3-valued ones swapped keep their input order, so the sort is
        // stable.
        QCOMPARE(UnitsInPrintOrder({QStringLiteral("3"), QStringLiteral("3.0"), QStringLiteral("1")}),
                 QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3.0")}));
        // NONE has a key entry but no units, so it must give no page.
        KeyIssueChartInput in;
        in.context = context();
        in.entries = {PadCut(QStringLiteral("K1"), 12), PadCut(QStringLiteral("NONE"), 12)};
        // The description holds a CR LF pair, which prints as two blanks on the heading line.
        in.keys = {key(QStringLiteral("K1"), QStringLiteral("11111 "), 0, false, QStringLiteral("Office\r\nwing"),
                       QStringLiteral("OPS"))};
        // Units arrive out of order; the two with '***' suffixes count as 7 and 5.
        for (const char* unit : {"10", "7***Returned!", "5***LOST!", "2", "1A"})
            in.units.push_back({PadCut(QStringLiteral("K1"), 12), QLatin1String(unit)});
        // Unit 2 is issued with a date to a user that has a user row; unit 10 is issued, without a
        // date, to an ID that has none.
        in.issued = {{PadCut(QStringLiteral("K1"), 12), QStringLiteral("2"), QStringLiteral("U7"), 20240315},
                     {PadCut(QStringLiteral("K1"), 12), QStringLiteral("10"), QStringLiteral("NOBODY"), 0}};
        in.keyUsers = {
            {QStringLiteral("U7"), QStringLiteral("SMITH"), QStringLiteral("JOHN"), QStringLiteral("SALES")}};
        const QList<QStringList> sheets = print([&](PrintedPage& p) { PrintKeyIssueChart(p, in); });
        QCOMPARE(sheets.size(), 1); // NONE has no units: no page
        const QStringList& s = sheets[0];
        QVERIFY(s.at(3).endsWith(QStringLiteral("Key Issue Chart - North Campus - Key K1")));
        QVERIFY(s.at(4).contains(QStringLiteral("Office  wing")));
        const QStringList entries = s.filter(QRegularExpression(QStringLiteral("^ {1,5}\\S")));
        QStringList units;
        // Picks the unit lines by how they start: a unit with an issue row starts after five
        // blanks, a unit without one after a single blank.
        for (const QString& line : s) {
            if (line.startsWith(QLatin1String(" 1A")) || line.startsWith(QLatin1String("     2 ")) ||
                line.startsWith(QLatin1String(" 5***")) || line.startsWith(QLatin1String(" 7***")) ||
                line.startsWith(QLatin1String("     10")))
                units << line;
        }
        QCOMPARE(units.size(), 5);
        QCOMPARE(units[0], QStringLiteral(" 1A"));
        // Issued unit with a known user: the unit after five blanks, then 10 blanks, the user ID
        // padded to 8, 3 blanks, the name padded to 20, and the date text.
        QCOMPARE(units[1], QStringLiteral("     2          U7         SMITH JOHN           - 03/15/2024"));
        // Units without an issue row print their whole text after one blank, suffix included.
        QCOMPARE(units[2], QStringLiteral(" 5***LOST!"));
        QCOMPARE(units[3], QStringLiteral(" 7***Returned!"));
        // Unit 10 has an issue row but its user is unknown, so it prints after five blanks with
        // nothing after it.
        QCOMPARE(units[4], QStringLiteral("     10"));
        Q_UNUSED(entries);
    }

    // A chart is given the rows of the whole system: each listed key finds its own key row (the last of its key ID),
    // units, assignments (key IDs matched without trailing blanks) and holders (the first user of an ID), whichever
    // other keys are listed with it; K10 is not K1.
    void keyIssueChartOfListedKeys_data() {
        // Each row lists keys in the order the chart is asked for. Rows include K9, which has no
        // units, and K10, whose ID starts like K1.
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("K1 alone") << QStringList{QStringLiteral("K1")};
        QTest::newRow("K1 after K2 and K10")
            << QStringList{QStringLiteral("K2"), QStringLiteral("K10"), QStringLiteral("K1")};
        QTest::newRow("K10 alone") << QStringList{QStringLiteral("K10")};
        QTest::newRow("K2 and a key without units") << QStringList{QStringLiteral("K9"), QStringLiteral("K2")};
    }
    void keyIssueChartOfListedKeys() {
        QFETCH(QStringList, listed);
        // Builds the expected line for an issued unit 1. Trailing blanks are trimmed, so an empty
        // date leaves nothing after the padded name.
        const auto holderLine = [](const QString& tmID, const QString& name, const QString& date) {
            return TrimTrailingBlanks(QStringLiteral("     1") + Blanks(10) + PadCut(tmID, 8) + Blanks(3) +
                                      PadCut(name, 20) + date);
        };
        struct Expected {
            QString heading;
            QStringList lines;
        };
        // Expected heading text and lines in order, per key. K1 takes Front office, the
        // description of its last key row; its unit 1 shows holder and date and unit 2 follows
        // bare. K10's unit is issued without a date.
        const QHash<QString, Expected> expected{
            {QStringLiteral("K1"),
             {QStringLiteral("Front office"),
              {holderLine(QStringLiteral("U1"), QStringLiteral("FIRST ANN"), QStringLiteral(" - 03/15/2024")),
               QStringLiteral(" 2")}}},
            {QStringLiteral("K2"),
             {QStringLiteral("Store"),
              {holderLine(QStringLiteral("U2"), QStringLiteral("JONES AL"), QStringLiteral(" - 03/16/2024"))}}},
            {QStringLiteral("K10"),
             {QStringLiteral("Annex"), {holderLine(QStringLiteral("U1"), QStringLiteral("FIRST ANN"), QString())}}}};
        KeyIssueChartInput in;
        in.context = context();
        for (const QString& id : listed)
            in.entries << PadCut(id, 12);
        // K1 has two key rows. Only the last carries the OPS department, so OPS must appear on
        // K1's heading and on no other.
        in.keys = {key(QStringLiteral("K1"), QStringLiteral("11111 "), 0, false, QStringLiteral("Old office")),
                   key(QStringLiteral("K2"), QStringLiteral("22222 "), 1, false, QStringLiteral("Store")),
                   key(QStringLiteral("K10"), QStringLiteral("33333 "), 2, false, QStringLiteral("Annex")),
                   key(QStringLiteral("K1"), QStringLiteral("11111 "), 0, false, QStringLiteral("Front office"),
                       QStringLiteral("OPS"))};
        // K1's unit 1 uses the unpadded ID, as does K1's issue row below, so both must still be
        // found for the padded entry.
        in.units = {{PadCut(QStringLiteral("K1"), 12), QStringLiteral("2")},
                    {PadCut(QStringLiteral("K2"), 12), QStringLiteral("1")},
                    {QStringLiteral("K1"), QStringLiteral("1")},
                    {PadCut(QStringLiteral("K10"), 12), QStringLiteral("1")}};
        in.issued = {{PadCut(QStringLiteral("K2"), 12), QStringLiteral("1"), QStringLiteral("U2"), 20240316},
                     {QStringLiteral("K1"), QStringLiteral("1"), QStringLiteral("U1"), 20240315},
                     {PadCut(QStringLiteral("K10"), 12), QStringLiteral("1"), QStringLiteral("U1"), 0}};
        // U1 has two user rows. Only the name from the first prints, and the second must never
        // show.
        in.keyUsers = {{QStringLiteral("U2"), QStringLiteral("JONES"), QStringLiteral("AL"), QString()},
                       {QStringLiteral("U1"), QStringLiteral("FIRST"), QStringLiteral("ANN"), QString()},
                       {QStringLiteral("U1"), QStringLiteral("SECOND"), QStringLiteral("BOB"), QString()}};
        const QList<QStringList> sheets = print([&](PrintedPage& p) { PrintKeyIssueChart(p, in); });
        // K9 has no units and so gets no sheet; each other listed key gets one sheet, in listed
        // order.
        QStringList printed = listed;
        printed.removeAll(QStringLiteral("K9"));
        QCOMPARE(sheets.size(), printed.size());
        for (int i = 0; i < printed.size(); ++i) {
            const QStringList& sheet = sheets[i];
            const Expected& key = expected[printed[i]];
            QVERIFY2(sheet.at(3).endsWith(QStringLiteral(" - Key ") + printed[i]), qPrintable(sheet.at(3)));
            QVERIFY2(sheet.at(4).contains(key.heading), qPrintable(sheet.at(4)));
            QCOMPARE(sheet.at(4).contains(QStringLiteral("OPS")), printed[i] == QStringLiteral("K1"));
            int at = -1;
            // Each expected line must appear as a whole line after the one before it. Starting at
            // -1 makes a missing line fail too, since indexOf then returns -1.
            for (const QString& line : key.lines) {
                const int found = int(sheet.indexOf(line));
                QVERIFY2(found > at, qPrintable(line + QStringLiteral("\n") + sheet.join(QLatin1Char('\n'))));
                at = found;
            }
            QVERIFY(sheet.filter(QStringLiteral("SECOND")).isEmpty());
        }
    }

    // 30 units never issued: 28 entries and the closing rule, then 2 entries and 26 fill lines; with or without
    // assignment rows in the system.
    void keyIssuePages_data() {
        QTest::addColumn<bool>("assignments");
        QTest::newRow("system with assignment rows") << true;
        QTest::newRow("system without assignment rows") << false;
    }
    void keyIssuePages() {
        QFETCH(bool, assignments);
        KeyIssueChartInput in;
        in.context = context();
        in.entries = {PadCut(QStringLiteral("K1"), 12)};
        // Thirty units of K1, none of them issued.
        for (int i = 1; i <= 30; ++i)
            in.units.push_back({PadCut(QStringLiteral("K1"), 12), QString::number(i)});
        // In the first row the system also has an issue row for another key, which must not change
        // the layout.
        if (assignments)
            in.issued = {{PadCut(QStringLiteral("OTHER"), 12), QStringLiteral("1"), QStringLiteral("U1"), 0}};
        PrintedPage page(nullptr, true);
        PrintKeyIssueChart(page, in);
        page.endDocument();
        const QList<QStringList> sheets = Sheets(page);
        QCOMPARE(sheets.size(), 2);
        const auto unitLines = [](const QStringList& lines) {
            // Unissued unit lines are one blank and the unit digits.
            return int(lines.filter(QRegularExpression(QStringLiteral("^ \\d+$"))).size());
        };
        QCOMPARE(unitLines(sheets[0]), 28);
        QCOMPARE(sheets[0].last(), QStringLiteral(" ") + QString(93, QLatin1Char('_')));
        QCOMPARE(unitLines(sheets[1]), 2);
        // The title line of sheet 2 starts after 22 blanks.
        QVERIFY(sheets[1].at(3).startsWith(Blanks(14 + 8) + QStringLiteral("Key Issue Chart")));
        // Fill entries are an empty line and an underlined line of blanks each.
        int fills = 0;
        // Counts fill entries on sheet 2 (the sheet field counts from 1) by their underlined line,
        // a single run of 96 blanks. 2 units and 26 fills make the 28 entries a sheet holds.
        for (const PrintedLine& line : page.lines()) {
            if (line.sheet == 2 && line.runs.size() == 1 && line.runs.front().text == Blanks(96) &&
                line.runs.front().style.underline)
                ++fills;
        }
        QCOMPARE(fills, 26);
    }

    void byUserLines() {
        KeyIssueByUserInput in;
        // This tag ends in '*', so the GM key below can match it only through the 5-pin limit.
        in.context = context(5, QStringLiteral("13579*"));
        // Two users share a name under IDs 20 and 30; user 100 holds two keys.
        in.users = {{QStringLiteral("SMITH JOHN"), QStringLiteral("20")},
                    {QStringLiteral("ADAMS ANN"), QStringLiteral("100")},
                    {QStringLiteral("SMITH JOHN"), QStringLiteral("30")}};
        // GM unit 123456 goes to user 20; CK unit 7 and BM unit 9 go to user 100 in that order; XX
        // has no key row.
        in.issued = {{PadCut(QStringLiteral("GM"), 12), QStringLiteral("123456"), QStringLiteral("20"), {}},
                     {PadCut(QStringLiteral("CK"), 12), QStringLiteral("7"), QStringLiteral("100"), {}},
                     {PadCut(QStringLiteral("BM"), 12), QStringLiteral("9"), QStringLiteral("100"), {}},
                     {PadCut(QStringLiteral("XX"), 12), QStringLiteral("1"), QStringLiteral("30"), {}}};
        in.keys = {key(QStringLiteral("GM"), QStringLiteral("13579 "), 106, true),
                   key(QStringLiteral("BM"), QStringLiteral("13246 "), 4, true),
                   key(QStringLiteral("CK"), QStringLiteral("11111 "), 0, false)};
        PrintedPage page(nullptr, true);
        PrintKeyIssueByUser(page, in);
        page.endDocument();
        const QStringList sheet = Sheets(page).value(0);
        const int first = indexStarting(sheet, QStringLiteral("    100 "));
        QVERIFY(first > 0);
        // User line: four blanks, the padded ID, the name, then the first key and its unit. BM
        // precedes CK although it was issued after it, so a user's keys print sorted by key ID.
        QCOMPARE(sheet.at(first), QStringLiteral("    100         ADAMS ANN") + Blanks(26) + QStringLiteral("BM") +
                                      Blanks(19) + QStringLiteral("9"));
        // Further keys of the same user print with the first 51 columns blank.
        QCOMPARE(sheet.at(first + 1), Blanks(51) + QStringLiteral("CK") + Blanks(19) + QStringLiteral("7"));
        const QString smith = sheet.filter(QRegularExpression(QStringLiteral("^    20 "))).value(0);
        // A six-character unit starts at index 72 and is printed whole.
        QCOMPARE(smith.indexOf(QStringLiteral("123456")), 72);             // the whole unit from column 73
        // Two users with one name print as two entries, each once.
        QCOMPARE(countContaining(sheet, QStringLiteral("SMITH JOHN")), 2); // same-named users both print, once each
        const std::vector<PrintedLine> lines = page.lines();
        // The run at column 52 carries the key's colour: GM is green, the master BM cyan, CK
        // black. XX has no key row and prints cyan and bold.
        QCOMPARE(LineWith(lines, QStringLiteral("123456"))->runAt(52)->style.color, PrintColor::Green);
        QCOMPARE(LineWith(lines, QStringLiteral("ADAMS"))->runAt(52)->style.color, PrintColor::Cyan);
        QCOMPARE(LineWith(lines, QStringLiteral("CK  "))->runAt(52)->style.color, PrintColor::Black);
        QCOMPARE(LineWith(lines, QStringLiteral("XX  "))->runAt(52)->style.color, PrintColor::Cyan);
        QVERIFY(LineWith(lines, QStringLiteral("XX  "))->runAt(52)->style.bold);
        // The run at column 5 of a user line, where the user ID stands, is red.
        QCOMPARE(LineWith(lines, QStringLiteral("ADAMS"))->runAt(5)->style.color, PrintColor::Red);
    }

    void byUserPages_data() {
        // Rows give users, units per user, the sheets expected, and the pairs of a rule and an
        // empty line that close the last sheet.
        QTest::addColumn<int>("users");
        QTest::addColumn<int>("unitsEach");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("fillPairsOnLast");
        QTest::newRow("one user, 10 units") << 1 << 10 << 1 << 22;
        QTest::newRow("26 one-unit users fill page 1") << 26 << 1 << 2 << 27;
        QTest::newRow("no units") << 1 << 0 << 1 << 27;
    }
    void byUserPages() {
        QFETCH(int, users);
        QFETCH(int, unitsEach);
        QFETCH(int, sheets);
        QFETCH(int, fillPairsOnLast);
        KeyIssueByUserInput in;
        in.context = context();
        for (int u = 0; u < users; ++u) {
            // Zero-padded IDs keep names and IDs in number order.
            const QString id = QStringLiteral("%1").arg(u, 3, 10, QLatin1Char('0'));
            in.users << ChosenKeyUser{QStringLiteral("USER %1").arg(id), id};
            for (int k = 0; k < unitsEach; ++k)
                in.issued.push_back({PadCut(QStringLiteral("K1"), 12), QString::number(k + 1), id, {}});
        }
        const QList<QStringList> printed = print([&](PrintedPage& p) { PrintKeyIssueByUser(p, in); });
        QCOMPARE(printed.size(), sheets);
        const QString rule = QStringLiteral(" ") + QString(93, QLatin1Char('_'));
        const QStringList& last = printed.last();
        int trailingRules = 0;
        // Walks back from the second-last line two lines at a time while each pair is a rule
        // followed by an empty line, counting the fill pairs at the end of the sheet.
        for (int i = int(last.size()) - 2; i >= 0 && last.at(i) == rule && last.at(i + 1).isEmpty(); i -= 2)
            ++trailingRules;
        QCOMPARE(trailingRules, fillPairsOnLast);
    }

    // 40 users without units: 28 on page 1, then 12 and 16 fill pairs.
    void byDepartmentPages() {
        KeyIssueByDepartmentInput in;
        in.context = context();
        in.departments = {QStringLiteral("SALES")};
        // Forty users whose department has trailing blanks still belong to SALES. The user stored
        // as lower-case sales is never printed, so the department match ignores trailing blanks
        // but not case.
        for (int u = 0; u < 40; ++u)
            in.keyUsers.push_back(
                {QString::number(u), QStringLiteral("USER"), QString::number(u), QStringLiteral("SALES  ")});
        in.keyUsers.push_back(
            {QStringLiteral("X"), QStringLiteral("OTHER"), QStringLiteral("ONE"), QStringLiteral("sales")});
        const QList<QStringList> sheets = print([&](PrintedPage& p) { PrintKeyIssueByDepartment(p, in); });
        QCOMPARE(sheets.size(), 2);
        // Sheet 1 holds 28 users and sheet 2 the other 12.
        QCOMPARE(countContaining(sheets[0], QStringLiteral(" USER ")), 28);
        QCOMPARE(countContaining(sheets[1], QStringLiteral(" USER ")), 12);
        // Sheet 2 opens with a continued department heading.
        QVERIFY(sheets[1].contains(QStringLiteral("    SALES . . . Continued")));
        // Each user and each fill entry on sheet 2 has a rule indented by five blanks: 12 users
        // and 16 fills.
        QCOMPARE(countContaining(sheets[1], QStringLiteral("     ") + QString(93, QLatin1Char('_'))), 12 + 16);
        QCOMPARE(countContaining(sheets[0] + sheets[1], QStringLiteral("OTHER")), 0);
    }

    void departmentKeyLines() {
        KeyIssueByDepartmentInput in;
        in.context = context(5, QStringLiteral("13579*"));
        in.departments = {QStringLiteral("OPS")};
        in.keyUsers = {{QStringLiteral("7"), QStringLiteral("LEE"), QStringLiteral("AMY"), QStringLiteral("OPS")}};
        // NOKEY is issued to the user but has no key row.
        in.issued = {{PadCut(QStringLiteral("GM"), 12), QStringLiteral("1"), QStringLiteral("7"), {}},
                     {PadCut(QStringLiteral("NOKEY"), 12), QStringLiteral("2"), QStringLiteral("7"), {}}};
        // The description carries a CR LF pair and trailing blanks.
        in.keys = {key(QStringLiteral("GM"), QStringLiteral("13579 "), 106, true, QStringLiteral("Top\r\nmaster  "))};
        PrintedPage page(nullptr, true);
        PrintKeyIssueByDepartment(page, in);
        page.endDocument();
        const std::vector<PrintedLine> lines = page.lines();
        const PrintedLine* line = LineWith(lines, QStringLiteral("GM"));
        QVERIFY(line);
        // Key line: 12 blanks, the 12-wide key ID, two blanks, the unit, " - ", then the
        // description with CR LF as two blanks and its trailing blanks dropped.
        QCOMPARE(line->text(), Blanks(12) + PadCut(QStringLiteral("GM"), 12) + QStringLiteral("  1 - Top  master"));
        // GM matches the top master tag in 5 pins and prints green.
        QCOMPARE(line->runs.front().style.color, PrintColor::Green);
        // An issued key with no key row prints nothing on this chart, unlike the by-user chart,
        // which prints XX.
        QVERIFY(!LineWith(page.lines(), QStringLiteral("NOKEY")));
        // User line: the ID after eight blanks, then the name.
        QVERIFY(LineWith(page.lines(), QStringLiteral("        7            LEE AMY")));
    }

    void hardwareChart() {
        DoorChartInput in;
        in.context = context();
        in.hardwareTypes = {QStringLiteral("Lever"), QStringLiteral("Panic")};
        // Thirty Lever doors, L01 to L30, none with a key ID.
        for (int i = 1; i <= 30; ++i)
            in.doors.push_back(door(QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')), QString()));
        for (ReportDoor& d : in.doors)
            d.hardware = QStringLiteral("Lever");
        // Two Panic doors follow: one with a CR LF inside its description, one with CR LF at the
        // very start.
        ReportDoor main =
            door(QStringLiteral("M1"), QString(), true, false, QStringLiteral("MAIN ENTRANCE\r\neast side"));
        main.hardware = QStringLiteral("Panic");
        in.doors.push_back(main);
        ReportDoor second = door(QStringLiteral("M2"), QString(), true, false, QStringLiteral("\r\nleading break"));
        second.hardware = QStringLiteral("Panic");
        in.doors.push_back(second);
        PrintedPage page(nullptr, true);
        PrintDoorChart(page, in);
        page.endDocument();
        const QList<QStringList> sheets = Sheets(page);
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[0].at(4), Blanks(42) + QStringLiteral("Page #  1") + Blanks(11) + QStringLiteral("03/15/2024"));
        QCOMPARE(sheets[1].at(4), Blanks(42) + QStringLiteral("Page #  2") + Blanks(11) + QStringLiteral("03/15/2024"));
        // Sheet 1 fits 27 Lever doors; the other 3 follow a continued heading on sheet 2, where
        // the Panic doors also print.
        QCOMPARE(countContaining(sheets[0], QStringLiteral("              L")), 27);
        QVERIFY(sheets[1].contains(QStringLiteral("Lever  continued.")));
        QCOMPARE(countContaining(sheets[1], QStringLiteral("              L")), 3);
        // Door line under the type heading: 14 blanks, the label padded to 14 columns, then the
        // description.
        QCOMPARE(sheets[0].at(sheets[0].indexOf(QStringLiteral("Lever")) + 1),
                 Blanks(14) + QStringLiteral("L01") + Blanks(11) + QStringLiteral("Office"));
        // A description stops at its first CR LF, so only the text before it prints on the door
        // line.
        QVERIFY(sheets[1].contains(Blanks(14) + QStringLiteral("M1") + Blanks(12) + QStringLiteral("MAIN ENTRANCE")));
        // A CR LF at the very start prints as two blanks, followed by the text after it.
        QVERIFY(sheets[1].contains(Blanks(14) + QStringLiteral("M2") + Blanks(12) + QStringLiteral("  leading break")));
        // The location prints on a line of its own at column 43, in cyan.
        const PrintedLine* location = LineWith(page.lines(), Blanks(42) + QStringLiteral("East"));
        QVERIFY(location);
        QCOMPARE(location->runs.front().style.color, PrintColor::Cyan);
    }

    // Each report given no entries writes no line at all, not even a header. The door chart gets a
    // context but empty hardware types and doors.
    void emptyPrintListsPrintNothing() {
        PrintedPage page(nullptr, true);
        PrintDoorChart(page, DoorChartInput{{}, {}, context()});
        PrintDoorsByKey(page, DoorsByKeyInput{});
        PrintKeyIssueByUser(page, KeyIssueByUserInput{});
        PrintKeyIssueByDepartment(page, KeyIssueByDepartmentInput{});
        PrintKeyIssueChart(page, KeyIssueChartInput{});
        QVERIFY(page.lines().empty());
    }
};

// A test main without a GUI application is enough, since the reports print only to text.
QTEST_GUILESS_MAIN(TestReportLines)
#include "tst_reportlines.moc"
