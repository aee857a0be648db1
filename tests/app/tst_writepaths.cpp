#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/RowAsShown.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
#include "design/CreateKeySystem.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/TestShard.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "holders/UnitEvents.h"
#include "mainpage/KeyRecordSave.h"
#include "maps/MapLegendStore.h"
#include "maps/MapLists.h"
#include "maps/MapRecords.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/CompanyInfo.h"
#include "shell/DataLocationStore.h"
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

    // The key panel's edit of a key of page 1, typed over the key's record as the panel reads it from the file now.
    KeyRecordEdit keyEdit(int system, int position, const QString& keyID, const QString& department) {
        KeyRecordEdit e;
        e.key.systemNumber = system;
        e.key.page = 1;
        e.key.position = position;
        e.key.keyID = keyID;
        e.key.keyWay = QStringLiteral("SC1");
        e.key.cutString = cutsAt(system, position);
        e.key.today = Today;
        e.numPins = installation.definition.numberOfPins.toInt();
        e.department = department;
        e.description = QStringLiteral("Front door");
        e.shown = ReadKeyRecordShown(db(), system, e.key.cutString, e.numPins);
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
        if (SaveKeyRecordRows(keys, keyEdit(system, 0, QStringLiteral("AB-100"), sales)).result !=
                KeySaveResult::Saved ||
            SaveKeyRecordRows(keys, keyEdit(system, 1, QStringLiteral("AB-101"), sales)).result != KeySaveResult::Saved)
            return false;
        if (!KeyUserRecords::add(keys, system, user(QStringLiteral("100"), QStringLiteral("Smith"), sales)).written ||
            !KeyUserRecords::add(keys, system, user(QStringLiteral("200"), QStringLiteral("Jones"), sales)).written)
            return false;
        const QString key = KeyIDText(QStringLiteral("AB-100"));
        if (KeyUnits::issue(keys, system, key, QStringLiteral("1"), QStringLiteral("2"), {}).kind !=
                KeyUnits::IssueOutcome::Kind::Issued ||
            KeyUnits::assign(keys, system, key, KeyUnits::listedUnit(KeyUnits::unitListsOf(keys, system, key), "1"),
                             QStringLiteral("100"), QDate(2026, 3, 4)) != KeyUnits::AssignOutcome::Assigned)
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
            if (MapRecords::Add(maps(), mapRows, db(), map, nullptr) == 0)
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
    // The fault is in the settings file (instead of the key-system or map file).
    bool faultInSettingsFile = false;
    // The message when the row shown was deleted meanwhile, where it is not `refusal`.
    const char* deletedRefusal = nullptr;
    // The message when the row shown was deleted and another stored under its number, where it is not `refusal`:
    // the row shown was deleted.
    const char* replacedRefusal = nullptr;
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

// Unit `entry` of key AB-100 as the key users window's unit list shows it.
RowAsShown listedUnitOfAB100(Database& db, int system, const QString& entry) {
    const QString key = KeyIDText(QStringLiteral("AB-100"));
    return KeyUnits::listedUnit(KeyUnits::unitListsOf(db, system, key), entry);
}

// Unit 2 of key AB-100, as listed, assigned to key user 200: the store's reason when it writes nothing.
QString assignListedUnit(TwoSites& s, int system, const RowAsShown& listed) {
    QString why;
    const KeyUnits::AssignOutcome outcome = KeyUnits::assign(s.db(), system, KeyIDText(QStringLiteral("AB-100")),
                                                             listed, QStringLiteral("200"), QDate(2026, 3, 5), &why);
    return why.isEmpty()
               ? failed(outcome == KeyUnits::AssignOutcome::Assigned, s.db(), "The unit could not be assigned")
               : why;
}
QString assignUnit2(TwoSites& s, int system) {
    return assignListedUnit(s, system, listedUnitOfAB100(s.db(), system, QStringLiteral("2")));
}

// The key users window's Issue of first..last on the key, with the units it showed: the store's reason when it
// issues nothing.
QString issueUnits(TwoSites& s, int system, const QString& keyID, const QString& first, const QString& last,
                   const QList<RowAsShown>& shown) {
    const KeyUnits::IssueOutcome outcome = KeyUnits::issue(s.db(), system, KeyIDText(keyID), first, last, shown);
    return outcome.kind == KeyUnits::IssueOutcome::Kind::Issued ? QString() : outcome.error;
}

UnitEvents::Event unitEvent(TwoSites& s, int system, bool isReturn) {
    UnitEvents::Event e;
    e.isReturn = isReturn;
    e.keyID = KeyIDText(QStringLiteral("AB-100"));
    e.assignment =
        RowAsShown::fromRecord(KeyUnits::AssignmentFields, {s.assignmentOf(system, QStringLiteral("1")), e.keyID,
                                                            QStringLiteral("1"), QStringLiteral("100")});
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
        if (result == ProgramUserStore::SaveResult::ChangedMeanwhile ||
            result == ProgramUserStore::SaveResult::DeletedMeanwhile)
            return store.refusal();
        return programUserMessage(store, result == ProgramUserStore::SaveResult::Changed);
    };
}

Write deleteShownUser(TwoSites& s, int) {
    const ProgramUserStore::Entry shown = shownUser(s.db());
    return [&s, shown] {
        ProgramUserStore store(s.db());
        const auto result = store.remove(shown);
        if (result == ProgramUserStore::DeleteResult::NotFound ||
            result == ProgramUserStore::DeleteResult::DeletedMeanwhile)
            return store.refusal();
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

// The map window's writes, made later from the system's maps as the window read them when it opened. The other
// workstation renames a map, deletes it as its map window does, or deletes it and another map is stored under its
// number and name with another picture.
std::shared_ptr<Recordset> shownMaps(TwoSites& s, int system) {
    auto maps = std::make_shared<Recordset>();
    maps->open(s.maps(), MapTable::Table, QStringLiteral("SystemNumber = ?"), {system});
    return maps;
}
Write addShownMap(TwoSites& s, int system, const QString& name, int parent, int above) {
    const std::shared_ptr<Recordset> maps = shownMaps(s, system);
    return [&s, system, name, parent, above, maps] {
        MapRecords::NewMap map;
        map.storedName = TwoSites::mapName(name, system);
        map.path = QStringLiteral("/maps/%1.png").arg(name);
        map.systemNumber = system;
        map.parentID = parent;
        map.parentX = parent > 0 ? 120 : 0;
        map.parentY = parent > 0 ? 80 : 0;
        map.above = above;
        QString error;
        MapRecords::Add(s.maps(), *maps, s.db(), map, &error);
        return error;
    };
}
Write makeBasementBelowGround(TwoSites& s, int system) {
    return addShownMap(s, system, QStringLiteral("Basement"), 0, s.groundMap.value(system));
}
Write makeChildOfGround(TwoSites& s, int system) {
    return addShownMap(s, system, QStringLiteral("Boiler room"), s.groundMap.value(system), 0);
}
Write linkShownFloors(TwoSites& s, int system) {
    const std::shared_ptr<Recordset> maps = shownMaps(s, system);
    const int ground = s.mapID(system, QStringLiteral("Ground"));
    const int first = s.mapID(system, QStringLiteral("First"));
    return [&s, maps, ground, first] {
        QString error;
        MapRecords::LinkFloors(s.maps(), *maps, ground, first, &error);
        return error;
    };
}
Write linkFirstAsChildOfGround(TwoSites& s, int system) {
    const std::shared_ptr<Recordset> maps = shownMaps(s, system);
    const int ground = s.groundMap.value(system);
    const int first = s.mapID(system, QStringLiteral("First"));
    return [&s, maps, ground, first] {
        QString error;
        MapRecords::SetParent(s.maps(), *maps, first, ground, 120, 80, &error);
        return error;
    };
}
Write deleteShownGround(TwoSites& s, int system) {
    const std::shared_ptr<Recordset> maps = shownMaps(s, system);
    auto doors = std::make_shared<Recordset>();
    doors->open(s.db(), DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {system});
    const int ground = s.groundMap.value(system);
    return [&s, maps, doors, ground] {
        QString error;
        MapRecords::Delete(s.maps(), *maps, &s.db(), *doors, ground, &error);
        return error;
    };
}
void renameMap(Workstation& other, TwoSites& s, int system, const QString& name) {
    other.run(*other.maps, QStringLiteral("UPDATE Map SET MapName = ? WHERE MapID = ?"),
              {TwoSites::mapName(name + QStringLiteral(" Hall"), system), s.mapID(system, name)});
}
void replaceMap(Workstation& other, TwoSites& s, int system, const QString& name) {
    const int number = s.mapID(system, name);
    deleteMap(other, number);
    other.run(*other.maps,
              QStringLiteral("INSERT INTO Map (MapID, MapName, MapPath, SystemNumber) VALUES (?, ?, ?, ?)"),
              {number, TwoSites::mapName(name, system), QStringLiteral("/maps/Other.png"), system});
}
void renameGround(Workstation& other, TwoSites& s, int system) {
    renameMap(other, s, system, QStringLiteral("Ground"));
}
void deleteGround(Workstation& other, TwoSites& s, int system) {
    deleteMap(other, s.mapID(system, QStringLiteral("Ground")));
}
void replaceGround(Workstation& other, TwoSites& s, int system) {
    replaceMap(other, s, system, QStringLiteral("Ground"));
}
void renameFirst(Workstation& other, TwoSites& s, int system) {
    renameMap(other, s, system, QStringLiteral("First"));
}
void deleteFirst(Workstation& other, TwoSites& s, int system) {
    deleteMap(other, s.mapID(system, QStringLiteral("First")));
}
void replaceFirst(Workstation& other, TwoSites& s, int system) {
    replaceMap(other, s, system, QStringLiteral("First"));
}

// The legend window as it opens on the system, its texts stored first when they are blank.
std::shared_ptr<Recordset> shownLegend(Database& db, int system) {
    auto legend = std::make_shared<Recordset>();
    if (!MapLegendStore::Open(db, system, *legend) || !MapLegendStore::EnsureRow(db, system, *legend))
        return legend;
    if (MapLegendStore::ShownTexts(*legend).value(0).trimmed().isEmpty()) {
        MapLegendStore::Save(db, *legend, SystemAsShown(db, system),
                             {QStringLiteral("Fire exits"), QStringLiteral("Offices"), QStringLiteral("Plant"),
                              QStringLiteral("Stores"), QString(), QString(), QString(), QString()},
                             nullptr);
        legend->requery();
    }
    return legend;
}
Write saveShownLegend(TwoSites& s, int system) {
    const std::shared_ptr<Recordset> legend = shownLegend(s.db(), system);
    const RowAsShown systemAsShown = SystemAsShown(s.db(), system);
    return [&s, legend, systemAsShown] {
        MapLegendStore::Texts texts;
        const QStringList shown = MapLegendStore::ShownTexts(*legend);
        for (int i = 0; i < shown.size(); ++i)
            texts[size_t(i)] = shown[i];
        texts[1] = QStringLiteral("Store rooms");
        QString message;
        MapLegendStore::Save(s.db(), *legend, systemAsShown, texts, &message);
        return message;
    };
}
// The other workstation's legend: a text saved over, the row deleted, or deleted and stored again under its row
// number with the blanks a newly opened legend window stores.
void relabelLegend(Workstation& other, TwoSites&, int system) {
    const std::shared_ptr<Recordset> legend = shownLegend(*other.keys, system);
    MapLegendStore::Texts texts;
    texts[0] = QStringLiteral("Exits");
    QCOMPARE(MapLegendStore::Save(*other.keys, *legend, SystemAsShown(*other.keys, system), texts, nullptr),
             MapLegendStore::SaveResult::Saved);
}
void deleteLegend(Workstation& other, TwoSites&, int system) {
    shownLegend(*other.keys, system);
    other.run(*other.keys, QStringLiteral("DELETE FROM Activity WHERE SystemNumber = ?"), {system});
}
void replaceLegend(Workstation& other, TwoSites& s, int system) {
    shownLegend(*other.keys, system);
    const qint64 row =
        other.keys->scalar(QStringLiteral("SELECT rowid FROM Activity WHERE SystemNumber = ?"), {system}).toLongLong();
    deleteLegend(other, s, system);
    other.run(*other.keys,
              QStringLiteral("INSERT INTO Activity (rowid, SystemNumber, Form, Value1, Value2, Value3, Value4, "
                             "Value5, Value6, LoggedUser) VALUES (?, ?, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ')"),
              {row, system});
}

// The data-location window's Save of a map folder typed over the settings as it read them when it opened.
Database& settingsFile() {
    return *Shared().SettingsDB;
}
Write saveShownDataLocation(TwoSites&, int) {
    auto rows = std::make_shared<Recordset>();
    rows->open(settingsFile(), SystemInfoTable::Table);
    return [rows] {
        DataLocationStore::Location typed = DataLocationStore::Shown(*rows);
        typed.mapFolder = QStringLiteral("/srv/maps");
        QString message;
        DataLocationStore::Save(settingsFile(), *rows, typed, &message);
        return message;
    };
}
// The other workstation's settings: another data file saved, the rows deleted, or deleted and stored again under
// their row numbers naming another data file.
void relocateData(Workstation&, TwoSites&, int) {
    const std::unique_ptr<Database> settings = Database::open(settingsFile().path());
    QVERIFY(settings);
    Recordset rows;
    QVERIFY(rows.open(*settings, SystemInfoTable::Table));
    DataLocationStore::Location typed = DataLocationStore::Shown(rows);
    typed.dataFile = QStringLiteral("/srv/keys/KeySystem.cy2");
    typed.networked = true;
    QCOMPARE(DataLocationStore::Save(*settings, rows, typed, nullptr), DataLocationStore::SaveResult::Saved);
}
void deleteDataLocation(Workstation&, TwoSites&, int) {
    const std::unique_ptr<Database> settings = Database::open(settingsFile().path());
    QVERIFY(settings);
    QVERIFY(settings->exec(QStringLiteral("DELETE FROM SystemInfo")));
}
void replaceDataLocation(Workstation& other, TwoSites& s, int system) {
    const QVariantList rows{
        settingsFile().scalar(QStringLiteral("SELECT min(rowid) FROM SystemInfo")),
        settingsFile().scalar(QStringLiteral("SELECT max(rowid) FROM SystemInfo")),
    };
    deleteDataLocation(other, s, system);
    const std::unique_ptr<Database> settings = Database::open(settingsFile().path());
    QVERIFY(settings);
    QVERIFY(settings->exec(QStringLiteral("INSERT INTO SystemInfo (rowid, NetworkPath) VALUES (?, ?), (?, ?)"),
                           {rows[0], QStringLiteral("/srv/keys/KeySystem.cy2"), rows[1], QStringLiteral("/srv/maps")}));
}

// Key AB-101 (cell 1 of page 1) as the main page shows it once its cell is chosen, and the save of what the user then
// typed over it.
Write saveShownKey(TwoSites& s, int system, const QString& keyID, const QString& department) {
    const KeyRecordEdit typed = s.keyEdit(system, 1, keyID, department);
    return [&s, typed] { return SaveKeyRecordRows(s.db(), typed).error; };
}
// The other workstation renames AB-101, clears it, or clears it and gives the cell another key ID.
void renameKey101(Workstation& other, TwoSites&, int system) {
    other.renameKey(system, QStringLiteral("AB-101"), QStringLiteral("AB-301"));
}
void clearKey101(Workstation& other, TwoSites& s, int system) {
    QCOMPARE(SaveKeyRecordRows(*other.keys, s.keyEdit(system, 1, QString(), QString())).result, KeySaveResult::Saved);
}
void replaceKey101(Workstation& other, TwoSites& s, int system) {
    clearKey101(other, s, system);
    QCOMPARE(
        SaveKeyRecordRows(*other.keys, s.keyEdit(system, 1, QStringLiteral("AB-401"), QStringLiteral("SALES"))).result,
        KeySaveResult::Saved);
}

// Department SALES as the departments window lists it, and its rename or delete chosen there later.
Write renameListedSales(TwoSites& s, int system) {
    const RowAsShown listed = DepartmentNames::listedRow(s.db(), system, QStringLiteral("SALES"));
    return [&s, system, listed] {
        QString changed;
        const bool renamed = DepartmentNames::rename(s.db(), system, listed, QStringLiteral("MARKETING"), &changed);
        return changed.isEmpty() ? failed(renamed, s.db(), "The department could not be renamed") : changed;
    };
}
Write deleteListedSales(TwoSites& s, int system) {
    const RowAsShown listed = DepartmentNames::listedRow(s.db(), system, QStringLiteral("SALES"));
    return [&s, system, listed] {
        QString changed;
        const bool removed = DepartmentNames::remove(s.db(), system, listed, &changed);
        return changed.isEmpty() ? failed(removed, s.db(), "The department could not be deleted") : changed;
    };
}
// The other workstation renames SALES, deletes it, or deletes it and stores it again with a key user of its own.
void renameSales(Workstation& other, TwoSites&, int system) {
    QVERIFY(DepartmentNames::rename(*other.keys, system,
                                    DepartmentNames::listedRow(*other.keys, system, QStringLiteral("SALES")),
                                    QStringLiteral("RETAIL")));
}
void deleteSales(Workstation& other, TwoSites&, int system) {
    QVERIFY(DepartmentNames::remove(*other.keys, system,
                                    DepartmentNames::listedRow(*other.keys, system, QStringLiteral("SALES"))));
}
void replaceSales(Workstation& other, TwoSites& s, int system) {
    deleteSales(other, s, system);
    KeyUserRecord user;
    user.userIDNumber = QStringLiteral("300");
    user.lastname = QStringLiteral("Green");
    user.department = QStringLiteral("SALES");
    QVERIFY(KeyUserRecords::add(*other.keys, system, user).written);
    QVERIFY(!DepartmentNames::listedRow(*other.keys, system, QStringLiteral("SALES")).isEmpty());
}

// Unit 2 of AB-100 as the unit list shows it, assigned to key user 200 later.
Write assignShownUnit2(TwoSites& s, int system) {
    const RowAsShown listed = listedUnitOfAB100(s.db(), system, QStringLiteral("2"));
    return [&s, system, listed] { return assignListedUnit(s, system, listed); };
}
// The other workstation assigns unit 2 to key user 100, deletes it, or deletes it and issues unit 2 again.
void assignUnit2Elsewhere(Workstation& other, TwoSites&, int system) {
    QCOMPARE(KeyUnits::assign(*other.keys, system, KeyIDText(QStringLiteral("AB-100")),
                              listedUnitOfAB100(*other.keys, system, QStringLiteral("2")), QStringLiteral("100"),
                              QDate(2026, 3, 4)),
             KeyUnits::AssignOutcome::Assigned);
}
void deleteUnit2(Workstation& other, TwoSites&, int system) {
    QVERIFY(KeyUnits::removeUnit(*other.keys, system, KeyIDText(QStringLiteral("AB-100")), QStringLiteral("2")));
}
void reissueUnit2(Workstation& other, TwoSites& s, int system) {
    deleteUnit2(other, s, system);
    const QString key = KeyIDText(QStringLiteral("AB-100"));
    QCOMPARE(KeyUnits::issue(*other.keys, system, key, QStringLiteral("2"), {},
                             KeyUnits::unitListsOf(*other.keys, system, key).rows)
                 .added,
             QStringList({"2"}));
}

// The return or loss of unit 1 of AB-100 chosen on its holder line as the window listed it, recorded later.
Write recordListedUnitEvent(TwoSites& s, int system, bool isReturn) {
    const UnitEvents::Event event = unitEvent(s, system, isReturn);
    return [&s, system, event] {
        QString why;
        const UnitEvents::Outcome outcome = UnitEvents::record(s.db(), system, event, &why);
        return why.isEmpty()
                   ? failed(outcome == UnitEvents::Outcome::Recorded, s.db(), "The unit could not be recorded")
                   : why;
    };
}
// The other workstation hands unit 1 from key user 100 to 200, records it returned, or records it returned and
// assigns it to key user 100 again.
void moveUnit1To200(Workstation& other, TwoSites& s, int system) {
    other.run(*other.keys, QStringLiteral("UPDATE UsertoUnit SET UserID = '200' WHERE rowid = ?"),
              {s.assignmentOf(system, QStringLiteral("1"))});
}
void returnUnit1(Workstation& other, TwoSites& s, int system) {
    UnitEvents::Event event = unitEvent(s, system, true);
    event.note = QStringLiteral("Returned there");
    QCOMPARE(UnitEvents::record(*other.keys, system, event), UnitEvents::Outcome::Recorded);
}
void reassignUnit1(Workstation& other, TwoSites& s, int system) {
    returnUnit1(other, s, system);
    QCOMPARE(KeyUnits::assign(*other.keys, system, KeyIDText(QStringLiteral("AB-100")),
                              listedUnitOfAB100(*other.keys, system, QStringLiteral("1") + ReturnedSuffix),
                              QStringLiteral("100"), QDate(2026, 3, 4)),
             KeyUnits::AssignOutcome::Assigned);
}

// Key AB-101 as the key users window lists it for an issue of units 3 to 5, issued later; the other workstation
// renames the key ID, clears it, or clears it and stores another key ID on the key's cell.
Write issueOnShownKey101(TwoSites& s, int system) {
    const QList<RowAsShown> shownUnits =
        KeyUnits::unitListsOf(s.db(), system, KeyIDText(QStringLiteral("AB-101"))).rows;
    return [&s, system, shownUnits] {
        return issueUnits(s, system, QStringLiteral("AB-101"), QStringLiteral("3"), QStringLiteral("5"), shownUnits);
    };
}

// AB-100's units as the unit list shows them once unit 4 was issued here too (1, 2 and 4), and the issue of units 3
// to 6 around them made later. The other workstation issues unit 5, deletes unit 4, or deletes it and issues it anew.
Write issueAroundShownUnits(TwoSites& s, int system) {
    const QString key = KeyIDText(QStringLiteral("AB-100"));
    if (KeyUnits::issue(s.db(), system, key, QStringLiteral("4"), {}, KeyUnits::unitListsOf(s.db(), system, key).rows)
            .kind != KeyUnits::IssueOutcome::Kind::Issued)
        return [] { return QStringLiteral("unit 4 not issued"); };
    const QList<RowAsShown> shown = KeyUnits::unitListsOf(s.db(), system, key).rows;
    return [&s, system, shown] {
        return issueUnits(s, system, QStringLiteral("AB-100"), QStringLiteral("3"), QStringLiteral("6"), shown);
    };
}
void issueUnit5Elsewhere(Workstation& other, TwoSites&, int system) {
    const QString key = KeyIDText(QStringLiteral("AB-100"));
    QCOMPARE(KeyUnits::issue(*other.keys, system, key, QStringLiteral("5"), {},
                             KeyUnits::unitListsOf(*other.keys, system, key).rows)
                 .added,
             QStringList({"5"}));
}
void deleteUnit4(Workstation& other, TwoSites&, int system) {
    QVERIFY(KeyUnits::removeUnit(*other.keys, system, KeyIDText(QStringLiteral("AB-100")), QStringLiteral("4")));
}
void reissueUnit4(Workstation& other, TwoSites& s, int system) {
    deleteUnit4(other, s, system);
    // A unit of another key is issued in between: the new unit 4 is another row, with another unit number.
    const QString otherKey = KeyIDText(QStringLiteral("AB-101"));
    QVERIFY(KeyUnits::issue(*other.keys, system, otherKey, QStringLiteral("8"), {},
                            KeyUnits::unitListsOf(*other.keys, system, otherKey).rows)
                .kind == KeyUnits::IssueOutcome::Kind::Issued);
    const QString key = KeyIDText(QStringLiteral("AB-100"));
    QCOMPARE(KeyUnits::issue(*other.keys, system, key, QStringLiteral("4"), {},
                             KeyUnits::unitListsOf(*other.keys, system, key).rows)
                 .added,
             QStringList({"4"}));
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
        {"key record save, key ID renamed, new department",
         false,
         "BEFORE INSERT ON Department",
         {},
         renameKey101,
         "The key AB-101 was changed at another workstation",
         true,
         [](TwoSites& s, int system) {
             return saveShownKey(s, system, QStringLiteral("AB-201"), QStringLiteral("MARKETING"));
         },
         clearKey101,
         replaceKey101},
        {"key record save, shown key cleared",
         false,
         "BEFORE UPDATE ON Patterns WHEN NEW.Position = 1",
         {},
         renameKey101,
         "The key AB-101 was changed at another workstation",
         true,
         [](TwoSites& s, int system) { return saveShownKey(s, system, QString(), QString()); },
         clearKey101,
         replaceKey101},
        {"key record save, key ID cleared", false, "BEFORE UPDATE ON Patterns WHEN NEW.Position = 1",
         [](TwoSites& s, int system) {
             return SaveKeyRecordRows(s.db(), s.keyEdit(system, 1, QString(), QString())).error;
         },
         [](W& other, TwoSites&, int system) {
             // A unit of the key is issued to a holder: its key ID is no longer cleared.
             const QString key = KeyIDText(QStringLiteral("AB-101"));
             QVERIFY(KeyUnits::issue(*other.keys, system, key, QStringLiteral("7"), {},
                                     KeyUnits::unitListsOf(*other.keys, system, key).rows)
                         .kind == KeyUnits::IssueOutcome::Kind::Issued);
             QCOMPARE(KeyUnits::assign(*other.keys, system, KeyIDText(QStringLiteral("AB-101")),
                                       KeyUnits::listedUnit(KeyUnits::unitListsOf(*other.keys, system, key), "7"),
                                       QStringLiteral("200"), QDate(2026, 3, 4)),
                      KeyUnits::AssignOutcome::Assigned);
         },
         "There are Key Units Issued for AB-101", false},
        {"department rename",
         false,
         "BEFORE UPDATE ON KeyUsers",
         {},
         renameSales,
         "The department SALES was changed at another workstation",
         true,
         renameListedSales,
         deleteSales,
         replaceSales},
        {"department delete",
         false,
         "BEFORE UPDATE ON KeyUsers",
         {},
         renameSales,
         "The department SALES was changed at another workstation",
         true,
         deleteListedSales,
         deleteSales,
         replaceSales},
        {"unit issue", false, "BEFORE INSERT ON KeyUnit WHEN NEW.UnitID = '5'",
         [](TwoSites& s, int system) {
             // The window showed AB-101 as fill() left it: without units.
             return issueUnits(s, system, QStringLiteral("AB-101"), QStringLiteral("3"), QStringLiteral("5"), {});
         },
         [](W& other, TwoSites&, int system) {
             other.renameKey(system, QStringLiteral("AB-101"), QStringLiteral("AB-301"));
         },
         "The key ID AB-101 was changed at another workstation", true},
        {"unit issue around shown units",
         false,
         "BEFORE INSERT ON KeyUnit WHEN NEW.UnitID = '6'",
         {},
         issueUnit5Elsewhere,
         "The unit list of AB-100 (unit",
         true,
         issueAroundShownUnits,
         deleteUnit4,
         reissueUnit4},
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
        {"unit issue, listed key",
         false,
         "BEFORE INSERT ON KeyUnit WHEN NEW.UnitID = '5'",
         {},
         renameKey101,
         "The key ID AB-101 was changed at another workstation",
         true,
         issueOnShownKey101,
         clearKey101,
         replaceKey101},
        {"unit assignment, listed unit",
         false,
         "BEFORE UPDATE ON KeyUnit",
         {},
         assignUnit2Elsewhere,
         "Unit 2 of AB-100 was changed at another workstation",
         true,
         assignShownUnit2,
         deleteUnit2,
         reissueUnit2},
        {"unit return, listed holder line",
         false,
         "BEFORE UPDATE ON KeyUnit",
         {},
         moveUnit1To200,
         "Unit 1 of AB-100 was changed at another workstation",
         true,
         [](TwoSites& s, int system) { return recordListedUnitEvent(s, system, true); },
         returnUnit1,
         reassignUnit1},
        {"unit loss, listed holder line",
         false,
         "BEFORE UPDATE ON KeyUnit",
         {},
         moveUnit1To200,
         "Unit 1 of AB-100 was changed at another workstation",
         true,
         [](TwoSites& s, int system) { return recordListedUnitEvent(s, system, false); },
         returnUnit1,
         reassignUnit1},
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
         replaceUser200,
         false,
         "The key user 200 was deleted at another workstation",
         "The key user 200 was deleted at another workstation"},
        {"key user delete",
         false,
         "BEFORE DELETE ON KeyUsers",
         {},
         renameUser200,
         "The key user 200 was changed at another workstation",
         true,
         deleteShownKeyUser,
         deleteUser200,
         replaceUser200,
         false,
         "The key user 200 was deleted at another workstation",
         "The key user 200 was deleted at another workstation"},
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
        {"map create",
         true,
         "BEFORE UPDATE ON Map",
         {},
         renameGround,
         "The map Ground was changed at another workstation",
         true,
         makeBasementBelowGround,
         deleteGround,
         replaceGround},
        {"map create, system deleted meanwhile", true, "BEFORE INSERT ON Map",
         [](TwoSites& s, int system) {
             Recordset maps;
             maps.open(s.maps(), MapTable::Table, QStringLiteral("SystemNumber = ?"), {system});
             MapRecords::NewMap map;
             map.storedName = TwoSites::mapName(QStringLiteral("Annex"), system);
             map.path = QStringLiteral("/maps/Annex.png");
             map.systemNumber = system;
             QString error;
             MapRecords::Add(s.maps(), maps, s.db(), map, &error);
             return error;
         },
         [](W& other, TwoSites&, int system) { other.deleteSystem(system); },
         "This key system was deleted at another workstation", true},
        {"map link",
         true,
         "BEFORE UPDATE ON Map WHEN NEW.MapBelow <> OLD.MapBelow",
         {},
         renameFirst,
         "The map First was changed at another workstation",
         true,
         linkShownFloors,
         deleteFirst,
         replaceFirst},
        {"map delete",
         false,
         "BEFORE UPDATE ON Doors",
         {},
         renameGround,
         "The map Ground was changed at another workstation",
         true,
         deleteShownGround,
         deleteGround,
         replaceGround},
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
         replaceClerk,
         false,
         "The program user Clerk was deleted at another workstation",
         "The program user Clerk was deleted or given a new password at another workstation"},
        {"program user delete",
         false,
         "BEFORE DELETE ON ProgramUsers",
         {},
         grantClerkARight,
         "The program user Clerk was changed at another workstation",
         true,
         deleteShownUser,
         deleteClerk,
         replaceClerk,
         false,
         "The program user Clerk was deleted at another workstation",
         "The program user Clerk was deleted or given a new password at another workstation"},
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
             return SaveKeyRecordRows(s.db(), s.keyEdit(system, 1, QStringLiteral("AB-201"), QStringLiteral("SALES")))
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
         replaceDoorD2,
         false,
         "The door D2 is no longer a door of this system"},
        {"child map link",
         true,
         "BEFORE UPDATE ON Map",
         {},
         renameGround,
         "The map Ground was changed at another workstation",
         true,
         linkFirstAsChildOfGround,
         deleteGround,
         replaceGround},
        {"new child map",
         true,
         "BEFORE INSERT ON Map",
         {},
         renameGround,
         "The map Ground was changed at another workstation",
         true,
         makeChildOfGround,
         deleteGround,
         replaceGround},
        {"map legend save",
         false,
         "BEFORE UPDATE ON Activity",
         {},
         relabelLegend,
         "The map legend was changed at another workstation",
         false,
         saveShownLegend,
         deleteLegend,
         replaceLegend},
        {"data-location save",
         false,
         "BEFORE UPDATE ON SystemInfo WHEN NEW.NetworkPath = '/srv/maps'",
         {},
         relocateData,
         "The data location setting was changed at another workstation",
         false,
         saveShownDataLocation,
         deleteDataLocation,
         replaceDataLocation,
         true},
    };
    return paths;
}

} // namespace

class TestWritePaths : public QObject {
    Q_OBJECT

    // What the window read was changed at another workstation (`change`) before the write: nothing is written, the
    // user reads why, and the open windows are told to read the rows again.
    void checkRefused(const WritePath& write, const Change& change, const char* refusal) {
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
        const QStringList settingsBefore = rowsOf(settingsFile());
        QSignalSpy notices(&DataChanges::instance(), &DataChanges::rowsChanged);

        const QString message = writeShown();

        QVERIFY2(message.contains(QLatin1String(refusal)), qPrintable(message));
        QVERIFY(!sites.db().inTransaction());
        QVERIFY(!sites.maps().inTransaction());
        QCOMPARE(rowsOf(sites.db()), keysBefore);
        QCOMPARE(rowsOf(sites.maps()), mapsBefore);
        QCOMPARE(rowsOf(settingsFile()), settingsBefore);
        if (write.notice)
            QVERIFY(!notices.isEmpty());
    }

    void addPathRows() {
        QTest::addColumn<int>("path");
        for (size_t i = 0; i < writePaths().size(); ++i)
            QTest::newRow(writePaths()[i].name) << int(i);
    }

private slots:
    // The cases run as several test entries side by side.
    void init() { SKIP_CASES_OF_OTHER_SHARDS(); }

    void failedLastStepLeavesTheFilesAndSaysWhy_data() { addPathRows(); }
    void failedLastStepLeavesTheFilesAndSaysWhy() {
        QFETCH(int, path);
        const WritePath& write = writePaths()[size_t(path)];
        TwoSites sites;
        QVERIFY(sites.ok());
        Database& faulty = write.faultInSettingsFile ? settingsFile()
                           : write.faultInMapFile    ? sites.maps()
                                                     : sites.db();
        QVERIFY2(faulty.exec(QStringLiteral("CREATE TRIGGER Fault %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                                 .arg(QLatin1String(write.fault), Reason)),
                 qPrintable(faulty.lastError()));
        const Write writeShown = prepare(write, sites, sites.first);
        const QStringList keysBefore = rowsOf(sites.db());
        const QStringList mapsBefore = rowsOf(sites.maps());
        const QStringList settingsBefore = rowsOf(settingsFile());

        const QString message = writeShown();

        QVERIFY2(message.contains(Reason), qPrintable(message));
        QVERIFY(!sites.db().inTransaction());
        QVERIFY(!sites.maps().inTransaction());
        QCOMPARE(rowsOf(sites.db()), keysBefore);
        QCOMPARE(rowsOf(sites.maps()), mapsBefore);
        QCOMPARE(rowsOf(settingsFile()), settingsBefore);
        // Without the fault the same write goes through: the fault hit a step that writes.
        QVERIFY(faulty.exec(QStringLiteral("DROP TRIGGER Fault")));
        const QString second = writeShown();
        QVERIFY2(second.isEmpty(), qPrintable(second));
        QVERIFY(rowsOf(sites.db()) != keysBefore || rowsOf(sites.maps()) != mapsBefore ||
                rowsOf(settingsFile()) != settingsBefore);
    }

    // What the window read was changed or deleted at another workstation before the write: nothing is written, the
    // user reads why, and the open windows are told to read the rows again.
    void changedMeanwhileWritesNothing_data() { addPathRows(); }
    void changedMeanwhileWritesNothing() {
        QFETCH(int, path);
        const WritePath& write = writePaths()[size_t(path)];
        checkRefused(write, write.changeMeanwhile, write.refusal);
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
        const char* refusal = kind == 1 && write.deletedRefusal    ? write.deletedRefusal
                              : kind == 2 && write.replacedRefusal ? write.replacedRefusal
                                                                   : write.refusal;
        checkRefused(write, changes[kind], refusal);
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
        const QStringList allBefore = rowsOf(sites.db()) + rowsOf(sites.maps()) + rowsOf(settingsFile());

        const QString message = writeShown();

        QVERIFY2(message.isEmpty(), qPrintable(message));
        QVERIFY(rowsOf(sites.db()) + rowsOf(sites.maps()) + rowsOf(settingsFile()) != allBefore);
        QCOMPARE(rowsOf(sites.db(), sites.second), keysBefore);
        QCOMPARE(rowsOf(sites.maps(), sites.second), mapsBefore);
    }
};

QTEST_MAIN(TestWritePaths)
#include "tst_writepaths.moc"
