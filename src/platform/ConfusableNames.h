#pragma once

#include <QString>

// Whether two names may be taken for one another by a reader: their name forms (NameForm), as written, in capitals or
// in small letters, have the same skeleton in Unicode's table of confusable characters (ICU's spoof checker).
// "Administrator" spelt with a Cyrillic A reads as the Latin name; "CaroI" with a capital I reads as "Carol".
bool ConfusableNames(const QString& a, const QString& b);

// The skeleton of a text in that table: texts with the same skeleton are confusable. Null when ICU could not give it.
QString ConfusableSkeleton(const QString& text);
