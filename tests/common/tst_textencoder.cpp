/*
 * Checks EncodeText and DecodeText, which rewrite a string in place and return whether it could be
 * stored. The tests cover worked examples, round trips of every printable character at every
 * position up to 32 plus seeded random printable texts, and inputs each function must refuse while
 * leaving the text untouched.
 */
#include "common/TextEncoder.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Builds the expected encoded text from raw UTF-16 codes, since several of them are not printable.
QString fromCodes(const QList<int>& codes) {
    QString text;
    for (int code : codes)
        text += QChar(static_cast<char16_t>(code));
    return text;
}

} // namespace

class TestTextEncoder : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << QString() << QString();
        // The rows follow one rule: odd positions lose their position number and even ones gain
        // it, so a 97 - 1 = 96, b 98 + 2 = 100, c 99 - 3 = 96.
        QTest::newRow("position 1 down one, 2 up two") << QStringLiteral("abc") << fromCodes({96, 100, 96});
        QTest::newRow("4-pin cuts with blank mark")
            << QStringLiteral("3521 ") << QStringLiteral("27/5") + QChar(static_cast<char16_t>(27));
        QTest::newRow("6-pin cuts, * mark") << QStringLiteral("123456*") << fromCodes({48, 52, 48, 56, 48, 60, 35});
        // The blank mark is 32 at position 7, so 32 - 7 = 25.
        QTest::newRow("6-pin cuts, blank mark") << QStringLiteral("123456 ") << fromCodes({48, 52, 48, 56, 48, 60, 25});
        QTest::newRow("eight letters") << QStringLiteral("lanterns") << QStringLiteral("kckx`xg{");
    }
    // Both calls must succeed, and decoding the encoded text must give the plain text back.
    void workedExamples() {
        QFETCH(QString, plain);
        QFETCH(QString, encoded);

        QString text = plain;
        QVERIFY(EncodeText(text));
        QCOMPARE(text, encoded);
        QVERIFY(DecodeText(text));
        QCOMPARE(text, plain);
    }

    // Every printable character at every position of texts up to 32 long, then random printable texts.
    void printableTextsUpTo32RoundTrip() {
        // Length stops at 32 because a blank (32) at odd position 33 would fall to -1; up to 32
        // the extremes are 32 - 31 = 1 and 126 + 32 = 158, both within 0..255.
        for (int length = 1; length <= 32; ++length) {
            for (int code = 32; code <= 126; ++code) {
                const QString plain(length, QChar(static_cast<char16_t>(code)));
                QString text = plain;
                QVERIFY2(EncodeText(text), qPrintable(QStringLiteral("length %1 code %2").arg(length).arg(code)));
                QCOMPARE(text.size(), plain.size());
                QVERIFY(DecodeText(text));
                QCOMPARE(text, plain);
            }
        }
        // A fixed seed makes any failing random text reproducible.
        QRandomGenerator random(20240229);
        for (int round = 0; round < 5000; ++round) {
            QString plain;
            // bounded(33) gives lengths 0..32, so empty texts are included; bounded(32, 127) gives
            // codes 32..126.
            const int length = random.bounded(33);
            for (int i = 0; i < length; ++i)
                plain += QChar(static_cast<char16_t>(random.bounded(32, 127)));
            QString text = plain;
            QVERIFY2(EncodeText(text), qPrintable(plain));
            QVERIFY(DecodeText(text));
            QCOMPARE(text, plain);
        }
    }

    void unstorableTextIsRefusedUnchanged_data() {
        QTest::addColumn<bool>("encode");
        QTest::addColumn<QString>("text");
        // Each row leaves 0..255 after the shift: a blank at position 33 gives 32 - 33 = -1, and
        // 255 at position 2 gives 255 + 2 = 257.
        QTest::newRow("blank at position 33") << true << QString(32, QLatin1Char('a')) + QLatin1Char(' ');
        QTest::newRow("50 blanks") << true << QString(50, QLatin1Char(' '));
        QTest::newRow("character above 255") << true << QStringLiteral("ab\u20ac");
        QTest::newRow("code below its odd position") << true << QStringLiteral("ab") + QChar(2);
        QTest::newRow("even position pushed past 255") << true << QStringLiteral("a\u00ff");
        QTest::newRow("decode: character above 255") << false << QStringLiteral("\u0100");
        // Decoding shifts the other way: 250 at odd position 7 gains 7 to 257, and 1 at even
        // position 2 loses 2 to -1.
        QTest::newRow("decode: odd position pushed past 255") << false << QStringLiteral("abcdef\u00fa");
        QTest::newRow("decode: code below its even position") << false << QStringLiteral("a") + QChar(1);
    }
    void unstorableTextIsRefusedUnchanged() {
        QFETCH(bool, encode);
        QFETCH(QString, text);

        const QString before = text;
        // A refusal must return false and leave the text exactly as passed in.
        QVERIFY(!(encode ? EncodeText(text) : DecodeText(text)));
        QCOMPARE(text, before);
    }
};

QTEST_GUILESS_MAIN(TestTextEncoder)
#include "tst_textencoder.moc"
