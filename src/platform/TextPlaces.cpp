/*
 * Measures and cuts text by the monospaced places its whole characters take, and orders
 * right-to-left text for drawing, using Qt's grapheme finder and ICU properties. Each measuring
 * function first tries IsPlainNarrow, which lets every code unit count as one character of one
 * place without ICU. Otherwise PlacedCharacters splits the text into grapheme clusters and
 * CharacterPlaces sizes each one, and TextPlaces, LeftPlaces and RightPlaces build on that list.
 * HasRightToLeft lets IsolatedFields and VisualRuns skip bidirectional work for text with nothing
 * right to left.
 */
#include "platform/TextPlaces.h"

#include "platform/NameForm.h"

#include <QTextBoundaryFinder>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

namespace {

// Variation selectors that ask for the text or emoji form of the character before them.
constexpr char32_t TextPresentation = 0xFE0E;
constexpr char32_t EmojiPresentation = 0xFE0F;

bool isPlainNarrow(QChar c) {
    const char16_t u = c.unicode();
    // Covers printable ASCII and U+00A0 to U+02FF, which lies below the combining accents, minus
    // the soft hyphen. Control characters fall outside both ranges.
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x300 && u != 0xAD);
}

// The code point at `i` of the text and the code units it takes.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype* units = nullptr) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        if (units)
            *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    if (units)
        *units = 1;
    return c.unicode();
}

bool isWide(char32_t c) {
    const int width = u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH);
    // Only East Asian Wide and Fullwidth take two places; Ambiguous characters take one.
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

} // namespace

bool IsPlainNarrow(QStringView text) {
    for (QChar c : text) {
        if (!isPlainNarrow(c))
            return false;
    }
    return true;
}

int CharacterPlaces(QStringView character) {
    if (character.isEmpty())
        return 0;
    if (character.size() == 1 && isPlainNarrow(character.front()))
        return 1;
    const char32_t first = codePointAt(character, 0);
    // Control characters keep a place each, as blanks do.
    if (u_charType(UChar32(first)) == U_CONTROL_CHAR)
        return int(character.size());
    // Emoji form starts from the first code point's default, and each selector met overrides it,
    // so the last selector wins. For example, "1" followed by U+FE0F and a keycap mark takes two
    // places.
    bool emoji = u_hasBinaryProperty(UChar32(first), UCHAR_EMOJI_PRESENTATION);
    for (qsizetype i = 0, units = 1; i < character.size(); i += units) {
        const char32_t c = codePointAt(character, i, &units);
        if (c == EmojiPresentation)
            emoji = true;
        else if (c == TextPresentation)
            emoji = false;
    }
    if (emoji || isWide(first))
        return 2;
    // A format character alone (a joiner, a zero-width space, a soft hyphen) is drawn as nothing.
    if (u_hasBinaryProperty(UChar32(first), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return 0;
    return 1;
}

QList<PlacedCharacter> PlacedCharacters(const QString& text) {
    QList<PlacedCharacter> placed;
    if (IsPlainNarrow(text)) {
        placed.reserve(text.size());
        // Each code unit stands as a character of one place.
        for (qsizetype i = 0; i < text.size(); ++i)
            placed.append({i, 1, 1});
        return placed;
    }
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // A negative position from the finder means no boundary is left, which ends the loop. A
    // skipped boundary leaves start in place, so the next boundary takes in both halves of the
    // pair.
    for (qsizetype end = characters.toNextBoundary(); end > start; end = characters.toNextBoundary()) {
        // A lone surrogate is a character of its own to the finder, and a pair of surrogates never parts.
        if (end < text.size() && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
            continue;
        const QStringView character = QStringView(text).mid(start, end - start);
        placed.append({start, end - start, CharacterPlaces(character)});
        start = end;
    }
    // Any units left after the last boundary the finder gave become one last character.
    if (start < text.size())
        placed.append({start, text.size() - start, CharacterPlaces(QStringView(text).mid(start))});
    return placed;
}

int TextPlaces(const QString& text) {
    if (IsPlainNarrow(text))
        return int(text.size());
    int places = 0;
    for (const PlacedCharacter& c : PlacedCharacters(text))
        places += c.places;
    return places;
}

QString LeftPlaces(const QString& text, int places) {
    if (places < 1)
        return QString();
    if (text.size() <= places && IsPlainNarrow(text))
        return text;
    if (IsPlainNarrow(text))
        return text.left(places);
    int taken = 0;
    for (const PlacedCharacter& c : PlacedCharacters(text)) {
        // Cuts before the first character that would overflow. For example, "日本語" with 5 places
        // keeps "日本" (4 places), since the third character would make 6.
        if (taken + c.places > places)
            return text.left(c.start);
        taken += c.places;
    }
    return text;
}

QString RightPlaces(const QString& text, int places) {
    if (places < 1)
        return QString();
    if (IsPlainNarrow(text))
        return text.size() <= places ? text : text.right(places);
    const QList<PlacedCharacter> characters = PlacedCharacters(text);
    int taken = 0;
    for (qsizetype i = characters.size() - 1; i >= 0; --i) {
        // Walks from the end and keeps what follows the first character that would overflow. For
        // example, "a日本" with 3 places keeps "本".
        if (taken + characters[i].places > places)
            return text.mid(characters[i].start + characters[i].length);
        taken += characters[i].places;
    }
    return text;
}

bool HasRightToLeft(QStringView text) {
    for (qsizetype i = 0, units = 1; i < text.size(); i += units) {
        if (text.at(i).unicode() < 0x590) { // below Hebrew, nothing reads right to left
            // The loop steps by units, so this branch must set it as well.
            units = 1;
            continue;
        }
        switch (u_charDirection(UChar32(codePointAt(text, i, &units)))) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_RIGHT_TO_LEFT_ISOLATE:
            return true;
        default:
            break;
        }
    }
    return false;
}

QString IsolatedFields(const QString& head, const QStringList& fields) {
    // Nothing below Hebrew reads right to left or is a direction control: a field of such characters is looked at
    // once, a character at a time.
    const auto control = [](QChar c) { return IsDirectionControl(c.unicode()); };
    const auto mayMove = [&](const QString& text) {
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x590; }))
            return false;
        return HasRightToLeft(text) || std::any_of(text.begin(), text.end(), control);
    };
    QString line;
    // Reserves room for the head, every field and a pair of isolate marks per field, the most the
    // line can need.
    qsizetype length = head.size() + 2 * fields.size();
    for (const QString& field : fields)
        length += field.size();
    line.reserve(length);
    line += head;
    if (!mayMove(head) && std::none_of(fields.begin(), fields.end(), mayMove)) {
        for (const QString& field : fields)
            line += field;
        return line;
    }
    for (const QString& field : fields) {
        // A field that is empty or holds only blanks has no letter to set a direction, so it stays
        // bare; the head is never wrapped. For head "K12 " and fields "Room" and "חדר", the line
        // is "K12 ", FSI, "Room", PDI, FSI, "חדר", PDI.
        if (field.trimmed().isEmpty())
            line += field;
        else
            line += QChar(0x2068) + field + QChar(0x2069);
    }
    return line;
}

QList<DirectionRun> VisualRuns(const QString& text) {
    const QList<DirectionRun> whole{{0, text.size(), false}};
    // An empty text has no runs at all, not one empty run.
    if (text.isEmpty())
        return {};
    if (!HasRightToLeft(text))
        return whole;
    UErrorCode status = U_ZERO_ERROR;
    // A run count of 0 lets ICU size its run storage itself. If opening fails, the pointer is
    // null, and unique_ptr never passes a null pointer to ubidi_close.
    const std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(int32_t(text.size()), 0, &status),
                                                              &ubidi_close);
    // The text's direction from its first strong letter, as the screen takes it (left to right without one).
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), UBIDI_DEFAULT_LTR,
                  nullptr, &status);
    const int32_t count = ubidi_countRuns(bidi.get(), &status);
    // ICU calls do nothing once the status holds an error, so this single check covers opening,
    // setting the paragraph and counting runs. On failure the text is drawn as one left-to-right
    // run.
    if (U_FAILURE(status))
        return whole;
    QList<DirectionRun> runs;
    runs.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0;
        int32_t length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), i, &start, &length);
        // Runs come in order from the left end of the line, each with its start and length in the
        // text as stored.
        runs.append({start, length, direction == UBIDI_RTL});
    }
    return runs;
}
