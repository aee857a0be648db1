/*
 * Turns each workstation write into a call on the program's own stores, and turns each store's
 * answer into one Outcome. The Outcome is Written; Refused with the reason the window would show;
 * Silent, a refusal with no message; Skipped; or Failed, a fault of a file. The Shown* and Open*
 * readers capture what a window displays, including the row as read (RowAsShown). The write
 * functions hand that capture back to the stores, so their "changed meanwhile" checks compare
 * against what was shown. Functions taking a Recordset expect one opened by the matching Open*
 * call and kept open between the read and the write. The "Read at once" functions at the end look
 * up their row and write it immediately.
 */
#include "WorkstationWrites.h"

#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
#include "design/CreateKeySystem.h"
#include "doors/DoorLines.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "holders/UnitEvents.h"
#include "maps/MapLegendStore.h"
#include "maps/MapLists.h"
#include "maps/MapRecords.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"
#include "shell/DataLocationStore.h"
#include "shell/KeySystemCatalog.h"
#include "shell/MapFileLocation.h"
#include "shell/ProgramUserStore.h"

#include <QDateTime>
#include <QSqlQuery>
#include <cmath>
#include <functional>

namespace WorkstationWrites {

namespace {

using D = DoorsTable;
using M = MapTable;

// Each builder pairs a Result with a reason; written() carries none, because a write that landed
// needs no explanation.
Outcome written() {
    return {Result::Written, {}};
}
Outcome refused(const QString& why) {
    return {Result::Refused, why};
}
Outcome failed(const QString& why) {
    return {Result::Failed, why};
}
Outcome skipped(const QString& why) {
    return {Result::Skipped, why};
}
// A store's false: a failure of the file, or a refusal (with the store's reason, or without one).
Outcome fromStore(bool ok, Database& db, const QString& why) {
    if (ok)
        return written();
    // The file's fault is checked before the reason, so a faulted file is never reported as a
    // refusal. For example, ok false with a fault and why "x" gives Failed "x"; with no fault and
    // why empty it gives Silent.
    if (db.lastFault() != DataFault::None)
        return failed(why.isEmpty() ? db.lastError() : why);
    return why.isEmpty() ? Outcome{Result::Silent, {}} : refused(why);
}

// The key rows as the main page reads a key when its cell is clicked.
QList<KeyRecordEdit> keysWhere(Database& db, int system, const QString& where, const QVariantList& values, int limit) {
    QList<KeyRecordEdit> keys;
    // The key system's pin count is read first; a count of zero or below returns no keys without
    // touching Patterns.
    const int pins =
        db.scalar(QStringLiteral("SELECT NumberOfPins FROM KeySystem WHERE SystemID = ?"), {system}).toInt();
    if (pins <= 0)
        return keys;
    // `where` is pasted into the SQL text, so it must be a fixed clause whose placeholders match
    // `values`. The binding order is system, then values, then limit; for example, "Serial = ? AND
    // Position < 150" with {serial} binds {system, serial, 1}.
    const QString select = QStringLiteral("SELECT PageNumber, Position, Cuts, Label, KeyWay, Department, "
                                          "Description FROM Patterns WHERE SystemNumber = ? AND %1 "
                                          "ORDER BY rowid LIMIT ?")
                               .arg(where);
    // Read as the main page reads them: a text stored as broken bytes is kept as those bytes for the save.
    const QVariantList bound = QVariantList{system} + values + QVariantList{limit};
    Database::Rows rows;
    // If selectRows fails, a plain select fills the same Rows by position, so the seven columns
    // must stay in the SELECT list's order.
    if (!db.selectRows(select, bound, rows)) {
        QSqlQuery query = db.select(select, bound);
        while (query.next()) {
            QVector<QVariant> row;
            for (int i = 0; i < 7; ++i)
                row << query.value(i);
            rows.values << row;
        }
    }
    for (const QVector<QVariant>& row : std::as_const(rows.values)) {
        // A row whose cuts DecodeText cannot decode is dropped, so the list can hold fewer than
        // `limit` keys.
        QString cuts = row[2].toString();
        if (!DecodeText(cuts))
            continue;
        KeyRecordEdit e;
        e.key.systemNumber = system;
        e.key.page = row[0].toInt();
        e.key.position = row[1].toInt();
        e.key.cutString = cuts;
        // Label, KeyWay and Department lose trailing blanks as the page shows them, while
        // Description keeps its shown text as is; today is stamped with the current short date.
        e.key.keyID = TrimTrailingBlanks(StoredValue::shownText(row[3]));
        e.key.keyWay = TrimTrailingBlanks(StoredValue::shownText(row[4]));
        e.key.today = TodayShortDate();
        e.numPins = pins;
        e.department = TrimTrailingBlanks(StoredValue::shownText(row[5]));
        e.description = StoredValue::shownText(row[6]);
        // shown keeps the four raw stored values, which may be byte arrays, so the save compares
        // against exactly what was read rather than the trimmed texts.
        e.shown = {row[3], row[4], row[5], row[6], true};
        keys << e;
    }
    return keys;
}

Outcome saveKey(Database& db, const KeyRecordEdit& edit) {
    // KeyIDTaken gets a fixed message. ChangedMeanwhile and KeyIDInUse give the store's message,
    // or Silent when there is none. Failed, or any value the switch does not list, falls through
    // to Failed with the store's error.
    const KeySaveOutcome outcome = SaveKeyRecordRows(db, edit);
    switch (outcome.result) {
    case KeySaveResult::Saved:
        return written();
    case KeySaveResult::KeyIDTaken:
        return refused(QStringLiteral("That Key Label is unavailable"));
    case KeySaveResult::ChangedMeanwhile:
    case KeySaveResult::KeyIDInUse:
        return outcome.error.isEmpty() ? Outcome{Result::Silent, {}} : refused(outcome.error);
    case KeySaveResult::Failed:
        break;
    }
    return failed(outcome.error);
}

double doorIDOf(Database& db, int system, const QString& label) {
    // The label is compared after rtrim, so trailing blanks stored in DoorLabel do not hide a
    // door. Callers treat a result of 0 as no such door.
    return db
        .scalar(QStringLiteral("SELECT DoorID FROM Doors WHERE SystemNumber = ? AND rtrim(DoorLabel) = ?"),
                {system, label})
        .toDouble();
}

int idOf(const Recordset& rs, const QString& field) {
    // Recordset numbers come back as doubles and are rounded to the nearest integer, so 12.9999
    // becomes 13 instead of 12.
    return int(std::llround(rs.number(field)));
}

} // namespace

QList<KeyRecordEdit> ShownKeys(Database& db, int system, int limit) {
    // Only positions under 150 are read, at most `limit` rows, in rowid order.
    return keysWhere(db, system, QStringLiteral("Position < 150"), {}, limit);
}

QList<ShownDoor> ShownDoors(Recordset& doors) {
    QList<ShownDoor> shown;
    // An empty recordset returns before moveFirst. Otherwise the loop leaves the cursor at eof, so
    // a caller that needs a current row must move to it again.
    if (doors.recordCount() < 1)
        return shown;
    for (doors.moveFirst(); !doors.eof(); doors.moveNext()) {
        ShownDoor door;
        door.doorID = doors.number(D::DoorID);
        door.label = TrimTrailingBlanks(doors.text(D::DoorLabel));
        door.keyID = TrimTrailingBlanks(doors.text(D::CutsLabel));
        door.texts = {doors.text(D::DoorDescription), doors.text(D::DoorLocation), doors.text(D::Text1),
                      doors.text(D::Text2)};
        door.row = DoorRowAsShown(doors);
        // A door counts as keyed only when Sing2 is exactly 1; any other value is unkeyed.
        door.keyed = doors.integer(D::Sing2) == 1;
        door.crossKeyed = doors.boolean(D::Crosskeyed);
        shown << door;
    }
    return shown;
}

QList<ShownMap> ShownMaps(Recordset& maps) {
    QList<ShownMap> shown;
    if (maps.recordCount() < 1)
        return shown;
    for (maps.moveFirst(); !maps.eof(); maps.moveNext())
        shown << ShownMap{idOf(maps, M::MapID), TrimTrailingBlanks(MapText::ShownName(maps.text(M::MapName))),
                          idOf(maps, M::MapParentID), maps.value(M::MapName)};
    return shown;
}

QList<ShownUnit> ShownUnits(Database& db, int system) {
    QList<ShownUnit> units;
    // Read as the unit lists read them: an ID stored as broken bytes is kept as those bytes.
    Database::Rows rows;
    // The LEFT JOIN keeps a unit with no holder, whose assignment columns come back null (rowid
    // reads as 0). The WHERE admits units without '*' plus those whose ID ends in ReturnedSuffix.
    // If the read fails, the list is empty.
    if (!db.selectRows(QStringLiteral("SELECT k.KeyID, k.UnitID, a.rowid, a.UserID, k.rowid, k.UnitIDNumber, "
                                      "a.KeyID, a.UnitID FROM KeyUnit k LEFT JOIN UsertoUnit a ON "
                                      "a.SystemNumber = k.SystemNumber AND a.KeyID = k.KeyID AND "
                                      "a.UnitID = k.UnitID WHERE k.SystemNumber = ? AND (k.UnitID NOT LIKE '%*%' OR "
                                      "k.UnitID LIKE ?)"),
                       {system, QStringLiteral("%") + ReturnedSuffix}, rows))
        return units;
    // asRead is built from columns 4, 5, 1 and 0 in this field order. heldAsRead takes columns 2,
    // 6, 7 and 3 in the order of KeyUnits::AssignmentFields, so each list must stay aligned with
    // its field names.
    const QStringList unitFields{QStringLiteral("rowid"), QStringLiteral("UnitIDNumber"), QStringLiteral("UnitID"),
                                 QStringLiteral("KeyID")};
    for (const QVector<QVariant>& q : std::as_const(rows.values))
        units << ShownUnit{
            TrimTrailingBlanks(StoredValue::shownText(q.value(0))),
            StoredValue::shownText(q.value(1)),
            q.value(2).toLongLong(),
            StoredValue::shownText(q.value(3)),
            RowAsShown::fromRecord(unitFields, {q.value(4), q.value(5), q.value(1), q.value(0)}),
            RowAsShown::fromRecord(KeyUnits::AssignmentFields, {q.value(2), q.value(6), q.value(7), q.value(3)})};
    return units;
}

QVariant UnitGivenAgain(const QVariant& storedUnit) {
    // A byte-array ID stays bytes, and one trailing ReturnedSuffix is cut off, so broken bytes
    // survive the round trip. An ID without the suffix is returned unchanged.
    if (storedUnit.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = storedUnit.toByteArray();
        const QByteArray suffix = ReturnedSuffix.toUtf8();
        return bytes.endsWith(suffix) ? bytes.chopped(suffix.size()) : bytes;
    }
    return WithoutReturnedSuffix(storedUnit.toString());
}

QList<ShownProgramUser> ShownProgramUsers(Database& sysinfo) {
    QList<ShownProgramUser> shown;
    // Each store entry is kept as a ShownProgramUser, the state the user window would compare a
    // later save against.
    for (const ProgramUserStore::Entry& entry : ProgramUserStore(sysinfo).users())
        shown << entry;
    return shown;
}

QMap<QString, QList<RowAsShown>> ShownUnitsByKey(Database& db, int system) {
    QMap<QString, QList<RowAsShown>> units;
    // The key IDs are collected before unitListsOf runs, so the DISTINCT query is finished first.
    QSqlQuery q = db.select(QStringLiteral("SELECT DISTINCT KeyID FROM KeyUnit WHERE SystemNumber = ?"), {system});
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    // Lists are read with the stored, untrimmed key but filed under the trimmed one. Two stored
    // keys that differ only in trailing blanks land on one entry, and the later one replaces the
    // earlier.
    for (const QString& key : std::as_const(keys))
        units[TrimTrailingBlanks(key)] = KeyUnits::unitListsOf(db, system, key).rows;
    return units;
}

ShownCompanyInfo ShownCompany(Database& db) {
    Recordset rows;
    // If the table cannot be opened or holds no row, a default ShownCompanyInfo is returned.
    // Otherwise the first row gives both the details and the row as read.
    if (!rows.open(db, CompanyInfoTable::Table) || rows.recordCount() < 1)
        return {};
    rows.moveFirst();
    return {ReadCompanyDetails(rows), RowAsShown::fromRecordset(rows)};
}

bool OpenDoors(Database& db, int system, Recordset& doors) {
    // The doors recordset holds only this system's rows. The same recordset is what the door
    // writes below take and may requery.
    return doors.open(db, D::Table, QStringLiteral("%1 = ?").arg(D::SystemNumber), {system});
}

bool OpenMaps(Database& mapDB, int system, Recordset& maps) {
    return maps.open(mapDB, M::Table, QStringLiteral("%1 = ?").arg(M::SystemNumber), {system});
}

bool OpenLegend(Database& db, int system, Recordset& legend) {
    return MapLegendStore::Open(db, system, legend);
}

bool OpenSettings(Database& settings, Recordset& rows) {
    // The settings recordset opens the whole SystemInfo table unfiltered.
    return rows.open(settings, SystemInfoTable::Table);
}

// Keys.

Outcome saveKeyID(Database& db, KeyRecordEdit shown, const QString& keyID) {
    // `shown` is taken by value, so only the copy gets the new label; the rest of the edit stays
    // as the window read it.
    shown.key.keyID = keyID;
    return saveKey(db, shown);
}

Outcome describeKey(Database& db, KeyRecordEdit shown, const QString& description, const QString& department) {
    shown.description = description;
    // The department is upper-cased before the save, as the window stores it.
    shown.department = department.toUpper();
    return saveKey(db, shown);
}

Outcome saveKeyRecord(Database& db, const KeyRecordEdit& typed) {
    return saveKey(db, typed);
}

// Units.

Outcome issueUnit(Database& db, int system, const QString& keyID, const QString& unit,
                  const QList<RowAsShown>& shownUnits) {
    // A single unit is an issue range with an empty last unit.
    return issueUnits(db, system, keyID, unit, {}, shownUnits);
}

Outcome issueUnits(Database& db, int system, const QString& keyID, const QString& first, const QString& last,
                   const QList<RowAsShown>& shownUnits) {
    // Issued is written and Failed is a file failure. Every other kind is Silent, or refused with
    // the store's message.
    const KeyUnits::IssueOutcome outcome = KeyUnits::issue(db, system, KeyIDText(keyID), first, last, shownUnits);
    using K = KeyUnits::IssueOutcome::Kind;
    if (outcome.kind == K::Issued)
        return written();
    if (outcome.kind == K::Failed)
        return failed(outcome.error);
    // The window says nothing of a unit the key has already.
    return outcome.error.isEmpty() ? Outcome{Result::Silent, {}} : refused(outcome.error);
}

Outcome assignUnit(Database& db, int system, const QString& keyID, const RowAsShown& unit, const QVariant& userID,
                   const RowAsShown& holder) {
    QString why;
    // The assignment is dated today. `holder` is the assignment row as read, so the store can see
    // whether it changed meanwhile.
    const KeyUnits::AssignOutcome outcome =
        KeyUnits::assign(db, system, KeyIDText(keyID), unit, userID, QDate::currentDate(), &why, holder);
    using A = KeyUnits::AssignOutcome;
    switch (outcome) {
    case A::Assigned:
        return written();
    case A::Failed:
        // Failed reports the database's last error, not the store's reason.
        return failed(db.lastError());
    case A::AlreadyHeld:
        // The window shows the lists again and says nothing unless the store says why.
        break;
    case A::NoSuchUser:
        // A missing user is always a refusal, with a fixed prompt when the store gives no reason.
        return refused(why.isEmpty() ? QStringLiteral("Select Key Holder") : why);
    case A::UnitGone:
    case A::ChangedMeanwhile:
        break;
    }
    return why.isEmpty() ? Outcome{Result::Silent, {}} : refused(why);
}

Outcome deleteUnit(Database& db, int system, const ShownUnit& unit) {
    // The unit as the list showed it, found by its stored bytes.
    QString why;
    const bool ok = KeyUnits::removeUnit(db, system, KeyIDText(unit.keyID), unit.asRead, &why);
    return fromStore(ok, db, why);
}

Outcome returnUnit(Database& db, int system, const ShownUnit& held, bool lost, const QString& note) {
    UnitEvents::Event event;
    // lost flips isReturn, so a lost unit records a non-return event for the same assignment.
    // heldAsRead lets the store answer Stale when the holding changed since the list was read.
    event.isReturn = !lost;
    event.keyID = KeyIDText(held.keyID);
    event.assignment = held.heldAsRead;
    event.note = note;
    event.loggedUser = QStringLiteral("Workstation");
    event.when = QDateTime::currentDateTime();
    QString why;
    const UnitEvents::Outcome outcome = UnitEvents::record(db, system, event, &why);
    if (outcome == UnitEvents::Outcome::Recorded)
        return written();
    if (outcome == UnitEvents::Outcome::Stale)
        return why.isEmpty() ? Outcome{Result::Silent, {}} : refused(why);
    // Any outcome other than Recorded or Stale counts as a file failure.
    return failed(db.lastError());
}

// Key users and departments.

namespace {

// What a key user save wrote, or why it wrote nothing.
Outcome fromKeyUserSave(const KeyUserRecords::SaveOutcome& outcome) {
    // The checks run in order: written, then a taken ID, then a change meanwhile. Anything left is
    // a failure carrying the store's error.
    if (outcome.written)
        return written();
    if (outcome.idTaken)
        return refused(QStringLiteral("user ID taken"));
    if (outcome.changedMeanwhile)
        return outcome.error.isEmpty() ? Outcome{Result::Silent, {}} : refused(outcome.error);
    return failed(outcome.error);
}

} // namespace

Outcome saveKeyUser(Database& db, int system, const QString& userID, const QString& lastname,
                    const QString& department) {
    KeyUserRecord user;
    // A new key user gets only an ID, last name and department; every other field keeps its
    // default.
    user.userIDNumber = userID;
    user.lastname = lastname;
    user.department = department;
    return fromKeyUserSave(KeyUserRecords::add(db, system, user));
}

Outcome editKeyUser(Database& db, int system, const KeyUserRecord& shown, const QString& workPhone,
                    const QString& department) {
    // The edit is a copy of the shown record with two fields replaced. Both versions go to save so
    // it can check the stored row still matches `shown`.
    KeyUserRecord user = shown;
    user.workPhone = workPhone;
    user.department = department;
    return fromKeyUserSave(KeyUserRecords::save(db, system, shown, user));
}

Outcome deleteKeyUser(Database& db, int system, const KeyUserRecord& shown) {
    QString changed;
    const KeyUserRecords::DeleteOutcome outcome = KeyUserRecords::remove(db, system, shown, &changed);
    if (outcome == KeyUserRecords::DeleteOutcome::Deleted)
        return written();
    if (outcome == KeyUserRecords::DeleteOutcome::Failed)
        return failed(db.lastError());
    // HoldsKeys without a message gets a fixed text. With a message, that message is the refusal;
    // any other outcome is Silent or refused with the store's text.
    if (outcome == KeyUserRecords::DeleteOutcome::HoldsKeys && changed.isEmpty())
        return refused(QStringLiteral("User has keys, can't be deleted!"));
    return changed.isEmpty() ? Outcome{Result::Silent, {}} : refused(changed);
}

Outcome renameDepartment(Database& db, int system, const RowAsShown& listed, const QString& to) {
    QString changed;
    const bool ok = DepartmentNames::rename(db, system, listed, to, &changed);
    // `changed` carries the store's reason when the listed department no longer matches; fromStore
    // turns false into Failed, Refused or Silent.
    return fromStore(ok, db, changed);
}

Outcome deleteDepartment(Database& db, int system, const RowAsShown& listed) {
    QString changed;
    const bool ok = DepartmentNames::remove(db, system, listed, &changed);
    return fromStore(ok, db, changed);
}

// Doors.

Outcome addDoor(Database& db, int system, const QString& label, const QString& hardware) {
    // sequence is a local the save may fill and is then dropped. typedAsNew marks the door as
    // typed in, not read.
    double sequence = 0;
    DoorFields door;
    door.label = label;
    door.hardware = hardware;
    door.typedAsNew = true;
    const DoorSaveOutcome outcome = SaveDoorRecord(db, system, sequence, door, QDate::currentDate());
    if (outcome.written)
        return written();
    // It is a refusal only when there is a message and one of the three stale flags is set.
    // Otherwise fromStore(false) makes it Failed on a file fault, else refused with the message or
    // Silent.
    if (!outcome.error.isEmpty() && (outcome.storedMeanwhile || outcome.doorGone || outcome.changedMeanwhile))
        return refused(outcome.error);
    return fromStore(false, db, outcome.error);
}

namespace {

// The door window's Save of a door it showed, through the doors recordset it keeps open.
Outcome saveShownDoor(Database& db, int system, Recordset& doors, const DoorFields& fields) {
    double sequence = 0;
    const DoorSaveOutcome outcome = SaveDoorRecord(db, system, sequence, fields, QDate::currentDate(), &doors);
    // The requery runs before the result is checked, so the open recordset is re-read whenever the
    // store marks it stale, even after a write that landed.
    if (outcome.doorsStale)
        doors.requery();
    if (outcome.written)
        return written();
    if (!outcome.error.isEmpty() && (outcome.storedMeanwhile || outcome.doorGone || outcome.changedMeanwhile))
        return refused(outcome.error);
    return fromStore(false, db, outcome.error);
}

} // namespace

Outcome editDoorTexts(Database& db, int system, Recordset& doors, const ShownDoor& shown, const QString& description,
                      const QString& location) {
    // Only description and location come from the caller. Hardware and the keyed flags stay as
    // shown, and doorID with the shown row lets the store detect a change meanwhile.
    DoorFields fields;
    fields.label = shown.label;
    fields.description = description;
    fields.location = location;
    fields.hardware = shown.texts.hardware;
    fields.hardwareDetails = shown.texts.hardwareDetails;
    fields.doorID = shown.doorID;
    fields.shown = shown.row;
    fields.keyed = shown.keyed;
    fields.crossKeyed = shown.crossKeyed;
    return saveShownDoor(db, system, doors, fields);
}

// Everything is kept as shown except the cross-keyed flag, so this save differs from the shown
// door in that one field.
Outcome markDoorCrossKeyed(Database& db, int system, Recordset& doors, const ShownDoor& shown, bool crossKeyed) {
    DoorFields fields;
    fields.label = shown.label;
    fields.description = shown.texts.description;
    fields.location = shown.texts.location;
    fields.hardware = shown.texts.hardware;
    fields.hardwareDetails = shown.texts.hardwareDetails;
    fields.doorID = shown.doorID;
    fields.shown = shown.row;
    fields.keyed = shown.keyed;
    fields.crossKeyed = crossKeyed;
    return saveShownDoor(db, system, doors, fields);
}

Outcome keyDoor(Database& db, int system, Recordset& doors, double doorID, const QString& keyID) {
    QString error;
    // The door row is taken from the open recordset, so the store compares against what that
    // recordset last read, not the current file.
    const bool ok = SetDoorKey(db, doors, system, DoorRowAsShown(doors, doorID), KeyIDText(keyID), &error);
    return fromStore(ok, db, error);
}

Outcome crossKeyDoor(Database& db, int system, const ShownDoor& door, const std::array<QString, 6>& keyIDs) {
    std::array<QString, 6> stored;
    // Empty slots stay empty rather than being converted to the stored key form.
    for (size_t i = 0; i < keyIDs.size(); ++i)
        stored[i] = keyIDs[i].isEmpty() ? QString() : KeyIDText(keyIDs[i]);
    QString error;
    // The cross-key window reads the door's cross-keying as it opens.
    const CrossKeyedKeys shownKeys = ReadCrossKeyedKeys(db, system, DoorIDText(door.doorID));
    // The store gets both the door row and the cross-keying just read, so a change to either since
    // the window opened can stop the save.
    const bool ok = SaveCrossKeyedKeys(db, system, door.row, shownKeys, stored, &error);
    return fromStore(ok, db, error);
}

Outcome deleteDoor(Database& db, int system, Recordset& doors, double doorID) {
    QString error;
    const bool ok = DeleteDoorRecord(db, system, DoorRowAsShown(doors, doorID), &error, &doors);
    return fromStore(ok, db, error);
}

Outcome renameHardware(Database& db, int system, const HardwareType& shown, const QString& to) {
    QString error;
    // RenameHardware returns a count, and only a negative count is a failure; renaming nothing
    // still counts as written.
    const int renamed = RenameHardware(db, shown, to, false, system, &error);
    return fromStore(renamed >= 0, db, error);
}

// Maps.

namespace {

// A store of the map window, which holds the key system in the key-system file `keySystems` (none: the program's own)
// while it writes the map file: a failure of either file is the file's, not a refusal.
Outcome fromMapStore(bool ok, Database& mapDB, const QString& why, Database* keySystems = nullptr) {
    // Without an explicit file, the shared key-system file is checked; if that is null too, only
    // the map file's fault counts.
    if (!keySystems)
        keySystems = Shared().KeySystemDB.get();
    // The key-system file's fault is checked before the map file's, so a failure there is never
    // reported as a refusal.
    if (!ok && keySystems && keySystems->lastFault() != DataFault::None)
        return failed(why.isEmpty() ? keySystems->lastError() : why);
    return fromStore(ok, mapDB, why);
}

} // namespace

Outcome makeMap(Database& mapDB, Recordset& maps, Database& db, int system, const QString& name, const QString& path,
                int parentID, double x, double y, int* mapID) {
    MapRecords::NewMap map;
    // The stored name is built from the typed name and the system number, not stored as typed.
    map.storedName = MapText::StoredName(name, system);
    map.path = path;
    map.parentID = parentID;
    map.parentX = x;
    map.parentY = y;
    map.systemNumber = system;
    QString error;
    const int made = MapRecords::Add(mapDB, maps, db, map, &error);
    // mapID is set to whatever Add returned, even when it failed; the write counts only when that
    // value is above 0.
    if (mapID)
        *mapID = made;
    return fromMapStore(made > 0, mapDB, error, &db);
}

Outcome linkChildMap(Database& mapDB, Recordset& maps, int child, int parent, double x, double y) {
    QString error;
    const bool ok = MapRecords::SetParent(mapDB, maps, child, parent, x, y, &error);
    return fromMapStore(ok, mapDB, error);
}

Outcome removeParentLink(Database& mapDB, Recordset& maps, int mapID) {
    QString error;
    const bool ok = MapRecords::RemoveParent(mapDB, maps, mapID, &error);
    return fromMapStore(ok, mapDB, error);
}

Outcome linkFloors(Database& mapDB, Recordset& maps, int lower, int upper) {
    QString error;
    const bool ok = MapRecords::LinkFloors(mapDB, maps, lower, upper, &error);
    return fromMapStore(ok, mapDB, error);
}

Outcome deleteMap(Database& mapDB, Recordset& maps, Database& db, Recordset& doors, int mapID) {
    QString error;
    // The key-system file and doors recordset go along so the delete can reach door rows placed on
    // the map.
    const bool ok = MapRecords::Delete(mapDB, maps, &db, doors, mapID, &error);
    return fromMapStore(ok, mapDB, error, &db);
}

RowAsShown ShownLogGrid::rowAsShown(int row) const {
    // With no model, or a row outside the model, the result is an empty RowAsShown. So is a row
    // with a null key, or a key missing from `rows`.
    if (!model || row < 0 || row >= model->rowCount())
        return {};
    const QVariant key = model->keyAsRead(row);
    return key.isNull() ? RowAsShown() : rows.value(key.toLongLong());
}

bool OpenLogGrid(Database& db, int system, const QString& table, ShownLogGrid& grid) {
    // A new model replaces any previous one, and `rows` is filled by Read for the later staleness
    // checks.
    grid.model = std::make_unique<LogTableModel>(db.connection(), table, system);
    return LogGridStore::Read(db, *grid.model, grid.rows);
}

int TypeLogRow(ShownLogGrid& grid, int row, const QString& report, const QString& keyID, const QString& unitID) {
    LogTableModel& model = *grid.model;
    const auto type = [&](int at, const QString& field, const QString& text) {
        return model.setData(model.index(at, model.fieldIndex(field)), text);
    };
    // A negative row appends a new row with fixed Date and Time texts plus the key and unit. Any
    // setData failure returns -1, while an existing row gets only its Report changed.
    if (row < 0) {
        row = model.rowCount();
        if (!model.insertRow(row) || !type(row, QStringLiteral("Date"), QStringLiteral("12/14/2026")) ||
            !type(row, QStringLiteral("Time"), QStringLiteral("09:30:00")) ||
            !type(row, QStringLiteral("KeyID"), keyID) || !type(row, QStringLiteral("UnitID"), unitID))
            return -1;
    }
    return type(row, QStringLiteral("Report"), report) ? row : -1;
}

Outcome sendLogGrid(Database& db, ShownLogGrid& grid, int removing) {
    const LogGridStore::Sent sent =
        LogGridStore::Send(db, *grid.model, grid.rows, removing, QStringLiteral("The changes could not be sent"));
    // Any send that did not land reverts the model, so a failed or refused send never leaves typed
    // edits pending for the next one.
    if (sent.written)
        return written();
    // The user drops what was typed; the grid still shows the rows as read.
    grid.model->revertAll();
    // A file fault is Failed; otherwise the store's message is the refusal, or Silent when it is
    // empty.
    if (sent.fileFault)
        return failed(sent.message);
    return sent.message.isEmpty() ? Outcome{Result::Silent, {}} : refused(sent.message);
}

Outcome saveDoorTarget(Database& db, Recordset& doors, Database& mapDB, const ShownDoor& door, const ShownMap& map,
                       double x, double y, qint32 color) {
    MapLists::Target target;
    // The door ID is rounded to an integer for the target row.
    target.doorID = qint64(std::llround(door.doorID));
    target.mapID = map.mapID;
    target.mapName = map.name;
    target.x = x;
    target.y = y;
    target.color = color;
    target.door = door.row;
    QString error;
    const bool ok = MapLists::SaveTarget(db, doors, &mapDB, target, &error);
    // The map file is read too: its failure is the file's, not a refusal.
    if (!ok && mapDB.lastFault() != DataFault::None)
        return failed(error.isEmpty() ? mapDB.lastError() : error);
    // Once the map file shows no fault, the key-system file decides between Failed, Refused and
    // Silent.
    return fromStore(ok, db, error);
}

// Program users.

namespace {

Outcome fromProgramUserSave(ProgramUserStore& store, ProgramUserStore::SaveResult result) {
    using S = ProgramUserStore::SaveResult;
    // Changed and Added both count as written. The two stale results use the store's own refusal,
    // and the three field checks share one message.
    switch (result) {
    case S::Changed:
    case S::Added:
        return written();
    case S::ChangedMeanwhile:
    case S::DeletedMeanwhile:
        return refused(store.refusal());
    case S::NameNotUnique:
        return refused(QStringLiteral("the name is taken"));
    case S::LastPermissionsHolder:
        return refused(QStringLiteral("the last holder of the permissions right keeps it"));
    case S::PasswordMismatch:
    case S::PlaceholderName:
    case S::PasswordTooShort:
        return refused(QStringLiteral("the fields were not accepted"));
    case S::Failed:
        break;
    }
    return failed(store.lastError());
}

} // namespace

Outcome saveProgramUser(Database& sysinfo, const ShownProgramUser& shown, const QString& name,
                        const ProgramUserRights& rights) {
    ProgramUserStore store(sysinfo);
    ProgramUserStore::Change change;
    // Only the name and rights are set; the store checks the shown entry against the stored one
    // before applying the change.
    change.userName = name;
    change.rights = rights;
    return fromProgramUserSave(store, store.save(shown, change));
}

Outcome addProgramUser(Database& sysinfo, const QString& name, const QString& password, int* savedId) {
    ProgramUserStore store(sysinfo);
    ProgramUserStore::Change change;
    change.userName = name;
    change.password = password;
    change.confirmation = password;
    // The confirmation is the same text as the password, and the new user gets only the RunReports
    // right.
    change.rights.RunReports = true;
    return fromProgramUserSave(store, store.add(change, savedId));
}

Outcome deleteProgramUser(Database& sysinfo, const ShownProgramUser& shown) {
    ProgramUserStore store(sysinfo);
    // NotFound and DeletedMeanwhile share the store's refusal text; Failed, or any value the
    // switch does not list, reaches the failure below.
    switch (store.remove(shown)) {
    case ProgramUserStore::DeleteResult::Deleted:
        return written();
    case ProgramUserStore::DeleteResult::Protected:
        return refused(QStringLiteral("the administrator is kept"));
    case ProgramUserStore::DeleteResult::NotFound:
    case ProgramUserStore::DeleteResult::DeletedMeanwhile:
        // The user was changed or deleted at the other workstation: the window says so with this message.
        return refused(store.refusal());
    case ProgramUserStore::DeleteResult::LastPermissionsHolder:
        return refused(QStringLiteral("the last holder of the permissions right is kept"));
    case ProgramUserStore::DeleteResult::Failed:
        break;
    }
    return failed(store.lastError());
}

// Company information.

Outcome saveCompany(Database& db, const ShownCompanyInfo& shown, const CompanyDetails& typed) {
    // The pointers are compared, so any other Database fails before anything is written.
    if (Shared().KeySystemDB.get() != &db)
        return failed(QStringLiteral("the company information is saved only in the program's own key-system file"));
    QString error;
    bool changedMeanwhile = false;
    const bool ok = SaveCompanyDetails(typed, shown.asRead, &error, &changedMeanwhile);
    // A change meanwhile is always a refusal, even with an empty message, never Silent.
    if (!ok && changedMeanwhile)
        return refused(error);
    return fromStore(ok, db, error);
}

// The map legend.

Outcome openLegendRow(Database& db, int system, Recordset& legend) {
    QString error;
    // Making sure the legend row exists counts as a write. On failure the legend is re-read, and
    // only the deleted-system message counts as a refusal; any other error is a failure.
    if (MapLegendStore::EnsureRow(db, system, legend, &error))
        return written();
    legend.requery();
    if (error == DeletedSystemMessage())
        return refused(error);
    return failed(error);
}

QStringList LegendTexts(Recordset& legend) {
    return MapLegendStore::ShownTexts(legend);
}

Outcome saveLegend(Database& db, Recordset& legend, const RowAsShown& system, const std::array<QString, 8>& texts) {
    QString message;
    switch (MapLegendStore::Save(db, legend, system, texts, &message)) {
    case MapLegendStore::SaveResult::Saved:
        return written();
    case MapLegendStore::SaveResult::NoRow:
        // Without a legend row nothing is tried, so the write is skipped rather than refused.
        return skipped(QStringLiteral("no legend row"));
    case MapLegendStore::SaveResult::ChangedMeanwhile:
    case MapLegendStore::SaveResult::SystemDeleted:
        return refused(message);
    case MapLegendStore::SaveResult::Failed:
        break;
    }
    return failed(message);
}

// Data-location settings.

DataLocation ShownDataLocation(Recordset& rows) {
    return DataLocationStore::Shown(rows);
}

QStringList DataLocationValues(Recordset& rows) {
    // An empty recordset gives an empty list. Otherwise six values come in a fixed order, with the
    // two flags as "0" or "1".
    if (rows.recordCount() < 1)
        return {};
    const DataLocation shown = ShownDataLocation(rows);
    return {shown.dataFile,       QString::number(int(shown.networked)), shown.personnelFile,
            shown.personnelTable, QString::number(int(shown.personnel)), shown.mapFolder};
}

Outcome saveDataLocation(Database& settings, Recordset& rows, const DataLocation& typed) {
    // An unopened recordset is skipped, since there is no shown state to compare against.
    if (!rows.isOpen())
        return skipped(QStringLiteral("the settings were not read"));
    QString message;
    switch (DataLocationStore::Save(settings, rows, typed, &message)) {
    case DataLocationStore::SaveResult::Saved:
        return written();
    case DataLocationStore::SaveResult::ChangedMeanwhile:
        return refused(message);
    case DataLocationStore::SaveResult::Failed:
        break;
    }
    return failed(message);
}

// Key systems.

Outcome deleteSystem(Database& db, int system, const QStringList& mapFiles) {
    QString error;
    // The map files are handed to the delete along with the system number; the result goes through
    // fromStore.
    const bool ok = DeleteKeySystem(db, system, mapFiles, &error);
    return fromStore(ok, db, error);
}

Outcome createSystem(Database& db, const QString& name, int* system) {
    NewSystemDefinition d;
    // Every field but the name is fixed, so each created system shares one definition.
    d.permCreateSystem = true;
    d.systemName = name;
    d.systemAddress = QStringLiteral("1 College Road");
    d.lockBrand = QStringLiteral("Arrow");
    d.minimumPin = QStringLiteral("0");
    d.maximumPin = QStringLiteral("9");
    d.increment = QStringLiteral("2");
    d.numberOfPins = QStringLiteral("5");
    d.safetyFactor = QStringLiteral("7");
    d.masterKey = QStringLiteral("24682");
    const CreateOutcome outcome = CreateKeySystem(db, d);
    // *system is set even when nothing was created. Without a file fault, the outcome is a refusal
    // with the creator's message.
    if (system)
        *system = outcome.systemID;
    if (outcome.created)
        return written();
    return db.lastFault() == DataFault::None ? refused(outcome.message) : failed(outcome.message);
}

// Read at once.

Outcome giveKeyID(Database& db, int system, int serial, const QString& keyID) {
    const QList<KeyRecordEdit> keys =
        keysWhere(db, system, QStringLiteral("Serial = ? AND Position < 150"), {serial}, 1);
    return keys.isEmpty() ? skipped(QStringLiteral("no such key")) : saveKeyID(db, keys.first(), keyID);
}

Outcome renameKey(Database& db, int system, const QString& from, const QString& to) {
    // The lookup matches the trimmed label at any position and writes the first key found.
    const QList<KeyRecordEdit> keys = keysWhere(db, system, QStringLiteral("rtrim(Label) = ?"), {from}, 1);
    return keys.isEmpty() ? skipped(QStringLiteral("no such key")) : saveKeyID(db, keys.first(), to);
}

Outcome describeKey(Database& db, int system, const QString& keyID, const QString& description,
                    const QString& department) {
    const QList<KeyRecordEdit> keys = keysWhere(db, system, QStringLiteral("rtrim(Label) = ?"), {keyID}, 1);
    return keys.isEmpty() ? skipped(QStringLiteral("no such key"))
                          : describeKey(db, keys.first(), description, department);
}

Outcome keyDoor(Database& db, int system, const QString& label, const QString& keyID) {
    // A fresh doors recordset is opened just before the write, so the row the store checks is read
    // at once.
    const double doorID = doorIDOf(db, system, label);
    if (doorID == 0)
        return skipped(QStringLiteral("no such door"));
    Recordset doors;
    if (!OpenDoors(db, system, doors))
        return failed(doors.lastError());
    return keyDoor(db, system, doors, doorID, keyID);
}

Outcome crossKeyDoor(Database& db, int system, const QString& label, const QString& first, const QString& second) {
    const double doorID = doorIDOf(db, system, label);
    if (doorID == 0)
        return skipped(QStringLiteral("no such door"));
    Recordset doors;
    if (!OpenDoors(db, system, doors))
        return failed(doors.lastError());
    ShownDoor door;
    door.doorID = doorID;
    door.label = label;
    door.row = DoorRowAsShown(doors, doorID);
    // Only the first two cross-key slots are filled; the other four are left empty.
    return crossKeyDoor(db, system, door, {first, second, QString(), QString(), QString(), QString()});
}

Outcome deleteDoor(Database& db, int system, const QString& label) {
    const double doorID = doorIDOf(db, system, label);
    if (doorID == 0)
        return skipped(QStringLiteral("no such door"));
    Recordset doors;
    if (!OpenDoors(db, system, doors))
        return failed(doors.lastError());
    return deleteDoor(db, system, doors, doorID);
}

} // namespace WorkstationWrites
