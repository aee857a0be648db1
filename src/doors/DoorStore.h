#pragma once

#include "common/RowAsShown.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

class Database;

// The writes of the door windows to the Doors and CrossKeyed tables. Each runs in one transaction that takes the write
// lock at once, so two workstations never interleave; a failure leaves the file as it was and says why in `error`.

// What the doors window's fields hold for a save.
struct DoorFields {
    QString label;
    QString description;
    QString location;
    QString hardware;
    // The hardware type picked from the list, as stored (two types may read alike); empty for a type typed.
    QString hardwareAsStored;
    QString hardwareDetails;
    bool keyed = false;
    bool crossKeyed = false;
    double doorID = 0; // the DoorID of the stored door the fields were read from; 0 for one stored without a DoorID
    // The window knows no door of this label (a door without `shown` is always new): a door of the label stored
    // meanwhile (at another workstation) is not overwritten.
    bool typedAsNew = false;
    // The door's row as the window read and showed it (DoorRowAsShown); empty for a new door. The door is edited only
    // while the file still holds that row, byte for byte, whether or not an older file gave it a DoorID; a text the
    // user did not change keeps its stored bytes.
    RowAsShown shown;
    // The door goes on to a window that names it by its DoorID (the door map, the cross-keying): a shown door stored
    // without one gets one, as a door marked cross-keyed does, and one sharing its DoorID with a twin of an older file
    // gets one of its own (with a copy of the cross-keying it carried, none when it carried none), the twin keeping the
    // shared one.
    bool needsDoorID = false;
};

struct DoorSaveOutcome {
    bool written = false;
    bool created = false;
    double doorID = 0;
    qint64 doorRow = 0;      // the row of the door written, or of the door a refusal names (0: none)
    QString error;           // a failure of the file; empty when the label was not one to save
    bool doorsStale = false; // the doors recordset given misses the change: read it again
    bool doorGone = false;   // the door (or its key system) is no longer stored: nothing was written
    // A door typed as new was stored meanwhile under its label: nothing was written, `doorID` names the stored door.
    bool storedMeanwhile = false;
    // The door's row is no longer as it was shown (changed, or its number taken by a door of its label): nothing was
    // written, `doorID` names the door.
    bool changedMeanwhile = false;
};

class Recordset;

// The current row of the doors recordset as the window shows it: every field as read and its row id (doors of an older
// file may lack a DoorID or share one, and may even be alike in every field), which a write resting on the door hands
// to its store. Empty when the recordset has no current row.
RowAsShown DoorRowAsShown(const Recordset& doors);
// The same for the door whose DoorID is `doorID`, made current; empty when the recordset does not hold it.
RowAsShown DoorRowAsShown(Recordset& doors, double doorID);
// Makes current the door of the row `row` (its row id as read); false when the recordset does not hold it.
bool MoveToDoorRow(Recordset& doors, qint64 row);

// A new door (no `fields.shown`) is created under the typed label; when a door of the system carries the label
// (blanks at the ends ignored, case counts) nothing is written, `storedMeanwhile` says so and `doorID` and `doorRow`
// name that door: a stored door is written only from its row as shown. The message is StoredMeanwhileDoorMessage, or
// LabelHeldDoorMessage when `doors` held that door already. A door the window showed (`fields.shown`) is
// updated while the file still holds its row as shown, checked in the same statement that writes: a door changed,
// deleted, or deleted and replaced by another meanwhile is not written (`changedMeanwhile` with the
// changed-at-another-workstation message while the row the window read, or its DoorID (its row for a door without
// one), still holds a door of its label: a twin given a DoorID of its own meanwhile is that door, changed; else
// `doorGone` with GoneDoorSaveMessage). A door an older file stored without a DoorID (none, or 0) keeps
// none, unless it is saved cross-keyed or `fields.needsDoorID`: then it gets the next DoorID of the system, as a new
// door does, since the cross-keying and the maps name a door by its DoorID.
// Every field is taken as one line (OneLineText) before it is written; the label and the hardware type as names,
// without blanks at their ends (OneLineName). An update writes the description, location, hardware, details,
// cross-key and keyed flags; the keyed date is stamped with `today` when Keyed is ticked and no date is stored yet, and
// cleared when it is not ticked. A new door gets the sequence one above the larger of `doorSequence` and the system's
// highest stored one, which `doorSequence` then holds; it is keyed to no key (8 blanks), its hardware cut to 50 (whole)
// characters, its map target cyan, and the keyed date `today` when Keyed is ticked (else none).
// The door's cross-keying rows follow its mark in the same transaction: a door marked cross-keyed has its row (six
// empty key IDs until its keys are saved), a door whose mark is taken off keeps none unless a twin sharing its DoorID
// (an older file's) is still marked, and a new door starts with none of its own (rows a deleted door left under its
// number are removed).
// With `doors` (the shared doors recordset of the system) the recordset is read again after the write (or a refusal);
// when that read fails `doorsStale` says so.
//
// Every write below that is refused writes nothing and announces a change of doors, so that the windows showing the
// door read the doors again.
DoorSaveOutcome SaveDoorRecord(Database& db, int systemID, double& doorSequence, const DoorFields& fields,
                               const QDate& today, Recordset* doors = nullptr);

// A door of an older file that shares its DoorID with a twin (`door`, its row as a window showed it, with its row id)
// gets the next DoorID of the system, as a door handed to a window that names a door by its DoorID does (see
// `needsDoorID`): marked cross-keyed, it takes a copy of the cross-keying kept under the shared DoorID, which stays
// while the twin is still marked. Only the DoorID is written, and only while the file still holds the row as shown;
// otherwise nothing is written and `doorGone` or `changedMeanwhile` says so with the message (GoneDoorMessage or the
// changed message for the door). A door no other door of the system shares its DoorID with is left as it is (`written`
// false, no error). `doorID` is the door's DoorID afterwards. With `doors` the recordset is read again after a write or
// a refusal.
DoorSaveOutcome GiveDoorIDOfItsOwn(Database& db, int systemID, double& doorSequence, const RowAsShown& door,
                                   Recordset* doors = nullptr);

// Deletes the door whose row the window showed (`door`, DoorRowAsShown) and the cross-key rows kept for its DoorID
// when no other door of the system carrying that DoorID is marked cross-keyed, while the file still holds that row as
// shown. Otherwise nothing is written and `error` names the door: GoneDoorMessage when its number names no door of its
// label any more, else the changed-at-another-workstation message. With `doors` the recordset is read again afterwards.
bool DeleteDoorRecord(Database& db, int systemID, const RowAsShown& door, QString* error, Recordset* doors = nullptr);

// Keys the door whose row the window showed (`door`) to the key ID `cutsLabel` (as stored, 12 characters), while the
// file still holds that row as shown. A key ID (anything but blanks) is written only when the system's key rows hold
// it, checked in the write's own transaction; the stored form of the key row's key ID is written. False (with the
// reason: GoneDoorMessage or the changed message for the door, UnknownKeyIDMessage for a key ID no key carries) when
// nothing was written. The doors recordset is read again afterwards.
bool SetDoorKey(Database& db, Recordset& doors, int systemID, const RowAsShown& door, const QString& cutsLabel,
                QString* error);
QString UnknownKeyIDMessage(const QString& keyID);
// The door (by its label; empty: unnamed) is no longer stored, and nothing was written.
QString GoneDoorMessage(const QString& doorLabel);
// The message of a write over the door's row as a window showed it (`door`) that found the row no longer so, asked of
// the file in the write's own transaction: GoneDoorMessage when the door's number names no door of the system any
// more, else the changed message for the door. Empty when the file could not be read (the Database holds why).
QString ShownDoorRefusal(Database& db, int systemID, const RowAsShown& door);
// A door typed as new that another workstation stored meanwhile under its label: the typed door needs another label.
QString StoredMeanwhileDoorMessage(const QString& doorLabel);
// A door typed as new under the label of a door the window had read (the twin of a door deleted meanwhile): the typed
// door needs another label.
QString LabelHeldDoorMessage(const QString& doorLabel);
// The same for a save of the door's fields, which a second Save stores as a new door.
QString GoneDoorSaveMessage(const QString& doorLabel);
// The door the window showed was changed meanwhile (ChangedMeanwhileMessage naming the door).
QString ChangedDoorMessage(const QString& doorLabel);

// The hardware types of every system with the number of doors of `systemID` carrying each: every distinct
// non-empty Text1, exact texts (case and blanks count). Each type holds what the list read: its text as stored
// (`asRead`, bytes that are not valid UTF-8 included) and the doors carrying it.
struct HardwareType {
    QString text;
    int doorsOfSystem = 0;
    QVariant asRead;
    QStringList doors; // "system:row" of every door carrying the type, sorted
};
std::vector<HardwareType> HardwareTypes(Database& db, int systemID);

// Replaces the hardware type `shown` (as the hardware list read it) by `to` (as a name, cut to 50 at whole
// characters; a type stored in another form than the name typed is that type, as stored) on every door carrying it, in
// every system or only in `systemID`, in one transaction. The type is renamed only while exactly the doors the list
// read carry it, byte for byte: a type renamed, taken off its doors, or put on other doors meanwhile is refused
// ("The hardware ... was changed at another workstation"). Returns the number of doors changed, or -1 when nothing was
// written (`error` says why).
int RenameHardware(Database& db, const HardwareType& shown, const QString& to, bool allSystems, int systemID,
                   QString* error);

// The six key IDs kept for a cross-keyed door (the last row read when several carry its DoorID); `found` false when
// the door has none. `row` is that row as read, which a save of the door's cross-keying compares.
struct CrossKeyedKeys {
    bool found = false;
    std::array<QString, 6> keyIDs;
    RowAsShown row;
};
CrossKeyedKeys ReadCrossKeyedKeys(Database& db, int systemID, const QString& doorID);

// Writes the six key IDs into every row kept for the door the window shows (`door`, its row as shown), or adds one
// for it, and marks the door cross-keyed, in one transaction. Nothing is written unless the file still holds the
// door's row as shown and its cross-keying as the window read it (`shownKeys`: the row read, or none); otherwise
// `error` names the door once: GoneDoorMessage (the door deleted), the changed message for the door or for its
// cross-keying.
bool SaveCrossKeyedKeys(Database& db, int systemID, const RowAsShown& door, const CrossKeyedKeys& shownKeys,
                        const std::array<QString, 6>& keyIDs, QString* error);

struct AccessKey;

// Every key row of the system in serial order, its cuts decoded.
std::vector<AccessKey> ReadSystemKeys(Database& db, int systemID);

// The decoded cuts of the key whose key ID is `keyID` as stored (compared as 12-character key IDs; a blank one names no
// key; one that only reads like a stored key ID names none):
// the last such row read, empty when none.
QString CutsOfKeyID(const std::vector<AccessKey>& keys, const QString& keyID);
const AccessKey* KeyOfKeyID(const std::vector<AccessKey>& keys, const QString& keyID);
