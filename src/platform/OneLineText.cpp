#include "platform/OneLineText.h"

#include <algorithm>

namespace {

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

QString OneLineText(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isLineBreak(text.at(end - 1)))
        --end;
    QString line;
    line.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < end && text.at(i + 1) == QLatin1Char('\n'))
            continue; // a CR LF pair is one line break: its LF becomes the blank
        line += isLineBreak(c) || c == QLatin1Char('\t') ? QLatin1Char(' ') : c;
    }
    return line;
}

QValidator::State OneLineValidator::validate(QString& input, int& pos) const {
    const auto isControl = [](QChar c) { return isLineBreak(c) || c == QLatin1Char('\t'); };
    if (std::none_of(input.cbegin(), input.cend(), isControl))
        return Acceptable;
    const qsizetype cursor = qBound(qsizetype(0), qsizetype(pos), input.size());
    const QString before = OneLineText(input.left(cursor));
    input = before + OneLineText(input.mid(cursor));
    pos = int(before.size());
    return Acceptable;
}
