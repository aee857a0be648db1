#pragma once

#include <QDate>
#include <QString>

// Issue dates and keyed dates are stored as the number year * 10000 + month * 100 + day and shown as mm/dd/yyyy.
// The dates of key IDs are stored as that same mm/dd/yyyy text. The form is fixed: it never follows the locale.

// The stored number of a date; 0 for an invalid date.
int DateNumber(const QDate& date);
// The date of a stored number; an invalid date when the number names no calendar date (0, month 13, 30 February).
QDate DateFromNumber(qint64 number);

// mm/dd/yyyy, with leading zeros; empty for an invalid date.
QString ShortDateText(const QDate& date);
// The shown form of a stored date number; empty when the number names no date.
QString DateNumberText(qint64 number);
// Today as mm/dd/yyyy: the date a key ID is given.
QString TodayShortDate();
// Reads m/d/yyyy or mm/dd/yyyy (blanks around it ignored); an invalid date otherwise.
QDate DateFromShortText(const QString& text);
