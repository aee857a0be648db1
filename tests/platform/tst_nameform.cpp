/*
 * Compares NameForm, the C++ form of a stored name, with the SQL function name_form that
 * RegisterNameForm adds to an in-memory SQLite connection, and requires the two to agree case by
 * case. The cases cover invisible characters, white space at the ends, one composed normal form,
 * emoji sequences that must stay whole, joiners kept only where they shape letters,
 * ConfusableNames, MayNeedNameForm and WithoutDirectionControls. fromUcs4 builds the test strings
 * from code points so that invisible characters can be written as numbers. sqlNameForm runs one
 * SELECT per call on the connection opened once in initTestCase.
 */
#include "platform/ConfusableNames.h"
#include "platform/NameForm.h"
#include "platform/NameFormSql.h"

#include <QtTest>
#include <sqlite3.h>

namespace {

// Builds UTF-16 text from code points. A code point that needs surrogates becomes a high and a low
// surrogate, and any other becomes a single QChar. Example: 0x1F600 gives two QChars and 0x200D
// gives one.
QString fromUcs4(std::initializer_list<char32_t> points) {
    QString text;
    for (const char32_t c : points) {
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    }
    // An empty list gives an empty, non-null string.
    return text;
}

// Text made of a single code point, which may be one or two QChars.
QString character(char32_t c) {
    return fromUcs4({c});
}

// The emoji a name may hold, each a sequence of several code points that must stay whole.
struct Emoji {
    // Used as the data row's name.
    const char* name;
    QString text;
};

// Builds a new list on each call; each text is a complete sequence that NameForm must return
// unchanged.
QList<Emoji> emoji() {
    return {
        {"a family joined by zero-width joiners",
         fromUcs4({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467, 0x200D, 0x1F466})},
        {"a rainbow flag (variation selector and joiner)", fromUcs4({0x1F3F3, 0xFE0F, 0x200D, 0x1F308})},
        {"a thumbs up with a skin tone", fromUcs4({0x1F44D, 0x1F3FD})},
        {"a technologist with a skin tone, joined", fromUcs4({0x1F469, 0x1F3FD, 0x200D, 0x1F4BB})},
        {"a red heart with its emoji variation selector", fromUcs4({0x2764, 0xFE0F})},
        {"a smiling face with its text variation selector", fromUcs4({0x263A, 0xFE0E})},
        {"a keycap one", fromUcs4({'1', 0xFE0F, 0x20E3})},
        {"a keycap number sign", fromUcs4({'#', 0xFE0F, 0x20E3})},
        {"a flag of two regional indicators", fromUcs4({0x1F1E8, 0x1F1ED})},
        {"a flag of a tag sequence (England)",
         fromUcs4({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F})},
    };
}

} // namespace

// m_db is opened in initTestCase and closed in cleanupTestCase, so name_form is registered once
// and every sqlNameForm call in every test shares that connection.
class TestNameForm : public QObject {
    Q_OBJECT

    sqlite3* m_db = nullptr;

    // name_form(text) as a data file's connection gives it.
    QString sqlNameForm(const QString& text) {
        // Prepared afresh for each call. NameFormSql wraps the ? placeholder in the SQL
        // expression, so the bound text goes through name_form in the form that expression gives
        // it.
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(m_db, qPrintable(QStringLiteral("SELECT %1").arg(NameFormSql(QStringLiteral("?")))), -1,
                               &select, nullptr) != SQLITE_OK)
            return QStringLiteral("<no statement>");
        const QByteArray utf8 = text.toUtf8();
        // The explicit byte length binds the whole UTF-8 text, and SQLITE_TRANSIENT makes SQLite
        // copy the bytes when it binds them.
        sqlite3_bind_text(select, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        QString result = QStringLiteral("<no row>");
        if (sqlite3_step(select) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                                       sqlite3_column_bytes(select, 0));
        // Finalized on every path after a successful prepare, so no statement stays open on the
        // shared connection.
        sqlite3_finalize(select);
        return result;
    }

private slots:
    void initTestCase() {
        // ":memory:" gives a private database that lives only as long as the connection.
        QCOMPARE(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // Must succeed before any sqlNameForm call, or every SQL result would be a placeholder.
        QVERIFY(RegisterNameForm(m_db));
    }
    void cleanupTestCase() { sqlite3_close(m_db); }

    // Every character that shows nothing is left out, at the end of a name and inside it.
    void anInvisibleCharacterIsLeftOut_data() {
        QTest::addColumn<QString>("invisible");
        const struct {
            char32_t c;
            const char* name;
        } invisible[] = {
            {0x00AD, "soft hyphen"},
            {0x034F, "combining grapheme joiner"},
            {0x115F, "Hangul choseong filler"},
            {0x1160, "Hangul jungseong filler"},
            {0x17B4, "Khmer vowel inherent aq"},
            {0x180B, "Mongolian free variation selector one"},
            {0x180E, "Mongolian vowel separator"},
            {0x200B, "zero-width space"},
            {0x200C, "zero-width non-joiner"},
            {0x200D, "zero-width joiner"},
            {0x200E, "left-to-right mark"},
            {0x200F, "right-to-left mark"},
            {0x202A, "left-to-right embedding"},
            {0x202B, "right-to-left embedding"},
            {0x202C, "pop directional formatting"},
            {0x202D, "left-to-right override"},
            {0x202E, "right-to-left override"},
            {0x2060, "word joiner"},
            {0x2061, "function application"},
            {0x2062, "invisible times"},
            {0x2063, "invisible separator"},
            {0x2064, "invisible plus"},
            {0x2066, "left-to-right isolate"},
            {0x2069, "pop directional isolate"},
            {0x3164, "Hangul filler"},
            {0xFE00, "variation selector 1"},
            {0xFE0E, "variation selector 15"},
            {0xFE0F, "variation selector 16"},
            {0xFEFF, "byte-order mark"},
            {0xFFA0, "halfwidth Hangul filler"},
            {0x1BCA0, "shorthand format letter overlap"},
            {0xE0001, "language tag"},
            {0xE0041, "tag latin capital letter a"},
            {0xE0100, "variation selector 17"},
        };
        // One data row per code point, each holding the one-character string.
        for (const auto& c : invisible)
            QTest::newRow(c.name) << character(c.c);
    }
    // Each invisible character is placed at the end, at the start, inside the name, after a key
    // ID, and twice at the start. Every variant must reduce to the bare name, and the SQL result
    // must match the C++ one.
    void anInvisibleCharacterIsLeftOut() {
        QFETCH(QString, invisible);
        const QString administrator = QStringLiteral("Administrator");
        for (const QString& text : {administrator + invisible, invisible + administrator,
                                    QStringLiteral("Admini") + invisible + QStringLiteral("strator"),
                                    QStringLiteral("D-102") + invisible, invisible + invisible + administrator}) {
            // Only the "D-102" variant starts with 'D', because none of the invisible characters
            // is that letter, so the first letter picks the expected name.
            QCOMPARE(NameForm(text), text.startsWith(QLatin1Char('D')) ? QStringLiteral("D-102") : administrator);
            QCOMPARE(sqlNameForm(text), NameForm(text));
        }
    }

    // White space at the ends is left out, whichever kind; inside a name it stays.
    void whiteSpaceAtTheEnds_data() {
        QTest::addColumn<QString>("space");
        const struct {
            char32_t c;
            const char* name;
        } spaces[] = {
            {0x0009, "tab"},
            {0x0020, "blank"},
            {0x0085, "next line"},
            {0x00A0, "no-break space"},
            {0x1680, "ogham space mark"},
            {0x2003, "em space"},
            {0x2009, "thin space"},
            {0x202F, "narrow no-break space"},
            {0x205F, "medium mathematical space"},
            {0x3000, "ideographic space"},
        };
        // One data row per kind of space.
        for (const auto& c : spaces)
            QTest::newRow(c.name) << character(c.c);
    }
    // Leading and trailing spaces of the row's kind are trimmed, while the same space inside a
    // name is kept as it is, not turned into a plain blank.
    void whiteSpaceAtTheEnds() {
        QFETCH(QString, space);
        QCOMPARE(NameForm(space + QStringLiteral("AB-100")), QStringLiteral("AB-100"));
        QCOMPARE(NameForm(QStringLiteral("Lever") + space), QStringLiteral("Lever"));
        QCOMPARE(NameForm(space + QStringLiteral("Campus North") + space + space), QStringLiteral("Campus North"));
        // A zero-width space between spaces is removed as well, so nothing is left and the result
        // is an empty string.
        QCOMPARE(NameForm(space + QStringLiteral("\u200B") + space), QString());
        const QString inside = QStringLiteral("Campus") + space + QStringLiteral("North");
        QCOMPARE(NameForm(inside), inside);
        QCOMPARE(sqlNameForm(space + QStringLiteral("Lever") + space), QStringLiteral("Lever"));
        // The accented last letter survives the trimming in SQL too.
        QCOMPARE(sqlNameForm(space + QStringLiteral("Caf\u00E9") + space), QStringLiteral("Caf\u00E9"));
        QCOMPARE(sqlNameForm(inside), inside);
    }

    // Letters pasted as a letter and its combining marks are the letters typed as one character.
    void oneNormalForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // "e" followed by a combining acute composes into the single accented letter.
        QTest::newRow("an accent") << QStringLiteral("Cafe\u0301 Annex") << QStringLiteral("Caf\u00E9 Annex");
        QTest::newRow("an accent typed as one character")
            << QStringLiteral("Caf\u00E9 Annex") << QStringLiteral("Caf\u00E9 Annex");
        // The expected text puts U+0323 before U+0307, which is the order canonical ordering by
        // combining class gives.
        QTest::newRow("two marks in another order")
            << QStringLiteral("q\u0307\u0323") << QStringLiteral("q\u0323\u0307");
        QTest::newRow("a ring above, at the start") << QStringLiteral("A\u030Ahus") << QStringLiteral("\u00C5hus");
        // Two conjoining Hangul jamo compose into one syllable.
        QTest::newRow("Hangul letters") << QStringLiteral("\u1100\u1161") << QStringLiteral("\uAC00");
        // This result holds only if the grapheme joiner is removed before composing; left in
        // place, it would keep the accent from composing with the "e".
        QTest::newRow("a combining grapheme joiner between a letter and its accent")
            << QStringLiteral("Cafe\u034F\u0301") << QStringLiteral("Caf\u00E9");
        // The blank is not trimmed, because the accent after it keeps it from being at the end,
        // and the accent has nothing to compose with.
        QTest::newRow("an accent after a blank at the end stays")
            << QStringLiteral("Cafe \u0301") << QStringLiteral("Cafe \u0301");
    }
    void oneNormalForm() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(NameForm(text), name);
        QCOMPARE(sqlNameForm(text), name);
    }

    // An emoji keeps the joiners, variation selectors and tags that make it, beside letters, blanks or alone.
    void anEmojiStaysWhole_data() {
        QTest::addColumn<QString>("emoji");
        // One row per entry of emoji(), named by its name field.
        for (const Emoji& e : emoji())
            QTest::newRow(e.name) << e.text;
    }
    // Each emoji is tried alone, after a key ID and a blank, before capitals, and twice between
    // letters; both NameForm and SQL must return the text unchanged.
    void anEmojiStaysWhole() {
        QFETCH(QString, emoji);
        for (const QString& text : {emoji, QStringLiteral("D-102 ") + emoji, emoji + QStringLiteral("SALES"),
                                    QStringLiteral("A") + emoji + emoji + QStringLiteral("B")}) {
            QCOMPARE(NameForm(text), text);
            QCOMPARE(sqlNameForm(text), text);
        }
        // The invisible characters and spaces around the emoji are removed while the emoji's own
        // joiners and selectors stay.
        QCOMPARE(NameForm(QStringLiteral("\u200B ") + emoji + QStringLiteral("\u200E\u00A0")), emoji);
    }

    // The characters an emoji keeps are left out where they make no emoji.
    void emojiPartsOutsideAnEmoji_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // An emoji of a single code point, used to show where a joiner is removed.
        const QString grin = character(0x1F600);
        QTest::newRow("emoji variation selector after a letter") << "Lever\uFE0F"
                                                                 << "Lever";
        QTest::newRow("emoji variation selector after a digit") << "D-102\uFE0F"
                                                                << "D-102";
        QTest::newRow("text variation selector after a digit") << "D-102\uFE0E"
                                                               << "D-102";
        QTest::newRow("joiner after an emoji at the end") << grin + "\u200D" << grin;
        QTest::newRow("joiner between an emoji and a letter") << grin + "\u200DA" << grin + "A";
        QTest::newRow("joiner between a letter and an emoji") << "A\u200D" + grin << "A" + grin;
        QTest::newRow("joiner before an emoji at the start") << "\u200D" + grin << grin;
        // A zero-width joiner between two Arabic letters is removed; compare the non-joiner rows
        // in aJoinerThatShapesLettersStays, which stay.
        QTest::newRow("joiner between two letters of a joining script") << "\u0644\u200D\u0627"
                                                                        << "\u0644\u0627";
        QTest::newRow("tags after a letter") << fromUcs4({'A', 0xE0067, 0xE0062, 0xE007F}) << "A";
        // A cancel tag with no tag letters before it makes no tag sequence, so it is removed and
        // the flag is left bare.
        QTest::newRow("a cancel tag alone after a flag") << fromUcs4({0x1F3F4, 0xE007F}) << character(0x1F3F4);
        // The zero-width space is removed, which leaves the joiner between two emoji, where it
        // stays.
        QTest::newRow("joiner and an invisible space between two emoji")
            << grin + "\u200D\u200B" + grin << grin + "\u200D" + grin;
    }
    void emojiPartsOutsideAnEmoji() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(NameForm(text), name);
        QCOMPARE(sqlNameForm(text), name);
        // Applying NameForm to its own result changes nothing.
        QCOMPARE(NameForm(name), name);
    }

    // A zero-width joiner or non-joiner stays where it changes how the letters around it are shaped, and only there:
    // after a virama, and (the non-joiner) between two letters that would join across it. Names that differ by such
    // a joiner are two names; a stray one, as older forms may hold it, is left out.
    void aJoinerThatShapesLettersStays_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        const QString zwnj = character(0x200C);
        const QString zwj = character(0x200D);
        // Persian "I want": MEEM and YEH, apart from KHAH, WAW, ALEF, HEH, MEEM.
        const QString mi = fromUcs4({0x0645, 0x06CC});
        const QString khahMe = fromUcs4({0x062E, 0x0648, 0x0627, 0x0647, 0x0645});
        // Devanagari KA, VIRAMA and SSA.
        const QString kaVirama = fromUcs4({0x0915, 0x094D});
        const QString ssa = character(0x0937);
        // The non-joiner stands between two letters that would join across it, so it is kept.
        QTest::newRow("Persian non-joiner between joining letters") << mi + zwnj + khahMe << mi + zwnj + khahMe;
        QTest::newRow("Persian word without it") << mi + khahMe << mi + khahMe;
        // A combining mark between the letter and the non-joiner does not stop it counting as
        // between joining letters.
        QTest::newRow("a mark between the letter and the non-joiner")
            << fromUcs4({0x0645, 0x064E}) + zwnj + khahMe << fromUcs4({0x0645, 0x064E}) + zwnj + khahMe;
        QTest::newRow("a mark between the non-joiner and the letter")
            << mi + zwnj + fromUcs4({0x0651}) + khahMe << mi + zwnj + fromUcs4({0x0651}) + khahMe;
        // The zero-width space is removed and the shaping non-joiner next to it is kept.
        QTest::newRow("an invisible space beside a kept non-joiner")
            << mi + zwnj + character(0x200B) + khahMe << mi + zwnj + khahMe;
        QTest::newRow("Devanagari half form (virama, joiner)") << kaVirama + zwj + ssa << kaVirama + zwj + ssa;
        QTest::newRow("Devanagari explicit virama (virama, non-joiner)")
            << kaVirama + zwnj + ssa << kaVirama + zwnj + ssa;
        // With no joiner, the conjunct is kept as it is.
        QTest::newRow("Devanagari conjunct") << kaVirama + ssa << kaVirama + ssa;
        // A joiner right after a virama is kept even with no letter following it.
        QTest::newRow("a joiner after a virama at the end") << kaVirama + zwj << kaVirama + zwj;
        QTest::newRow("Malayalam chillu (virama, joiner)")
            << fromUcs4({0x0D28, 0x0D4D}) + zwj << fromUcs4({0x0D28, 0x0D4D}) + zwj;
        // Between Latin letters the non-joiner changes nothing, so it is removed.
        QTest::newRow("stray non-joiner in Latin") << "Admini" + zwnj + "strator"
                                                   << "Administrator";
        QTest::newRow("stray joiner in a key ID") << "NF" + zwj + "-1"
                                                  << "NF-1";
        QTest::newRow("non-joiner at the start of a Persian word") << zwnj + mi << mi;
        QTest::newRow("non-joiner at the end of a Persian word") << mi + zwnj << mi;
        // REH joins only backwards, so nothing would join across the non-joiner; it changes
        // nothing and is removed.
        QTest::newRow("non-joiner after a letter that joins only backwards (REH)")
            << fromUcs4({0x0631}) + zwnj + khahMe << fromUcs4({0x0631}) + khahMe;
        QTest::newRow("non-joiner before a blank") << mi + zwnj + " " + khahMe << mi + " " + khahMe;
        QTest::newRow("non-joiner between a Persian and a Latin letter") << mi + zwnj + "A" << mi + "A";
        // Two non-joiners between joining letters reduce to one.
        QTest::newRow("two non-joiners between joining letters") << mi + zwnj + zwnj + khahMe << mi + zwnj + khahMe;
        // The letters join anyway, so a joiner between them changes nothing and is removed.
        QTest::newRow("joiner between two letters of a joining script") << mi + zwj + khahMe << mi + khahMe;
        QTest::newRow("non-joiner between two emoji")
            << character(0x1F600) + zwnj + character(0x1F600) << character(0x1F600) + character(0x1F600);
        QTest::newRow("a joiner kept after a virama whose marks compose to another order")
            << fromUcs4({0x0915, 0x0301, 0x094D}) + zwj + ssa << fromUcs4({0x0915, 0x094D, 0x0301}) + ssa;
    }
    // Both implementations must give the expected name, and both must return that name unchanged
    // when given it again.
    void aJoinerThatShapesLettersStays() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(NameForm(text), name);
        QCOMPARE(sqlNameForm(text), name);
        QCOMPARE(NameForm(name), name);
        QCOMPARE(sqlNameForm(name), name);
    }

    // The word with the joiner and the word without it are two names, in C++ and in SQL alike.
    void namesThatDifferByAShapingJoinerAreTwo() {
        // The same letters with and without the non-joiner must give two different forms in C++
        // and in SQL alike.
        const QString with = fromUcs4({0x0645, 0x06CC, 0x200C, 0x062E, 0x0648, 0x0627, 0x0647, 0x0645});
        const QString without = fromUcs4({0x0645, 0x06CC, 0x062E, 0x0648, 0x0627, 0x0647, 0x0645});
        QVERIFY(NameForm(with) != NameForm(without));
        QVERIFY(sqlNameForm(with) != sqlNameForm(without));
        // Half form against conjunct: the only difference is the joiner after the virama.
        const QString halfForm = fromUcs4({0x0915, 0x094D, 0x200D, 0x0937});
        const QString conjunct = fromUcs4({0x0915, 0x094D, 0x0937});
        QVERIFY(NameForm(halfForm) != NameForm(conjunct));
        QVERIFY(sqlNameForm(halfForm) != sqlNameForm(conjunct));
    }

    // Names a reader may take for one another, and names a reader tells apart.
    void confusableNames_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("confusable");
        const QString administrator = QStringLiteral("Administrator");
        QTest::newRow("the same name") << administrator << administrator << true;
        QTest::newRow("a Cyrillic capital A") << administrator << QStringLiteral("\u0410dministrator") << true;
        QTest::newRow("a Cyrillic small a, in capitals")
            << QStringLiteral("ADMINISTRATOR") << QStringLiteral("\u0430dministrator") << true;
        QTest::newRow("a Greek capital omicron for an O")
            << QStringLiteral("OPS") << QStringLiteral("\u039FPS") << true;
        QTest::newRow("a capital I for a small l") << QStringLiteral("Carol") << QStringLiteral("CaroI") << true;
        // Letter case and the zero for a capital O are both set aside in one comparison.
        QTest::newRow("a zero for a capital O, in small letters")
            << QStringLiteral("bob") << QStringLiteral("B0B") << true;
        // The invisible separator is removed before the names are compared.
        QTest::newRow("an invisible character inside")
            << administrator << QStringLiteral("Admini\u2063strator") << true;
        QTest::newRow("letter case aside") << administrator << QStringLiteral("administrator") << true;
        // A longer name is a different name, even though it starts with the first.
        QTest::newRow("another name") << administrator << QStringLiteral("Administrator 2") << false;
        // An accent makes a different letter, so these names are told apart.
        QTest::newRow("an accent makes another name") << QStringLiteral("Jose") << QStringLiteral("Jos\u00E9") << false;
        QTest::newRow("two names") << QStringLiteral("Carol") << QStringLiteral("Caroline") << false;
    }
    // Checked in both orders, so ConfusableNames must give the same answer either way round.
    void confusableNames() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, confusable);
        QCOMPARE(ConfusableNames(a, b), confusable);
        QCOMPARE(ConfusableNames(b, a), confusable);
    }

    // Plain names are returned as they are, in SQL without leaving SQLite's own text; no text is no text.
    void aPlainNameIsItsOwnForm() {
        // These texts need no change: the null string, an accented letter already composed, and a
        // blank inside a name. MayNeedNameForm must say no for them, and NameForm must return each
        // one unchanged.
        for (const QString& text : {QStringLiteral("AB-100"), QStringLiteral("Lever"), QString(),
                                    QStringLiteral("Caf\u00E9 Annex"), QStringLiteral("a b")}) {
            QVERIFY2(!MayNeedNameForm(text), qPrintable(text));
            QCOMPARE(NameForm(text), text);
        }
        // A blank or a no-break space at either end, or a zero-width space, means the text may
        // change, so MayNeedNameForm must say yes.
        for (const QString& text :
             {QStringLiteral("Lever "), QStringLiteral(" AB"), QStringLiteral("AB\u200B"), QStringLiteral("\u00A0AB")})
            QVERIFY2(MayNeedNameForm(text), qPrintable(text));
        sqlite3_stmt* select = nullptr;
        // Values that are not text pass through with their SQL type: NULL stays NULL, an integer
        // stays an integer and a blob stays a blob.
        QCOMPARE(sqlite3_prepare_v2(m_db, "SELECT typeof(name_form(NULL)), name_form(12), name_form(x'4142')", -1,
                                    &select, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(select), SQLITE_ROW);
        // typeof returns the type name as text.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))), QByteArray("null"));
        QCOMPARE(sqlite3_column_type(select, 1), SQLITE_INTEGER);
        QCOMPARE(sqlite3_column_type(select, 2), SQLITE_BLOB);
        sqlite3_finalize(select);
    }

    // A stored name is shown without every direction control, whatever kind of name it is, and otherwise as stored:
    // the same set the name form leaves out, so a name shown and left so is the stored name.
    void aNameIsShownWithoutDirectionControls_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("override") << QStringLiteral("\u202ESmith") << QStringLiteral("Smith");
        // Every embedding and override is removed, wherever it stands in the name.
        QTest::newRow("embeddings") << QStringLiteral("D-\u202A7\u202B77\u202C\u202D") << QStringLiteral("D-777");
        // Every isolate is removed, whichever direction it sets.
        QTest::newRow("isolates") << QStringLiteral("\u2066Op\u2067er\u2068a\u2069") << QStringLiteral("Opera");
        QTest::newRow("left-to-right mark") << QStringLiteral("\u200EAdams") << QStringLiteral("Adams");
        QTest::newRow("right-to-left mark") << QStringLiteral("Adams\u200F") << QStringLiteral("Adams");
        // The Arabic letter mark is removed as well.
        QTest::newRow("Arabic letter mark")
            << QStringLiteral("\u061C\u0628\u0627\u0628") << QStringLiteral("\u0628\u0627\u0628");
        // A zero-width joiner is not a direction control, so the joined emoji stays whole.
        QTest::newRow("a joined emoji stays")
            << QStringLiteral("Lab \U0001F469\u200D\U0001F52C") << QStringLiteral("Lab \U0001F469\u200D\U0001F52C");
        // Unlike NameForm, blanks at the ends and doubled blanks are kept.
        QTest::newRow("blanks stay") << QStringLiteral(" A  B ") << QStringLiteral(" A  B ");
    }
    void aNameIsShownWithoutDirectionControls() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(WithoutDirectionControls(stored), shown);
        // Removing the direction controls first leaves the name form as it was, because NameForm
        // removes these same characters.
        QCOMPARE(NameForm(WithoutDirectionControls(stored)), NameForm(stored));
    }
};

// The tests use no widgets, so the test main needs no GUI application.
QTEST_GUILESS_MAIN(TestNameForm)
#include "tst_nameform.moc"
