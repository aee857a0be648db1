/*
 * Checks how NumericValue and IntegerValue read text that begins with a number, one table row per
 * case. Blanks are passed over, the number ends at the first other character or a second point,
 * and text with no number reads as 0. The whole value rounds halves to the even neighbour, so "
 * .460" reads as 0.46 and as 0, "2.5" gives 2 and "3.5" gives 4. The twenty-digit row expects 1e20
 * but a whole value of 1000000000.
 */
#include "design/FieldValue.h"

#include <QtTest>

class TestFieldValue : public QObject {
    Q_OBJECT

private slots:
    void readsLeadingNumbers_data();
    void readsLeadingNumbers();
};

void TestFieldValue::readsLeadingNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");

    QTest::newRow("digit") << "7" << 7.0 << 7;
    QTest::newRow("empty") << "" << 0.0 << 0;
    QTest::newRow("no number") << "abc" << 0.0 << 0;
    QTest::newRow("point alone") << "." << 0.0 << 0;
    QTest::newRow("number then text") << "12ab" << 12.0 << 12;
    QTest::newRow("blanks passed over") << " 1 2" << 12.0 << 12;
    QTest::newRow("size text with a leading blank") << " .460" << 0.46 << 0;
    QTest::newRow("second point ends the number") << "1.2.3" << 1.2 << 1;
    QTest::newRow("negative") << "-3" << -3.0 << -3;
    QTest::newRow("fraction below a half") << "1.4" << 1.4 << 1;
    QTest::newRow("half to the even 2") << "1.5" << 1.5 << 2;
    QTest::newRow("half to the even 2 from above") << "2.5" << 2.5 << 2;
    QTest::newRow("half to the even 4") << "3.5" << 3.5 << 4;
    QTest::newRow("half to the even 0") << "0.5" << 0.5 << 0;
    QTest::newRow("huge") << "99999999999999999999" << 1e20 << 1000000000;
}

void TestFieldValue::readsLeadingNumbers() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, whole);
    QCOMPARE(NumericValue(text), value);
    QCOMPARE(IntegerValue(text), whole);
}

QTEST_APPLESS_MAIN(TestFieldValue)
#include "tst_fieldvalue.moc"
