#include "platform/PlainText.h"

#include <QDialog>
#include <QLabel>
#include <QTextDocument>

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
    return QStringLiteral("<p style=\"white-space: pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString PlainTitle(const QString& text) {
    QString title = text;
    return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}
