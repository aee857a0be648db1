#pragma once

#include "common/RowAsShown.h"

#include <QDateTime>
#include <QString>

class Database;

// Returns and losses of held key units: the assignment ends, the event is logged (ReturnKey or LostKeys) and the unit
// row carries the state suffix. Dates and times are logged as ISO text (yyyy-MM-dd, HH:mm:ss).
namespace UnitEvents {

struct Event {
    bool isReturn = true;
    QString keyID; // the key's 12-character ID
    // The assignment the holder line was built from, as read (KeyUnits::Holding::asRead): its unit and its holder.
    RowAsShown assignment;
    QString note; // cut to 50 characters when logged
    QString loggedUser;
    QDateTime when;
};

enum class Outcome { Recorded, Stale, Failed };

// Records the event in one transaction. Stale (nothing written) when the assignment is no longer stored as listed,
// byte for byte, or its holder is gone: `why` then holds the changed-meanwhile wording naming the unit or the key
// user. The log and the unit keep the unit ID's stored bytes.
Outcome record(Database& db, int system, const Event& event, QString* why = nullptr);

// Date and time as they are logged.
QString LoggedDate(const QDate& date);
QString LoggedTime(const QTime& time);

} // namespace UnitEvents
