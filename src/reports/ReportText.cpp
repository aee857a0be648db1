/*
 * Text rules the tracking reports share: whether a name is blank, how a key heading's description
 * shows, the number a unit text starts with, an issued unit's date text and a key's print colour.
 */
#include "reports/ReportText.h"

#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"

#include <QVariant>

bool NamesNothing(const QString& text) {
    return text.isEmpty() || text.front() == QLatin1Char(' ');
}

QString HeadingDescription(const QString& description) {
    const QString text = OneLine(description);
    return text.startsWith(QLatin1String("   ")) ? QString(63, QLatin1Char('_')) : text;
}

double UnitNumberValue(const QString& unitText) {
    int i = 0;
    const int n = int(unitText.size());
    while (i < n && unitText[i] == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < n && (unitText[i] == QLatin1Char('+') || unitText[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (i < n && unitText[i].isDigit() && unitText[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && unitText[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && unitText[i].isDigit() && unitText[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    return unitText.mid(start, i - start).toDouble();
}

QString IssueDateText(const QVariant& storedDate) {
    if (storedDate.isNull() || !storedDate.isValid())
        return QString();
    const qint64 number = storedDate.toLongLong();
    const QString date = number == 0 ? QString() : DateNumberText(number);
    return date.isEmpty() ? QString() : QStringLiteral(" - ") + date;
}

quint32 KeyColor(bool master, const QString& decodedCuts, const QString& topMasterTag, int pins) {
    if (!master)
        return PrintColor::Black;
    // A negative pin count acts as 0. With pins 6, cuts "12345678" and a tag starting "123456" the
    // key prints green; empty cuts match an empty prefix and also print green.
    const QString cuts = decodedCuts.left(qMax(pins, 0));
    return topMasterTag.left(cuts.size()) == cuts ? PrintColor::Green : PrintColor::Cyan;
}
