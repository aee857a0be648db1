#pragma once

#include <QString>

class Database;
class Recordset;

// The data-location settings in the settings file: row 1 (first in stored order) holds the key-system file with its
// network mark and the external personnel lookup, row 2 the map folder. The data-location window reads the rows into a
// set of rows when it opens, and saves over them as it read them.
namespace DataLocationStore {

struct Location {
    QString dataFile;
    bool networked = false;
    QString personnelFile;
    QString personnelTable;
    bool personnel = false;
    QString mapFolder;
};

// The settings the rows hold (empty for rows there are none of).
Location Shown(Recordset& rows);

enum class SaveResult {
    Saved,
    ChangedMeanwhile, // a row is no longer as the window read it; `rows` now holds the file's rows
    Failed,           // the file refused; the message says why
};
// The window's Save: both rows written over `rows` as the window read them, in one transaction, each only while the
// file holds it byte for byte as read; a row the window did not find is added. Nothing is written unless all of it
// is. `message`: ChangedMeanwhileMessage naming the setting, or the settings file's reason.
SaveResult Save(Database& settings, Recordset& rows, const Location& typed, QString* message);

} // namespace DataLocationStore
