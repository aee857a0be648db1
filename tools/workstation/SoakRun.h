#pragma once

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

// The writes of one kind. `refused` counts only writes a store refused with its reason; `silent` those it did not make
// and gave no reason for; `skipped` those the tool did not attempt (nothing in its reading to write from). `misplaced`
// counts writes a store reported done that the row meant does not hold (they landed on another row, or on none).
// Each write is also judged against what the file held when its store took the write lock (WriteBasis):
// `overwritten` counts writes done over a row that was no longer as their window showed it; `falselyRefused` those
// refused or not made while everything they rest on was still as shown and no rule of the file stood against them;
// `unchecked` those whose store began no transaction on a file they rest on, so that the tool could not look.
struct WriteCounts {
    qint64 done = 0;
    qint64 refused = 0;
    qint64 silent = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    qint64 misplaced = 0;
    qint64 overwritten = 0;
    qint64 falselyRefused = 0;
    qint64 unchecked = 0;

    // The writes that are faults of a store or of the file: failed, misplaced, overwritten, falsely refused.
    qint64 faults() const { return failed + misplaced + overwritten + falselyRefused; }

    WriteCounts& operator+=(const WriteCounts& other);
};

struct SoakCounts {
    QMap<QString, WriteCounts> byKind;

    WriteCounts total() const;
    // One line per kind, "kind: done n refused n silent n skipped n failed n misplaced n overwritten n falsely refused
    // n unchecked n"; readCounts() adds them up.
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
