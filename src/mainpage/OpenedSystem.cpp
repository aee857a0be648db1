/*
 * Reads what the main page shows of one key system in three queries: the KeySystem row, then the
 * highest page and row count of its patterns, then the row at the highest position. Each step can
 * end the read early and return what has been filled so far. A failed query sets error, a missing
 * system leaves found false, and a system without patterns skips the last query. An encoded text
 * that does not decode is cleared and not shown as stored.
 */
#include "mainpage/OpenedSystem.h"

#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"

#include <QSqlQuery>
#include <QVariant>

QString ShownNumber(const QVariant& value) {
    if (value.isNull())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    // 'g' with 15 significant digits drops trailing zeros, so 3.0 shows as 3 and 0.125 as 0.125.
    return QString::number(number, 'g', 15);
}

OpenedSystem ReadOpenedSystem(Database& db, int systemID) {
    using K = KeySystemTable;
    using P = PatternsTable;
    OpenedSystem system;
    QSqlQuery row = db.select(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %10 = ?")
                                  .arg(K::SystemName, K::Address, K::LockBrand, K::SafetyFactor, K::NumberOfPins,
                                       K::PinIncrement, K::Notes, K::MasterKey, K::Table)
                                  .arg(K::SystemID),
                              {systemID});
    if (!row.isActive()) {
        system.error = db.failureMessage(QStringLiteral("The key system could not be read"));
        return system;
    }
    // A missing row is not a failure: found stays false and error stays empty, which tells a
    // missing system apart from a failed read.
    if (!row.next())
        return system;
    system.found = true;
    system.name = row.value(0).toString();
    system.address = row.value(1).toString();
    system.brand = row.value(2).toString();
    system.safetyText = ShownNumber(row.value(3));
    system.pins = row.value(4).toInt();
    system.incrementText = ShownNumber(row.value(5));
    system.notes = row.value(6).toString();
    system.masterKey = row.value(7).toString();
    if (!DecodeText(system.masterKey))
        system.masterKey.clear();
    // Releases this query before the next select on the same database.
    row.finish();

    QSqlQuery highest = db.select(
        QStringLiteral("SELECT max(%1), count(*) FROM %2 WHERE %3 = ?").arg(P::PageNumber, P::Table, P::SystemNumber),
        {systemID});
    // An aggregate query returns one row even when nothing matches, so a missing row here also
    // counts as a read failure.
    if (!highest.isActive() || !highest.next()) {
        system.error = db.failureMessage(QStringLiteral("The key system could not be read"));
        return system;
    }
    system.hasPatterns = highest.value(1).toInt() > 0;
    // With no pattern rows max() is NULL and toInt gives 0, so highestPage is 0 whenever
    // hasPatterns is false.
    system.highestPage = highest.value(0).toInt();
    highest.finish();
    if (!system.hasPatterns)
        return system;

    // The last row by position; of several at that position the last one in serial order.
    QSqlQuery special = db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1 DESC, %5 DESC LIMIT 1")
                                      .arg(P::Position, P::Cuts, P::Table, P::SystemNumber, P::Serial),
                                  {systemID});
    // A failure here is not reported: specialPosition stays 0 and specialCuts stays empty.
    if (special.isActive() && special.next()) {
        system.specialPosition = special.value(0).toInt();
        system.specialCuts = special.value(1).toString();
        if (!DecodeText(system.specialCuts))
            system.specialCuts.clear();
    }
    return system;
}
