#include "mainpage/KeyDescriptionText.h"

#include "common/FixedWidthText.h"

#include <QFontMetrics>

QString ShownDescription(const QString& stored) {
    QString shown = stored;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString StoredDescription(const QString& shown) {
    QString stored = ShownDescription(shown);
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

qsizetype StoredDescriptionLength(const QString& shown) {
    return StoredDescription(shown).size();
}

QString OneLineDescription(const QString& stored) {
    QString line = ShownDescription(stored);
    line.replace(QLatin1Char('\n'), QStringLiteral("  "));
    return line;
}

QString CutToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // The longest start that fits with the dots, found by halving; a start never ends within a surrogate pair.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + dots) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return TrimTrailingBlanks(text.left(fits)) + dots;
}
