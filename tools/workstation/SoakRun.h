#pragma once

#include "WriteJudgement.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class Database;
struct DoneWrite;

// One workstation of the soak run: the program's writes at random on every key system of the file, its maps, the
// program users, the company information and the data-location settings, for `seconds`. Before each write the
// workstation reads one key system as a window opening on it would, and keeps its last dozen readings (with the
// recordsets the windows keep open); each write is made from one of them, so it hands the store what the window showed
// up to a dozen writes earlier, and the store's own check of "still as shown" decides whether it lands.

struct SoakCounts {
    QMap<QString, WriteCounts> byKind;

    WriteCounts total() const;
    // One line per kind, "kind: done n refused n silent n skipped n failed n misplaced n overwritten n against a rule
    // n falsely refused n unchecked n landing unread n"; readCounts() adds them up (a line without its landing count
    // too).
    QStringList lines() const;
    static bool readCounts(const QString& text, SoakCounts& into);
};

// The workstation's files: the key-system file (which holds the program users and the company information too; the
// program's own, in the shared state), the map file and the settings file of one data folder, and the map file's
// path (the key-system chooser's Delete names it).
struct SoakFiles {
    Database& keys;
    Database& maps;
    Database& settings;
    QString mapFile;
};

// `doneWrites` receives the done writes of the rows only the soak run writes, for the end check (BrokenDoneWrites).
SoakCounts RunSoakWorkstation(const SoakFiles& files, int workstation, int seconds, quint32 seed,
                              QList<DoneWrite>* doneWrites);
