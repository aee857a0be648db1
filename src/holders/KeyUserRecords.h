#pragma once

#include "holders/HolderLines.h"

#include <QList>
#include <QString>
#include <QVariant>

class Database;
class Recordset;
class RowAsShown;
class WriteChecks;

// The key users of a system as the key users window reads and writes them. Every write is one transaction; the next
// internal user number is read inside it.
namespace KeyUserRecords {

// Every key user of the system, in stored order. The first and last names and the title read as the window shows them
// and a save stores them, without direction controls (WithoutDirectionControls); `asRead` holds the row as stored.
QList<KeyUserRecord> usersOf(Database& db, int system);
// The user whose user ID is exactly `userIDNumber` (text, or a stored value as read: its bytes compared); found is
// false without one.
KeyUserRecord userWithID(Database& db, int system, const QVariant& userIDNumber, bool* found);

// The key user who holds the user ID a new user typed with `typed` would be given (as add() spells it: the user ID as
// the file holds it, in any stored form of it); found is false without one, or when the file cannot be read.
KeyUserRecord holderOfID(Database& db, int system, const QString& typed, bool* found);

// Inside a write's transaction: the key user whose row the window read (`asRead`, as usersOf() or userWithID() read
// it) is still stored as that person's row: its row number, system, internal number and user ID as read. Otherwise
// the user was deleted meanwhile (WriteChecks::deletedMeanwhile(), the message naming the user by `userID`), even
// where another user took the user ID since.
bool stillStored(WriteChecks& checks, const RowAsShown& asRead, const QString& userID);

struct SaveOutcome {
    bool written = false;
    bool added = false;            // a new user (else the user of that ID was edited)
    bool departmentAdded = false;  // the user's department joined the department list
    bool idTaken = false;          // the user ID belongs to another user: nothing was written
    bool changedMeanwhile = false; // the key system or the chosen user is gone: nothing was written, `error` says so
    bool deletedMeanwhile = false; // ... the chosen user was deleted meanwhile (DeletedMeanwhileMessage)
    KeyUserRecord holder;          // that user, when the ID is taken
    QString error;                 // the database's complaint when the write failed
};
// Adds a new user with the next internal number, or rewrites the user `shown` (as usersOf() or userWithID() read it,
// its row as read in `asRead`) with the fields of `typed`; a rewrite is written only while the file still holds that
// user's row exactly as read (its system, internal number, user ID and every field shown): a user changed, deleted,
// or deleted with another taking its number meanwhile is refused as changed (changedMeanwhile, `error` says so; a
// user no longer stored (stillStored) is said deleted, deletedMeanwhile) and never made again. A new user, or the
// shown user given the ID of another, never takes over the user who holds that ID (idTaken, nothing written). The saved
// user's department (any but blanks) joins the department list, in the write's transaction, when no department of the
// system is the same name (upper case, without blanks at its ends, compared over 34 characters). The department is
// stored as a name (OneLineName), upper case, cut to 34 at whole characters, unless it comes as stored
// (KeyUserRecord::departmentAsStored: a listed department picked, or the shown user's left as shown), which is stored
// as it is; the user ID is stored without blanks
// (WithoutBlanks); every other field as one line (OneLineText), the first and last names and the title without
// direction controls (WithoutDirectionControls); a name or title left as `shown` showed it keeps what the file holds.
SaveOutcome add(Database& db, int system, const KeyUserRecord& user);
SaveOutcome save(Database& db, int system, const KeyUserRecord& shown, const KeyUserRecord& typed);

enum class DeleteOutcome { Deleted, HoldsKeys, NotFound, Failed };
// Deletes the user `shown` unless the user holds key units, under the same rule as a rewrite: NotFound (with the
// message in `changed`, which says a user no longer stored was deleted) when the key system is gone or the user is no
// longer stored as read.
DeleteOutcome remove(Database& db, int system, const KeyUserRecord& shown, QString* changed = nullptr);

// A user ID as it may be stored: one line without blanks (typed or pasted; a pasted tab or line break is dropped), as a
// reader sees it (NameForm). A user ID or department typed in another form than the file holds it is the stored one.
QString WithoutBlanks(const QString& text);

// Whether a personnel number `tm` names the typed user ID: the same text, or the same whole number.
bool PersonnelNumberMatches(const QVariant& tm, const QString& typed);
// Splits a personnel name "Last,First" at its first comma; a name without a comma is all last name.
void SplitPersonnelName(const QString& name, QString& lastname, QString& firstname);

// The personnel row of a user ID in the external personnel records, as the fields it fills; found is false without one
// (the last matching row wins).
struct PersonnelDetails {
    bool found = false;
    KeyUserRecord fields;
};
PersonnelDetails personnelFor(Recordset& personnel, const QString& typed);

} // namespace KeyUserRecords
