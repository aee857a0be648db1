#pragma once

#include "common/PageCellModel.h"
#include "mainpage/KeyIDRegister.h"

#include <QString>

class Database;

// The rows a save of the key panel writes: every Patterns row of the key (its first n cuts), the key-ID register,
// and the system's department list. It all happens in one BEGIN IMMEDIATE transaction: a key ID held by another key
// changes nothing, and two workstations cannot both give one key ID to two keys.
//
// The save rests on the key's record as the window read it (`shown`, the stored values, byte for byte). The key must
// still carry the key ID it was shown with, and every field the user changed must still hold what was shown;
// otherwise another workstation changed the key meanwhile and nothing is written. A field the user left as it was
// shown is not written at all: it keeps what the file holds (bytes that are not valid UTF-8 included), so a
// department, keyway or description that another window or workstation changed meanwhile is not written back. A key
// ID left as shown (or typed in another form that reads the same) is the key's own: it keeps its stored form and is
// never refused as taken, though an older version may have stored another key's ID in a form that reads the same.
// A key ID typed anew that reads as a register row of the key takes that row's form.
struct KeyRecordEdit {
    KeyIDRequest key; // key ID, keyway, cut string, cell, page, system and today's date
    int numPins = 0;
    QString department;  // upper case
    QString description; // as stored: line breaks as CR LF
    // The key's record as the window read it when the key was selected (a cell without a key ID included). A record
    // not read (`read` false) is never saved onto.
    KeyRecordShown shown;
};

// The key's record as a window reads it when its cell is selected: the stored values of the first Patterns row (in
// table order) whose first n cuts are the key's. `read` is false when the key has no row or the file could not be
// read. For windows and tools that show a key without a page of cells; the save itself never reads it.
KeyRecordShown ReadKeyRecordShown(Database& db, int systemNumber, const QString& cutString, int numPins);

// ChangedMeanwhile: the key system is gone, the key no longer carries the key ID the window showed (renamed, cleared,
// or cleared and another key ID stored on the cell), or a field the user changed no longer holds what the window
// showed (another workstation changed it): nothing was written, `error` says so. KeyIDInUse: the key ID the key carried
// is renamed or cleared while key units issued to users, doors or the cross-keying of a door carry it (read inside the
// save's transaction): nothing was written, `error` holds the window's message for it (IssuedUnitsMessage,
// AssignedDoorsMessage, CrossKeyedDoorsMessage).
enum class KeySaveResult { Saved, KeyIDTaken, Failed, ChangedMeanwhile, KeyIDInUse };

struct KeySaveOutcome {
    KeySaveResult result = KeySaveResult::Failed;
    bool cleared = false;         // the key ID was cleared: the key's rows were blanked and its register rows removed
    bool systemDeleted = false;   // ChangedMeanwhile: the key system itself was deleted (DeletedSystemMessage)
    bool departmentAdded = false; // the department was new to the system's list and was added
    QString storedDepartment;     // the department as the list holds it now
    // The key's fields as the file holds them after the save (trailing blanks removed; description as stored).
    QString keyID;
    QString keyWay;
    QString department;
    QString description;
    // The key's record as the file holds it after the save: what the window shows now, and what its next save of the
    // key rests on.
    KeyRecordShown stored;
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
