#include "LargeDoors.h"

#include "platform/Database.h"

#include <QString>
#include <QVariant>

namespace {

bool fill(Database& db, int system, int doors, bool keyed) {
    // Doors 1..n: label "Door n", keyed to key ID K<n mod 16,000>, hardware "Hardware type <n mod 300>".
    return db.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, DoorLocation, CutsLabel, "
                       "Text1, Text2, Sing1, Sing2, Long1, Crosskeyed, LinkMapID) "
                       "SELECT ?, ? * 10000 + i, 'Door ' || i, 'Room ' || i, 'Floor ' || (i % 12), "
                       "CASE WHEN ? THEN printf('%-12s', 'K' || (i % 16000)) ELSE '        ' END, "
                       "printf('Hardware type %03d', i % 300), '', 16776960, 0, 0, "
                       "CASE WHEN i <= 1000 THEN -1 ELSE 0 END, 0 FROM n"),
        {doors, system, system, keyed ? 1 : 0});
}

} // namespace

bool AddLargeDoors(Database& db, int systemID) {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Doors WHERE SystemNumber = ?"), {systemID + 1}).toInt() > 0)
        return true;
    Transaction transaction(db);
    if (!transaction.started())
        return false;
    // The doors this file already holds give way to the 20,000 of these figures, labelled and keyed as they expect.
    if (!db.exec(QStringLiteral("DELETE FROM Doors WHERE SystemNumber = ?"), {systemID}))
        return false;
    // Key IDs K0 .. K15999 on the first change keys by serial.
    if (!db.exec(QStringLiteral("UPDATE Patterns SET Label = printf('%-12s', 'K' || r.n) FROM (SELECT rowid AS id, "
                                "ROW_NUMBER() OVER (ORDER BY Serial) - 1 AS n FROM Patterns WHERE SystemNumber = ? "
                                "AND Master = 0) AS r WHERE Patterns.rowid = r.id AND r.n < ?"),
                 {systemID, LargeKeyIDCount}))
        return false;
    if (!fill(db, systemID, LargeDoorCount, true) || !fill(db, systemID + 1, LargeDoorCount, false))
        return false;
    if (!db.exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID3, KeyID4, KeyID5, "
                                "KeyID6) SELECT SystemNumber, CAST(CAST(DoorID AS INTEGER) AS TEXT), CutsLabel, "
                                "printf('%-12s', 'K' || ((CAST(DoorID AS INTEGER) + 1) % 16000)), '', '', '', '' "
                                "FROM Doors WHERE SystemNumber = ? AND Crosskeyed <> 0"),
                 {systemID}))
        return false;
    return transaction.commit();
}
