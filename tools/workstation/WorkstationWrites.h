#pragma once

#include "doors/DoorStore.h"
#include "holders/HolderLines.h"
#include "mainpage/KeyRecordSave.h"
#include "shell/ProgramUserStore.h"

#include <QList>
#include <QString>
#include <array>

class Database;
class Recordset;

// The writes another workstation makes, each as a window there would make it: the window read the rows at some moment
// (the Shown... records below, and the recordsets a window keeps open), and the write hands the store what the window
// showed, so that the store's own check of "still as shown" decides. Each kind of write calls its store in one place
// here. Used by the two-workstation tests (which read just before writing) and the soak run (which writes from what
// it read up to a dozen writes earlier).
namespace WorkstationWrites {

// Written: the store wrote. Refused: the store wrote nothing and said why. Silent: the store wrote nothing and gave no
// reason. Failed: the file refused (busy past the wait, or a fault). Skipped: the tool found nothing to write in what
// it had read, and did not call a store.
enum class Result { Written, Refused, Silent, Failed, Skipped };

struct Outcome {
    Result result = Result::Failed;
    QString message; // why nothing was written
};

// What the windows showed, read from the file.
struct ShownDoor {
    double doorID = 0;
    QString label;
    QString keyID;
    DoorShownTexts texts;
};
struct ShownMap {
    int mapID = 0;
    QString name; // as shown: the first 45 characters, without the blanks that fill them
    int parentID = 0;
};
struct ShownUnit {
    QString keyID;
    QString unitID;
    qint64 assignment = 0; // the row of its assignment; 0: no one holds it
    QString userID;        // its holder
};
// A program user as the permissions window read it: the whole row as read, which the store compares.
using ShownProgramUser = ProgramUserStore::Entry;

// The keys of the system below the special rows as the main page shows a key when its cell is clicked (every cell
// with or without a key ID, `limit` at most).
QList<KeyRecordEdit> ShownKeys(Database& db, int system, int limit);
QList<ShownDoor> ShownDoors(Recordset& doors);
QList<ShownMap> ShownMaps(Recordset& maps);
QList<ShownUnit> ShownUnits(Database& db, int system);
QList<ShownProgramUser> ShownProgramUsers(Database& sysinfo);
// The recordsets a window keeps open on the system's doors (in the key-system file) and maps (in the map file).
bool OpenDoors(Database& db, int system, Recordset& doors);
bool OpenMaps(Database& mapDB, int system, Recordset& maps);

// Key panel saves of a key as it was shown: a key ID given, renamed or cleared (empty), its description and
// department typed.
Outcome saveKeyID(Database& db, KeyRecordEdit shown, const QString& keyID);
Outcome describeKey(Database& db, KeyRecordEdit shown, const QString& description, const QString& department);

Outcome issueUnit(Database& db, int system, const QString& keyID, const QString& unit);
Outcome assignUnit(Database& db, int system, const QString& keyID, const QString& unit, const QString& userID);
Outcome deleteUnit(Database& db, int system, const ShownUnit& unit);
// Records the unit's holder as having returned it (or lost it).
Outcome returnUnit(Database& db, int system, const ShownUnit& held, bool lost);

// A new key user (or one typed with the ID of a user the window does not know).
Outcome saveKeyUser(Database& db, int system, const QString& userID, const QString& lastname,
                    const QString& department);
// A key user chosen in the list and saved with the phone number and department the user typed.
Outcome editKeyUser(Database& db, int system, const KeyUserRecord& shown, const QString& workPhone,
                    const QString& department);
Outcome deleteKeyUser(Database& db, int system, const KeyUserRecord& shown);
Outcome renameDepartment(Database& db, int system, const QString& from, const QString& to);
Outcome deleteDepartment(Database& db, int system, const QString& name);

Outcome addDoor(Database& db, int system, const QString& label, const QString& hardware);
// The door's description and location as typed in the doors window, saved through the window's doors recordset.
Outcome editDoorTexts(Database& db, int system, Recordset& doors, const ShownDoor& shown, const QString& description,
                      const QString& location);
Outcome keyDoor(Database& db, int system, Recordset& doors, double doorID, const QString& keyID);
// The door as the cross-key window shows it: its number and label.
Outcome crossKeyDoor(Database& db, int system, const ShownDoor& door, const std::array<QString, 6>& keyIDs);
Outcome deleteDoor(Database& db, int system, Recordset& doors, double doorID);
Outcome renameHardware(Database& db, int system, const QString& from, const QString& to);

// The map window's writes, through the recordsets it was opened with.
Outcome makeMap(Database& mapDB, Recordset& maps, int system, const QString& name, const QString& path, int parentID,
                double x, double y, int* mapID = nullptr);
Outcome linkChildMap(Database& mapDB, Recordset& maps, int child, int parent, double x, double y);
Outcome deleteMap(Database& mapDB, Recordset& maps, Database& db, Recordset& doors, int mapID);
Outcome saveDoorTarget(Database& db, Recordset& doors, Database& mapDB, const ShownDoor& door, const ShownMap& map,
                       double x, double y, qint32 color);

// The permissions window's writes.
Outcome renameProgramUser(Database& sysinfo, const ShownProgramUser& shown, const QString& name);
Outcome addProgramUser(Database& sysinfo, const QString& name, const QString& password);
Outcome deleteProgramUser(Database& sysinfo, const ShownProgramUser& shown);

Outcome deleteSystem(Database& db, int system);
// A small system (5 pins) named `name`; its number in `system`.
Outcome createSystem(Database& db, const QString& name, int* system);

// The same writes made from what is read at once, by the labels a test names.
Outcome giveKeyID(Database& db, int system, int serial, const QString& keyID);
Outcome renameKey(Database& db, int system, const QString& from, const QString& to);
Outcome describeKey(Database& db, int system, const QString& keyID, const QString& description,
                    const QString& department);
Outcome keyDoor(Database& db, int system, const QString& label, const QString& keyID);
Outcome crossKeyDoor(Database& db, int system, const QString& label, const QString& first, const QString& second);
Outcome deleteDoor(Database& db, int system, const QString& label);

} // namespace WorkstationWrites
