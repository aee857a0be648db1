#include "design/FieldValue.h"

#include <cmath>

static bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

double NumericValue(const QString& text) {
    QString number;
    bool signAllowed = true;
    bool pointSeen = false;
    for (const QChar c : text) {
        if (IsBlank(c)) {
            continue;
        }
        if (signAllowed && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            number += c;
            signAllowed = false;
            continue;
        }
        // Once any character is taken a later sign ends the number: "1-2" reads 1, while " - 5"
        // reads -5 because blanks are skipped.
        signAllowed = false;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += c;
        } else if (c == QLatin1Char('.') && !pointSeen) {
            number += c;
            pointSeen = true;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A leftover such as "-", "+" or "." fails the conversion and reads as 0.
    return ok ? value : 0.0;
}

int IntegerValue(const QString& text) {
    constexpr double limit = 1e9;
    double value = std::nearbyint(NumericValue(text)); // the default rounding sends halves to the even neighbour
    if (value > limit) {
        value = limit;
    } else if (value < -limit) {
        value = -limit;
    }
    return static_cast<int>(value);
}
