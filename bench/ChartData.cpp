/*
 * Builds the data the chart benchmarks need on an existing installation. AddKeyIDsAndUnits
 * relabels change keys and replaces the system's key units inside one transaction. CreateICTwin
 * adds a second system from the standard 7-pin definition. Both report failure through an optional
 * error string.
 */
#include "ChartData.h"

#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "platform/Database.h"

bool AddKeyIDsAndUnits(Database& keySystemDB, int systemID, int keys, int units, QString* error) {
    // The four steps are chained with &&, so the first failing statement stops the rest and commit
    // is never reached. Units are numbered 1..units and their key IDs cycle over the chosen keys:
    // with keys = 3, unit 4 gets K00001 and unit 5 gets K00002.
    Transaction transaction(keySystemDB);
    // These units take the place of the ones the large installation gave the system.
    const bool done =
        keySystemDB.exec(QStringLiteral("DELETE FROM KeyUnit WHERE SystemNumber = ?"), {systemID}) &&
        keySystemDB.exec(
            QStringLiteral("WITH chosen(id, n) AS (SELECT rowid, ROW_NUMBER() OVER (ORDER BY PageNumber, Position) "
                           "FROM Patterns WHERE SystemNumber = ? AND Master = 0 AND Position < 80 LIMIT ?) "
                           "UPDATE Patterns SET Label = printf('K%05d       ', (SELECT n FROM chosen WHERE id = "
                           "Patterns.rowid)), Description = printf('Office %d' || char(13, 10) || 'second line', "
                           "(SELECT n FROM chosen WHERE id = Patterns.rowid)), Department = 'FACILITIES' "
                           "WHERE rowid IN (SELECT id FROM chosen)"),
            {systemID, keys}) &&
        keySystemDB.exec(QStringLiteral("WITH RECURSIVE u(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM u WHERE n < ?) "
                                        "INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) "
                                        "SELECT ?, n, n, printf('K%05d', (n - 1) % ? + 1) FROM u"),
                         {units, systemID, keys}) &&
        transaction.commit();
    if (!done && error)
        *error = keySystemDB.lastError();
    return done;
}

// Copies the standard definition for pin count "7" with the given master, then changes its name,
// type and control key. Returns the new SystemID, or 0 with error set from the outcome message
// when creation fails.
int CreateICTwin(Database& keySystemDB, const QString& masterKey, QString* error) {
    NewSystemDefinition twin = StandardSystem(QStringLiteral("7"), masterKey);
    twin.systemName = QStringLiteral("North Campus Cores");
    twin.type = SystemType::ICCore23;
    twin.controlKey = QStringLiteral("3575313");
    const CreateOutcome created = CreateKeySystem(keySystemDB, twin);
    if (!created.created && error)
        *error = created.message;
    return created.created ? created.systemID : 0;
}
