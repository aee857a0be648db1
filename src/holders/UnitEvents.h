#pragma once

#include <QDateTime>
#include <QString>

class Database;

// Returns and losses of held key units: the assignment ends, the event is logged (ReturnKey or LostKeys) and the unit
// row carries the state suffix. Dates and times are logged as ISO text (yyyy-MM-dd, HH:mm:ss).
namespace UnitEvents {

struct Event {
    bool isReturn = true;
    QString keyID;         // the key's 12-character ID
    qint64 assignment = 0; // the assignment row the holder line was built from
    QString unitID;        // the unit of that assignment
    QString userID;        // its holder
    QString note;          // cut to 50 characters when logged
    QString loggedUser;
    QDateTime when;
};

enum class Outcome { Recorded, Stale, Failed };

// Records the event in one transaction. Stale (nothing written) when the assignment is no longer there as listed, or
// its holder is gone: `why` then holds the changed-meanwhile wording naming the unit or the key user.
Outcome record(Database& db, int system, const Event& event, QString* why = nullptr);

// Date and time as they are logged.
QString LoggedDate(const QDate& date);
QString LoggedTime(const QTime& time);

} // namespace UnitEvents
