#pragma once

class Database;

// The doors of the large installation, added to its 7-pin system when missing: 16,000 key IDs on change keys, 20,000
// doors keyed to them with 300 hardware texts, a second system of 20,000 doors sharing those texts, and 1,000
// cross-keyed doors with their CrossKeyed rows. False when the file refused them.
bool AddLargeDoors(Database& keySystemDB, int systemID);

constexpr int LargeDoorCount = 20000;
constexpr int LargeKeyIDCount = 16000;
constexpr int LargeHardwareTypes = 300;
constexpr int LargeCrossKeyedDoors = 1000;
