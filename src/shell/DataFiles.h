#pragma once

#include "platform/Database.h"

#include <QString>

// Opening the installation's data files at start-up: the settings file in the program folder (its SystemInfo rows
// are added when missing: row 1 names the key-system file, row 2 the map folder, both in the program folder), then
// the key-system file that row 1 names, and its company information. The shared state receives SettingsDB,
// SystemInfoRS, KeySystemPath, MapFolder, KeySystemDB, CompanyInfoRS and CompanyInfoSQL.
//
// Which data file start-up could not use, and why.
struct DataFileFailure {
    enum class File { Settings, KeySystem };
    File file = File::Settings;
    DataFault fault = DataFault::None;
    QString path;
};

// A file that is missing, held by another workstation, read-only, not a database or not one of ours (it lacks the
// table the program reads) is never created or replaced: the result is false, `error` names the file and says what
// is wrong with it (Database::failureText), and `failure` tells which file and what kind of fault.
bool OpenDataFiles(QString* error, DataFileFailure* failure = nullptr);

// (Re)opens the shared CompanyInfoRS on the open key-system file and sets CompanyInfoSQL, as OpenDataFiles() does
// last. False (with `error`) when no key-system file is open or it cannot be read.
bool OpenCompanyInfo(QString* error = nullptr);

// The external personnel records, when the lookup of SystemInfo row 1 (`personel`) is on: the file that row names
// (`PersonelFile`) is opened read-only into PersonnelDB, and its table (`PersonelTable`, checked against the file's
// own tables) into PersonnelRS. PersonnelOpen tells whether that worked. With the lookup off nothing is touched and
// the result is true; false when the lookup is on and the file or its table could not be opened (`error` says why).
// Needs OpenDataFiles() first.
bool OpenPersonnelRecords(QString* error = nullptr);
