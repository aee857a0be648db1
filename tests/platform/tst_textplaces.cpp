#include "platform/TextPlaces.h"

#include <QtTest>

// The places a text takes on a printed line: whole characters, wide East Asian characters two places, an emoji one
// symbol of two places whatever code points make it, and cuts by places that keep characters whole.
class TestTextPlaces : public QObject {
    Q_OBJECT

    static QString thumbsUp() { return QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); } // with a skin tone
    static QString family() {
        return QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    }
    static QString flag() { return QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); }
    static QString heart() { return QString::fromUtf8("\xE2\x9D\xA4\xEF\xB8\x8F"); } // shown as an emoji
    static QString han() { return QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0"); }   // two ideographs
    static QString acute() { return QString(QChar(0x0301)); }

private slots:
    void placesOfTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::newRow("plain text") << "KEY1 -_" << 7;
        QTest::newRow("Latin letters with accents") << QString::fromUtf8("CAF\xC3\x89 \xC3\xB8") << 6;
        QTest::newRow("an accent written as a second code") << "CAFE" + acute() + "-1" << 6;
        QTest::newRow("two ideographs") << "K" + han() << 5;
        QTest::newRow("full-width letters") << QString::fromUtf8("\xEF\xBC\xA1\xEF\xBC\xA2") << 4;
        QTest::newRow("emoji with skin tones") << "KEY" + thumbsUp() + thumbsUp() << 7;
        QTest::newRow("joined emoji") << "A" + family() + "B" << 4;
        QTest::newRow("a flag") << flag() + "X" << 3;
        QTest::newRow("a symbol shown as an emoji") << heart() << 2;
        QTest::newRow("a symbol shown as text") << QString::fromUtf8("\xE2\x9D\xA4") << 1;
        QTest::newRow("a zero-width space") << QString::fromUtf8("A\xE2\x80\x8B"
                                                                 "B")
                                            << 2;
        QTest::newRow("half a character") << "A" + QString(QChar(0xD83D)) + "B" << 3;
        QTest::newRow("a tab") << "A\tB" << 3;
        QTest::newRow("empty") << "" << 0;
    }
    void placesOfTexts() {
        QFETCH(QString, text);
        QFETCH(int, places);
        QCOMPARE(TextPlaces(text), places);
        int sum = 0;
        qsizetype next = 0;
        for (const PlacedCharacter& c : PlacedCharacters(text)) {
            QCOMPARE(c.start, next);
            next = c.start + c.length;
            sum += c.places;
        }
        QCOMPARE(next, text.size());
        QCOMPARE(sum, places);
    }

    void cutsByPlaces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("plain text") << "ABCDEFGH" << 5 << "ABCDE"
                                    << "DEFGH";
        QTest::newRow("a text that fits") << "AB" << 5 << "AB"
                                          << "AB";
        QTest::newRow("emoji that fit in their places")
            << "KEY" + thumbsUp() + thumbsUp() << 7 << "KEY" + thumbsUp() + thumbsUp()
            << "KEY" + thumbsUp() + thumbsUp();
        QTest::newRow("an emoji across the cut") << "KEY" + thumbsUp() + "Z" << 4 << "KEY"
                                                 << "Y" + thumbsUp() + "Z";
        QTest::newRow("an ideograph across the cut") << "AB" + han() << 3 << "AB" << QString(han().back());
        QTest::newRow("a flag across the cut") << "ABC" + flag() << 4 << "ABC"
                                               << "BC" + flag();
        QTest::newRow("an accent stays with its letter")
            << "CAFE" + acute() + "-1" << 4 << "CAFE" + acute() << "FE" + acute() + "-1";
        QTest::newRow("joined emoji") << "A" + family() + "B" << 2 << "A"
                                      << "B";
        QTest::newRow("no room") << "AB" << 0 << ""
                                 << "";
    }
    void cutsByPlaces() {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCOMPARE(LeftPlaces(text, places), left);
        QCOMPARE(RightPlaces(text, places), right);
    }

    // The parts of a text as they stand on a left-to-right line, from the left: each part as its text, a right-to-left
    // part marked "<".
    void partsInReadingOrder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("Latin") << "KEY 12" << QStringList{"KEY 12"} << false;
        QTest::newRow("emoji") << "KEY" + thumbsUp() << QStringList{"KEY" + thumbsUp()} << false;
        QTest::newRow("Hebrew words") << QString::fromUtf8("כהן דוד") << QStringList{QString::fromUtf8("<כהן דוד")}
                                      << true;
        QTest::newRow("Hebrew between Latin") << QString::fromUtf8("KEY כהן דוד END")
                                              << QStringList{"KEY ", QString::fromUtf8("<כהן דוד"), " END"} << true;
        // A number after Hebrew stands to its left, read within it.
        QTest::newRow("Hebrew with a number")
            << QString::fromUtf8("דלת 12") << QStringList{"12", QString::fromUtf8("<דלת ")} << true;
        // A text whose first strong letter is Arabic reads right to left as a whole, the blanks at its end with it
        // (a printed field keeps its padding apart before it asks for the parts).
        QTest::newRow("Arabic, padded") << QString::fromUtf8("باب خلفي   ")
                                        << QStringList{QString::fromUtf8("<باب خلفي   ")} << true;
        QTest::newRow("Hebrew first, then Latin")
            << QString::fromUtf8("חדר 12 Room 12") << QStringList{"Room 12", "< ", "12", QString::fromUtf8("<חדר ")}
            << true;
        QTest::newRow("a mark alone") << QString::fromUtf8("A\u200FB")
                                      << QStringList{"A", QString::fromUtf8("<\u200F"), "B"} << true;
    }
    void partsInReadingOrder() {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QFETCH(bool, rightToLeft);
        QCOMPARE(HasRightToLeft(text), rightToLeft);
        QStringList found;
        for (const DirectionRun& run : VisualRuns(text))
            found << (run.rightToLeft ? QStringLiteral("<") : QString()) + text.mid(run.start, run.length);
        QCOMPARE(found, parts);
    }
};

QTEST_MAIN(TestTextPlaces)
#include "tst_textplaces.moc"
