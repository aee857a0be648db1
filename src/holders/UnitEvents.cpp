/*
 * Ends a unit's assignment and logs the return or loss in one transaction. record() first checks,
 * against the rows as they are stored now, that the assignment and its holder are still as the
 * holder line showed them. Only then does it delete the assignment, write the log row and append
 * the state suffix to the unit. It announces the change after the commit.
 */
#include "holders/UnitEvents.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/WriteChecks.h"
#include "holders/HolderLines.h"
#include "platform/Database.h"
#include "platform/StoredValue.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>

namespace UnitEvents {

QString LoggedDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QString LoggedTime(const QTime& time) {
    // For example, 2:05 pm becomes 14:05:00.
    return time.toString(QStringLiteral("HH:mm:ss"));
}

Outcome record(Database& db, int system, const Event& event, QString* why) {
    const QString keyID = KeyIDText(event.keyID);
    const QVariant unit = event.assignment.value(QStringLiteral("UnitID"));
    const QVariant holderID = event.assignment.value(QStringLiteral("UserID"));
    Transaction transaction(db);
    if (!transaction.started())
        return Outcome::Failed;
    WriteChecks checks(db, system);
    // The assignment as the holder line showed it, and its holder, both by their stored bytes.
    if (checks.systemExists()) {
        QVariantList values{system, keyID};
        const QVariant listed =
            db.scalar(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = ? AND KeyID = ? AND ") +
                          event.assignment.condition(values),
                      values);
        if (!listed.isValid())
            return Outcome::Failed;
        // The assignment counts as still held only when exactly one row matches.
        checks.stillHolds(listed.toInt() == 1, ChangedRow::KeyUnits,
                          QStringLiteral("Unit %1 of %2").arg(StoredValue::shownText(unit), TrimBlanks(keyID)));
    }
    QString userName;
    QString department;
    if (checks.passed()) {
        QSqlQuery holder = db.select(QStringLiteral("SELECT Lastname, Firstname, Department FROM KeyUsers "
                                                    "WHERE SystemNumber = ? AND %1 ORDER BY rowid")
                                         .arg(StoredValue::sameAs(QStringLiteral("UserIDNumber"), holderID)),
                                     {system, holderID});
        const bool found = holder.next();
        // No row and no fault means the holder is gone; no row with a fault means the read failed.
        if (!found && db.lastFault() != DataFault::None)
            return Outcome::Failed;
        if (found) {
            userName = holder.value(0).toString() + QStringLiteral(", ") + holder.value(1).toString();
            department = holder.value(2).toString();
        }
        // The read is closed before the writes below.
        holder.finish();
        checks.stillStored(found, ChangedRow::KeyUsers, KeyUserNamed(holderID));
    }
    if (!checks.passed())
        return checks.refusedAsChanged(why) ? Outcome::Stale : Outcome::Failed;

    const QString table = event.isReturn ? QStringLiteral("ReturnKey") : QStringLiteral("LostKeys");
    const QString suffix = event.isReturn ? ReturnedSuffix : LostSuffix;
    // This is the first matching unit row by UnitIDNumber; when there is none, the event is still
    // logged but no suffix is added.
    const QVariant unitRow = db.scalar(QStringLiteral("SELECT rowid FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? "
                                                      "AND %1 ORDER BY +UnitIDNumber, rowid")
                                           .arg(StoredValue::sameAs(QStringLiteral("UnitID"), unit)),
                                       {system, keyID, unit});
    // The unit ID goes to the log and gets its suffix as stored (CAST keeps bytes read as bytes a text).
    bool ok = event.assignment.deleteAsShown(db, QStringLiteral("UsertoUnit")) == 1 &&
              db.exec(QStringLiteral("INSERT INTO %1 (\"Date\", \"Time\", KeyID, UnitID, UserName, UserDepartment, "
                                     "LoggedUser, SystemNumber, \"Report\") VALUES (?, ?, ?, CAST(? AS TEXT), ?, ?, "
                                     "?, ?, ?)")
                          .arg(table),
                      {LoggedDate(event.when.date()), LoggedTime(event.when.time()), keyID, unit, userName, department,
                       event.loggedUser, system, LeftWhole(event.note, 50)});
    // Runs only when the delete removed exactly one row and the log row was written.
    if (ok && unitRow.isValid())
        ok = db.exec(QStringLiteral("UPDATE KeyUnit SET UnitID = ifnull(UnitID, '') || ? WHERE rowid = ?"),
                     {suffix, unitRow});
    if (!ok || !transaction.commit())
        return Outcome::Failed;
    // Announced only after the commit, so other windows reread stored data.
    DataChanges::changed(ChangedRow::KeyUnits, system);
    return Outcome::Recorded;
}

} // namespace UnitEvents
