#pragma once

#include <QString>

class Database;

// The register of key IDs in use (AllKeys): one row per key ID of a system, with the cut string it belongs to, the
// cell where it was last reserved and the date it was given. A key ID belongs to one cut string only. Key IDs are
// compared as their first 12 characters, blank-padded, as a reader sees them (NameForm: a key ID stored by an older
// version with a combining accent is found when typed with the accented letter); cut strings are stored encoded.
//
// These functions work inside the caller's transaction (a save opens it with BEGIN IMMEDIATE, so the check and the
// write of one workstation cannot interleave with another's).

struct KeyIDRequest {
    int systemNumber = 0;
    int page = 0;
    int position = 0;
    QString keyID;     // as the panel gives it: upper case, or as stored when left as shown; no trailing blanks
    QString keyWay;    // as typed
    QString cutString; // decoded: the selected cell's cuts and mark
    QString today;     // the date text a new key ID gets
};

enum class RegisterCheck { Free, HeldByThisKey, HeldByOtherKey, Failed };

// Whether a key ID typed anew may go to the cut string: free, already this key's, or held by another cut string (any
// register row of that key ID whose cuts differ over the shorter of the two lengths). The register's key IDs are
// compared with it in any letter case: an older version's "cs-1" makes "CS-1" taken. (A key ID left as shown is never
// checked: the key keeps it, though an older version stored a twin of it in another letter case.)
RegisterCheck CheckKeyID(Database& db, const KeyIDRequest& request, QString* error = nullptr);

// Records an accepted key ID: a new row when the register has none of it for the key; when the key's first row of it
// (in table order) lies at the request's position, that row takes the request's page, key ID, keyway and cuts and
// keeps its date; a row recorded from another cell stays as it is. Rows of other keys are never touched.
bool RecordKeyID(Database& db, const KeyIDRequest& request, QString* error = nullptr);

// Gives every register row of the cut string (all of it, mark included) a new key ID and today's date.
bool RenameKeyID(Database& db, const KeyIDRequest& request, QString* error = nullptr);

// Deletes every register row whose first `numPins` cuts are those of the cut string, whatever key ID it carries.
bool ReleaseKeyID(Database& db, int systemNumber, const QString& cutString, int numPins, QString* error = nullptr);

// Whether two key IDs are the same key ID: their first 12 characters, blank-padded, as a reader sees them (NameForm).
bool SameKeyIDAsSeen(const QString& a, const QString& b);

// The key ID as the register holds it: a key ID typed in another form than a register row of it (an accent typed as
// one character, stored as a letter and a combining accent) is that row's key ID, trailing blanks removed, the row of
// the key of the cut string first; otherwise the key ID as given. `ok` is false when the register could not be read.
QString RegisteredKeyID(Database& db, int systemNumber, const QString& keyID, const QString& cutString, bool* ok);

// True when a key ID counts as none: empty, or beginning with a blank.
bool IsNoKeyID(const QString& keyID);
