#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class Database;

// The key systems of a key-system file as the chooser lists them, and the removal of one system with everything
// that belongs to it.

struct KeySystemEntry {
    int systemID = 0;
    QString name;
    QString address;
};

// Every KeySystem row, sorted by name without regard to letter case; systems of the same name keep their table
// order. Empty when the table cannot be read (error says why).
QVector<KeySystemEntry> ListKeySystems(Database& keySystems, QString* error = nullptr);

// Removes the key system `systemID` in one transaction: its KeySystem row, every row of the system's own tables
// (keys, key IDs, departments, key users and units, returned and lost keys, doors, cross-keyed doors, map legend)
// and its maps in each of `mapFiles` that exists. Systems that showed the removed system's maps go back to their own.
// Other systems, the program users, the company information and the lock brands are left as they are. Either all of
// it is removed or nothing is; false with `error` naming what failed.
bool DeleteKeySystem(Database& keySystems, int systemID, const QStringList& mapFiles, QString* error = nullptr);

// The number of maps of the key system `systemID` that the map file holds (read only); 0 for a file that is not there,
// -1 when it cannot be read.
int MapsOfSystemIn(const QString& mapFile, int systemID);
