/*
 * Tests the search-list helpers. These cover user and door lines filtered by typed text in each
 * listing mode, and how the mode captions cycle. They also cover the keys issued to a user or
 * department, reading a key ID back from a shown line, the department list, door lines grouped by
 * department, and unit lookups. Most tests work on plain record vectors from users() and units();
 * departmentDoors alone reads a database built from SuppliedFiles.
 */
#include "fixtures/SuppliedFiles.h"
#include "mainpage/SearchLists.h"
#include "platform/Database.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Two last names begin with "sm" in different cases, and two first names begin with S. EMP007's
// department only begins like FACILITIES, so exact department matching can be tested.
std::vector<KeyUserRecord> users() {
    return {{"EMP042", "Smith", "John", "FACILITIES"},
            {"EMP007", "smythe", "Anna", "FACILITIES RESEARCH"},
            {"EMP100", "Jones", "Sam", "FACILITIES"},
            {"A1", "Brown", "Smitty", "OFFICE"}};
}

// Key IDs are padded to 12 characters, and AA1 is issued twice to EMP042. The last unit goes to
// EMP0420, an ID absent from users() that begins with EMP042.
std::vector<IssuedUnitRecord> units() {
    return {{"AA1         ", "5", "EMP042"},
            {"AA1         ", "6", "EMP042"},
            {"KEYROOM00012", "1", "EMP100"},
            {"BB2         ", "2", "EMP007"},
            {"CC3         ", "9", "EMP0420"}};
}

} // namespace

class TestSearchLists : public QObject {
    Q_OBJECT

private slots:
    void userLines_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        // In user-ID mode a line reads "ID Last First - Department", sorted by ID so A1 comes
        // first, and empty typed text keeps every user.
        QTest::newRow("by user ID, all") << int(UserListMode::ByUserID) << ""
                                         << QStringList{
                                                "A1 Brown Smitty - OFFICE", "EMP007 smythe Anna - FACILITIES RESEARCH",
                                                "EMP042 Smith John - FACILITIES", "EMP100 Jones Sam - FACILITIES"};
        // "emp0" matches EMP007 and EMP042 regardless of case, but not EMP100.
        QTest::newRow("by user ID, emp0")
            << int(UserListMode::ByUserID) << "emp0"
            << QStringList{"EMP007 smythe Anna - FACILITIES RESEARCH", "EMP042 Smith John - FACILITIES"};
        // Smith would come before smythe by name alone, but the whole line starts with the ID, so
        // EMP007 sorts ahead of EMP042.
        QTest::newRow("by last name sm, sorted by the whole line")
            << int(UserListMode::ByLastName) << "sm"
            << QStringList{"EMP007 - smythe Anna FACILITIES RESEARCH", "EMP042 - Smith John FACILITIES"};
        QTest::newRow("by first name s") << int(UserListMode::ByFirstName) << "S"
                                         << QStringList{"A1 - Smitty Brown OFFICE", "EMP100 - Sam Jones FACILITIES"};
    }
    void userLines() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        // matching() filters the built list by the typed text, and ShownLines turns the result
        // into the strings compared.
        QCOMPARE(ShownLines(UserLines(users(), UserListMode(mode)).matching(typed)), lines);
    }

    void modesCycle() {
        // The last user mode wraps back to the first.
        QCOMPARE(UserListModeCaption(NextUserListMode(UserListMode::ByFirstName)), QString("by User ID"));
        QCOMPARE(UserListModeOfCaption("by Last Name"), UserListMode::ByLastName);
        QStringList captions;
        DoorListMode mode = DoorListMode::ByDoorID;
        // Five steps over the four door modes, so the fifth caption shows the wrap back to the
        // first.
        for (int i = 0; i < 5; ++i) {
            captions << DoorListModeCaption(mode);
            mode = NextDoorListMode(mode);
        }
        QCOMPARE(captions, QStringList({"by Door ID", "by Location", "by Description", "by Department", "by Door ID"}));
        QCOMPARE(DoorListModeOfCaption("by Department"), DoorListMode::ByDepartment);
    }

    void keysOfUserAndDepartment() {
        // Exactly the user's ID: EMP0420 is another user.
        QCOMPARE(KeysOfUser(units(), "EMP042"), QStringList({"AA1           5", "AA1           6"}));
        QCOMPARE(KeysOfUser(units(), "NOBODY"), QStringList());
        // Only the department itself, not one whose name begins alike; a stored padded name is the same department.
        QCOMPARE(KeysOfDepartment(users(), units(), "FACILITIES                        "),
                 QStringList({"AA1           5 - EMP042 Smith John", "AA1           6 - EMP042 Smith John",
                              "KEYROOM00012  1 - EMP100 Jones Sam"}));
        // OFFICE's only user, A1, holds no units, so the list is empty.
        QCOMPARE(KeysOfDepartment(users(), units(), "OFFICE"), QStringList());
    }

    void keyOfKeyLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        // A key ID shorter than 12 characters comes back with one trailing blank, and a
        // 12-character ID with none. The unit and any department suffix are dropped.
        QTest::newRow("short key ID and one blank") << "ABC           5"
                                                    << "ABC ";
        QTest::newRow("department line") << "ABC           5 - EMP042 Smith John"
                                         << "ABC ";
        QTest::newRow("key ID of 12 characters") << "KEYROOM00012  1"
                                                 << "KEYROOM00012";
        QTest::newRow("unpadded key ID") << "AB1  7"
                                         << "AB1 ";
    }
    void keyOfKeyLine() {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QCOMPARE(KeyOfKeyLine(line), key);
    }

    void departmentList() {
        // Empty names and names starting with a blank are dropped and trailing blanks are trimmed.
        // The sort ignores case, so "admin" comes before "BOILER".
        QCOMPARE(DepartmentListLines({"OFFICE", " HIDDEN", "", "admin", "BOILER   "}),
                 QStringList({"admin", "BOILER", "OFFICE"}));
    }

    void doorLinesAndChoice() {
        // D300 appears twice with different key IDs, so each record gets its own line.
        const std::vector<DoorRecord> doors{{"D100", "North wing", "Office", "AA1         "},
                                            {"D200", "north annex", "Store", "            "},
                                            {"D300", "South", "Office", "BB2         "},
                                            {"D300", "South", "Office", "CC3         "}};
        // In location mode a line is "location  doorID". "north" matches both locations regardless
        // of case, and "annex" sorts before "wing".
        QCOMPARE(ShownLines(DoorLines(doors, DoorListMode::ByLocation).matching("north")),
                 QStringList({"north annex  D200", "North wing  D100"}));
        QCOMPARE(ShownLines(DoorLines(doors, DoorListMode::ByDescription).matching("off")),
                 QStringList({"Office  D100", "Office  D300", "Office  D300"}));
        // In door-ID mode a line is the door ID alone.
        QCOMPARE(ShownLines(DoorLines(doors, DoorListMode::ByDoorID).matching("")),
                 QStringList({"D100", "D200", "D300", "D300"}));
    }

    // A door whose label is written right to left sorts among the others by its location or description, as its
    // fields read, not after every plain line because the screen isolates its fields; a location written right to
    // left sorts by its own letters.
    void rightToLeftDoorsSortByTheirFields_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("by location") << int(DoorListMode::ByLocation)
                                     << QStringList{"Annex  \u05D3\u05DC\u05EA 9", "Basement  D-103",
                                                    "Boiler room  D-101", "Cellar  D-102",
                                                    "\u05DE\u05E8\u05EA\u05E3  D-104"};
        QTest::newRow("by description") << int(DoorListMode::ByDescription)
                                        << QStringList{"Archive  \u05D3\u05DC\u05EA 9", "Boiler  D-104",
                                                       "Office  D-101", "Plant  D-102", "Storage  D-103"};
    }
    void rightToLeftDoorsSortByTheirFields() {
        QFETCH(int, mode);
        QFETCH(QStringList, texts);
        const std::vector<DoorRecord> doors{{"D-101", "Boiler room", "Office", ""},
                                            {"D-102", "Cellar", "Plant", ""},
                                            {u"\u05D3\u05DC\u05EA 9"_s, "Annex", "Archive", ""},
                                            {"D-103", "Basement", "Storage", ""},
                                            {"D-104", u"\u05DE\u05E8\u05EA\u05E3"_s, "Boiler", ""}};
        // text is the plain line used for sorting and matching; shown is what the screen displays.
        const QList<ListLine> lines = DoorLines(doors, DoorListMode(mode)).matching("");
        QStringList read;
        for (const ListLine& line : lines)
            read << line.text;
        QCOMPARE(read, texts);
        // The screen still isolates each field of a line holding right-to-left text, the blanks between them not.
        const QString field = mode == int(DoorListMode::ByLocation) ? u"Annex"_s : u"Archive"_s;
        // U+2068 and U+2069 are the Unicode first-strong-isolate and pop-directional-isolate marks
        // wrapped around each field.
        QCOMPARE(lines.first().shown, u"\u2068"_s + field + u"\u2069  \u2068\u05D3\u05DC\u05EA 9\u2069"_s);
        // A line without right-to-left text is shown exactly as its text.
        QCOMPARE(lines.at(1).shown, lines.at(1).text);
    }

    // Department names go into the select as bound values: a quote in a name is a name like any other.
    void departmentDoors() {
        SuppliedFiles files;
        QVERIFY2(files.ok(), qPrintable(files.error()));
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        // Inserts a key-pattern row of system 1 with a placeholder Cuts value, giving its page,
        // position, label and department.
        const auto key = [&](int page, int position, const QString& label, const QString& department) {
            QVERIFY(db->exec("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, Label, "
                             "Department) VALUES (1, ?, ?, 0, 'x', ?, ?)",
                             {page, position, label, department}));
        };
        // The padded department name must count as the same department as the unpadded rows.
        key(2, 5, "BB2         ", "O'BRIEN LAB                       ");
        key(1, 9, "AA1         ", "O'BRIEN LAB");
        // A blank label is a key without an ID.
        key(1, 10, "                   ", "O'BRIEN LAB");
        key(3, 1, "AA1         ", "O'BRIEN LAB");
        key(1, 11, "CC3         ", "OFFICE");
        key(1, 12, "DD4         ", "OFFICE");
        // A key of system 2 in OFFICE: its door D5 must stay out of system 1's listing.
        QVERIFY(db->exec("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, Label, Department) "
                         "VALUES (2, 1, 1, 0, 'x', 'EE5', 'OFFICE')"));
        // D3's unpadded "AA1" still matches the stored padded label. D2, whose key ID is blank,
        // matches no key.
        const std::vector<DoorRecord> doors{{"D1", "", "Lab door", "BB2         "},
                                            {"D2", "", "Unkeyed", "            "},
                                            {"D3", "", "Lab store", "AA1"},
                                            {"D4", "", "Office", "CC3         "},
                                            {"D5", "", "Other system", "EE5         "},
                                            {"D6", "", "Lab side", "AA1         "}};
        // Each kept department becomes a heading followed by its doors indented two blanks. "
        // HIDDEN" and the empty name are dropped, and EMPTY keeps a heading with no doors. The AA1
        // doors are listed before D1 although D1 comes first in doors.
        QCOMPARE(ShownLines(DepartmentDoorLines(*db, 1, {"O'BRIEN LAB", "  HIDDEN", "", "OFFICE", "EMPTY"}, doors)),
                 QStringList({"O'BRIEN LAB", "  D3  Lab store", "  D6  Lab side", "  D1  Lab door", "OFFICE",
                              "  D4  Office", "EMPTY"}));
    }

    void highestUnit_data() {
        QTest::addColumn<QStringList>("unitIDs");
        QTest::addColumn<QString>("highest");
        // Numeric units compare as numbers, so 10 beats 9 and 2.
        QTest::newRow("numbers as numbers") << QStringList{"9", "10", "2"} << "10";
        // The part after "***" is kept in the result, while 12 beats 10 by the number before it.
        QTest::newRow("status suffix kept") << QStringList{"9", "12***LOST!", "10***Returned!"} << "12***LOST!";
        // Text units compare as text, so B1 is highest and A10 sorts below A9.
        QTest::newRow("text units") << QStringList{"A9", "B1", "A10"} << "B1";
        // With no units the result is empty, and the tooltip ends right after "Found ".
        QTest::newRow("none") << QStringList{} << "";
    }
    void highestUnit() {
        QFETCH(QStringList, unitIDs);
        QFETCH(QString, highest);
        std::vector<KeyUnitRecord> units;
        for (const QString& unitID : unitIDs)
            units.push_back({unitID, "AA1         "});
        QCOMPARE(HighestUnit(units), highest);
        QCOMPARE(HighestUnitToolTip(units), "Highest Unit Found " + highest);
    }

    void unitSearch() {
        const std::vector<KeyUnitRecord> units{
            {"5", "AA1         "}, {"7***LOST!", "AA1         "}, {"5", "BB2         "}, {"6", "CC3         "}};
        // Unit 5 is held by two keys, so both key IDs are returned.
        QCOMPARE(KeyIDsOfUnit(units, "5"), QStringList({"AA1         ", "BB2         "}));
        // "7" does not find "7***LOST!"; only the full text finds it.
        QCOMPARE(KeyIDsOfUnit(units, "7"), QStringList());
        QCOMPARE(KeyIDsOfUnit(units, "6"), QStringList({"CC3         "}));
        // "06" finds unit 6, so units compare by numeric value here.
        QCOMPARE(KeyIDsOfUnit(units, "06"), QStringList({"CC3         "}));
        QCOMPARE(KeyIDsOfUnit(units, "7***LOST!"), QStringList({"AA1         "}));
    }
};

QTEST_GUILESS_MAIN(TestSearchLists)
#include "tst_searchlists.moc"
