#include "SoakRun.h"

#include "FileInvariants.h"
#include "WorkstationWrites.h"
#include "WriteBases.h"
#include "WriteLandings.h"
#include "common/FixedWidthText.h"
#include "common/ListedDepartment.h"
#include "common/SharedState.h"
#include "common/WriteChecks.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "mainpage/KeyIDRegister.h"
#include "maps/MapText.h"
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
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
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
                                "against a rule %9 falsely refused %10 unchecked %11 landing unread %12")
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
                     .arg(c.unchecked)
                     .arg(c.landingUnread);
    }
    return lines;
}

bool SoakCounts::readCounts(const QString& text, SoakCounts& into) {
    static const QRegularExpression line(QStringLiteral("^(.+): done (\\d+) refused (\\d+) silent (\\d+) skipped "
                                                        "(\\d+) failed (\\d+) misplaced (\\d+) overwritten (\\d+) "
                                                        "against a rule (\\d+) falsely refused (\\d+) unchecked "
                                                        "(\\d+)(?: landing unread (\\d+))?$"),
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
        c.landingUnread = m.captured(12).toLongLong();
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
    RowAsShown shownSystem; // its number and its name as stored (SystemAsShown), which no later system of the run reads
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
    ShownLogGrid logGrid; // the returned or the lost keys' log grid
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
                createSystem();
                continue;
            }
            if (pick(400) == 0) {
                deleteAndRecreate();
                continue;
            }
            m_readings.push_back(read(any(m_systems)));
            if (m_readings.size() > 12)
                m_readings.pop_front();
            step(readingToWriteFrom());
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
        for (int system : std::as_const(m_systems))
            m_numbersSeen.insert(system);
    }

    // The key-system chooser's New: a name no system of the run had (the workstation, the run's own mark and a count),
    // so that the system's number and name tell it from every other system of the run. Its number must be none that a
    // system read before had.
    void createSystem() {
        int system = 0;
        const QString name = QStringLiteral("Site %1-%2-%3").arg(m_workstation).arg(m_runMark).arg(++m_systemsMade);
        WriteBasis basis = WriteBases::systemCreated(m_db, name);
        WriteLandings::systemCreated(basis, m_db, &system, name, m_numbersSeen);
        attempt(QStringLiteral("key system created"), basis,
                [&] { return WorkstationWrites::createSystem(m_db, name, &system); });
        readSystems();
    }

    // A system deleted while the readings of it are kept, as windows open on it at both workstations stay open; half
    // the time the highest, which a new system is made after at once (the number a program that gives a deleted
    // system's number again would give it). The next few writes of this workstation come from readings of the system
    // deleted: each must be refused, never done into the new system.
    void deleteAndRecreate() {
        const bool highest = pick(2) == 0;
        const int system = highest ? m_systems.last() : any(m_systems);
        const RowAsShown shown = SystemAsShown(m_db, system);
        if (deleteSystem(system).result != Result::Written || shown.isEmpty())
            return;
        m_deleted = shown;
        m_fromDeleted = 4;
        if (highest) {
            readSystems();
            createSystem();
        }
    }

    // A reading to write from: one of the system deleted last while a few writes from it are due, else any.
    Reading& readingToWriteFrom() {
        if (m_fromDeleted > 0) {
            --m_fromDeleted;
            QList<Reading*> ofDeleted;
            for (const std::unique_ptr<Reading>& r : m_readings) {
                if (r->shownSystem.value(QStringLiteral("SystemID")) == m_deleted.value(QStringLiteral("SystemID")) &&
                    r->shownSystem.value(QStringLiteral("SystemName")) == m_deleted.value(QStringLiteral("SystemName")))
                    ofDeleted << r.get();
            }
            if (!ofDeleted.isEmpty())
                return *any(ofDeleted);
        }
        return *m_readings.at(size_t(pick(int(m_readings.size()))));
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
        r->shownSystem = SystemAsShown(m_db, system);
        r->systemName = r->shownSystem.text(QStringLiteral("SystemName"));
        r->company = ShownCompany(m_db);
        r->legendRows = std::make_unique<Recordset>();
        OpenLegend(m_db, system, *r->legendRows);
        r->legendSystem = SystemAsShown(m_db, system);
        r->settingsRows = std::make_unique<Recordset>();
        OpenSettings(m_files.settings, *r->settingsRows);
        if (!OpenLogGrid(m_db, system, pick(2) == 0 ? QStringLiteral("ReturnKey") : QStringLiteral("LostKeys"),
                         r->logGrid))
            r->logGrid.model.reset();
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
    // A write from a reading of a key system: refused when the system is no longer the one read, and misplaced when
    // done anywhere else than in it (WriteBases::shownSystem).
    Outcome attemptIn(const Reading& r, const QString& kind, WriteBasis& basis, const std::function<Outcome()>& write) {
        WriteBases::shownSystem(basis, m_db, r.shownSystem);
        return attempt(kind, basis, write);
    }
    // A write of the map window of a reading's key system: the window is open on that system (the open system of the
    // program), so the store holds that system while it writes the map file.
    Outcome attemptOnMaps(const Reading& r, const QString& kind, WriteBasis& basis,
                          const std::function<Outcome()>& write) {
        return attemptIn(r, kind, basis, [&] {
            Shared().CurrentSystemID = r.system;
            return write();
        });
    }
    void skip(const QString& kind) { ++counts(kind).skipped; }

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

    // The key panel's save of a key as shown, with a key ID typed.
    void keyIDSaved(Reading& r, const QString& kind, const KeyRecordEdit* shown, const QString& keyID) {
        if (!shown)
            return skip(kind);
        KeyRecordEdit edit = *shown;
        edit.key.keyID = keyID;
        WriteBasis basis = WriteBases::keySave(m_db, *shown, edit);
        WriteLandings::keyID(basis, m_db, *shown, keyID);
        attemptIn(r, kind, basis, [&] { return saveKeyID(m_db, *shown, keyID); });
    }

    // The key panel's save of a description (and now and then a keyway) typed over a key as shown, with a department
    // typed or picked from the list; a department the list does not hold joins it.
    void keyTextsSaved(Reading& r, bool keyWay) {
        const QString kind = keyWay ? QStringLiteral("keyway typed") : QStringLiteral("key described");
        const KeyRecordEdit* key = r.keyIDs.isEmpty() ? nullptr : keyWithID(r, any(r.keyIDs));
        if (!key)
            return skip(kind);
        const QString dept = r.departments.isEmpty() || pick(3) == 0 ? department() : any(r.departments);
        KeyRecordEdit typed = *key;
        typed.description = token(QStringLiteral("Room"));
        typed.department = dept.toUpper();
        if (keyWay)
            typed.key.keyWay = keyWayToken();
        WriteBasis basis = WriteBases::keySave(m_db, *key, typed);
        // A department typed as it reads in the program's letter case (another form of it too: the accent apart, a
        // blank at its end) is left as it is: it keeps what the file holds, another workstation's change included.
        const bool departmentTyped =
            ComparableDepartment(dept) != ComparableDepartment(StoredValue::shownText(key->shown.department));
        // What the cell holds when the write did not land, said with the verdict.
        auto held = std::make_shared<QString>();
        WriteLandings::keyTexts(basis, m_db, *key, typed, departmentTyped, held.get());
        const Outcome outcome = attemptIn(r, kind, basis, [&] {
            return keyWay ? saveKeyRecord(m_db, typed) : describeKey(m_db, *key, typed.description, dept);
        });
        if (outcome.result == Result::Written && !held->isEmpty())
            say(kind,
                QStringLiteral("typed [%1|%2|%3] over [%4|%5|%6], the cell holds %7")
                    .arg(typed.description, dept, typed.key.keyWay, StoredValue::shownText(key->shown.description),
                         StoredValue::shownText(key->shown.department), StoredValue::shownText(key->shown.keyWay),
                         *held));
    }
    // A keyway no other write gives: six letters and digits, as the keyway box holds.
    QString keyWayToken() {
        static const QString digits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QString text = QStringLiteral("W%1").arg(m_workstation);
        for (qint64 n = ++m_written, i = 0; i < 4; ++i, n /= 36)
            text += digits.at(int(n % 36));
        return text;
    }

    // Units typed for a key: one unit, or (`range`) the units first..last; the unit lists showed the key's units in
    // any state.
    void unitsIssued(Reading& r, bool range) {
        const QString kind = range ? QStringLiteral("unit range issued") : QStringLiteral("unit issued");
        if (r.keyIDs.isEmpty())
            return skip(kind);
        const int s = r.system;
        const QString key = busyKey(r);
        const int first = 1 + pick(20);
        const int last = range ? first + 1 + pick(4) : first;
        const QList<RowAsShown> shown = r.unitsByKey.value(TrimTrailingBlanks(key));
        // The numbers the key held in no state as shown: those a done issue adds. A range skips every number a unit
        // of the key begins with, as the program reads units (LeadingNumber).
        QStringList added;
        for (int n = first; n <= last; ++n) {
            const QString unit = QString::number(n);
            const bool held = std::any_of(shown.cbegin(), shown.cend(), [&](const RowAsShown& row) {
                const QString id = row.text(QStringLiteral("UnitID"));
                return id == unit || id.startsWith(unit + QLatin1Char('*')) || (range && LeadingNumber(id) == n);
            });
            if (!held)
                added << unit;
        }
        WriteBasis basis = WriteBases::unitIssue(m_db, s, key, QString::number(first), shown);
        // Every number held as shown: nothing to issue, while the key's units are as listed (a change refuses too).
        if (added.isEmpty())
            basis.refusedWhen(m_db, QStringLiteral("every number of the range held"), [](Database&) { return true; });
        WriteLandings::unitsIssued(basis, m_db, s, key, added);
        attemptIn(r, kind, basis, [&] {
            return range ? issueUnits(m_db, s, key, QString::number(first), QString::number(last), shown)
                         : issueUnit(m_db, s, key, QString::number(first), shown);
        });
    }

    // A label or user ID the window did not list in any form of it.
    static bool listedInAnyForm(const QString& id, const QStringList& listed) {
        const QString form = NameForm(id);
        return std::any_of(listed.cbegin(), listed.cend(),
                           [&](const QString& shown) { return NameForm(shown) == form; });
    }

    void step(Reading& r) {
        const int s = r.system;
        switch (pick(44)) {
        case 43:
            return logGridSent(r);
        case 40:
            return olderVersionRow(r);
        case 0:
            return keyIDSaved(r, QStringLiteral("key ID given"), r.keys.isEmpty() ? nullptr : &any(r.keys), keyName());
        case 1:
        case 2:
            return keyIDSaved(r, QStringLiteral("key renamed"), keyWithID(r, busyKey(r)), keyName());
        case 3:
            return keyIDSaved(r, QStringLiteral("key ID cleared"), keyWithID(r, busyKey(r)), QString());
        case 4:
            return keyTextsSaved(r, pick(4) == 0);
        case 5:
            return unitsIssued(r, pick(3) == 0);
        case 6: {
            // The unit list offers the units no one holds, returned ones too (given again without their mark).
            const QString kind = QStringLiteral("unit assigned");
            const QList<ShownUnit> free = unitsWhere(r, false);
            if (free.isEmpty() || r.users.isEmpty())
                return skip(kind);
            const ShownUnit& unit = any(free);
            // The user picked in the list: its ID as read, and its row as shown.
            const KeyUserRecord& holder = any(r.users);
            const QVariant user = holder.asRead.value(QStringLiteral("UserIDNumber"));
            WriteBasis basis = WriteBases::unitAssign(m_db, s, unit, user, holder.asRead);
            WriteLandings::unitAssigned(basis, m_db, s, unit, user);
            attemptIn(r, kind, basis,
                      [&] { return assignUnit(m_db, s, unit.keyID, unit.asRead, user, holder.asRead); });
            return;
        }
        case 7: {
            const QString kind = QStringLiteral("unit returned or lost");
            const QList<ShownUnit> held = unitsWhere(r, true);
            if (held.isEmpty())
                return skip(kind);
            const ShownUnit& unit = any(held);
            const bool lost = pick(3) == 0;
            const QString note = token(lost ? QStringLiteral("Lost") : QStringLiteral("Back"));
            WriteBasis basis = WriteBases::unitReturn(m_db, s, unit);
            WriteLandings::unitEnded(basis, m_db, s, unit, lost, note);
            attemptIn(r, kind, basis, [&] { return returnUnit(m_db, s, unit, lost, note); });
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
            WriteLandings::unitDeleted(basis, m_db, s, unit);
            attemptIn(r, kind, basis, [&] { return deleteUnit(m_db, s, unit); });
            return;
        }
        case 9: {
            // A user ID the key users window did not list in any form: the window adds the user, with a department
            // that joins the list when it does not hold it.
            const QString kind = QStringLiteral("key user added");
            QStringList listed;
            for (const KeyUserRecord& user : std::as_const(r.users))
                listed << user.userIDNumber;
            QStringList unknown;
            for (int id = 1; id <= 30; ++id) {
                if (!listedInAnyForm(QString::number(id), listed))
                    unknown << QString::number(id);
            }
            if (unknown.isEmpty())
                return skip(kind);
            const QString id = any(unknown);
            const QString dept = department();
            const QString lastname =
                token(pick(2) == 0 ? QStringLiteral("Holder") : QStringLiteral("\u00C5str\u00F6m"));
            WriteBasis basis = WriteBases::keyUserAdd(m_db, s, id);
            WriteLandings::keyUserAdded(basis, m_db, s, id, lastname, dept);
            attemptIn(r, kind, basis, [&] { return saveKeyUser(m_db, s, id, lastname, dept); });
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
            // A department left as shown keeps what the file holds; one picked joins the list when it is gone.
            WriteLandings::keyUserEdited(basis, m_db, s, user, phone, dept == user.department ? QString() : dept);
            attemptIn(r, kind, basis, [&] { return editKeyUser(m_db, s, user, phone, dept); });
            return;
        }
        case 12: {
            const QString kind = QStringLiteral("key user deleted");
            if (r.users.isEmpty())
                return skip(kind);
            const KeyUserRecord& user = any(r.users);
            WriteBasis basis = WriteBases::keyUserDelete(m_db, s, user);
            WriteLandings::keyUserDeleted(basis, m_db, s, user);
            attemptIn(r, kind, basis, [&] { return deleteKeyUser(m_db, s, user); });
            return;
        }
        case 13: {
            const QString kind = QStringLiteral("department renamed");
            if (r.listedDepartments.isEmpty())
                return skip(kind);
            const RowAsShown& listed = any(r.listedDepartments).asRead;
            const QString to = department();
            WriteBasis basis = WriteBases::department(m_db, s, listed);
            WriteLandings::departmentRenamed(basis, m_db, s, listed, to);
            attemptIn(r, kind, basis, [&] { return renameDepartment(m_db, s, listed, to); });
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
            WriteLandings::departmentDeleted(basis, m_db, s, listed);
            attemptIn(r, kind, basis, [&] { return deleteDepartment(m_db, s, listed); });
            return;
        }
        case 15:
        case 32:
        case 33: {
            // A label the doors window did not list: the window saves a new door.
            const QString kind = QStringLiteral("door added");
            // The doors window shows a listed door for a label typed in any form of it.
            QStringList listed;
            for (const ShownDoor& door : std::as_const(r.doors))
                listed << door.label;
            QStringList unknown;
            for (int n = 1; n <= 30; ++n) {
                const QString label = doorLabel(n);
                if (!listedInAnyForm(label, listed))
                    unknown << label;
            }
            if (unknown.isEmpty())
                return skip(kind);
            const QString label = any(unknown);
            const QString type = hardware();
            WriteBasis basis = WriteBases::doorAdd(m_db, s, label);
            WriteLandings::doorAdded(basis, m_db, s, label);
            attemptIn(r, kind, basis, [&] { return addDoor(m_db, s, label, type); });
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
            WriteLandings::doorHolds(
                basis, m_db, s, doorID, QStringLiteral("coalesce(name_form(CutsLabel), '') = name_form(?)"),
                {key.isEmpty() ? QStringLiteral("") : KeyIDText(key)}, QStringLiteral("the door's key ID"));
            attemptIn(r, kind, basis, [&] { return keyDoor(m_db, s, *r.doorRows, doorID, key); });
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
            WriteLandings::doorHolds(basis, m_db, s, doorID, QStringLiteral("1"), {}, QStringLiteral("the door gone"),
                                     false);
            attemptIn(r, kind, basis, [&] { return deleteDoor(m_db, s, *r.doorRows, doorID); });
            return;
        }
        case 22:
            return hardwareRenamed(r);
        case 23:
            return mapMade(r, false);
        case 24:
            return mapMade(r, true);
        case 25: {
            // An existing map chosen as the child of the map shown.
            const QString kind = QStringLiteral("child link");
            if (r.maps.size() < 2)
                return skip(kind);
            const ShownMap& child = any(r.maps);
            const ShownMap& parent = any(r.maps);
            if (child.mapID == parent.mapID)
                return skip(kind);
            const double x = point(500);
            const double y = point(400);
            WriteBasis basis = WriteBases::childLink(m_files.maps, child.mapID, parent.mapID);
            WriteBases::restsOnMap(basis, m_files.maps, child);
            WriteBases::restsOnMap(basis, m_files.maps, parent, false);
            WriteLandings::mapParent(basis, m_files.maps, child, parent.mapID);
            attemptOnMaps(r, kind, basis,
                          [&] { return linkChildMap(m_files.maps, *r.mapRows, child.mapID, parent.mapID, x, y); });
            return;
        }
        case 41: {
            // Remove Link to Parent, on a map shown with a parent.
            const QString kind = QStringLiteral("parent link removed");
            QList<ShownMap> children;
            for (const ShownMap& map : std::as_const(r.maps)) {
                if (map.parentID != 0)
                    children << map;
            }
            if (children.isEmpty())
                return skip(kind);
            const ShownMap& child = any(children);
            WriteBasis basis;
            WriteBases::restsOnMap(basis, m_files.maps, child);
            WriteLandings::mapParent(basis, m_files.maps, child, 0);
            attemptOnMaps(r, kind, basis, [&] { return removeParentLink(m_files.maps, *r.mapRows, child.mapID); });
            return;
        }
        case 42: {
            // One map shown linked as the floor above another.
            const QString kind = QStringLiteral("floors linked");
            if (r.maps.size() < 2)
                return skip(kind);
            const ShownMap& lower = any(r.maps);
            const ShownMap& upper = any(r.maps);
            if (lower.mapID == upper.mapID)
                return skip(kind);
            WriteBasis basis = WriteBases::floorLink(m_files.maps, lower, upper);
            WriteLandings::floorsLinked(basis, m_files.maps, lower, upper);
            attemptOnMaps(r, kind, basis,
                          [&] { return linkFloors(m_files.maps, *r.mapRows, lower.mapID, upper.mapID); });
            return;
        }
        case 18:
        case 26: {
            // As often as maps are made, so that a system holds a few maps and the maps a window read are often gone.
            const QString kind = QStringLiteral("map deleted");
            if (r.maps.isEmpty())
                return skip(kind);
            const ShownMap& map = any(r.maps);
            WriteBasis basis = WriteBases::mapDeleted(m_files.maps, m_db, s, map.mapID);
            WriteBases::restsOnMap(basis, m_files.maps, map);
            WriteLandings::mapDeleted(basis, m_files.maps, map);
            // The map as shown (its name no other map of the run has) is of the system read.
            attemptOnMaps(r, kind, basis,
                          [&] { return deleteMap(m_files.maps, *r.mapRows, m_db, *r.doorRows, map.mapID); });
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
            WriteLandings::doorHolds(basis, m_db, s, door.doorID, QStringLiteral("coalesce(Crosskeyed, 0) = 0"), {},
                                     QStringLiteral("the door's mark cleared"));
            attemptIn(r, kind, basis, [&] { return markDoorCrossKeyed(m_db, s, *r.doorRows, door, false); });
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

    void hardwareRenamed(Reading& r) {
        const QString kind = QStringLiteral("hardware renamed");
        const int s = r.system;
        if (r.hardware.empty())
            return skip(kind);
        const HardwareType& shown = r.hardware.at(size_t(pick(int(r.hardware.size()))));
        const QString to = hardware();
        WriteBasis basis = WriteBases::hardwareRename(m_db, s, shown);
        if (NameForm(to) != NameForm(shown.text))
            basis.lands(m_db, QStringLiteral("no door of the system carries the old name"),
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
        attemptIn(r, kind, basis, [&] { return renameHardware(m_db, s, shown, to); });
    }

    // The returned or lost keys' log grid: a report typed over a row and sent with Update, a row added and sent, or
    // a row deleted.
    void logGridSent(Reading& r) {
        ShownLogGrid& grid = r.logGrid;
        const int rows = grid.model ? grid.model->rowCount() : 0;
        const int what = pick(3);
        const QString kind = what == 0   ? QStringLiteral("log row edited")
                             : what == 1 ? QStringLiteral("log row added")
                                         : QStringLiteral("log row deleted");
        if (!grid.model || (what != 1 && rows == 0))
            return skip(kind);
        const int s = r.system;
        const QString table = grid.model->table();
        const QString keyField = grid.model->keyField();
        const int row = what == 1 ? -1 : pick(rows);
        const RowAsShown shown = grid.rowAsShown(row);
        if (what != 1 && shown.isEmpty())
            return skip(kind);
        WriteBasis basis = WriteBases::logRow(m_db, s, table, shown);
        if (what == 2) {
            WriteLandings::logRowDeleted(basis, m_db, table, keyField, shown);
            attemptIn(r, kind, basis, [&] { return sendLogGrid(m_db, grid, row); });
            return;
        }
        const QString report = token(QStringLiteral("Log"));
        const QString keyID = r.keyIDs.isEmpty() ? QString() : TrimTrailingBlanks(any(r.keyIDs));
        if (TypeLogRow(grid, row, report, keyID, QString::number(1 + pick(20))) < 0) {
            grid.model->revertAll();
            return skip(kind);
        }
        WriteLandings::logRowSent(basis, m_db, s, table, keyField, shown, report);
        attemptIn(r, kind, basis, [&] { return sendLogGrid(m_db, grid); });
    }

    // The map window's new map, or (`child`) Create Link to Child Map: a new map, the child of the map shown.
    void mapMade(Reading& r, bool child) {
        const QString kind = child ? QStringLiteral("child map made") : QStringLiteral("map made");
        if (child && r.maps.isEmpty())
            return skip(kind);
        const int s = r.system;
        const int parent = child ? any(r.maps).mapID : 0;
        const QString name = child ? token(QStringLiteral("Wing"))
                                   : token(pick(2) == 0 ? QStringLiteral("Floor") : QStringLiteral("\u00C9tage"));
        const QString path = mapPath();
        const double x = child ? point(500) : 0;
        const double y = child ? point(400) : 0;
        int made = 0;
        WriteBasis basis = WriteBases::mapMade(m_files.maps, m_db, s, parent);
        WriteLandings::mapMade(basis, m_files.maps, &made, s, MapText::StoredName(name, s), parent);
        attemptIn(r, kind, basis,
                  [&] { return makeMap(m_files.maps, *r.mapRows, m_db, s, name, path, parent, x, y, &made); });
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
        switch (pick(8)) {
        case 6:
            written = plantKeyUserTwin(r);
            break;
        case 7:
            written = plantKeyIDTwin(r);
            break;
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
                written = plantKeyUser(s, id, {}, QStringLiteral("Bj\u00F6rk"), dept);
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
                        .toLongLong() == 0) {
                // Numbered as the program numbers a system's units.
                const qint64 number = KeyUnits::NextUnitNumber(
                    m_db.scalar(QStringLiteral("SELECT max(UnitIDNumber) FROM KeyUnit WHERE SystemNumber = ?"), {s})
                        .toLongLong(),
                    s);
                written = m_db.exec(QStringLiteral("INSERT INTO KeyUnit (UnitIDNumber, UnitID, KeyID, SystemNumber) "
                                                   "VALUES (?, %1, ?, ?)")
                                        .arg(unit),
                                    {number, key, s});
            }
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

    // A key user as an older version stored it, numbered as the program numbers a system's users (`id`: an SQL
    // expression of the user ID, with its values: bytes that are not valid UTF-8 included).
    bool plantKeyUser(int system, const QString& id, const QVariantList& idValues, const QString& lastname,
                      const QString& department) {
        return m_db.exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Lastname, "
                                        "Department) SELECT ?, coalesce(max(UserID), 0) + 1, %1, ?, ? FROM KeyUsers "
                                        "WHERE SystemNumber = ?")
                             .arg(id),
                         QVariantList{system} + idValues + QVariantList{lastname, department, system});
    }

    // A twin of a listed key user's ID, as an older version stored it: the ID with a blank after it, or with a
    // zero-width space; the two read as one, and each is its own user.
    bool plantKeyUserTwin(const Reading& r) {
        if (r.users.isEmpty())
            return false;
        const QVariant id = any(r.users).asRead.value(QStringLiteral("UserIDNumber"));
        if (id.typeId() == QMetaType::QByteArray)
            return false;
        const QString twin = id.toString() + (pick(2) == 0 ? QStringLiteral(" ") : QStringLiteral("\u200B"));
        const auto stored = [&](const QString& userID) {
            return m_db
                .scalar(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ? AND UserIDNumber = ?"),
                        {r.system, userID})
                .toLongLong();
        };
        return stored(id.toString()) > 0 && stored(twin) == 0 &&
               plantKeyUser(r.system, QStringLiteral("?"), {twin}, token(QStringLiteral("Twin")), QString());
    }

    // A twin of a key ID of the reading on a cell without a key ID, as an older version stored it: in lower case, or
    // with a zero-width space; the cell's key carries it and the register holds it there.
    bool plantKeyIDTwin(const Reading& r) {
        if (r.keyIDs.isEmpty())
            return false;
        const QString keyID = any(r.keyIDs);
        const QString twin = pick(2) == 0 ? keyID.toLower() : keyID.left(KeyIDWidth - 1) + QStringLiteral("\u200B");
        if (twin == keyID)
            return false;
        QList<const KeyRecordEdit*> empty;
        for (const KeyRecordEdit& key : r.keys) {
            if (IsNoKeyID(key.key.keyID))
                empty << &key;
        }
        if (empty.isEmpty())
            return false;
        const KeyRecordEdit& cell = *any(empty);
        const int s = r.system;
        // Under the write lock: the key ID still carried, its twin by none, the cell still without a key ID.
        const QVariantList at{s, cell.key.page, cell.key.position};
        if (m_db.scalar(
                    QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND rtrim(Label, ' ') = ?"),
                    {s, keyID})
                    .toLongLong() == 0 ||
            m_db.scalar(
                    QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND rtrim(Label, ' ') = ?"),
                    {s, twin})
                    .toLongLong() > 0 ||
            m_db.scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND PageNumber = ? AND "
                                       "Position = ? AND trim(coalesce(Label, ''), ' ') = ''"),
                        at)
                    .toLongLong() == 0)
            return false;
        // Every row of the cell's key (its first cuts) carries the key ID, as the program gives one.
        const QString ofKey = QStringLiteral(
            "SystemNumber = ? AND substr(Cuts, 1, (SELECT NumberOfPins FROM KeySystem WHERE SystemID = ?)) = (SELECT "
            "substr(Cuts, 1, (SELECT NumberOfPins FROM KeySystem WHERE SystemID = ?)) FROM Patterns WHERE "
            "SystemNumber = ? AND PageNumber = ? AND Position = ?)");
        const QVariantList key{s, s, s, s, cell.key.page, cell.key.position};
        return m_db.exec(QStringLiteral("UPDATE Patterns SET Label = ? WHERE ") + ofKey,
                         QVariantList{KeyIDText(twin)} + key) &&
               m_db.exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber) SELECT "
                                        "SystemNumber, Label, Cuts, Position, PageNumber FROM Patterns WHERE "
                                        "SystemNumber = ? AND PageNumber = ? AND Position = ?"),
                         at);
    }

    QString mapPath() { return QStringLiteral("/soak/maps/cy2map%1-%2.bmp").arg(m_workstation).arg(++m_written); }

    void doorTexts(Reading& r) {
        const QString kind = QStringLiteral("door texts edited");
        if (r.doors.isEmpty())
            return skip(kind);
        const ShownDoor& door = any(r.doors);
        const QString description = token(pick(2) == 0 ? QStringLiteral("Office") : QStringLiteral("B\u00FCro"));
        WriteBasis basis = WriteBases::door(m_db, r.system, door.row);
        WriteLandings::onDoorOnly(basis, m_db, r.system, door.doorID, QStringLiteral("DoorDescription = ?"),
                                  {description}, QStringLiteral("the door's description"));
        attemptIn(r, kind, basis,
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
        WriteLandings::onDoorOnly(basis, m_db, r.system, door.doorID,
                                  QStringLiteral("Coordx = ? AND CoordY = ? AND round(LinkMapID) = ?"),
                                  {x, y, map.mapID}, QStringLiteral("the door's point on the map"));
        attemptIn(r, kind, basis,
                  [&] { return saveDoorTarget(m_db, *r.doorRows, m_files.maps, door, map, x, y, 0xFFFF00); });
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
        WriteLandings::doneWriteRow(basis, m_db, QStringLiteral("the program user"), DoneWrites::ProgramUser(),
                                    QString::number(user.id), written);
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
        WriteLandings::doneWriteRow(basis, m_db, QStringLiteral("the program user"), DoneWrites::ProgramUser(), {},
                                    written, &id);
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
        WriteLandings::doneWriteRow(basis, m_db, QStringLiteral("the program user gone"), DoneWrites::ProgramUser(),
                                    QString::number(user.id), {});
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
        WriteLandings::doneWriteRow(basis, m_db, QStringLiteral("the company information"),
                                    DoneWrites::CompanyInformation(), {}, DoneWrites::companyValues(typed));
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
            if (attemptIn(r, opening, opens, [&] { return openLegendRow(m_db, r.system, legend); }).result !=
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
        WriteLandings::doneWriteRow(basis, m_db, QStringLiteral("the legend"), DoneWrites::MapLegend(),
                                    DoneWrites::legendRow(r.system, r.systemName), written);
        const qint64 began = now();
        const Outcome outcome =
            attemptIn(r, kind, basis, [&] { return saveLegend(m_db, legend, r.legendSystem, texts); });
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
        WriteLandings::doneWriteRow(basis, m_files.settings, QStringLiteral("the settings"), DoneWrites::DataLocation(),
                                    {}, written);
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
        WriteLandings::doorHolds(marking, m_db, r.system, door.doorID, QStringLiteral("coalesce(Crosskeyed, 0) <> 0"),
                                 {}, QStringLiteral("the door marked"));
        if (attemptIn(r, QStringLiteral("door marked cross-keyed"), marking, [&] {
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
        attemptIn(r, kind, basis, [&] { return crossKeyDoor(m_db, r.system, opened, keys); });
    }

    // The key-system chooser's Delete: the maps of the map folder's file go with the system, and those of the
    // system's own map file when it names one.
    Outcome deleteSystem(int system) {
        QStringList mapFiles{m_files.mapFile};
        const QString own = m_db.scalar(QStringLiteral("SELECT MapFile FROM KeySystem WHERE SystemID = ?"), {system})
                                .toString()
                                .trimmed();
        if (!own.isEmpty())
            mapFiles << own;
        WriteBasis basis = WriteBases::systemDeleted(m_db, system);
        WriteLandings::systemDeleted(basis, m_db, system);
        return attempt(QStringLiteral("key system deleted"), basis,
                       [&] { return WorkstationWrites::deleteSystem(m_db, system, mapFiles); });
    }

    SoakFiles m_files;
    Database& m_db;
    int m_workstation;
    QRandomGenerator m_random;
    qint64 m_written = 0;
    QList<int> m_systems;
    QSet<int> m_numbersSeen; // every system number read in the run
    RowAsShown m_deleted;    // the system deleted last, as read
    int m_fromDeleted = 0;   // writes still to make from readings of it
    int m_systemsMade = 0;
    quint32 m_runMark = 1000 + m_random.bounded(9000u);
    std::deque<std::unique_ptr<Reading>> m_readings;
    SoakCounts m_counts;
    QList<DoneWrite>* m_doneWrites = nullptr;
};

} // namespace

SoakCounts RunSoakWorkstation(const SoakFiles& files, int workstation, int seconds, quint32 seed,
                              QList<DoneWrite>* doneWrites) {
    return Soak(files, workstation, seed, doneWrites).run(seconds);
}
