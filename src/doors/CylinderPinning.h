#pragma once

#include "design/PinStack.h"

#include <QString>
#include <array>
#include <vector>

// The pinning of one cross-keyed cylinder: it must open for the system's top master key and for up to six change keys.
// Per pin position the cylinder accepts every cut one of those keys has there; the smallest is the bottom pin and the
// steps between successive cuts are the master wafers stacked on it.

constexpr int CrossKeyBoxes = 6;
constexpr int WaferRows = 6;
constexpr int PinRowWidth = 8; // each shown row is 8 characters, blank where empty

struct CylinderPinning {
    int pins = 0;
    // Cut rows: 0 the master's cut text, 1..6 the cuts of the keys in boxes 1..6 (8 blanks for an empty box or one
    // naming no key of the system).
    std::array<QString, 1 + CrossKeyBoxes> cutRows;
    // The accepted cuts of each position, position 1 first, ascending distinct digits.
    std::vector<QString> accepted;
    QString bottomPins; // one character per position: the smallest accepted cut
    // Wafer rows from the bottom up: character p of row k is the (k + 1)-th wafer of position p + 1. With the master
    // and six keys a position accepts at most seven cuts, so six rows hold every wafer.
    std::array<QString, WaferRows> waferRows;
};

// Pins the cylinder for `pins` positions. `masterCuts` is the top master's cut text (the safety mark after the digits
// is ignored); `keyCuts` are the decoded cuts of the keys in boxes 1..6, empty for a box naming no key.
CylinderPinning PinCylinder(const QString& masterCuts, const std::array<QString, CrossKeyBoxes>& keyCuts, int pins);

// One chamber of an interchangeable core pinned for a cross-keyed cylinder: the pin-stack rule with the smallest and
// largest accepted cut in place of the key's and the master's cut, the control cut of the position, and the pin
// sizes of the brand.
struct CrossKeyChamber {
    QString bottom; // pin numbers as digits
    QString master;
    QString control; // one character: digit, or "A" for 10 up to "J"
    QString driver;
    QString bottomSize;
    QString masterSize;
};
std::vector<CrossKeyChamber> CrossKeyICChambers(const CylinderPinning& pinning, const QString& controlCuts,
                                                const PinSizeTable& sizes);
