/*
 * Checks the helpers that bring text to the fixed widths of stored fields: padding with blanks or
 * cutting to a width, trimming only blanks, and the key ID, key way and department widths. A cut
 * never splits a character; whatever would be split is left out and blanks fill its places, so the
 * result has exactly the asked width, or is empty for a width of zero or less.
 */
#include "common/FixedWidthText.h"

#include <QtTest>

class TestFixedWidthText : public QObject {
    Q_OBJECT

private slots:
    void padCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("result");
        QTest::newRow("padded") << "AB12" << 12 << "AB12        ";
        QTest::newRow("exact") << "ABCDEFGHIJKL" << 12 << "ABCDEFGHIJKL";
        QTest::newRow("cut") << "ABCDEFGHIJKLMNO" << 12 << "ABCDEFGHIJKL";
        QTest::newRow("empty padded") << "" << 8 << "        ";
        QTest::newRow("leading blanks kept") << "  X" << 5 << "  X  ";
        QTest::newRow("zero width") << "AB" << 0 << "";
        QTest::newRow("negative width") << "AB" << -3 << "";
        // The emoji takes two UTF-16 units: eleven letters plus two are thirteen, one past the
        // cut, so it is dropped and a blank fills the twelfth place.
        QTest::newRow("an emoji across the cut is left out, its places blank")
            << QString::fromUtf8("ABCDEFGHIJK\xF0\x9F\x98\x80") << 12 << "ABCDEFGHIJK ";
        QTest::newRow("an emoji that fits")
            << QString::fromUtf8("ABCDEFGHIJ\xF0\x9F\x98\x80") << 12 << QString::fromUtf8("ABCDEFGHIJ\xF0\x9F\x98\x80");
        // Widths here count UTF-16 units: the E and its combining accent are two, making thirteen,
        // so both go and a blank is left.
        QTest::newRow("an accent across the cut") << QString("ABCDEFGHIJKE") + QChar(0x0301) << 12 << "ABCDEFGHIJK ";
    }
    void padCut() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, result);
        QCOMPARE(PadCut(text, width), result);
    }

    // Only blanks are trimmed: a description's line breaks and a key ID's leading blanks mean something.
    void trimming_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trailing");
        QTest::addColumn<QString>("both");
        QTest::newRow("blanks both sides") << "  AB 12  "
                                           << "  AB 12"
                                           << "AB 12";
        QTest::newRow("line break at the end") << "Front\r\n  "
                                               << "Front\r\n"
                                               << "Front\r\n";
        QTest::newRow("tab is not a blank") << "\tA \t "
                                            << "\tA \t"
                                            << "\tA \t";
        QTest::newRow("only blanks") << "            "
                                     << ""
                                     << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void trimming() {
        QFETCH(QString, text);
        QFETCH(QString, trailing);
        QFETCH(QString, both);
        QCOMPARE(TrimTrailingBlanks(text), trailing);
        QCOMPARE(TrimBlanks(text), both);
    }

    // Key IDs compare in their stored form: the same first 12 characters are the same key ID.
    void keyIDsCompareInStoredForm() {
        // Both IDs become the same twelve-place value, so trailing blanks and a thirteenth
        // character make no difference, while "AA1" and "AA12" still differ once padded.
        QCOMPARE(KeyIDText(QStringLiteral("AB12")), KeyIDText(QStringLiteral("AB12        ")));
        QCOMPARE(KeyIDText(QStringLiteral("KEYROOM00011")), KeyIDText(QStringLiteral("KEYROOM00011X")));
        QVERIFY(KeyIDText(QStringLiteral("AA1")) != KeyIDText(QStringLiteral("AA12")));
        // Key ways take 8 places and departments 34, so a 40-character department is cut to 34.
        QCOMPARE(KeyWayText(QStringLiteral("SC1")).size(), 8);
        QCOMPARE(DepartmentText(QString(40, QLatin1Char('D'))).size(), 34);
    }
};

QTEST_GUILESS_MAIN(TestFixedWidthText)
#include "tst_fixedwidthtext.moc"
