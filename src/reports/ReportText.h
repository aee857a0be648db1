#pragma once

#include "mainpage/KeyLists.h"

#include <QString>

// Text rules shared by the tracking reports and their pickers.

// A key ID, door label or department that is empty, blank or begins with a blank names nothing.
bool NamesNothing(const QString& text);

// The description of a key heading: on one line, and 63 "_" in place of a description that begins with three blanks
// (a cleared one).
QString HeadingDescription(const QString& description);

// The number a unit text begins with: leading blanks, an optional sign, digits and a decimal part; 0 when the text does
// not begin with a number ("1A" is 1, "5***LOST!" is 5).
double UnitNumberValue(const QString& unitText);

// The date text of an issued unit: " - " and mm/dd/yyyy of the stored yyyymmdd number; empty for 0, no value or a
// number that names no date.
QString IssueDateText(const QVariant& storedDate);

// The colour a key prints in on the key-issue reports: cyan for a master key, green when its first `pins` cuts are
// those of the system's top master (`topMasterTag`), black for a change key.
quint32 KeyColor(bool master, const QString& decodedCuts, const QString& topMasterTag, int pins);
