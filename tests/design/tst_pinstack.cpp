/*
 * Checks the pin-stack arithmetic of the design code with Qt Test data-driven slots, where each
 * *_data slot adds named rows and its partner slot runs once per row. PinOneKey turns key, master
 * and control cut strings into one interchangeable-core chamber per position. The tests compare
 * those chambers with ICPinStack, StandardPinStack and CutDepth. Further slots cover the
 * master-level check, the pin letters, the size-table lookup and the tall-pin sizes built from the
 * top-pin sizes. No state is shared between slots.
 */
#include "design/PinStack.h"

#include <QtTest>

// Builds a ten-entry size row for a PinSizeTable from a sparse map. Every pin starts as a single
// blank and only the listed pins are filled, so map keys must lie in 0..9.
static std::array<QString, 10> Sizes(const QMap<int, QString>& set) {
    std::array<QString, 10> sizes;
    sizes.fill(QStringLiteral(" "));
    for (auto it = set.begin(); it != set.end(); ++it) {
        sizes[static_cast<size_t>(it.key())] = it.value();
    }
    return sizes;
}

class TestPinStack : public QObject {
    Q_OBJECT

private slots:
    void pinsTheWorkedKey_data();
    void pinsTheWorkedKey();
    void pinsEdgeChambers_data();
    void pinsEdgeChambers();
    void keepsTheStackInvariants();
    void readsOddCutStringsAsDepthZero();
    void tellsMasterLevelPatterns_data();
    void tellsMasterLevelPatterns();
    void writesPinLetters();
    void looksUpPinSizes();
    void buildsTallPinSizes_data();
    void buildsTallPinSizes();
};

// Rows for key 35247, master 52468 and control cuts 68135. Position 1 traces as: key 3 and master
// 5 give bottom 3 and top 2, together the larger cut, 5. Control cut 6 gives driver 13 - 6 = 7,
// and the control pin takes the rest of 23, 23 - 3 - 2 - 7 = 11, written B.
void TestPinStack::pinsTheWorkedKey_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("driver");

    QTest::newRow("1") << 1 << 3 << 2 << "B"
                       << "7";
    QTest::newRow("2") << 2 << 2 << 3 << "D"
                       << "5";
    QTest::newRow("3") << 3 << 2 << 2 << "7"
                       << "C";
    QTest::newRow("4") << 4 << 4 << 2 << "7"
                       << "A";
    QTest::newRow("5") << 5 << 7 << 1 << "7"
                       << "8";
}

// Each run checks one position of the same worked key, both through the interchangeable-core stack
// and through the standard stack, whose bottom and top must agree with it. Positions are 1-based,
// hence the - 1 when indexing.
void TestPinStack::pinsTheWorkedKey() {
    QFETCH(int, position);
    QFETCH(int, bottom);
    QFETCH(int, top);
    QFETCH(QString, control);
    QFETCH(QString, driver);

    const std::vector<ICChamber> chambers = PinOneKey("35247", "52468", "68135", 5);
    QCOMPARE(static_cast<int>(chambers.size()), 5);
    const ICChamber& chamber = chambers[static_cast<size_t>(position - 1)];
    QCOMPARE(chamber.bottom, bottom);
    QCOMPARE(chamber.top, top);
    QCOMPARE(PinLetter(chamber.control), control);
    QCOMPARE(PinLetter(chamber.driver), driver);
    // Row 2 traces as 2 + 3 + 13 (D) + 5 = 23; keepsTheStackInvariants checks the same sum for
    // every input.
    QCOMPARE(chamber.bottom + chamber.top + chamber.control + chamber.driver, 23);

    // CutDepth takes the same 1-based position into each cut string.
    const StandardChamber standard = StandardPinStack(CutDepth("35247", position), CutDepth("52468", position));
    QCOMPARE(standard.bottom, bottom);
    QCOMPARE(standard.top, top);
}

// Corner cases of ICPinStack given depths directly. Equal key and master give top 0. Key 0 under
// master 9 and the reverse both give bottom 0 and top 9; with control cut 0 they give driver 13
// and control 23 - 9 - 13 = 1. The last rows reach the smallest driver, 4, at control cut 9.
void TestPinStack::pinsEdgeChambers_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("master");
    QTest::addColumn<int>("controlCut");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("driver");

    QTest::newRow("key at the master cut") << 6 << 6 << 2 << 6 << 0 << 6 << 11;
    QTest::newRow("deepest key under the shallowest master") << 0 << 9 << 0 << 0 << 9 << 1 << 13;
    QTest::newRow("shallowest master under the deepest key") << 9 << 0 << 0 << 0 << 9 << 1 << 13;
    QTest::newRow("control 3 gives driver 10") << 5 << 2 << 3 << 2 << 3 << 8 << 10;
    QTest::newRow("control 9 gives driver 4, key 1") << 1 << 7 << 9 << 1 << 6 << 12 << 4;
    QTest::newRow("control 9 gives driver 4, key 8") << 8 << 7 << 9 << 7 << 1 << 11 << 4;
}

void TestPinStack::pinsEdgeChambers() {
    QFETCH(int, key);
    QFETCH(int, master);
    QFETCH(int, controlCut);
    QFETCH(int, bottom);
    QFETCH(int, top);
    QFETCH(int, control);
    QFETCH(int, driver);

    const ICChamber chamber = ICPinStack(key, master, controlCut);
    QCOMPARE(chamber.bottom, bottom);
    QCOMPARE(chamber.top, top);
    QCOMPARE(chamber.control, control);
    QCOMPARE(chamber.driver, driver);
}

// Walks every key, master and control cut from 0 to 9, 1000 stacks in all. In each, bottom plus
// top is the larger of key and master and the driver is 13 minus the control cut. The control pin
// stays in 1..19, so PinLetter always writes it as one character.
void TestPinStack::keepsTheStackInvariants() {
    for (int key = 0; key <= 9; ++key) {
        for (int master = 0; master <= 9; ++master) {
            for (int control = 0; control <= 9; ++control) {
                const ICChamber chamber = ICPinStack(key, master, control);
                QCOMPARE(chamber.bottom + chamber.top, std::max(key, master));
                QCOMPARE(chamber.bottom + chamber.top + chamber.control + chamber.driver, 23);
                QCOMPARE(chamber.driver, 13 - control);
                QVERIFY(chamber.control >= 1 && chamber.control <= 19);
                QCOMPARE(PinLetter(chamber.control).size(), 1);
            }
        }
    }
}

void TestPinStack::readsOddCutStringsAsDepthZero() {
    // "3*" is short of five positions and holds a mark: positions 2 to 5 have depth 0.
    const std::vector<ICChamber> chambers = PinOneKey("3*", "52468", "", 5);
    QCOMPARE(static_cast<int>(chambers.size()), 5);
    // With key depth 3 under master cut 5, position 1 gets bottom 3 and top 5 - 3 = 2. From
    // position 2 on the key depth is 0, so the bottom is 0 and the top is the whole master cut.
    const int expectedTop[] = {2, 2, 4, 6, 8};
    for (int p = 0; p < 5; ++p) {
        QCOMPARE(chambers[static_cast<size_t>(p)].bottom, p == 0 ? 3 : 0);
        QCOMPARE(chambers[static_cast<size_t>(p)].top, expectedTop[p]);
    }
    // Positions are 1-based: in "4 7" position 2 is the blank, read as 0, position 3 is the 7, and
    // position 4 lies past the end, also 0.
    QCOMPARE(CutDepth("4 7", 2), 0);
    QCOMPARE(CutDepth("4 7", 3), 7);
    QCOMPARE(CutDepth("4 7", 4), 0);
}

// IsMasterLevelPattern compares key and master character by character over the first `pins`
// positions and is true when any pair is equal. A match at position 5 does not count with only 4
// pins, and a non-digit such as '*' counts when both strings hold it.
void TestPinStack::tellsMasterLevelPatterns_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("master");
    QTest::addColumn<int>("pins");
    QTest::addColumn<bool>("masterLevel");

    QTest::newRow("no shared cut") << "35247"
                                   << "52468" << 5 << false;
    QTest::newRow("first cut shared") << "55247"
                                      << "52468" << 5 << true;
    QTest::newRow("key equals the master") << "52468"
                                           << "52468" << 5 << true;
    QTest::newRow("shared cut beyond the pins") << "12345"
                                                << "99995" << 4 << false;
    QTest::newRow("characters compared, not depths") << "x9999"
                                                     << "01234" << 5 << false;
    QTest::newRow("same mark character") << "3*2"
                                         << "5*4" << 3 << true;
}

void TestPinStack::tellsMasterLevelPatterns() {
    QFETCH(QString, key);
    QFETCH(QString, master);
    QFETCH(int, pins);
    QFETCH(bool, masterLevel);
    QCOMPARE(IsMasterLevelPattern(key, master, pins), masterLevel);
}

// Pins 0 to 9 are written as digits and 10 to 19 as the letters A to J, one character each.
void TestPinStack::writesPinLetters() {
    const QStringList expected{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                               "A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (int pin = 0; pin < 20; ++pin) {
        QCOMPARE(PinLetter(pin), expected[pin]);
    }
}

// Unset entries hold the single blank that Sizes puts there, so the lookup of pin 5 returns it.
// Pin 10 lies outside the ten-entry rows and yields an empty string instead.
void TestPinStack::looksUpPinSizes() {
    PinSizeTable sizes;
    sizes.bottom = Sizes({{0, ".115"}, {3, ".160"}});
    sizes.top = Sizes({{0, ".010"}, {3, " .06"}});
    QCOMPARE(PinSizeText(sizes, PinKind::Bottom, 3), QStringLiteral(".160"));
    QCOMPARE(PinSizeText(sizes, PinKind::Top, 3), QStringLiteral(" .06"));
    QCOMPARE(PinSizeText(sizes, PinKind::Top, 5), QStringLiteral(" "));
    // A key at the master cut has top pin 0 and shows the size stored for pin 0.
    QCOMPARE(PinSizeText(sizes, PinKind::Top, StandardPinStack(4, 4).top), QStringLiteral(".010"));
    QCOMPARE(PinSizeText(sizes, PinKind::Top, 10), QString());
}

// By the expected values, each tall row is the sum of two sizes: A = pins 8 + 2, B = 9 + 2, C = 8
// + 4, D = 9 + 4, E = 8 + 6, F = 9 + 6, G = 8 + 8, H = 9 + 8, I = 8 + A and J = 8 + B. In the
// worked row A = .120 + .030 = .150 and J = .120 + .165 = .285. A blank or empty size counts as
// zero, each result starts with a blank, and a zero sum is written 0000.
void TestPinStack::buildsTallPinSizes_data() {
    QTest::addColumn<QStringList>("topSizes"); // pins 0..9
    QTest::addColumn<QStringList>("tall");     // "A".."J"

    QTest::newRow("worked sizes") << QStringList{" ", " ", ".030", " ", ".060", " ", ".090", " ", ".120", ".135"}
                                  << QStringList{" .150", " .165", " .180", " .195", " .210",
                                                 " .225", " .240", " .255", " .270", " .285"};
    QTest::newRow("brand without sizes") << QStringList{" ", " ", " ", " ", " ", " ", " ", " ", " ", " "}
                                         << QStringList(10, " 0000");
    QTest::newRow("empty texts") << QStringList(10, QString()) << QStringList(10, " 0000");
    // 0.305 + 0.155 is 0.45999999999999996 in binary; fifteen digits write it .46.
    QTest::newRow("sum noise disappears")
        << QStringList{" ", " ", ".155", " ", " ", " ", " ", " ", ".305", " "}
        << QStringList{" .460", " .155", " .305", " 0000", " .305", " 0000", " .610", " .305", " .765", " .460"};
    QTest::newRow("sizes with a leading blank")
        << QStringList{" ", " ", " .03", " ", " ", " ", " ", " ", " .46", " "}
        << QStringList{" .490", " .030", " .460", " 0000", " .460", " 0000", " .920", " .460", " .950", " .490"};
    // Rows I and J add to the five-character texts of rows A and B: 1.152 is cut to 1.15 before it is added.
    QTest::newRow("cut, then added") << QStringList{" ", " ", ".002", " ", " ", " ", " ", " ", "1.15", "1"}
                                     << QStringList{" 1.15", " 1.00", " 1.15", " 1000", " 1.15",
                                                    " 1000", " 2.30", " 2.15", " 2.30", " 2.15"};
    // A whole sum is written with three zeros appended, and that text reads back as a thousand times the sum.
    QTest::newRow("whole sums") << QStringList{" ", " ", "1", " ", " ", " ", " ", " ", "1", " "}
                                << QStringList{" 2000", " 1000", " 1000", " 0000", " 1000",
                                               " 0000", " 2000", " 1000", " 2001", " 1001"};
}

// Copies the ten listed sizes into the array TallPinSizes takes, then compares all ten returned
// texts, rows A to J, with the expected list.
void TestPinStack::buildsTallPinSizes() {
    QFETCH(QStringList, topSizes);
    QFETCH(QStringList, tall);

    std::array<QString, 10> top;
    for (int pin = 0; pin < 10; ++pin) {
        top[static_cast<size_t>(pin)] = topSizes[pin];
    }
    const std::array<QString, 10> sizes = TallPinSizes(top);
    for (int row = 0; row < 10; ++row) {
        QCOMPARE(sizes[static_cast<size_t>(row)], tall[row]);
    }
}

QTEST_APPLESS_MAIN(TestPinStack)
#include "tst_pinstack.moc"
