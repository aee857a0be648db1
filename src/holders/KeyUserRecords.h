#pragma once

#include "holders/HolderLines.h"

#include <QList>
#include <QString>
#include <QVariant>

class Database;
class Recordset;

// The key users of a system as the key users window reads and writes them. Every write is one transaction; the next
// internal user number is read inside it.
namespace KeyUserRecords {

// Every key user of the system, in stored order.
QList<KeyUserRecord> usersOf(Database& db, int system);
// The user whose user ID is exactly `userIDNumber`; found is false without one.
KeyUserRecord userWithID(Database& db, int system, const QString& userIDNumber, bool* found);

struct SaveOutcome {
    bool written = false;
    bool added = false;            // a new user (else the user of that ID was edited)
    bool departmentAdded = false;  // the user's department joined the department list
    bool idTaken = false;          // the user ID belongs to another user: nothing was written
    bool changedMeanwhile = false; // the key system or the chosen user is gone: nothing was written, `error` says so
    KeyUserRecord holder;          // that user, when the ID is taken
    QString error;                 // the database's complaint when the write failed
};
// Saves the user: edits the user whose user ID is `user.userIDNumber`, or adds one with the next internal number.
// `chosen` says the record was read from a user of the list, whose internal number `user.userID` holds; a new user,
// or a chosen user given the ID of another, never takes over the user who holds that ID (idTaken, nothing written).
// The saved user's department (any but blanks, of a new or an edited user) joins the department list, in the
// write's transaction, when no department of the system is the same name (upper case, without blanks at its ends,
// compared over 34 characters). The department is stored as a name (OneLineName), upper case, cut to 34 at whole
// characters; the user ID is stored without blanks (WithoutBlanks); every other field as one line (OneLineText).
// `shownDepartment`, when given, is the edited user's department as the window showed it: a department left as shown
// keeps what the file holds now (read inside the transaction), so a department renamed meanwhile is not written back.
// A chosen user whose row another workstation deleted meanwhile is not made again (changedMeanwhile).
SaveOutcome save(Database& db, int system, KeyUserRecord user, bool chosen, const QString* shownDepartment = nullptr);

enum class DeleteOutcome { Deleted, HoldsKeys, NotFound, Failed };
// Deletes the user whose user ID is `userIDNumber` unless the user holds key units. NotFound (with the message in
// `changed`) when the key system or the user is gone.
DeleteOutcome remove(Database& db, int system, const QString& userIDNumber, QString* changed = nullptr);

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
