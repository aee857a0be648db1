#pragma once

#include "common/RowAsShown.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The key units of a key ID and their holders. A key is named by its 12-character blank-padded key ID. Every change
// is one transaction; the highest unit number and assignment number are read inside it.
namespace KeyUnits {

// A key that units can be issued for: a key ID given, below the special rows at positions 190 and 200.
struct IssuableKey {
    QString label;
    QString description;
};
// The system's issuable keys in page and position order.
QList<IssuableKey> issuableKeys(Database& db, int system);

// The units of the key in issue order (unit number), suffixes included.
QStringList unitsOfKey(Database& db, int system, const QString& keyID);
// The key's units in issue order, and those that no one holds in the unit list's order.
struct UnitLists {
    QStringList inIssueOrder;
    QStringList unassigned;
    // Each unassigned entry's row among `rows`: the row a line of the unassigned units stands for.
    QList<qsizetype> unassignedRows;
    // Every unit row of the key as read (row number, unit number, unit ID and key ID), in issue order: what an
    // assignment of a listed unit rests on.
    QList<RowAsShown> rows;
};
UnitLists unitListsOf(Database& db, int system, const QString& keyID);
// The key's units that no one holds, in the unit list's order.
QStringList unassignedUnits(Database& db, int system, const QString& keyID);
// The unit row listed under `entry` (the first in issue order); an empty row when the lists hold none.
RowAsShown listedUnit(const UnitLists& lists, const QString& entry);

// The most units one range issues, and the highest unit number a range reaches.
constexpr qint64 MostUnitsAtOnce = 10000;
constexpr qint64 HighestUnitNumber = 2147483647;

struct IssueOutcome {
    // TooMany: the range holds more than MostUnitsAtOnce numbers; NumberTooHigh: it goes past HighestUnitNumber.
    // ChangedMeanwhile: the key system or the key ID is gone (`error` says so). Nothing is written for these.
    enum class Kind { Issued, UnitExists, NothingToIssue, TooMany, NumberTooHigh, Failed, ChangedMeanwhile };
    Kind kind = Kind::NothingToIssue;
    QStringList added; // the unit IDs added, in order
    QString error;
};
// Issues the unit `first` (when `last` is empty) or the units first..last (first all digits; numbers the key already
// holds, in any state, are skipped). Nothing is issued when the key already has the unit `first` (any state), nor
// for a range too long or too high.
// `shownUnits` are the key's unit rows, any state, as the window read them (UnitLists::rows; none when it showed
// none): a unit the window did not show (issued meanwhile at another workstation), or one it showed that is no longer
// stored as shown, byte for byte (changed, deleted, or deleted and issued anew), that stops the issue or is a number
// of the range refuses the whole issue as changed meanwhile, naming those units, so that the window shows them before
// anything is issued around them. The store never decides from its own read alone.
IssueOutcome issue(Database& db, int system, const QString& keyID, const QString& first, const QString& last,
                   const QList<RowAsShown>& shownUnits);
// The changed-meanwhile wording of units of the key issued at another workstation.
QString UnitsIssuedMeanwhileMessage(const QString& keyID, const QStringList& units);
// The unit number the next issued unit of a system takes after `highest`.
qint64 NextUnitNumber(qint64 highest, int system);

enum class AssignOutcome { Assigned, AlreadyHeld, NoSuchUser, UnitGone, Failed, ChangedMeanwhile };
// Assigns the listed unit (a plain or returned unit of the key, its row as the unit list read it: listedUnit()) to the
// saved key user `userIDNumber`, dated `today`; a returned unit loses its suffix. ChangedMeanwhile when the key system
// or the key ID is gone. Nothing is written either when no saved key user has that ID (NoSuchUser), the unit's row no
// longer holds what was listed, byte for byte (UnitGone: changed, deleted, or deleted and another unit stored under
// its ID) or someone holds the unit (AlreadyHeld). `why` holds the changed-meanwhile wording of each, for a window
// that listed the user and the unit as they were.
// The user ID is text typed, or the shown user's ID as read (its stored bytes compared and written); the unit's
// stored bytes go to the assignment as they are.
// `holder` is the key user's row as the window read it and showed it (KeyUserRecord::asRead; empty: not checked): the
// unit goes to that person only while the file holds the user of that ID as shown (the same internal number and
// names), so that a user deleted meanwhile and another stored under the ID is not given the unit (NoSuchUser, with
// the changed-meanwhile wording in `why`).
AssignOutcome assign(Database& db, int system, const QString& keyID, const RowAsShown& unit,
                     const QVariant& userIDNumber, const QDate& today, QString* why = nullptr,
                     const RowAsShown& holder = RowAsShown());

// Deletes exactly the unit entry of the key, a unit listed free (among the unassigned units). False when nothing could
// be deleted: `why` then holds the message (the file's failure, or what was changed meanwhile). A unit that someone
// holds (assigned at another workstation since it was listed) is changed meanwhile: neither it nor the assignment is
// deleted.
bool removeUnit(Database& db, int system, const QString& keyID, const QString& entry, QString* why = nullptr);
// The same for the unit row as the unit list read it (listedUnit()), listed free: found by its stored bytes, so that a
// unit stored with bytes that are not valid UTF-8 is deleted as listed; a row no longer stored as listed, or a unit
// that someone now holds (its stored unit ID compared byte for byte), is changed meanwhile.
bool removeUnit(Database& db, int system, const QString& keyID, const RowAsShown& listed, QString* why = nullptr);

// The fields an assignment is read with, in this order: row number, key ID, unit ID and user ID.
extern const QStringList AssignmentFields;

// One holder of a unit of the key.
struct Holding {
    QString unitID; // as the line shows it
    QString userID; // as the line shows it
    QString line;   // the holder line
    // The assignment as stored (AssignmentFields, values as read: StoredValue): what a return or a loss rests on, so
    // that a unit or user ID stored with bytes that are not valid UTF-8 is found as listed.
    RowAsShown asRead;
    QVariant holderID() const { return asRead.value(QStringLiteral("UserID")); }
};

// Assignments of the system without a user, as read (row number, key ID and unit ID, stored bytes kept); `read` is
// false when the file could not be read.
QList<RowAsShown> brokenAssignmentsOf(Database& db, int system, bool* read = nullptr);
// Removes the assignments `found` (as brokenAssignmentsOf() read them), each only while its row still holds what was
// read and still has no user, and describes each removed one for the operator. A row removed at another workstation,
// or another row stored under its row number meanwhile, is left alone.
QStringList removeBrokenAssignments(Database& db, int system, const QList<RowAsShown>& found);
// The held units of the key with their holders, in the unit list's order; assignments of users who no longer exist
// are left out.
QList<Holding> holdersOfKey(Database& db, int system, const QString& keyID);

// A unit the user holds: its issued-key line, and the key ID as stored (KeyIDText), which finds the key.
struct IssuedKey {
    QString line;
    QString keyID;
};
// The units the user holds, by key ID then unit (the user ID as in assign()).
QList<IssuedKey> keysIssuedTo(Database& db, int system, const QVariant& userIDNumber);

} // namespace KeyUnits
