#include "SoakRun.h"

#include "FileInvariants.h"
#include "WorkstationWrites.h"
#include "WriteBases.h"
#include "common/FixedWidthText.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "holders/DepartmentNames.h"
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
#include <functional>
#include <memory>

WriteCounts& WriteCounts::operator+=(const WriteCounts& other) {
    done += other.done;
    refused += other.refused;
    silent += other.silent;
    skipped += other.skipped;
    failed += other.failed;
    misplaced += other.misplaced;
    overwritten += other.overwritten;
    falselyRefused += other.falselyRefused;
    unchecked += other.unchecked;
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
        lines << QStringLiteral("%1: done %2 refused %3 silent %4 skipped %5 failed %6 misplaced %7 overwritten %8 "
                                "falsely refused %9 unchecked %10")
                     .arg(it.key())
                     .arg(c.done)
                     .arg(c.refused)
                     .arg(c.silent)
                     .arg(c.skipped)
                     .arg(c.failed)
                     .arg(c.misplaced)
                     .arg(c.overwritten)
                     .arg(c.falselyRefused)
                     .arg(c.unchecked);
    }
    return lines;
}

bool SoakCounts::readCounts(const QString& text, SoakCounts& into) {
    static const QRegularExpression line(QStringLiteral("^(.+): done (\\d+) refused (\\d+) silent (\\d+) skipped "
                                                        "(\\d+) failed (\\d+) misplaced (\\d+) overwritten (\\d+) "
                                                        "falsely refused (\\d+) unchecked (\\d+)$"),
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
        c.overwritten = m.captured(8).toLongLong();
        c.falselyRefused = m.captured(9).toLongLong();
        c.unchecked = m.captured(10).toLongLong();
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
    QList<DepartmentNames::Listed> listedDepartments; // as the departments window lists them
    std::vector<HardwareType> hardware;               // as the hardware window lists the types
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
                const QString name = QStringLiteral("Site %1-%2").arg(m_workstation).arg(m_random.generate() % 100000);
                attempt(QStringLiteral("key system created"), WriteBases::systemCreated(m_db, name),
                        [&] { return createSystem(m_db, name, &system); });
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
        r->listedDepartments = DepartmentNames::listedOf(m_db, system);
        r->hardware = HardwareTypes(m_db, system);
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

    // Makes a write with the file watched (WriteBasis) and judges it by what its store found under the write lock: done
    // over a row no longer as its window showed it, it is overwritten; refused or not made while all it rests on was
    // as shown and no rule of the file stood against it, it is falsely refused (a refusal that names a rule too: the
    // rule must hold in the file). Counted apart (see attempt()).
    Outcome watched(const QString& kind, const WriteBasis& basis, const std::function<Outcome()>& write) {
        Outcome outcome;
        const WriteBasis::Verdict verdict = basis.watch([&] { outcome = write(); });
        WriteCounts& c = counts(kind);
        const auto say = [&](const QString& what) {
            QTextStream(stderr) << "workstation " << m_workstation << ", " << kind << ": " << what << '\n';
        };
        if (outcome.result == Result::Written) {
            if (!verdict.doneChecked)
                ++c.unchecked;
            else if (verdict.overwritten) {
                ++c.overwritten;
                say(QStringLiteral("written over a change its window had not shown (%1)")
                        .arg(verdict.changed.join(QStringLiteral(", "))));
            }
        } else if (outcome.result == Result::Refused || outcome.result == Result::Silent) {
            if (!verdict.refusalChecked)
                ++c.unchecked;
            else if (!verdict.explained) {
                ++c.falselyRefused;
                say(QStringLiteral("refused while all it rests on was as its window showed: %1")
                        .arg(outcome.message.isEmpty() ? QStringLiteral("(no reason given)") : outcome.message));
            }
        }
        return outcome;
    }
    Outcome attempt(const QString& kind, const WriteBasis& basis, const std::function<Outcome()>& write) {
        const Outcome outcome = watched(kind, basis, write);
        count(kind, outcome);
        return outcome;
    }
    void skip(const QString& kind) { count(kind, Outcome{Result::Skipped, {}}); }

    // The key panel's save of a key as shown, with a key ID typed.
    void keyIDSaved(const QString& kind, const KeyRecordEdit* shown, const QString& keyID) {
        if (!shown)
            return skip(kind);
        KeyRecordEdit typed = *shown;
        typed.key.keyID = keyID;
        attempt(kind, WriteBases::keySave(m_db, *shown, typed), [&] { return saveKeyID(m_db, *shown, keyID); });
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
            return keyIDSaved(QStringLiteral("key ID given"), r.keys.isEmpty() ? nullptr : &any(r.keys), keyName());
        case 1:
        case 2:
            return keyIDSaved(QStringLiteral("key renamed"), keyWithID(r, busyKey(r)), keyName());
        case 3:
            return keyIDSaved(QStringLiteral("key ID cleared"), keyWithID(r, busyKey(r)), QString());
        case 4: {
            const QString kind = QStringLiteral("key described");
            const KeyRecordEdit* key = r.keyIDs.isEmpty() ? nullptr : keyWithID(r, any(r.keyIDs));
            if (!key)
                return skip(kind);
            const QString dept = r.departments.isEmpty() || pick(3) == 0 ? department() : any(r.departments);
            KeyRecordEdit typed = *key;
            typed.description = token(QStringLiteral("Room"));
            typed.department = dept.toUpper();
            attempt(kind, WriteBases::keySave(m_db, *key, typed),
                    [&] { return describeKey(m_db, *key, typed.description, dept); });
            return;
        }
        case 5: {
            const QString kind = QStringLiteral("unit issued");
            if (r.keyIDs.isEmpty())
                return skip(kind);
            const QString key = busyKey(r);
            const QString unit = QString::number(1 + pick(20));
            const QList<RowAsShown> shown = r.unitsByKey.value(TrimTrailingBlanks(key));
            attempt(kind, WriteBases::unitIssue(m_db, s, key, unit, shown),
                    [&] { return issueUnit(m_db, s, key, unit, shown); });
            return;
        }
        case 6: {
            const QString kind = QStringLiteral("unit assigned");
            const QList<ShownUnit> free = unitsWhere(r, false);
            if (free.isEmpty() || r.users.isEmpty())
                return skip(kind);
            const ShownUnit& unit = any(free);
            const QString user = any(r.users).userIDNumber;
            attempt(kind, WriteBases::unitAssign(m_db, s, unit, user),
                    [&] { return assignUnit(m_db, s, unit.keyID, unit.asRead, user); });
            return;
        }
        case 7: {
            const QString kind = QStringLiteral("unit returned or lost");
            const QList<ShownUnit> held = unitsWhere(r, true);
            if (held.isEmpty())
                return skip(kind);
            const ShownUnit& unit = any(held);
            const bool lost = pick(2) == 0;
            attempt(kind, WriteBases::unitReturn(m_db, s, unit), [&] { return returnUnit(m_db, s, unit, lost); });
            return;
        }
        case 8: {
            // The window lists only the units no one holds for Delete Unit.
            const QString kind = QStringLiteral("unit deleted");
            const QList<ShownUnit> free = unitsWhere(r, false);
            if (free.isEmpty())
                return skip(kind);
            const ShownUnit& unit = any(free);
            attempt(kind, WriteBases::unitDelete(m_db, s, unit), [&] { return deleteUnit(m_db, s, unit); });
            return;
        }
        case 9: {
            // A user ID the key users window did not list: the window adds the user.
            const QString kind = QStringLiteral("key user added");
            QStringList unknown;
            for (int id = 1; id <= 30; ++id)
                unknown << QString::number(id);
            for (const KeyUserRecord& user : std::as_const(r.users))
                unknown.removeAll(user.userIDNumber);
            if (unknown.isEmpty())
                return skip(kind);
            const QString id = any(unknown);
            const QString dept = department();
            attempt(kind, WriteBases::keyUserAdd(m_db, s, id),
                    [&] { return saveKeyUser(m_db, s, id, QStringLiteral("Holder"), dept); });
            return;
        }
        case 10:
        case 11: {
            const QString kind = QStringLiteral("key user edited");
            if (r.users.isEmpty())
                return skip(kind);
            const KeyUserRecord& user = any(r.users);
            // The department box offers the departments the window read; half the time the user leaves it as shown.
            const QString dept = r.departments.isEmpty() || pick(2) == 0 ? user.department : any(r.departments);
            const QString phone = token(QStringLiteral("Phone"));
            attempt(kind, WriteBases::keyUserSave(m_db, s, user),
                    [&] { return editKeyUser(m_db, s, user, phone, dept); });
            return;
        }
        case 12: {
            const QString kind = QStringLiteral("key user deleted");
            if (r.users.isEmpty())
                return skip(kind);
            const KeyUserRecord& user = any(r.users);
            attempt(kind, WriteBases::keyUserDelete(m_db, s, user), [&] { return deleteKeyUser(m_db, s, user); });
            return;
        }
        case 13: {
            const QString kind = QStringLiteral("department renamed");
            if (r.listedDepartments.isEmpty())
                return skip(kind);
            const RowAsShown& listed = any(r.listedDepartments).asRead;
            const QString to = department();
            attempt(kind, WriteBases::department(m_db, s, listed),
                    [&] { return renameDepartment(m_db, s, listed, to); });
            return;
        }
        case 14: {
            if (pick(2) != 0)
                return step(r); // half as often as the other writes
            const QString kind = QStringLiteral("department deleted");
            if (r.listedDepartments.isEmpty())
                return skip(kind);
            const RowAsShown& listed = any(r.listedDepartments).asRead;
            attempt(kind, WriteBases::department(m_db, s, listed), [&] { return deleteDepartment(m_db, s, listed); });
            return;
        }
        case 15:
        case 32:
        case 33: {
            // A label the doors window did not list: the window saves a new door.
            const QString kind = QStringLiteral("door added");
            QStringList unknown;
            for (int n = 1; n <= 30; ++n)
                unknown << QStringLiteral("D-%1").arg(n);
            for (const ShownDoor& door : std::as_const(r.doors))
                unknown.removeAll(door.label);
            if (unknown.isEmpty())
                return skip(kind);
            const QString label = any(unknown);
            const QString type = hardware();
            attempt(kind, WriteBases::doorAdd(m_db, s, label), [&] { return addDoor(m_db, s, label, type); });
            return;
        }
        case 16:
            return doorTexts(r);
        case 17: {
            const QString kind = QStringLiteral("door keyed");
            if (r.doors.isEmpty())
                return skip(kind);
            const QString key = pick(5) == 0 || r.keyIDs.isEmpty() ? QString() : any(r.keyIDs);
            const double doorID = any(r.doors).doorID;
            attempt(kind, WriteBases::door(m_db, s, DoorRowAsShown(*r.doorRows, doorID), key),
                    [&] { return keyDoor(m_db, s, *r.doorRows, doorID, key); });
            return;
        }
        case 19:
        case 20:
            return doorCrossKeyed(r);
        case 21: {
            if (pick(2) != 0)
                return step(r);
            const QString kind = QStringLiteral("door deleted");
            if (r.doors.isEmpty())
                return skip(kind);
            const double doorID = any(r.doors).doorID;
            attempt(kind, WriteBases::door(m_db, s, DoorRowAsShown(*r.doorRows, doorID)),
                    [&] { return deleteDoor(m_db, s, *r.doorRows, doorID); });
            return;
        }
        case 22: {
            const QString kind = QStringLiteral("hardware renamed");
            if (r.hardware.empty())
                return skip(kind);
            const HardwareType& shown = r.hardware.at(size_t(pick(int(r.hardware.size()))));
            const QString to = hardware();
            attempt(kind, WriteBases::hardwareRename(m_db, s, shown),
                    [&] { return renameHardware(m_db, s, shown, to); });
            return;
        }
        case 23: {
            const QString name = token(QStringLiteral("Floor"));
            const QString path = mapPath();
            attempt(QStringLiteral("map made"), WriteBases::mapMade(m_files.maps, m_db, s, 0),
                    [&] { return makeMap(m_files.maps, *r.mapRows, m_db, s, name, path, 0, 0, 0); });
            return;
        }
        case 24: {
            // Create Link to Child Map: a new map, the child of the map shown.
            const QString kind = QStringLiteral("child map made");
            if (r.maps.isEmpty())
                return skip(kind);
            const int parent = any(r.maps).mapID;
            const QString name = token(QStringLiteral("Wing"));
            const QString path = mapPath();
            const double x = point(500);
            const double y = point(400);
            attempt(kind, WriteBases::mapMade(m_files.maps, m_db, s, parent),
                    [&] { return makeMap(m_files.maps, *r.mapRows, m_db, s, name, path, parent, x, y); });
            return;
        }
        case 25: {
            // An existing map chosen as the child of the map shown.
            const QString kind = QStringLiteral("child link");
            if (r.maps.size() < 2)
                return skip(kind);
            const int child = any(r.maps).mapID;
            const int parent = any(r.maps).mapID;
            if (child == parent)
                return skip(kind);
            const double x = point(500);
            const double y = point(400);
            attempt(kind, WriteBases::childLink(m_files.maps, child, parent),
                    [&] { return linkChildMap(m_files.maps, *r.mapRows, child, parent, x, y); });
            return;
        }
        case 18:
        case 26: {
            // As often as maps are made, so that a system holds a few maps and the maps a window read are often gone.
            const QString kind = QStringLiteral("map deleted");
            if (r.maps.isEmpty())
                return skip(kind);
            const int map = any(r.maps).mapID;
            attempt(kind, WriteBases::mapDeleted(m_files.maps, m_db, s, map),
                    [&] { return deleteMap(m_files.maps, *r.mapRows, m_db, *r.doorRows, map); });
            return;
        }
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
            const QString kind = QStringLiteral("door cross-key mark cleared");
            if (marked.isEmpty())
                return skip(kind);
            const ShownDoor& door = any(marked);
            attempt(kind, WriteBases::door(m_db, s, door.row),
                    [&] { return markDoorCrossKeyed(m_db, s, *r.doorRows, door, false); });
            return;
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
        const Outcome outcome = attempt(kind, WriteBases::door(m_db, r.system, door.row), [&] {
            return editDoorTexts(m_db, r.system, *r.doorRows, door, description, door.texts.location);
        });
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
        const ShownMap& map = any(r.maps);
        const Outcome outcome =
            attempt(kind, WriteBases::doorTarget(m_db, m_files.maps, r.system, door.row, map.mapID),
                    [&] { return saveDoorTarget(m_db, *r.doorRows, m_files.maps, door, map, x, y, 0xFFFF00); });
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
        const Outcome outcome = attempt(kind, WriteBases::programUserNamed(m_db, user.asRead, name),
                                        [&] { return saveProgramUser(m_db, user, name, rights); });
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
        const Outcome outcome =
            attempt(QStringLiteral("program user added"), WriteBases::programUserNamed(m_db, RowAsShown(), name),
                    [&] { return addProgramUser(m_db, name, QStringLiteral("soak-pass"), &id); });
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
        const Outcome outcome =
            attempt(kind, WriteBases::programUser(m_db, user.asRead), [&] { return deleteProgramUser(m_db, user); });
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
        const Outcome outcome =
            attempt(QStringLiteral("company information saved"), WriteBases::company(m_db, r.company.asRead),
                    [&] { return saveCompany(m_db, r.company, typed); });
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
            const QString opening = QStringLiteral("map legend opened");
            const Outcome opened = watched(opening, WriteBases::legendOpened(m_db, r.system),
                                           [&] { return openLegendRow(m_db, r.system, legend); });
            if (opened.result != Result::Written)
                return count(opening, opened);
        }
        const QStringList shown = LegendTexts(legend);
        if (shown.size() != 8)
            return count(kind, Outcome{Result::Skipped, {}});
        std::array<QString, 8> texts;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = shown[qsizetype(i)];
        texts[size_t(pick(8))] = token(QStringLiteral("Legend"));
        const qint64 began = now();
        const Outcome outcome =
            attempt(kind, WriteBases::legend(m_db, legend), [&] { return saveLegend(m_db, legend, texts); });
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
        const Outcome outcome =
            attempt(QStringLiteral("data location saved"), WriteBases::dataLocation(m_files.settings, rows),
                    [&] { return saveDataLocation(m_files.settings, rows, typed); });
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
        const Outcome marked = watched(kind, WriteBases::door(m_db, r.system, door.row),
                                       [&] { return markDoorCrossKeyed(m_db, r.system, *r.doorRows, door, true); });
        if (marked.result != Result::Written)
            return count(kind, marked);
        // The door saved is the door the cross-key window is opened on, as the doors now hold it; the window reads
        // the door's cross-keying as it opens.
        ShownDoor opened = door;
        opened.row = DoorRowAsShown(*r.doorRows, door.doorID);
        const std::array<QString, 6> keys{any(r.keyIDs), any(r.keyIDs), QString(), QString(), QString(), QString()};
        const CrossKeyedKeys shownKeys = ReadCrossKeyedKeys(m_db, r.system, DoorIDText(door.doorID));
        attempt(kind, WriteBases::crossKeying(m_db, r.system, opened.row, shownKeys, keys),
                [&] { return crossKeyDoor(m_db, r.system, opened, keys); });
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
        attempt(QStringLiteral("key system deleted"), WriteBases::systemDeleted(m_db, system),
                [&] { return WorkstationWrites::deleteSystem(m_db, system, mapFiles); });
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
