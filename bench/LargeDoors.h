#pragma once

class Database;

// The doors of the door figures, in place of the doors the large installation's 7-pin system holds: 16,000 key IDs
// K0 .. K15999 on change keys, 20,000 doors "Door n" keyed to them with 300 hardware texts, a second system of 20,000
// doors sharing those texts, and 1,000 cross-keyed doors with their CrossKeyed rows. Done once per file; false when
// the file refused them.
bool AddLargeDoors(Database& keySystemDB, int systemID);

constexpr int LargeDoorCount = 20000;
constexpr int LargeKeyIDCount = 16000;
constexpr int LargeHardwareTypes = 300;
constexpr int LargeCrossKeyedDoors = 1000;
