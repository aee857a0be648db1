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
#include "maps/MapLists.h"
#include "maps/MapRecords.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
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
    if (db.lastFault() != DataFault::None)
        return failed(why.isEmpty() ? db.lastError() : why);
    return why.isEmpty() ? Outcome{Result::Silent, {}} : refused(why);
}

// The key rows as the main page reads a key when its cell is clicked.
QList<KeyRecordEdit> keysWhere(Database& db, int system, const QString& where, const QVariantList& values, int limit) {
    QList<KeyRecordEdit> keys;
    const int pins =
        db.scalar(QStringLiteral("SELECT NumberOfPins FROM KeySystem WHERE SystemID = ?"), {system}).toInt();
    if (pins <= 0)
        return keys;
    QSqlQuery row = db.select(QStringLiteral("SELECT PageNumber, Position, Cuts, Label, KeyWay, Department, "
                                             "Description FROM Patterns WHERE SystemNumber = ? AND %1 "
                                             "ORDER BY rowid LIMIT ?")
                                  .arg(where),
                              QVariantList{system} + values + QVariantList{limit});
    while (row.next()) {
        QString cuts = row.value(2).toString();
        if (!DecodeText(cuts))
            continue;
        KeyRecordEdit e;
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
        keys << e;
    }
    return keys;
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
        return outcome.error.isEmpty() ? Outcome{Result::Silent, {}} : refused(outcome.error);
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

int idOf(const Recordset& rs, const QString& field) {
    return int(std::llround(rs.number(field)));
}

} // namespace

QList<KeyRecordEdit> ShownKeys(Database& db, int system, int limit) {
    return keysWhere(db, system, QStringLiteral("Position < 150"), {}, limit);
}

QList<ShownDoor> ShownDoors(Recordset& doors) {
    QList<ShownDoor> shown;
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
                          idOf(maps, M::MapParentID)};
    return shown;
}

QList<ShownUnit> ShownUnits(Database& db, int system) {
    QList<ShownUnit> units;
    QSqlQuery q = db.select(QStringLiteral("SELECT k.KeyID, k.UnitID, a.rowid, a.UserID FROM KeyUnit k LEFT JOIN "
                                           "UsertoUnit a ON a.SystemNumber = k.SystemNumber AND a.KeyID = k.KeyID AND "
                                           "a.UnitID = k.UnitID WHERE k.SystemNumber = ? AND k.UnitID NOT LIKE '%*%'"),
                            {system});
    while (q.next())
        units << ShownUnit{TrimTrailingBlanks(q.value(0).toString()), q.value(1).toString(), q.value(2).toLongLong(),
                           q.value(3).toString()};
    return units;
}

QList<ShownProgramUser> ShownProgramUsers(Database& sysinfo) {
    QList<ShownProgramUser> shown;
    for (const ProgramUserStore::Entry& entry : ProgramUserStore(sysinfo).users())
        shown << entry;
    return shown;
}

QMap<QString, QStringList> ShownUnitsByKey(Database& db, int system) {
    QMap<QString, QStringList> units;
    QSqlQuery q = db.select(QStringLiteral("SELECT KeyID, UnitID FROM KeyUnit WHERE SystemNumber = ? ORDER BY "
                                           "+UnitIDNumber, rowid"),
                            {system});
    while (q.next())
        units[TrimTrailingBlanks(q.value(0).toString())] << q.value(1).toString();
    return units;
}

ShownCompanyInfo ShownCompany(Database& db) {
    Recordset rows;
    if (!rows.open(db, CompanyInfoTable::Table) || rows.recordCount() < 1)
        return {};
    rows.moveFirst();
    return {ReadCompanyDetails(rows), RowAsShown::fromRecordset(rows)};
}

bool OpenDoors(Database& db, int system, Recordset& doors) {
    return doors.open(db, D::Table, QStringLiteral("%1 = ?").arg(D::SystemNumber), {system});
}

bool OpenMaps(Database& mapDB, int system, Recordset& maps) {
    return maps.open(mapDB, M::Table, QStringLiteral("%1 = ?").arg(M::SystemNumber), {system});
}

bool OpenLegend(Database& db, int system, Recordset& legend) {
    return legend.open(db, ActivityTable::Table, QStringLiteral("SystemNumber = ?"), {system});
}

bool OpenSettings(Database& settings, Recordset& rows) {
    return rows.open(settings, SystemInfoTable::Table);
}

// Keys.

Outcome saveKeyID(Database& db, KeyRecordEdit shown, const QString& keyID) {
    shown.key.keyID = keyID;
    return saveKey(db, shown);
}

Outcome describeKey(Database& db, KeyRecordEdit shown, const QString& description, const QString& department) {
    shown.description = description;
    shown.department = department.toUpper();
    return saveKey(db, shown);
}

// Units.

Outcome issueUnit(Database& db, int system, const QString& keyID, const QString& unit, const QStringList& shownUnits) {
    const KeyUnits::IssueOutcome outcome = KeyUnits::issue(db, system, KeyIDText(keyID), unit, {}, shownUnits);
    using K = KeyUnits::IssueOutcome::Kind;
    if (outcome.kind == K::Issued)
        return written();
    if (outcome.kind == K::Failed)
        return failed(outcome.error);
    if (outcome.kind == K::UnitExists)
        return refused(QStringLiteral("the key has the unit already"));
    return outcome.error.isEmpty() ? Outcome{Result::Silent, {}} : refused(outcome.error);
}

Outcome assignUnit(Database& db, int system, const QString& keyID, const QString& unit, const QString& userID) {
    QString why;
    const KeyUnits::AssignOutcome outcome =
        KeyUnits::assign(db, system, KeyIDText(keyID), unit, userID, QDate::currentDate(), &why);
    using A = KeyUnits::AssignOutcome;
    switch (outcome) {
    case A::Assigned:
        return written();
    case A::Failed:
        return failed(db.lastError());
    case A::AlreadyHeld:
        return refused(why.isEmpty() ? QStringLiteral("the unit is held") : why);
    case A::NoSuchUser:
        return refused(why.isEmpty() ? QStringLiteral("Select Key Holder") : why);
    case A::UnitGone:
    case A::ChangedMeanwhile:
        break;
    }
    return why.isEmpty() ? Outcome{Result::Silent, {}} : refused(why);
}

Outcome deleteUnit(Database& db, int system, const ShownUnit& unit) {
    QString why;
    const bool ok = KeyUnits::removeUnit(db, system, KeyIDText(unit.keyID), unit.unitID, &why);
    return fromStore(ok, db, why);
}

Outcome returnUnit(Database& db, int system, const ShownUnit& held, bool lost) {
    UnitEvents::Event event;
    event.isReturn = !lost;
    event.keyID = KeyIDText(held.keyID);
    event.assignment = held.assignment;
    event.unitID = held.unitID;
    event.userID = held.userID;
    event.note = QStringLiteral("soak");
    event.loggedUser = QStringLiteral("Workstation");
    event.when = QDateTime::currentDateTime();
    const UnitEvents::Outcome outcome = UnitEvents::record(db, system, event);
    if (outcome == UnitEvents::Outcome::Recorded)
        return written();
    return outcome == UnitEvents::Outcome::Stale ? refused(QStringLiteral("stale")) : failed(db.lastError());
}

// Key users and departments.

namespace {

// What a key user save wrote, or why it wrote nothing.
Outcome fromKeyUserSave(const KeyUserRecords::SaveOutcome& outcome) {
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
    user.userIDNumber = userID;
    user.lastname = lastname;
    user.department = department;
    return fromKeyUserSave(KeyUserRecords::add(db, system, user));
}

Outcome editKeyUser(Database& db, int system, const KeyUserRecord& shown, const QString& workPhone,
                    const QString& department) {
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
    if (outcome == KeyUserRecords::DeleteOutcome::HoldsKeys)
        return refused(QStringLiteral("user holds keys"));
    return changed.isEmpty() ? Outcome{Result::Silent, {}} : refused(changed);
}

Outcome renameDepartment(Database& db, int system, const QString& from, const QString& to) {
    QString changed;
    const bool ok = DepartmentNames::rename(db, system, from, to, &changed);
    return fromStore(ok, db, changed);
}

Outcome deleteDepartment(Database& db, int system, const QString& name) {
    QString changed;
    const bool ok = DepartmentNames::remove(db, system, name, &changed);
    return fromStore(ok, db, changed);
}

// Doors.

Outcome addDoor(Database& db, int system, const QString& label, const QString& hardware) {
    double sequence = 0;
    DoorFields door;
    door.label = label;
    door.hardware = hardware;
    door.typedAsNew = true;
    const DoorSaveOutcome outcome = SaveDoorRecord(db, system, sequence, door, QDate::currentDate());
    if (outcome.written)
        return written();
    if (!outcome.error.isEmpty() && (outcome.storedMeanwhile || outcome.doorGone || outcome.changedMeanwhile))
        return refused(outcome.error);
    return fromStore(false, db, outcome.error);
}

namespace {

// The door window's Save of a door it showed, through the doors recordset it keeps open.
Outcome saveShownDoor(Database& db, int system, Recordset& doors, const DoorFields& fields) {
    double sequence = 0;
    const DoorSaveOutcome outcome = SaveDoorRecord(db, system, sequence, fields, QDate::currentDate(), &doors);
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
    const bool ok = SetDoorKey(db, doors, system, DoorRowAsShown(doors, doorID), KeyIDText(keyID), &error);
    return fromStore(ok, db, error);
}

Outcome crossKeyDoor(Database& db, int system, const ShownDoor& door, const std::array<QString, 6>& keyIDs) {
    std::array<QString, 6> stored;
    for (size_t i = 0; i < keyIDs.size(); ++i)
        stored[i] = keyIDs[i].isEmpty() ? QString() : KeyIDText(keyIDs[i]);
    QString error;
    // The cross-key window reads the door's cross-keying as it opens.
    const CrossKeyedKeys shownKeys = ReadCrossKeyedKeys(db, system, DoorIDText(door.doorID));
    const bool ok = SaveCrossKeyedKeys(db, system, door.row, shownKeys, stored, &error);
    return fromStore(ok, db, error);
}

Outcome deleteDoor(Database& db, int system, Recordset& doors, double doorID) {
    QString error;
    const bool ok = DeleteDoorRecord(db, system, DoorRowAsShown(doors, doorID), &error, &doors);
    return fromStore(ok, db, error);
}

Outcome renameHardware(Database& db, int system, const QString& from, const QString& to) {
    QString error;
    // The hardware window lists the types as it opens, and the type is picked from that list.
    HardwareType shown;
    shown.text = from;
    for (const HardwareType& type : HardwareTypes(db, system)) {
        if (type.text == from)
            shown = type;
    }
    const int renamed = RenameHardware(db, shown, to, false, system, &error);
    return fromStore(renamed >= 0, db, error);
}

// Maps.

Outcome makeMap(Database& mapDB, Recordset& maps, int system, const QString& name, const QString& path, int parentID,
                double x, double y, int* mapID) {
    MapRecords::NewMap map;
    map.storedName = MapText::StoredName(name, system);
    map.path = path;
    map.parentID = parentID;
    map.parentX = x;
    map.parentY = y;
    map.systemNumber = system;
    QString error;
    const int made = MapRecords::Add(mapDB, maps, map, &error);
    if (mapID)
        *mapID = made;
    return fromStore(made > 0, mapDB, error);
}

Outcome linkChildMap(Database& mapDB, Recordset& maps, int child, int parent, double x, double y) {
    QString error;
    const bool ok = MapRecords::SetParent(mapDB, maps, child, parent, x, y, &error);
    return fromStore(ok, mapDB, error);
}

Outcome deleteMap(Database& mapDB, Recordset& maps, Database& db, Recordset& doors, int mapID) {
    QString error;
    const bool ok = MapRecords::Delete(mapDB, maps, &db, doors, mapID, &error);
    if (!ok && db.lastFault() != DataFault::None)
        return failed(error.isEmpty() ? db.lastError() : error);
    return fromStore(ok, mapDB, error);
}

Outcome saveDoorTarget(Database& db, Recordset& doors, Database& mapDB, const ShownDoor& door, const ShownMap& map,
                       double x, double y, qint32 color) {
    MapLists::Target target;
    target.doorID = qint64(std::llround(door.doorID));
    target.mapID = map.mapID;
    target.mapName = map.name;
    target.x = x;
    target.y = y;
    target.color = color;
    target.door = door.row;
    QString error;
    const bool ok = MapLists::SaveTarget(db, doors, &mapDB, target, &error);
    return fromStore(ok, db, error);
}

// Program users.

namespace {

Outcome fromProgramUserSave(ProgramUserStore& store, ProgramUserStore::SaveResult result,
                            const ShownProgramUser& shown) {
    using S = ProgramUserStore::SaveResult;
    switch (result) {
    case S::Changed:
    case S::Added:
        return written();
    case S::ChangedMeanwhile:
        return refused(ProgramUserStore::changedMessage(shown));
    case S::NameNotUnique:
        return refused(QStringLiteral("the name is taken"));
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
    change.userName = name;
    change.rights = rights;
    return fromProgramUserSave(store, store.save(shown, change), shown);
}

Outcome addProgramUser(Database& sysinfo, const QString& name, const QString& password, int* savedId) {
    ProgramUserStore store(sysinfo);
    ProgramUserStore::Change change;
    change.userName = name;
    change.password = password;
    change.confirmation = password;
    change.rights.RunReports = true;
    return fromProgramUserSave(store, store.add(change, savedId), {});
}

Outcome deleteProgramUser(Database& sysinfo, const ShownProgramUser& shown) {
    ProgramUserStore store(sysinfo);
    switch (store.remove(shown)) {
    case ProgramUserStore::DeleteResult::Deleted:
        return written();
    case ProgramUserStore::DeleteResult::Protected:
        return refused(QStringLiteral("the administrator is kept"));
    case ProgramUserStore::DeleteResult::NotFound:
        // The user was deleted or changed at the other workstation: the window says so with this message.
        return refused(ProgramUserStore::changedMessage(shown));
    case ProgramUserStore::DeleteResult::Failed:
        break;
    }
    return failed(store.lastError());
}

// Company information.

Outcome saveCompany(Database& db, const ShownCompanyInfo& shown, const CompanyDetails& typed) {
    if (Shared().KeySystemDB.get() != &db)
        return failed(QStringLiteral("the company information is saved only in the program's own key-system file"));
    QString error;
    bool changedMeanwhile = false;
    const bool ok = SaveCompanyDetails(typed, shown.asRead, &error, &changedMeanwhile);
    if (!ok && changedMeanwhile)
        return refused(error);
    return fromStore(ok, db, error);
}

// The map legend.

namespace {

using A = ActivityTable;

// The field of each colour, top to bottom, as the legend window keeps them.
const QLatin1String LegendFields[] = {A::Form,   A::Value1, A::Value2, A::Value3,
                                      A::Value4, A::Value5, A::Value6, A::LoggedUser};

// What the legend window does when it opens: under the write lock, the system's legend rows as the file holds them,
// a missing row added (with a blank in each text) and any further row removed.
bool ensureLegendRow(Database& db, int system, Recordset& legend) {
    Transaction transaction(db);
    if (!transaction.started() || !legend.requery())
        return false;
    if (legend.recordCount() > 1) {
        legend.moveTo(1);
        while (!legend.eof()) {
            if (!legend.remove())
                return false;
        }
    }
    if (legend.recordCount() == 0) {
        legend.addNew();
        for (const QLatin1String& field : LegendFields)
            legend.setValue(field, QStringLiteral(" "));
        legend.setValue(A::SystemNumber, system);
        if (!legend.update()) {
            legend.cancelUpdate();
            return false;
        }
    }
    return transaction.commit();
}

} // namespace

Outcome openLegendRow(Database& db, int system, Recordset& legend) {
    if (ensureLegendRow(db, system, legend))
        return written();
    const QString error = legend.lastError().isEmpty() ? db.lastError() : legend.lastError();
    legend.requery();
    return failed(error);
}

QStringList LegendTexts(const Recordset& legend) {
    QStringList texts;
    if (legend.recordCount() < 1)
        return texts;
    for (const QLatin1String& field : LegendFields)
        texts << legend.text(field);
    return texts;
}

Outcome saveLegend(Recordset& legend, const std::array<QString, 8>& texts) {
    if (!legend.isOpen() || legend.recordCount() < 1)
        return skipped(QStringLiteral("no legend row"));
    legend.moveFirst();
    legend.edit();
    for (size_t i = 0; i < texts.size(); ++i)
        legend.setValue(LegendFields[i], texts[i]);
    // The texts are written only while the file holds the legend as the window read it.
    if (legend.update())
        return written();
    const QString error = legend.lastError();
    const DataFault fault = legend.lastFault();
    legend.cancelUpdate();
    if (fault == DataFault::ChangedMeanwhile) {
        legend.requery(); // the window shows the legend as the file holds it
        return refused(ChangedMeanwhileMessage(QStringLiteral("The map legend")));
    }
    return failed(error);
}

// Data-location settings.

namespace {

using S = SystemInfoTable;
constexpr int SettingsYes = -1; // the settings file's yes

} // namespace

DataLocation ShownDataLocation(Recordset& r) {
    DataLocation shown;
    if (r.recordCount() > 0) {
        r.moveFirst();
        shown.dataFile = r.text(S::NetworkPath);
        shown.networked = r.boolean(S::Networked);
        shown.personnelFile = r.text(S::PersonelFile);
        shown.personnelTable = r.text(S::PersonelTable);
        shown.personnel = r.boolean(S::personel);
    }
    if (r.recordCount() > 1) {
        r.moveTo(1);
        shown.mapFolder = r.text(S::NetworkPath);
    }
    return shown;
}

QStringList DataLocationValues(Recordset& rows) {
    if (rows.recordCount() < 1)
        return {};
    const DataLocation shown = ShownDataLocation(rows);
    return {shown.dataFile,       QString::number(int(shown.networked)), shown.personnelFile,
            shown.personnelTable, QString::number(int(shown.personnel)), shown.mapFolder};
}

Outcome saveDataLocation(Database& settings, Recordset& rows, const DataLocation& typed) {
    if (!rows.isOpen())
        return skipped(QStringLiteral("the settings were not read"));
    QString failure;
    bool changedMeanwhile = false;
    {
        Transaction transaction(settings);
        // Each row is written only while it holds what was read; a row the window did not find is added.
        const auto writeRow = [&](int row, const std::function<void()>& setValues) {
            if (!failure.isEmpty())
                return;
            if (row < rows.recordCount()) {
                rows.moveTo(row);
                rows.edit();
            } else {
                rows.addNew();
            }
            setValues();
            if (!rows.update()) {
                changedMeanwhile = rows.lastFault() == DataFault::ChangedMeanwhile;
                failure = changedMeanwhile ? ChangedMeanwhileMessage(QStringLiteral("The data location setting"))
                                           : rows.lastError();
                rows.cancelUpdate();
            }
        };
        if (!transaction.started())
            failure = settings.lastError();
        writeRow(0, [&] {
            rows.setValue(S::NetworkPath, typed.dataFile);
            rows.setValue(S::Networked, typed.networked ? SettingsYes : 0);
            rows.setValue(S::PersonelFile, typed.personnelFile);
            rows.setValue(S::PersonelTable, typed.personnelTable);
            rows.setValue(S::personel, typed.personnel ? SettingsYes : 0);
        });
        writeRow(1, [&] { rows.setValue(S::NetworkPath, typed.mapFolder); });
        if (failure.isEmpty() && !transaction.commit())
            failure = settings.lastError();
    }
    if (failure.isEmpty())
        return written();
    rows.requery(); // what the file holds after the rollback, as the window shows it then
    return changedMeanwhile ? refused(failure) : failed(failure);
}

// Key systems.

Outcome deleteSystem(Database& db, int system, const QStringList& mapFiles) {
    QString error;
    const bool ok = DeleteKeySystem(db, system, mapFiles, &error);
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

// Read at once.

Outcome giveKeyID(Database& db, int system, int serial, const QString& keyID) {
    const QList<KeyRecordEdit> keys =
        keysWhere(db, system, QStringLiteral("Serial = ? AND Position < 150"), {serial}, 1);
    return keys.isEmpty() ? skipped(QStringLiteral("no such key")) : saveKeyID(db, keys.first(), keyID);
}

Outcome renameKey(Database& db, int system, const QString& from, const QString& to) {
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
