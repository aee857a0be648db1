/*
 * Checks the text helpers behind the key holder lists and receipts: user, key, issued-key and
 * holder lines, reading IDs back out of them, unit-list sorting, unit numbering, personnel number
 * matching and receipt row layout. Each slot builds its inputs, calls a free function or static
 * member, and compares the result with an exact string, so every space in an expected value
 * counts. Each `_data` slot adds columns and rows that its paired slot fetches by column name, and
 * QtTest runs that slot once per row. The slots share no state, and the random test seeds its
 * generator so every run sees the same lists.
 */
#include "holders/HolderLines.h"
#include "holders/KeyReceipt.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "holders/ReceiptChoice.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

class TestHolderLines : public QObject {
    Q_OBJECT

private slots:
    // The modes differ only in where the parentheses and three-space padding go; the user ID
    // always leads, which is why UserIDOfKeyUserLine reads "77" back from each form.
    void userLinesInTheThreeModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("line");
        QTest::newRow("by user ID") << int(UserSearchMode::ByUserID) << "77 Smith John - SALES";
        QTest::newRow("by last name") << int(UserSearchMode::ByLastName) << "77   (Smith)   John - SALES";
        QTest::newRow("by first name") << int(UserSearchMode::ByFirstName) << "77 Smith   (John)   - SALES";
    }
    void userLinesInTheThreeModes() {
        // The mode goes through the table as an int because the column is declared int, and it is
        // cast back to UserSearchMode below.
        QFETCH(int, mode);
        QFETCH(QString, line);
        KeyUserRecord user;
        user.userIDNumber = QStringLiteral("77");
        user.lastname = QStringLiteral("Smith");
        user.firstname = QStringLiteral("John");
        user.department = QStringLiteral("SALES");
        QCOMPARE(KeyUserLine(user, UserSearchMode(mode)), line);
        QCOMPARE(UserIDOfKeyUserLine(line), QStringLiteral("77"));
    }

    // A name stored by an older version with a direction override, embedding or isolate is listed without it: user 80's
    // last name U+202E "SELAS - nhoJ htimS" would turn the rest of the line around, so that it read like user 77's
    // "Smith John - SALES"; "Smith" U+202E would move the department into the name.
    void userLinesLeaveOutDirectionControls_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QStringList>("lines"); // by user ID, by last name, by first name
        QTest::newRow("override before the last name")
            << QStringLiteral("\u202ESELAS - nhoJ htimS") << "x"
            << "MAINT"
            << QStringList{"80 SELAS - nhoJ htimS x - MAINT", "80   (SELAS - nhoJ htimS)   x - MAINT",
                           "80 SELAS - nhoJ htimS   (x)   - MAINT"};
        QTest::newRow("override after the last name")
            << QStringLiteral("Smith\u202E") << "John"
            << "SALES"
            << QStringList{"80 Smith John - SALES", "80   (Smith)   John - SALES", "80 Smith   (John)   - SALES"};
        QTest::newRow("embedding and isolate in the first name")
            << "Lee" << QStringLiteral("\u202BAnn\u2067") << "SALES"
            << QStringList{"80 Lee Ann - SALES", "80   (Lee)   Ann - SALES", "80 Lee   (Ann)   - SALES"};
    }
    // Each mode is checked twice: as a single line, and through KeyUserListLines with an empty
    // search text, so the list path must strip the controls as well.
    void userLinesLeaveOutDirectionControls() {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, department);
        QFETCH(QStringList, lines);
        KeyUserRecord user;
        user.userIDNumber = QStringLiteral("80");
        user.lastname = last;
        user.firstname = first;
        user.department = department;
        const QList<UserSearchMode> modes{UserSearchMode::ByUserID, UserSearchMode::ByLastName,
                                          UserSearchMode::ByFirstName};
        for (int i = 0; i < modes.size(); ++i) {
            QCOMPARE(KeyUserLine(user, modes[i]), lines[i]);
            QCOMPARE(KeyUserListLines({user}, modes[i], QString()), QStringList{lines[i]});
        }
        // The expected holder text comes from the by-ID line: mid(3, …) drops "80 " and stops
        // before the last " - ". For example, "80 Smith John - SALES" gives "Smith John", so the
        // expected result is "5 - 80 Smith John".
        QCOMPARE(HolderLine(QStringLiteral("5"), QStringLiteral("80"), last, first),
                 QStringLiteral("5 - 80 ") + lines[0].mid(3, lines[0].lastIndexOf(QLatin1String(" - ")) - 3));
    }

    // A description that could move the key ID is isolated on its line; the key ID stays where the line is read back.
    void descriptionsAreIsolatedOnKeyLines() {
        const QString hebrew = QString::fromUtf8("משרד ראשי");
        const QString line = KeyIDLine(QString::fromUtf8("דלת"), hebrew).shown;
        // A three-character ID is padded with nine spaces to twelve characters, followed by "-  "
        // and the right-to-left description between U+2068 (first strong isolate) and U+2069 (pop
        // directional isolate).
        QCOMPARE(line, QString::fromUtf8("דלת") + QString(9, QLatin1Char(' ')) + QStringLiteral("-  ") + QChar(0x2068) +
                           hebrew + QChar(0x2069));
        // KeyIDOfLine returns the first twelve characters, padding included.
        QCOMPARE(KeyIDOfLine(line), QString::fromUtf8("דלת") + QString(9, QLatin1Char(' ')));
        const QString overridden = KeyIDLine(QStringLiteral("AA1"), QStringLiteral("\u202EOffice")).shown;
        // Unlike a user name, a description keeps its override character, but only inside the
        // isolate.
        QVERIFY(overridden.endsWith(QStringLiteral("\u2068\u202EOffice\u2069")));
        // A left-to-right description gets no isolate marks.
        QCOMPARE(KeyIDLine(QStringLiteral("AA1"), QStringLiteral("Office")).shown,
                 QStringLiteral("AA1         -  Office"));
    }

    // The search field begins with the typed text in either case; the list sorts by text (10 before 9).
    void searchAndSortOfTheUserList() {
        QList<KeyUserRecord> users;
        const QStringList ids{"9", "10", "SM1"};
        const QStringList lasts{"Smith", "smalley", "Jones"};
        for (int i = 0; i < 3; ++i) {
            KeyUserRecord user;
            user.userIDNumber = ids[i];
            user.lastname = lasts[i];
            users << user;
        }
        // Lines sort as strings, so "10" comes before "9". An empty first name and department
        // leave the line ending in "  - ".
        QCOMPARE(KeyUserListLines(users, UserSearchMode::ByUserID, QString()),
                 QStringList({"10 smalley  - ", "9 Smith  - ", "SM1 Jones  - "}));
        // "sm" matches "Smith" and "smalley" regardless of case, but not "Jones".
        QCOMPARE(KeyUserListLines(users, UserSearchMode::ByLastName, QStringLiteral("sm")),
                 QStringList({"10   (smalley)    - ", "9   (Smith)    - "}));
        // An Unknown mode lists nothing, even with no search text.
        QCOMPARE(KeyUserListLines(users, UserSearchMode::Unknown, QString()), QStringList());
        // The last caption wraps around to the first, and a caption that is not in the cycle comes
        // back unchanged.
        QCOMPARE(NextSearchCaption(QStringLiteral("by First Name")), QStringLiteral("by User ID"));
        QCOMPARE(NextSearchCaption(QStringLiteral("other")), QStringLiteral("other"));
    }

    void keyTextOfASelectedLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        // The first two rows show that a hyphen inside the ID does not end the key text early.
        QTest::newRow("plain") << KeyIDLine("AA1", "OFFICE").shown << QStringLiteral("AA1         -");
        QTest::newRow("hyphen in the ID") << KeyIDLine("AA-1", "OFFICE").shown << QStringLiteral("AA-1        -");
        // Here the description's own hyphen ends the text, after "  A".
        QTest::newRow("hyphen early in the description")
            << KeyIDLine("AA1", "A-B room").shown << QStringLiteral("AA1         -  A");
        // A twelve-character ID leaves no padding, so the separating hyphen follows it directly.
        QTest::newRow("twelve characters") << KeyIDLine("ABCDEFGHIJKL", "X").shown << QStringLiteral("ABCDEFGHIJKL-");
    }
    void keyTextOfASelectedLine() {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QCOMPARE(KeyTextOfLine(line), key);
        // Whatever KeyTextOfLine cuts off, its first twelve characters are still the line's key
        // ID.
        QCOMPARE(KeyIDOfLine(KeyTextOfLine(line)), line.left(12));
    }

    // A key line is one line in the full list and in the search list alike, whatever form the description's line
    // breaks were stored in.
    void descriptionLineBreaks_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("CR LF") << QStringLiteral("Two\r\nlines");
        QTest::newRow("LF alone") << QStringLiteral("Two\nlines");
        QTest::newRow("CR alone") << QStringLiteral("Two\rlines");
    }
    void descriptionLineBreaks() {
        QFETCH(QString, stored);
        const ListLine line = KeyIDLine("AA1", stored);
        // Each of the three break forms becomes two spaces, so the line stays a single row.
        QCOMPARE(line.shown, QStringLiteral("AA1         -  Two  lines"));
        // For this description, the ListLine's text and shown forms match.
        QCOMPARE(line.text, line.shown);
    }

    // LeadingNumber skips leading blanks, reads a possibly negative number and stops at the first
    // character that is not part of it. It gives 0 when the text does not start with a number, and
    // the unit sort treats that 0 as a label.
    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "12" << 12.0;
        QTest::newRow("returned") << "7***Returned!" << 7.0;
        QTest::newRow("letters after") << "3A" << 3.0;
        QTest::newRow("blanks before") << "  40000" << 40000.0;
        QTest::newRow("no number") << "A7" << 0.0;
        QTest::newRow("negative") << "-2" << -2.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    // Entries are ordered by number, not by text, so 10 follows 9. Labels, whose leading number is
    // 0, keep their positions while the numbered entries are sorted into the remaining slots.
    void unitListOrder_data() {
        QTest::addColumn<QStringList>("issued");
        QTest::addColumn<QStringList>("listed");
        QStringList twelve;
        for (int n = 12; n >= 1; --n)
            twelve << QString::number(n);
        QStringList ordered;
        for (int n = 1; n <= 12; ++n)
            ordered << QString::number(n);
        QTest::newRow("numbers") << twelve << ordered;
        QTest::newRow("returned in its place")
            << QStringList{"8", "7***Returned!", "3"} << QStringList{"3", "7***Returned!", "8"};
        QTest::newRow("labels keep their places") << QStringList{"A", "3", "B", "1"} << QStringList{"A", "1", "B", "3"};
        // Values above 65535 must still compare as numbers.
        QTest::newRow("beyond 16 bits") << QStringList{"40000", "70000", "5"} << QStringList{"5", "40000", "70000"};
        // "5A" and "5" both read as 5, so they stay in the order they were issued.
        QTest::newRow("one number twice keeps issue order")
            << QStringList{"5A", "5", "3"} << QStringList{"3", "5A", "5"};
        // An exchange sort would put 3 before 3.0 here (1 changes places with 3.0 first).
        QTest::newRow("tie by number keeps issue order")
            << QStringList{"3.0", "3", "1"} << QStringList{"1", "3.0", "3"};
        QTest::newRow("tie by number keeps issue order, other way")
            << QStringList{"3", "3.0", "1"} << QStringList{"1", "3", "3.0"};
    }
    void unitListOrder() {
        QFETCH(QStringList, issued);
        QFETCH(QStringList, listed);
        QCOMPARE(SortedUnitEntries(issued), listed);
    }

    // The unit list's order is the one the list's exchange sort leaves, for any mix of distinct numbers and labels.
    void unitListOrderIsTheExchangeSorts() {
        // This is the reference sort. Each position i is compared with every later j and swapped
        // when j has a nonzero number below i's, or when both are labels and j's text is smaller.
        // As a result, numbers only trade places with numbers and labels only with labels.
        auto exchangeSorted = [](QStringList units) {
            for (qsizetype i = 0; i < units.size(); ++i) {
                for (qsizetype j = i + 1; j < units.size(); ++j) {
                    const double a = LeadingNumber(units[i]);
                    const double b = LeadingNumber(units[j]);
                    if ((b != 0 && b < a) || (a == 0 && b == 0 && units[j] < units[i]))
                        units.swapItemsAt(i, j);
                }
            }
            return units;
        };
        // The fixed seed 21 makes all 200 rounds repeat exactly.
        QRandomGenerator random(21);
        for (int round = 0; round < 200; ++round) {
            QStringList units;
            QSet<int> used;
            const int count = int(random.bounded(1, 40));
            for (int n = 0; n < count; ++n) {
                const int value = int(random.bounded(1, 500));
                // Duplicate values are skipped because the exchange sort does not keep equal
                // numbers in issue order, while SortedUnitEntries does; ties would make the two
                // results differ.
                if (used.contains(value))
                    continue;
                used.insert(value);
                // About one entry in four becomes an "L" label. About one in five of the rest gets
                // ReturnedSuffix, which LeadingNumber reads past.
                if (random.bounded(4) == 0)
                    units << QStringLiteral("L%1").arg(value);
                else
                    units << (random.bounded(5) == 0 ? QString::number(value) + ReturnedSuffix
                                                     : QString::number(value));
            }
            QCOMPARE(SortedUnitEntries(units), exchangeSorted(units));
        }
    }

    void lastIssuedUnit() {
        QStringList units;
        for (int n = 1; n <= 12; ++n)
            units << QString::number(n);
        // "12" rather than "9" shows that the choice is by number, not by text. With only labels
        // the result is "B", and an empty list gives an empty string.
        QCOMPARE(LastIssuedUnitOf(units), QStringLiteral("12"));
        QCOMPARE(LastIssuedUnitOf({"B", "A"}), QStringLiteral("B"));
        QCOMPARE(LastIssuedUnitOf({}), QString());
    }

    void issuedKeyLines() {
        // The line is the padded key ID, then the unit, then " - " and the date number shown as
        // month/day/year with a trailing space. A zero date becomes fourteen blanks, the same
        // width.
        QCOMPARE(IssuedKeyLine("AA1", "5", 20240315), QStringLiteral("AA1           5   - 03/15/2024 "));
        QCOMPARE(IssuedKeyLine("AA1", "5", 0), QStringLiteral("AA1           5  ") + QString(14, QLatin1Char(' ')));
        // A twelve-character ID is read back whole from the issued line.
        QCOMPARE(KeyIDOfIssuedKeyLine(IssuedKeyLine("ABCDEFGHIJKL", "5", 20240315)), QStringLiteral("ABCDEFGHIJKL"));
        // HolderLine joins the unit and user ID with " - ", then adds the last and first names,
        // each after a single space.
        QCOMPARE(HolderLine("5", "77", "Smith", "John"), QStringLiteral("5 - 77 Smith John"));
    }

    void unitNumbering() {
        // As these values show, the result is the prefix times 100000 plus the last number plus
        // one. A last number that already carries the prefix is just incremented.
        QCOMPARE(KeyUnits::NextUnitNumber(0, 3), 300001);
        QCOMPARE(KeyUnits::NextUnitNumber(57, 3), 300058);
        QCOMPARE(KeyUnits::NextUnitNumber(300007, 3), 300008);
        // Prefix 30000 gives 3000000001, which exceeds 32 bits, hence the qint64.
        QCOMPARE(KeyUnits::NextUnitNumber(0, 30000), qint64(3000000001));
    }

    void personnelRecords() {
        // A stored number, whether int or double, matches typed text for the same value even with
        // leading zeros. Strings must match exactly, and text with trailing letters does not match
        // a number.
        QVERIFY(KeyUserRecords::PersonnelNumberMatches(QVariant(1001), QStringLiteral("1001")));
        QVERIFY(KeyUserRecords::PersonnelNumberMatches(QVariant(1001.0), QStringLiteral("01001")));
        QVERIFY(KeyUserRecords::PersonnelNumberMatches(QVariant(QStringLiteral("A-7")), QStringLiteral("A-7")));
        QVERIFY(!KeyUserRecords::PersonnelNumberMatches(QVariant(QStringLiteral("A-7")), QStringLiteral("A-8")));
        QVERIFY(!KeyUserRecords::PersonnelNumberMatches(QVariant(1001), QStringLiteral("1001A")));
        QString last, first;
        // The text splits at the comma; last and first are overwritten on each call.
        KeyUserRecords::SplitPersonnelName(QStringLiteral("Smith,John"), last, first);
        QCOMPARE(last + QLatin1Char('|') + first, QStringLiteral("Smith|John"));
        // Without a comma, the whole text becomes the last name and the first name is empty.
        KeyUserRecords::SplitPersonnelName(QStringLiteral("Cher"), last, first);
        QCOMPARE(last + QLatin1Char('|') + first, QStringLiteral("Cher|"));
        // Blanks are removed wherever they occur, tabs included.
        QCOMPARE(KeyUserRecords::WithoutBlanks(QStringLiteral(" 10 01\t")), QStringLiteral("1001"));
    }

    // Recording a kind pushes the others up; the questions come newest first, each kind once, the blank one last.
    void receiptQuestionOrder() {
        // The empty braces value-initialize every history slot before any kind is recorded.
        ReceiptHistoryEntries history{};
        RecordReceiptKind(history, ReceiptKind::User);
        RecordReceiptKind(history, ReceiptKind::Key);
        RecordReceiptKind(history, ReceiptKind::Unit);
        QCOMPARE(ReceiptQuestionOrder(history, true, true),
                 QList<ReceiptKind>({ReceiptKind::Unit, ReceiptKind::Key, ReceiptKind::User, ReceiptKind::Blank}));
        // The two flags can drop kinds from the questions; false for the first leaves only User
        // and Blank, and false for both leaves only Blank.
        QCOMPARE(ReceiptQuestionOrder(history, false, true),
                 QList<ReceiptKind>({ReceiptKind::User, ReceiptKind::Blank}));
        QCOMPARE(ReceiptQuestionOrder(history, false, false), QList<ReceiptKind>({ReceiptKind::Blank}));
        // Recording Issue twelve times pushes every other kind out of the history. Slot 9 then
        // holds Blank, and Issue is asked only once.
        for (int i = 0; i < 12; ++i)
            RecordReceiptKind(history, ReceiptKind::Issue);
        QCOMPARE(history[9], int(ReceiptKind::Blank));
        QCOMPARE(ReceiptQuestionOrder(history, true, true),
                 QList<ReceiptKind>({ReceiptKind::Issue, ReceiptKind::Blank}));
    }

    void receiptRows() {
        // No text leaves the last row at 19. Two or three lines move it to 18, and four lines move
        // it to 17.
        QCOMPARE(ReceiptLastRow(QString()), 19);
        QCOMPARE(ReceiptLastRow(QStringLiteral("a\r\nb")), 18);
        QCOMPARE(ReceiptLastRow(QStringLiteral("a\r\nb\r\nc")), 18);
        QCOMPARE(ReceiptLastRow(QStringLiteral("a\r\nb\r\nc\r\nd")), 17);
        // The row is the key ID, padding, the unit and trailing blanks, 30 characters in all: 3 +
        // 13 + 1 + 13.
        QCOMPARE(UnitReceiptRow("AA1", "3"), QStringLiteral("AA1             3") + QString(13, QLatin1Char(' ')));
        QCOMPARE(KeyReceiptRow("AA1", "3").size(), 30);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestHolderLines)
#include "tst_holderlines.moc"
