#pragma once

#include <QString>

// The numeric fields of the new-system window keep their values within range as they are typed.
enum class ClampedField { MinimumPin, MaximumPin, SafetyFactor, NumberOfPins, Increment };

// The text a field shows after its text changed to `text`: a value above the field's range becomes the largest value,
// then a value below it the smallest (the smallest cut: any value below 1 becomes "0"); any other text stays as typed,
// fractions included. A text without a leading number reads as 0.
//   smallest cut 0..4, largest cut 5..9, safety factor 2..9, number of pins 4..7, increment 1..4
QString ClampedText(ClampedField field, const QString& text);

// Whether the field selects its whole text after each change, so that the next keystroke replaces it: all but the
// increment, which appends.
bool ClampSelectsText(ClampedField field);
