#include "FileInvariants.h"

#include "common/WriteChecks.h"
#include "platform/Database.h"

#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace {

// A key ID (trimmed) that a key row of the same system carries.
QString keyOf(const QString& table, const QString& field) {
    return QStringLiteral("rtrim(%1.%2) <> '' AND NOT EXISTS (SELECT 1 FROM Patterns p WHERE p.SystemNumber = "
                          "%1.SystemNumber AND rtrim(p.Label) = rtrim(%1.%2))")
        .arg(table, field);
}

// A cross-keying row naming, in one of its six key IDs, a key ID that no key of its system carries.
QString crossKeyedOfNoKey() {
    QStringList named;
    for (int i = 1; i <= 6; ++i)
        named << QStringLiteral("(rtrim(coalesce(x.KeyID%1, '')) <> '' AND NOT EXISTS (SELECT 1 FROM Patterns p WHERE "
                                "p.SystemNumber = x.SystemNumber AND rtrim(p.Label) = rtrim(x.KeyID%1)))")
                     .arg(i);
    return named.join(QStringLiteral(" OR "));
}

struct Rule {
    QString what;
    QString countSql;
};

QList<Rule> rules() {
    QList<Rule> list{
        {QStringLiteral("key-ID register rows of no key"),
         QStringLiteral("SELECT count(*) FROM AllKeys WHERE ") +
             keyOf(QStringLiteral("AllKeys"), QStringLiteral("KeyID"))},
        {QStringLiteral("units of no key"), QStringLiteral("SELECT count(*) FROM KeyUnit WHERE ") +
                                                keyOf(QStringLiteral("KeyUnit"), QStringLiteral("KeyID"))},
        {QStringLiteral("assignments of no key"), QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE ") +
                                                      keyOf(QStringLiteral("UsertoUnit"), QStringLiteral("KeyID"))},
        {QStringLiteral("assignments of no holder"),
         QStringLiteral("SELECT count(*) FROM UsertoUnit a WHERE NOT EXISTS (SELECT 1 FROM KeyUsers u WHERE "
                        "u.SystemNumber = a.SystemNumber AND u.UserIDNumber = a.UserID)")},
        {QStringLiteral("assignments of no unit"),
         QStringLiteral("SELECT count(*) FROM UsertoUnit a WHERE NOT EXISTS (SELECT 1 FROM KeyUnit k WHERE "
                        "k.SystemNumber = a.SystemNumber AND k.KeyID = a.KeyID AND k.UnitID = a.UnitID)")},
        {QStringLiteral("doors keyed to no key"), QStringLiteral("SELECT count(*) FROM Doors WHERE ") +
                                                      keyOf(QStringLiteral("Doors"), QStringLiteral("CutsLabel"))},
        {QStringLiteral("cross-keying of no door"),
         QStringLiteral("SELECT count(*) FROM CrossKeyed x WHERE NOT EXISTS (SELECT 1 FROM Doors d WHERE "
                        "d.SystemNumber = x.SystemNumber AND d.DoorID = CAST(x.DoorID AS REAL))")},
        {QStringLiteral("departments of keys not in the department list"),
         QStringLiteral("SELECT count(*) FROM Patterns p WHERE rtrim(p.Department) <> '' AND NOT EXISTS (SELECT 1 "
                        "FROM Department d WHERE d.SystemNumber = p.SystemNumber AND upper(rtrim(d.Department)) = "
                        "upper(rtrim(p.Department)))")},
        {QStringLiteral("key IDs held by two keys"),
         QStringLiteral("SELECT count(*) FROM (SELECT SystemNumber, rtrim(Label) k, count(DISTINCT substr(Cuts, 1, "
                        "(SELECT NumberOfPins FROM KeySystem s WHERE s.SystemID = Patterns.SystemNumber))) n FROM "
                        "Patterns WHERE rtrim(Label) <> '' GROUP BY 1, 2 HAVING n > 1)")},
        {QStringLiteral("cross-keying naming key IDs no key carries"),
         QStringLiteral("SELECT count(*) FROM CrossKeyed x WHERE ") + crossKeyedOfNoKey()},
        {QStringLiteral("key users' departments not in the department list"),
         QStringLiteral("SELECT count(*) FROM KeyUsers u WHERE rtrim(coalesce(u.Department, '')) <> '' AND NOT EXISTS "
                        "(SELECT 1 FROM Department d WHERE d.SystemNumber = u.SystemNumber AND "
                        "upper(rtrim(d.Department)) = upper(rtrim(u.Department)))")},
        {QStringLiteral("key-ID register rows on another page or position than their key"),
         QStringLiteral("SELECT count(*) FROM AllKeys a WHERE EXISTS (SELECT 1 FROM Patterns p WHERE p.SystemNumber = "
                        "a.SystemNumber AND rtrim(p.Label) = rtrim(a.KeyID)) AND NOT EXISTS (SELECT 1 FROM Patterns p "
                        "WHERE p.SystemNumber = a.SystemNumber AND p.PageNumber = a.PageNumber AND p.Position = "
                        "a.Position AND rtrim(p.Label) = rtrim(a.KeyID))")},
        {QStringLiteral("door labels held by two doors"),
         QStringLiteral("SELECT count(*) FROM (SELECT SystemNumber, rtrim(DoorLabel) FROM Doors GROUP BY 1, 2 "
                        "HAVING count(*) > 1)")},
    };
    for (const QString& table : SystemScopedTables())
        list << Rule{QStringLiteral("%1 rows of no key system").arg(table),
                     QStringLiteral("SELECT count(*) FROM \"%1\" t WHERE NOT EXISTS (SELECT 1 FROM KeySystem s WHERE "
                                    "s.SystemID = t.SystemNumber)")
                         .arg(table)};
    return list;
}

QList<Rule> programUserRules() {
    return {
        {QStringLiteral("program user names held by two users"),
         QStringLiteral("SELECT count(*) FROM (SELECT lower(trim(UserName)) FROM ProgramUsers GROUP BY 1 HAVING "
                        "count(*) > 1)")},
        {QStringLiteral("program users without a name"),
         QStringLiteral("SELECT count(*) FROM ProgramUsers WHERE trim(coalesce(UserName, '')) = ''")},
        {QStringLiteral("built-in administrator missing"),
         QStringLiteral("SELECT count(*) = 0 FROM ProgramUsers WHERE ProgramUserID = 1")},
    };
}

void checkRules(Database& db, const QList<Rule>& rules, QStringList& broken) {
    for (const Rule& rule : rules) {
        const QVariant count = db.scalar(rule.countSql);
        if (!count.isValid())
            broken << QStringLiteral("%1: cannot be read (%2)").arg(rule.what, db.lastError());
        else if (count.toLongLong() > 0)
            broken << QStringLiteral("%1: %2").arg(rule.what).arg(count.toLongLong());
    }
}

QSet<qint64> numbers(Database& db, const QString& sql, bool* ok) {
    QSet<qint64> values;
    QSqlQuery q = db.select(sql);
    *ok = q.isActive();
    while (q.next())
        values.insert(std::llround(q.value(0).toDouble()));
    return values;
}

// Every door's map link and every map's parent names a map of the map file.
void checkMapLinks(Database& db, Database& maps, QStringList& broken) {
    bool read = false;
    const QSet<qint64> mapIDs = numbers(maps, QStringLiteral("SELECT MapID FROM Map"), &read);
    if (!read) {
        broken << QStringLiteral("maps: cannot be read (%1)").arg(maps.lastError());
        return;
    }
    const auto missing = [&](Database& file, const QString& sql, const QString& what) {
        bool ok = false;
        qint64 count = 0;
        QSqlQuery q = file.select(sql);
        ok = q.isActive();
        while (q.next()) {
            if (!mapIDs.contains(std::llround(q.value(0).toDouble())))
                ++count;
        }
        if (!ok)
            broken << QStringLiteral("%1: cannot be read (%2)").arg(what, file.lastError());
        else if (count > 0)
            broken << QStringLiteral("%1: %2").arg(what).arg(count);
    };
    missing(db, QStringLiteral("SELECT LinkMapID FROM Doors WHERE round(coalesce(LinkMapID, 0)) > 0"),
            QStringLiteral("doors linked to a map the map file does not hold"));
    missing(maps, QStringLiteral("SELECT MapParentID FROM Map WHERE coalesce(MapParentID, 0) > 0"),
            QStringLiteral("child maps whose parent the map file does not hold"));
}

} // namespace

QStringList BrokenFileInvariants(Database& db, Database* maps) {
    QStringList broken;
    const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok"))
        broken << QStringLiteral("integrity check: %1").arg(integrity);
    checkRules(db, rules(), broken);
    if (maps)
        checkMapLinks(db, *maps, broken);
    checkRules(db, programUserRules(), broken);
    return broken;
}
