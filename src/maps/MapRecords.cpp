#include "maps/MapRecords.h"

#include "common/DataChanges.h"
#include "common/RowAsShown.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "maps/MapGeometry.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace MapRecords {

namespace {

using M = MapTable;
using D = DoorsTable;

int idOf(const Recordset& rs, const QString& field) {
    return int(std::llround(rs.number(field)));
}

MapRow rowOf(const Recordset& maps) {
    MapRow row;
    row.mapID = idOf(maps, M::MapID);
    row.name = maps.text(M::MapName);
    row.path = maps.text(M::MapPath);
    row.parentID = idOf(maps, M::MapParentID);
    row.parentX = maps.number(M::ParentX);
    row.parentY = maps.number(M::ParentY);
    row.above = idOf(maps, M::MapAbove);
    row.below = idOf(maps, M::MapBelow);
    return row;
}

// Visits every row from the first; the visitor returns false to stop.
void forEachRow(Recordset& rs, const std::function<bool()>& visit) {
    if (rs.recordCount() < 1)
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (!visit())
            return;
    }
}

// "The map <name>" of the current map row, for the message of a change made meanwhile.
QString mapNamed(const Recordset& maps) {
    const QString name = MapText::ShownName(maps.text(M::MapName)).trimmed();
    return name.isEmpty() ? QStringLiteral("The map") : QStringLiteral("The map %1").arg(name);
}

QString doorNamed(const Recordset& doors) {
    const QString label = doors.text(D::DoorLabel).trimmed();
    return label.isEmpty() ? QStringLiteral("The door") : QStringLiteral("The door %1").arg(label);
}

// Writes one field of the current row: of a map (`maps` true) while its row is still that map, of a door while it is
// still that door.
bool setField(Recordset& rs, bool maps, const QString& field, const QVariant& value, WriteChecks& checks,
              QString* error) {
    const QString what = maps ? mapNamed(rs) : doorNamed(rs);
    rs.edit();
    rs.setValue(field, value);
    if (checks.wroteAsRead(rs, rs.update(maps ? MapKeyFields() : DoorKeyFields()),
                           maps ? ChangedRows(ChangedRow::Maps) : ChangedRows(ChangedRow::Doors), what))
        return true;
    if (error)
        *error = checks.changedMeanwhile() ? checks.message() : rs.lastError();
    rs.cancelUpdate();
    return false;
}

// Runs a change of several rows in one transaction of `db`; on failure the recordsets are read again. After the commit
// the open windows are told that rows of that kind changed. The change checks what it rests on with `checks`: when
// that was changed meanwhile, the message says so and the windows are told to read those rows again. The key system
// `system` (without `keySystems`, the open system in the open key-system file) is held in the key-system file from
// before the first change until after the commit, and the change is made only while the system is still there.
bool inTransaction(Database& db, const QList<Recordset*>& touched, ChangedRows rows, QString* error,
                   const std::function<bool(WriteChecks&, QString*)>& change, Database* keySystems = nullptr,
                   int system = 0) {
    if (!keySystems) {
        keySystems = Shared().KeySystemDB.get();
        system = Shared().CurrentSystemID;
    }
    WriteChecks checks(db, Shared().CurrentSystemID);
    std::optional<WriteChecks> systemChecks;
    if (keySystems)
        systemChecks.emplace(*keySystems, system);
    {
        // The key-system file is held first, so that the system cannot be deleted between the check and the commit;
        // then the map file. Every write that holds both files takes them in this order (a key system's deletion
        // among them), so that two workstations never wait on each other until their time runs out.
        std::optional<Transaction> systemHeld;
        if (keySystems) {
            systemHeld.emplace(*keySystems);
            if (!systemHeld->started()) {
                if (error)
                    *error = keySystems->lastError();
                return false;
            }
        }
        Transaction transaction(db);
        if (!transaction.started()) {
            if (error)
                *error = db.lastError();
            return false;
        }
        // The rows are read again under the write lock, so that the links the change clears or moves are those the
        // file holds; what the change rests on is compared with what the window showed by the change itself.
        for (Recordset* rs : touched) {
            if (!rs->requery()) {
                if (error)
                    *error = rs->lastError();
                return false;
            }
        }
        const bool systemStands = !systemChecks || systemChecks->systemExists();
        if (systemStands && change(checks, error) && transaction.commit()) {
            DataChanges::changed(rows, Shared().CurrentSystemID);
            return true;
        }
        if (systemChecks && systemChecks->changedMeanwhile() && error)
            *error = systemChecks->message();
        else if (systemChecks && systemChecks->readFailed() && error)
            *error = keySystems->lastError();
        else if (checks.changedMeanwhile() && error)
            *error = checks.message();
        if (error && error->isEmpty())
            *error = db.lastError();
    }
    // Read again only once the change is rolled back, so the recordsets show the file as it is; a failure of a file
    // stays its last error.
    {
        const Database::FailureKept mapFailure(&db);
        const Database::FailureKept systemFailure(keySystems);
        for (Recordset* rs : touched)
            rs->requery();
    }
    checks.announce();
    if (systemChecks)
        systemChecks->announce();
    return false;
}

// The fields that make a map the one a window showed: its number, name, picture and system.
const QStringList& shownMapFields() {
    static const QStringList fields{M::MapID, M::MapName, M::MapPath, M::SystemNumber};
    return fields;
}

// A map as the window shows it, taken from the window's set of rows as read (before the change reads them again):
// empty when the window does not show the map.
RowAsShown shownMap(Recordset& maps, int mapID) {
    if (!Find(maps, mapID))
        return {};
    QVariantList values;
    for (const QString& field : shownMapFields())
        values << maps.value(field);
    return RowAsShown::fromRecord(shownMapFields(), values);
}

// Inside the change: the map is still stored as the window showed it, byte for byte. A map renamed, given another
// picture, deleted, or deleted with another map stored under its number, is not: the change is refused, naming the map
// as shown.
bool stillAsShown(const RowAsShown& shown, WriteChecks& checks) {
    const QString name = MapText::ShownName(shown.text(M::MapName)).trimmed();
    QVariantList values;
    const QString where = shown.condition(values);
    return checks.rowExists(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 LIMIT 1").arg(M::Table, where), values,
                            ChangedRow::Maps,
                            name.isEmpty() ? QStringLiteral("The map") : QStringLiteral("The map %1").arg(name));
}

// Clears every link of the maps to `mapID` and deletes its row.
bool removeMapRows(Recordset& maps, int mapID, WriteChecks& checks, QString* why) {
    if (maps.recordCount() < 1)
        return true;
    maps.moveFirst();
    while (!maps.eof()) {
        for (const QLatin1String& link : {M::MapParentID, M::MapAbove, M::MapBelow}) {
            if (idOf(maps, link) == mapID && !setField(maps, true, link, 0, checks, why))
                return false;
        }
        if (idOf(maps, M::MapID) == mapID) {
            const QString what = mapNamed(maps);
            if (!checks.wroteAsRead(maps, maps.remove(MapKeyFields()), ChangedRow::Maps, what)) {
                if (why)
                    *why = checks.changedMeanwhile() ? checks.message() : maps.lastError();
                return false;
            }
            continue; // the next row is current now
        }
        maps.moveNext();
    }
    return true;
}

// Clears the doors' links to `mapID`.
bool unlinkDoors(Recordset& doors, int mapID, WriteChecks& checks, QString* why) {
    bool ok = true;
    forEachRow(doors, [&] {
        if (idOf(doors, D::LinkMapID) == mapID)
            ok = setField(doors, false, D::LinkMapID, 0, checks, why);
        return ok;
    });
    return ok;
}

bool linkFloorsIn(Recordset& maps, int lower, int upper, WriteChecks& checks, QString* why) {
    MapRow lowerRow;
    MapRow upperRow;
    if (lower == upper || !Find(maps, lower, &lowerRow) || !Find(maps, upper, &upperRow)) {
        if (why)
            *why = QStringLiteral("The map is no longer in the map file.");
        return false;
    }
    // The former partners lose their back-links.
    MapRow former;
    if (lowerRow.above > 0 && lowerRow.above != upper && Find(maps, lowerRow.above, &former) && former.below == lower &&
        !setField(maps, true, M::MapBelow, 0, checks, why))
        return false;
    if (upperRow.below > 0 && upperRow.below != lower && Find(maps, upperRow.below, &former) && former.above == upper &&
        !setField(maps, true, M::MapAbove, 0, checks, why))
        return false;
    return Find(maps, lower) && setField(maps, true, M::MapAbove, upper, checks, why) && Find(maps, upper) &&
           setField(maps, true, M::MapBelow, lower, checks, why);
}

// Whether `mapID` is `ancestor` or lies under it, following the parent links of the rows from `mapID` upwards. A ring
// already stored ends the walk.
bool liesUnder(Recordset& maps, int mapID, int ancestor) {
    QHash<int, int> parentOf;
    forEachRow(maps, [&] {
        parentOf.insert(idOf(maps, M::MapID), idOf(maps, M::MapParentID));
        return true;
    });
    QSet<int> visited;
    for (int id = mapID; id > 0 && !visited.contains(id); id = parentOf.value(id, 0)) {
        if (id == ancestor)
            return true;
        visited.insert(id);
    }
    return false;
}

QPoint gridCell(double x, double y) {
    const QPoint cell = MapGeometry::CellOf(x, y);
    return {std::clamp(cell.x(), 0, MapGeometry::GridSize - 1), std::clamp(cell.y(), 0, MapGeometry::GridSize - 1)};
}

} // namespace

bool Find(Recordset& maps, int mapID, MapRow* row) {
    bool found = false;
    if (mapID <= 0)
        return false;
    forEachRow(maps, [&] {
        if (idOf(maps, M::MapID) != mapID)
            return true;
        found = true;
        if (row)
            *row = rowOf(maps);
        return false;
    });
    return found;
}

int FindByPath(Recordset& maps, const QString& path) {
    int found = 0;
    forEachRow(maps, [&] {
        if (maps.text(M::MapPath) != path)
            return true;
        found = idOf(maps, M::MapID);
        return false;
    });
    return found;
}

bool NameTaken(Recordset& maps, const QString& name) {
    bool taken = false;
    forEachRow(maps, [&] {
        taken = MapText::SameName(MapText::ShownName(maps.text(M::MapName)), name);
        return !taken;
    });
    return taken;
}

int Add(Database& db, Recordset& maps, Database& keySystems, const NewMap& map, QString* error) {
    int mapID = 0;
    // The maps the new one links to, as the window shows them.
    QList<RowAsShown> linked;
    for (const int id : {map.parentID, map.below, map.above}) {
        if (id > 0)
            linked << shownMap(maps, id);
    }
    const bool added = inTransaction(
        db, {&maps}, ChangedRow::Maps, error,
        [&](WriteChecks& checks, QString* why) {
            // A new map's parent and floors are the maps the window showed: no child or floor of a map deleted or
            // replaced meanwhile is made.
            for (const RowAsShown& shown : std::as_const(linked)) {
                if (!stillAsShown(shown, checks))
                    return false;
            }
            maps.addNew();
            maps.setValue(M::MapName, map.storedName);
            maps.setValue(M::MapPath, map.path);
            maps.setValue(M::MapParentID, map.parentID);
            maps.setValue(M::ParentX, map.parentX);
            maps.setValue(M::ParentY, map.parentY);
            maps.setValue(M::SystemNumber, map.systemNumber);
            for (const QLatin1String& spare :
                 {M::MapAbove, M::MapBelow, M::Int1, M::Int2, M::Sng1, M::Sng2, M::Lng1, M::Lng2})
                maps.setValue(spare, 0);
            maps.setValue(M::Text1, QStringLiteral(" "));
            maps.setValue(M::Text2, QStringLiteral(" "));
            if (!maps.update()) {
                if (why)
                    *why = maps.lastError();
                maps.cancelUpdate();
                return false;
            }
            maps.moveToLastModified();
            mapID = idOf(maps, M::MapID);
            if (mapID <= 0)
                return false;
            if (map.below > 0 && !linkFloorsIn(maps, map.below, mapID, checks, why))
                return false;
            if (map.above > 0 && !linkFloorsIn(maps, mapID, map.above, checks, why))
                return false;
            return true;
        },
        &keySystems, map.systemNumber);
    return added ? mapID : 0;
}

bool SetParent(Database& db, Recordset& maps, int child, int parent, double x, double y, QString* error) {
    if (child == parent) {
        if (error)
            *error = QStringLiteral("A map cannot be linked to itself.");
        return false;
    }
    const RowAsShown shownChild = shownMap(maps, child);
    const RowAsShown shownParent = shownMap(maps, parent);
    return inTransaction(db, {&maps}, ChangedRow::Maps, error, [&](WriteChecks& checks, QString* why) {
        // Both maps are still as the window showed them: a map deleted or replaced meanwhile gets no child, and none
        // becomes a child.
        if (!stillAsShown(shownChild, checks) || !stillAsShown(shownParent, checks))
            return false;
        // The link may not close a ring: the new parent is neither the map nor any map under it, as the file holds
        // the links now.
        if (liesUnder(maps, parent, child)) {
            if (why)
                *why = QStringLiteral("A map cannot be linked to one of its own child maps.");
            return false;
        }
        if (!Find(maps, child)) {
            if (why)
                *why = QStringLiteral("The map is no longer in the map file.");
            return false;
        }
        const QString what = mapNamed(maps);
        maps.edit();
        maps.setValue(M::MapParentID, parent);
        maps.setValue(M::ParentX, x);
        maps.setValue(M::ParentY, y);
        if (checks.wroteAsRead(maps, maps.update(MapKeyFields()), ChangedRow::Maps, what))
            return true;
        if (why)
            *why = checks.changedMeanwhile() ? checks.message() : maps.lastError();
        maps.cancelUpdate();
        return false;
    });
}

bool RemoveParent(Database& db, Recordset& maps, int mapID, QString* error) {
    const RowAsShown shown = shownMap(maps, mapID);
    return inTransaction(db, {&maps}, ChangedRow::Maps, error, [&](WriteChecks& checks, QString* why) {
        // The map is still as the window showed it: a map deleted meanwhile, or another map stored under its number,
        // is refused rather than reported as unlinked.
        if (!stillAsShown(shown, checks))
            return false;
        if (!Find(maps, mapID)) {
            if (why)
                *why = QStringLiteral("The map is no longer in the map file.");
            return false;
        }
        return setField(maps, true, M::MapParentID, 0, checks, why);
    });
}

bool LinkFloors(Database& db, Recordset& maps, int lower, int upper, QString* error) {
    if (lower == upper) {
        if (error)
            *error = QStringLiteral("A map cannot be its own floor.");
        return false;
    }
    const RowAsShown shownLower = shownMap(maps, lower);
    const RowAsShown shownUpper = shownMap(maps, upper);
    return inTransaction(db, {&maps}, ChangedRow::Maps, error, [&](WriteChecks& checks, QString* why) {
        return stillAsShown(shownLower, checks) && stillAsShown(shownUpper, checks) &&
               linkFloorsIn(maps, lower, upper, checks, why);
    });
}

bool Delete(Database& mapDB, Recordset& maps, Database* doorDB, Recordset& doors, int mapID, QString* error) {
    const bool withDoors = doorDB && doors.recordCount() > 0;
    const RowAsShown shown = shownMap(maps, mapID);
    QString why;
    bool done = false;
    bool mapsCommitted = false;
    WriteChecks checks(mapDB, Shared().CurrentSystemID); // of the rows written through the recordsets of both files
    std::optional<WriteChecks> systemChecks;
    {
        // The map file and the key-system file each change in a transaction of their own, both held open until every
        // row is written: a failure of either leaves both files as they were. The key-system file is taken first, in
        // the order of every write that holds both files.
        // The open key system is held too, so that no map of a system deleted meanwhile is deleted from its window.
        std::optional<Transaction> doorChange;
        if (doorDB) {
            doorChange.emplace(*doorDB);
            systemChecks.emplace(*doorDB, Shared().CurrentSystemID);
        }
        Transaction mapChange(mapDB);
        if (doorDB && !doorChange->started())
            why = doorDB->lastError();
        else if (!mapChange.started())
            why = mapDB.lastError();
        else if (systemChecks && !systemChecks->systemExists())
            why = systemChecks->changedMeanwhile() ? systemChecks->message() : doorDB->lastError();
        else if (!maps.requery()) // the links to clear, read under the write lock as the file holds them now
            why = maps.lastError();
        else if (!stillAsShown(shown, checks)) // the map deleted is the one the window showed
            why = checks.changedMeanwhile() ? checks.message() : mapDB.lastError();
        else if (!Find(maps, mapID))
            why = QStringLiteral("The map is no longer in the map file.");
        else if (removeMapRows(maps, mapID, checks, &why)) {
            if (withDoors && !doors.requery())
                why = doors.lastError();
            if (why.isEmpty() && (!withDoors || unlinkDoors(doors, mapID, checks, &why))) {
                mapsCommitted = mapChange.commit();
                if (!mapsCommitted)
                    why = mapDB.lastError();
                else if (withDoors && !doorChange->commit())
                    why = doorDB->lastError();
                else
                    done = true;
            }
        }
    }
    if (done) {
        DataChanges::changed(withDoors ? ChangedRow::Maps | ChangedRow::Doors : ChangedRows(ChangedRow::Maps),
                             Shared().CurrentSystemID);
        return true;
    }
    checks.announce();
    if (systemChecks)
        systemChecks->announce();
    if (mapsCommitted) // the map is gone though its doors could not be unlinked
        DataChanges::changed(ChangedRow::Maps, Shared().CurrentSystemID);
    if (error)
        *error = why.isEmpty() ? mapDB.lastError() : why;
    // A failure of either file stays its last error.
    const Database::FailureKept mapFailure(&mapDB);
    const Database::FailureKept doorFailure(doorDB);
    maps.requery();
    if (withDoors)
        doors.requery();
    return false;
}

QVector<ChildLink> Children(Recordset& maps, int parentID) {
    QVector<ChildLink> children;
    if (parentID <= 0)
        return children;
    forEachRow(maps, [&] {
        if (idOf(maps, M::MapParentID) == parentID)
            children.append({idOf(maps, M::MapID), gridCell(maps.number(M::ParentX), maps.number(M::ParentY))});
        return true;
    });
    return children;
}

Siblings SiblingsOf(Recordset& maps, int shownID, int parentID) {
    Siblings siblings;
    forEachRow(maps, [&] {
        const int mapID = idOf(maps, M::MapID);
        if (parentID > 0 && mapID == parentID)
            siblings.parentName = MapText::ShownName(maps.text(M::MapName));
        const QPoint cell = gridCell(maps.number(M::ParentX), maps.number(M::ParentY));
        if (mapID == shownID)
            siblings.shownCell = cell;
        if (parentID > 0 && idOf(maps, M::MapParentID) == parentID)
            siblings.grid[cell.x()][cell.y()] = mapID;
        return true;
    });
    return siblings;
}

QStringList Folders(Recordset& maps) {
    QStringList folders;
    forEachRow(maps, [&] {
        const QString folder = MapText::FolderOf(maps.text(M::MapPath));
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
        return true;
    });
    return folders;
}

int MoveFolder(Database& db, Recordset& maps, const QString& from, const QString& to, QString* error) {
    int moved = 0;
    const bool done = inTransaction(db, {&maps}, ChangedRow::Maps, error, [&](WriteChecks& checks, QString* why) {
        bool ok = true;
        forEachRow(maps, [&] {
            const QString path = MapText::MovedPath(maps.text(M::MapPath), from, to);
            if (path.isEmpty())
                return true;
            ok = setField(maps, true, M::MapPath, path, checks, why);
            moved += ok ? 1 : 0;
            return ok;
        });
        return ok;
    });
    return done ? moved : -1;
}

} // namespace MapRecords
