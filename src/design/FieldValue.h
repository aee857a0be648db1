#pragma once

#include <QString>

// Numbers typed into the numeric fields of the design windows and the pin-size texts of a lock brand.

// The leading decimal number of a text: blanks are passed over wherever they stand, an optional sign may open the
// number, then digits with at most one "." as decimal point; the first other character ends it. A text without a
// leading number (empty, "abc", ".") reads as 0.
double NumericValue(const QString& text);

// The whole number a field stands for: NumericValue taken to the nearest whole number, a half going to the even
// neighbour ("1.5" and "2.5" both read 2, "1.4" reads 1). Values beyond a billion either way are held there.
int IntegerValue(const QString& text);
