#include "holders/UnitEvents.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/WriteChecks.h"
#include "holders/HolderLines.h"
#include "platform/Database.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>

namespace UnitEvents {

QString LoggedDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QString LoggedTime(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

Outcome record(Database& db, int system, const Event& event, QString* why) {
    const QString keyID = KeyIDText(event.keyID);
    Transaction transaction(db);
    if (!transaction.started())
        return Outcome::Failed;
    WriteChecks checks(db, system);
    // The assignment as the holder line showed it, and its holder.
    const bool stillListed =
        checks.systemExists() &&
        checks.rowExists(QStringLiteral("SELECT 1 FROM UsertoUnit WHERE rowid = ? AND SystemNumber = ? AND KeyID = ? "
                                        "AND UnitID = ? AND UserID = ?"),
                         {event.assignment, system, keyID, event.unitID, event.userID}, ChangedRow::KeyUnits,
                         QStringLiteral("Unit %1 of %2").arg(event.unitID, TrimBlanks(keyID))) &&
        checks.keyUserExists(event.userID);
    if (!stillListed)
        return checks.refusedAsChanged(why) ? Outcome::Stale : Outcome::Failed;
    QSqlQuery holder = db.select(QStringLiteral("SELECT Lastname, Firstname, Department FROM KeyUsers "
                                                "WHERE SystemNumber = ? AND UserIDNumber = ? ORDER BY rowid"),
                                 {system, event.userID});
    if (!holder.next())
        return Outcome::Failed;
    const QString userName = holder.value(0).toString() + QStringLiteral(", ") + holder.value(1).toString();
    const QString department = holder.value(2).toString();
    holder.finish();

    const QString table = event.isReturn ? QStringLiteral("ReturnKey") : QStringLiteral("LostKeys");
    const QString suffix = event.isReturn ? ReturnedSuffix : LostSuffix;
    const QVariant unitRow =
        db.scalar(QStringLiteral("SELECT rowid FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? AND UnitID = ? "
                                 "ORDER BY +UnitIDNumber, rowid"),
                  {system, keyID, event.unitID});
    bool ok = db.exec(QStringLiteral("DELETE FROM UsertoUnit WHERE rowid = ?"), {event.assignment}) &&
              db.exec(QStringLiteral("INSERT INTO %1 (\"Date\", \"Time\", KeyID, UnitID, UserName, UserDepartment, "
                                     "LoggedUser, SystemNumber, \"Report\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(table),
                      {LoggedDate(event.when.date()), LoggedTime(event.when.time()), keyID, event.unitID, userName,
                       department, event.loggedUser, system, LeftWhole(event.note, 50)});
    if (ok && unitRow.isValid())
        ok = db.exec(QStringLiteral("UPDATE KeyUnit SET UnitID = ? WHERE rowid = ?"), {event.unitID + suffix, unitRow});
    if (!ok || !transaction.commit())
        return Outcome::Failed;
    DataChanges::changed(ChangedRow::KeyUnits, system);
    return Outcome::Recorded;
}

} // namespace UnitEvents
