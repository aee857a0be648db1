#pragma once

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

// The texts of a stored door as the doors window showed them.
struct DoorShownTexts {
    QString description;
    QString location;
    QString hardware;
    QString hardwareDetails;
    // The door's label as it was read (Recordset::value): the stored door is found by its exact stored value, bytes
    // that are not valid UTF-8 included. Without it the label is compared as typed, blanks at its ends aside.
    QVariant labelAsRead;
};

// What the doors window's fields hold for a save.
struct DoorFields {
    QString label;
    QString description;
    QString location;
    QString hardware;
    QString hardwareDetails;
    bool keyed = false;
    bool crossKeyed = false;
    double doorID = 0; // the stored door the fields were read from; 0 for a door named by its label alone
    // The window knows no door of this label: a door of the label stored meanwhile (at another workstation) is not
    // overwritten.
    bool typedAsNew = false;
    // With `doorID`: the door's texts as they were shown. An update leaves a text the user did not change as the file
    // holds it, so that what another window or workstation wrote there meanwhile (a hardware rename) stays. Without
    // it every text is written.
    std::optional<DoorShownTexts> shown;
    // With `doorID`: whether the door was shown marked cross-keyed. A mark the user did not change stays as the file
    // holds it (with its cross-keying rows).
    std::optional<bool> crossKeyedShown;
};

struct DoorSaveOutcome {
    bool written = false;
    bool created = false;
    double doorID = 0;
    QString error;           // a failure of the file; empty when the label was not one to save
    bool doorsStale = false; // the doors recordset given misses the change: read it again
    bool doorGone = false;   // the door (or its key system) is no longer stored: nothing was written
    // A door typed as new was stored meanwhile under its label: nothing was written, `doorID` names the stored door.
    bool storedMeanwhile = false;
    // A text the user changed was changed in the file since it was shown: nothing was written, `doorID` names the door.
    bool changedMeanwhile = false;
};

class Recordset;

// Updates the system's door whose label equals the typed one (blanks at the ends ignored, case counts; a stored label
// that is exactly the typed one first), or creates it. Every field is taken as one line (OneLineText) before it is
// compared or written; the label and the hardware type as names, without blanks at their ends (OneLineName).
// An update writes the description, location, hardware, details, cross-key and keyed flags; the keyed date is stamped
// with `today` when Keyed is ticked and no date is stored yet, and cleared when it is not ticked. A new door gets the
// sequence one above the larger of `doorSequence` and the system's highest stored one, which `doorSequence` then
// holds; it is keyed to no key (8 blanks), its hardware cut to 50 (whole) characters, its map target cyan, and the
// keyed date `today` when Keyed is ticked (else none).
// The door's cross-keying rows follow its mark in the same transaction: a door marked cross-keyed has its row (six
// empty key IDs until its keys are saved), a door whose mark is taken off keeps none, and a new door starts with none
// of its own (rows a deleted door left under its number are removed).
// With `doors` (the shared doors recordset of the system) the row is written through it, so it holds the change
// without being read again; when it cannot (a door another workstation added meanwhile, a failure) `doorsStale` says
// so. With a `fields.doorID` the save edits that stored door under the label typed, checked in the write's own
// transaction: when another window or workstation deleted it meanwhile (a door of another label may have taken its
// number), nothing is written (neither the edit nor a new door), `doorGone` says so
// and `error` holds GoneDoorSaveMessage.
//
// Every write below that finds its door gone writes nothing and announces a change of doors, so that the windows
// showing the door read the doors again. A write through `doors` changes the door's row only while it still holds the
// door it was read as (its system, number and label): a row another workstation deleted, or whose row id a door added
// meanwhile took, is refused with the "changed at another workstation" message (`changedMeanwhile` for a save).
DoorSaveOutcome SaveDoorRecord(Database& db, int systemID, double& doorSequence, const DoorFields& fields,
                               const QDate& today, Recordset* doors = nullptr);

// Deletes the system's door and the cross-key rows kept for it; with `doors` (the shared doors recordset) the door's
// row goes through it. On failure (GoneDoorMessage for a door no longer stored) the recordset is to be read again.
bool DeleteDoorRecord(Database& db, int systemID, double doorID, QString* error, Recordset* doors = nullptr);

// Keys the system's door whose DoorID is `doorID` to the key ID `cutsLabel` (as stored, 12 characters), through
// `doors` (the shared doors recordset) so that every window reading it sees the change, or in the file when the
// recordset does not hold the door. A key ID (anything but blanks) is written only when the system's key rows hold
// it, checked in the write's own transaction; the stored form of the key row's key ID is written. The door must still
// be stored too. False (with the reason: GoneDoorMessage for a door deleted meanwhile, UnknownKeyIDMessage for a key
// ID no key carries) when nothing was written.
bool SetDoorKey(Database& db, Recordset& doors, int systemID, double doorID, const QString& cutsLabel, QString* error);
QString UnknownKeyIDMessage(const QString& keyID);
// The door (by its label; empty: unnamed) is no longer stored, and nothing was written.
QString GoneDoorMessage(const QString& doorLabel);
// A door typed as new that another workstation stored meanwhile: the window shows the stored door.
QString StoredMeanwhileDoorMessage(const QString& doorLabel);
// The same for a save of the door's fields, which a second Save stores as a new door.
QString GoneDoorSaveMessage(const QString& doorLabel);

// The hardware types of every system with the number of doors of `systemID` carrying each: every distinct
// non-empty Text1, exact texts (case and blanks count).
struct HardwareType {
    QString text;
    int doorsOfSystem = 0;
};
std::vector<HardwareType> HardwareTypes(Database& db, int systemID);

// Replaces the hardware text `from` by `to` (as a name, cut to 50 at whole characters; a type stored in another form
// than the name typed is that type, as stored) on every door carrying exactly `from`, in every system or only in
// `systemID`, in one transaction. Returns the number of doors changed, or -1 when nothing was written: on failure, or
// when no door carries `from` any more, or the key system is gone (changed meanwhile; `error` says so).
int RenameHardware(Database& db, const QString& from, const QString& to, bool allSystems, int systemID, QString* error);

// The six key IDs kept for a cross-keyed door (the last row read when several carry its DoorID); `found` false when
// the door has none.
struct CrossKeyedKeys {
    bool found = false;
    std::array<QString, 6> keyIDs;
};
CrossKeyedKeys ReadCrossKeyedKeys(Database& db, int systemID, const QString& doorID);

// Writes the six key IDs into every row kept for the door the window shows, or adds one for it, and marks the door
// cross-keyed, in one transaction. The door number is that door only while it is stored under the label `doorLabel`
// (a door added meanwhile may have taken the number of one deleted); otherwise nothing is written and `error` holds
// GoneDoorMessage (the door deleted) or the changed-at-another-workstation message (its number taken), naming the
// door by that label.
bool SaveCrossKeyedKeys(Database& db, int systemID, const QString& doorID, const QString& doorLabel,
                        const std::array<QString, 6>& keyIDs, QString* error);

struct AccessKey;

// Every key row of the system in serial order, its cuts decoded.
std::vector<AccessKey> ReadSystemKeys(Database& db, int systemID);

// The decoded cuts of the key whose key ID is `keyID` (compared as 12-character key IDs; a blank one names no key):
// the last such row read, empty when none.
QString CutsOfKeyID(const std::vector<AccessKey>& keys, const QString& keyID);
const AccessKey* KeyOfKeyID(const std::vector<AccessKey>& keys, const QString& keyID);
