/*
 * Tests RandomMaster, which draws a master key from text entries for the lowest and highest cut,
 * the pin count and the safety factor. It keeps drawing until a key meets every rule or the
 * attempts run out. A draw takes seven numbers from a uniform source and keeps the last `pins` as
 * cuts, so a scripted source can dictate exact keys, while a seeded or default source draws
 * freely. Each result reports whether a key was found, the key as digits, how many draws it took
 * and a message.
 */
#include "design/RandomMaster.h"

#include <QtTest>
#include <cstdlib>
#include <deque>

// A source that hands out the uniform numbers giving the listed cuts (the whole part of (max - min) x r + min).
static std::function<double()> Scripted(const QVector<int>& cuts, int minimum, int maximum) {
    // The deque sits behind a shared pointer so every copy of the returned function consumes the
    // same queue. Each cut c becomes (c - min + 0.5) / (max - min), the middle of its interval.
    // With 0 and 9, cut 8 gives 8.5 / 9, and 9 x 8.5 / 9 + 0 = 8.5, whole part 8.
    auto numbers = std::make_shared<std::deque<double>>();
    for (const int cut : cuts) {
        numbers->push_back((cut - minimum + 0.5) / (maximum - minimum));
    }
    return [numbers]() {
        // Once the script is spent every further number is 0.0, which yields the minimum cut.
        if (numbers->empty()) {
            return 0.0;
        }
        const double r = numbers->front();
        numbers->pop_front();
        return r;
    };
}

// One draw is seven cuts; only the last `pins` of them make the key.
static QVector<int> Draw(const QVector<int>& key, int minimum) {
    // Pads the front with the minimum so the key lands in the last positions: key 86420 becomes
    // 0086420.
    QVector<int> cuts(7 - key.size(), minimum);
    return cuts + key;
}

class TestRandomMaster : public QObject {
    Q_OBJECT

private slots:
    void acceptedMastersKeepEveryRule_data();
    void acceptedMastersKeepEveryRule();
    void eachRuleTurnsADrawAway_data();
    void eachRuleTurnsADrawAway();
    void keepsLeadingZeroCut();
    void narrowRangePassesAtOnce_data();
    void narrowRangePassesAtOnce();
    void clicksDrawDifferentMasters();
    void impossibleEntriesEndWithMessage();
};

void TestRandomMaster::acceptedMastersKeepEveryRule_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pins");
    QTest::addColumn<int>("safety");

    QTest::newRow("0-9, 6 pins, safety 7") << 0 << 9 << 6 << 7;
    QTest::newRow("0-9, 5 pins, safety 2 (few fit)") << 0 << 9 << 5 << 2;
    QTest::newRow("2-7, 7 pins, safety 3") << 2 << 7 << 7 << 3;
    QTest::newRow("1-5, 4 pins, safety 2") << 1 << 5 << 4 << 2;
}

// Two hundred seeds per row, and every draw must succeed. Each key may hold only digits from
// minimum to maximum - 1. It must have maximum - 1 in position 1 or 2 and a cut of at most minimum
// + 1 in one of its last two positions, with no step between neighbours above the safety factor.
void TestRandomMaster::acceptedMastersKeepEveryRule() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, pins);
    QFETCH(int, safety);

    for (quint64 seed = 1; seed <= 200; ++seed) {
        RandomMaster drawing(seed);
        const RandomMasterResult result = drawing.Draw(QString::number(minimum), QString::number(maximum),
                                                       QString::number(pins), QString::number(safety));
        QVERIFY2(result.found, qPrintable(result.message));
        const QString& key = result.masterKey;
        QCOMPARE(key.size(), pins);
        QVector<int> cut;
        for (const QChar c : key) {
            QVERIFY(c.isDigit());
            cut.append(c.digitValue());
            QVERIFY2(cut.last() >= minimum && cut.last() <= maximum - 1, qPrintable(key));
        }
        QVERIFY2(cut[0] == maximum - 1 || cut[1] == maximum - 1, qPrintable(key));
        QVERIFY2(cut[pins - 2] <= minimum + 1 || cut[pins - 1] <= minimum + 1, qPrintable(key));
        for (int p = 0; p + 1 < pins; ++p) {
            QVERIFY2(std::abs(cut[p] - cut[p + 1]) <= safety, qPrintable(key));
        }
    }
}

// Each row breaks or keeps one rule in a key that otherwise passes. An accepted first draw is
// returned after one attempt; a refused one gives way to the scripted 86420 on the second.
void TestRandomMaster::eachRuleTurnsADrawAway_data() {
    QTest::addColumn<QString>("safety");
    QTest::addColumn<QVector<int>>("key"); // the first draw's key, 0-9, 5 pins
    QTest::addColumn<bool>("accepted");

    QTest::newRow("deep cut at position 1") << "9" << QVector<int>{8, 6, 5, 3, 1} << true;
    QTest::newRow("deep cut at position 2") << "9" << QVector<int>{5, 8, 6, 3, 1} << true;
    QTest::newRow("no deep cut, Max - 2 is not deep") << "9" << QVector<int>{7, 7, 5, 3, 1} << false;
    QTest::newRow("deep cut only at position 3") << "9" << QVector<int>{5, 5, 8, 3, 1} << false;
    QTest::newRow("shallow cut at the last position") << "9" << QVector<int>{8, 6, 5, 4, 0} << true;
    QTest::newRow("shallow cut at position 4") << "9" << QVector<int>{8, 6, 4, 1, 4} << true;
    QTest::newRow("no shallow cut, Min + 2 is not shallow") << "9" << QVector<int>{8, 6, 4, 2, 2} << false;
    QTest::newRow("shallow cut only at position 3") << "9" << QVector<int>{8, 6, 0, 3, 3} << false;
    QTest::newRow("step equal to the safety factor") << "3" << QVector<int>{8, 5, 3, 1, 0} << true;
    QTest::newRow("step above the safety factor") << "3" << QVector<int>{8, 4, 3, 1, 0} << false;
    QTest::newRow("safety factor read exactly, 2.6 is below 3") << "2.6" << QVector<int>{8, 5, 3, 1, 0} << false;
}

void TestRandomMaster::eachRuleTurnsADrawAway() {
    QFETCH(QString, safety);
    QFETCH(QVector<int>, key);
    QFETCH(bool, accepted);

    // A second draw that keeps every rule for safety factors from 2 up.
    RandomMaster drawing(Scripted(Draw(key, 0) + Draw({8, 6, 4, 2, 0}, 0), 0, 9));
    const RandomMasterResult result = drawing.Draw("0", "9", "5", safety);
    QVERIFY(result.found);
    QString first;
    for (const int cut : key) {
        first += QString::number(cut);
    }
    QCOMPARE(result.masterKey, accepted ? first : QStringLiteral("86420"));
    // Attempts counts every draw, the accepted one included.
    QCOMPARE(result.attempts, accepted ? 1 : 2);
}

void TestRandomMaster::keepsLeadingZeroCut() {
    // Seven pins use all seven numbers of the draw, so nothing is padded. The leading cut 0 must
    // stay in the key text.
    RandomMaster drawing(Scripted(Draw({0, 8, 4, 4, 4, 4, 0}, 0), 0, 9));
    const RandomMasterResult result = drawing.Draw("0", "9", "7", "9");
    QVERIFY(result.found);
    QCOMPARE(result.masterKey, QStringLiteral("0844440"));
}

void TestRandomMaster::narrowRangePassesAtOnce_data() {
    QTest::addColumn<QString>("pins");
    QTest::addColumn<QString>("master");

    QTest::newRow("4 pins") << "4"
                            << "4444";
    QTest::newRow("7 pins") << "7"
                            << "4444444";
}

void TestRandomMaster::narrowRangePassesAtOnce() {
    QFETCH(QString, pins);
    QFETCH(QString, master);

    // Every cut is 4: greater than Max - 2 = 3 and less than Min + 2 = 6.
    RandomMaster drawing(42);
    // Maximum 5 leaves 4 as the only cut. It keeps both end rules and every step is 0, so the
    // first draw is accepted.
    const RandomMasterResult result = drawing.Draw("4", "5", pins, "2");
    QVERIFY(result.found);
    QCOMPARE(result.masterKey, master);
    QCOMPARE(result.attempts, 1);
}

void TestRandomMaster::clicksDrawDifferentMasters() {
    // One object drawn ten times must not hand back the same master each time, so its source
    // advances between calls.
    RandomMaster drawing(7);
    QSet<QString> masters;
    for (int click = 0; click < 10; ++click) {
        masters.insert(drawing.Draw("0", "9", "6", "7").masterKey);
    }
    QVERIFY(masters.size() > 1);
}

void TestRandomMaster::impossibleEntriesEndWithMessage() {
    // The cut 8 in the first two positions cannot step down to 0 or 1 in the last two by steps of at most 2.
    RandomMaster drawing;
    const RandomMasterResult result = drawing.Draw("0", "9", "4", "2");
    QVERIFY(!result.found);
    QVERIFY(result.masterKey.isEmpty());
    QCOMPARE(result.message, QStringLiteral("No master key fits the entered cuts and safety factor"));
    // A failed search reports every draw made, which is RandomMaster::MaxAttempts, with an empty
    // key.
    QCOMPARE(result.attempts, RandomMaster::MaxAttempts);
}

QTEST_APPLESS_MAIN(TestRandomMaster)
#include "tst_randommaster.moc"
