#pragma once

#include "common/RowAsShown.h"

#include <QString>
#include <QVector>

class Database;
class Recordset;

// The lists of the map window and the door rows behind them: the maps of the system, the doors keyed alike and the
// doors placed on a map with their dots. Each line carries the id of its row, so choosing a line opens exactly that
// map or door whatever its name.
namespace MapLists {

// The target colour of a door that has none stored (cyan, 0xBBGGRR).
constexpr qint32 DefaultTargetColor = 0xFFFF00;
// Dots are drawn for the first 350 doors of a map.
constexpr int DrawnDots = 350;

struct Line {
    QString text;
    qint64 id = 0;
    qint64 row = 0; // a door line's row (its row id as read): doors of an older file may share a DoorID
};

// One line per map that passes the search: the first 45 characters of its name (shown without the blanks that
// fill it), in the recordset's order.
QVector<Line> MapLines(Recordset& maps, const QString& typed);
// The doors keyed to `keyID` (compared in the stored 12-character form) whose labels pass the search, on any map.
// A blank key ID lists none.
QVector<Line> KeyedAlikeLines(Recordset& doors, const QString& keyID, const QString& typed);

struct DoorDot {
    qint32 color = 0;
    QString text;
    double x = 0;
    double y = 0;
};
// The doors placed on the map whose labels pass the search, with their dots in the same order.
QVector<Line> DoorsOnMapLines(Recordset& doors, qint64 mapID, const QString& typed, QVector<DoorDot>* dots);

// A door as the map window shows it.
struct Door {
    qint64 doorID = 0;
    QString label;
    QString description;
    QString location;
    QString hardware;
    QString hardwareDetails;
    QString keyID;
    qint64 mapID = 0;
    double x = 0;
    double y = 0;
    qint32 color = DefaultTargetColor;
    bool storedColor = false; // the row holds a colour of its own
    qint64 rowID = 0;         // its row id as read
    RowAsShown row;           // the door as shown (ShownDoorRow), which a write to the door rests on
};
// The door of the recordset's current row as the map window shows it: its row id, system, number, label, texts and key
// ID, each as read. A write resting on it lands on that row only, never on a twin of an older file sharing its DoorID.
RowAsShown ShownDoorRow(const Recordset& doors);
// Reads the door whose DoorID is `doorID`, leaving the recordset on its row; false when there is none. Of twins sharing
// the DoorID, the one of the row `row` when it is one of them, else the first.
bool FindDoor(Recordset& doors, qint64 doorID, Door* door, qint64 row = 0);
// Reads the door of the row `row` (its row id as read), leaving the recordset on it; false when there is none.
bool FindDoorRow(Recordset& doors, qint64 row, Door* door);
// Another door of the recordset shares the door's DoorID (twins of an older file).
bool HasTwin(Recordset& doors, const Door& door);
// Stores the default colour in the door's row (as read, `door`) that holds none.
bool StoreDefaultColor(Database& db, Recordset& doors, const RowAsShown& door, QString* error);
// Stores the door's map, target point and colour, while the map file (`mapDB`) still holds the map and the key-system
// file the door as the window showed it (`door`, ShownDoorRow): the key-system file is held, then the map file (the
// order of every write that holds both), and the door is written. Otherwise nothing is written, `error` holds the one
// "changed at another workstation" message naming the door or the map and `changedMeanwhile` is set; the doors are read
// again and the windows are told.
struct Target {
    qint64 doorID = 0;
    qint64 mapID = 0;
    QString mapName; // as the window shows it, for the message
    double x = 0;
    double y = 0;
    qint32 color = DefaultTargetColor;
    RowAsShown door; // the door as the window showed it
};
bool SaveTarget(Database& db, Recordset& doors, Database* mapDB, const Target& target, QString* error,
                bool* changedMeanwhile = nullptr);

} // namespace MapLists
