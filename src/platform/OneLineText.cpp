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

QString MultiLineText(const QString& given) {
    if (std::none_of(given.cbegin(), given.cend(), needsTheRule))
        return given;
    const QString text = WithoutHalfCharacters(given);
    QString lines;
    lines.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isOtherControl(c))
            continue;
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue; // a CR LF pair is one line break
        lines += isLineBreak(c) ? QLatin1Char('\n') : c;
    }
    return lines;
}

QString OneLineName(const QString& text) {
    return NameForm(OneLineText(text));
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
