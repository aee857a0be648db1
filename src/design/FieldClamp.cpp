/*
 * Each field is mapped to its range and to what a too-small value becomes, then typed text is
 * first capped at the highest value and afterwards lifted when below the lowest.
 */
#include "design/FieldClamp.h"

#include "design/FieldValue.h"

namespace {

struct Range {
    int lowest;
    int highest;
    int belowLowest; // what a value below the range becomes
};

Range rangeOf(ClampedField field) {
    switch (field) {
    case ClampedField::MinimumPin:
        return {1, 4, 0};
    case ClampedField::MaximumPin:
        return {5, 9, 5};
    case ClampedField::SafetyFactor:
        return {2, 9, 2};
    case ClampedField::NumberOfPins:
        return {4, 7, 4};
    case ClampedField::Increment:
        break;
    }
    // The increment falls through to this default of 1..4, with 1 for values below it.
    return {1, 4, 1};
}

} // namespace

QString ClampedText(ClampedField field, const QString& text) {
    const Range range = rangeOf(field);
    QString kept = text;
    if (NumericValue(kept) > range.highest)
        kept = QString::number(range.highest);
    // This second test reads the text as already capped; for the smallest cut "-3" or "0.5" is
    // below 1 and becomes "0".
    if (NumericValue(kept) < range.lowest)
        kept = QString::number(range.belowLowest);
    return kept;
}

bool ClampSelectsText(ClampedField field) {
    return field != ClampedField::Increment;
}
