#pragma once

#include "WorkstationWrites.h"
#include "WriteBasis.h"

#include <QList>
#include <QString>
#include <array>

class Database;
class Recordset;
class RowAsShown;
struct CrossKeyedKeys;
struct HardwareType;
struct KeyRecordEdit;
struct KeyUserRecord;

// What each write of a workstation rests on, from what its window showed (see WriteBasis). Every write in a key system
// may be refused for the system deleted meanwhile.
namespace WriteBases {

// Whether a count select of the caller's (SELECT count(*) ...) finds a row; finds none.
WriteBasis::Check Found(const QString& sql, const QVariantList& values);
WriteBasis::Check NoneFound(const QString& sql, const QVariantList& values);

// The key system as the window read it (SystemAsShown: its number and its name as stored): a change of it may refuse
// the write, and a write done must have landed in it. The soak run gives no name twice, so a system made later under
// a deleted one's number is another system, and a write done into it (or into none) is misplaced.
void shownSystem(WriteBasis& basis, Database& db, const RowAsShown& system);

// The key panel's save of `typed` over the key as it showed it (`shown`).
WriteBasis keySave(Database& db, const KeyRecordEdit& shown, const KeyRecordEdit& typed);

// A unit issued to the key, which showed `shownUnits` (its unit rows in any state).
WriteBasis unitIssue(Database& db, int system, const QString& keyID, const QString& unit,
                     const QList<RowAsShown>& shownUnits);
// A unit the unit list showed free, assigned to a key user the window listed.
// `holder`: the user's row as the window read it (empty: a user ID typed).
WriteBasis unitAssign(Database& db, int system, const WorkstationWrites::ShownUnit& unit, const QVariant& userID,
                      const RowAsShown& holder = RowAsShown());
WriteBasis unitReturn(Database& db, int system, const WorkstationWrites::ShownUnit& held);
// A unit the unit list showed free, deleted: it must still be as listed, and still free.
WriteBasis unitDelete(Database& db, int system, const WorkstationWrites::ShownUnit& unit);

// A key user of an ID the window did not list.
WriteBasis keyUserAdd(Database& db, int system, const QString& userID);
// A key user as the window listed it, saved over or deleted.
WriteBasis keyUserSave(Database& db, int system, const KeyUserRecord& shown);
WriteBasis keyUserDelete(Database& db, int system, const KeyUserRecord& shown);
// A department as the departments window listed it, renamed or deleted.
WriteBasis department(Database& db, int system, const RowAsShown& listed);

// A row of a unit log's grid (`table`) as the grid read it, edited or deleted; a row added (`row` empty) rests only on
// the key system.
WriteBasis logRow(Database& db, int system, const QString& table, const RowAsShown& row);

// A door of a label the doors window did not list.
WriteBasis doorAdd(Database& db, int system, const QString& label);
// A door as the doors window showed it, saved over or deleted; keyed with `keyID` (none: not keyed).
WriteBasis door(Database& db, int system, const RowAsShown& door, const QString& keyID = QString());
// The cross-key window's Save over the door and its cross-keying as it read them.
WriteBasis crossKeying(Database& db, int system, const RowAsShown& door, const CrossKeyedKeys& shown,
                       const std::array<QString, 6>& keyIDs);
// A hardware type as the hardware list read it.
WriteBasis hardwareRename(Database& db, int system, const HardwareType& shown);

// The map window's writes: a new map (the child of `parentID`, 0: none), a map linked under another, a map deleted, a
// door's target saved on a map.
WriteBasis mapMade(Database& mapDB, Database& db, int system, int parentID);
WriteBasis childLink(Database& mapDB, int child, int parent);
// The map as the window showed it (its number and its name as stored), which the write changes, or (`changed` false)
// which it only names.
void restsOnMap(WriteBasis& basis, Database& mapDB, const WorkstationWrites::ShownMap& map, bool changed = true);
// Maps shown linked as floors, `upper` above `lower`: the two maps as shown, and the former partners whose back-links
// are cleared.
WriteBasis floorLink(Database& mapDB, const WorkstationWrites::ShownMap& lower,
                     const WorkstationWrites::ShownMap& upper);
WriteBasis mapDeleted(Database& mapDB, Database& db, int system, int mapID);
WriteBasis doorTarget(Database& db, Database& mapDB, int system, const RowAsShown& door, int mapID);

// The rows only the soak writes, each as its window read it (the whole row; a program user's with its password).
WriteBasis programUser(Database& db, const RowAsShown& asRead);
// A program user saved under `name`, or added with it (an empty row): refused by rule while another stored user has
// that name, or (for a new or renamed user) a name that reads as it.
WriteBasis programUserNamed(Database& db, const RowAsShown& asRead, const QString& name);
WriteBasis company(Database& db, const RowAsShown& asRead);
// The legend window opening on a system (its row made when missing), and its Save over the first row as read.
WriteBasis legendOpened(Database& db, int system);
WriteBasis legend(Database& db, Recordset& legend, const RowAsShown& system);
WriteBasis dataLocation(Database& settings, Recordset& rows);

WriteBasis systemDeleted(Database& db, int system);
// A key system created under `name`: refused by rule while a stored system's name reads as it.
WriteBasis systemCreated(Database& db, const QString& name);

} // namespace WriteBases
