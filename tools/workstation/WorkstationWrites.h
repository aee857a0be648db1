#pragma once

#include <QString>

class Database;

// The writes another workstation makes, each as a window there would make it from what it has just read: the rows are
// read from the file and the store's write runs at once. Used by the two-workstation tests and the soak run.
namespace WorkstationWrites {

enum class Result { Written, Refused, Failed, Skipped }; // Skipped: nothing to write from what was read

struct Outcome {
    Result result = Result::Failed;
    QString message; // why nothing was written
};

Outcome giveKeyID(Database& db, int system, int serial, const QString& keyID);
Outcome renameKey(Database& db, int system, const QString& from, const QString& to);
Outcome describeKey(Database& db, int system, const QString& keyID, const QString& description,
                    const QString& department);
Outcome issueUnit(Database& db, int system, const QString& keyID, const QString& unit);
Outcome assignUnit(Database& db, int system, const QString& keyID, const QString& unit, const QString& userID);
// Records the unit's holder as having returned it (or lost it).
Outcome returnUnit(Database& db, int system, const QString& keyID, const QString& unit, bool lost);
Outcome saveKeyUser(Database& db, int system, const QString& userID, const QString& lastname,
                    const QString& department);
Outcome deleteKeyUser(Database& db, int system, const QString& userID);
Outcome renameDepartment(Database& db, int system, const QString& from, const QString& to);
Outcome deleteDepartment(Database& db, int system, const QString& name);
Outcome addDoor(Database& db, int system, const QString& label, const QString& hardware);
Outcome keyDoor(Database& db, int system, const QString& label, const QString& keyID);
Outcome crossKeyDoor(Database& db, int system, const QString& label, const QString& first, const QString& second);
Outcome deleteDoor(Database& db, int system, const QString& label);
Outcome renameHardware(Database& db, int system, const QString& from, const QString& to);
Outcome deleteSystem(Database& db, int system);
// A small system (5 pins) named `name`; its number in `system`.
Outcome createSystem(Database& db, const QString& name, int* system);

} // namespace WorkstationWrites
