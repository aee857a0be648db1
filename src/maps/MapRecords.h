#pragma once

#include <QPoint>
#include <QString>
#include <QVector>
#include <array>

class Database;
class Recordset;

// The rows of table Map as the map window reads and changes them through the recordset of the system's maps (MapRS),
// and the door rows (DoorsRS) that point at maps. Every change that writes several rows runs in one transaction of
// its file; on a failure nothing of it is written, the recordset is read again and the error is returned. The maps a
// change rests on are taken as the window showed them, from `maps` as it was read: a map renamed, deleted, or deleted
// and replaced under its number at another workstation meanwhile refuses the change.
namespace MapRecords {

// A map row as the window uses it.
struct MapRow {
    int mapID = 0;
    QString name; // as stored (45 characters, a blank and a system number)
    QString path;
    int parentID = 0;
    double parentX = 0;
    double parentY = 0;
    int above = 0;
    int below = 0;
};

// Reads the row of the map, leaving the recordset on it; false when the map has no row.
bool Find(Recordset& maps, int mapID, MapRow* row = nullptr);
// The first map whose picture path is `path` (exact); 0 when none.
int FindByPath(Recordset& maps, const QString& path);
// Whether a map's name agrees with `name` in its first 45 characters, case ignored.
bool NameTaken(Recordset& maps, const QString& name);

// A new row. Returns its MapID, 0 on failure (error set).
struct NewMap {
    QString storedName;
    QString path;
    int parentID = 0;
    double parentX = 0;
    double parentY = 0;
    int systemNumber = 0;
    int above = 0; // the floor above the new map (that map gets the new one as its floor below), 0 for none
    int below = 0; // the floor below the new map
};
// The map is added only while its key system (`systemNumber`) is still in the key-system file `keySystems`, held
// until the map file's commit.
int Add(Database& db, Recordset& maps, Database& keySystems, const NewMap& map, QString* error);

// Makes `child` the child of `parent` at the parent's point (x, y). A map never becomes its own child, nor the child of
// a map under it (checked on the links as stored when the change is written).
bool SetParent(Database& db, Recordset& maps, int child, int parent, double x, double y, QString* error);
// Clears the parent link of the map; its link point stays.
bool RemoveParent(Database& db, Recordset& maps, int mapID, QString* error);
// Makes `upper` the floor above `lower` and `lower` the floor below `upper`. The former partners of both lose their
// back-links to them. A map is never its own floor.
bool LinkFloors(Database& db, Recordset& maps, int lower, int upper, QString* error);

// Deletes the map's row and every reference to it: parent and floor links of the other maps, then the doors placed
// on it. The picture file stays.
bool Delete(Database& mapDB, Recordset& maps, Database* doorDB, Recordset& doors, int mapID, QString* error);

// The children of a map with the cells of the map that they are linked to (cells outside the 5 x 5 grid are taken
// as the nearest cell inside it).
struct ChildLink {
    int mapID = 0;
    QPoint cell;
};
QVector<ChildLink> Children(Recordset& maps, int parentID);

// The maps that share the shown map's parent, by the cell of the parent each is linked to; the shown map's own cell
// and the parent's name.
struct Siblings {
    std::array<std::array<int, 5>, 5> grid{}; // [column][row]: MapID, 0 = none
    QPoint shownCell;
    QString parentName; // the first 45 characters
};
Siblings SiblingsOf(Recordset& maps, int shownID, int parentID);

// The folders of the maps' picture paths, each once, in the order of the rows.
QStringList Folders(Recordset& maps);
// Rewrites every picture path in the folder `from` to the same place in `to`; returns the number of rows rewritten,
// -1 on failure (nothing rewritten).
int MoveFolder(Database& db, Recordset& maps, const QString& from, const QString& to, QString* error);

} // namespace MapRecords
