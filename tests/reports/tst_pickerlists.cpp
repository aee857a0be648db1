/*
 * Checks how each key picker lists a shared set of keys, what Add To and Add All put on the print
 * list, how lines read and are searched, and how hardware, departments and key users are listed,
 * counted and ordered. Each test builds a PickerSource, gets the listed lines from AvailableLines,
 * and then passes them, or the same source, to PrintEntryFor, AllPrintEntries, SearchedLines or
 * HoldsEntry. Identities are compared with their trailing blanks trimmed.
 */
#include "common/FixedWidthText.h"
#include "reports/PickerLists.h"

#include <QtTest>

namespace {

// Builds a key row whose label is padded or cut to 12 places. An empty label stays empty, so it is
// a different row from the all-blank label "   ", which becomes 12 blanks.
PatternRow key(const QString& label, int position, bool master, const QString& description = QString()) {
    PatternRow row;
    row.label = label.isEmpty() ? label : PadCut(label, 12);
    row.position = position;
    row.master = master;
    row.description = description;
    return row;
}

// Nine keys: labels starting beyond ASCII, positions 100 and 101, a master at 80, an empty and a
// blank label, and "AB" twice, once with a description that holds a line break. The expected lists
// in the data rows show how each picker treats each of them.
PickerSource keys() {
    PickerSource source;
    source.keys = {
        key(QStringLiteral("éZZZ1"), 5, false),  key(QStringLiteral("éA"), 6, false),
        key(QStringLiteral("C100"), 100, false), key(QStringLiteral("C101"), 101, false),
        key(QStringLiteral("M80"), 80, true),    key(QString(), 7, false),
        key(QStringLiteral("   "), 8, false),    key(QStringLiteral("AB"), 9, false, QStringLiteral("Two\r\nlines")),
        key(QStringLiteral("AB"), 10, false)};
    return source;
}

// Trims the padding so 12-place labels compare equal to plain strings such as "AB".
QStringList identities(const QList<PickerLine>& lines) {
    QStringList ids;
    for (const PickerLine& line : lines)
        ids << TrimTrailingBlanks(line.identity);
    return ids;
}

} // namespace

class TestPickerLists : public QObject {
    Q_OBJECT

private slots:
    // Which keys each key picker lists, lets Add To take and Add All add.
    void reservedLabelsPositionsAndMasters_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("addedByAddTo");
        QTest::addColumn<QStringList>("addedByAll");
        // Doors by key lists both "AB" rows and "éA", and Add To takes all six lines. Add All
        // gives only four: "AB" once and no "éA".
        QTest::newRow("doors by key") << int(PickerKind::DoorsByKey)
                                      << QStringList{"AB", "AB", "C100", "C101", "M80", "éA"}
                                      << QStringList{"AB", "AB", "C100", "C101", "M80", "éA"}
                                      << QStringList{"AB", "C100", "C101", "M80"};
        // Unkeyed doors lists an "Unassigned" line that no label in keys() spells out. Add To
        // skips "éZZZ1" although it is listed, and Add All adds "C101" although it is not listed.
        QTest::newRow("unkeyed doors") << int(PickerKind::UnkeyedDoors)
                                       << QStringList{"AB", "AB", "C100", "Unassigned", "éA", "éZZZ1"}
                                       << QStringList{"AB", "AB", "C100", "Unassigned", "éA"}
                                       << QStringList{"AB", "C100", "C101", "Unassigned"};
        // The key issue chart lists neither label that starts with "é", yet Add All adds both of
        // them.
        QTest::newRow("key issue chart") << int(PickerKind::KeyIssueChart)
                                         << QStringList{"AB", "AB", "C100", "C101", "M80"}
                                         << QStringList{"AB", "AB", "C100", "C101", "M80"}
                                         << QStringList{"AB", "C100", "C101", "M80", "éA", "éZZZ1"};
    }
    void reservedLabelsPositionsAndMasters() {
        QFETCH(int, kind);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, addedByAddTo);
        QFETCH(QStringList, addedByAll);
        // The data rows carry the picker as an int, which is cast back here.
        const PickerKind picker = static_cast<PickerKind>(kind);
        const QList<PickerLine> lines = AvailableLines(picker, keys());
        QCOMPARE(identities(lines), listed);
        QStringList added;
        for (const PickerLine& line : lines) {
            // An empty optional means Add To takes nothing for that line. The added identities
            // keep the listed order.
            if (const std::optional<PickerLine> entry = PrintEntryFor(picker, line))
                added << TrimTrailingBlanks(entry->identity);
        }
        QCOMPARE(added, addedByAddTo);
        // Add All works from a fresh source, not from the listed lines.
        QCOMPARE(identities(AllPrintEntries(picker, keys())), addedByAll);
    }

    void keyLinesAndSearch() {
        const QList<PickerLine> lines = AvailableLines(PickerKind::DoorsByKey, keys());
        // lines[1] is the "AB" row with the description. The label fills 12 places, and the CR and
        // the LF each print as one blank.
        QCOMPARE(lines[1].text, QStringLiteral("AB          Two  lines"));
        // The search ignores case: "c1" finds "C100" and "C101".
        QCOMPARE(identities(SearchedLines(PickerKind::DoorsByKey, lines, QStringLiteral("c1"))),
                 QStringList({"C100", "C101"}));
        // A 13-character search, longer than the 12-place label, matches nothing.
        QVERIFY(SearchedLines(PickerKind::DoorsByKey, lines, QStringLiteral("ABCDEFGHIJKLM")).isEmpty());
        // A leading blank in the search is not trimmed, so " AB" finds nothing.
        QVERIFY(SearchedLines(PickerKind::DoorsByKey, lines, QStringLiteral(" AB")).isEmpty());
        // The same key ID twice is one print entry.
        QList<PickerLine> printList{*PrintEntryFor(PickerKind::DoorsByKey, lines[0])};
        // Both "AB" lines give the same key ID, so the second entry counts as already held.
        QVERIFY(HoldsEntry(PickerKind::DoorsByKey, printList, *PrintEntryFor(PickerKind::DoorsByKey, lines[1])));
    }

    void hardwareAndDepartments() {
        PickerSource source;
        // The hardware types include a duplicate, a case variant, an empty type and one with a
        // leading blank.
        for (const char* type : {"Lever", "LEVER", "Lever", "", " Blank", "Deadbolt"}) {
            ReportDoor door;
            door.hardware = QLatin1String(type);
            source.doors.push_back(door);
        }
        source.departments = {QStringLiteral("ZETA"), QStringLiteral("alpha"), QStringLiteral(" hidden"), QString(),
                              QStringLiteral("Beta"), QStringLiteral("alpha")};
        // Only "Deadbolt", "Lever" and "LEVER" are listed, each once. The duplicate collapses, the
        // empty and leading-blank types are dropped, and "Lever" and "LEVER" stay apart.
        QCOMPARE(identities(AvailableLines(PickerKind::Hardware, source)), QStringList({"Deadbolt", "Lever", "LEVER"}));
        QCOMPARE(identities(AllPrintEntries(PickerKind::Hardware, source)),
                 QStringList({"Deadbolt", "Lever", "LEVER"}));
        // Counting is case-sensitive: "Lever" matches two doors, giving "There are 2" and the
        // plural "Levers", while "LEVER" gives "There is 1".
        QCOMPARE(CountOfHardware(source.doors, QStringLiteral("Lever")).number, QStringLiteral("There are 2"));
        QCOMPARE(CountOfHardware(source.doors, QStringLiteral("Lever")).type, QStringLiteral("Levers"));
        QCOMPARE(CountOfHardware(source.doors, QStringLiteral("LEVER")).number, QStringLiteral("There is 1"));
        // Departments are deduplicated, the empty and leading-blank names are dropped, and the
        // rest are ordered regardless of case: alpha, Beta, ZETA.
        QCOMPARE(identities(AllPrintEntries(PickerKind::Departments, source)), QStringList({"alpha", "Beta", "ZETA"}));
        QList<PickerLine> list;
        for (const char* text : {"ZETA", "alpha", "Beta"})
            list.insert(SortedPosition(list, QLatin1String(text)), PickerLine{QLatin1String(text), {}, {}});
        QCOMPARE(identities(list).size(), 3);
        QCOMPARE(list[0].text + list[1].text + list[2].text, QStringLiteral("alphaBetaZETA"));
    }

    // Key users are lines of a 24-character name column and the department; each user is one entry by identity.
    void keyUsers() {
        // Five users are given but only four lines come out. User 23 has a leading-blank last name
        // and no department.
        PickerSource source;
        source.keyUsers = {
            {QStringLiteral("20"), QStringLiteral("SMITH"), QStringLiteral("JOHN"), QStringLiteral("SALES")},
            {QStringLiteral("21"), QStringLiteral("SMITH"), QStringLiteral("JOHN"), QStringLiteral("PLANT")},
            {QStringLiteral("22"), QStringLiteral("WOLFESCHLEGELSTEINHAUSEN"), QStringLiteral("ANNA"),
             QStringLiteral("LAB")},
            {QStringLiteral("23"), QStringLiteral(" BLANK"), QStringLiteral("X"), QString()},
            {QStringLiteral("24"), QStringLiteral("NOFIRST"), QString(), QStringLiteral("LAB")}};
        const QList<PickerLine> lines = AvailableLines(PickerKind::KeyUsers, source);
        QCOMPARE(lines.size(), 4);
        // The name column is 24 places: "NOFIRST " is 8, plus 16 blanks. A missing first name
        // still leaves the blank after the last name.
        QCOMPARE(lines.first().text, QStringLiteral("NOFIRST ") + Blanks(16) + QStringLiteral("LAB"));
        // "SMITH JOHN" is 10 places, plus 14 blanks.
        QCOMPARE(lines[1].text, QStringLiteral("SMITH JOHN") + Blanks(14) + QStringLiteral("PLANT"));
        const PickerLine longName = lines.last();
        // A 24-character last name fills the whole column, so the first name is cut off and the
        // department follows directly.
        QCOMPARE(longName.text, QStringLiteral("WOLFESCHLEGELSTEINHAUSENLAB"));
        // The print entry carries the full name, uncut.
        QCOMPARE(PrintEntryFor(PickerKind::KeyUsers, longName)->text, QStringLiteral("WOLFESCHLEGELSTEINHAUSEN ANNA"));
        const QList<PickerLine> all = AllPrintEntries(PickerKind::KeyUsers, source);
        // Entries are ordered by line text, name then department, so SMITH JOHN in PLANT (21)
        // comes before SMITH JOHN in SALES (20).
        QCOMPARE(identities(all), QStringList({"24", "21", "20", "22"}));
        QList<PickerLine> printList{*PrintEntryFor(PickerKind::KeyUsers, lines[1])};
        // The two SMITH JOHN users differ only by identity, and identity alone decides whether an
        // entry is held.
        QVERIFY(!HoldsEntry(PickerKind::KeyUsers, printList, *PrintEntryFor(PickerKind::KeyUsers, lines[2])));
        QVERIFY(HoldsEntry(PickerKind::KeyUsers, printList, *PrintEntryFor(PickerKind::KeyUsers, lines[1])));
        // The search ignores case and spans the first name: "smith j" finds both users, in list
        // order.
        QCOMPARE(identities(SearchedLines(PickerKind::KeyUsers, lines, QStringLiteral("smith j"))),
                 QStringList({"21", "20"}));
    }
};

QTEST_GUILESS_MAIN(TestPickerLists)
#include "tst_pickerlists.moc"
