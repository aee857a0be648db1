#include "design/FieldClamp.h"

#include "design/FieldValue.h"

namespace {

struct Range {
    double highest;
    const char* highestText;
    double lowest;
    const char* lowestText;
};

Range rangeOf(ClampedField field) {
    switch (field) {
    case ClampedField::MinimumPin:
        return {4, "4", 1, "0"};
    case ClampedField::MaximumPin:
        return {9, "9", 5, "5"};
    case ClampedField::SafetyFactor:
        return {9, "9", 2, "2"};
    case ClampedField::NumberOfPins:
        return {7, "7", 4, "4"};
    case ClampedField::Increment:
        break;
    }
    return {4, "4", 1, "1"};
}

} // namespace

QString ClampedText(ClampedField field, const QString& text) {
    const Range range = rangeOf(field);
    QString kept = text;
    if (NumericValue(kept) > range.highest)
        kept = QString::fromLatin1(range.highestText);
    if (NumericValue(kept) < range.lowest)
        kept = QString::fromLatin1(range.lowestText);
    return kept;
}

bool ClampSelectsText(ClampedField field) {
    return field != ClampedField::Increment;
}
