#pragma once

#include <QString>

// Opening the installation's data files at start-up: the settings file in the program folder (its SystemInfo rows
// are added when missing: row 1 names the key-system file, row 2 the map folder, both in the program folder), then
// the key-system file that row 1 names, and its company information. The shared state receives SettingsDB,
// SystemInfoRS, KeySystemPath, MapFolder, KeySystemDB, CompanyInfoRS and CompanyInfoSQL.
//
// A file that is missing, locked or not a database is never created or replaced: the result is false and `error`
// names the file.
bool OpenDataFiles(QString* error);
