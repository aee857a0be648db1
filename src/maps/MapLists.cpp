#include "maps/MapLists.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "doors/DoorStore.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/NameForm.h"
#include "platform/Recordset.h"

#include <cmath>
#include <functional>
#include <optional>

namespace MapLists {

namespace {

using D = DoorsTable;
using M = MapTable;

qint64 idOf(const Recordset& rs, const QString& field) {
    return std::llround(rs.number(field));
}

template <class Visit> void forEachRow(Recordset& rs, Visit visit) {
    if (rs.recordCount() < 1)
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (!visit())
            return;
    }
}

// Makes the row whose `field` is `id` current; false when there is none.
bool findRow(Recordset& rs, const QString& field, qint64 id) {
    bool found = false;
    forEachRow(rs, [&] {
        found = idOf(rs, field) == id;
        return !found;
    });
    return found;
}

// Writes fields of the door's row, in one transaction of the key-system file, only while the file holds the door as
// the window showed it (`door`). When the door was changed, deleted, or deleted and its number taken by another door
// meanwhile, nothing is written, `error` says so in the one wording, and the windows are told to read the doors again.
// The doors recordset is read again afterwards. `alsoHeld`, when given, runs first under the key-system file's write
// lock and takes what else the write rests on (another file after this one, in the order every write holding both
// takes them); when it refuses (its message in `error`), nothing is written.
bool writeRow(Database& db, Recordset& doors, const RowAsShown& door, QString* error,
              const QList<QPair<QString, QVariant>>& fields, bool* changedMeanwhile,
              const std::function<bool(QString*)>& alsoHeld = {}) {
    const int system = door.isEmpty() ? Shared().CurrentSystemID : door.value(D::SystemNumber).toInt();
    const QString label = door.text(D::DoorLabel).trimmed();
    WriteChecks checks(db, system);
    {
        Transaction transaction(db);
        if (!transaction.started()) {
            if (error)
                *error = db.lastError();
            return false;
        }
        // Nothing is written into a key system deleted meanwhile, whose doors went with it.
        const bool systemStands = checks.systemExists();
        if (systemStands && alsoHeld && !alsoHeld(error))
            return false;
        QStringList names;
        QVariantList values;
        for (const auto& [field, value] : fields) {
            names << field;
            values << value;
        }
        const int written = !systemStands || door.isEmpty() ? 0 : door.updateAsShown(db, D::Table, names, values);
        const bool ok =
            systemStands && written >= 0 &&
            checks.stillHolds(written == 1, ChangedRow::Doors,
                              label.isEmpty() ? QStringLiteral("The door")
                                              : QStringLiteral("The door %1").arg(WithoutDirectionControls(label)));
        if (ok && transaction.commit()) {
            doors.requery();
            DataChanges::changed(ChangedRow::Doors, Shared().CurrentSystemID);
            return true;
        }
        if (error && checks.changedMeanwhile()) {
            // A door deleted meanwhile is said to be no door any more, in the doors windows' wording.
            const bool systemGone = checks.changedRows().testFlag(ChangedRow::Systems);
            const QString refusal = door.isEmpty() || systemGone ? QString() : ShownDoorRefusal(db, system, door);
            *error = refusal.isEmpty() ? checks.message() : refusal;
        } else if (error) {
            *error = db.lastError();
        }
    }
    if (changedMeanwhile)
        *changedMeanwhile = checks.changedMeanwhile();
    doors.requery();
    checks.announce();
    return false;
}

} // namespace

QVector<Line> MapLines(Recordset& maps, const QString& typed) {
    const NameSearch search(typed);
    QVector<Line> lines;
    forEachRow(maps, [&] {
        const QString name = MapText::ShownName(maps.text(M::MapName));
        if (MapText::PassesSearch(name, search))
            lines.append({TrimTrailingBlanks(name), idOf(maps, M::MapID)});
        return true;
    });
    return lines;
}

QVector<Line> KeyedAlikeLines(Recordset& doors, const QString& keyID, const QString& typed) {
    const NameSearch search(typed);
    QVector<Line> lines;
    const QString key = KeyIDText(keyID);
    if (key.trimmed().isEmpty())
        return lines;
    forEachRow(doors, [&] {
        const QString label = doors.text(D::DoorLabel);
        if (KeyIDText(doors.text(D::CutsLabel)) == key && MapText::PassesSearch(label, search))
            lines.append({WithoutDirectionControls(label), idOf(doors, D::DoorID), doors.rowId()});
        return true;
    });
    return lines;
}

QVector<Line> DoorsOnMapLines(Recordset& doors, qint64 mapID, const QString& typed, QVector<DoorDot>* dots) {
    const NameSearch search(typed);
    QVector<Line> lines;
    if (dots)
        dots->clear();
    if (mapID <= 0)
        return lines;
    forEachRow(doors, [&] {
        const QString label = doors.text(D::DoorLabel);
        if (idOf(doors, D::LinkMapID) != mapID || !MapText::PassesSearch(label, search))
            return true;
        lines.append({WithoutDirectionControls(label), idOf(doors, D::DoorID), doors.rowId()});
        if (dots) {
            DoorDot dot;
            dot.color = doors.integer(D::Sing1);
            dot.text =
                MapText::DoorDotText(label, doors.text(D::DoorDescription), doors.text(D::CutsLabel),
                                     doors.text(D::Text1), doors.boolean(D::Crosskeyed), doors.integer(D::Sing2));
            dot.x = doors.number(D::Coordx);
            dot.y = doors.number(D::CoordY);
            dots->append(dot);
        }
        return true;
    });
    return lines;
}

namespace {

// The door of the recordset's current row as the map window shows it.
Door readDoor(const Recordset& doors) {
    Door door;
    door.doorID = idOf(doors, D::DoorID);
    door.label = doors.text(D::DoorLabel);
    door.description = doors.text(D::DoorDescription);
    door.location = doors.text(D::DoorLocation);
    door.hardware = doors.text(D::Text1);
    door.hardwareDetails = doors.text(D::Text2);
    door.keyID = doors.text(D::CutsLabel);
    door.mapID = idOf(doors, D::LinkMapID);
    door.x = doors.number(D::Coordx);
    door.y = doors.number(D::CoordY);
    const qint32 color = doors.integer(D::Sing1);
    door.storedColor = color != 0;
    door.color = color != 0 ? color : DefaultTargetColor;
    door.rowID = doors.rowId();
    door.row = ShownDoorRow(doors);
    return door;
}

} // namespace

bool FindDoor(Recordset& doors, qint64 doorID, Door* door, qint64 row) {
    if (doorID <= 0)
        return false;
    if (row > 0 && MoveToDoorRow(doors, row) && idOf(doors, D::DoorID) == doorID) {
        if (door)
            *door = readDoor(doors);
        return true;
    }
    if (!findRow(doors, D::DoorID, doorID))
        return false;
    if (door)
        *door = readDoor(doors);
    return true;
}

bool FindDoorRow(Recordset& doors, qint64 row, Door* door) {
    if (row <= 0 || !doors.isOpen() || !MoveToDoorRow(doors, row))
        return false;
    if (door)
        *door = readDoor(doors);
    return true;
}

bool HasTwin(Recordset& doors, const Door& door) {
    bool twin = false;
    if (door.doorID <= 0)
        return false;
    forEachRow(doors, [&] {
        twin = idOf(doors, D::DoorID) == door.doorID && doors.rowId() != door.rowID;
        return !twin;
    });
    return twin;
}

RowAsShown ShownDoorRow(const Recordset& doors) {
    if (!doors.isOpen() || doors.eof() || doors.bof())
        return {};
    QStringList fields;
    QVariantList values;
    for (const QString& field :
         {QString(D::SystemNumber), QString(D::DoorID), QString(D::DoorLabel), QString(D::DoorDescription),
          QString(D::DoorLocation), QString(D::Text1), QString(D::Text2), QString(D::CutsLabel)}) {
        fields << field;
        values << doors.value(field);
    }
    fields << QStringLiteral("rowid");
    values << doors.rowId();
    return RowAsShown::fromRecord(fields, values);
}

bool StoreDefaultColor(Database& db, Recordset& doors, const RowAsShown& door, QString* error) {
    // Written as the window has just read the door.
    return writeRow(db, doors, door, error, {{QString(D::Sing1), DefaultTargetColor}}, nullptr);
}

bool SaveTarget(Database& db, Recordset& doors, Database* mapDB, const Target& target, QString* error,
                bool* changedMeanwhile) {
    if (changedMeanwhile)
        *changedMeanwhile = false;
    // The key-system file is held first and the map file after it, as a map's deletion holds them, so that the map
    // cannot go before the door names it and two workstations never wait on each other.
    std::optional<Transaction> mapHeld;
    bool mapGone = false;
    const auto holdMap = [&](QString* why) {
        if (!mapDB)
            return true;
        mapHeld.emplace(*mapDB);
        if (!mapHeld->started()) {
            if (why)
                *why = mapDB->lastError();
            return false;
        }
        WriteChecks mapChecks(*mapDB, Shared().CurrentSystemID);
        const QString name = target.mapName.trimmed();
        if (mapChecks.rowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(M::Table, M::MapID),
                                {target.mapID}, ChangedRow::Maps,
                                name.isEmpty() ? QStringLiteral("The map") : QStringLiteral("The map %1").arg(name)))
            return true;
        mapGone = mapChecks.refusedAsChanged(why);
        if (!mapGone && why)
            *why = mapDB->lastError();
        return false;
    };
    // The door the window showed is the target's door.
    const bool shownDoor = std::llround(target.door.value(D::DoorID).toDouble()) == target.doorID;
    const bool saved = writeRow(db, doors, shownDoor ? target.door : RowAsShown(), error,
                                {{QString(D::LinkMapID), double(target.mapID)},
                                 {QString(D::Coordx), double(float(target.x))},
                                 {QString(D::CoordY), double(float(target.y))},
                                 {QString(D::Sing1), target.color}},
                                changedMeanwhile, holdMap);
    if (mapHeld && !mapGone)
        mapHeld->commit(); // it only read
    if (mapGone && changedMeanwhile)
        *changedMeanwhile = true;
    return saved;
}

} // namespace MapLists
