/*
 * Computes the pins of each chamber from key, master and control cut strings, and turns the
 * numbers into chart texts. Depths come from CutDepth, standard chambers from StandardPinStack,
 * and interchangeable-core chambers extend those with the control and driver pins. The tall-pin
 * sizes are sums of a brand's top sizes, written in a fixed text form through GeneralNumberText
 * and TallPinText.
 */
#include "design/PinStack.h"

#include "design/FieldValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Example: cuts "3*", position 1 gives 3; position 2 (the mark) and position 3 (past the end) give
// 0.
int CutDepth(const QString& cuts, int position) {
    if (position < 1 || position > cuts.size()) {
        return 0;
    }
    const QChar c = cuts.at(position - 1);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

bool IsMasterLevelPattern(const QString& keyCuts, const QString& masterCuts, int pins) {
    for (int p = 0; p < pins; ++p) {
        // mid past the end of a text gives an empty string, so positions beyond both texts compare
        // equal. With pins 0 the loop is skipped and the result is false.
        if (keyCuts.mid(p, 1) == masterCuts.mid(p, 1)) {
            return true;
        }
    }
    return false;
}

// Example: key depth 3, master depth 7 gives bottom 3 and top 4; equal depths give top 0.
StandardChamber StandardPinStack(int keyDepth, int masterDepth) {
    StandardChamber chamber;
    chamber.bottom = std::min(keyDepth, masterDepth);
    chamber.top = std::abs(keyDepth - masterDepth);
    return chamber;
}

// Example: key 3, master 7, control 5: hi = 7, control = 5 + 10 - 7 = 8, driver = 23 - 8 - 7 = 8,
// which is 13 - 5.
ICChamber ICPinStack(int keyDepth, int masterDepth, int controlDepth) {
    const StandardChamber standard = StandardPinStack(keyDepth, masterDepth);
    const int hi = std::max(keyDepth, masterDepth);
    ICChamber chamber;
    chamber.bottom = standard.bottom;
    chamber.top = standard.top;
    chamber.control = controlDepth + 10 - hi;
    chamber.driver = 23 - chamber.control - hi;
    return chamber;
}

std::vector<ICChamber> PinOneKey(const QString& keyCuts, const QString& masterCuts, const QString& controlCuts,
                                 int pins) {
    std::vector<ICChamber> chambers;
    for (int p = 1; p <= pins; ++p) {
        chambers.push_back(ICPinStack(CutDepth(keyCuts, p), CutDepth(masterCuts, p), CutDepth(controlCuts, p)));
    }
    return chambers;
}

QString PinLetter(int pin) {
    if (pin < 10) {
        return QString::number(pin);
    }
    // 10 + 55 = 65, the code of "A"; 19 gives "J".
    return QString(QChar(pin + 55));
}

QString PinSizeText(const PinSizeTable& sizes, PinKind kind, int pin) {
    // The range check keeps the lookup inside the ten-entry arrays.
    if (pin < 0 || pin > 9) {
        return QString();
    }
    return kind == PinKind::Bottom ? sizes.bottom[pin] : sizes.top[pin];
}

// The general text form of a number: a blank before zero or a positive value, a minus sign before a negative one;
// "." as decimal point; no zero before the point of a value below 1; at most 15 significant digits, so that the noise
// of floating-point sums disappears; no trailing zeros and no point for a whole number.
static QString GeneralNumberText(double value) {
    if (value == 0.0 || !std::isfinite(value)) {
        return QStringLiteral(" 0");
    }
    const QString sign = value < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    // Example 0.145: "1.45000000000000e-01" gives digits "145" once the trailing zeros are
    // dropped, and exponent -1, hence ".145" and " .145" with its sign. For 12.5 the digits "125"
    // and exponent 1 give "12.5"; for 300 the digit "3" and exponent 2 give "300".
    const QString scientific = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    const int e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
    }
    QString text;
    if (exponent < 0) {
        text = QStringLiteral(".") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        text = digits.left(exponent + 1) + QStringLiteral(".") + digits.mid(exponent + 1);
    }
    return sign + text;
}

static QString TallPinText(double sum) {
    // Pads with zeros and cuts to five characters: the sum 0.29 gives " .29", then " .290".
    return (GeneralNumberText(sum) + QStringLiteral("000")).left(5);
}

std::array<QString, 10> TallPinSizes(const std::array<QString, 10>& topSizes) {
    auto t = [&topSizes](int pin) { return NumericValue(topSizes[pin]); };
    std::array<QString, 10> tall;
    tall[0] = TallPinText(t(8) + t(2));
    tall[1] = TallPinText(t(9) + t(2));
    tall[2] = TallPinText(t(8) + t(4));
    tall[3] = TallPinText(t(9) + t(4));
    tall[4] = TallPinText(t(8) + t(6));
    tall[5] = TallPinText(t(9) + t(6));
    tall[6] = TallPinText(t(8) + t(8));
    tall[7] = TallPinText(t(9) + t(8));
    // These two parse the five-character texts of "A" and "B" back into numbers, so any digits cut
    // off there stay cut off in "I" and "J".
    tall[8] = TallPinText(NumericValue(tall[0]) + t(8));
    tall[9] = TallPinText(NumericValue(tall[1]) + t(8));
    return tall;
}
