#pragma once

#include <QString>

class Database;

// One workstation of the soak run: the program's writes at random on every key system of the file, for `seconds`,
// each chosen from what the workstation read up to a moment before (as a window that stays open), so that the two
// workstations' writes cross.
struct SoakCounts {
    qint64 written = 0;
    qint64 refused = 0; // written nothing: changed meanwhile, or no longer there
    qint64 failed = 0;  // the file refused (busy past the wait, or a fault)
};

SoakCounts RunSoakWorkstation(Database& db, int workstation, int seconds, quint32 seed);
