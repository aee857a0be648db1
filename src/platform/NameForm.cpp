#include "platform/NameForm.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <vector>

namespace {

constexpr char32_t ZeroWidthNonJoiner = 0x200C;
constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t TextStyle = 0xFE0E;  // variation selector 15
constexpr char32_t EmojiStyle = 0xFE0F; // variation selector 16
constexpr char32_t Keycap = 0x20E3;     // combining enclosing keycap
constexpr char32_t FirstTag = 0xE0020;
constexpr char32_t CancelTag = 0xE007F;
constexpr uint8_t ViramaClass = 9; // the canonical combining class of a virama (a halant, a killer)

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

bool isJoinControl(char32_t c) {
    return c == ZeroWidthNonJoiner || c == ZeroWidthJoiner;
}

// The ignorable characters that are left out wherever they stand.
bool alwaysLeftOut(char32_t c) {
    return isIgnorable(c) && !mayBelongToEmoji(c) && !isJoinControl(c);
}

int joiningType(char32_t c) {
    return u_getIntPropertyValue(UChar32(c), UCHAR_JOINING_TYPE);
}

bool joinsToWhatFollows(char32_t c) {
    const int type = joiningType(c);
    return type == U_JT_DUAL_JOINING || type == U_JT_LEFT_JOINING;
}

bool joinsToWhatPrecedes(char32_t c) {
    const int type = joiningType(c);
    return type == U_JT_DUAL_JOINING || type == U_JT_RIGHT_JOINING;
}

// Whether the zero-width joiner or non-joiner `c`, after the characters `kept` and before points[next...], changes
// how the letters around it are shaped: after a virama it asks for the half form or the visible virama of the
// consonant (Devanagari, Bengali, Malayalam...); a non-joiner between two letters that would join (Arabic, Persian,
// Syriac, N'Ko...) keeps them apart. These are the places where the rules for internationalized domain names keep
// them too (IDNA2008's contextual rules); anywhere else they show nothing.
bool shapesLetters(char32_t c, const std::vector<char32_t>& kept, const std::vector<char32_t>& points, size_t next) {
    if (kept.empty())
        return false;
    if (u_getCombiningClass(UChar32(kept.back())) == ViramaClass)
        return true;
    if (c != ZeroWidthNonJoiner)
        return false;
    // Marks over or under a letter (joining type transparent) join as their letter does.
    auto before = kept.rbegin();
    while (before != kept.rend() && joiningType(*before) == U_JT_TRANSPARENT)
        ++before;
    if (before == kept.rend() || !joinsToWhatFollows(*before))
        return false;
    while (next < points.size() && (alwaysLeftOut(points[next]) || joiningType(points[next]) == U_JT_TRANSPARENT))
        ++next;
    return next < points.size() && joinsToWhatPrecedes(points[next]);
}

// The text without the ignorable characters that are no part of an emoji and change no letter's shape.
QString withoutIgnorables(const QString& text) {
    const std::vector<char32_t> points = codePoints(text);
    std::vector<char32_t> kept;
    kept.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (isIgnorable(c)) {
            if (alwaysLeftOut(c))
                continue;
            // What an emoji's part joins is the next character an emoji may hold.
            size_t next = i + 1;
            while (next < points.size() && isIgnorable(points[next]) && !mayBelongToEmoji(points[next]))
                ++next;
            const char32_t before = kept.empty() ? 0 : kept.back();
            const bool inEmoji = mayBelongToEmoji(c) && partOfEmoji(before, c, next < points.size() ? points[next] : 0);
            if (!inEmoji && !(isJoinControl(c) && shapesLetters(c, kept, points, i + 1)))
                continue;
        }
        kept.push_back(c);
    }
    if (kept.size() == points.size())
        return text;
    QString result;
    result.reserve(text.size());
    for (const char32_t c : kept) {
        if (QChar::requiresSurrogates(c)) {
            result += QChar(QChar::highSurrogate(c));
            result += QChar(QChar::lowSurrogate(c));
        } else {
            result += QChar(char16_t(c));
        }
    }
    return result;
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

bool IsDirectionControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

QString WithoutDirectionControls(const QString& name) {
    // Every direction control lies at U+061C or above: a name of Latin letters is looked at a character at a time.
    const auto control = [](QChar c) { return c.unicode() >= 0x061C && IsDirectionControl(c.unicode()); };
    if (std::none_of(name.cbegin(), name.cend(), control))
        return name;
    QString shown = name;
    shown.removeIf(control);
    return shown;
}

QString NameForm(const QString& given) {
    if (!MayNeedNameForm(given))
        return given;
    if (std::all_of(given.cbegin(), given.cend(), plainCharacter))
        return withoutWhiteSpaceAtEnds(given);
    QString form = normalized(withoutIgnorables(given));
    // Composing may reorder the marks before a joiner that was kept after a virama; the joiner is then looked at
    // again in the composed text, until the form holds still.
    while (form.contains(QChar(ZeroWidthJoiner)) || form.contains(QChar(ZeroWidthNonJoiner))) {
        QString again = normalized(withoutIgnorables(form));
        if (again == form)
            break;
        form = std::move(again);
    }
    form = withoutWhiteSpaceAtEnds(form);
    return form == given ? given : form;
}
