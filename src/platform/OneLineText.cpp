#include "platform/OneLineText.h"

#include "platform/WholeCharacters.h"

#include <algorithm>

namespace {

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case '\v':
    case '\f':
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// A tab or a line break: a blank inside the text, nothing at its ends.
bool breaksLine(QChar c) {
    return c == QLatin1Char('\t') || isLineBreak(c);
}

// Any other control character: never stored.
bool isOtherControl(QChar c) {
    return (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) && !breaksLine(c);
}

bool needsTheRule(QChar c) {
    return breaksLine(c) || isOtherControl(c) || c.isSurrogate();
}

} // namespace

QString OneLineText(const QString& given) {
    if (std::none_of(given.cbegin(), given.cend(), needsTheRule))
        return given;
    QString text = WithoutHalfCharacters(given);
    text.removeIf(isOtherControl);
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && breaksLine(text.at(start)))
        ++start;
    while (end > start && breaksLine(text.at(end - 1)))
        --end;
    QString line;
    line.reserve(end - start);
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < end && text.at(i + 1) == QLatin1Char('\n'))
            continue; // a CR LF pair is one line break: its LF becomes the blank
        line += breaksLine(c) ? QLatin1Char(' ') : c;
    }
    return line;
}

namespace {

// Characters no reader sees, whatever stands around them.
bool isInvisible(char16_t c) {
    switch (c) {
    case 0x00AD: // soft hyphen
    case 0x200B: // zero-width space
    case 0x2060: // word joiner
    case 0xFEFF: // byte-order mark (zero-width no-break space)
        return true;
    default:
        return false;
    }
}

bool isJoiner(char16_t c) {
    return c == 0x200C || c == 0x200D; // zero-width non-joiner, zero-width joiner
}

// A character a joiner may join to something: anything beyond plain ASCII but a blank or another joiner.
bool mayJoin(QChar c) {
    return c.unicode() >= 0x80 && !c.isSpace() && !isJoiner(c.unicode()) && !isInvisible(c.unicode());
}

// Whether the text may need its name form: plain ASCII and the Latin-1 letters are in it already.
bool mayNeedNameForm(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x0300 || c.unicode() == 0xAD; });
}

} // namespace

QString NameForm(const QString& given) {
    if (!mayNeedNameForm(given))
        return given;
    QString text = given;
    text.removeIf([](QChar c) { return isInvisible(c.unicode()); });
    for (qsizetype i = 0; i < text.size();) {
        if (isJoiner(text.at(i).unicode()) &&
            !(i > 0 && i + 1 < text.size() && mayJoin(text.at(i - 1)) && mayJoin(text.at(i + 1))))
            text.remove(i, 1);
        else
            ++i;
    }
    return text.normalized(QString::NormalizationForm_C);
}

QString OneLineName(const QString& text) {
    const QString line = NameForm(OneLineText(text));
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && line.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.mid(start, end - start);
}

QValidator::State OneLineValidator::validate(QString& input, int& pos) const {
    if (std::none_of(input.cbegin(), input.cend(), needsTheRule))
        return Acceptable;
    qsizetype cursor = qBound(qsizetype(0), qsizetype(pos), input.size());
    // The rule takes the two parts of a whole character together.
    if (cursor > 0 && cursor < input.size() && input.at(cursor - 1).isHighSurrogate() &&
        input.at(cursor).isLowSurrogate())
        ++cursor;
    const QString before = OneLineText(input.left(cursor));
    const QString after = OneLineText(input.mid(cursor));
    if (before.size() + after.size() == input.size() && before + after == input)
        return Acceptable;
    input = before + after;
    pos = int(before.size());
    return Acceptable;
}
