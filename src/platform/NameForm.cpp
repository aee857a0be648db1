#include "platform/NameForm.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <vector>

namespace {

constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t TextStyle = 0xFE0E;  // variation selector 15
constexpr char32_t EmojiStyle = 0xFE0F; // variation selector 16
constexpr char32_t Keycap = 0x20E3;     // combining enclosing keycap
constexpr char32_t FirstTag = 0xE0020;
constexpr char32_t CancelTag = 0xE007F;

bool isWhiteSpace(char32_t c) {
    return u_isUWhiteSpace(UChar32(c));
}

bool isIgnorable(char32_t c) {
    return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool isTag(char32_t c) {
    return c >= FirstTag && c <= CancelTag;
}

// A picture of an emoji (beyond plain ASCII: the digits, '#' and '*' are emoji only in a keycap).
bool isPictograph(char32_t c) {
    return c >= 0x80 && (u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC) ||
                         u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI));
}

bool isKeycapBase(char32_t c) {
    return (c >= '0' && c <= '9') || c == '#' || c == '*';
}

// What an emoji that a joiner, a variation selector or a tag may follow ends with: a picture, its skin tone, its
// variation selector, its keycap or a tag.
bool endsEmoji(char32_t c) {
    return isPictograph(c) || u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_MODIFIER) || c == EmojiStyle || c == Keycap ||
           isTag(c);
}

// The ignorable characters an emoji keeps: its joiners, its variation selectors and its tags.
bool mayBelongToEmoji(char32_t c) {
    return c == ZeroWidthJoiner || c == TextStyle || c == EmojiStyle || isTag(c);
}

// Whether the ignorable character `c`, after the kept character `before` (0 at the start) and before `after` (the
// next character that is not always left out; 0 at the end), is part of an emoji.
bool partOfEmoji(char32_t before, char32_t c, char32_t after) {
    if (c == ZeroWidthJoiner)
        return endsEmoji(before) && isPictograph(after);
    if (c == TextStyle || c == EmojiStyle)
        return isKeycapBase(before) ? after == Keycap : isPictograph(before);
    if (c == CancelTag)
        return isTag(before);
    return isTag(c) && (isTag(before) || isPictograph(before));
}

std::vector<char32_t> codePoints(const QString& text) {
    std::vector<char32_t> points;
    points.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            points.push_back(c.unicode());
        }
    }
    return points;
}

// The text without the ignorable characters that are no part of an emoji.
QString withoutIgnorables(const QString& text) {
    const std::vector<char32_t> points = codePoints(text);
    const auto alwaysLeftOut = [](char32_t c) { return isIgnorable(c) && !mayBelongToEmoji(c); };
    QString kept;
    kept.reserve(text.size());
    char32_t before = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (isIgnorable(c)) {
            if (!mayBelongToEmoji(c))
                continue;
            size_t next = i + 1;
            while (next < points.size() && alwaysLeftOut(points[next]))
                ++next;
            if (!partOfEmoji(before, c, next < points.size() ? points[next] : 0))
                continue;
        }
        if (QChar::requiresSurrogates(c)) {
            kept += QChar(QChar::highSurrogate(c));
            kept += QChar(QChar::lowSurrogate(c));
        } else {
            kept += QChar(char16_t(c));
        }
        before = c;
    }
    return kept;
}

QString normalized(const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status))
        return text.normalized(QString::NormalizationForm_C);
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const int32_t length = int32_t(text.size());
    const int32_t normalPart = unorm2_spanQuickCheckYes(nfc, source, length, &status);
    if (U_SUCCESS(status) && normalPart == length)
        return text;
    QString result(text.size() + 16, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    int32_t size =
        unorm2_normalize(nfc, source, length, reinterpret_cast<UChar*>(result.data()), int32_t(result.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.resize(size);
        status = U_ZERO_ERROR;
        size = unorm2_normalize(nfc, source, length, reinterpret_cast<UChar*>(result.data()), int32_t(result.size()),
                                &status);
    }
    if (U_FAILURE(status))
        return text.normalized(QString::NormalizationForm_C);
    result.truncate(size);
    return result;
}

QString withoutWhiteSpaceAtEnds(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    // White space is never outside the basic plane.
    while (start < end && isWhiteSpace(text.at(start).unicode()))
        ++start;
    while (end > start && isWhiteSpace(text.at(end - 1).unicode()))
        --end;
    return start == 0 && end == text.size() ? text : text.mid(start, end - start);
}

// Below U+0300 (plain ASCII and the Latin-1 and Latin Extended letters) every character is in its normal form and
// composes with none of the others, and the soft hyphen is the one ignorable character.
bool plainCharacter(QChar c) {
    return c.unicode() < 0x0300 && c.unicode() != 0x00AD;
}

bool blankAtEnd(QChar c) {
    return c.unicode() <= 0x20 || c.unicode() == 0x85 || c.unicode() == 0xA0;
}

} // namespace

bool MayNeedNameForm(const QString& text) {
    if (text.isEmpty())
        return false;
    if (blankAtEnd(text.front()) || blankAtEnd(text.back()))
        return true;
    for (const QChar c : text) {
        if (!plainCharacter(c))
            return true;
    }
    return false;
}

QString NameForm(const QString& given) {
    if (!MayNeedNameForm(given))
        return given;
    if (std::all_of(given.cbegin(), given.cend(), plainCharacter))
        return withoutWhiteSpaceAtEnds(given);
    const QString form = withoutWhiteSpaceAtEnds(normalized(withoutIgnorables(given)));
    return form == given ? given : form;
}
