/*
 * Turns one key's pinning into the four pin strings the charts print. PinOneKey gives one chamber
 * per pin position, and each chamber adds one PinLetter to each string. SpacedPins puts a blank
 * before each character, so "1322" becomes " 1 3 2 2".
 */
#include "charts/ChartPinStacks.h"

#include "design/PinStack.h"

ChartPinStack ComputePinStacks(const QString& keyCuts, const QString& masterCuts, const QString& controlCuts,
                               int pins) {
    ChartPinStack stack;
    for (const ICChamber& chamber : PinOneKey(keyCuts, masterCuts, controlCuts, pins)) {
        stack.bottom += PinLetter(chamber.bottom);
        stack.top += PinLetter(chamber.top);
        stack.control += PinLetter(chamber.control);
        stack.driver += PinLetter(chamber.driver);
    }
    return stack;
}

QString SpacedPins(const QString& pins) {
    QString spaced;
    spaced.reserve(pins.size() * 2);
    for (const QChar c : pins) {
        spaced += QLatin1Char(' ');
        spaced += c;
    }
    return spaced;
}
