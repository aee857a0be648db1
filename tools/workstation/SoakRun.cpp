#include "SoakRun.h"

#include "WorkstationWrites.h"
#include "platform/Database.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

namespace {

using namespace WorkstationWrites;

const Outcome Skipped{Result::Skipped, {}};

// What one workstation last read of a key system, as its open windows show it.
struct SystemView {
    int system = 0;
    QStringList keyIDs;
    QList<int> serials;
    QStringList doors;
    QStringList users;
    QStringList departments;
    QList<QPair<QString, QString>> units;    // key ID, unit: unassigned
    QList<QPair<QString, QString>> holdings; // key ID, unit: held
};

QStringList column(Database& db, const QString& sql, int system) {
    QStringList values;
    QSqlQuery q = db.select(sql, {system});
    while (q.next())
        values << q.value(0).toString().trimmed();
    return values;
}

QList<QPair<QString, QString>> pairs(Database& db, const QString& sql, int system) {
    QList<QPair<QString, QString>> values;
    QSqlQuery q = db.select(sql, {system});
    while (q.next())
        values << qMakePair(q.value(0).toString().trimmed(), q.value(1).toString());
    return values;
}

QList<SystemView> readViews(Database& db) {
    QList<SystemView> views;
    QSqlQuery systems = db.select(QStringLiteral("SELECT SystemID FROM KeySystem ORDER BY SystemID"));
    QList<int> numbers;
    while (systems.next())
        numbers << systems.value(0).toInt();
    systems.finish();
    for (int system : numbers) {
        SystemView v;
        v.system = system;
        v.keyIDs = column(db,
                          QStringLiteral("SELECT DISTINCT Label FROM Patterns WHERE SystemNumber = ? AND "
                                         "rtrim(Label) <> '' AND Position < 150"),
                          system);
        QSqlQuery serials = db.select(
            QStringLiteral("SELECT Serial FROM Patterns WHERE SystemNumber = ? AND Position < 80 LIMIT 120"), {system});
        while (serials.next())
            v.serials << serials.value(0).toInt();
        serials.finish();
        v.doors = column(db, QStringLiteral("SELECT DoorLabel FROM Doors WHERE SystemNumber = ?"), system);
        v.users = column(db, QStringLiteral("SELECT UserIDNumber FROM KeyUsers WHERE SystemNumber = ?"), system);
        v.departments = column(db, QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?"), system);
        v.units = pairs(db,
                        QStringLiteral("SELECT KeyID, UnitID FROM KeyUnit k WHERE SystemNumber = ? AND NOT EXISTS "
                                       "(SELECT 1 FROM UsertoUnit a WHERE a.SystemNumber = k.SystemNumber AND "
                                       "a.KeyID = k.KeyID AND a.UnitID = k.UnitID) AND UnitID NOT LIKE '%*%'"),
                        system);
        v.holdings = pairs(db, QStringLiteral("SELECT KeyID, UnitID FROM UsertoUnit WHERE SystemNumber = ?"), system);
        views << v;
    }
    return views;
}

class Soak {
public:
    Soak(Database& db, int workstation, quint32 seed) : m_db(db), m_workstation(workstation), m_random(seed) {}

    SoakCounts run(int seconds) {
        QElapsedTimer clock;
        clock.start();
        int sinceRead = 0;
        while (clock.elapsed() < qint64(seconds) * 1000) {
            if (m_views.isEmpty() || ++sinceRead > 12) {
                m_views = readViews(m_db);
                sinceRead = 0;
            }
            count(step());
        }
        return m_counts;
    }

private:
    int pick(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }
    template <class T> T any(const QList<T>& list) { return list.at(pick(int(list.size()))); }
    QString keyName() { return QStringLiteral("K-%1").arg(1 + pick(40)); }
    QString department() { return QStringLiteral("DEPT-%1").arg(QChar(u'A' + pick(5))); }
    QString hardware() {
        static const QStringList kinds{QStringLiteral("Lever"), QStringLiteral("Knob"), QStringLiteral("Deadbolt"),
                                       QStringLiteral("Padlock")};
        return any(kinds);
    }

    void count(const Outcome& outcome) {
        switch (outcome.result) {
        case Result::Written:
            ++m_counts.written;
            break;
        case Result::Refused:
            ++m_counts.refused;
            break;
        case Result::Failed:
            ++m_counts.failed;
            QTextStream(stderr) << "workstation " << m_workstation << ": " << outcome.message << '\n';
            break;
        case Result::Skipped:
            break;
        }
    }

    Outcome step() {
        if (m_views.size() < 2 || pick(2000) == 0) {
            int system = 0;
            return createSystem(m_db, QStringLiteral("Site %1-%2").arg(m_workstation).arg(m_random.generate() % 100000),
                                &system);
        }
        if (pick(1500) == 0)
            return deleteSystem(m_db, any(m_views).system);
        const SystemView& v = any(m_views);
        const int s = v.system;
        const QString key = v.keyIDs.isEmpty() ? keyName() : any(v.keyIDs);
        switch (pick(17)) {
        case 0:
            return v.serials.isEmpty() ? Skipped : giveKeyID(m_db, s, any(v.serials), keyName());
        case 1:
            return renameKey(m_db, s, key, pick(4) == 0 ? QString() : keyName());
        case 2:
            return describeKey(m_db, s, key, QStringLiteral("Room %1").arg(pick(99)), department());
        case 3:
            return issueUnit(m_db, s, key, QString::number(1 + pick(20)));
        case 4:
            if (v.units.isEmpty() || v.users.isEmpty())
                return issueUnit(m_db, s, key, QString::number(1 + pick(20)));
            else {
                const auto unit = any(v.units);
                return assignUnit(m_db, s, unit.first, unit.second, any(v.users));
            }
        case 5:
            if (v.holdings.isEmpty())
                return saveKeyUser(m_db, s, QString::number(1 + pick(30)), QStringLiteral("Holder"), department());
            else {
                const auto held = any(v.holdings);
                return returnUnit(m_db, s, held.first, held.second, pick(2) == 0);
            }
        case 6:
            return saveKeyUser(m_db, s, QString::number(1 + pick(30)), QStringLiteral("Holder"), department());
        case 7:
            return v.users.isEmpty() ? Skipped : deleteKeyUser(m_db, s, any(v.users));
        case 8:
            return v.departments.isEmpty() ? Skipped : renameDepartment(m_db, s, any(v.departments), department());
        case 9:
            return v.departments.isEmpty() || pick(3) != 0 ? describeKey(m_db, s, key, QString(), department())
                                                           : deleteDepartment(m_db, s, any(v.departments));
        case 10:
        case 11:
            return addDoor(m_db, s, QStringLiteral("D-%1").arg(1 + pick(30)), hardware());
        case 12:
        case 13:
            return v.doors.isEmpty() ? Skipped : keyDoor(m_db, s, any(v.doors), pick(5) == 0 ? QString() : key);
        case 14:
            return v.doors.isEmpty() || v.keyIDs.isEmpty() ? Skipped
                                                           : crossKeyDoor(m_db, s, any(v.doors), key, any(v.keyIDs));
        case 15:
            return v.doors.isEmpty() ? Skipped : deleteDoor(m_db, s, any(v.doors));
        default:
            return renameHardware(m_db, s, hardware(), hardware());
        }
    }

    Database& m_db;
    int m_workstation;
    QRandomGenerator m_random;
    QList<SystemView> m_views;
    SoakCounts m_counts;
};

} // namespace

SoakCounts RunSoakWorkstation(Database& db, int workstation, int seconds, quint32 seed) {
    return Soak(db, workstation, seed).run(seconds);
}
