#include "SoakRun.h"

#include "FileInvariants.h"
#include "WorkstationWrites.h"
#include "common/FixedWidthText.h"
#include "holders/KeyUserRecords.h"
#include "mainpage/KeyIDRegister.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>
#include <deque>
#include <memory>

WriteCounts& WriteCounts::operator+=(const WriteCounts& other) {
    done += other.done;
    refused += other.refused;
    silent += other.silent;
    skipped += other.skipped;
    failed += other.failed;
    misplaced += other.misplaced;
    return *this;
}

WriteCounts SoakCounts::total() const {
    WriteCounts sum;
    for (const WriteCounts& counts : byKind)
        sum += counts;
    return sum;
}

QStringList SoakCounts::lines() const {
    QStringList lines;
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it) {
        const WriteCounts& c = it.value();
        lines << QStringLiteral("%1: done %2 refused %3 silent %4 skipped %5 failed %6 misplaced %7")
                     .arg(it.key())
                     .arg(c.done)
                     .arg(c.refused)
                     .arg(c.silent)
                     .arg(c.skipped)
                     .arg(c.failed)
                     .arg(c.misplaced);
    }
    return lines;
}

bool SoakCounts::readCounts(const QString& text, SoakCounts& into) {
    static const QRegularExpression line(QStringLiteral("^(.+): done (\\d+) refused (\\d+) silent (\\d+) skipped "
                                                        "(\\d+) failed (\\d+) misplaced (\\d+)$"),
                                         QRegularExpression::MultilineOption);
    bool any = false;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        WriteCounts c;
        c.done = m.captured(2).toLongLong();
        c.refused = m.captured(3).toLongLong();
        c.silent = m.captured(4).toLongLong();
        c.skipped = m.captured(5).toLongLong();
        c.failed = m.captured(6).toLongLong();
        c.misplaced = m.captured(7).toLongLong();
        into.byKind[m.captured(1)] += c;
        any = true;
    }
    return any;
}

namespace {

using namespace WorkstationWrites;

// What one window read of a key system at one moment, with the recordsets it keeps open.
struct Reading {
    int system = 0;
    QList<KeyRecordEdit> keys; // cells with and without key IDs
    QStringList keyIDs;
    QStringList crossKeyedKeyIDs;
    std::unique_ptr<Recordset> doorRows;
    std::unique_ptr<Recordset> mapRows;
    QList<ShownDoor> doors;
    QList<ShownMap> maps;
    QList<KeyUserRecord> users;
    QStringList departments;
    QList<ShownUnit> units;
    QMap<QString, QList<RowAsShown>> unitsByKey; // each key's unit rows in any state, as the unit lists read them
    QList<ShownProgramUser> programUsers;
    QString systemName;
    ShownCompanyInfo company;
    std::unique_ptr<Recordset> legendRows;
    std::unique_ptr<Recordset> settingsRows;
};

QStringList column(Database& db, const QString& sql, int system) {
    QStringList values;
    QSqlQuery q = db.select(sql, {system});
    while (q.next())
        values << TrimTrailingBlanks(q.value(0).toString());
    return values;
}

class Soak {
public:
    Soak(const SoakFiles& files, int workstation, quint32 seed, QList<DoneWrite>* doneWrites)
        : m_files(files), m_db(files.keys), m_workstation(workstation), m_random(seed), m_doneWrites(doneWrites) {}

    SoakCounts run(int seconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(seconds) * 1000) {
            readSystems();
            if (m_systems.size() < 2 || pick(2000) == 0) {
                int system = 0;
                count(QStringLiteral("key system created"),
                      createSystem(m_db,
                                   QStringLiteral("Site %1-%2").arg(m_workstation).arg(m_random.generate() % 100000),
                                   &system));
                continue;
            }
            if (pick(1500) == 0) {
                deleteSystem();
                continue;
            }
            m_readings.push_back(read(any(m_systems)));
            if (m_readings.size() > 12)
                m_readings.pop_front();
            step(*m_readings.at(size_t(pick(int(m_readings.size())))));
        }
        return m_counts;
    }

private:
    int pick(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }
    template <class T> const T& any(const QList<T>& list) { return list.at(pick(int(list.size()))); }
    // A key ID: half the time one of a few that the keys pass between them, else one seldom given twice.
    QString keyName() { return QStringLiteral("K-%1").arg(pick(2) == 0 ? 1 + pick(40) : 41 + pick(100000)); }
    QString department() { return QStringLiteral("DEPT-%1").arg(QChar(u'A' + pick(5))); }
    // A text no other write of the run holds.
    QString token(const QString& what) {
        return QStringLiteral("%1 %2.%3").arg(what).arg(m_workstation).arg(++m_written);
    }
    // A point on a map that no other write of the run gives (as stored: a 32-bit float).
    double point(double size) { return double(float(1.0 + m_random.generateDouble() * (size - 2.0))); }
    QString hardware() {
        static const QStringList kinds{QStringLiteral("Lever"), QStringLiteral("Knob"), QStringLiteral("Deadbolt"),
                                       QStringLiteral("Padlock")};
        return any(kinds);
    }

    void readSystems() {
        m_systems.clear();
        QSqlQuery systems = m_db.select(QStringLiteral("SELECT SystemID FROM KeySystem ORDER BY SystemID"));
        while (systems.next())
            m_systems << systems.value(0).toInt();
    }

    std::unique_ptr<Reading> read(int system) {
        auto r = std::make_unique<Reading>();
        r->system = system;
        r->keys = ShownKeys(m_db, system, 150);
        for (const KeyRecordEdit& key : std::as_const(r->keys)) {
            if (!IsNoKeyID(key.key.keyID))
                r->keyIDs << key.key.keyID;
        }
        r->crossKeyedKeyIDs = column(m_db,
                                     QStringLiteral("SELECT k FROM (SELECT SystemNumber s, KeyID1 k FROM CrossKeyed "
                                                    "UNION SELECT SystemNumber, KeyID2 FROM CrossKeyed) WHERE s = ?"),
                                     system);
        r->crossKeyedKeyIDs.removeAll(QString());
        r->doorRows = std::make_unique<Recordset>();
        if (OpenDoors(m_db, system, *r->doorRows))
            r->doors = ShownDoors(*r->doorRows);
        r->mapRows = std::make_unique<Recordset>();
        if (OpenMaps(m_files.maps, system, *r->mapRows))
            r->maps = ShownMaps(*r->mapRows);
        r->users = KeyUserRecords::usersOf(m_db, system);
        r->departments =
            column(m_db, QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?"), system);
        r->units = ShownUnits(m_db, system);
        r->unitsByKey = ShownUnitsByKey(m_db, system);
        r->programUsers = ShownProgramUsers(m_db);
        r->systemName =
            m_db.scalar(QStringLiteral("SELECT SystemName FROM KeySystem WHERE SystemID = ?"), {system}).toString();
        r->company = ShownCompany(m_db);
        r->legendRows = std::make_unique<Recordset>();
        OpenLegend(m_db, system, *r->legendRows);
        r->settingsRows = std::make_unique<Recordset>();
        OpenSettings(m_files.settings, *r->settingsRows);
        return r;
    }

    WriteCounts& counts(const QString& kind) { return m_counts.byKind[kind]; }

    void count(const QString& kind, const Outcome& outcome) {
        WriteCounts& c = counts(kind);
        switch (outcome.result) {
        case Result::Written:
            ++c.done;
            break;
        case Result::Refused:
            ++c.refused;
            break;
        case Result::Silent:
            ++c.silent;
            break;
        case Result::Skipped:
            ++c.skipped;
            break;
        case Result::Failed:
            ++c.failed;
            QTextStream(stderr) << "workstation " << m_workstation << ", " << kind << ": " << outcome.message << '\n';
            break;
        }
    }

    // After a write reported done: the row meant must hold what the write gave it (a text or a point no other write
    // of the run gives), and no other row may. `where` selects the rows holding it, `meant` the row meant among them
    // (its values follow). Otherwise the write is counted as misplaced: it landed on another row, or on none.
    void checkLanded(const QString& kind, const QString& where, const QVariantList& values, const QString& meant,
                     const QVariantList& meantValues) {
        const QVariant onMeant = m_db.scalar(
            QStringLiteral("SELECT count(*) FROM Doors WHERE %1 AND %2").arg(where, meant), values + meantValues);
        const QVariant onOthers = m_db.scalar(
            QStringLiteral("SELECT count(*) FROM Doors WHERE %1 AND NOT (%2)").arg(where, meant), values + meantValues);
        if (!onMeant.isValid() || !onOthers.isValid())
            return;
        if (onMeant.toLongLong() == 0 || onOthers.toLongLong() > 0) {
            ++counts(kind).misplaced;
            const bool doorStored =
                m_db.scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE %1").arg(meant), meantValues)
                    .toLongLong() > 0;
            QTextStream(stderr) << "workstation " << m_workstation << ", " << kind << ": reported done, but "
                                << (onOthers.toLongLong() > 0 ? "another door holds it"
                                    : doorStored              ? "the door does not hold it"
                                                              : "the door is gone")
                                << '\n';
        }
    }

    // A key of the reading that doors, units or cross-keying name when there is one (half the time), else any key.
    QString busyKey(const Reading& r) {
        QStringList busy = r.crossKeyedKeyIDs;
        for (const ShownDoor& door : r.doors) {
            if (!IsNoKeyID(door.keyID))
                busy << door.keyID;
        }
        for (const ShownUnit& unit : r.units)
            busy << unit.keyID;
        if (!busy.isEmpty() && pick(2) == 0)
            return TrimTrailingBlanks(any(busy));
        return r.keyIDs.isEmpty() ? keyName() : any(r.keyIDs);
    }
    const KeyRecordEdit* keyWithID(const Reading& r, const QString& keyID) {
        for (const KeyRecordEdit& key : r.keys) {
            if (KeyIDText(key.key.keyID) == KeyIDText(keyID))
                return &key;
        }
        return nullptr;
    }
    QList<ShownUnit> unitsWhere(const Reading& r, bool held) {
        QList<ShownUnit> units;
        for (const ShownUnit& unit : r.units) {
            if ((unit.assignment != 0) == held)
                units << unit;
        }
        return units;
    }

    void step(Reading& r) {
        const int s = r.system;
        switch (pick(40)) {
        case 0:
            return count(QStringLiteral("key ID given"),
                         r.keys.isEmpty() ? Outcome{Result::Skipped, {}} : saveKeyID(m_db, any(r.keys), keyName()));
        case 1:
        case 2: {
            const KeyRecordEdit* key = keyWithID(r, busyKey(r));
            return count(QStringLiteral("key renamed"),
                         key ? saveKeyID(m_db, *key, keyName()) : Outcome{Result::Skipped, {}});
        }
        case 3: {
            const KeyRecordEdit* key = keyWithID(r, busyKey(r));
            return count(QStringLiteral("key ID cleared"),
                         key ? saveKeyID(m_db, *key, QString()) : Outcome{Result::Skipped, {}});
        }
        case 4: {
            const KeyRecordEdit* key = r.keyIDs.isEmpty() ? nullptr : keyWithID(r, any(r.keyIDs));
            const QString dept = r.departments.isEmpty() || pick(3) == 0 ? department() : any(r.departments);
            return count(QStringLiteral("key described"),
                         key ? describeKey(m_db, *key, token(QStringLiteral("Room")), dept)
                             : Outcome{Result::Skipped, {}});
        }
        case 5: {
            if (r.keyIDs.isEmpty())
                return count(QStringLiteral("unit issued"), Outcome{Result::Skipped, {}});
            const QString key = busyKey(r);
            return count(QStringLiteral("unit issued"), issueUnit(m_db, s, key, QString::number(1 + pick(20)),
                                                                  r.unitsByKey.value(TrimTrailingBlanks(key))));
        }
        case 6: {
            const QList<ShownUnit> free = unitsWhere(r, false);
            if (free.isEmpty() || r.users.isEmpty())
                return count(QStringLiteral("unit assigned"), Outcome{Result::Skipped, {}});
            const ShownUnit& unit = any(free);
            return count(QStringLiteral("unit assigned"),
                         assignUnit(m_db, s, unit.keyID, unit.asRead, any(r.users).userIDNumber));
        }
        case 7: {
            const QList<ShownUnit> held = unitsWhere(r, true);
            return count(QStringLiteral("unit returned or lost"),
                         held.isEmpty() ? Outcome{Result::Skipped, {}} : returnUnit(m_db, s, any(held), pick(2) == 0));
        }
        case 8:
            return count(QStringLiteral("unit deleted"),
                         r.units.isEmpty() ? Outcome{Result::Skipped, {}} : deleteUnit(m_db, s, any(r.units)));
        case 9:
            return count(QStringLiteral("key user added"),
                         saveKeyUser(m_db, s, QString::number(1 + pick(30)), QStringLiteral("Holder"), department()));
        case 10:
        case 11: {
            if (r.users.isEmpty())
                return count(QStringLiteral("key user edited"), Outcome{Result::Skipped, {}});
            const KeyUserRecord& user = any(r.users);
            // The department box offers the departments the window read; half the time the user leaves it as shown.
            const QString dept = r.departments.isEmpty() || pick(2) == 0 ? user.department : any(r.departments);
            return count(QStringLiteral("key user edited"),
                         editKeyUser(m_db, s, user, token(QStringLiteral("Phone")), dept));
        }
        case 12:
            return count(QStringLiteral("key user deleted"),
                         r.users.isEmpty() ? Outcome{Result::Skipped, {}} : deleteKeyUser(m_db, s, any(r.users)));
        case 13:
            return count(QStringLiteral("department renamed"),
                         r.departments.isEmpty() ? Outcome{Result::Skipped, {}}
                                                 : renameDepartment(m_db, s, any(r.departments), department()));
        case 14:
            if (pick(2) != 0)
                return step(r); // half as often as the other writes
            return count(QStringLiteral("department deleted"), r.departments.isEmpty()
                                                                   ? Outcome{Result::Skipped, {}}
                                                                   : deleteDepartment(m_db, s, any(r.departments)));
        case 15:
        case 32:
        case 33:
            return count(QStringLiteral("door added"),
                         addDoor(m_db, s, QStringLiteral("D-%1").arg(1 + pick(30)), hardware()));
        case 16:
            return doorTexts(r);
        case 17: {
            if (r.doors.isEmpty())
                return count(QStringLiteral("door keyed"), Outcome{Result::Skipped, {}});
            const QString key = pick(5) == 0 || r.keyIDs.isEmpty() ? QString() : any(r.keyIDs);
            return count(QStringLiteral("door keyed"), keyDoor(m_db, s, *r.doorRows, any(r.doors).doorID, key));
        }
        case 19:
        case 20:
            return doorCrossKeyed(r);
        case 21:
            if (pick(2) != 0)
                return step(r);
            return count(QStringLiteral("door deleted"), r.doors.isEmpty()
                                                             ? Outcome{Result::Skipped, {}}
                                                             : deleteDoor(m_db, s, *r.doorRows, any(r.doors).doorID));
        case 22:
            return count(QStringLiteral("hardware renamed"), renameHardware(m_db, s, hardware(), hardware()));
        case 23:
            return count(QStringLiteral("map made"), makeMap(m_files.maps, *r.mapRows, m_db, s,
                                                             token(QStringLiteral("Floor")), mapPath(), 0, 0, 0));
        case 24: {
            // Create Link to Child Map: a new map, the child of the map shown.
            if (r.maps.isEmpty())
                return count(QStringLiteral("child map made"), Outcome{Result::Skipped, {}});
            return count(QStringLiteral("child map made"),
                         makeMap(m_files.maps, *r.mapRows, m_db, s, token(QStringLiteral("Wing")), mapPath(),
                                 any(r.maps).mapID, point(500), point(400)));
        }
        case 25: {
            // An existing map chosen as the child of the map shown.
            if (r.maps.size() < 2)
                return count(QStringLiteral("child link"), Outcome{Result::Skipped, {}});
            const int child = any(r.maps).mapID;
            const int parent = any(r.maps).mapID;
            return count(QStringLiteral("child link"), child == parent ? Outcome{Result::Skipped, {}}
                                                                       : linkChildMap(m_files.maps, *r.mapRows, child,
                                                                                      parent, point(500), point(400)));
        }
        case 18:
        case 26:
            // As often as maps are made, so that a system holds a few maps and the maps a window read are often gone.
            return count(QStringLiteral("map deleted"),
                         r.maps.isEmpty() ? Outcome{Result::Skipped, {}}
                                          : deleteMap(m_files.maps, *r.mapRows, m_db, *r.doorRows, any(r.maps).mapID));
        case 27:
        case 28:
            return doorTarget(r);
        case 29:
            return programUserSave(r, false);
        case 34:
            return programUserSave(r, true);
        case 35:
        case 36:
            return companySave(r);
        case 37:
            return legendSave(r);
        case 38:
            return dataLocationSave(r);
        case 39: {
            // The door window's Cross Key this Door box cleared on a door shown marked, and saved.
            QList<ShownDoor> marked;
            for (const ShownDoor& door : r.doors) {
                if (door.crossKeyed)
                    marked << door;
            }
            if (pick(2) != 0)
                return step(r);
            return count(QStringLiteral("door cross-key mark cleared"),
                         marked.isEmpty() ? Outcome{Result::Skipped, {}}
                                          : markDoorCrossKeyed(m_db, s, *r.doorRows, any(marked), false));
        }
        case 30:
            // Rarely: its password is hashed under the write lock, which holds the other workstation back.
            if (pick(8) != 0)
                return step(r);
            return programUserAdd();
        default: {
            QList<ShownProgramUser> deletable;
            for (const ShownProgramUser& user : r.programUsers) {
                if (user.id != 1)
                    deletable << user;
            }
            if (pick(3) != 0)
                return step(r);
            return programUserDelete(deletable);
        }
        }
    }

    QString mapPath() { return QStringLiteral("/soak/maps/cy2map%1-%2.bmp").arg(m_workstation).arg(++m_written); }

    void doorTexts(Reading& r) {
        const QString kind = QStringLiteral("door texts edited");
        if (r.doors.isEmpty())
            return count(kind, Outcome{Result::Skipped, {}});
        const ShownDoor& door = any(r.doors);
        const QString description = token(QStringLiteral("Office"));
        const Outcome outcome = editDoorTexts(m_db, r.system, *r.doorRows, door, description, door.texts.location);
        count(kind, outcome);
        if (outcome.result == Result::Written)
            checkLanded(kind, QStringLiteral("DoorDescription = ?"), {description},
                        QStringLiteral("SystemNumber = ? AND DoorID = ?"), {r.system, door.doorID});
    }

    void doorTarget(Reading& r) {
        const QString kind = QStringLiteral("door target saved");
        if (r.doors.isEmpty() || r.maps.isEmpty())
            return count(kind, Outcome{Result::Skipped, {}});
        const ShownDoor& door = any(r.doors);
        const double x = point(500);
        const double y = point(400);
        const Outcome outcome = saveDoorTarget(m_db, *r.doorRows, m_files.maps, door, any(r.maps), x, y, 0xFFFF00);
        count(kind, outcome);
        if (outcome.result == Result::Written)
            checkLanded(kind, QStringLiteral("Coordx = ? AND CoordY = ?"), {x, y},
                        QStringLiteral("SystemNumber = ? AND DoorID = ?"), {r.system, door.doorID});
    }

    // Remembers a write a store reported done, of a row that only the soak writes, for the end check.
    void remember(const Outcome& outcome, const QString& kind, const QString& row, const QStringList& shown,
                  const QStringList& written, qint64 began) {
        if (outcome.result == Result::Written && m_doneWrites)
            *m_doneWrites << DoneWrite{kind, row, shown, written, began, QDateTime::currentMSecsSinceEpoch()};
    }
    static qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

    // The permissions window's Save of a user as it showed it: a new name (names come back now and then, so that two
    // workstations meet on one), or one right ticked or cleared.
    void programUserSave(Reading& r, bool right) {
        const QString kind =
            right ? QStringLiteral("program user right changed") : QStringLiteral("program user renamed");
        QList<ShownProgramUser> users;
        for (const ShownProgramUser& user : r.programUsers) {
            if (!right || user.id != AdministratorUserID) // the administrator's rights are never changed
                users << user;
        }
        if (users.isEmpty())
            return count(kind, Outcome{Result::Skipped, {}});
        const ShownProgramUser& user = any(users);
        QString name = user.userName;
        ProgramUserRights rights = user.rights;
        if (!right) {
            if (user.id != AdministratorUserID)
                name = QStringLiteral("Clerk %1").arg(1 + pick(12));
        } else {
            bool* flags[] = {&rights.CreateSystem,        &rights.ReadPrintPinning, &rights.IssueKeys,
                             &rights.AddEditProgramUsers, &rights.AddEditKeyUsers,  &rights.AlterKeyInformation,
                             &rights.RunReports};
            bool* flag = flags[pick(7)];
            *flag = !*flag;
        }
        const qint64 began = now();
        const Outcome outcome = saveProgramUser(m_db, user, name, rights);
        count(kind, outcome);
        // The store writes the rights with those they bring; the administrator's are not written.
        const ProgramUserRights stored = user.id == AdministratorUserID ? user.rights : rights.withImpliedRights();
        remember(outcome, DoneWrites::ProgramUser(), QString::number(user.id),
                 DoneWrites::programUserValues(user.userName, user.rights), DoneWrites::programUserValues(name, stored),
                 began);
    }

    void programUserAdd() {
        const QString name = token(QStringLiteral("Clerk"));
        int id = 0;
        const qint64 began = now();
        const Outcome outcome = addProgramUser(m_db, name, QStringLiteral("soak-pass"), &id);
        count(QStringLiteral("program user added"), outcome);
        ProgramUserRights rights;
        rights.RunReports = true;
        remember(outcome, DoneWrites::ProgramUser(), QString::number(id), {},
                 DoneWrites::programUserValues(name, rights.withImpliedRights()), began);
    }

    void programUserDelete(const QList<ShownProgramUser>& deletable) {
        const QString kind = QStringLiteral("program user deleted");
        if (deletable.isEmpty())
            return count(kind, Outcome{Result::Skipped, {}});
        const ShownProgramUser& user = any(deletable);
        const qint64 began = now();
        const Outcome outcome = deleteProgramUser(m_db, user);
        count(kind, outcome);
        remember(outcome, DoneWrites::ProgramUser(), QString::number(user.id),
                 DoneWrites::programUserValues(user.userName, user.rights), {}, began);
    }

    // The company window's Save: one of the texts it showed typed over (all of them empty on a first run).
    void companySave(Reading& r) {
        CompanyDetails typed = r.company.details.value_or(CompanyDetails{});
        switch (pick(3)) {
        case 0:
            typed.name = token(QStringLiteral("Company"));
            break;
        case 1:
            typed.address = token(QStringLiteral("Street"));
            break;
        default:
            typed.slogan = token(QStringLiteral("Slogan"));
            break;
        }
        const qint64 began = now();
        const Outcome outcome = saveCompany(m_db, r.company, typed);
        count(QStringLiteral("company information saved"), outcome);
        remember(outcome, DoneWrites::CompanyInformation(), QString(),
                 r.company.details ? DoneWrites::companyValues(*r.company.details) : QStringList(),
                 DoneWrites::companyValues(typed), began);
    }

    // The legend window's Save: one of its eight texts typed over, the others as it shows them.
    void legendSave(Reading& r) {
        const QString kind = QStringLiteral("map legend saved");
        Recordset& legend = *r.legendRows;
        if (!legend.isOpen())
            return count(kind, Outcome{Result::Skipped, {}});
        if (legend.recordCount() < 1) {
            // The window opened on a system without a legend row makes it first.
            const Outcome opened = openLegendRow(m_db, r.system, legend);
            if (opened.result != Result::Written)
                return count(QStringLiteral("map legend opened"), opened);
        }
        const QStringList shown = LegendTexts(legend);
        if (shown.size() != 8)
            return count(kind, Outcome{Result::Skipped, {}});
        std::array<QString, 8> texts;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = shown[qsizetype(i)];
        texts[size_t(pick(8))] = token(QStringLiteral("Legend"));
        const qint64 began = now();
        const Outcome outcome = saveLegend(m_db, legend, texts);
        count(kind, outcome);
        remember(outcome, DoneWrites::MapLegend(), DoneWrites::legendRow(r.system, r.systemName), shown,
                 QStringList(texts.cbegin(), texts.cend()), began);
    }

    // The data-location window's Save: the data file or the map folder typed over, the rest as it shows them.
    void dataLocationSave(Reading& r) {
        Recordset& rows = *r.settingsRows;
        if (!rows.isOpen())
            return count(QStringLiteral("data location saved"), Outcome{Result::Skipped, {}});
        const QStringList shown = DataLocationValues(rows);
        DataLocation typed = ShownDataLocation(rows);
        if (typed.mapFolder.isEmpty() || pick(2) == 0)
            typed.mapFolder = QStringLiteral("/soak/%1").arg(token(QStringLiteral("maps")));
        else
            typed.dataFile = QStringLiteral("/soak/%1/KeySystem.cy2").arg(token(QStringLiteral("data")));
        typed.networked = true;
        const qint64 began = now();
        const Outcome outcome = saveDataLocation(m_files.settings, rows, typed);
        count(QStringLiteral("data location saved"), outcome);
        remember(outcome, DoneWrites::DataLocation(), QString(), shown,
                 {typed.dataFile, QString::number(int(typed.networked)), typed.personnelFile, typed.personnelTable,
                  QString::number(int(typed.personnel)), typed.mapFolder},
                 began);
    }

    // The door window's Save with Cross Key this Door ticked (View Cross Keys saves the door first), then the
    // cross-key window's Save of two keys of the reading.
    void doorCrossKeyed(Reading& r) {
        const QString kind = QStringLiteral("door cross-keyed");
        if (r.doors.isEmpty() || r.keyIDs.isEmpty())
            return count(kind, Outcome{Result::Skipped, {}});
        const ShownDoor& door = any(r.doors);
        const Outcome marked = markDoorCrossKeyed(m_db, r.system, *r.doorRows, door, true);
        if (marked.result != Result::Written)
            return count(kind, marked);
        // The door saved is the door the cross-key window is opened on, as the doors now hold it.
        ShownDoor opened = door;
        opened.row = DoorRowAsShown(*r.doorRows, door.doorID);
        count(kind, crossKeyDoor(m_db, r.system, opened,
                                 {any(r.keyIDs), any(r.keyIDs), QString(), QString(), QString(), QString()}));
    }

    // The key-system chooser's Delete: the maps of the map folder's file go with the system, and those of the
    // system's own map file when it names one.
    void deleteSystem() {
        const int system = any(m_systems);
        QStringList mapFiles{m_files.mapFile};
        const QString own = m_db.scalar(QStringLiteral("SELECT MapFile FROM KeySystem WHERE SystemID = ?"), {system})
                                .toString()
                                .trimmed();
        if (!own.isEmpty())
            mapFiles << own;
        count(QStringLiteral("key system deleted"), WorkstationWrites::deleteSystem(m_db, system, mapFiles));
    }

    SoakFiles m_files;
    Database& m_db;
    int m_workstation;
    QRandomGenerator m_random;
    qint64 m_written = 0;
    QList<int> m_systems;
    std::deque<std::unique_ptr<Reading>> m_readings;
    SoakCounts m_counts;
    QList<DoneWrite>* m_doneWrites = nullptr;
};

} // namespace

SoakCounts RunSoakWorkstation(const SoakFiles& files, int workstation, int seconds, quint32 seed,
                              QList<DoneWrite>* doneWrites) {
    return Soak(files, workstation, seed, doneWrites).run(seconds);
}
