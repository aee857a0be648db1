#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/RowAsShown.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "design/CreateKeySystem.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "fixtures/OpenedKeySystem.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "holders/UnitEvents.h"
#include "mainpage/KeyRecordSave.h"
#include "maps/MapLists.h"
#include "maps/MapRecords.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/CompanyInfo.h"
#include "shell/KeySystemCatalog.h"
#include "shell/ProgramUserStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <functional>
#include <memory>

// Every write of the program that changes several rows, run on an installation with two key systems made alike (the
// same cuts, key IDs, departments, user IDs, door labels and map names): a failure at its last step leaves both files
// as they were and the message gives the file's reason; a write that works changes nothing of the other system.
namespace {

const QString Today = QStringLiteral("03/04/2026");
const QString Reason = QStringLiteral("disk full");

// Two alike key systems in one installation, with keys, key users, units, doors, cross-keyed doors and maps.
class TwoSites {
public:
    TwoSites() {
        if (!installation.created())
            return;
        first = installation.systemID;
        NewSystemDefinition other = installation.definition;
        other.systemName = QStringLiteral("South Campus");
        const CreateOutcome created = CreateKeySystem(db(), other);
        second = created.systemID;
        m_ok = created.created && fill(first) && fill(second);
    }

    bool ok() const { return m_ok; }
    Database& db() { return *Shared().KeySystemDB; }
    Database& maps() { return *Shared().MapDB; }

    // The stored (decoded) cuts of a cell of page 1.
    QString cutsAt(int system, int position) {
        QString cuts = db().scalar(QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 "
                                                  "AND Position = ? ORDER BY rowid"),
                                   {system, position})
                           .toString();
        return DecodeText(cuts) ? cuts : QString();
    }

    KeyRecordEdit keyEdit(int system, int position, const QString& keyID, const QString& oldKeyID,
                          const QString& department) {
        KeyRecordEdit e;
        e.key.systemNumber = system;
        e.key.page = 1;
        e.key.position = position;
        e.key.keyID = keyID;
        e.key.keyWay = QStringLiteral("SC1");
        e.key.cutString = cutsAt(system, position);
        e.key.today = Today;
        e.numPins = installation.definition.numberOfPins.toInt();
        e.oldKeyID = oldKeyID;
        e.department = department;
        e.description = QStringLiteral("Front door");
        return e;
    }

    // The same edit of a key the window showed as fill() saved it: only what the user changed is written.
    KeyRecordEdit shownKeyEdit(int system, int position, const QString& keyID, const QString& oldKeyID,
                               const QString& department) {
        KeyRecordEdit e = keyEdit(system, position, keyID, oldKeyID, department);
        e.shown = KeyRecordShown{oldKeyID, QStringLiteral("SC1"), QStringLiteral("SALES"), e.description};
        return e;
    }

    double doorID(int system, const QString& label) {
        return db()
            .scalar(QStringLiteral("SELECT DoorID FROM Doors WHERE SystemNumber = ? AND DoorLabel = ?"),
                    {system, label})
            .toDouble();
    }
    int mapID(int system, const QString& name) {
        return maps()
            .scalar(QStringLiteral("SELECT MapID FROM Map WHERE SystemNumber = ? AND "
                                   "rtrim(substr(MapName, 1, 45)) = ?"),
                    {system, name})
            .toInt();
    }
    qint64 assignmentOf(int system, const QString& unit) {
        return db()
            .scalar(QStringLiteral("SELECT rowid FROM UsertoUnit WHERE SystemNumber = ? AND UnitID = ?"),
                    {system, unit})
            .toLongLong();
    }

    // A door as a window shows it once picked: its row as read.
    static RowAsShown shownDoor(Database& db, int system, const QString& label) {
        Recordset doors;
        doors.open(db, DoorsTable::Table, QStringLiteral("SystemNumber = ? AND DoorLabel = ?"), {system, label});
        return DoorRowAsShown(doors);
    }

    static QString mapName(const QString& name, int system) {
        return name.leftJustified(45, QLatin1Char(' ')) + QLatin1Char(' ') + QString::number(system);
    }

    // A small system (5 pins, 8 pages) keeps each case quick.
    OpenedKeySystem installation{QStringLiteral("5"), QStringLiteral("24682")};
    int first = 0;
    int second = 0;
    // The ground floor map of each system, as the map window read it.
    QHash<int, int> groundMap;

private:
    static KeyUserRecord user(const QString& id, const QString& last, const QString& department) {
        KeyUserRecord u;
        u.userIDNumber = id;
        u.lastname = last;
        u.firstname = QStringLiteral("Pat");
        u.department = department;
        return u;
    }

    bool fill(int system) {
        Database& keys = db();
        const QString sales = QStringLiteral("SALES");
        if (SaveKeyRecordRows(keys, keyEdit(system, 0, QStringLiteral("AB-100"), {}, sales)).result !=
                KeySaveResult::Saved ||
            SaveKeyRecordRows(keys, keyEdit(system, 1, QStringLiteral("AB-101"), {}, sales)).result !=
                KeySaveResult::Saved)
            return false;
        if (!KeyUserRecords::add(keys, system, user(QStringLiteral("100"), QStringLiteral("Smith"), sales)).written ||
            !KeyUserRecords::add(keys, system, user(QStringLiteral("200"), QStringLiteral("Jones"), sales)).written)
            return false;
        const QString key = KeyIDText(QStringLiteral("AB-100"));
        if (KeyUnits::issue(keys, system, key, QStringLiteral("1"), QStringLiteral("2"), QStringList()).kind !=
                KeyUnits::IssueOutcome::Kind::Issued ||
            KeyUnits::assign(keys, system, key, QStringLiteral("1"), QStringLiteral("100"), QDate(2026, 3, 4)) !=
                KeyUnits::AssignOutcome::Assigned)
            return false;
        double sequence = 0;
        DoorFields door;
        door.hardware = QStringLiteral("Deadbolt");
        for (const QString& label : {QStringLiteral("D1"), QStringLiteral("D2")}) {
            door.label = label;
            if (!SaveDoorRecord(keys, system, sequence, door, QDate(2026, 3, 4)).written)
                return false;
        }
        if (!SaveCrossKeyedKeys(keys, system, shownDoor(keys, system, QStringLiteral("D1")), {},
                                {key, key, QString(), QString(), QString(), QString()}, nullptr))
            return false;
        Recordset mapRows;
        if (!mapRows.open(maps(), MapTable::Table, QStringLiteral("SystemNumber = ?"), {system}))
            return false;
        for (const QString& name : {QStringLiteral("Ground"), QStringLiteral("First")}) {
            MapRecords::NewMap map;
            map.storedName = mapName(name, system);
            map.path = QStringLiteral("/maps/%1.png").arg(name);
            map.systemNumber = system;
            if (MapRecords::Add(maps(), mapRows, map, nullptr) == 0)
                return false;
        }
        groundMap[system] = mapID(system, QStringLiteral("Ground"));
        return keys.exec(QStringLiteral("UPDATE Doors SET LinkMapID = ? WHERE SystemNumber = ? AND DoorLabel = 'D1'"),
                         {groundMap[system], system});
    }

    bool m_ok = false;
};

// Every row of every table of a file, or only the rows of one system, as text lines.
QStringList rowsOf(Database& db, int system = 0) {
    QStringList lines;
    QStringList tables = db.tables();
    tables.sort();
    for (const QString& table : std::as_const(tables)) {
        if (table.startsWith(QLatin1String("sqlite_")))
            continue;
        const QStringList columns = db.columns(table);
        QString where;
        if (system != 0) {
            const QString field =
                table == KeySystemTable::Table ? QStringLiteral("SystemID") : QStringLiteral("SystemNumber");
            if (!columns.contains(field))
                continue;
            where = QStringLiteral(" WHERE \"%1\" = %2").arg(field).arg(system);
        }
        QSqlQuery q = db.select(QStringLiteral("SELECT * FROM \"%1\"%2 ORDER BY rowid").arg(table, where));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            lines << table + QLatin1Char('|') + values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// A second workstation on the same files: its own connections, its own locks.
class Workstation {
public:
    explicit Workstation(TwoSites& sites)
        : keys(Database::open(sites.db().path())), maps(Database::open(sites.maps().path())) {}
    bool ok() const { return keys && maps; }
    void run(Database& db, const QString& sql, const QVariantList& values = {}) {
        QVERIFY2(db.exec(sql, values), qPrintable(db.lastError()));
    }
    void renameKey(int system, const QString& from, const QString& to) {
        run(*keys, QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND rtrim(Label) = ?"),
            {KeyIDText(to), system, from});
    }
    void deleteSystem(int system) {
        QString error;
        QVERIFY2(DeleteKeySystem(*keys, system, {maps->path()}, &error), qPrintable(error));
    }
    std::unique_ptr<Database> keys;
    std::unique_ptr<Database> maps;
};

// The write of a path, made from what its window read earlier: the message a user would read (empty when it worked).
using Write = std::function<QString()>;
using Change = std::function<void(Workstation&, TwoSites&, int)>;

// One write path: the fault that makes its last step fail (a trigger on the table that step writes) and the run of
// the path on a system, giving the message a user would read (empty when it worked).
struct WritePath {
    const char* name;
    bool faultInMapFile;
    const char* fault; // the trigger's event and table, and a condition: "BEFORE UPDATE ON KeyUsers"
    std::function<QString(TwoSites&, int)> run;
    // Another workstation's change, on its own connection to the files, to what the window read before the write;
    // the message the user then reads, and whether the write itself tells the open windows to read the rows again
    // (the windows that refill by themselves are told nothing).
    Change changeMeanwhile;
    const char* refusal;
    bool notice;
    // A path that rests on a row its window showed: what the window shows, read when the window opens, and the write
    // made later from it (instead of `run`); besides `changeMeanwhile`, the other workstation deletes the row, or
    // deletes it and stores another row under the same number, and the write is refused alike.
    std::function<Write(TwoSites&, int)> show = {};
    Change deleteMeanwhile = {};
    Change replaceMeanwhile = {};
};

// The window reads what it shows now; the write is made when the returned function is called.
Write prepare(const WritePath& path, TwoSites& sites, int system) {
    if (path.show)
        return path.show(sites, system);
    return [&path, &sites, system] { return path.run(sites, system); };
}

QString failed(bool ok, Database& db, const char* whatFailed) {
    return ok ? QString() : db.failureMessage(QLatin1String(whatFailed));
}

// Unit 2 of key AB-100 assigned to key user 200: the store's reason when it writes nothing.
QString assignUnit2(TwoSites& s, int system) {
    QString why;
    const KeyUnits::AssignOutcome outcome =
        KeyUnits::assign(s.db(), system, KeyIDText(QStringLiteral("AB-100")), QStringLiteral("2"),
                         QStringLiteral("200"), QDate(2026, 3, 5), &why);
    return why.isEmpty()
               ? failed(outcome == KeyUnits::AssignOutcome::Assigned, s.db(), "The unit could not be assigned")
               : why;
}

// The key users window's Issue of first..last on the key, with the units it showed: the store's reason when it
// issues nothing.
QString issueUnits(TwoSites& s, int system, const QString& keyID, const QString& first, const QString& last,
                   const QStringList& shown) {
    const KeyUnits::IssueOutcome outcome = KeyUnits::issue(s.db(), system, KeyIDText(keyID), first, last, shown);
    return outcome.kind == KeyUnits::IssueOutcome::Kind::Issued ? QString() : outcome.error;
}

UnitEvents::Event unitEvent(TwoSites& s, int system, bool isReturn) {
    UnitEvents::Event e;
    e.isReturn = isReturn;
    e.keyID = KeyIDText(QStringLiteral("AB-100"));
    e.assignment = s.assignmentOf(system, QStringLiteral("1"));
    e.unitID = QStringLiteral("1");
    e.userID = QStringLiteral("100");
    e.note = QStringLiteral("Front desk");
    e.loggedUser = QStringLiteral("Admin");
    e.when = QDateTime(QDate(2026, 3, 4), QTime(9, 30));
    return e;
}

QString recordUnitEvent(TwoSites& s, int system, bool isReturn) {
    const UnitEvents::Outcome outcome = UnitEvents::record(s.db(), system, unitEvent(s, system, isReturn));
    if (outcome == UnitEvents::Outcome::Stale)
        return QStringLiteral("stale");
    return failed(outcome == UnitEvents::Outcome::Recorded, s.db(), "The unit could not be recorded");
}

// The map window's Save to Door of a target on the Ground map, of the door as the window showed it.
QString saveTarget(TwoSites& s, int system, const RowAsShown& door) {
    Recordset doors;
    doors.open(s.db(), DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {system});
    QString error;
    MapLists::Target target{qint64(door.value(DoorsTable::DoorID).toDouble()),
                            s.groundMap.value(system),
                            QStringLiteral("Ground"),
                            120,
                            80,
                            0x0000FF,
                            door};
    MapLists::SaveTarget(s.db(), doors, &s.maps(), target, &error);
    return error;
}

// Another workstation deletes a map as its map window does, with the links to it.
void deleteMap(Workstation& other, int mapID) {
    Recordset maps;
    QVERIFY(maps.open(*other.maps, MapTable::Table));
    Recordset doors;
    QVERIFY(doors.open(*other.keys, DoorsTable::Table));
    QString error;
    QVERIFY2(MapRecords::Delete(*other.maps, maps, other.keys.get(), doors, mapID, &error), qPrintable(error));
}

// A program user as the permissions window shows it after picking it: Clerk, stored first when not there yet.
ProgramUserStore::Entry shownUser(Database& db, const QString& name = QStringLiteral("Clerk")) {
    ProgramUserStore store(db);
    if (!store.byName(name))
        store.add({name, QStringLiteral("clerk1"), QStringLiteral("clerk1"), {}});
    return store.byName(name).value_or(ProgramUserStore::Entry{});
}

QString programUserMessage(ProgramUserStore& store, bool done) {
    return done ? QString() : store.failureMessage(QStringLiteral("The program user could not be saved"));
}

// The permissions window's Save of the picked user with a right ticked.
Write saveShownUser(TwoSites& s, int) {
    const ProgramUserStore::Entry shown = shownUser(s.db());
    return [&s, shown] {
        ProgramUserStore store(s.db());
        ProgramUserRights rights = shown.rights;
        rights.RunReports = true;
        const auto result = store.save(shown, {shown.userName, QString(), QString(), rights});
        if (result == ProgramUserStore::SaveResult::ChangedMeanwhile)
            return ProgramUserStore::changedMessage(shown);
        return programUserMessage(store, result == ProgramUserStore::SaveResult::Changed);
    };
}

Write deleteShownUser(TwoSites& s, int) {
    const ProgramUserStore::Entry shown = shownUser(s.db());
    return [&s, shown] {
        ProgramUserStore store(s.db());
        const auto result = store.remove(shown);
        if (result == ProgramUserStore::DeleteResult::NotFound)
            return ProgramUserStore::changedMessage(shown);
        return programUserMessage(store, result == ProgramUserStore::DeleteResult::Deleted);
    };
}

// The other workstation's changes to Clerk: a right granted, the user deleted, or deleted and another user stored
// under its number with its name and rights (only the password differs).
void grantClerkARight(Workstation& other, TwoSites&, int) {
    const ProgramUserStore::Entry clerk = shownUser(*other.keys);
    ProgramUserRights rights = clerk.rights;
    rights.IssueKeys = true;
    QCOMPARE(ProgramUserStore(*other.keys).save(clerk, {clerk.userName, QString(), QString(), rights}),
             ProgramUserStore::SaveResult::Changed);
}
void deleteClerk(Workstation& other, TwoSites&, int) {
    QCOMPARE(ProgramUserStore(*other.keys).remove(shownUser(*other.keys)), ProgramUserStore::DeleteResult::Deleted);
}
void replaceClerk(Workstation& other, TwoSites& s, int system) {
    const int number = shownUser(*other.keys).id;
    deleteClerk(other, s, system);
    int taken = 0;
    QCOMPARE(ProgramUserStore(*other.keys)
                 .add({QStringLiteral("Clerk"), QStringLiteral("temp22"), QStringLiteral("temp22"), {}}, &taken),
             ProgramUserStore::SaveResult::Added);
    QCOMPARE(taken, number);
}

// The company information as the window shows it: stored first (as the first run does), then read.
CompanyDetails company(const QString& name) {
    return {name,
            QStringLiteral("1 Quay Road"),
            QStringLiteral("555-0100"),
            QStringLiteral("Since 1921"),
            QStringLiteral("Sign for every key."),
            QString()};
}
RowAsShown shownCompanyRow(Database& db) {
    Recordset rows;
    if (!rows.open(db, CompanyInfoTable::Table))
        return {};
    if (rows.recordCount() == 0) {
        if (!WriteCompanyRow(db, company(QStringLiteral("Harbour Locks")), RowAsShown()))
            return {};
        rows.requery();
    }
    rows.moveFirst();
    return RowAsShown::fromRecordset(rows);
}

Write saveShownCompany(TwoSites& s, int) {
    const RowAsShown shown = shownCompanyRow(s.db());
    return [&s, shown] {
        CompanyDetails typed = company(shown.text(CompanyInfoTable::CompanyName));
        typed.slogan = QStringLiteral("Open all hours");
        QString error;
        WriteCompanyRow(s.db(), typed, shown, &error);
        return error;
    };
}

void renameCompany(Workstation& other, TwoSites&, int) {
    CompanyDetails theirs = company(QStringLiteral("Quayside Security"));
    theirs.address = QStringLiteral("9 Dock Street");
    QString error;
    QVERIFY2(WriteCompanyRow(*other.keys, theirs, shownCompanyRow(*other.keys), &error), qPrintable(error));
}
void deleteCompany(Workstation& other, TwoSites&, int) {
    shownCompanyRow(*other.keys);
    other.run(*other.keys, QStringLiteral("DELETE FROM CompanyInfo"));
}
void replaceCompany(Workstation& other, TwoSites& s, int system) {
    deleteCompany(other, s, system);
    QString error;
    QVERIFY2(WriteCompanyRow(*other.keys, company(QStringLiteral("Quayside Security")), RowAsShown(), &error),
             qPrintable(error));
}

// Key user 200 as the key users window shows it once picked from its list.
KeyUserRecord shownKeyUser(Database& db, int system) {
    return KeyUserRecords::userWithID(db, system, QStringLiteral("200"), nullptr);
}
Write saveShownKeyUser(TwoSites& s, int system) {
    const KeyUserRecord shown = shownKeyUser(s.db(), system);
    return [&s, system, shown] {
        KeyUserRecord typed = shown;
        typed.title = QStringLiteral("Porter");
        return KeyUserRecords::save(s.db(), system, shown, typed).error;
    };
}
Write deleteShownKeyUser(TwoSites& s, int system) {
    const KeyUserRecord shown = shownKeyUser(s.db(), system);
    return [&s, system, shown] {
        QString changed;
        const auto outcome = KeyUserRecords::remove(s.db(), system, shown, &changed);
        return changed.isEmpty() ? failed(outcome == KeyUserRecords::DeleteOutcome::Deleted, s.db(),
                                          "The key user could not be deleted")
                                 : changed;
    };
}
// The other workstation renames user 200, deletes it, or deletes it and adds another user 200, who takes its number.
void renameUser200(Workstation& other, TwoSites&, int system) {
    const KeyUserRecord theirs = shownKeyUser(*other.keys, system);
    KeyUserRecord typed = theirs;
    typed.lastname = QStringLiteral("Jones-Hill");
    QVERIFY(KeyUserRecords::save(*other.keys, system, theirs, typed).written);
}
void deleteUser200(Workstation& other, TwoSites&, int system) {
    QCOMPARE(KeyUserRecords::remove(*other.keys, system, shownKeyUser(*other.keys, system)),
             KeyUserRecords::DeleteOutcome::Deleted);
}
void replaceUser200(Workstation& other, TwoSites& s, int system) {
    const qint64 number = shownKeyUser(*other.keys, system).userID;
    deleteUser200(other, s, system);
    KeyUserRecord user;
    user.userIDNumber = QStringLiteral("200");
    user.lastname = QStringLiteral("Brown");
    user.firstname = QStringLiteral("Pat");
    user.department = QStringLiteral("SALES");
    QVERIFY(KeyUserRecords::add(*other.keys, system, user).written);
    QCOMPARE(shownKeyUser(*other.keys, system).userID, number);
}

// Doors, hardware types and cross-keying as their windows show them (door D2, door D1 cross-keyed to AB-100 twice,
// the hardware type Deadbolt), and another workstation's changes to them through its own windows' reading.
HardwareType shownHardware(Database& db, int system) {
    for (const HardwareType& type : HardwareTypes(db, system)) {
        if (type.text == QLatin1String("Deadbolt"))
            return type;
    }
    return {};
}
DoorFields doorFieldsOf(const RowAsShown& shown) {
    DoorFields door;
    door.label = shown.text(DoorsTable::DoorLabel);
    door.description = shown.text(DoorsTable::DoorDescription);
    door.location = shown.text(DoorsTable::DoorLocation);
    door.hardware = shown.text(DoorsTable::Text1);
    door.hardwareDetails = shown.text(DoorsTable::Text2);
    door.keyed = shown.value(DoorsTable::Sing2).toInt() == 1;
    door.crossKeyed = shown.value(DoorsTable::Crosskeyed).toInt() != 0;
    door.doorID = shown.value(DoorsTable::DoorID).toDouble();
    door.shown = shown;
    return door;
}
QString saveDoorFields(Database& db, int system, const DoorFields& door) {
    double sequence = 0;
    return SaveDoorRecord(db, system, sequence, door, QDate(2026, 3, 5)).error;
}

Write saveShownDoorD2(TwoSites& s, int system) {
    DoorFields door = doorFieldsOf(TwoSites::shownDoor(s.db(), system, QStringLiteral("D2")));
    door.hardware = QStringLiteral("Mortise");
    return [&s, system, door] { return saveDoorFields(s.db(), system, door); };
}
Write deleteShownDoorD2(TwoSites& s, int system) {
    const RowAsShown shown = TwoSites::shownDoor(s.db(), system, QStringLiteral("D2"));
    return [&s, system, shown] {
        QString error;
        return DeleteDoorRecord(s.db(), system, shown, &error) ? QString() : error;
    };
}
Write keyShownDoorD2(TwoSites& s, int system) {
    const RowAsShown shown = TwoSites::shownDoor(s.db(), system, QStringLiteral("D2"));
    return [&s, system, shown] {
        Recordset doors;
        doors.open(s.db(), DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {system});
        QString error;
        return SetDoorKey(s.db(), doors, system, shown, KeyIDText(QStringLiteral("AB-101")), &error) ? QString()
                                                                                                     : error;
    };
}
Write saveTargetOfShownDoor(TwoSites& s, int system) {
    Recordset doors;
    doors.open(s.db(), DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {system});
    MapLists::Door door;
    MapLists::FindDoor(doors, qint64(s.doorID(system, QStringLiteral("D2"))), &door);
    return [&s, system, door] { return saveTarget(s, system, door.row); };
}
Write crossKeyShownDoorD1(TwoSites& s, int system) {
    const RowAsShown shown = TwoSites::shownDoor(s.db(), system, QStringLiteral("D1"));
    const CrossKeyedKeys keys =
        ReadCrossKeyedKeys(s.db(), system, DoorIDText(shown.value(DoorsTable::DoorID).toDouble()));
    return [&s, system, shown, keys] {
        QString error;
        const std::array<QString, 6> typed{KeyIDText(QStringLiteral("AB-101")),
                                           KeyIDText(QStringLiteral("AB-100")),
                                           QString(),
                                           QString(),
                                           QString(),
                                           QString()};
        return SaveCrossKeyedKeys(s.db(), system, shown, keys, typed, &error) ? QString() : error;
    };
}
Write renameShownHardware(TwoSites& s, int system) {
    const HardwareType shown = shownHardware(s.db(), system);
    return [&s, system, shown] {
        QString error;
        return RenameHardware(s.db(), shown, QStringLiteral("Mortise"), false, system, &error) >= 0 ? QString() : error;
    };
}

// The other workstation's doors window saves D2 with a description, deletes it, or deletes it and stores a new D2,
// which takes its number.
void changeDoorD2(Workstation& other, TwoSites&, int system) {
    DoorFields door = doorFieldsOf(TwoSites::shownDoor(*other.keys, system, QStringLiteral("D2")));
    door.description = QStringLiteral("Boiler room");
    QCOMPARE(saveDoorFields(*other.keys, system, door), QString());
}
void deleteDoorD2(Workstation& other, TwoSites&, int system) {
    QString error;
    QVERIFY2(
        DeleteDoorRecord(*other.keys, system, TwoSites::shownDoor(*other.keys, system, QStringLiteral("D2")), &error),
        qPrintable(error));
}
void replaceDoorD2(Workstation& other, TwoSites& s, int system) {
    const double number = s.doorID(system, QStringLiteral("D2"));
    deleteDoorD2(other, s, system);
    DoorFields door;
    door.label = QStringLiteral("D2");
    door.description = QStringLiteral("Boiler room");
    door.hardware = QStringLiteral("Deadbolt");
    door.typedAsNew = true;
    QCOMPARE(saveDoorFields(*other.keys, system, door), QString());
    QCOMPARE(s.doorID(system, QStringLiteral("D2")), number);
}
// The other workstation's cross-key window saves D1's keys anew; its doors window takes D1's mark off (the
// cross-keying goes with it); or takes it off, ticks it again and saves other keys.
void crossKeyD1(Workstation& other, int system, const QString& second) {
    const RowAsShown door = TwoSites::shownDoor(*other.keys, system, QStringLiteral("D1"));
    const CrossKeyedKeys keys =
        ReadCrossKeyedKeys(*other.keys, system, DoorIDText(door.value(DoorsTable::DoorID).toDouble()));
    QString error;
    QVERIFY2(SaveCrossKeyedKeys(
                 *other.keys, system, door, keys,
                 {KeyIDText(QStringLiteral("AB-101")), second, QString(), QString(), QString(), QString()}, &error),
             qPrintable(error));
}
void markD1(Workstation& other, int system, bool crossKeyed) {
    DoorFields door = doorFieldsOf(TwoSites::shownDoor(*other.keys, system, QStringLiteral("D1")));
    door.crossKeyed = crossKeyed;
    QCOMPARE(saveDoorFields(*other.keys, system, door), QString());
}
void changeCrossKeyingD1(Workstation& other, TwoSites&, int system) {
    crossKeyD1(other, system, KeyIDText(QStringLiteral("AB-101")));
}
void clearCrossKeyingD1(Workstation& other, TwoSites&, int system) {
    markD1(other, system, false);
}
void crossKeyD1Again(Workstation& other, TwoSites&, int system) {
    markD1(other, system, false);
    markD1(other, system, true);
    crossKeyD1(other, system, QString());
}
// The other workstation renames Deadbolt, takes it off this system's doors, or takes it off and puts it on D2 again.
void renameDeadbolt(Workstation& other, TwoSites&, int system) {
    QString error;
    QVERIFY(RenameHardware(*other.keys, shownHardware(*other.keys, system), QStringLiteral("Rim lock"), true, system,
                           &error) > 0);
}
void takeDeadboltOff(Workstation& other, TwoSites&, int system) {
    other.run(*other.keys, QStringLiteral("UPDATE Doors SET Text1 = '' WHERE Text1 = 'Deadbolt' AND SystemNumber = ?"),
              {system});
}
void putDeadboltOnD2Again(Workstation& other, TwoSites& s, int system) {
    takeDeadboltOff(other, s, system);
    other.run(*other.keys,
              QStringLiteral("UPDATE Doors SET Text1 = 'Deadbolt' WHERE DoorLabel = 'D2' AND SystemNumber = ?"),
              {system});
}

const std::vector<WritePath>& writePaths() {
    using W = Workstation;
    static const std::vector<WritePath> paths{
        {"key record save, key ID renamed, new department", false, "BEFORE INSERT ON Department",
         [](TwoSites& s, int system) {
             return SaveKeyRecordRows(s.db(), s.shownKeyEdit(system, 1, QStringLiteral("AB-201"),
                                                             QStringLiteral("AB-101"), QStringLiteral("MARKETING")))
                 .error;
         },
         [](W& other, TwoSites&, int system) {
             other.renameKey(system, QStringLiteral("AB-101"), QStringLiteral("AB-301"));
         },
         "The key AB-101 was changed at another workstation", true},
        {"key record save, key ID cleared", false, "BEFORE UPDATE ON Patterns WHEN NEW.Position = 1",
         [](TwoSites& s, int system) {
             return SaveKeyRecordRows(s.db(), s.shownKeyEdit(system, 1, QString(), QStringLiteral("AB-101"), QString()))
                 .error;
         },
         [](W& other, TwoSites&, int system) {
             // A unit of the key is issued to a holder: its key ID is no longer cleared.
             const QString key = KeyIDText(QStringLiteral("AB-101"));
             QVERIFY(KeyUnits::issue(*other.keys, system, key, QStringLiteral("7"), {},
                                     KeyUnits::unitsOfKey(*other.keys, system, key))
                         .kind == KeyUnits::IssueOutcome::Kind::Issued);
             QCOMPARE(KeyUnits::assign(*other.keys, system, KeyIDText(QStringLiteral("AB-101")), QStringLiteral("7"),
                                       QStringLiteral("200"), QDate(2026, 3, 4)),
                      KeyUnits::AssignOutcome::Assigned);
         },
         "There are Key Units Issued for AB-101", false},
        {"department rename", false, "BEFORE UPDATE ON KeyUsers",
         [](TwoSites& s, int system) {
             QString changed;
             const bool renamed = DepartmentNames::rename(s.db(), system, QStringLiteral("SALES"),
                                                          QStringLiteral("MARKETING"), &changed);
             return changed.isEmpty() ? failed(renamed, s.db(), "The department could not be renamed") : changed;
         },
         [](W& other, TwoSites&, int system) {
             QVERIFY(DepartmentNames::remove(*other.keys, system, QStringLiteral("SALES")));
         },
         "The department SALES was changed at another workstation", true},
        {"department delete", false, "BEFORE UPDATE ON KeyUsers",
         [](TwoSites& s, int system) {
             QString changed;
             const bool removed = DepartmentNames::remove(s.db(), system, QStringLiteral("SALES"), &changed);
             return changed.isEmpty() ? failed(removed, s.db(), "The department could not be deleted") : changed;
         },
         [](W& other, TwoSites&, int system) {
             QVERIFY(DepartmentNames::rename(*other.keys, system, QStringLiteral("SALES"), QStringLiteral("RETAIL")));
         },
         "The department SALES was changed at another workstation", true},
        {"unit issue", false, "BEFORE INSERT ON KeyUnit WHEN NEW.UnitID = '5'",
         [](TwoSites& s, int system) {
             // The window showed AB-101 as fill() left it: without units.
             return issueUnits(s, system, QStringLiteral("AB-101"), QStringLiteral("3"), QStringLiteral("5"), {});
         },
         [](W& other, TwoSites&, int system) {
             other.renameKey(system, QStringLiteral("AB-101"), QStringLiteral("AB-301"));
         },
         "The key ID AB-101 was changed at another workstation", true},
        {"unit issue around shown units", false, "BEFORE INSERT ON KeyUnit WHEN NEW.UnitID = '6'",
         [](TwoSites& s, int system) {
             // The window showed AB-100's units as fill() issued them.
             return issueUnits(s, system, QStringLiteral("AB-100"), QStringLiteral("3"), QStringLiteral("6"),
                               {QStringLiteral("1"), QStringLiteral("2")});
         },
         [](W& other, TwoSites&, int system) {
             // Unit 5 is issued there, from that window's own reading of the key.
             const QString key = KeyIDText(QStringLiteral("AB-100"));
             QCOMPARE(KeyUnits::issue(*other.keys, system, key, QStringLiteral("5"), {},
                                      KeyUnits::unitsOfKey(*other.keys, system, key))
                          .added,
                      QStringList({"5"}));
         },
         "The unit list of AB-100 (unit 5 issued) was changed at another workstation", true},
        {"unit assignment", false, "BEFORE UPDATE ON KeyUnit",
         [](TwoSites& s, int system) { return assignUnit2(s, system); },
         [](W& other, TwoSites&, int system) { other.deleteSystem(system); },
         "This key system was deleted at another workstation", true},
        {"unit return", false, "BEFORE UPDATE ON KeyUnit",
         [](TwoSites& s, int system) { return recordUnitEvent(s, system, true); },
         [](W& other, TwoSites& s, int system) {
             // The other workstation recorded the unit returned first.
             other.run(*other.keys, QStringLiteral("DELETE FROM UsertoUnit WHERE rowid = ?"),
                       {s.assignmentOf(system, QStringLiteral("1"))});
         },
         "stale", false},
        {"unit loss", false, "BEFORE UPDATE ON KeyUnit",
         [](TwoSites& s, int system) { return recordUnitEvent(s, system, false); },
         [](W& other, TwoSites&, int system) { other.deleteSystem(system); }, "stale", false},
        {"key user save, new user and department", false, "BEFORE INSERT ON Department",
         [](TwoSites& s, int system) {
             KeyUserRecord user;
             user.userIDNumber = QStringLiteral("300");
             user.lastname = QStringLiteral("Brown");
             user.department = QStringLiteral("PLANT");
             const KeyUserRecords::SaveOutcome outcome = KeyUserRecords::add(s.db(), system, user);
             return outcome.idTaken ? QStringLiteral("User ID taken by ") + outcome.holder.lastname : outcome.error;
         },
         [](W& other, TwoSites&, int system) {
             // The other workstation stored its own user 300 first: it is not overwritten.
             KeyUserRecord user;
             user.userIDNumber = QStringLiteral("300");
             user.lastname = QStringLiteral("Green");
             QVERIFY(KeyUserRecords::add(*other.keys, system, user).written);
         },
         "User ID taken by Green", false},
        {"key user save, chosen user",
         false,
         "BEFORE UPDATE ON KeyUsers",
         {},
         renameUser200,
         "The key user 200 was changed at another workstation",
         true,
         saveShownKeyUser,
         deleteUser200,
         replaceUser200},
        {"key user delete",
         false,
         "BEFORE DELETE ON KeyUsers",
         {},
         renameUser200,
         "The key user 200 was changed at another workstation",
         true,
         deleteShownKeyUser,
         deleteUser200,
         replaceUser200},
        {"door save", false, "BEFORE INSERT ON Doors",
         [](TwoSites& s, int system) {
             double sequence = 0;
             DoorFields door;
             door.label = QStringLiteral("D3");
             door.hardware = QStringLiteral("Deadbolt");
             door.typedAsNew = true;
             return SaveDoorRecord(s.db(), system, sequence, door, QDate(2026, 3, 5)).error;
         },
         [](W& other, TwoSites&, int system) {
             double sequence = 0;
             DoorFields door;
             door.label = QStringLiteral("D3");
             door.description = QStringLiteral("Boiler room");
             door.typedAsNew = true;
             QVERIFY(SaveDoorRecord(*other.keys, system, sequence, door, QDate(2026, 3, 5)).created);
         },
         "The door D3 was stored at another workstation", true},
        {"door save, shown door edited",
         false,
         "BEFORE UPDATE ON Doors",
         {},
         [](W& other, TwoSites& s, int system) {
             other.run(*other.keys, QStringLiteral("UPDATE Doors SET Text1 = 'Rim lock' WHERE DoorID = ?"),
                       {s.doorID(system, QStringLiteral("D2"))});
         },
         "The door D2 ",
         true,
         saveShownDoorD2,
         deleteDoorD2,
         replaceDoorD2},
        {"door keying", false, "BEFORE UPDATE ON Doors",
         [](TwoSites& s, int system) {
             Recordset doors;
             doors.open(s.db(), DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {system});
             QString error;
             SetDoorKey(s.db(), doors, system, DoorRowAsShown(doors, s.doorID(system, QStringLiteral("D2"))),
                        KeyIDText(QStringLiteral("AB-101")), &error);
             return error;
         },
         [](W& other, TwoSites&, int system) {
             other.renameKey(system, QStringLiteral("AB-101"), QStringLiteral("AB-301"));
         },
         "The key ID AB-101 is no longer a key of this system", false},
        {"door delete", false, "BEFORE DELETE ON CrossKeyed",
         [](TwoSites& s, int system) {
             QString error;
             DeleteDoorRecord(s.db(), system, TwoSites::shownDoor(s.db(), system, QStringLiteral("D1")), &error);
             return error;
         },
         [](W& other, TwoSites&, int system) { other.deleteSystem(system); },
         "This key system was deleted at another workstation", true},
        {"cross-key save", false, "BEFORE INSERT ON CrossKeyed",
         [](TwoSites& s, int system) {
             QString error;
             const QString key = KeyIDText(QStringLiteral("AB-101"));
             SaveCrossKeyedKeys(s.db(), system, TwoSites::shownDoor(s.db(), system, QStringLiteral("D2")), {},
                                {key, QString(), QString(), QString(), QString(), QString()}, &error);
             return error;
         },
         [](W& other, TwoSites&, int system) {
             other.renameKey(system, QStringLiteral("AB-101"), QStringLiteral("AB-301"));
         },
         "The key ID AB-101 was changed at another workstation", true},
        {"hardware rename",
         false,
         "BEFORE UPDATE ON Doors WHEN NEW.DoorLabel = 'D2'",
         {},
         renameDeadbolt,
         "The hardware \"Deadbolt\" was changed at another workstation",
         true,
         renameShownHardware,
         takeDeadboltOff,
         putDeadboltOnD2Again},
        {"map create", true, "BEFORE UPDATE ON Map",
         [](TwoSites& s, int system) {
             Recordset maps;
             maps.open(s.maps(), MapTable::Table, QStringLiteral("SystemNumber = ?"), {system});
             MapRecords::NewMap map;
             map.storedName = TwoSites::mapName(QStringLiteral("Basement"), system);
             map.path = QStringLiteral("/maps/Basement.png");
             map.systemNumber = system;
             map.above = s.groundMap.value(system);
             QString error;
             MapRecords::Add(s.maps(), maps, map, &error);
             return error;
         },
         [](W& other, TwoSites& s, int system) {
             other.run(*other.maps, QStringLiteral("DELETE FROM Map WHERE MapID = ?"),
                       {s.mapID(system, QStringLiteral("Ground"))});
         },
         "The map is no longer in the map file.", false},
        {"map link", true, "BEFORE UPDATE ON Map WHEN NEW.MapBelow <> OLD.MapBelow",
         [](TwoSites& s, int system) {
             Recordset maps;
             maps.open(s.maps(), MapTable::Table, QStringLiteral("SystemNumber = ?"), {system});
             QString error;
             MapRecords::LinkFloors(s.maps(), maps, s.mapID(system, QStringLiteral("Ground")),
                                    s.mapID(system, QStringLiteral("First")), &error);
             return error;
         },
         [](W& other, TwoSites& s, int system) {
             other.run(*other.maps, QStringLiteral("DELETE FROM Map WHERE MapID = ?"),
                       {s.mapID(system, QStringLiteral("First"))});
         },
         "The map is no longer in the map file.", false},
        {"map delete", false, "BEFORE UPDATE ON Doors",
         [](TwoSites& s, int system) {
             Recordset maps;
             maps.open(s.maps(), MapTable::Table, QStringLiteral("SystemNumber = ?"), {system});
             Recordset doors;
             doors.open(s.db(), DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {system});
             QString error;
             MapRecords::Delete(s.maps(), maps, &s.db(), doors, s.mapID(system, QStringLiteral("Ground")), &error);
             return error;
         },
         [](W& other, TwoSites& s, int system) {
             other.run(*other.maps, QStringLiteral("DELETE FROM Map WHERE MapID = ?"),
                       {s.mapID(system, QStringLiteral("Ground"))});
         },
         "The map is no longer in the map file.", false},
        {"program user save", false, "BEFORE INSERT ON ProgramUsers",
         [](TwoSites& s, int) {
             ProgramUserStore store(s.db());
             const auto result =
                 store.add({QStringLiteral("Clerk"), QStringLiteral("abcd"), QStringLiteral("abcd"), {}});
             if (result == ProgramUserStore::SaveResult::NameNotUnique)
                 return QStringLiteral("name taken");
             return result == ProgramUserStore::SaveResult::Added
                        ? QString()
                        : store.failureMessage(QStringLiteral("The program user could not be saved"));
         },
         [](W& other, TwoSites&, int) {
             ProgramUserStore store(*other.keys);
             QCOMPARE(store.add({QStringLiteral("clerk"), QStringLiteral("wxyz"), QStringLiteral("wxyz"), {}}),
                      ProgramUserStore::SaveResult::Added);
         },
         "name taken", false},
        {"program user change",
         false,
         "BEFORE UPDATE ON ProgramUsers",
         {},
         grantClerkARight,
         "The program user Clerk was changed at another workstation",
         true,
         saveShownUser,
         deleteClerk,
         replaceClerk},
        {"program user delete",
         false,
         "BEFORE DELETE ON ProgramUsers",
         {},
         grantClerkARight,
         "The program user Clerk was changed at another workstation",
         true,
         deleteShownUser,
         deleteClerk,
         replaceClerk},
        {"company information save",
         false,
         "BEFORE UPDATE ON CompanyInfo",
         {},
         renameCompany,
         "The company information was changed at another workstation",
         false,
         saveShownCompany,
         deleteCompany,
         replaceCompany},
        {"system create", false, "BEFORE INSERT ON Patterns WHEN NEW.Serial = 50",
         [](TwoSites& s, int) {
             NewSystemDefinition third = s.installation.definition;
             third.systemName = QStringLiteral("West Campus");
             return CreateKeySystem(s.db(), third).message;
         },
         [](W& other, TwoSites& s, int) {
             NewSystemDefinition third = s.installation.definition;
             third.systemName = QStringLiteral("west campus");
             QVERIFY(CreateKeySystem(*other.keys, third).created);
         },
         "exists already", false},
        {"system delete", false, "BEFORE DELETE ON KeySystem",
         [](TwoSites& s, int system) {
             QString error;
             DeleteKeySystem(s.db(), system, {s.installation.files.mapPath()}, &error);
             return error;
         },
         [](W& other, TwoSites&, int system) { other.deleteSystem(system); },
         "This key system was deleted at another workstation", true},
        {"key record save, key ID renamed, cross-keyed meanwhile", false, "BEFORE UPDATE ON Patterns",
         [](TwoSites& s, int system) {
             return SaveKeyRecordRows(s.db(), s.shownKeyEdit(system, 1, QStringLiteral("AB-201"),
                                                             QStringLiteral("AB-101"), QStringLiteral("SALES")))
                 .error;
         },
         [](W& other, TwoSites& s, int system) {
             // Door D2 is cross-keyed to AB-100 and AB-101: its cylinder is pinned for the key ID as it stands.
             QVERIFY(SaveCrossKeyedKeys(*other.keys, system,
                                        TwoSites::shownDoor(*other.keys, system, QStringLiteral("D2")), {},
                                        {KeyIDText(QStringLiteral("AB-100")), KeyIDText(QStringLiteral("AB-101")),
                                         QString(), QString(), QString(), QString()},
                                        nullptr));
         },
         "There are Doors Cross-keyed to AB-101 - Delete all Cross-keying before renaming!", false},
        {"unit assignment, key ID cleared meanwhile", false, "BEFORE UPDATE ON KeyUnit",
         [](TwoSites& s, int system) { return assignUnit2(s, system); },
         [](W& other, TwoSites&, int system) {
             other.run(
                 *other.keys,
                 QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND rtrim(Label) = 'AB-100'"),
                 {Blanks(19), system});
             other.run(*other.keys,
                       QStringLiteral("DELETE FROM AllKeys WHERE SystemNumber = ? AND rtrim(KeyID) = 'AB-100'"),
                       {system});
         },
         "The key ID AB-100 was changed at another workstation", true},
        {"door save, shown door",
         false,
         "BEFORE UPDATE ON Doors",
         {},
         changeDoorD2,
         "The door D2 ",
         true,
         saveShownDoorD2,
         deleteDoorD2,
         replaceDoorD2},
        {"door delete, shown door",
         false,
         "BEFORE DELETE ON Doors",
         {},
         changeDoorD2,
         "The door D2 ",
         true,
         deleteShownDoorD2,
         deleteDoorD2,
         replaceDoorD2},
        {"door keying, shown door",
         false,
         "BEFORE UPDATE ON Doors",
         {},
         changeDoorD2,
         "The door D2 ",
         true,
         keyShownDoorD2,
         deleteDoorD2,
         replaceDoorD2},
        {"cross-key save, shown cross-keying",
         false,
         "BEFORE UPDATE ON CrossKeyed",
         {},
         changeCrossKeyingD1,
         "door D1 ",
         true,
         crossKeyShownDoorD1,
         clearCrossKeyingD1,
         crossKeyD1Again},
        {"door map target, map deleted", false, "BEFORE UPDATE ON Doors",
         [](TwoSites& s, int system) {
             return saveTarget(s, system, TwoSites::shownDoor(s.db(), system, QStringLiteral("D2")));
         },
         [](W& other, TwoSites& s, int system) { deleteMap(other, s.groundMap.value(system)); },
         "The map Ground was changed at another workstation", true},
        {"door map target, door deleted",
         false,
         "BEFORE UPDATE ON Doors",
         {},
         changeDoorD2,
         "The door D2 was changed at another workstation",
         true,
         saveTargetOfShownDoor,
         deleteDoorD2,
         replaceDoorD2},
        {"child map link", true, "BEFORE UPDATE ON Map",
         [](TwoSites& s, int system) {
             Recordset maps;
             maps.open(s.maps(), MapTable::Table, QStringLiteral("SystemNumber = ?"), {system});
             QString error;
             MapRecords::SetParent(s.maps(), maps, s.mapID(system, QStringLiteral("First")), s.groundMap.value(system),
                                   120, 80, &error);
             return error;
         },
         [](W& other, TwoSites& s, int system) { deleteMap(other, s.groundMap.value(system)); },
         "The map was changed at another workstation", true},
        {"new child map", true, "BEFORE INSERT ON Map",
         [](TwoSites& s, int system) {
             Recordset maps;
             maps.open(s.maps(), MapTable::Table, QStringLiteral("SystemNumber = ?"), {system});
             MapRecords::NewMap map;
             map.storedName = TwoSites::mapName(QStringLiteral("Boiler room"), system);
             map.path = QStringLiteral("/maps/Boiler.png");
             map.systemNumber = system;
             map.parentID = s.groundMap.value(system);
             map.parentX = 120;
             map.parentY = 80;
             QString error;
             MapRecords::Add(s.maps(), maps, map, &error);
             return error;
         },
         [](W& other, TwoSites& s, int system) { deleteMap(other, s.groundMap.value(system)); },
         "The map was changed at another workstation", true},
    };
    return paths;
}

} // namespace

class TestWritePaths : public QObject {
    Q_OBJECT

    // What the window read was changed at another workstation (`change`) before the write: nothing is written, the
    // user reads why, and the open windows are told to read the rows again.
    void checkRefused(const WritePath& write, const Change& change) {
        TwoSites sites;
        QVERIFY(sites.ok());
        Workstation other(sites);
        QVERIFY(other.ok());
        const Write writeShown = prepare(write, sites, sites.first);
        change(other, sites, sites.first);
        if (QTest::currentTestFailed())
            return;
        const QStringList keysBefore = rowsOf(sites.db());
        const QStringList mapsBefore = rowsOf(sites.maps());
        QSignalSpy notices(&DataChanges::instance(), &DataChanges::rowsChanged);

        const QString message = writeShown();

        QVERIFY2(message.contains(QLatin1String(write.refusal)), qPrintable(message));
        QVERIFY(!sites.db().inTransaction());
        QVERIFY(!sites.maps().inTransaction());
        QCOMPARE(rowsOf(sites.db()), keysBefore);
        QCOMPARE(rowsOf(sites.maps()), mapsBefore);
        if (write.notice)
            QVERIFY(!notices.isEmpty());
    }

    void addPathRows() {
        QTest::addColumn<int>("path");
        for (size_t i = 0; i < writePaths().size(); ++i)
            QTest::newRow(writePaths()[i].name) << int(i);
    }

private slots:
    void failedLastStepLeavesTheFilesAndSaysWhy_data() { addPathRows(); }
    void failedLastStepLeavesTheFilesAndSaysWhy() {
        QFETCH(int, path);
        const WritePath& write = writePaths()[size_t(path)];
        TwoSites sites;
        QVERIFY(sites.ok());
        Database& faulty = write.faultInMapFile ? sites.maps() : sites.db();
        QVERIFY2(faulty.exec(QStringLiteral("CREATE TRIGGER Fault %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                                 .arg(QLatin1String(write.fault), Reason)),
                 qPrintable(faulty.lastError()));
        const Write writeShown = prepare(write, sites, sites.first);
        const QStringList keysBefore = rowsOf(sites.db());
        const QStringList mapsBefore = rowsOf(sites.maps());

        const QString message = writeShown();

        QVERIFY2(message.contains(Reason), qPrintable(message));
        QVERIFY(!sites.db().inTransaction());
        QVERIFY(!sites.maps().inTransaction());
        QCOMPARE(rowsOf(sites.db()), keysBefore);
        QCOMPARE(rowsOf(sites.maps()), mapsBefore);
        // Without the fault the same write goes through: the fault hit a step that writes.
        QVERIFY(faulty.exec(QStringLiteral("DROP TRIGGER Fault")));
        const QString second = writeShown();
        QVERIFY2(second.isEmpty(), qPrintable(second));
        QVERIFY(rowsOf(sites.db()) != keysBefore || rowsOf(sites.maps()) != mapsBefore);
    }

    // What the window read was changed or deleted at another workstation before the write: nothing is written, the
    // user reads why, and the open windows are told to read the rows again.
    void changedMeanwhileWritesNothing_data() { addPathRows(); }
    void changedMeanwhileWritesNothing() {
        QFETCH(int, path);
        const WritePath& write = writePaths()[size_t(path)];
        checkRefused(write, write.changeMeanwhile);
    }

    // A write resting on a row its window showed, when another workstation changed that row, deleted it, or deleted it
    // and stored another under its number: each is refused alike, and nothing is written.
    void shownRowGoneOrReplacedWritesNothing_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("kind");
        for (size_t i = 0; i < writePaths().size(); ++i) {
            if (!writePaths()[i].show)
                continue;
            const char* kinds[] = {"changed", "deleted", "deleted and replaced"};
            for (int kind = 0; kind < 3; ++kind)
                QTest::addRow("%s, %s", writePaths()[i].name, kinds[kind]) << int(i) << kind;
        }
    }
    void shownRowGoneOrReplacedWritesNothing() {
        QFETCH(int, path);
        QFETCH(int, kind);
        const WritePath& write = writePaths()[size_t(path)];
        const Change changes[] = {write.changeMeanwhile, write.deleteMeanwhile, write.replaceMeanwhile};
        checkRefused(write, changes[kind]);
    }

    void writeLeavesTheOtherSystem_data() { addPathRows(); }
    void writeLeavesTheOtherSystem() {
        QFETCH(int, path);
        const WritePath& write = writePaths()[size_t(path)];
        TwoSites sites;
        QVERIFY(sites.ok());
        // The two systems hold the same rows but for their numbers.
        QCOMPARE(rowsOf(sites.db(), sites.first).size(), rowsOf(sites.db(), sites.second).size());
        const Write writeShown = prepare(write, sites, sites.first);
        const QStringList keysBefore = rowsOf(sites.db(), sites.second);
        const QStringList mapsBefore = rowsOf(sites.maps(), sites.second);
        const QStringList allBefore = rowsOf(sites.db()) + rowsOf(sites.maps());

        const QString message = writeShown();

        QVERIFY2(message.isEmpty(), qPrintable(message));
        QVERIFY(rowsOf(sites.db()) + rowsOf(sites.maps()) != allBefore);
        QCOMPARE(rowsOf(sites.db(), sites.second), keysBefore);
        QCOMPARE(rowsOf(sites.maps(), sites.second), mapsBefore);
    }
};

QTEST_MAIN(TestWritePaths)
#include "tst_writepaths.moc"
