#pragma once

#include <QString>

class Database;

// What the chart benchmarks add to a large installation's system: key IDs K00001 ... on the first `keys` change keys
// (page and position order) with two-line descriptions and departments, and `units` key units spread over them.
bool AddKeyIDsAndUnits(Database& keySystemDB, int systemID, int keys, int units, QString* error);

// An interchangeable-core twin of the installation's 7-pin system (same master, control key 3575313); its SystemID.
int CreateICTwin(Database& keySystemDB, const QString& masterKey, QString* error);
