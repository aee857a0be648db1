/*
 * Converts dates between QDate, the stored number yyyymmdd and the fixed mm/dd/yyyy text. An
 * invalid date becomes 0, an empty text or an invalid QDate.
 */
#include "common/DateForms.h"

#include <QStringList>

namespace {
const QString ShortDateFormat = QStringLiteral("MM/dd/yyyy");
}

int DateNumber(const QDate& date) {
    if (!date.isValid())
        return 0;
    // The year takes the digits above the last four, so stored numbers sort in date order.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDate DateFromNumber(qint64 number) {
    // Zero and negative numbers name no date, and a number above this would need a five-digit
    // year.
    if (number <= 0 || number > 99991231)
        return QDate();
    const int year = static_cast<int>(number / 10000);
    const int month = static_cast<int>(number / 100 % 100);
    const int day = static_cast<int>(number % 100);
    return QDate(year, month, day); // invalid when the parts name no date
}

QString ShortDateText(const QDate& date) {
    return date.isValid() ? date.toString(ShortDateFormat) : QString();
}

QString DateNumberText(qint64 number) {
    return ShortDateText(DateFromNumber(number));
}

QString TodayShortDate() {
    return ShortDateText(QDate::currentDate());
}

QDate DateFromShortText(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return QDate();
    // Accepts only ASCII digits within the size bounds, so a sign, an inner blank or any other
    // digit character is refused before toInt reads the part.
    const auto digits = [](const QString& part, int minSize, int maxSize) {
        if (part.size() < minSize || part.size() > maxSize)
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!digits(parts[0], 1, 2) || !digits(parts[1], 1, 2) || !digits(parts[2], 4, 4))
        return QDate();
    // The month comes first and the day second; QDate turns out invalid for parts such as 02/30.
    return QDate(parts[2].toInt(), parts[0].toInt(), parts[1].toInt());
}
