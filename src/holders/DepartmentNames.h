#pragma once

#include "common/RowAsShown.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class Database;

// The department names of a system and their renaming and deletion across the department list, the keys and the key
// users. A department is named whole: names are compared ignoring case and the blanks at their ends, so SALES never
// touches SALESMEN.
namespace DepartmentNames {

// The listed names as stored (those that do not begin with two blanks), in the order the list shows them: by their
// shown form (ShownName), never by a direction control an older version stored in one.
QStringList listOf(Database& db, int system);

// A department as the list shows it: its name, and its row (row number and name) exactly as read, which a rename
// or delete of it rests on.
struct Listed {
    QString name;
    RowAsShown asRead;
};
// The listed departments in the order of listOf(). `read` is false when the list cannot be read (the file's fault is
// then set).
QList<Listed> listedOf(Database& db, int system, bool* read = nullptr);
// The first listed department shown under `name` (compared exactly); an empty row when there is none.
RowAsShown listedRow(Database& db, int system, const QString& name);

// A department name as it is stored: a name (one line, without blanks at its ends; OneLineName), upper case, cut to
// 34 at whole characters.
QString StoredName(const QString& typed);

// Whether two department texts name the same department.
bool SameDepartment(const QString& a, const QString& b);

// Renames the department `listed` (as the window listed it) to `newName` (stored as a name (OneLineName), upper case,
// cut to 34 at whole characters) in one transaction; a name already listed under the new name takes the rename in
// (the two merge). The keys and key users holding the department follow it: a name the list read as text is found in
// any stored form of it, one stored as bytes that are not valid UTF-8 by those bytes. False on a database failure;
// nothing is then changed. False too, with the message in `changed`, when the key system is gone or the department's
// row no longer holds what was listed, byte for byte (renamed, deleted, or deleted and stored again at another
// workstation): nothing is written.
bool rename(Database& db, int system, const RowAsShown& listed, const QString& newName, QString* changed = nullptr);
// Deletes the department `listed` from the list and clears it from keys (34 blanks) and key users (empty) in one
// transaction; `changed` as for rename.
bool remove(Database& db, int system, const RowAsShown& listed, QString* changed = nullptr);

// The page's per-cell departments after a rename (cells of the old name take the new one as typed, padded to 34) or
// a delete (an empty new name: 34 blanks).
void RenameCells(std::array<QString, 110>& cells, const QString& oldName, const QString& newName);

} // namespace DepartmentNames
