#include "FileInvariants.h"

#include "common/WriteChecks.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace {

// A key ID (trimmed) that a key row of the same system carries.
QString keyOf(const QString& table, const QString& field) {
    return QStringLiteral("rtrim(%1.%2) <> '' AND NOT EXISTS (SELECT 1 FROM Patterns p WHERE p.SystemNumber = "
                          "%1.SystemNumber AND rtrim(p.Label) = rtrim(%1.%2))")
        .arg(table, field);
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

} // namespace

QStringList BrokenFileInvariants(Database& db) {
    QStringList broken;
    const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok"))
        broken << QStringLiteral("integrity check: %1").arg(integrity);
    for (const Rule& rule : rules()) {
        const QVariant count = db.scalar(rule.countSql);
        if (!count.isValid())
            broken << QStringLiteral("%1: cannot be read (%2)").arg(rule.what, db.lastError());
        else if (count.toLongLong() > 0)
            broken << QStringLiteral("%1: %2").arg(rule.what).arg(count.toLongLong());
    }
    return broken;
}
