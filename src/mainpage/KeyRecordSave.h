#pragma once

#include "mainpage/KeyIDRegister.h"

#include <QString>

class Database;

// The rows a save of the key panel writes: every Patterns row of the key (its first n cuts), the key-ID register,
// and the system's department list. It all happens in one BEGIN IMMEDIATE transaction: a key ID held by another key
// changes nothing, and two workstations cannot both give one key ID to two keys.
struct KeyRecordEdit {
    KeyIDRequest key; // key ID, keyway, cut string, cell, page, system and today's date
    int numPins = 0;
    QString oldKeyID;    // the key ID as the key was selected, trailing blanks removed
    QString department;  // upper case
    QString description; // as stored: line breaks as CR LF
};

enum class KeySaveResult { Saved, KeyIDTaken, Failed };

struct KeySaveOutcome {
    KeySaveResult result = KeySaveResult::Failed;
    bool cleared = false;         // the key ID was cleared: the key's rows were blanked and its register rows removed
    bool departmentAdded = false; // the department was new to the system's list and was added
    QString storedDepartment;     // the department as the list holds it now
    QString error;
};

KeySaveOutcome SaveKeyRecordRows(Database& db, const KeyRecordEdit& edit);

// Whether key units issued to key users, or doors, carry the key ID (compared without trailing blanks): such a key ID
// is not renamed.
bool KeyIDHasIssuedUnits(Database& db, int systemNumber, const QString& keyID);
bool KeyIDHasDoors(Database& db, int systemNumber, const QString& keyID);
