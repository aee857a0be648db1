/*
 * Tests the text helpers behind the doors window: fixed-width key and door list lines, search and
 * label checks, the keyed-date caption, door ID arithmetic, list sorting, cross-key box text and
 * how two door lists split their width. Each slot feeds literal inputs and compares the exact
 * output strings or numbers, so column widths and rounding show in the expected values.
 */
#include "doors/CrossKeyBoxes.h"
#include "doors/DoorLines.h"

#include <QtTest>

// The text forms of the doors window and the rules of the cross-key boxes.
class TestDoorLines : public QObject {
    Q_OBJECT

private slots:
    void listLines() {
        // A key line is one line in the full and the search list alike, whatever form an older file stored the
        // description's line breaks in.
        for (const QString& stored : {"Office\r\nfloor 2", "Office\nfloor 2", "Office\rfloor 2"})
            QCOMPARE(KeyListLine(QStringLiteral("AA1"), stored).shown, QStringLiteral("AA1         Office  floor 2"));
        // A label longer than 12 is cut to its first 12 characters, with no gap before the
        // description.
        QCOMPARE(KeyListLine(QStringLiteral("ABCDEFGHIJKLMN"), QStringLiteral("x")).shown,
                 QStringLiteral("ABCDEFGHIJKLx"));
        // Door labels take 18 columns, so "North wing stair door 3" keeps only "North wing stair
        // d".
        QCOMPARE(DoorListLine(QStringLiteral("101"), QStringLiteral("Main entrance")).shown,
                 QStringLiteral("101               Main entrance"));
        QCOMPARE(DoorListLine(QStringLiteral("North wing stair door 3"), QStringLiteral("Stair")).shown,
                 QStringLiteral("North wing stair dStair"));
        // One leading blank is allowed in a listed door label but two are not, and an empty label
        // is not listed.
        QVERIFY(IsListedDoorLabel(QStringLiteral(" A")));
        QVERIFY(!IsListedDoorLabel(QStringLiteral("  A")));
        QVERIFY(!IsListedDoorLabel(QString()));
        // A label is keyable here only when the flag is false and it starts without a blank.
        QVERIFY(IsKeyableLabel(QStringLiteral("AA1"), false));
        QVERIFY(!IsKeyableLabel(QStringLiteral("AA1"), true));
        QVERIFY(!IsKeyableLabel(QStringLiteral(" AA1"), false));
        // Search is a case-blind prefix match; an empty search matches any label, and a search
        // longer than the label fails.
        QVERIFY(DoorLabelMatchesSearch(QStringLiteral("Boiler"), NameSearch(QStringLiteral("bo"))));
        QVERIFY(DoorLabelMatchesSearch(QStringLiteral("Boiler"), NameSearch(QString())));
        QVERIFY(!DoorLabelMatchesSearch(QStringLiteral("Bo"), NameSearch(QStringLiteral("boi"))));
    }

    void keyedCaption_data() {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no date") << qint64(0) << "Keyed";
        // The stored value is yyyymmdd as one number, shown as month/day/year; 0 means no date and
        // leaves the bare caption.
        QTest::newRow("15 March 2024") << qint64(20240315) << "Keyed - 03/15/2024";
        QTest::newRow("1 December 1999") << qint64(19991201) << "Keyed - 12/01/1999";
    }
    void keyedCaption() {
        QFETCH(qint64, stored);
        QFETCH(QString, caption);
        QCOMPARE(KeyedCaption(stored), caption);
    }

    void saveFindsTheLabelWithTrailingBlanksIgnored_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << "ABC"
                              << "ABC" << true;
        QTest::newRow("typed with blanks") << "ABC  "
                                           << "ABC" << true;
        QTest::newRow("stored with blanks") << "ABC"
                                            << "ABC  " << true;
        QTest::newRow("case counts") << "abc"
                                     << "ABC" << false;
        // Blanks, tabs and line breaks at either end are ignored, but case and blanks inside the
        // label still count.
        QTest::newRow("a leading blank is no part of the name") << " ABC"
                                                                << "ABC" << true;
        QTest::newRow("a pasted tab is no part of the name") << "\tABC\r\n"
                                                             << "ABC" << true;
        QTest::newRow("longer") << "ABC    X"
                                << "ABC" << false;
    }
    void saveFindsTheLabelWithTrailingBlanksIgnored() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, same);
        QCOMPARE(SaveLabelMatches(typed, stored), same);
    }

    void doorNumbers() {
        QVERIFY(!IsSavableLabel(QString()));
        // A single blank is not savable, while two blanks are.
        QVERIFY(!IsSavableLabel(QStringLiteral(" ")));
        QVERIFY(IsSavableLabel(QStringLiteral("  ")));
        // 30007 with 3 gives 7, the part below 3*10000.
        QCOMPARE(DoorSequenceOf(30007, 3), qint64(7));
        // The next sequence is one past the larger argument: 8, 41 and 13.
        QCOMPARE(NextDoorSequence(7, 0), qint64(8));
        QCOMPARE(NextDoorSequence(40, 7), qint64(41));
        QCOMPARE(NextDoorSequence(0, 12), qint64(13));
        // 1234 with sequence 1 gives 1234*10000+1, and DoorIDText prints such doubles as plain
        // whole digits, up to 327670001.
        QCOMPARE(DoorIDOf(1234, 1), 12340001.0);
        QCOMPARE(DoorIDText(12340001.0), QStringLiteral("12340001"));
        QCOMPARE(DoorIDText(327670001.0), QStringLiteral("327670001"));
        // A new door's cuts label is 8 blanks and a removed one's is 7.
        QCOMPARE(NewDoorCutsLabel(), QString(8, QLatin1Char(' ')));
        QCOMPARE(RemovedCutsLabel(), QString(7, QLatin1Char(' ')));
    }

    void sortedLines() {
        QStringList lines{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("C")};
        SortListLines(lines);
        // Lines sort without regard to case, and on a tie the uppercase line comes first.
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("C")}));
    }

    void boxLeftByTheOperator() {
        // Leaving a box uppercases its text and pads it to 12 columns; text of only blanks, or
        // none, leaves it empty.
        QCOMPARE(KeyBoxTextOnLeave(QStringLiteral("aa1")), QStringLiteral("AA1         "));
        QCOMPARE(KeyBoxTextOnLeave(QStringLiteral("   ")), QString());
        QCOMPARE(KeyBoxTextOnLeave(QString()), QString());
    }

    // The all-doors list gets whole lines first while the assigned list keeps its part; otherwise they share equally.
    void doorListsShareTheirRoom_data() {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("allDoors");
        // Whole lines take 590 pixels; the assigned list keeps 376.
        QTest::newRow("smallest: equal") << 540 << 270;
        QTest::newRow("too little for both: equal") << 752 << 376;
        QTest::newRow("a little more: the assigned list keeps its part") << 770 << 394;
        QTest::newRow("whole lines for all doors") << 996 << 590;
        QTest::newRow("whole lines for both: equal") << 1180 << 590;
        QTest::newRow("more than both need: equal") << 1400 << 700;
        QTest::newRow("odd room") << 541 << 270;
    }

    void doorListsShareTheirRoom() {
        QFETCH(int, room);
        QFETCH(int, allDoors);
        // The two widths stay fixed, so only the room varies between rows.
        QCOMPARE(AllDoorsListShare(room, 590, 376), allDoors);
    }
};

QTEST_GUILESS_MAIN(TestDoorLines)
#include "tst_doorlines.moc"
