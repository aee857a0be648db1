#include "maps/MapRecords.h"

#include "common/DataChanges.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "maps/MapGeometry.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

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

bool setField(Recordset& rs, const QString& field, const QVariant& value, QString* error) {
    rs.edit();
    rs.setValue(field, value);
    if (rs.update())
        return true;
    if (error)
        *error = rs.lastError();
    rs.cancelUpdate();
    return false;
}

// Runs a change of several rows in one transaction of `db`; on failure the recordsets are read again. After the commit
// the open windows are told that rows of that kind changed.
bool inTransaction(Database& db, const QList<Recordset*>& touched, ChangedRows rows, QString* error,
                   const std::function<bool(QString*)>& change) {
    {
        Transaction transaction(db);
        if (!transaction.started()) {
            if (error)
                *error = db.lastError();
            return false;
        }
        // The rows are read again under the write lock: a map another workstation changed or deleted since the
        // window read them is seen as the file holds it, and never written back from the window's copy.
        for (Recordset* rs : touched) {
            if (!rs->requery()) {
                if (error)
                    *error = rs->lastError();
                return false;
            }
        }
        if (change(error) && transaction.commit()) {
            DataChanges::changed(rows, Shared().CurrentSystemID);
            return true;
        }
        if (error && error->isEmpty())
            *error = db.lastError();
    }
    // Read again only once the change is rolled back, so the recordsets show the file as it is.
    for (Recordset* rs : touched)
        rs->requery();
    return false;
}

// Clears every link of the maps to `mapID` and deletes its row.
bool removeMapRows(Recordset& maps, int mapID, QString* why) {
    if (maps.recordCount() < 1)
        return true;
    maps.moveFirst();
    while (!maps.eof()) {
        for (const QLatin1String& link : {M::MapParentID, M::MapAbove, M::MapBelow}) {
            if (idOf(maps, link) == mapID && !setField(maps, link, 0, why))
                return false;
        }
        if (idOf(maps, M::MapID) == mapID) {
            if (!maps.remove()) {
                if (why)
                    *why = maps.lastError();
                return false;
            }
            continue; // the next row is current now
        }
        maps.moveNext();
    }
    return true;
}

// Clears the doors' links to `mapID`.
bool unlinkDoors(Recordset& doors, int mapID, QString* why) {
    bool ok = true;
    forEachRow(doors, [&] {
        if (idOf(doors, D::LinkMapID) == mapID)
            ok = setField(doors, D::LinkMapID, 0, why);
        return ok;
    });
    return ok;
}

bool linkFloorsIn(Recordset& maps, int lower, int upper, QString* why) {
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
        !setField(maps, M::MapBelow, 0, why))
        return false;
    if (upperRow.below > 0 && upperRow.below != lower && Find(maps, upperRow.below, &former) && former.above == upper &&
        !setField(maps, M::MapAbove, 0, why))
        return false;
    return Find(maps, lower) && setField(maps, M::MapAbove, upper, why) && Find(maps, upper) &&
           setField(maps, M::MapBelow, lower, why);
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

int Add(Database& db, Recordset& maps, const NewMap& map, QString* error) {
    int mapID = 0;
    const bool added = inTransaction(db, {&maps}, ChangedRow::Maps, error, [&](QString* why) {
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
        if (map.below > 0 && !linkFloorsIn(maps, map.below, mapID, why))
            return false;
        if (map.above > 0 && !linkFloorsIn(maps, mapID, map.above, why))
            return false;
        return true;
    });
    return added ? mapID : 0;
}

bool SetParent(Database& db, Recordset& maps, int child, int parent, double x, double y, QString* error) {
    if (child == parent) {
        if (error)
            *error = QStringLiteral("A map cannot be linked to itself.");
        return false;
    }
    return inTransaction(db, {&maps}, ChangedRow::Maps, error, [&](QString* why) {
        if (!Find(maps, child)) {
            if (why)
                *why = QStringLiteral("The map is no longer in the map file.");
            return false;
        }
        maps.edit();
        maps.setValue(M::MapParentID, parent);
        maps.setValue(M::ParentX, x);
        maps.setValue(M::ParentY, y);
        if (maps.update())
            return true;
        if (why)
            *why = maps.lastError();
        maps.cancelUpdate();
        return false;
    });
}

bool RemoveParent(Database& db, Recordset& maps, int mapID, QString* error) {
    return inTransaction(db, {&maps}, ChangedRow::Maps, error,
                         [&](QString* why) { return !Find(maps, mapID) || setField(maps, M::MapParentID, 0, why); });
}

bool LinkFloors(Database& db, Recordset& maps, int lower, int upper, QString* error) {
    if (lower == upper) {
        if (error)
            *error = QStringLiteral("A map cannot be its own floor.");
        return false;
    }
    return inTransaction(db, {&maps}, ChangedRow::Maps, error,
                         [&](QString* why) { return linkFloorsIn(maps, lower, upper, why); });
}

bool Delete(Database& mapDB, Recordset& maps, Database* doorDB, Recordset& doors, int mapID, QString* error) {
    const bool withDoors = doorDB && doors.recordCount() > 0;
    QString why;
    bool done = false;
    bool mapsCommitted = false;
    {
        // The map file and the key-system file each change in a transaction of their own, both held open until every
        // row is written: a failure of either leaves both files as they were.
        Transaction mapChange(mapDB);
        std::optional<Transaction> doorChange;
        if (!mapChange.started())
            why = mapDB.lastError();
        else if (!maps.requery()) // read under the write lock, as the file holds the maps now
            why = maps.lastError();
        else if (!Find(maps, mapID))
            why = QStringLiteral("The map is no longer in the map file.");
        else if (removeMapRows(maps, mapID, &why)) {
            if (withDoors) {
                doorChange.emplace(*doorDB);
                if (!doorChange->started())
                    why = doorDB->lastError();
                else if (!doors.requery())
                    why = doors.lastError();
            }
            if (why.isEmpty() && (!withDoors || unlinkDoors(doors, mapID, &why))) {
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
    if (mapsCommitted) // the map is gone though its doors could not be unlinked
        DataChanges::changed(ChangedRow::Maps, Shared().CurrentSystemID);
    if (error)
        *error = why.isEmpty() ? mapDB.lastError() : why;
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
    const bool done = inTransaction(db, {&maps}, ChangedRow::Maps, error, [&](QString* why) {
        bool ok = true;
        forEachRow(maps, [&] {
            const QString path = MapText::MovedPath(maps.text(M::MapPath), from, to);
            if (path.isEmpty())
                return true;
            ok = setField(maps, M::MapPath, path, why);
            moved += ok ? 1 : 0;
            return ok;
        });
        return ok;
    });
    return done ? moved : -1;
}

} // namespace MapRecords
