#include "platform/PlainText.h"

#include <QDialog>
#include <QLabel>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace {

constexpr QChar WordJoiner(0x2060);

// A blank or a line break: where a tooltip's line may end.
bool endsWord(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

} // namespace

void KeepLabelPlain(QObject* watched) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label || label->textFormat() != Qt::AutoText)
        return;
    const QWidget* window = label->window();
    if (qobject_cast<const QDialog*>(window) || window->windowType() == Qt::ToolTip)
        return;
    label->setTextFormat(Qt::PlainText);
}

QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    // Qt breaks the lines of an HTML tooltip wherever a line may break (after a "/" or a "-" too); a word joiner, which
    // shows nothing, between the characters of each run without a blank leaves the blanks as its only places.
    QString joined;
    joined.reserve(text.size() * 2);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (characters.toNextBoundary() != -1) {
        const qsizetype end = characters.position();
        if (start > 0 && !endsWord(text.at(start - 1)) && !endsWord(text.at(start)))
            joined += WordJoiner;
        joined += QStringView(text).mid(start, end - start);
        start = end;
    }
    return QStringLiteral("<p style=\"white-space: pre-wrap\">") + joined.toHtmlEscaped() + QStringLiteral("</p>");
}

QString PlainTitle(const QString& text) {
    QString title = text;
    return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}
