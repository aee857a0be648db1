#pragma once

#include <QStringList>

class Database;

// What must hold of a key-system file however its workstations' writes interleave: every key ID, door, holder, unit
// and department a row refers to exists in its own system; key IDs and door labels are unique per system; no row
// belongs to a missing system; SQLite finds the file sound. Each broken rule is one line, with its count of rows.
QStringList BrokenFileInvariants(Database& db);
