#pragma once

#include "WorkstationWrites.h"
#include "WriteBasis.h"

#include <QString>
#include <QStringList>

// The writes of one kind. `refused` counts only writes a store refused with its reason; `silent` those it did not make
// and gave no reason for (a refusal the window would show no message for is silent); `skipped` those the tool did not
// attempt (nothing in its reading to write from). Each write is judged against what the file held when its store took
// the write lock, and by what it left there (WriteBasis): `misplaced` counts writes a store reported done that the
// file does not hold as written (they landed on another row, or on none); `overwritten` writes done over a row that
// was no longer as their window showed it; `againstRule` writes done while a rule of the file stood against them (a
// key ID another key carries, a user holding keys, a map linked under its own child, a name that reads as another);
// `falselyRefused` those refused or not made while everything they rest on was still as shown and no rule of the file
// stood against them; `unchecked` those whose store began no transaction on a file they rest on, so that the tool
// could not look. `landingUnread` counts writes done whose landing the tool could not read: another workstation wrote
// the file before it looked, the store began no transaction on the file, or nothing says what the write leaves (every
// write done has a landing to read, so the last one shows a write whose landing no one checks).
struct WriteCounts {
    qint64 done = 0;
    qint64 refused = 0;
    qint64 silent = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    qint64 misplaced = 0;
    qint64 overwritten = 0;
    qint64 againstRule = 0;
    qint64 falselyRefused = 0;
    qint64 unchecked = 0;
    qint64 landingUnread = 0;

    // The writes that are faults of a store or of the file: failed, misplaced, overwritten, done against a rule,
    // falsely refused.
    qint64 faults() const { return failed + misplaced + overwritten + againstRule + falselyRefused; }

    WriteCounts& operator+=(const WriteCounts& other);
};

// Counts one write made with its basis watched: its outcome (a refusal without a message is silent) and the verdict
// of the file on it. Returns a line for each fault found (what was changed or did not land; never values).
QStringList JudgeWrite(const WorkstationWrites::Outcome& outcome, const WriteBasis::Verdict& verdict,
                       WriteCounts& counts);
