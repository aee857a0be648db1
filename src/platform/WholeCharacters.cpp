#include "platform/WholeCharacters.h"

#include <QTextBoundaryFinder>

namespace {

// Whether the place `i` holds half of a character: a high surrogate not followed by a low one, or a low surrogate not
// preceded by a high one.
bool isHalf(const QString& text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

} // namespace

QString LeftWhole(const QString& text, qsizetype length) {
    if (length < 1)
        return QString();
    if (text.size() <= length)
        return text;
    // Whether a character ends at `length` depends on what stands before it and on the character that follows.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.left(length + 2));
    characters.setPosition(length);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    const qsizetype end = qMax(qsizetype(0), characters.position());
    // A lone surrogate is a character of its own to the finder; the cut never ends between the two halves of a pair.
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        return text.left(end - 1);
    return text.left(end);
}

QString RightWhole(const QString& text, qsizetype length) {
    if (length < 1)
        return QString();
    if (text.size() <= length)
        return text;
    // Whether a character starts at the cut depends on all that stands before it (a run of flag letters pairs from its
    // start), so the finder reads the whole text.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(text.size() - length);
    if (!characters.isAtBoundary())
        characters.toNextBoundary();
    qsizetype start = characters.position();
    if (start < 0)
        return QString();
    // A lone surrogate is a character of its own to the finder; the cut never starts between the two halves of a pair.
    if (start > 0 && start < text.size() && text.at(start - 1).isHighSurrogate() && text.at(start).isLowSurrogate())
        ++start;
    return text.mid(start);
}

bool HasHalfCharacters(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSurrogate() && isHalf(text, i))
            return true;
    }
    return false;
}

QString WithoutHalfCharacters(const QString& text) {
    if (!HasHalfCharacters(text))
        return text;
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSurrogate() || !isHalf(text, i))
            whole += text.at(i);
    }
    return whole;
}
