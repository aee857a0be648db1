#pragma once

#include <QString>
#include <functional>
#include <random>

// What one press of Random Master produced: the master key text, or the report that no draw fitted.
struct RandomMasterResult {
    bool found = false;
    QString masterKey; // one digit per pin when found
    QString message;   // when nothing fitted; shown under the program's title
    int attempts = 0;
};

// Draws a theoretical master key at random within the entered depths: a deep cut near the bow (the largest drawable
// cut, Max - 1, at position 1 or 2), a shallow cut near the tip (Min or Min + 1 at one of the last two positions) and
// no step between adjacent cuts larger than the safety factor. Each attempt draws seven cuts, each the whole part of
// (Max - Min) x r + Min for a uniform r in [0, 1), and keeps the last `pins` of them. Attempts stop at the first
// that keeps every rule, or after MaxAttempts with NoMasterMessage.
class RandomMaster {
public:
    static constexpr int MaxAttempts = 1000000;
    static const QString NoMasterMessage;

    // Seeded from the clock: every click draws differently.
    RandomMaster();
    // A fixed seed, for a repeatable sequence of draws.
    explicit RandomMaster(quint64 seed);
    // Any source of uniform numbers in [0, 1) (a value outside is held inside).
    explicit RandomMaster(std::function<double()> uniform);

    // Reads the field texts as the new-system window holds them: the whole-number values of the smallest cut, the
    // largest cut and the number of pins, and the exact value of the safety factor.
    RandomMasterResult Draw(const QString& minimumPin, const QString& maximumPin, const QString& numberOfPins,
                            const QString& safetyFactor);

private:
    double NextUniform();

    std::mt19937_64 m_generator;
    std::function<double()> m_uniform;
};
