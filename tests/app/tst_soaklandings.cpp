/*
 * Runs each kind of workstation write through the soak run's judgement and checks what it counts
 * about where the write landed. landingCase builds one LandingCase per kind: a WriteBasis from
 * WriteBases, the reads of what the write should leave registered on it through WriteLandings, and
 * a closure that calls the program's own store in WorkstationWrites. The tests may swap that
 * closure for one that drops the write, or wrap it so a fault statement runs after it writes.
 * judged() then runs the closure inside the basis's watch and hands the outcome and verdict to
 * JudgeWrite, whose WriteCounts the tests compare. The basis and its landings are always read from
 * the file before the store runs.
 */
#include "SoakFolder.h"
#include "WorkstationWrites.h"
#include "WriteBases.h"
#include "WriteBasis.h"
#include "WriteJudgement.h"
#include "WriteLandings.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/WriteChecks.h"
#include "fixtures/TestShard.h"
#include "holders/DepartmentNames.h"
#include "holders/HolderLines.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "maps/MapText.h"
#include "platform/Recordset.h"

#include <QtTest>
#include <algorithm>
#include <functional>

// The soak run's check of what each kind of write leaves in the file (tools/workstation, WriteLandings): the program's
// own store, writing as asked, is never found misplaced; a store made to drop what it wrote (it takes the write lock,
// writes nothing and says it wrote), or to write it on a second row too, is. A write from a reading of a key system
// deleted and made again under its number must land in the system read, or be refused.
class TestSoakLandings : public QObject {
    Q_OBJECT

    using Folder = SoakFolder::Folder;
    using Outcome = WorkstationWrites::Outcome;

    // One write of a kind, as the soak makes it in a folder of SoakFolder::makeFolder() with more rows (below): what
    // it rests on and what it leaves, the program's store making it, the file it lands in, and a statement that puts
    // what it writes on a second row (empty: the kind has no text of its own to put there).
    struct LandingCase {
        // Holds what the write rests on, plus every landing read registered on it; judged() runs
        // the store inside its watch.
        WriteBasis basis;
        // Several of these closures capture the LandingCase or the folder's databases by
        // reference, so the case must stay where it is and outlive every call.
        std::function<Outcome()> store;
        // The database the store writes to: the map file for map kinds, otherwise the key-system
        // file. droppingStore and the fault statements run against it, so it must match the file
        // the store uses.
        Database* file = nullptr;
        // landingOfEveryKind_data adds a second-row case only for kinds flagged true, and those
        // are the kinds that set this.
        QString secondRow;
        // Stores that write what the program's store writes and then change it as a faulty store would: by name, the
        // statement that puts the fault in.
        QHash<QString, QString> faults;
        // Both the store and the landing are given this field's address, so the landing can read
        // the number that the store's write produced.
        int made = 0; // the number a write that makes a row returns
        // Opened in landingCase and kept here because the map stores are passed this recordset
        // when they run, long after landingCase has returned.
        Recordset maps;
        // Opened alongside the maps; the door-text and map-delete stores are passed it when they
        // run.
        Recordset doors;
        // AB-1's unit lists as read; the issue basis and issueUnits are given the same rows, so
        // both start from one reading.
        QList<RowAsShown> shownUnits;
        // Opened by OpenLogGrid for the log-row kinds; TypeLogRow types into it before the store
        // sends it.
        WorkstationWrites::ShownLogGrid logGrid;
    };

    // Key user 101, unit 1 of AB-1 held by user 100, unit 7 returned with its log row, door D-2, and map 3 of no
    // parent.
    static bool addRows(Folder& f) {
        // Each insert runs only if the one before it succeeded, so a false return means the rows
        // after the failing one are missing. Key IDs are stored space-padded to twelve characters,
        // as 'AB-1        '.
        Database& k = *f.keys;
        const int s = f.system;
        // The two KeyUnit rows take this number and the one after it.
        const qint64 first = KeyUnits::NextUnitNumber(0, s);
        // Unit '7***Returned!' is the returned unit; its ReturnKey row names it by the bare '7'.
        // The DoorID is built as a double, s * 10000 + 2.
        return k.exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Lastname, Department) "
                                     "VALUES (?, 2, '101', 'Lund', 'SALES')"),
                      {s}) &&
               k.exec(QStringLiteral("INSERT INTO KeyUnit (UnitIDNumber, UnitID, KeyID, SystemNumber) VALUES (?, '1', "
                                     "'AB-1        ', ?), (?, '7***Returned!', 'AB-1        ', ?)"),
                      {first, s, first + 1, s}) &&
               k.exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID, UTUID) VALUES (?, "
                                     "'AB-1        ', '1', '100', 1)"),
                      {s}) &&
               k.exec(QStringLiteral("INSERT INTO ReturnKey (SystemNumber, \"Date\", \"Time\", KeyID, UnitID, "
                                     "\"Report\") VALUES (?, '2024-01-02', '09:00:00', 'AB-1        ', '7', 'Found')"),
                      {s}) &&
               k.exec(
                   QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, Crosskeyed, LinkMapID) VALUES "
                                  "(?, ?, 'D-2', 0, 0)"),
                   {s, s * 10000.0 + 2}) &&
               f.maps->exec(QStringLiteral("INSERT INTO Map (MapID, MapName, MapPath, MapParentID, SystemNumber, "
                                           "MapAbove, MapBelow) VALUES (3, 'Hall B', '/maps/c.bmp', 0, ?, 0, 0)"),
                            {s});
    }

    // Returns a pointer into the list, or null when no key matches; the pointer is only good while
    // that list lives unchanged.
    static const KeyRecordEdit* keyAt(const QList<KeyRecordEdit>& keys,
                                      const std::function<bool(const KeyRecordEdit&)>& which) {
        // The first matching key is taken when several match.
        const auto key = std::find_if(keys.cbegin(), keys.cend(), which);
        return key == keys.cend() ? nullptr : &*key;
    }
    // The same lookup by unit ID; the result points into the given list.
    static const WorkstationWrites::ShownUnit* unitOf(const QList<WorkstationWrites::ShownUnit>& units,
                                                      const QString& unitID) {
        const auto unit = std::find_if(units.cbegin(), units.cend(),
                                       [&](const WorkstationWrites::ShownUnit& u) { return u.unitID == unitID; });
        return unit == units.cend() ? nullptr : &*unit;
    }
    // The same lookup by map number; the result points into the given list.
    static const WorkstationWrites::ShownMap* mapOf(const QList<WorkstationWrites::ShownMap>& maps, int mapID) {
        const auto map = std::find_if(maps.cbegin(), maps.cend(),
                                      [&](const WorkstationWrites::ShownMap& m) { return m.mapID == mapID; });
        return map == maps.cend() ? nullptr : &*map;
    }

    // Returns false for an unknown kind, or when a row the kind needs is missing. Keys, users,
    // units, maps and doors are all read before the branch, so every kind starts from the same
    // state.
    static bool landingCase(Folder& f, const QString& kind, LandingCase& c) {
        using namespace WorkstationWrites;
        Database& db = *f.keys;
        Database& mapDB = *f.maps;
        const int s = f.system;
        c.file = &db;
        // Every key lookup below searches this list and points into it.
        const QList<KeyRecordEdit> keys = ShownKeys(db, s, 150);
        // AB-1 must exist; every later key lookup compares cut strings against it.
        const KeyRecordEdit* ab1 =
            keyAt(keys, [](const KeyRecordEdit& k) { return k.key.keyID == QLatin1String("AB-1"); });
        // The lambda checks ab1 itself because it runs even when AB-1 was not found; in that case
        // blank stays null.
        const KeyRecordEdit* blank = keyAt(keys, [&](const KeyRecordEdit& k) {
            return IsNoKeyID(k.key.keyID) && ab1 && k.key.cutString.left(5) != ab1->key.cutString.left(5);
        });
        // Both AB-1 and an empty cell on another cut are required before going on.
        if (!ab1 || !blank)
            return false;
        // Another key's cell without a key ID, for a second row.
        const KeyRecordEdit* other = keyAt(keys, [&](const KeyRecordEdit& k) {
            return IsNoKeyID(k.key.keyID) && k.key.cutString.left(5) != ab1->key.cutString.left(5) &&
                   k.key.cutString.left(5) != blank->key.cutString.left(5);
        });
        if (!other)
            return false;
        // With system 3, page 1 and position 4 this gives " WHERE SystemNumber = 3 AND PageNumber
        // = 1 AND Position = 4".
        const QString otherCell = QStringLiteral(" WHERE SystemNumber = %1 AND PageNumber = %2 AND Position = %3")
                                      .arg(s)
                                      .arg(other->key.page)
                                      .arg(other->key.position);
        const QList<KeyUserRecord> users = KeyUserRecords::usersOf(db, s);
        const auto user100 = std::find_if(users.cbegin(), users.cend(), [](const KeyUserRecord& u) {
            return u.userIDNumber == QLatin1String("100");
        });
        // User 100 must be present; the edit and unit kinds rest on it.
        if (user100 == users.cend())
            return false;
        // Used to find units by ID; shownUnits below holds AB-1's lists for the issue kinds.
        const QList<ShownUnit> units = ShownUnits(db, s);
        c.shownUnits = KeyUnits::unitListsOf(db, s, KeyIDText(QStringLiteral("AB-1"))).rows;
        // If the maps fail to open, the doors are not opened at all and the case is given up.
        if (!OpenMaps(mapDB, s, c.maps) || !OpenDoors(db, s, c.doors))
            return false;
        const QList<ShownMap> maps = ShownMaps(c.maps);
        const QList<ShownDoor> doors = ShownDoors(c.doors);
        // The map window is open on the system.
        Shared().CurrentSystemID = s;

        if (kind == QLatin1String("key user edited")) {
            // The basis is taken before the landing is registered and before the store runs, so
            // both read user 100 as it stands now.
            c.basis = WriteBases::keyUserSave(db, s, *user100);
            WriteLandings::keyUserEdited(c.basis, db, s, *user100, QStringLiteral("555-0101"), QStringLiteral("SALES"));
            // A copy is taken because users is local to landingCase, while the closure runs after
            // it returns.
            const KeyUserRecord shown = *user100;
            c.store = [&db, s, shown] {
                return editKeyUser(db, s, shown, QStringLiteral("555-0101"), QStringLiteral("SALES"));
            };
            // Puts the same phone on user 101 as well, so a second row holds the written text.
            c.secondRow = QStringLiteral("UPDATE KeyUsers SET WorkPhone = '555-0101' WHERE UserIDNumber = '101'");
        } else if (kind == QLatin1String("key user added")) {
            // Adds user 7; its landing expects the last name 'Holder 1' in department 'STORES'.
            c.basis = WriteBases::keyUserAdd(db, s, QStringLiteral("7"));
            WriteLandings::keyUserAdded(c.basis, db, s, QStringLiteral("7"), QStringLiteral("Holder 1"),
                                        QStringLiteral("STORES"));
            c.store = [&db, s] {
                return saveKeyUser(db, s, QStringLiteral("7"), QStringLiteral("Holder 1"), QStringLiteral("STORES"));
            };
            // Gives user 101 the new user's last name, so the text turns up on a second row.
            c.secondRow = QStringLiteral("UPDATE KeyUsers SET Lastname = 'Holder 1' WHERE UserIDNumber = '101'");
        } else if (kind == QLatin1String("key user deleted")) {
            // Deletes user 101, whom addRows added without any units, so no rule stands against
            // it; a delete leaves no text that a second row could carry.
            const auto user101 = std::find_if(users.cbegin(), users.cend(), [](const KeyUserRecord& u) {
                return u.userIDNumber == QLatin1String("101");
            });
            if (user101 == users.cend())
                return false;
            const KeyUserRecord shown = *user101;
            c.basis = WriteBases::keyUserDelete(db, s, shown);
            WriteLandings::keyUserDeleted(c.basis, db, s, shown);
            c.store = [&db, s, shown] { return deleteKeyUser(db, s, shown); };
        } else if (kind == QLatin1String("key described") || kind == QLatin1String("keyway typed")) {
            // Both kinds change the description and department; the keyway kind also changes the
            // keyway.
            KeyRecordEdit typed = *ab1;
            typed.description = QStringLiteral("Boiler room 1");
            typed.department = QStringLiteral("STORES");
            if (kind == QLatin1String("keyway typed"))
                typed.key.keyWay = QStringLiteral("WX12");
            // The basis compares the key as shown against the typed one.
            c.basis = WriteBases::keySave(db, *ab1, typed);
            WriteLandings::keyTexts(c.basis, db, *ab1, typed, true);
            // typed is captured by value so the closure keeps the edit after landingCase returns.
            c.store = [&db, typed] { return saveKeyRecord(db, typed); };
            c.secondRow = QStringLiteral("UPDATE Patterns SET Description = 'Boiler room 1'") + otherCell;
        } else if (kind == QLatin1String("key ID given")) {
            // The empty cell is given a key ID; the landing expects AB-77 on exactly that cell.
            KeyRecordEdit typed = *blank;
            typed.key.keyID = QStringLiteral("AB-77");
            c.basis = WriteBases::keySave(db, *blank, typed);
            WriteLandings::keyID(c.basis, db, *blank, typed.key.keyID);
            const KeyRecordEdit shown = *blank;
            c.store = [&db, shown] { return saveKeyID(db, shown, QStringLiteral("AB-77")); };
            // Writes the same padded label on another key's cell.
            c.secondRow = QStringLiteral("UPDATE Patterns SET Label = 'AB-77       '") + otherCell;
        } else if (kind == QLatin1String("unit issued") || kind == QLatin1String("unit range issued")) {
            // The range issues units 2 to 4, and the landing expects all three; a single issue
            // passes an empty end and expects unit 2 only.
            const bool range = kind == QLatin1String("unit range issued");
            c.basis = WriteBases::unitIssue(db, s, QStringLiteral("AB-1"), QStringLiteral("2"), c.shownUnits);
            WriteLandings::unitsIssued(c.basis, db, s, QStringLiteral("AB-1"),
                                       range
                                           ? QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}
                                           : QStringList{QStringLiteral("2")});
            // c is captured by reference to reach shownUnits, so the case must still be alive when
            // the store runs.
            c.store = [&db, s, range, &c] {
                return issueUnits(db, s, QStringLiteral("AB-1"), QStringLiteral("2"),
                                  range ? QStringLiteral("4") : QString(), c.shownUnits);
            };
            // A second KeyUnit row for unit 2 of AB-1, under UnitIDNumber 9.
            c.secondRow = QStringLiteral("INSERT INTO KeyUnit (UnitIDNumber, UnitID, KeyID, SystemNumber) VALUES (9, "
                                         "'2', 'AB-1        ', %1)")
                              .arg(s);
        } else if (kind == QLatin1String("returned unit assigned")) {
            // The returned unit is given to user 101; the store is passed the unit's row as read.
            const ShownUnit* unit = unitOf(units, QStringLiteral("7***Returned!"));
            if (!unit)
                return false;
            const ShownUnit shown = *unit;
            c.basis = WriteBases::unitAssign(db, s, shown, QStringLiteral("101"));
            WriteLandings::unitAssigned(c.basis, db, s, shown, QStringLiteral("101"));
            c.store = [&db, s, shown] { return assignUnit(db, s, shown.keyID, shown.asRead, QStringLiteral("101")); };
            // A second holder row, giving unit 7 to user 100 as well.
            c.secondRow = QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID, UTUID) VALUES "
                                         "(%1, 'AB-1        ', '7', '100', 9)")
                              .arg(s);
        } else if (kind == QLatin1String("unit returned") || kind == QLatin1String("unit lost")) {
            // Both kinds end unit 1, which addRows gave to user 100; if it is not assigned, the
            // case is given up.
            const bool lost = kind == QLatin1String("unit lost");
            const ShownUnit* unit = unitOf(units, QStringLiteral("1"));
            if (!unit || unit->assignment == 0)
                return false;
            const ShownUnit shown = *unit;
            c.basis = WriteBases::unitReturn(db, s, shown);
            WriteLandings::unitEnded(c.basis, db, s, shown, lost, QStringLiteral("Back 1"));
            c.store = [&db, s, shown, lost] { return returnUnit(db, s, shown, lost, QStringLiteral("Back 1")); };
            // A second log row for unit 7 carrying the same report, always in ReturnKey.
            c.secondRow = QStringLiteral("INSERT INTO ReturnKey (SystemNumber, KeyID, UnitID, \"Report\") VALUES (%1, "
                                         "'AB-1        ', '7', 'Back 1')")
                              .arg(s);
            // The first arg fills %1 and leaves %2 for each fault to fill. With system 3, the
            // no-suffix fault becomes "UPDATE KeyUnit SET UnitID = '1' WHERE SystemNumber = 3 AND
            // UnitID LIKE '1*%'", matching unit 1 once a suffix starting with '*' has been added.
            const QString unitRow =
                QStringLiteral("UPDATE KeyUnit SET UnitID = %2 WHERE SystemNumber = %1 AND UnitID LIKE '1*%'").arg(s);
            c.faults[QStringLiteral("no suffix")] = unitRow.arg(QStringLiteral("'1'"));
            // A return is given the lost suffix, and a loss the returned one.
            c.faults[QStringLiteral("the other suffix")] =
                unitRow.arg(QStringLiteral("'1%1'").arg(lost ? ReturnedSuffix : LostSuffix));
            // The log row is found by the report the store wrote, 'Back 1', in the table of that
            // event.
            c.faults[QStringLiteral("under another unit")] =
                QStringLiteral("UPDATE %1 SET UnitID = '7' WHERE \"Report\" = 'Back 1'")
                    .arg(lost ? QStringLiteral("LostKeys") : QStringLiteral("ReturnKey"));
            // Moves the same log row onto key AB-2 instead.
            c.faults[QStringLiteral("under another key")] =
                QStringLiteral("UPDATE %1 SET KeyID = 'AB-2        ' WHERE \"Report\" = 'Back 1'")
                    .arg(lost ? QStringLiteral("LostKeys") : QStringLiteral("ReturnKey"));
        } else if (kind == QLatin1String("unit deleted")) {
            // Deletes the returned unit 7.
            const ShownUnit* unit = unitOf(units, QStringLiteral("7***Returned!"));
            if (!unit)
                return false;
            const ShownUnit shown = *unit;
            c.basis = WriteBases::unitDelete(db, s, shown);
            WriteLandings::unitDeleted(c.basis, db, s, shown);
            c.store = [&db, s, shown] { return deleteUnit(db, s, shown); };
        } else if (kind == QLatin1String("department renamed")) {
            // Renames SALES to Marketing. There is no second row, since the rename's text goes
            // into every matching row.
            const RowAsShown listed = DepartmentNames::listedRow(db, s, QStringLiteral("SALES"));
            c.basis = WriteBases::department(db, s, listed);
            WriteLandings::departmentRenamed(c.basis, db, s, listed, QStringLiteral("Marketing"));
            c.store = [&db, s, listed] { return renameDepartment(db, s, listed, QStringLiteral("Marketing")); };
        } else if (kind == QLatin1String("door texts edited")) {
            // Door D-1 comes from makeFolder; D-2, added by addRows, is the other door.
            const auto d1 = std::find_if(doors.cbegin(), doors.cend(),
                                         [](const ShownDoor& d) { return d.label == QLatin1String("D-1"); });
            if (d1 == doors.cend())
                return false;
            const ShownDoor door = *d1;
            c.basis = WriteBases::door(db, s, door.row);
            // The landing reads the description on this DoorID only.
            WriteLandings::onDoorOnly(c.basis, db, s, door.doorID, QStringLiteral("DoorDescription = ?"),
                                      {QStringLiteral("Office 1")}, QStringLiteral("the door's description"));
            // The location is passed back as shown, so only the description changes.
            c.store = [&db, s, door, &c] {
                return editDoorTexts(db, s, c.doors, door, QStringLiteral("Office 1"), door.texts.location);
            };
            c.secondRow = QStringLiteral("UPDATE Doors SET DoorDescription = 'Office 1' WHERE DoorLabel = 'D-2'");
        } else if (kind == QLatin1String("map made")) {
            // The name the map file stores for 'Floor 1' in this system; the landing and the
            // second row both use it.
            const QString stored = MapText::StoredName(QStringLiteral("Floor 1"), s);
            c.file = &mapDB;
            c.basis = WriteBases::mapMade(mapDB, db, s, 0);
            // The landing is given c.made, so it looks up the MapID that makeMap writes there.
            WriteLandings::mapMade(c.basis, mapDB, &c.made, s, stored, 0);
            c.store = [&mapDB, &db, s, &c] {
                return makeMap(mapDB, c.maps, db, s, QStringLiteral("Floor 1"), QStringLiteral("/maps/f.bmp"), 0, 0, 0,
                               &c.made);
            };
            c.secondRow = QStringLiteral("UPDATE Map SET MapName = '%1' WHERE MapID = 3").arg(stored);
        } else if (kind == QLatin1String("child link") || kind == QLatin1String("parent link removed") ||
                   kind == QLatin1String("floors linked")) {
            // Maps 1 and 2 come from makeFolder and map 3 from addRows; all three are required,
            // although each kind uses two.
            const ShownMap* one = mapOf(maps, 1);
            const ShownMap* two = mapOf(maps, 2);
            const ShownMap* three = mapOf(maps, 3);
            if (!one || !two || !three)
                return false;
            c.file = &mapDB;
            if (kind == QLatin1String("child link")) {
                // Map 3 is linked under map 1, and its row as shown is added to what the write
                // rests on.
                c.basis = WriteBases::childLink(mapDB, 3, 1);
                WriteBases::restsOnMap(c.basis, mapDB, *three);
                WriteLandings::mapParent(c.basis, mapDB, *three, 1);
                c.store = [&mapDB, &c] { return linkChildMap(mapDB, c.maps, 3, 1, 10, 10); };
            } else if (kind == QLatin1String("parent link removed")) {
                // c.basis stays default-built here; it rests only on map 2's row as shown, and the
                // landing expects parent 0.
                WriteBases::restsOnMap(c.basis, mapDB, *two);
                WriteLandings::mapParent(c.basis, mapDB, *two, 0);
                c.store = [&mapDB, &c] { return removeParentLink(mapDB, c.maps, 2); };
            } else {
                // Floors 1 and 3 are linked; the landing reads the link on both maps.
                c.basis = WriteBases::floorLink(mapDB, *one, *three);
                WriteLandings::floorsLinked(c.basis, mapDB, *one, *three);
                c.store = [&mapDB, &c] { return linkFloors(mapDB, c.maps, 1, 3); };
            }
        } else if (kind.startsWith(QLatin1String("log row"))) {
            const QString table = QStringLiteral("ReturnKey");
            // The grid must show exactly one row: the 'Found' row that addRows wrote.
            if (!OpenLogGrid(db, s, table, c.logGrid) || c.logGrid.model->rowCount() != 1)
                return false;
            // Row -1 stands for the grid's new row for an added log row; the other two kinds work
            // on the existing row 0.
            const int row = kind == QLatin1String("log row added") ? -1 : 0;
            const RowAsShown shown = c.logGrid.rowAsShown(row);
            c.basis = WriteBases::logRow(db, s, table, shown);
            if (kind == QLatin1String("log row deleted")) {
                WriteLandings::logRowDeleted(c.basis, db, table, QStringLiteral("ReturnID"), shown);
                c.store = [&db, &c] { return sendLogGrid(db, c.logGrid, 0); };
            } else {
                // A negative return means the typing failed, so the case is given up.
                if (TypeLogRow(c.logGrid, row, QStringLiteral("Found 1"), QStringLiteral("AB-1"), QStringLiteral("1")) <
                    0)
                    return false;
                WriteLandings::logRowSent(c.basis, db, s, table, QStringLiteral("ReturnID"), shown,
                                          QStringLiteral("Found 1"));
                c.store = [&db, &c] { return sendLogGrid(db, c.logGrid); };
                // The same report written into the LostKeys table, a second row in another table.
                c.secondRow = QStringLiteral("INSERT INTO LostKeys (SystemNumber, KeyID, UnitID, \"Report\") VALUES "
                                             "(%1, 'AB-1        ', '1', 'Found 1')")
                                  .arg(s);
            }
        } else if (kind == QLatin1String("map deleted")) {
            const ShownMap* three = mapOf(maps, 3);
            if (!three)
                return false;
            c.file = &mapDB;
            // A map delete takes both files, and the store is also given the doors recordset.
            c.basis = WriteBases::mapDeleted(mapDB, db, s, 3);
            WriteBases::restsOnMap(c.basis, mapDB, *three);
            WriteLandings::mapDeleted(c.basis, mapDB, *three);
            c.store = [&mapDB, &db, &c] { return deleteMap(mapDB, c.maps, db, c.doors, 3); };
        } else if (kind == QLatin1String("key system created")) {
            c.basis = WriteBases::systemCreated(db, QStringLiteral("Annex"));
            // The landing is given {s} as the only system numbers read before the create, and
            // c.made to read the number it gets.
            WriteLandings::systemCreated(c.basis, db, &c.made, QStringLiteral("Annex"), {s});
            c.store = [&db, &c] { return createSystem(db, QStringLiteral("Annex"), &c.made); };
        } else {
            return false;
        }
        return true;
    }

    // A stand-in store that takes the write lock on the file, writes nothing, and says it wrote.
    static Outcome droppingStore(Database& file) {
        if (!file.beginImmediate())
            return {WorkstationWrites::Result::Failed, file.lastError()};
        file.rollback();
        return {WorkstationWrites::Result::Written, {}};
    }

    // The store runs inside watch so the verdict covers it; the judged lines go to said only when
    // a pointer is given.
    static WriteCounts judged(const WriteBasis& basis, const std::function<Outcome()>& store,
                              QStringList* said = nullptr) {
        Outcome outcome;
        const WriteBasis::Verdict verdict = basis.watch([&] { outcome = store(); });
        WriteCounts counts;
        const QStringList lines = JudgeWrite(outcome, verdict, counts);
        if (said)
            *said = lines;
        return counts;
    }

private slots:
    // Skips the cases that belong to other test shards.
    void init() { SKIP_CASES_OF_OTHER_SHARDS(); }

    // Every kind's landing is read after the write: the program's store writing as asked is never misplaced and its
    // landing is read; a store that drops what it wrote is misplaced, and so is one that puts a text of the write on a
    // second row too.
    void landingOfEveryKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("store"); // "program", "drops", "second row"
        QTest::addColumn<qint64>("misplaced");
        // The flag says whether the kind has a second-row case; it must be true only for kinds
        // that set secondRow.
        const QList<QPair<const char*, bool>> kinds{{"key user edited", true},
                                                    {"key user added", true},
                                                    {"key user deleted", false},
                                                    {"key described", true},
                                                    {"keyway typed", true},
                                                    {"key ID given", true},
                                                    {"unit issued", true},
                                                    {"unit range issued", true},
                                                    {"returned unit assigned", true},
                                                    {"unit returned", true},
                                                    {"unit lost", true},
                                                    {"unit deleted", false},
                                                    {"department renamed", false},
                                                    {"door texts edited", true},
                                                    {"map made", true},
                                                    {"child link", false},
                                                    {"parent link removed", false},
                                                    {"floors linked", false},
                                                    {"map deleted", false},
                                                    {"log row edited", true},
                                                    {"log row added", true},
                                                    {"log row deleted", false},
                                                    {"key system created", false}};
        for (const auto& [kind, second] : kinds) {
            QTest::addRow("%s: the program's store", kind) << QString::fromLatin1(kind) << "program" << qint64(0);
            QTest::addRow("%s: a store that drops it", kind) << QString::fromLatin1(kind) << "drops" << qint64(1);
            if (second)
                QTest::addRow("%s: a store that writes a second row", kind)
                    << QString::fromLatin1(kind) << "second row" << qint64(1);
        }
        // A return or a loss whose log row is written but whose unit keeps no suffix or takes the other event's, or
        // whose log row names another unit or another key.
        for (const char* kind : {"unit returned", "unit lost"}) {
            // These names must match the keys of c.faults for the return and loss kinds.
            for (const char* fault : {"no suffix", "the other suffix", "under another unit", "under another key"})
                QTest::addRow("%s: a store that writes it %s", kind, fault)
                    << QString::fromLatin1(kind) << QString::fromLatin1(fault) << qint64(1);
        }
    }
    void landingOfEveryKind() {
        QFETCH(QString, kind);
        QFETCH(QString, store);
        QFETCH(qint64, misplaced);
        Folder f;
        QVERIFY(SoakFolder::makeFolder(f));
        QVERIFY(addRows(f));
        LandingCase c;
        QVERIFY(landingCase(f, kind, c));
        // The program's store is used unless the store column names a different one.
        std::function<Outcome()> write = c.store;
        if (store == QLatin1String("drops"))
            write = [&c] { return droppingStore(*c.file); };
        else if (store == QLatin1String("second row") || c.faults.contains(store))
            write = [&c, fault = store == QLatin1String("second row") ? c.secondRow : c.faults.value(store)] {
                const Outcome outcome = c.store();
                if (outcome.result == WorkstationWrites::Result::Written && !c.file->exec(fault))
                    return Outcome{WorkstationWrites::Result::Failed, c.file->lastError()};
                return outcome;
            };
        else
            QCOMPARE(store, QStringLiteral("program"));
        QStringList said;
        const WriteCounts counts = judged(c.basis, write, &said);
        // Done is 1 even for the dropping store, since it reports Written.
        QVERIFY2(counts.done == 1, qPrintable(said.join(QLatin1Char('\n'))));
        // Every kind registers a landing read, so none is left unread.
        QCOMPARE(counts.landingUnread, qint64(0));
        QVERIFY2(counts.misplaced == misplaced, qPrintable(said.join(QLatin1Char('\n'))));
        // Misplaced is the only fault that may count.
        QCOMPARE(counts.faults(), misplaced);
    }

    // A write from a reading of a key system deleted meanwhile, another made under its number: a store that writes
    // into the new system is misplaced, one that refuses is not falsely refused. A write with nothing read of what it
    // leaves has its landing counted unread.
    void writeFromDeletedSystem_data() {
        QTest::addColumn<bool>("storeWrites");
        QTest::addColumn<qint64>("misplaced");
        QTest::addColumn<qint64>("falselyRefused");
        QTest::newRow("written into the system made under its number") << true << qint64(1) << qint64(0);
        QTest::newRow("refused") << false << qint64(0) << qint64(0);
    }
    void writeFromDeletedSystem() {
        QFETCH(bool, storeWrites);
        QFETCH(qint64, misplaced);
        QFETCH(qint64, falselyRefused);
        Folder f;
        QVERIFY(SoakFolder::makeFolder(f));
        Database& db = *f.keys;
        const int s = f.system;
        const QList<KeyUserRecord> users = KeyUserRecords::usersOf(db, s);
        QCOMPARE(users.size(), 1);
        // The basis is given the system as read, before the rename below changes it.
        WriteBasis basis = WriteBases::keyUserSave(db, s, users.first());
        WriteBases::shownSystem(basis, db, SystemAsShown(db, s));
        WriteLandings::keyUserEdited(basis, db, s, users.first(), QStringLiteral("555-0101"), QStringLiteral("SALES"));
        // The system deleted and another made under its number, its key user stored alike.
        QVERIFY(db.exec(QStringLiteral("UPDATE KeySystem SET SystemName = 'Annex' WHERE SystemID = ?"), {s}));

        Outcome outcome;
        // An inline store: it takes the write lock, then refuses with the deleted-system message,
        // or writes user 100's phone and commits. The results of the write and the commit are not
        // checked.
        const WriteBasis::Verdict verdict = basis.watch([&] {
            if (!db.beginImmediate()) {
                outcome = {WorkstationWrites::Result::Failed, db.lastError()};
                return;
            }
            if (!storeWrites) {
                db.rollback();
                outcome = {WorkstationWrites::Result::Refused, DeletedSystemMessage()};
                return;
            }
            db.exec(QStringLiteral("UPDATE KeyUsers SET WorkPhone = '555-0101' WHERE UserIDNumber = '100'"));
            db.commit();
            outcome = {WorkstationWrites::Result::Written, {}};
        });
        WriteCounts counts;
        JudgeWrite(outcome, verdict, counts);
        // Writing into the renamed system counts as misplaced; refusing counts neither as
        // misplaced nor as falsely refused.
        QCOMPARE(counts.misplaced, misplaced);
        QCOMPARE(counts.falselyRefused, falselyRefused);
        QCOMPARE(counts.unchecked, qint64(0));

        // This basis has no landing registered. Its store only takes and drops the lock while the
        // outcome says Written, so the landing is counted unread.
        WriteBasis nothingRead = WriteBases::keyUserSave(db, s, KeyUserRecords::usersOf(db, s).first());
        WriteCounts unread;
        JudgeWrite({WorkstationWrites::Result::Written, {}}, nothingRead.watch([&] {
            if (db.beginImmediate())
                db.rollback();
        }),
                   unread);
        QCOMPARE(unread.landingUnread, qint64(1));
    }

    // A map write the map file refuses, held at another workstation past the wait (writing: the write lock refused;
    // reading: the commit refused), is a failure of the file: it writes nothing and is never taken for a refusal
    // (which nothing the write rests on explains).
    void mapWriteOnBusyFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("writing");
        for (const char* kind : {"map made", "child link", "parent link removed", "floors linked", "map deleted"}) {
            QTest::addRow("%s, the map file being written", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, the map file being read", kind) << QString::fromLatin1(kind) << false;
        }
    }
    void mapWriteOnBusyFile() {
        QFETCH(QString, kind);
        QFETCH(bool, writing);
        // The wait is lowered only while makeFolder runs, so the folder's connections are opened
        // with it and give up on the held file after 100 ms.
        const int timeout = Database::busyTimeout();
        Database::setBusyTimeout(100);
        Folder f;
        const bool made = SoakFolder::makeFolder(f);
        Database::setBusyTimeout(timeout);
        QVERIFY(made);
        QVERIFY(addRows(f));
        LandingCase c;
        QVERIFY(landingCase(f, kind, c));
        // One string holding every map's ID, name, parent, above and below, such as "3:Hall
        // B:0:0:0"; equal strings before and after show nothing was written.
        const QString mapsSql =
            QStringLiteral("SELECT group_concat(MapID || ':' || MapName || ':' || MapParentID || ':' "
                           "|| coalesce(MapAbove, 0) || ':' || coalesce(MapBelow, 0), ',') FROM Map");
        const QString before = f.maps->scalar(mapsSql).toString();
        // A second connection to the map file, opened after the wait is restored, stands for the
        // other workstation.
        const std::unique_ptr<Database> otherWorkstation = Database::open(f.files.mapPath());
        QVERIFY(otherWorkstation);
        if (writing) {
            // Holding the write lock makes the store's own lock attempt wait and then fail.
            QVERIFY(otherWorkstation->beginImmediate());
        } else {
            // SQLite's default transaction takes no lock until it reads, so the count query is
            // what makes this connection hold the file for reading.
            QVERIFY(otherWorkstation->connection().transaction());
            QVERIFY(otherWorkstation->scalar(QStringLiteral("SELECT count(*) FROM Map")).isValid());
        }
        QStringList said;
        const WriteCounts counts = judged(c.basis, c.store, &said);
        // The other workstation's hold ends only after judging, so the map file is free again for
        // the final comparison.
        if (writing)
            otherWorkstation->rollback();
        else
            otherWorkstation->connection().rollback();
        QVERIFY2(counts.failed == 1, qPrintable(said.join(QLatin1Char('\n'))));
        // Nothing may count as done, refused, silent or unchecked.
        QCOMPARE(counts.done + counts.refused + counts.silent + counts.unchecked, qint64(0));
        // The map file must be exactly as it was before the write.
        QCOMPARE(f.maps->scalar(mapsSql).toString(), before);
    }

    // What a write on both files left is read holding the key-system file before the map file, as every store takes
    // them: a tool holding the map file while it waits for the key-system file would hold up the other workstation's
    // store that holds the key-system file and waits for the map file, until one of them gives up "database is
    // locked".
    void landingReadInTheFilesOrder() {
        Folder f;
        QVERIFY(SoakFolder::makeFolder(f));
        const int timeout = Database::busyTimeout();
        // The other workstation gets a 50 ms wait, so its lock attempt inside the map landing
        // fails quickly when the key-system file is held.
        Database::setBusyTimeout(50);
        const std::unique_ptr<Database> otherWorkstation = Database::open(f.files.keySystemPath());
        Database::setBusyTimeout(timeout);
        QVERIFY(otherWorkstation);
        bool keySystemFileFree = false;
        WriteBasis basis;
        // A map write's parts: the map's first, then its key system's.
        basis.lands(*f.maps, QStringLiteral("the map"), [&](Database&) {
            // If the other workstation can take the key-system write lock here, that file was free
            // while the map landing was being read.
            keySystemFileFree = otherWorkstation->beginImmediate();
            if (keySystemFileFree)
                otherWorkstation->rollback();
            // Returning true counts the map landing as found whether or not the lock was free.
            return true;
        });
        // Registered after the map's landing, so the order of reading comes from the judge rather
        // than from the order of registration.
        basis.lands(*f.keys, QStringLiteral("the key system"), [](Database&) { return true; });
        // The store takes the key-system file first and releases it last, as the program's stores
        // do.
        const WriteBasis::Verdict verdict = basis.watch([&] {
            QVERIFY(f.keys->beginImmediate());
            QVERIFY(f.maps->beginImmediate());
            QVERIFY(f.maps->commit());
            QVERIFY(f.keys->commit());
        });
        // The landing must have been read at all, or the lock test above proves nothing.
        QVERIFY(verdict.landingChecked);
        QVERIFY2(!keySystemFileFree, "the map file was held while the key-system file was free");
    }

    // A key's own ID typed in another form (a zero-width space after it) with a description, while another key carries
    // that form as an older twin with its register row: the save keeps the key's ID and writes the description, and no
    // rule stood against it.
    void keyIDInAnotherFormBesideItsTwin() {
        Folder f;
        QVERIFY(SoakFolder::makeFolder(f));
        Database& db = *f.keys;
        const int s = f.system;
        const QList<KeyRecordEdit> keys = WorkstationWrites::ShownKeys(db, s, 150);
        const KeyRecordEdit* ab1 =
            keyAt(keys, [](const KeyRecordEdit& k) { return k.key.keyID == QLatin1String("AB-1"); });
        QVERIFY(ab1);
        const KeyRecordEdit* other = keyAt(keys, [&](const KeyRecordEdit& k) {
            return IsNoKeyID(k.key.keyID) && k.key.cutString.left(5) != ab1->key.cutString.left(5);
        });
        QVERIFY(other);
        // The other key's cell in Patterns.
        const QVariantList cell{s, other->key.page, other->key.position};
        // AB-1 followed by a zero-width space; leftJustified(12) pads it to the stored width of
        // twelve characters.
        const QString twin = QStringLiteral("AB-1\u200B");
        QVERIFY(db.exec(QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND PageNumber = ? AND "
                                       "Position = ?"),
                        QVariantList{twin.leftJustified(12)} + cell));
        // Copies that cell into AllKeys as its register row.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber) SELECT "
                                       "SystemNumber, Label, Cuts, Position, PageNumber FROM Patterns WHERE "
                                       "SystemNumber = ? AND PageNumber = ? AND Position = ?"),
                        cell));
        // The main page shows the key with its twin stored.
        const QList<KeyRecordEdit> shownKeys = WorkstationWrites::ShownKeys(db, s, 150);
        // Read again, so the key as shown comes from a reading taken with the twin already stored.
        ab1 = keyAt(shownKeys, [](const KeyRecordEdit& k) { return k.key.keyID == QLatin1String("AB-1"); });
        QVERIFY(ab1);
        KeyRecordEdit typed = *ab1;
        // The typed ID is the twin's form of the key's own ID.
        typed.key.keyID = twin;
        typed.description = QStringLiteral("Boiler room 1");
        WriteBasis basis = WriteBases::keySave(db, *ab1, typed);
        QStringList said;
        const WriteCounts counts = judged(
            basis, [&] { return WorkstationWrites::saveKeyRecord(db, typed); }, &said);
        // The save must be done with no rule counted against it; the judged lines are printed when
        // it is not.
        QVERIFY2(counts.done == 1, qPrintable(said.join(QLatin1Char('\n'))));
        QVERIFY2(counts.againstRule == 0, qPrintable(said.join(QLatin1Char('\n'))));
    }

    // A key system made under the number of one deleted before is found: the landing of the create names it.
    void systemNumberGivenAgain() {
        Folder f;
        QVERIFY(SoakFolder::makeFolder(f));
        LandingCase c;
        // Used for its store and its c.made; the test builds its own basis below.
        QVERIFY(landingCase(f, QStringLiteral("key system created"), c));
        const int deleted = f.system + 1;
        // The number after the highest is the one a system deleted last had.
        WriteBasis basis;
        // The numbers read before include s + 1, the number the create is expected to hand out
        // again.
        WriteLandings::systemCreated(basis, *f.keys, &c.made, QStringLiteral("Annex"), {f.system, f.system + 1});
        QStringList said;
        const WriteCounts counts = judged(basis, c.store, &said);
        // The store gives the new system the number after the highest, s + 1.
        QCOMPARE(c.made, f.system + 1);
        // Because s + 1 was already among the numbers read, the create counts as misplaced, and
        // the message below names that.
        QCOMPARE(counts.misplaced, qint64(1));
        QVERIFY(said.join(QLatin1Char('\n')).contains(QStringLiteral("a number no key system read before had")));
    }
};

// Generates a main that runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSoakLandings)
#include "tst_soaklandings.moc"
