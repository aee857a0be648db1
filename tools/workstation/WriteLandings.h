#pragma once

#include "WorkstationWrites.h"
#include "WriteBasis.h"

#include <QSet>
#include <QString>
#include <QStringList>

class Database;
class RowAsShown;
struct KeyRecordEdit;
struct KeyUserRecord;

// What each kind of write of a workstation leaves in the file when its store reports it done (WriteBasis::lands): the
// row the window showed holds what was typed, a row deleted is gone, and a text no other write of the run gives (a
// token: a description, a phone number, a note, a map name) is on no other row, of any key system. A write whose row
// does not hold what it wrote is misplaced; so is one that wrote it on a second row too.
namespace WriteLandings {

// The key panel's save of a key ID on the key as shown (none: cleared): the cell carries it, no key of another cut
// string of the system carries the key ID the cell now holds, and the register holds it for the key.
void keyID(WriteBasis& basis, Database& db, const KeyRecordEdit& shown, const QString& keyID);
// The key panel's save of the texts typed over the key as shown: the description (a token), the keyway and, when
// `departmentTyped`, the department on the cell, the description on no other key's row, and a department of two or
// more characters in the system's department list. `held` receives what the cell holds when the texts are not there.
void keyTexts(WriteBasis& basis, Database& db, const KeyRecordEdit& shown, const KeyRecordEdit& typed,
              bool departmentTyped, QString* held = nullptr);

// Units issued to the key: each of `units` (the unit IDs the key held in no state) is the key's once.
void unitsIssued(WriteBasis& basis, Database& db, int system, const QString& keyID, const QStringList& units);
// A unit listed free (a returned one too) given to the user: the unit is held by that user alone, and its row, as
// listed, now carries the unit ID without a returned unit's suffix.
void unitAssigned(WriteBasis& basis, Database& db, int system, const WorkstationWrites::ShownUnit& unit,
                  const QVariant& userID);
// A held unit returned or lost with the note `note` (a token): the assignment as listed is gone, the log of the
// event (ReturnKey or LostKeys) holds one row of the note, of the key and the unit, and no other log row holds it, and
// the unit's row carries the event's suffix.
void unitEnded(WriteBasis& basis, Database& db, int system, const WorkstationWrites::ShownUnit& held, bool lost,
               const QString& note);
// A unit listed free, deleted: its row as listed is gone.
void unitDeleted(WriteBasis& basis, Database& db, int system, const WorkstationWrites::ShownUnit& unit);

// A unit log grid's row (of `table`, ReturnKey or LostKeys) as the grid read it (empty: a row added) sent with the
// report `report` (a token): a row of the log of the system holds it (the row shown, under its key), and no other
// log row does. A row deleted: its row as shown is gone.
void logRowSent(WriteBasis& basis, Database& db, int system, const QString& table, const QString& keyField,
                const RowAsShown& shown, const QString& report);
void logRowDeleted(WriteBasis& basis, Database& db, const QString& table, const QString& keyField,
                   const RowAsShown& shown);

// A key user added with a last name (a token) and a department: the user of the ID holds the name, no other user
// does, and the department is in the list.
void keyUserAdded(WriteBasis& basis, Database& db, int system, const QString& userID, const QString& lastname,
                  const QString& department);
// A key user as listed, saved with a phone number (a token) and a department picked (none: left as shown): the user,
// found by the ID as stored, holds the phone number, no other user does, and the department picked is in the list.
void keyUserEdited(WriteBasis& basis, Database& db, int system, const KeyUserRecord& shown, const QString& workPhone,
                   const QString& department);
void keyUserDeleted(WriteBasis& basis, Database& db, int system, const KeyUserRecord& shown);
// A department as listed, renamed (the list holds the new name; the row listed is gone unless the name is the same
// one) or deleted (the row listed is gone).
void departmentRenamed(WriteBasis& basis, Database& db, int system, const RowAsShown& listed, const QString& to);
void departmentDeleted(WriteBasis& basis, Database& db, int system, const RowAsShown& listed);

// A door added under the label: one door of the system carries it.
void doorAdded(WriteBasis& basis, Database& db, int system, const QString& label);
// The door holds `what` (an SQL condition on its row with the values bound) or is gone (`kept` false).
void doorHolds(WriteBasis& basis, Database& db, int system, double doorID, const QString& what,
               const QVariantList& values, const QString& described, bool kept = true);
// The same, for a text or point no other write gives: on the door and on no other door.
void onDoorOnly(WriteBasis& basis, Database& db, int system, double doorID, const QString& what,
                const QVariantList& values, const QString& described);

// A map made (its number in `made` once the write returns) of the system, named `storedName` as stored, the child of
// `parent` (0: none); no other map carries the name.
void mapMade(WriteBasis& basis, Database& maps, const int* made, int system, const QString& storedName, int parent);
// The map as shown (its number and its name as stored) has `parent` as its parent (0: its parent link removed).
void mapParent(WriteBasis& basis, Database& maps, const WorkstationWrites::ShownMap& child, int parent);
// The maps as shown are floors of each other: `upper` above `lower`.
void floorsLinked(WriteBasis& basis, Database& maps, const WorkstationWrites::ShownMap& lower,
                  const WorkstationWrites::ShownMap& upper);
void mapDeleted(WriteBasis& basis, Database& maps, const WorkstationWrites::ShownMap& map);

// A key system created under `name` (its number in `made` once the write returns): the system of the number carries
// the name, and the number is none that `numbersSeen` (the numbers of the systems read so far) holds: a number of a
// deleted system given again would take over every window still showing the deleted one.
void systemCreated(WriteBasis& basis, Database& db, const int* made, const QString& name, const QSet<int>& numbersSeen);
// The system and every key of it gone.
void systemDeleted(WriteBasis& basis, Database& db, int system);

// A row only the soak writes (company information, a program user, a map legend, the data-location settings: kind and
// row as DoneWrite names them; a user added: its number in `number` once the write returns) holds what was written
// (none: no row).
void doneWriteRow(WriteBasis& basis, Database& db, const QString& described, const QString& kind, const QString& row,
                  const QStringList& written, const int* number = nullptr);

} // namespace WriteLandings
