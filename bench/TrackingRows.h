#pragma once

#include <QString>
#include <QStringList>

class Database;

// The rows the tracking reports read, in place of the key IDs, doors and key holders of the large installation's
// system: 16,000 key IDs (registered in
// AllKeys), 20,000 doors of 100 hardware types (some unkeyed, some assigned to no key), 300 departments, 20,000 key
// users and 60,000 key units, most issued, some returned or lost; 1,000 keys carry 55 units each and one key 5,000.
struct TrackingRows {
    QStringList keyIDs;        // labels given, in Serial order
    QString grandMaster;       // the key ID of the system's top master cell
    QString grandMasterTag;    // its decoded cuts and mark
    QString bigKey;            // the key with 5,000 units
    QStringList keysWithUnits; // the 1,000 keys with 55 units each
};

// Adds the rows to the system; false with `error` on failure.
bool AddTrackingRows(Database& db, int systemID, TrackingRows& rows, QString* error);
