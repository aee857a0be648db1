/*
 * Draws random master keys. The random numbers come from a built-in 64-bit generator, seeded by
 * the clock or a given seed, or from a function passed in. NextUniform turns either source into a
 * value in [0, 1). Draw reads the entered field values and tries draws until one keeps every rule
 * or the attempts run out.
 */
#include "design/RandomMaster.h"

#include "design/FieldValue.h"

#include <chrono>
#include <cmath>

const QString RandomMaster::NoMasterMessage = QStringLiteral("No master key fits the entered cuts and safety factor");

RandomMaster::RandomMaster()
    : m_generator(static_cast<quint64>(std::chrono::system_clock::now().time_since_epoch().count())) {}

RandomMaster::RandomMaster(quint64 seed) : m_generator(seed) {}

// The generator is not used when a function is given, because NextUniform checks m_uniform first.
RandomMaster::RandomMaster(std::function<double()> uniform) : m_uniform(std::move(uniform)) {}

double RandomMaster::NextUniform() {
    double r;
    if (m_uniform) {
        r = m_uniform();
    } else {
        r = std::uniform_real_distribution<double>(0.0, 1.0)(m_generator);
    }
    // Negative values and NaN become 0. A value of 1 or more becomes the largest double below 1,
    // so floor never reaches Max.
    if (!(r >= 0.0)) { // also catches NaN
        return 0.0;
    }
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

RandomMasterResult RandomMaster::Draw(const QString& minimumPin, const QString& maximumPin, const QString& numberOfPins,
                                      const QString& safetyFactor) {
    RandomMasterResult result;
    const int minimum = IntegerValue(minimumPin);
    const int maximum = IntegerValue(maximumPin);
    const int pins = IntegerValue(numberOfPins);
    const double safety = NumericValue(safetyFactor);

    // Only digits can be written into the master key, and a key has 4 to 7 cuts.
    const bool drawable = pins >= 4 && pins <= 7 && minimum >= 0 && maximum <= 9;
    while (drawable && result.attempts < MaxAttempts) {
        ++result.attempts;
        int drawn[7];
        for (int& cut : drawn) {
            // With Min 0 and Max 9, r in [0, 1) gives 0 to 8. Max itself is never drawn.
            cut = static_cast<int>(std::floor((maximum - minimum) * NextUniform() + minimum));
        }
        const int* cuts = drawn + (7 - pins); // the last `pins` cuts, position 1 first

        bool inRange = true;
        for (int p = 0; p < pins; ++p) {
            inRange = inRange && cuts[p] >= minimum && cuts[p] <= maximum;
        }
        if (!inRange) {
            continue;
        }
        // A cut greater than Max - 2 can only be Max - 1, for example 8 when Max is 9.
        if (!(cuts[0] > maximum - 2 || cuts[1] > maximum - 2)) {
            continue;
        }
        // One of the last two cuts must be Min or Min + 1.
        if (!(cuts[pins - 2] < minimum + 2 || cuts[pins - 1] < minimum + 2)) {
            continue;
        }
        bool withinSafety = true;
        for (int p = 0; p + 1 < pins; ++p) {
            withinSafety = withinSafety && std::abs(cuts[p] - cuts[p + 1]) <= safety;
        }
        if (!withinSafety) {
            continue;
        }
        for (int p = 0; p < pins; ++p) {
            // Each cut is between 0 and 9, so each one adds exactly one digit.
            result.masterKey += QChar('0' + cuts[p]);
        }
        result.found = true;
        return result;
    }
    result.message = NoMasterMessage;
    return result;
}
