#pragma once

#include <QString>

// The checks the data-location settings pass before they are stored. Each returns the message to show the operator,
// or an empty text when the entry is sound.
class DataLocationChecks {
public:
    // The file exists and is a key-system file of this program (it opens and holds the key-system tables).
    static QString keySystemFile(const QString& path);
    // A key-system file location that names a folder: what to choose instead (empty when `path` is no folder). Start-up
    // says the same of such a stored location.
    static QString folderGivenAsKeySystemFile(const QString& path);
    // The same for a map file location that names a folder; start-up's opening of a key system says it.
    static QString folderGivenAsMapFile(const QString& path);
    // The file opens as a database and holds the named table.
    static QString personnelFile(const QString& path, const QString& table);
    // A name for a new folder: one path component, no separator, not "." or "..".
    static QString newFolderName(const QString& name);
};
