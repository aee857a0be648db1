#pragma once

#include <QStringList>

class Database;

// What must hold of a data folder however its workstations' writes interleave. In the key-system file: every key ID,
// door, holder, unit and department a row refers to exists in its own system (cross-keying names doors and key IDs of
// its system, key users' departments are in the department list); every key-ID register row lies at its key's page
// and position; key IDs and door labels are unique per system; no row belongs to a missing system; SQLite finds the
// file sound; program user names are unique and given, and the built-in administrator is there. With the map file:
// every door's map link and every child map's parent is a map of the file. Each broken rule is one line, with its
// count of rows.
QStringList BrokenFileInvariants(Database& db, Database* maps = nullptr);
