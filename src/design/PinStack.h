#pragma once

#include <QString>
#include <array>
#include <vector>

// The pins loaded into the chambers of a master-keyed cylinder for one key, and the lookups that go with them. A cut
// string holds one character per pin position, position 1 first; a digit is the cut depth there, any other character
// (a blank, the safety-factor mark) or a missing one counts as depth 0. Nothing here keeps state.

// Bottom and top (master) pin of one chamber of a standard cylinder.
struct StandardChamber {
    int bottom = 0;
    int top = 0;
};

// One chamber of an interchangeable core: bottom, top, control and driver pin make a stack of 23 units.
struct ICChamber {
    int bottom = 0;
    int top = 0;
    int control = 0;
    int driver = 0;
};

// The pin sizes of one lock brand, by pin number 0..9: each size exactly as the operator typed it (".145"), or a
// single blank when it was never set.
struct PinSizeTable {
    std::array<QString, 10> bottom;
    std::array<QString, 10> top;
};

enum class PinKind { Bottom, Top };

// The depth of a cut string at a position counted from 1: the digit there, 0 for anything else or nothing.
int CutDepth(const QString& cuts, int position);

// True when the key shares a cut with the master key: at some position 1..pins the two texts hold the same
// character (characters are compared as they stand; a position missing from both counts as the same).
bool IsMasterLevelPattern(const QString& keyCuts, const QString& masterCuts, int pins);

// Bottom = the smaller of key and master depth, top = their difference.
StandardChamber StandardPinStack(int keyDepth, int masterDepth);

// Bottom and top as for a standard cylinder; with hi the larger of key and master depth, control = control depth +
// 10 - hi and driver = 23 - control - hi (always 13 - control depth).
ICChamber ICPinStack(int keyDepth, int masterDepth, int controlDepth);

// The chambers of one key, position 1 first, for `pins` positions. Without a control key (empty text) the control
// and driver pins are those of control depth 0 and mean nothing; a standard cylinder reads only bottom and top.
std::vector<ICChamber> PinOneKey(const QString& keyCuts, const QString& masterCuts, const QString& controlCuts,
                                 int pins);

// One character for a pin number: the digit below 10, from 10 on the letters "A" (10) to "J" (19).
QString PinLetter(int pin);

// The size text the brand holds for a bottom or top pin number 0..9, unchanged; empty for any other number.
QString PinSizeText(const PinSizeTable& sizes, PinKind kind, int pin);

// The reference sizes of the tall pins "A" (10) to "J" (19) of interchangeable cores, built from the brand's top
// sizes: each a text of five characters. "I" and "J" are built on the finished texts of "A" and "B".
std::array<QString, 10> TallPinSizes(const std::array<QString, 10>& topSizes);
