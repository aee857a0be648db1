#pragma once

#include "doors/CylinderPinning.h"

#include <QString>
#include <array>

// The six key boxes of a cross-keyed door: each holds a key ID of 12 characters (blank-padded) or nothing.
using KeyBoxes = std::array<QString, CrossKeyBoxes>;

// What a key box holds once the operator leaves it: the typed key ID in capitals, blank-padded to 12 characters; a box
// left blank holds nothing.
QString KeyBoxTextOnLeave(const QString& typed);

// The box (0..5) Add To fills with `keyID`: the first that is empty or already holds that key (its text equals as many
// leading characters of the key ID), else the last.
int AddKeyTargetBox(const KeyBoxes& boxes, const QString& keyID);

// Empties box `focused` (1..6; 0 does nothing) and closes the gap: each empty box takes the next one's key, up to the
// first box that stays empty.
void RemoveKeyFromBoxes(KeyBoxes& boxes, int focused);
