#include "maps/MapLists.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <cmath>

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

bool writeRow(Database& db, Recordset& doors, qint64 doorID, QString* error,
              const QList<QPair<QString, QVariant>>& fields) {
    Transaction transaction(db);
    bool found = false;
    bool ok = transaction.started();
    if (ok) {
        forEachRow(doors, [&] {
            if (idOf(doors, D::DoorID) != doorID)
                return true;
            found = true;
            doors.edit();
            for (const auto& [field, value] : fields)
                doors.setValue(field, value);
            ok = doors.update();
            if (!ok) {
                if (error)
                    *error = doors.lastError();
                doors.cancelUpdate();
            }
            return ok;
        });
    } else if (error) {
        *error = db.lastError();
    }
    if (ok && found && transaction.commit()) {
        DataChanges::changed(ChangedRow::Doors, Shared().CurrentSystemID);
        return true;
    }
    if (ok && !found && error)
        *error = QStringLiteral("The door is no longer in the key-system file.");
    if (!ok || found)
        doors.requery();
    return false;
}

} // namespace

QVector<Line> MapLines(Recordset& maps, const QString& search) {
    QVector<Line> lines;
    forEachRow(maps, [&] {
        const QString name = MapText::ShownName(maps.text(M::MapName));
        if (MapText::PassesSearch(name, search))
            lines.append({TrimTrailingBlanks(name), idOf(maps, M::MapID)});
        return true;
    });
    return lines;
}

QVector<Line> KeyedAlikeLines(Recordset& doors, const QString& keyID, const QString& search) {
    QVector<Line> lines;
    const QString key = KeyIDText(keyID);
    if (key.trimmed().isEmpty())
        return lines;
    forEachRow(doors, [&] {
        const QString label = doors.text(D::DoorLabel);
        if (KeyIDText(doors.text(D::CutsLabel)) == key && MapText::PassesSearch(label, search))
            lines.append({label, idOf(doors, D::DoorID)});
        return true;
    });
    return lines;
}

QVector<Line> DoorsOnMapLines(Recordset& doors, qint64 mapID, const QString& search, QVector<DoorDot>* dots) {
    QVector<Line> lines;
    if (dots)
        dots->clear();
    if (mapID <= 0)
        return lines;
    forEachRow(doors, [&] {
        const QString label = doors.text(D::DoorLabel);
        if (idOf(doors, D::LinkMapID) != mapID || !MapText::PassesSearch(label, search))
            return true;
        lines.append({label, idOf(doors, D::DoorID)});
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

bool FindDoor(Recordset& doors, qint64 doorID, Door* door) {
    bool found = false;
    if (doorID <= 0)
        return false;
    forEachRow(doors, [&] {
        if (idOf(doors, D::DoorID) != doorID)
            return true;
        found = true;
        if (door) {
            door->doorID = doorID;
            door->label = doors.text(D::DoorLabel);
            door->description = doors.text(D::DoorDescription);
            door->location = doors.text(D::DoorLocation);
            door->hardware = doors.text(D::Text1);
            door->hardwareDetails = doors.text(D::Text2);
            door->keyID = doors.text(D::CutsLabel);
            door->mapID = idOf(doors, D::LinkMapID);
            door->x = doors.number(D::Coordx);
            door->y = doors.number(D::CoordY);
            const qint32 color = doors.integer(D::Sing1);
            door->storedColor = color != 0;
            door->color = color != 0 ? color : DefaultTargetColor;
        }
        return false;
    });
    return found;
}

bool StoreDefaultColor(Database& db, Recordset& doors, qint64 doorID, QString* error) {
    return writeRow(db, doors, doorID, error, {{QString(D::Sing1), DefaultTargetColor}});
}

bool SaveTarget(Database& db, Recordset& doors, qint64 doorID, qint64 mapID, double x, double y, qint32 color,
                QString* error) {
    return writeRow(db, doors, doorID, error,
                    {{QString(D::LinkMapID), double(mapID)},
                     {QString(D::Coordx), double(float(x))},
                     {QString(D::CoordY), double(float(y))},
                     {QString(D::Sing1), color}});
}

} // namespace MapLists
