#pragma once

#include "mainpage/KeyIDRegister.h"

#include <QString>
#include <optional>

class Database;

// The rows a save of the key panel writes: every Patterns row of the key (its first n cuts), the key-ID register,
// and the system's department list. It all happens in one BEGIN IMMEDIATE transaction: a key ID held by another key
// changes nothing, and two workstations cannot both give one key ID to two keys.
//
// Only the fields the user changed since the record was shown are written: a field that still holds what was shown
// keeps what the file holds now (read inside the transaction), so a department, description, keyway or key ID that
// another window or workstation changed meanwhile is not written back.
struct KeyRecordShown {
    QString keyID;
    QString keyWay;
    QString department;
    QString description; // as stored: line breaks as CR LF
};

struct KeyRecordEdit {
    KeyIDRequest key; // key ID, keyway, cut string, cell, page, system and today's date
    int numPins = 0;
    QString oldKeyID;    // the key ID as the key was selected, trailing blanks removed
    QString department;  // upper case
    QString description; // as stored: line breaks as CR LF
    // The record's fields as they were shown when the key was selected; without them every field is written.
    std::optional<KeyRecordShown> shown;
};

// ChangedMeanwhile: the key system is gone, or a field the user changed no longer holds what the window showed (another
// workstation changed it): nothing was written, `error` says so. KeyIDInUse: the key ID the key carried is renamed or
// cleared while key units issued to users, doors or the cross-keying of a door carry it (read inside the save's
// transaction): nothing was written, `error` holds the window's message for it (IssuedUnitsMessage,
// AssignedDoorsMessage, CrossKeyedDoorsMessage).
enum class KeySaveResult { Saved, KeyIDTaken, Failed, ChangedMeanwhile, KeyIDInUse };

struct KeySaveOutcome {
    KeySaveResult result = KeySaveResult::Failed;
    bool cleared = false;         // the key ID was cleared: the key's rows were blanked and its register rows removed
    bool departmentAdded = false; // the department was new to the system's list and was added
    QString storedDepartment;     // the department as the list holds it now
    // The key's fields as the file holds them after the save (trailing blanks removed; description as stored).
    QString keyID;
    QString keyWay;
    QString department;
    QString description;
    QString error;
};

KeySaveOutcome SaveKeyRecordRows(Database& db, const KeyRecordEdit& edit);

// Whether key units issued for the key (assigned to key users or not yet), or doors, carry the key ID (compared
// without trailing blanks): such a key ID is not renamed.
bool KeyIDHasIssuedUnits(Database& db, int systemNumber, const QString& keyID);
bool KeyIDHasDoors(Database& db, int systemNumber, const QString& keyID);
// Whether a cross-keyed door names the key ID among its keys (each compared as its first 12 characters without
// trailing blanks, the key-ID column of what the cross-key window stores): the door's cylinder is pinned for it.
bool KeyIDIsCrossKeyed(Database& db, int systemNumber, const QString& keyID);
// What the window says of a key ID that is not renamed for its units, its doors or its cross-keying (titled "Access
// Error").
QString IssuedUnitsMessage(const QString& keyID);
QString AssignedDoorsMessage(const QString& keyID);
QString CrossKeyedDoorsMessage(const QString& keyID);
