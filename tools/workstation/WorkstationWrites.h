#pragma once

#include "common/RowAsShown.h"
#include "doors/DoorStore.h"
#include "holders/HolderLines.h"
#include "holders/LogGridStore.h"
#include "holders/LogTableModel.h"
#include "mainpage/KeyRecordSave.h"
#include "shell/CompanyInfo.h"
#include "shell/DataLocationStore.h"
#include "shell/ProgramUserStore.h"

#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <memory>
#include <optional>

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
    struct Texts {
        QString description;
        QString location;
        QString hardware;
        QString hardwareDetails;
    } texts;
    RowAsShown row;          // the door's row as read, which a write resting on the door hands its store
    bool keyed = false;      // the Keyed box
    bool crossKeyed = false; // the Cross Key this Door box
};
struct ShownMap {
    int mapID = 0;
    QString name; // as shown: the first 45 characters, without the blanks that fill them
    int parentID = 0;
    QVariant storedName; // the name as read, which makes the map the one shown with its number
};
// A unit as the unit lists show it: held, or free (a returned unit too, which the list offers to assign again).
struct ShownUnit {
    QString keyID;
    QString unitID;
    qint64 assignment = 0; // the row of its assignment; 0: no one holds it
    QString userID;        // its holder
    RowAsShown asRead;     // the unit's row as the unit list read it, which an assignment rests on
    RowAsShown heldAsRead; // its assignment as the holder list read it (KeyUnits::AssignmentFields), for a return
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
// A unit ID as stored (bytes as read stay bytes) without a returned unit's suffix: as an assignment gives the unit
// again.
QVariant UnitGivenAgain(const QVariant& storedUnit);
// Each key's units in any state as the unit lists show them (issue order), by key ID without its trailing blanks.
QMap<QString, QList<RowAsShown>> ShownUnitsByKey(Database& db, int system);
// The company information as its window read it: the details it shows (none when the file holds no row yet, a first
// run) and the whole row as read, which the store compares.
struct ShownCompanyInfo {
    std::optional<CompanyDetails> details;
    RowAsShown asRead;
};
ShownCompanyInfo ShownCompany(Database& db);
// The recordsets a window keeps open on the system's doors (in the key-system file) and maps (in the map file).
bool OpenDoors(Database& db, int system, Recordset& doors);
bool OpenMaps(Database& mapDB, int system, Recordset& maps);
// The recordsets the map legend window (the system's legend rows) and the data-location window (the rows of the
// settings file) read when they open.
bool OpenLegend(Database& db, int system, Recordset& legend);
bool OpenSettings(Database& settings, Recordset& rows);

// Key panel saves of a key as it was shown: a key ID given, renamed or cleared (empty), its description and
// department typed.
Outcome saveKeyID(Database& db, KeyRecordEdit shown, const QString& keyID);
Outcome describeKey(Database& db, KeyRecordEdit shown, const QString& description, const QString& department);
// The key panel's save of what was typed (its keyway too) over the key as shown (`typed.shown`).
Outcome saveKeyRecord(Database& db, const KeyRecordEdit& typed);

// `shownUnits`: the key's units (any state) as the unit lists showed them when the unit was typed.
Outcome issueUnit(Database& db, int system, const QString& keyID, const QString& unit,
                  const QList<RowAsShown>& shownUnits);
// The units first..last typed as a range.
Outcome issueUnits(Database& db, int system, const QString& keyID, const QString& first, const QString& last,
                   const QList<RowAsShown>& shownUnits);
// `unit`: the unit's row as the unit list read it; `userID`: text typed, or the listed user's ID as read, with the
// user's row as the window showed it (`holder`; empty: not checked).
Outcome assignUnit(Database& db, int system, const QString& keyID, const RowAsShown& unit, const QVariant& userID,
                   const RowAsShown& holder = RowAsShown());
Outcome deleteUnit(Database& db, int system, const ShownUnit& unit);
// Records the unit's holder as having returned it (or lost it).
Outcome returnUnit(Database& db, int system, const ShownUnit& held, bool lost,
                   const QString& note = QStringLiteral("soak"));

// A new key user (or one typed with the ID of a user the window does not know).
Outcome saveKeyUser(Database& db, int system, const QString& userID, const QString& lastname,
                    const QString& department);
// A key user chosen in the list and saved with the phone number and department the user typed.
Outcome editKeyUser(Database& db, int system, const KeyUserRecord& shown, const QString& workPhone,
                    const QString& department);
Outcome deleteKeyUser(Database& db, int system, const KeyUserRecord& shown);
// A department as the departments window listed it (DepartmentNames::listedOf).
Outcome renameDepartment(Database& db, int system, const RowAsShown& listed, const QString& to);
Outcome deleteDepartment(Database& db, int system, const RowAsShown& listed);

Outcome addDoor(Database& db, int system, const QString& label, const QString& hardware);
// The door's description and location as typed in the doors window, saved through the window's doors recordset.
Outcome editDoorTexts(Database& db, int system, Recordset& doors, const ShownDoor& shown, const QString& description,
                      const QString& location);
Outcome keyDoor(Database& db, int system, Recordset& doors, double doorID, const QString& keyID);
// The door window's Save of a door as shown with its Cross Key this Door box ticked or cleared (the save that View
// Cross Keys makes before the cross-key window opens).
Outcome markDoorCrossKeyed(Database& db, int system, Recordset& doors, const ShownDoor& shown, bool crossKeyed);
// The door as the cross-key window shows it: its number and label.
Outcome crossKeyDoor(Database& db, int system, const ShownDoor& door, const std::array<QString, 6>& keyIDs);
Outcome deleteDoor(Database& db, int system, Recordset& doors, double doorID);
// A hardware type as the hardware window listed it (HardwareTypes).
Outcome renameHardware(Database& db, int system, const HardwareType& shown, const QString& to);

// A unit log's grid (ReturnKey or LostKeys of the system) as its window read it: every row, and the rows as stored
// that its Update compares with.
struct ShownLogGrid {
    std::unique_ptr<LogTableModel> model;
    LogGridStore::RowsAsShown rows;
    // The row of the grid as read (its row as stored; empty for a row added or not read).
    RowAsShown rowAsShown(int row) const;
};
bool OpenLogGrid(Database& db, int system, const QString& table, ShownLogGrid& grid);
// Types `report` into the grid's row `row`, or (-1) into a row added with a date, a time, the key ID and the unit ID
// typed too; returns the row typed into (-1: the grid refused what was typed).
int TypeLogRow(ShownLogGrid& grid, int row, const QString& report, const QString& keyID = QString(),
               const QString& unitID = QString());
// The grid's Update of what was typed, or its Delete of row `removing` (-1: none). A refusal leaves the grid as read.
Outcome sendLogGrid(Database& db, ShownLogGrid& grid, int removing = -1);

// The map window's writes, through the recordsets it was opened with.
// A new map of the system: made only while the system is still in the key-system file `db`.
Outcome makeMap(Database& mapDB, Recordset& maps, Database& db, int system, const QString& name, const QString& path,
                int parentID, double x, double y, int* mapID = nullptr);
Outcome linkChildMap(Database& mapDB, Recordset& maps, int child, int parent, double x, double y);
// The map window's Remove Link to Parent, and its floor link of `upper` above `lower`.
Outcome removeParentLink(Database& mapDB, Recordset& maps, int mapID);
Outcome linkFloors(Database& mapDB, Recordset& maps, int lower, int upper);
Outcome deleteMap(Database& mapDB, Recordset& maps, Database& db, Recordset& doors, int mapID);
Outcome saveDoorTarget(Database& db, Recordset& doors, Database& mapDB, const ShownDoor& door, const ShownMap& map,
                       double x, double y, qint32 color);

// What the legend window does when it opens on a system: under the write lock, the system's legend rows as the file
// holds them, a missing row added (a blank in each text) and any further row removed.
Outcome openLegendRow(Database& db, int system, Recordset& legend);
// The legend window's Save of the texts typed over its rows as read (the first legend row of the system).
Outcome saveLegend(Database& db, Recordset& legend, const RowAsShown& system, const std::array<QString, 8>& texts);
// The legend's texts in the recordset's first row, top to bottom (none without a row).
QStringList LegendTexts(Recordset& legend);

// The permissions window's writes. A change of a user is the whole row as the window showed it (number, name and
// rights) with what was typed; `savedId` receives the number of a user added.
Outcome saveProgramUser(Database& sysinfo, const ShownProgramUser& shown, const QString& name,
                        const ProgramUserRights& rights);
Outcome addProgramUser(Database& sysinfo, const QString& name, const QString& password, int* savedId = nullptr);
Outcome deleteProgramUser(Database& sysinfo, const ShownProgramUser& shown);

// The company information window's Save of the details typed over those it showed (an empty window on a first run).
// The program's own key-system file (the shared state's) must be `db`.
Outcome saveCompany(Database& db, const ShownCompanyInfo& shown, const CompanyDetails& typed);

// The data-location window's Save over the settings rows it read: the key-system file and its network mark, the
// personnel lookup, and the map folder.
using DataLocation = DataLocationStore::Location;
// The settings as the window shows them from its rows (empty for rows it did not find).
DataLocation ShownDataLocation(Recordset& rows);
// The settings the rows hold, in the order the end check lists them; empty when there are no rows.
QStringList DataLocationValues(Recordset& rows);
Outcome saveDataLocation(Database& settings, Recordset& rows, const DataLocation& typed);

// The key-system chooser's Delete: the system with its maps in `mapFiles` (the map folder's file, and the system's
// own map file when it names one).
Outcome deleteSystem(Database& db, int system, const QStringList& mapFiles);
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
