#include "WorkstationWrites.h"

#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "common/TextEncoder.h"
#include "design/CreateKeySystem.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "holders/UnitEvents.h"
#include "mainpage/KeyRecordSave.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/KeySystemCatalog.h"

#include <QDateTime>
#include <QSqlQuery>

namespace WorkstationWrites {

namespace {

Outcome written() {
    return {Result::Written, {}};
}
Outcome refused(const QString& why) {
    return {Result::Refused, why};
}
Outcome failed(const QString& why) {
    return {Result::Failed, why};
}
// A store's false: refused when the store said why without a failure of the file.
Outcome fromStore(bool ok, Database& db, const QString& why) {
    if (ok)
        return written();
    return db.lastFault() == DataFault::None && !why.isEmpty() ? refused(why) : failed(why + db.lastError());
}

// A key as the main page shows it when its cell is clicked.
struct ShownKey {
    bool found = false;
    KeyRecordEdit edit;
};

ShownKey keyWhere(Database& db, int system, const QString& where, const QVariant& value) {
    ShownKey shown;
    QSqlQuery row = db.select(QStringLiteral("SELECT PageNumber, Position, Cuts, Label, KeyWay, Department, "
                                             "Description FROM Patterns WHERE SystemNumber = ? AND %1 "
                                             "ORDER BY rowid LIMIT 1")
                                  .arg(where),
                              {system, value});
    if (!row.next())
        return shown;
    const int pins =
        db.scalar(QStringLiteral("SELECT NumberOfPins FROM KeySystem WHERE SystemID = ?"), {system}).toInt();
    QString cuts = row.value(2).toString();
    if (pins <= 0 || !DecodeText(cuts))
        return shown;
    KeyRecordEdit& e = shown.edit;
    e.key.systemNumber = system;
    e.key.page = row.value(0).toInt();
    e.key.position = row.value(1).toInt();
    e.key.cutString = cuts;
    e.key.keyID = TrimTrailingBlanks(row.value(3).toString());
    e.key.keyWay = TrimTrailingBlanks(row.value(4).toString());
    e.key.today = TodayShortDate();
    e.numPins = pins;
    e.oldKeyID = e.key.keyID;
    e.department = TrimTrailingBlanks(row.value(5).toString());
    e.description = row.value(6).toString();
    e.shown = KeyRecordShown{e.key.keyID, e.key.keyWay, e.department, e.description};
    shown.found = true;
    return shown;
}

Outcome saveKey(Database& db, const KeyRecordEdit& edit) {
    const KeySaveOutcome outcome = SaveKeyRecordRows(db, edit);
    switch (outcome.result) {
    case KeySaveResult::Saved:
        return written();
    case KeySaveResult::KeyIDTaken:
        return refused(QStringLiteral("That Key Label is unavailable"));
    case KeySaveResult::ChangedMeanwhile:
    case KeySaveResult::KeyIDInUse:
        return refused(outcome.error);
    case KeySaveResult::Failed:
        break;
    }
    return failed(outcome.error);
}

double doorIDOf(Database& db, int system, const QString& label) {
    return db
        .scalar(QStringLiteral("SELECT DoorID FROM Doors WHERE SystemNumber = ? AND rtrim(DoorLabel) = ?"),
                {system, label})
        .toDouble();
}

} // namespace

Outcome giveKeyID(Database& db, int system, int serial, const QString& keyID) {
    ShownKey key = keyWhere(db, system, QStringLiteral("Serial = ? AND Position < 150"), serial);
    if (!key.found)
        return refused(QStringLiteral("no such key"));
    key.edit.key.keyID = keyID;
    return saveKey(db, key.edit);
}

Outcome renameKey(Database& db, int system, const QString& from, const QString& to) {
    ShownKey key = keyWhere(db, system, QStringLiteral("rtrim(Label) = ?"), from);
    if (!key.found)
        return refused(QStringLiteral("no such key"));
    key.edit.key.keyID = to;
    return saveKey(db, key.edit);
}

Outcome describeKey(Database& db, int system, const QString& keyID, const QString& description,
                    const QString& department) {
    ShownKey key = keyWhere(db, system, QStringLiteral("rtrim(Label) = ?"), keyID);
    if (!key.found)
        return refused(QStringLiteral("no such key"));
    key.edit.description = description;
    key.edit.department = department.toUpper();
    return saveKey(db, key.edit);
}

Outcome issueUnit(Database& db, int system, const QString& keyID, const QString& unit) {
    const KeyUnits::IssueOutcome outcome = KeyUnits::issue(db, system, KeyIDText(keyID), unit, {});
    using K = KeyUnits::IssueOutcome::Kind;
    if (outcome.kind == K::Issued)
        return written();
    if (outcome.kind == K::Failed)
        return failed(outcome.error);
    return refused(outcome.error.isEmpty() ? QStringLiteral("unit not issued") : outcome.error);
}

Outcome assignUnit(Database& db, int system, const QString& keyID, const QString& unit, const QString& userID) {
    QString why;
    const KeyUnits::AssignOutcome outcome =
        KeyUnits::assign(db, system, KeyIDText(keyID), unit, userID, QDate::currentDate(), &why);
    if (outcome == KeyUnits::AssignOutcome::Assigned)
        return written();
    if (outcome == KeyUnits::AssignOutcome::Failed)
        return failed(db.lastError());
    return refused(why.isEmpty() ? QStringLiteral("unit not assigned") : why);
}

Outcome returnUnit(Database& db, int system, const QString& keyID, const QString& unit, bool lost) {
    QSqlQuery held = db.select(QStringLiteral("SELECT rowid, UserID FROM UsertoUnit WHERE SystemNumber = ? AND "
                                              "KeyID = ? AND UnitID = ? ORDER BY rowid LIMIT 1"),
                               {system, KeyIDText(keyID), unit});
    if (!held.next())
        return refused(QStringLiteral("unit not held"));
    UnitEvents::Event event;
    event.isReturn = !lost;
    event.keyID = KeyIDText(keyID);
    event.assignment = held.value(0).toLongLong();
    event.unitID = unit;
    event.userID = held.value(1).toString();
    event.note = QStringLiteral("soak");
    event.loggedUser = QStringLiteral("Workstation");
    event.when = QDateTime::currentDateTime();
    held.finish();
    const UnitEvents::Outcome outcome = UnitEvents::record(db, system, event);
    if (outcome == UnitEvents::Outcome::Recorded)
        return written();
    return outcome == UnitEvents::Outcome::Stale ? refused(QStringLiteral("stale")) : failed(db.lastError());
}

Outcome saveKeyUser(Database& db, int system, const QString& userID, const QString& lastname,
                    const QString& department) {
    KeyUserRecord user;
    user.userIDNumber = userID;
    user.lastname = lastname;
    user.department = department;
    const KeyUserRecords::SaveOutcome outcome = KeyUserRecords::save(db, system, user, false);
    if (outcome.written)
        return written();
    if (outcome.idTaken || outcome.changedMeanwhile)
        return refused(outcome.idTaken ? QStringLiteral("user ID taken") : outcome.error);
    return failed(outcome.error);
}

Outcome deleteKeyUser(Database& db, int system, const QString& userID) {
    QString changed;
    const KeyUserRecords::DeleteOutcome outcome = KeyUserRecords::remove(db, system, userID, &changed);
    if (outcome == KeyUserRecords::DeleteOutcome::Deleted)
        return written();
    if (outcome == KeyUserRecords::DeleteOutcome::Failed)
        return failed(db.lastError());
    return refused(changed.isEmpty() ? QStringLiteral("user holds keys") : changed);
}

Outcome renameDepartment(Database& db, int system, const QString& from, const QString& to) {
    QString changed;
    const bool ok = DepartmentNames::rename(db, system, from, to, &changed);
    return changed.isEmpty() ? fromStore(ok, db, QString()) : refused(changed);
}

Outcome deleteDepartment(Database& db, int system, const QString& name) {
    QString changed;
    const bool ok = DepartmentNames::remove(db, system, name, &changed);
    return changed.isEmpty() ? fromStore(ok, db, QString()) : refused(changed);
}

Outcome addDoor(Database& db, int system, const QString& label, const QString& hardware) {
    double sequence = 0;
    DoorFields door;
    door.label = label;
    door.hardware = hardware;
    door.typedAsNew = true;
    const DoorSaveOutcome outcome = SaveDoorRecord(db, system, sequence, door, QDate::currentDate());
    if (outcome.written)
        return written();
    if (outcome.storedMeanwhile || outcome.doorGone)
        return refused(outcome.error);
    return failed(outcome.error);
}

Outcome keyDoor(Database& db, int system, const QString& label, const QString& keyID) {
    const double doorID = doorIDOf(db, system, label);
    if (doorID == 0)
        return refused(QStringLiteral("no such door"));
    Recordset doors;
    if (!doors.open(db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {system}))
        return failed(doors.lastError());
    QString error;
    const bool ok = SetDoorKey(db, doors, system, doorID, KeyIDText(keyID), &error);
    return fromStore(ok, db, error);
}

Outcome crossKeyDoor(Database& db, int system, const QString& label, const QString& first, const QString& second) {
    const double doorID = doorIDOf(db, system, label);
    if (doorID == 0)
        return refused(QStringLiteral("no such door"));
    QString error;
    const bool ok =
        SaveCrossKeyedKeys(db, system, DoorIDText(doorID),
                           {KeyIDText(first), KeyIDText(second), QString(), QString(), QString(), QString()}, &error);
    return fromStore(ok, db, error);
}

Outcome deleteDoor(Database& db, int system, const QString& label) {
    const double doorID = doorIDOf(db, system, label);
    if (doorID == 0)
        return refused(QStringLiteral("no such door"));
    QString error;
    const bool ok = DeleteDoorRecord(db, system, doorID, &error);
    return fromStore(ok, db, error);
}

Outcome renameHardware(Database& db, int system, const QString& from, const QString& to) {
    QString error;
    const int renamed = RenameHardware(db, from, to, false, system, &error);
    return fromStore(renamed >= 0, db, error);
}

Outcome deleteSystem(Database& db, int system) {
    QString error;
    const bool ok = DeleteKeySystem(db, system, {}, &error);
    return fromStore(ok, db, error);
}

Outcome createSystem(Database& db, const QString& name, int* system) {
    NewSystemDefinition d;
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
    if (system)
        *system = outcome.systemID;
    if (outcome.created)
        return written();
    return db.lastFault() == DataFault::None ? refused(outcome.message) : failed(outcome.message);
}

} // namespace WorkstationWrites
