#include "SoakRun.h"

#include "FileInvariants.h"
#include "WorkstationWrites.h"
#include "WriteBases.h"
#include "common/FixedWidthText.h"
#include "common/ListedDepartment.h"
#include "common/WriteChecks.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUserRecords.h"
#include "mainpage/KeyIDRegister.h"
#include "platform/ConfusableNames.h"
#include "platform/Database.h"
#include "platform/NameForm.h"
#include "platform/OneLineText.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"
#include "shell/ProgramUserRights.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>
#include <deque>
#include <functional>
#include <memory>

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
                                "against a rule %9 falsely refused %10 unchecked %11")
                     .arg(it.key())
                     .arg(c.done)
                     .arg(c.refused)
                     .arg(c.silent)
                     .arg(c.skipped)
                     .arg(c.failed)
                     .arg(c.misplaced)
                     .arg(c.overwritten)
                     .arg(c.againstRule)
                     .arg(c.falselyRefused)
                     .arg(c.unchecked);
    }
    return lines;
}

bool SoakCounts::readCounts(const QString& text, SoakCounts& into) {
    static const QRegularExpression line(QStringLiteral("^(.+): done (\\d+) refused (\\d+) silent (\\d+) skipped "
                                                        "(\\d+) failed (\\d+) misplaced (\\d+) overwritten (\\d+) "
                                                        "against a rule (\\d+) falsely refused (\\d+) unchecked "
                                                        "(\\d+)$"),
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
        c.againstRule = m.captured(9).toLongLong();
        c.falselyRefused = m.captured(10).toLongLong();
        c.unchecked = m.captured(11).toLongLong();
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
    RowAsShown legendSystem; // the key system as the legend window read it when it opened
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
                WriteBasis basis = WriteBases::systemCreated(m_db, name);
                basis.lands(m_db, QStringLiteral("the system"), [&system](Database& file) {
                    return file.scalar(QStringLiteral("SELECT count(*) FROM KeySystem WHERE SystemID = ?"), {system})
                               .toLongLong() == 1;
                });
                attempt(QStringLiteral("key system created"), basis, [&] { return createSystem(m_db, name, &system); });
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
    // A name as a user types it: a quarter of the time with letters beyond ASCII, as stored or typed in another form
    // (an accent as a combining character, a blank at the end), which is the same name.
    QString asTyped(const QString& plain, const QString& beyond, const QString& otherForm) {
        switch (pick(8)) {
        case 0:
            return beyond;
        case 1:
            return otherForm;
        default:
            return plain;
        }
    }
    // A key ID: half the time one of a few that the keys pass between them, else one seldom given twice.
    QString keyName() {
        const int n = pick(2) == 0 ? 1 + pick(40) : 41 + pick(100000);
        return asTyped(QStringLiteral("K-%1").arg(n), QStringLiteral("\u00D6-%1").arg(n),
                       QStringLiteral("O\u0308-%1").arg(n));
    }
    QString department() {
        const QChar letter(u'A' + pick(5));
        return asTyped(QStringLiteral("DEPT-%1").arg(letter), QStringLiteral("B\u00DCRO %1").arg(letter),
                       QStringLiteral("bu\u0308ro %1 ").arg(letter));
    }
    QString doorLabel(int n) {
        return asTyped(QStringLiteral("D-%1").arg(n), QStringLiteral("T\u00FCr-%1").arg(n),
                       QStringLiteral("Tu\u0308r-%1").arg(n));
    }
    // A text no other write of the run holds.
    QString token(const QString& what) {
        return QStringLiteral("%1 %2.%3").arg(what).arg(m_workstation).arg(++m_written);
    }
    // A point on a map that no other write of the run gives (as stored: a 32-bit float).
    double point(double size) { return double(float(1.0 + m_random.generateDouble() * (size - 2.0))); }
    QString hardware() {
        static const QStringList kinds{QStringLiteral("Lever"),
                                       QStringLiteral("Knob"),
                                       QStringLiteral("Deadbolt"),
                                       QStringLiteral("Padlock"),
                                       QStringLiteral("T\u00FCrdr\u00FCcker"),
                                       QStringLiteral("Tu\u0308rdru\u0308cker"),
                                       QStringLiteral("\u0420\u0443\u0447\u043A\u0430")};
        return any(kinds);
    }
    QString clerk() {
        const int n = 1 + pick(12);
        return asTyped(QStringLiteral("Clerk %1").arg(n), QStringLiteral("Zo\u00EB %1").arg(n),
                       pick(2) == 0 ? QStringLiteral("Zoe\u0308 %1").arg(n) : QStringLiteral("\u0421lerk %1").arg(n));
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
        r->legendSystem = SystemAsShown(m_db, system);
        r->settingsRows = std::make_unique<Recordset>();
        OpenSettings(m_files.settings, *r->settingsRows);
        return r;
    }

    WriteCounts& counts(const QString& kind) { return m_counts.byKind[kind]; }

    void say(const QString& kind, const QString& what) {
        QTextStream(stderr) << "workstation " << m_workstation << ", " << kind << ": " << what << '\n';
    }

    // Makes a write with the file watched (WriteBasis) and judges it by what its store found under the write lock and
    // what it left (JudgeWrite): done over a row no longer as its window showed it, it is overwritten; done while a
    // rule stood against it, it is done against the rule; done but not in the file as written, it is misplaced;
    // refused or not made while all it rests on was as shown and no rule of the file stood against it, it is falsely
    // refused (a refusal that names a rule too: the rule must hold in the file).
    Outcome attempt(const QString& kind, const WriteBasis& basis, const std::function<Outcome()>& write) {
        Outcome outcome;
        const WriteBasis::Verdict verdict = basis.watch([&] { outcome = write(); });
        for (const QString& line : JudgeWrite(outcome, verdict, counts(kind)))
            say(kind, line);
        return outcome;
    }
    void skip(const QString& kind) { ++counts(kind).skipped; }

    // The key panel's save of a key as shown, with a key ID typed.
    void keyIDSaved(const QString& kind, const KeyRecordEdit* shown, const QString& keyID) {
        if (!shown)
            return skip(kind);
        KeyRecordEdit edit = *shown;
        edit.key.keyID = keyID;
        WriteBasis basis = WriteBases::keySave(m_db, *shown, edit);
        basis.lands(
            m_db, QStringLiteral("the key carries the key ID"),
            WriteBases::Found(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND "
                                             "PageNumber = ? AND Position = ? AND coalesce(name_form(Label), "
                                             "'') = name_form(?)"),
                              {shown->key.systemNumber, shown->key.page, shown->key.position, KeyIDText(keyID)}));
        attempt(kind, basis, [&] { return saveKeyID(m_db, *shown, keyID); });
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
        switch (pick(41)) {
        case 40:
            return olderVersionRow(r);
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
            WriteBasis basis = WriteBases::keySave(m_db, *key, typed);
            // A department typed as it reads in the program's letter case (another form of it too: the accent apart,
            // a blank at its end) is left as it is: it keeps what the file holds, another workstation's change
            // included.
            const bool departmentTyped =
                ComparableDepartment(dept) != ComparableDepartment(StoredValue::shownText(key->shown.department));
            QString landed = QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND PageNumber = ? "
                                            "AND Position = ? AND name_form(Description) = name_form(?)");
            QVariantList values{s, key->key.page, key->key.position, typed.description};
            if (departmentTyped) {
                landed += QStringLiteral(" AND upper_case(name_form(Department)) = upper_case(name_form(?))");
                values << DepartmentText(typed.department);
            }
            // What the cell holds when the write did not land, said with the verdict.
            auto held = std::make_shared<QString>();
            const WriteBasis::Check found = WriteBases::Found(landed, values);
            basis.lands(m_db, QStringLiteral("the key's description and department"),
                        [found, held, s, page = key->key.page, position = key->key.position](Database& file) {
                            if (found(file))
                                return true;
                            QSqlQuery row = file.select(QStringLiteral("SELECT Description, Department FROM Patterns "
                                                                       "WHERE SystemNumber = ? AND PageNumber = ? AND "
                                                                       "Position = ?"),
                                                        {s, page, position});
                            *held = row.next() ? QStringLiteral("[%1|%2]").arg(row.value(0).toString(),
                                                                               row.value(1).toString())
                                               : QStringLiteral("no row");
                            return false;
                        });
            const Outcome outcome =
                attempt(kind, basis, [&] { return describeKey(m_db, *key, typed.description, dept); });
            if (outcome.result == Result::Written && !held->isEmpty())
                say(kind, QStringLiteral("typed [%1|%2] over [%3|%4], the cell holds %5")
                              .arg(typed.description, dept, StoredValue::shownText(key->shown.description),
                                   StoredValue::shownText(key->shown.department), *held));
            return;
        }
        case 5: {
            const QString kind = QStringLiteral("unit issued");
            if (r.keyIDs.isEmpty())
                return skip(kind);
            const QString key = busyKey(r);
            const QString unit = QString::number(1 + pick(20));
            const QList<RowAsShown> shown = r.unitsByKey.value(TrimTrailingBlanks(key));
            WriteBasis basis = WriteBases::unitIssue(m_db, s, key, unit, shown);
            basis.lands(m_db, QStringLiteral("the unit"),
                        WriteBases::Found(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = ? AND "
                                                         "name_form(KeyID) = name_form(?) AND UnitID = ?"),
                                          {s, KeyIDText(key), unit}));
            attempt(kind, basis, [&] { return issueUnit(m_db, s, key, unit, shown); });
            return;
        }
        case 6: {
            const QString kind = QStringLiteral("unit assigned");
            const QList<ShownUnit> free = unitsWhere(r, false);
            if (free.isEmpty() || r.users.isEmpty())
                return skip(kind);
            const ShownUnit& unit = any(free);
            const QString user = any(r.users).userIDNumber;
            WriteBasis basis = WriteBases::unitAssign(m_db, s, unit, user);
            const QVariant unitID = unit.asRead.value(QStringLiteral("UnitID"));
            basis.lands(
                m_db, QStringLiteral("the unit's holder"),
                WriteBases::Found(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = ? AND "
                                                 "name_form(KeyID) = name_form(?) AND %1 AND name_form(UserID) = "
                                                 "name_form(?)")
                                      .arg(StoredValue::sameAs(QStringLiteral("UnitID"), unitID)),
                                  {s, KeyIDText(unit.keyID), unitID, user}));
            attempt(kind, basis, [&] { return assignUnit(m_db, s, unit.keyID, unit.asRead, user); });
            return;
        }
        case 7: {
            const QString kind = QStringLiteral("unit returned or lost");
            const QList<ShownUnit> held = unitsWhere(r, true);
            if (held.isEmpty())
                return skip(kind);
            const ShownUnit& unit = any(held);
            const bool lost = pick(2) == 0;
            WriteBasis basis = WriteBases::unitReturn(m_db, s, unit);
            basis.lands(m_db, QStringLiteral("the assignment ended"),
                        WriteBases::NoneFound(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE rowid = ?"),
                                              {unit.assignment}));
            attempt(kind, basis, [&] { return returnUnit(m_db, s, unit, lost); });
            return;
        }
        case 8: {
            // The unit list offers only the units no one holds.
            const QString kind = QStringLiteral("unit deleted");
            const QList<ShownUnit> free = unitsWhere(r, false);
            if (free.isEmpty())
                return skip(kind);
            const ShownUnit& unit = any(free);
            WriteBasis basis = WriteBases::unitDelete(m_db, s, unit);
            basis.lands(m_db, QStringLiteral("the unit gone"),
                        WriteBases::NoneFound(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE rowid = ?"),
                                              {unit.asRead.value(QStringLiteral("rowid"))}));
            attempt(kind, basis, [&] { return deleteUnit(m_db, s, unit); });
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
            const QString lastname =
                token(pick(2) == 0 ? QStringLiteral("Holder") : QStringLiteral("\u00C5str\u00F6m"));
            WriteBasis basis = WriteBases::keyUserAdd(m_db, s, id);
            basis.lands(m_db, QStringLiteral("the key user"),
                        WriteBases::Found(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ? AND "
                                                         "UserIDNumber = ? AND name_form(Lastname) = name_form(?)"),
                                          {s, id, lastname}));
            attempt(kind, basis, [&] { return saveKeyUser(m_db, s, id, lastname, dept); });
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
            WriteBasis basis = WriteBases::keyUserSave(m_db, s, user);
            basis.lands(m_db, QStringLiteral("the key user's phone"),
                        keyUserHolds(s, user, QStringLiteral("name_form(WorkPhone) = name_form(?)"), {phone}));
            attempt(kind, basis, [&] { return editKeyUser(m_db, s, user, phone, dept); });
            return;
        }
        case 12: {
            const QString kind = QStringLiteral("key user deleted");
            if (r.users.isEmpty())
                return skip(kind);
            const KeyUserRecord& user = any(r.users);
            WriteBasis basis = WriteBases::keyUserDelete(m_db, s, user);
            basis.lands(m_db, QStringLiteral("the key user gone"),
                        keyUserHolds(s, user, QStringLiteral("1"), {}, false));
            attempt(kind, basis, [&] { return deleteKeyUser(m_db, s, user); });
            return;
        }
        case 13: {
            const QString kind = QStringLiteral("department renamed");
            if (r.listedDepartments.isEmpty())
                return skip(kind);
            const RowAsShown& listed = any(r.listedDepartments).asRead;
            const QString to = department();
            WriteBasis basis = WriteBases::department(m_db, s, listed);
            basis.lands(m_db, QStringLiteral("the department's new name"),
                        WriteBases::Found(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND "
                                                         "name_form(Department) = name_form(?)"),
                                          {s, DepartmentNames::StoredName(to)}));
            attempt(kind, basis, [&] { return renameDepartment(m_db, s, listed, to); });
            return;
        }
        case 14: {
            if (pick(2) != 0)
                return step(r); // half as often as the other writes
            const QString kind = QStringLiteral("department deleted");
            if (r.listedDepartments.isEmpty())
                return skip(kind);
            const RowAsShown& listed = any(r.listedDepartments).asRead;
            WriteBasis basis = WriteBases::department(m_db, s, listed);
            QVariantList values{s};
            const QString where = listed.condition(values);
            basis.lands(
                m_db, QStringLiteral("the department gone"),
                WriteBases::NoneFound(
                    QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND ") + where, values));
            attempt(kind, basis, [&] { return deleteDepartment(m_db, s, listed); });
            return;
        }
        case 15:
        case 32:
        case 33: {
            // A label the doors window did not list: the window saves a new door.
            const QString kind = QStringLiteral("door added");
            // The doors window shows a listed door for a label typed in any form of it.
            QStringList unknown;
            for (int n = 1; n <= 30; ++n)
                unknown << doorLabel(n);
            for (const ShownDoor& door : std::as_const(r.doors)) {
                unknown.removeIf([&](const QString& label) { return NameForm(label) == NameForm(door.label); });
            }
            if (unknown.isEmpty())
                return skip(kind);
            const QString label = any(unknown);
            const QString type = hardware();
            WriteBasis basis = WriteBases::doorAdd(m_db, s, label);
            basis.lands(m_db, QStringLiteral("the door"),
                        WriteBases::Found(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND "
                                                         "name_form(DoorLabel) = name_form(?)"),
                                          {s, label}));
            attempt(kind, basis, [&] { return addDoor(m_db, s, label, type); });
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
            WriteBasis basis = WriteBases::door(m_db, s, DoorRowAsShown(*r.doorRows, doorID), key);
            basis.lands(m_db, QStringLiteral("the door's key ID"),
                        doorHolds(s, doorID, QStringLiteral("coalesce(name_form(CutsLabel), '') = name_form(?)"),
                                  {key.isEmpty() ? QStringLiteral("") : KeyIDText(key)}));
            attempt(kind, basis, [&] { return keyDoor(m_db, s, *r.doorRows, doorID, key); });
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
            WriteBasis basis = WriteBases::door(m_db, s, DoorRowAsShown(*r.doorRows, doorID));
            basis.lands(m_db, QStringLiteral("the door gone"), doorHolds(s, doorID, QStringLiteral("1"), {}, false));
            attempt(kind, basis, [&] { return deleteDoor(m_db, s, *r.doorRows, doorID); });
            return;
        }
        case 22: {
            const QString kind = QStringLiteral("hardware renamed");
            if (r.hardware.empty())
                return skip(kind);
            const HardwareType& shown = r.hardware.at(size_t(pick(int(r.hardware.size()))));
            const QString to = hardware();
            WriteBasis basis = WriteBases::hardwareRename(m_db, s, shown);
            if (NameForm(to) != NameForm(shown.text))
                basis.lands(
                    m_db, QStringLiteral("no door of the system carries the old name"),
                    WriteBases::NoneFound(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND ") +
                                              StoredValue::sameAs(QStringLiteral("Text1"), shown.asRead),
                                          {s, shown.asRead}));
            basis.lands(m_db, QStringLiteral("the system's doors carry the new name"),
                        [s, to, count = shown.doorsOfSystem](Database& file) {
                            return file.scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND "
                                                              "name_form(Text1) = name_form(?)"),
                                               {s, to})
                                       .toLongLong() >= count;
                        });
            attempt(kind, basis, [&] { return renameHardware(m_db, s, shown, to); });
            return;
        }
        case 23: {
            const QString name = token(pick(2) == 0 ? QStringLiteral("Floor") : QStringLiteral("\u00C9tage"));
            const QString path = mapPath();
            int made = 0;
            WriteBasis basis = WriteBases::mapMade(m_files.maps, m_db, s, 0);
            basis.lands(m_files.maps, QStringLiteral("the map"), mapHolds(&made, 0));
            attempt(QStringLiteral("map made"), basis,
                    [&] { return makeMap(m_files.maps, *r.mapRows, m_db, s, name, path, 0, 0, 0, &made); });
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
            int made = 0;
            WriteBasis basis = WriteBases::mapMade(m_files.maps, m_db, s, parent);
            basis.lands(m_files.maps, QStringLiteral("the child map"), mapHolds(&made, parent));
            attempt(kind, basis,
                    [&] { return makeMap(m_files.maps, *r.mapRows, m_db, s, name, path, parent, x, y, &made); });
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
            WriteBasis basis = WriteBases::childLink(m_files.maps, child, parent);
            basis.lands(
                m_files.maps, QStringLiteral("the map's parent"),
                WriteBases::Found(QStringLiteral("SELECT count(*) FROM Map WHERE MapID = ? AND MapParentID = ?"),
                                  {child, parent}));
            attempt(kind, basis, [&] { return linkChildMap(m_files.maps, *r.mapRows, child, parent, x, y); });
            return;
        }
        case 18:
        case 26: {
            // As often as maps are made, so that a system holds a few maps and the maps a window read are often gone.
            const QString kind = QStringLiteral("map deleted");
            if (r.maps.isEmpty())
                return skip(kind);
            const int map = any(r.maps).mapID;
            WriteBasis basis = WriteBases::mapDeleted(m_files.maps, m_db, s, map);
            basis.lands(m_files.maps, QStringLiteral("the map gone"),
                        WriteBases::NoneFound(QStringLiteral("SELECT count(*) FROM Map WHERE MapID = ?"), {map}));
            attempt(kind, basis, [&] { return deleteMap(m_files.maps, *r.mapRows, m_db, *r.doorRows, map); });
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
            WriteBasis basis = WriteBases::door(m_db, s, door.row);
            basis.lands(m_db, QStringLiteral("the door's mark cleared"),
                        doorHolds(s, door.doorID, QStringLiteral("coalesce(Crosskeyed, 0) = 0"), {}));
            attempt(kind, basis, [&] { return markDoorCrossKeyed(m_db, s, *r.doorRows, door, false); });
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

    // A row as an older version of the program (or another program) stored it, written under the write lock where
    // no row of its name is stored: a department or a program user name in another form (an accent as a combining
    // character, blanks at the end), a key user ID or a unit ID with a byte that is not valid UTF-8, a door label or a
    // door's hardware type in another form. The windows list them and the writes of the run meet them.
    void olderVersionRow(Reading& r) {
        const QString kind = QStringLiteral("older version's row");
        const int s = r.system;
        const auto broken = [](const QString& before) {
            return QStringLiteral("CAST(x'%1' AS TEXT)").arg(QString::fromLatin1((before.toUtf8() + "\x80").toHex()));
        };
        if (!m_db.beginImmediate())
            return skip(kind);
        // An older version wrote only into a key system it had: none of the reading's, if the other workstation
        // deleted it meanwhile.
        if (m_db.scalar(QStringLiteral("SELECT count(*) FROM KeySystem WHERE SystemID = ?"), {s}).toLongLong() == 0) {
            m_db.rollback();
            return skip(kind);
        }
        bool written = false;
        DoneWrite planted; // a program user stored so, for the end check of the rows only the soak writes
        switch (pick(6)) {
        case 0: {
            const QString name = QStringLiteral("BU\u0308RO %1  ").arg(QChar(u'A' + pick(5)));
            if (m_db.scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND "
                                           "upper_case(name_form(Department)) = name_form(?)"),
                            {s, name})
                    .toLongLong() == 0)
                written = m_db.exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                                    {s, name});
            break;
        }
        case 1: {
            const QString id = broken(QString::number(31 + pick(5)));
            // The older version wrote a department of its list: one still listed now, under the write lock.
            QString dept = r.departments.isEmpty() ? QString() : any(r.departments) + QStringLiteral("  ");
            if (!dept.isEmpty() &&
                m_db.scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND "
                                           "upper_case(name_form(Department)) = upper_case(name_form(?))"),
                            {s, dept})
                        .toLongLong() == 0)
                dept.clear();
            if (m_db.scalar(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ? AND UserIDNumber = ") +
                                id,
                            {s})
                    .toLongLong() == 0)
                written =
                    m_db.exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Lastname, "
                                             "Department) SELECT ?, coalesce(max(UserID), 0) + 1, %1, ?, ? FROM "
                                             "KeyUsers")
                                  .arg(id),
                              {s, QStringLiteral("Bj\u00F6rk"), dept});
            break;
        }
        case 2: {
            if (r.keyIDs.isEmpty())
                break;
            const QString unit = broken(QString::number(1 + pick(20)));
            const QString key = KeyIDText(any(r.keyIDs));
            if (m_db.scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND Label = ?"),
                            {s, key})
                        .toLongLong() > 0 &&
                m_db.scalar(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? AND "
                                           "UnitID = ") +
                                unit,
                            {s, key})
                        .toLongLong() == 0)
                written = m_db.exec(QStringLiteral("INSERT INTO KeyUnit (UnitIDNumber, UnitID, KeyID, SystemNumber) "
                                                   "SELECT coalesce(max(UnitIDNumber), 0) + 1, %1, ?, ? FROM KeyUnit")
                                        .arg(unit),
                                    {key, s});
            break;
        }
        case 3: {
            const QString label = QStringLiteral("Tu\u0308r-%1 ").arg(1 + pick(30));
            if (m_db.scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND "
                                           "name_form(DoorLabel) = name_form(?)"),
                            {s, label})
                    .toLongLong() == 0) {
                const QVariant highest =
                    m_db.scalar(QStringLiteral("SELECT max(DoorID) FROM Doors WHERE SystemNumber = ?"), {s});
                const qint64 sequence = highest.isNull() ? 0 : DoorSequenceOf(highest.toDouble(), s);
                written = m_db.exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, Text1, "
                                                   "Crosskeyed, LinkMapID) VALUES (?, ?, ?, ?, 0, 0)"),
                                    {s, DoorIDOf(s, sequence + 1), label, QStringLiteral("Knob")});
            }
            break;
        }
        case 4:
            if (!r.doors.isEmpty())
                written = m_db.exec(QStringLiteral("UPDATE Doors SET Text1 = ? WHERE SystemNumber = ? AND DoorID = ?"),
                                    {QStringLiteral("Tu\u0308rdru\u0308cker "), s, any(r.doors).doorID});
            break;
        default: {
            const QString name = QStringLiteral("Zoe\u0308 %1 ").arg(13 + pick(5));
            bool taken = false;
            QSqlQuery users = m_db.select(QStringLiteral("SELECT UserName FROM ProgramUsers"));
            while (users.next())
                taken = taken || SameUserName(users.value(0).toString(), name) ||
                        ConfusableNames(users.value(0).toString(), name);
            users.finish();
            if (!taken)
                written = m_db.exec(QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password, "
                                                   "RunReports) SELECT max(ProgramUserID) + 1, ?, (SELECT Password "
                                                   "FROM ProgramUsers WHERE ProgramUserID = 1), -1 FROM ProgramUsers"),
                                    {name});
            if (written) {
                ProgramUserRights rights;
                rights.RunReports = true;
                planted = {DoneWrites::ProgramUser(),
                           m_db.scalar(QStringLiteral("SELECT max(ProgramUserID) FROM ProgramUsers")).toString(),
                           {},
                           DoneWrites::programUserValues(name, rights),
                           now(),
                           0};
            }
            break;
        }
        }
        if (written && m_db.commit()) {
            ++counts(kind).done;
            if (!planted.kind.isEmpty() && m_doneWrites) {
                planted.ended = now();
                *m_doneWrites << planted;
            }
        } else {
            m_db.rollback();
            skip(kind);
        }
    }

    QString mapPath() { return QStringLiteral("/soak/maps/cy2map%1-%2.bmp").arg(m_workstation).arg(++m_written); }

    void doorTexts(Reading& r) {
        const QString kind = QStringLiteral("door texts edited");
        if (r.doors.isEmpty())
            return skip(kind);
        const ShownDoor& door = any(r.doors);
        const QString description = token(pick(2) == 0 ? QStringLiteral("Office") : QStringLiteral("B\u00FCro"));
        WriteBasis basis = WriteBases::door(m_db, r.system, door.row);
        landsOnDoorOnly(basis, r.system, door.doorID, QStringLiteral("DoorDescription = ?"), {description});
        attempt(kind, basis,
                [&] { return editDoorTexts(m_db, r.system, *r.doorRows, door, description, door.texts.location); });
    }

    void doorTarget(Reading& r) {
        const QString kind = QStringLiteral("door target saved");
        if (r.doors.isEmpty() || r.maps.isEmpty())
            return skip(kind);
        const ShownDoor& door = any(r.doors);
        const double x = point(500);
        const double y = point(400);
        const ShownMap& map = any(r.maps);
        WriteBasis basis = WriteBases::doorTarget(m_db, m_files.maps, r.system, door.row, map.mapID);
        landsOnDoorOnly(basis, r.system, door.doorID, QStringLiteral("Coordx = ? AND CoordY = ?"), {x, y});
        attempt(kind, basis,
                [&] { return saveDoorTarget(m_db, *r.doorRows, m_files.maps, door, map, x, y, 0xFFFF00); });
    }

    // What a done write leaves on a door: `what` holds on the door (the door gone: `kept` false), or, for a text or a
    // point no other write of the run gives, on the door and on no other.
    WriteBasis::Check doorHolds(int system, double doorID, const QString& what, const QVariantList& values,
                                bool kept = true) {
        const QString sql =
            QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND DoorID = ? AND (%1)").arg(what);
        const QVariantList all = QVariantList{system, doorID} + values;
        return kept ? WriteBases::Found(sql, all) : WriteBases::NoneFound(sql, all);
    }
    void landsOnDoorOnly(WriteBasis& basis, int system, double doorID, const QString& what,
                         const QVariantList& values) {
        basis.lands(m_db, QStringLiteral("the door holds it"), doorHolds(system, doorID, what, values));
        basis.lands(
            m_db, QStringLiteral("no other door holds it"),
            WriteBases::NoneFound(
                QStringLiteral("SELECT count(*) FROM Doors WHERE NOT (SystemNumber = ? AND DoorID = ?) AND (%1)")
                    .arg(what),
                QVariantList{system, doorID} + values));
    }
    // The key user as listed, found by its stored ID, holds `what` (or is gone: `kept` false).
    WriteBasis::Check keyUserHolds(int system, const KeyUserRecord& user, const QString& what,
                                   const QVariantList& values, bool kept = true) {
        const QVariant id = user.asRead.value(QStringLiteral("UserIDNumber"));
        const QString sql = QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ? AND %1 AND (%2)")
                                .arg(StoredValue::sameAs(QStringLiteral("UserIDNumber"), id), what);
        const QVariantList all = QVariantList{system, id} + values;
        return kept ? WriteBases::Found(sql, all) : WriteBases::NoneFound(sql, all);
    }
    // The map a write made (its number known once the write returns), of the parent given.
    static WriteBasis::Check mapHolds(const int* made, int parent) {
        return [made, parent](Database& file) {
            return *made > 0 && file.scalar(QStringLiteral("SELECT count(*) FROM Map WHERE MapID = ? AND "
                                                           "coalesce(MapParentID, 0) = ?"),
                                            {*made, parent})
                                        .toLongLong() == 1;
        };
    }
    // What a done write of a row only the soak writes leaves: the row holds the values written (none: no row).
    WriteBasis::Check rowHolds(const QString& kind, const QString& row, const QStringList& written,
                               const int* number = nullptr) {
        return [kind, row, written, number](Database& file) {
            const DoneWrite write{kind, number ? QString::number(*number) : row, {}, written, 0, 0};
            QStringList stored;
            // The data-location settings are read in the settings file, the others in the key-system file.
            Database* settings = kind == DoneWrites::DataLocation() ? &file : nullptr;
            return StoredDoneWriteValues(file, settings, write, &stored) && stored == written;
        };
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
            return skip(kind);
        const ShownProgramUser& user = any(users);
        QString name = user.userName;
        ProgramUserRights rights = user.rights;
        if (!right) {
            if (user.id != AdministratorUserID)
                name = clerk();
        } else {
            bool* flags[] = {&rights.CreateSystem,        &rights.ReadPrintPinning, &rights.IssueKeys,
                             &rights.AddEditProgramUsers, &rights.AddEditKeyUsers,  &rights.AlterKeyInformation,
                             &rights.RunReports};
            bool* flag = flags[pick(7)];
            *flag = !*flag;
        }
        // The store writes the rights with those they bring (the administrator's are not written), and a name typed
        // in its name form; a name left alone stays as stored.
        const ProgramUserRights stored = user.id == AdministratorUserID ? user.rights : rights.withImpliedRights();
        const QStringList written =
            DoneWrites::programUserValues(name == user.userName ? name : OneLineName(name), stored);
        WriteBasis basis = WriteBases::programUserNamed(m_db, user.asRead, name);
        basis.lands(m_db, QStringLiteral("the program user"),
                    rowHolds(DoneWrites::ProgramUser(), QString::number(user.id), written));
        const qint64 began = now();
        const Outcome outcome = attempt(kind, basis, [&] { return saveProgramUser(m_db, user, name, rights); });
        remember(outcome, DoneWrites::ProgramUser(), QString::number(user.id),
                 DoneWrites::programUserValues(user.userName, user.rights), written, began);
    }

    void programUserAdd() {
        const QString name = token(pick(2) == 0 ? QStringLiteral("Clerk") : QStringLiteral("Zo\u00EB"));
        int id = 0;
        ProgramUserRights rights;
        rights.RunReports = true;
        const QStringList written = DoneWrites::programUserValues(name, rights.withImpliedRights());
        WriteBasis basis = WriteBases::programUserNamed(m_db, RowAsShown(), name);
        basis.lands(m_db, QStringLiteral("the program user"), rowHolds(DoneWrites::ProgramUser(), {}, written, &id));
        const qint64 began = now();
        const Outcome outcome = attempt(QStringLiteral("program user added"), basis,
                                        [&] { return addProgramUser(m_db, name, QStringLiteral("soak-pass"), &id); });
        remember(outcome, DoneWrites::ProgramUser(), QString::number(id), {}, written, began);
    }

    void programUserDelete(const QList<ShownProgramUser>& deletable) {
        const QString kind = QStringLiteral("program user deleted");
        if (deletable.isEmpty())
            return skip(kind);
        const ShownProgramUser& user = any(deletable);
        WriteBasis basis = WriteBases::programUser(m_db, user.asRead);
        basis.lands(m_db, QStringLiteral("the program user gone"),
                    rowHolds(DoneWrites::ProgramUser(), QString::number(user.id), {}));
        const qint64 began = now();
        const Outcome outcome = attempt(kind, basis, [&] { return deleteProgramUser(m_db, user); });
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
            typed.address = token(pick(2) == 0 ? QStringLiteral("Street") : QStringLiteral("Stra\u00DFe"));
            break;
        default:
            typed.slogan = token(QStringLiteral("Slogan"));
            break;
        }
        WriteBasis basis = WriteBases::company(m_db, r.company.asRead);
        basis.lands(m_db, QStringLiteral("the company information"),
                    rowHolds(DoneWrites::CompanyInformation(), {}, DoneWrites::companyValues(typed)));
        const qint64 began = now();
        const Outcome outcome = attempt(QStringLiteral("company information saved"), basis,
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
            return skip(kind);
        // The window opening on the system makes its one legend row (a missing row added, a further one removed) and
        // reads it: half the time the window is opened again now, else it saves what it read with the reading (a
        // window opened on a system without a row opens first).
        if (legend.recordCount() < 1 || pick(2) == 0) {
            const QString opening = QStringLiteral("map legend opened");
            WriteBasis opens = WriteBases::legendOpened(m_db, r.system);
            opens.lands(m_db, QStringLiteral("the system's one legend row"), [system = r.system](Database& file) {
                Recordset rows;
                return OpenLegend(file, system, rows) && rows.recordCount() == 1;
            });
            r.legendSystem = SystemAsShown(m_db, r.system);
            if (attempt(opening, opens, [&] { return openLegendRow(m_db, r.system, legend); }).result !=
                    Result::Written ||
                pick(2) == 0)
                return;
        }
        const QStringList shown = LegendTexts(legend);
        if (shown.size() != 8)
            return skip(kind);
        std::array<QString, 8> texts;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = shown[qsizetype(i)];
        texts[size_t(pick(8))] = token(QStringLiteral("Legend"));
        const QStringList written(texts.cbegin(), texts.cend());
        WriteBasis basis = WriteBases::legend(m_db, legend, r.legendSystem);
        basis.lands(m_db, QStringLiteral("the legend"),
                    rowHolds(DoneWrites::MapLegend(), DoneWrites::legendRow(r.system, r.systemName), written));
        const qint64 began = now();
        const Outcome outcome = attempt(kind, basis, [&] { return saveLegend(m_db, legend, r.legendSystem, texts); });
        remember(outcome, DoneWrites::MapLegend(), DoneWrites::legendRow(r.system, r.systemName), shown, written,
                 began);
    }

    // The data-location window's Save: the data file or the map folder typed over, the rest as it shows them.
    void dataLocationSave(Reading& r) {
        Recordset& rows = *r.settingsRows;
        if (!rows.isOpen())
            return skip(QStringLiteral("data location saved"));
        const QStringList shown = DataLocationValues(rows);
        DataLocation typed = ShownDataLocation(rows);
        if (typed.mapFolder.isEmpty() || pick(2) == 0)
            typed.mapFolder = QStringLiteral("/soak/%1").arg(token(QStringLiteral("maps")));
        else
            typed.dataFile = QStringLiteral("/soak/%1/KeySystem.cy2").arg(token(QStringLiteral("data")));
        typed.networked = true;
        const QStringList written{typed.dataFile,       QString::number(int(typed.networked)), typed.personnelFile,
                                  typed.personnelTable, QString::number(int(typed.personnel)), typed.mapFolder};
        WriteBasis basis = WriteBases::dataLocation(m_files.settings, rows);
        basis.lands(m_files.settings, QStringLiteral("the settings"),
                    rowHolds(DoneWrites::DataLocation(), {}, written));
        const qint64 began = now();
        const Outcome outcome = attempt(QStringLiteral("data location saved"), basis,
                                        [&] { return saveDataLocation(m_files.settings, rows, typed); });
        remember(outcome, DoneWrites::DataLocation(), QString(), shown, written, began);
    }

    // The door window's Save with Cross Key this Door ticked (View Cross Keys saves the door first), then the
    // cross-key window's Save of two keys of the reading.
    void doorCrossKeyed(Reading& r) {
        const QString kind = QStringLiteral("door cross-keyed");
        if (r.doors.isEmpty() || r.keyIDs.isEmpty())
            return skip(kind);
        const ShownDoor& door = any(r.doors);
        WriteBasis marking = WriteBases::door(m_db, r.system, door.row);
        marking.lands(m_db, QStringLiteral("the door marked"),
                      doorHolds(r.system, door.doorID, QStringLiteral("coalesce(Crosskeyed, 0) <> 0"), {}));
        if (attempt(QStringLiteral("door marked cross-keyed"), marking, [&] {
                return markDoorCrossKeyed(m_db, r.system, *r.doorRows, door, true);
            }).result != Result::Written)
            return;
        // The door saved is the door the cross-key window is opened on, as the doors now hold it; the window reads
        // the door's cross-keying as it opens.
        ShownDoor opened = door;
        opened.row = DoorRowAsShown(*r.doorRows, door.doorID);
        const std::array<QString, 6> keys{any(r.keyIDs), any(r.keyIDs), QString(), QString(), QString(), QString()};
        const CrossKeyedKeys shownKeys = ReadCrossKeyedKeys(m_db, r.system, DoorIDText(door.doorID));
        WriteBasis basis = WriteBases::crossKeying(m_db, r.system, opened.row, shownKeys, keys);
        basis.lands(m_db, QStringLiteral("the door's cross-keying"),
                    WriteBases::Found(QStringLiteral("SELECT count(*) FROM CrossKeyed WHERE SystemNumber = ? AND "
                                                     "CAST(DoorID AS REAL) = ? AND name_form(KeyID1) = name_form(?) "
                                                     "AND name_form(KeyID2) = name_form(?)"),
                                      {r.system, door.doorID, KeyIDText(keys[0]), KeyIDText(keys[1])}));
        attempt(kind, basis, [&] { return crossKeyDoor(m_db, r.system, opened, keys); });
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
        WriteBasis basis = WriteBases::systemDeleted(m_db, system);
        basis.lands(m_db, QStringLiteral("the system gone"),
                    WriteBases::NoneFound(QStringLiteral("SELECT (SELECT count(*) FROM KeySystem WHERE SystemID = ?) + "
                                                         "(SELECT count(*) FROM Patterns WHERE SystemNumber = ?)"),
                                          {system, system}));
        attempt(QStringLiteral("key system deleted"), basis,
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
