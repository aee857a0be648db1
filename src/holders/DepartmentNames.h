#pragma once

#include <QString>
#include <QStringList>
#include <array>

class Database;

// The department names of a system and their renaming and deletion across the department list, the keys and the key
// users. A department is named whole: names are compared ignoring case and the blanks at their ends, so SALES never
// touches SALESMEN.
namespace DepartmentNames {

// The listed names (those that do not begin with two blanks), sorted as the list shows them.
QStringList listOf(Database& db, int system);

// A department name as it is stored: a name (one line, without blanks at its ends; OneLineName), upper case, cut to
// 34 at whole characters.
QString StoredName(const QString& typed);

// Whether two department texts name the same department.
bool SameDepartment(const QString& a, const QString& b);

// Renames `oldName` to `newName` (stored as a name (OneLineName), upper case, cut to 34 at whole characters) in one
// transaction; a name already listed under the new name takes the rename in (the two merge). False on a database
// failure; nothing is then changed. False too, with the message in `changed`, when the key system or the department
// `oldName` is gone (changed at another workstation).
bool rename(Database& db, int system, const QString& oldName, const QString& newName, QString* changed = nullptr);
// Deletes `name` from the list and clears it from keys (34 blanks) and key users (empty) in one transaction; `changed`
// as for rename.
bool remove(Database& db, int system, const QString& name, QString* changed = nullptr);

// The page's per-cell departments after a rename (cells of the old name take the new one as typed, padded to 34) or
// a delete (an empty new name: 34 blanks).
void RenameCells(std::array<QString, 110>& cells, const QString& oldName, const QString& newName);

} // namespace DepartmentNames
