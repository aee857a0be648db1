/*
 * Tests that cuts to a length in UTF-16 code units keep whole characters, from the left with
 * LeftWhole and from the right with RightWhole. A lone half of a surrogate pair is detected and
 * dropped by HasHalfCharacters and WithoutHalfCharacters. The last test writes through Database
 * and reads the stored bytes back to show that a lone half never reaches the file. Each data slot
 * feeds its test slot one row at a time.
 */
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>
#include <QtTest>

// Cuts to a length keep whole characters, and the file is never handed half of one.
class TestWholeCharacters : public QObject {
    Q_OBJECT

    static QString emoji() { return QString::fromUtf8("\xF0\x9F\x98\x80"); }
    static QString thumbsUp() { return QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); } // with a skin tone
    static QString family() { return QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"); } // joined
    static QString acute() { return QString(QChar(0x0301)); }
    // A first half with no second half after it; low() is a second half with none before it.
    static QString high() { return QString(QChar(0xD83D)); }
    static QString low() { return QString(QChar(0xDE00)); }

private slots:
    void aCutKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain text cut") << "ABCDEFGHIJKLM" << 12 << "ABCDEFGHIJKL";
        QTest::newRow("a text that fits") << "AB" << 12 << "AB";
        // Eleven letters plus the emoji's two code units make 13; a cut at 12 would split the
        // pair, so the emoji goes and 11 units are kept.
        QTest::newRow("an emoji across the cut") << "ABCDEFGHIJK" + emoji() << 12 << "ABCDEFGHIJK";
        QTest::newRow("an emoji ending at the cut") << "ABCDEFGHIJ" + emoji() + "X" << 12 << "ABCDEFGHIJ" + emoji();
        QTest::newRow("an emoji and its skin tone across the cut") << "ABCDEFGHIJ" + thumbsUp() << 12 << "ABCDEFGHIJ";
        // Length 6 is exactly A plus the joined sequence (next row), so a cut at 4 falls inside
        // the sequence and the whole sequence goes.
        QTest::newRow("joined emoji across the cut") << "A" + family() + "B" << 4 << "A";
        QTest::newRow("joined emoji that fit") << "A" + family() + "B" << 6 << "A" + family();
        QTest::newRow("an accent across the cut") << "ABCDEFGHIJKE" + acute() << 12 << "ABCDEFGHIJK";
        QTest::newRow("an accent ending at the cut") << "ABCDEFGHIJE" + acute() + "X" << 12 << "ABCDEFGHIJE" + acute();
        // CR and LF count as one character, so the pair goes together: 11 letters are kept, not 11
        // letters plus CR.
        QTest::newRow("a line break pair across the cut") << "ABCDEFGHIJK\r\n" << 12 << "ABCDEFGHIJK";
        QTest::newRow("the first character does not fit") << emoji() << 1 << "";
        QTest::newRow("no room") << "AB" << 0 << "";
        // A half already in the text is kept as it stands when it falls before the cut; LeftWhole
        // does not strip halves.
        QTest::newRow("half a character stored before, at the cut") << "AB" + high() + "C" << 3 << "AB" + high();
    }
    void aCutKeepsWholeCharacters() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, kept);
        QCOMPARE(LeftWhole(text, length), kept);
    }

    void aCutFromTheEndKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("kept");
        // Two code points of two units each, four units in all, read as one character.
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
        QTest::newRow("plain text cut") << "ABCDEFGHIJKLM" << 12 << "BCDEFGHIJKLM";
        QTest::newRow("a text that fits") << "AB" << 12 << "AB";
        QTest::newRow("an emoji across the cut") << emoji() + "BCDEFGHIJKL" << 12 << "BCDEFGHIJKL";
        QTest::newRow("an emoji starting at the cut") << "X" + emoji() + "BCDEFGHIJK" << 12 << emoji() + "BCDEFGHIJK";
        QTest::newRow("an emoji and its skin tone across the cut") << thumbsUp() + "ABCDEFGHIJ" << 12 << "ABCDEFGHIJ";
        QTest::newRow("joined emoji across the cut") << "A" + family() + "B" << 4 << "B";
        // Six units with 4 kept would start inside the flag, so only AB is left.
        QTest::newRow("a flag across the cut") << flag + "AB" << 4 << "AB";
        // Nine units with 5 kept start at unit 4, the first unit of the second flag, so that flag
        // stays whole.
        QTest::newRow("the second of two flags") << flag + flag + "A" << 5 << flag + "A";
        QTest::newRow("an accent across the cut") << "E" + acute() + "ABC" << 4 << "ABC";
        QTest::newRow("no room") << "AB" << 0 << "";
    }
    void aCutFromTheEndKeepsWholeCharacters() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, kept);
        QCOMPARE(RightWhole(text, length), kept);
    }

    void halvesAreLeftOut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasHalves");
        QTest::addColumn<QString>("whole");
        QTest::newRow("whole text") << "AB" + emoji() << false << "AB" + emoji();
        QTest::newRow("a first half at the end") << "AB" + high() << true << "AB";
        QTest::newRow("a first half inside") << "A" + high() + "B" << true << "AB";
        QTest::newRow("a second half alone") << low() + "AB" << true << "AB";
        // A second half before a first half forms no pair, so both are dropped and nothing is
        // left.
        QTest::newRow("halves the wrong way round") << low() + high() << true << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void halvesAreLeftOut() {
        QFETCH(QString, text);
        QFETCH(bool, hasHalves);
        QFETCH(QString, whole);
        QCOMPARE(HasHalfCharacters(text), hasHalves);
        QCOMPARE(WithoutHalfCharacters(text), whole);
    }

    // Whatever a caller hands the file, it holds valid UTF-8: half a character is left out on the way.
    void theFileIsNeverHandedHalfACharacter() {
        SuppliedFiles files;
        // error() is passed as the failure message so a missing supplied file is named in the test
        // output.
        QVERIFY2(files.ok(), qPrintable(files.error()));
        std::unique_ptr<Database> db = Database::open(files.keySystemPath());
        QVERIFY(db);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                         {9, QString("ABCDEFGHIJK" + high())}));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                         {9, QString("SALES" + emoji())}));
        // CAST to BLOB returns the stored bytes unconverted, and rowid order returns the rows in
        // the order they were inserted.
        QSqlQuery raw = db->select(
            QStringLiteral("SELECT CAST(Department AS BLOB) FROM Department WHERE SystemNumber = ? ORDER BY rowid"),
            {9});
        QVERIFY(raw.next());
        // The lone half was dropped before storing, leaving only the ASCII bytes.
        QCOMPARE(raw.value(0).toByteArray(), QByteArray("ABCDEFGHIJK"));
        QVERIFY(raw.next());
        // A whole emoji is stored as its four UTF-8 bytes, untouched.
        QCOMPARE(raw.value(0).toByteArray(), QByteArray("SALES\xF0\x9F\x98\x80"));
        // A comparison is made with the text the file would hold.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Department WHERE Department = ?"),
                            {QString("ABCDEFGHIJK" + high())})
                     .toInt(),
                 1);
    }
};

// QTEST_MAIN supplies main(), which runs each private slot, once per row for a slot with a _data
// partner.
QTEST_MAIN(TestWholeCharacters)
#include "tst_wholecharacters.moc"
