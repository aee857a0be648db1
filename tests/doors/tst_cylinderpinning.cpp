/*
 * Checks how a cross-keyed cylinder is pinned from a master cut and up to CrossKeyBoxes key cuts,
 * and which keys open the result. Each test calls PinCylinder first. Its accepted cuts then feed
 * KeysWithAccess, with an AccessKeyIndex built from helper-made keys, or feed CombinationCount.
 * Its rows feed CrossKeyICChambers along with a pin size table. Several tests repeat a call and
 * expect the second run to give the same result.
 */
#include "common/FixedWidthText.h"
#include "design/PinStack.h"
#include "doors/CylinderPinning.h"
#include "doors/KeysWithAccess.h"

#include <QtTest>

namespace {

// Fills the fixed boxes in order from the list; boxes past the list's end stay as empty strings,
// and cuts beyond CrossKeyBoxes are dropped.
std::array<QString, CrossKeyBoxes> keys(const QStringList& cuts) {
    std::array<QString, CrossKeyBoxes> boxes;
    for (int i = 0; i < cuts.size() && i < CrossKeyBoxes; ++i)
        boxes[static_cast<size_t>(i)] = cuts[i];
    return boxes;
}

AccessKey key(qint64 serial, const QString& label, const QString& cuts, bool master, const QString& description = {}) {
    AccessKey k;
    k.serial = serial;
    k.label = KeyIDText(label);
    // A blank is appended, matching the trailing-blank form of most masters these tests pass to
    // PinCylinder, such as "35246 ".
    k.cuts = cuts + QLatin1Char(' ');
    k.master = master;
    k.description = description;
    return k;
}

// The worked system: master key 35246, masters GM, BM1 and GM2, change keys AA1 and AA2.
std::vector<AccessKey> workedKeys() {
    // GM2 shares GM's cut 35246 and has no description.
    return {key(3, QStringLiteral("GM"), QStringLiteral("35246"), true, QStringLiteral("Grand master")),
            key(7, QStringLiteral("BM1"), QStringLiteral("15848"), true, QStringLiteral("Block master")),
            key(12, QStringLiteral("AA1"), QStringLiteral("15246"), false, QStringLiteral("Office")),
            key(20, QStringLiteral("AA2"), QStringLiteral("35848"), false, QStringLiteral("Store")),
            key(40, QStringLiteral("GM2"), QStringLiteral("35246"), true)};
}

} // namespace

// The pinning of a cross-keyed cylinder and the keys that open it.
class TestCylinderPinning : public QObject {
    Q_OBJECT

private slots:
    void pinsTheCylinder_data() {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QStringList>("keyCuts");
        QTest::addColumn<QString>("bottom");
        QTest::addColumn<QStringList>("wafers"); // rows 0.. that hold wafers; the rest stay blank

        QTest::newRow("no key") << "35246 " << QStringList{} << "35246" << QStringList{};
        QTest::newRow("same cut as the master adds nothing")
            << "35246 " << QStringList{QStringLiteral("35246")} << "35246" << QStringList{};
        // Per position the cuts are 3/1/3, 5/5/5, 2/2/8, 4/4/4 and 6/6/6: the lowest of each gives
        // bottom pins 15246, and the gaps 3-1=2 and 8-2=6 become row 0's wafers, one character per
        // position, blank where all cuts agree.
        QTest::newRow("two keys") << "35246 " << QStringList{QStringLiteral("15246"), QStringLiteral("35846")}
                                  << "15246" << QStringList{QStringLiteral("2 6     ")};
        // One position with cuts 1, 3 and 5 needs a wafer for each step up, so two rows each hold
        // a 2; this master has no trailing blank.
        QTest::newRow("cuts 3, 1 and 5") << "3" << QStringList{QStringLiteral("1"), QStringLiteral("5")} << "1"
                                         << QStringList{QStringLiteral("2       "), QStringLiteral("2       ")};
        QTest::newRow("cuts 0 to 6 give six wafers")
            << "0" << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}
            << "0" << QStringList(6, QStringLiteral("1       "));
        // The empty first box is skipped rather than read as a cut, so only 15246 adds a wafer.
        QTest::newRow("an empty box between keys") << "35246 " << QStringList{QString(), QStringLiteral("15246")}
                                                   << "15246" << QStringList{QStringLiteral("2       ")};
    }
    void pinsTheCylinder() {
        QFETCH(QString, master);
        QFETCH(QStringList, keyCuts);
        QFETCH(QString, bottom);
        QFETCH(QStringList, wafers);
        // The pin count comes from the expected bottom row's length, so the one-position rows pin
        // a single chamber.
        const int pins = bottom.size();
        const CylinderPinning pinning = PinCylinder(master, keys(keyCuts), pins);
        QCOMPARE(pinning.bottomPins, bottom);
        for (int k = 0; k < WaferRows; ++k) {
            // Rows past the expected list must be PinRowWidth blanks.
            const QString want = k < wafers.size() ? wafers[k] : Blanks(PinRowWidth);
            QCOMPARE(pinning.waferRows[static_cast<size_t>(k)], want);
        }
        // Row 0 of the cut rows is the master exactly as given, trailing blank included; the key
        // boxes follow from row 1.
        QCOMPARE(pinning.cutRows[0], master);
        // Empty boxes show as 8 blanks.
        for (int i = keyCuts.size(); i < CrossKeyBoxes; ++i)
            QCOMPARE(pinning.cutRows[static_cast<size_t>(i + 1)], Blanks(8));
        // A second run gives the same.
        const CylinderPinning again = PinCylinder(master, keys(keyCuts), pins);
        QCOMPARE(again.waferRows, pinning.waferRows);
        QCOMPARE(again.accepted, pinning.accepted);
    }

    void interchangeableCoreChambers() {
        const CylinderPinning pinning =
            PinCylinder(QStringLiteral("35246 "), keys({QStringLiteral("15246"), QStringLiteral("35848")}), 5);
        // Each size names its own digit, .1n for bottom pin n and .2n for top pin n, so the
        // expected sizes show which table entry a chamber used.
        PinSizeTable sizes;
        for (int n = 0; n < 10; ++n) {
            sizes.bottom[static_cast<size_t>(n)] = QStringLiteral(".1%1").arg(n);
            sizes.top[static_cast<size_t>(n)] = QStringLiteral(".2%1").arg(n);
        }
        const std::vector<CrossKeyChamber> chambers = CrossKeyICChambers(pinning, QStringLiteral("40000"), sizes);
        QCOMPARE(int(chambers.size()), 5);
        QStringList bottom, master, control, driver, bottomSizes, masterSizes;
        for (const CrossKeyChamber& c : chambers) {
            bottom << c.bottom;
            master << c.master;
            control << c.control;
            driver << c.driver;
            bottomSizes << c.bottomSize;
            masterSizes << c.masterSize;
        }
        // Bottom pins repeat bottomPins 15246, and the master column is wafer row 0, "2 6 2", with
        // blank positions shown as 0.
        QCOMPARE(bottom.join(' '), QStringLiteral("1 5 2 4 6"));
        QCOMPARE(master.join(' '), QStringLiteral("2 0 6 0 2"));
        QCOMPARE(control.join(' '), QStringLiteral("B 5 2 6 2"));
        QCOMPARE(driver.join(' '), QStringLiteral("9 D D D D"));
        // The first chamber has bottom pin 1 and master wafer 2, so it takes sizes.bottom[1] and
        // sizes.top[2].
        QCOMPARE(bottomSizes.first(), QStringLiteral(".11"));
        QCOMPARE(masterSizes.first(), QStringLiteral(".22"));
        // Control cut 0 under a largest cut of 0: control A, driver D.
        const CylinderPinning zero = PinCylinder(QStringLiteral("0"), keys({}), 1);
        // An empty control cut is passed here, and a master of 0 with no keys leaves 0 as the
        // single chamber's largest cut.
        const std::vector<CrossKeyChamber> z = CrossKeyICChambers(zero, QString(), sizes);
        QCOMPARE(z[0].control, QStringLiteral("A"));
        QCOMPARE(z[0].driver, QStringLiteral("D"));
    }

    void workedExampleKeysWithAccess() {
        const CylinderPinning pinning =
            PinCylinder(QStringLiteral("35246 "), keys({QStringLiteral("15246"), QStringLiteral("35848")}), 5);
        QCOMPARE(pinning.bottomPins, QStringLiteral("15246"));
        QCOMPARE(pinning.waferRows[0], QStringLiteral("2 6 2   "));
        // The index is built for 5 positions, matching the pins passed to PinCylinder.
        const AccessKeyIndex index(workedKeys(), 5);
        int progress = 0;
        const AccessResult result = KeysWithAccess(pinning.accepted, index, [&] { ++progress; });
        // Accepted cuts per position are {1,3}, {5}, {2,8}, {4} and {6,8}, so 2*1*2*1*2 = 8
        // combinations, and the callback runs once for each.
        QCOMPARE(result.combinations, qint64(8));
        QCOMPARE(progress, 8);
        // Each line is the serial in 8 columns, a dash, the label in 12 columns, then the
        // description.
        QCOMPARE(result.changes, (QStringList{QStringLiteral("12      - AA1         Office"),
                                              QStringLiteral("20      - AA2         Store")}));
        // 35246 appears once, as GM, though GM2 has the same cut; masters lists BM1 (15848) before
        // GM (35246), while masterSort puts serial 3 before 7.
        QCOMPARE(result.masters, (QStringList{QStringLiteral("7       - BM1         Block master"),
                                              QStringLiteral("3       - GM          Grand master")}));
        QCOMPARE(result.masterSort, (QStringList{QStringLiteral("3       - GM          Grand master"),
                                                 QStringLiteral("7       - BM1         Block master")}));
        // 8 combinations less those cut by AA1, AA2, GM and BM1 leave these four, in ascending
        // order.
        QCOMPARE(result.phantoms, (QStringList{QStringLiteral("15248"), QStringLiteral("15846"),
                                               QStringLiteral("35248"), QStringLiteral("35846")}));
        // Called without a progress callback, the results match.
        const AccessResult again = KeysWithAccess(pinning.accepted, index);
        QCOMPARE(again.changes, result.changes);
        QCOMPARE(again.masterSort, result.masterSort);
        QCOMPARE(again.phantoms, result.phantoms);
    }

    void fourPinsAreComputedToo() {
        const std::vector<AccessKey> four{key(5, QStringLiteral("K1"), QStringLiteral("1234"), false)};
        const CylinderPinning pinning = PinCylinder(QStringLiteral("3234 "), keys({QStringLiteral("1234")}), 4);
        // Only 1234 and 3234 are accepted; K1 cuts 1234, and no indexed key cuts the master's
        // 3234, so it is a phantom.
        const AccessResult result = KeysWithAccess(pinning.accepted, AccessKeyIndex(four, 4));
        QCOMPARE(result.combinations, qint64(2));
        QCOMPARE(result.changes.size(), 1);
        QCOMPARE(result.phantoms, QStringList{QStringLiteral("3234")});
    }

    void noKeyRowsMakeEveryCombinationAPhantom() {
        const CylinderPinning pinning = PinCylinder(QStringLiteral("35246 "), keys({QStringLiteral("15848")}), 5);
        // With an empty index, all 8 combinations from {1,3}, {5}, {2,8}, {4} and {6,8} become
        // phantoms, and the list comes back sorted.
        const AccessResult result = KeysWithAccess(pinning.accepted, AccessKeyIndex({}, 5));
        QCOMPARE(result.phantoms.size(), 8);
        QVERIFY(std::is_sorted(result.phantoms.begin(), result.phantoms.end()));
    }

    void sevenCutsAtSevenPositionsAreAllExamined() {
        const CylinderPinning pinning =
            PinCylinder(QStringLiteral("0000000"),
                        keys({QStringLiteral("1111111"), QStringLiteral("2222222"), QStringLiteral("3333333"),
                              QStringLiteral("4444444"), QStringLiteral("5555555"), QStringLiteral("6666666")}),
                        7);
        // Cuts 0 to 6 at each of seven positions give 7^7 = 823543 combinations, counted as
        // qint64.
        QCOMPARE(CombinationCount(pinning.accepted), qint64(823543));
        const std::vector<AccessKey> one{key(9, QStringLiteral("X"), QStringLiteral("6543210"), false)};
        const AccessResult result = KeysWithAccess(pinning.accepted, AccessKeyIndex(one, 7));
        QCOMPARE(result.changes.size(), 1);
        // Every combination but X's 6543210 is a phantom, running ascending from all zeros to all
        // sixes.
        QCOMPARE(result.phantoms.size(), 823542);
        QCOMPARE(result.phantoms.first(), QStringLiteral("0000000"));
        QCOMPARE(result.phantoms.last(), QStringLiteral("6666666"));
    }
};

QTEST_GUILESS_MAIN(TestCylinderPinning)
#include "tst_cylinderpinning.moc"
