#pragma once

#include "common/DataChanges.h"

#include <QString>
#include <QVariantList>
#include <optional>

class Database;
class Recordset;
class RowAsShown;

// What a write rests on, checked inside the write's own transaction before its first change: its key system, the rows
// it changes as the window showed them, and every key ID, door, key user, unit and department it refers to. Another
// workstation sends no change notice, so the file itself is asked, under the write lock the transaction holds.
//
// Each check returns false when the write must not go on: either what it rests on no longer holds (changedMeanwhile(),
// with message() for the user), or the file could not be read (readFailed(): the Database holds the failure). The
// first failed check is kept. After the write's transaction has been rolled back, announce() tells the open windows
// of this workstation to read the rows again, so the window shows the file.
class WriteChecks {
public:
    WriteChecks(Database& db, int system) : m_db(db), m_system(system) {}

    // The key system still exists.
    bool systemExists();
    // The key system is still the one the window read (SystemAsShown): not deleted, and not another system made under
    // its number meanwhile.
    bool systemAsShown(const RowAsShown& system);
    // A key of the system carries the key ID (compared without trailing blanks; a blank key ID names no key).
    bool keyIDExists(const QString& keyID);
    // The system's door with this DoorID is still stored; `label` names it in the message.
    bool doorExists(double doorID, const QString& label);
    // The system's key user with this user ID is still stored (text, or the ID as read: its stored bytes compared);
    // otherwise the key user was deleted meanwhile.
    bool keyUserExists(const QVariant& userIDNumber);
    // The key has the unit entry (exactly as listed).
    bool unitExists(const QString& keyID, const QString& unitID);

    // A select of the caller's, with bound values, finds a row; otherwise `what` (a key, a user...) was changed at
    // another workstation, and `rows` are what the windows read again.
    bool rowExists(const QString& sql, const QVariantList& values, ChangedRows rows, const QString& what);
    // A value the write depends on still holds what the window showed; otherwise `what` was changed meanwhile.
    bool stillHolds(bool holds, ChangedRows rows, const QString& what);
    // The row the write rests on is still stored, found by what makes it the row it is (its row number and its own
    // number, as read); otherwise `what` was deleted meanwhile (deletedMeanwhile()).
    bool stillStored(bool stored, ChangedRows rows, const QString& what);
    bool rowStillStored(const QString& sql, const QVariantList& values, ChangedRows rows, const QString& what);
    // A write through a set of rows read earlier (Recordset::update or remove, which returned `written`) found its
    // row as it was read; when the row was changed or deleted meanwhile, `what` was changed meanwhile. Any other
    // failure counts as readFailed(): `rows` holds it.
    bool wroteAsRead(const Recordset& written, bool ok, ChangedRows rows, const QString& what);

    bool passed() const { return !m_changed && !m_readFailed; }
    bool changedMeanwhile() const { return m_changed; }
    // The refusal is of a row deleted meanwhile (stillStored()), not merely changed.
    bool deletedMeanwhile() const { return m_deleted; }
    bool readFailed() const { return m_readFailed; }
    // The message of a row changed meanwhile (ChangedMeanwhileMessage), empty otherwise.
    QString message() const { return m_message; }
    // The kinds of rows to read again.
    ChangedRows changedRows() const { return m_rows; }

    // Tells this workstation's windows that showed the changed rows to read them again. Call after the rollback.
    void announce() const;
    // After a failed check: when what the write rests on was changed meanwhile, rolls the write's transaction back,
    // announces the change, puts message() into `message` and returns true. A read failure returns false and leaves
    // the transaction and the Database's failure to the caller.
    bool refusedAsChanged(QString* message);

private:
    bool refuse(ChangedRows rows, const QString& message);
    // Whether the select finds a row; nothing when an earlier check failed or the read failed.
    std::optional<bool> rowFound(const QString& sql, const QVariantList& values);

    Database& m_db;
    int m_system;
    bool m_changed = false;
    bool m_deleted = false;
    bool m_readFailed = false;
    QString m_message;
    ChangedRows m_rows;
};

// The one wording of a write refused because what the window read was changed or deleted at another workstation (or
// another window) meanwhile: "`what` was changed at another workstation; the window now shows the file. Nothing was
// written."
QString ChangedMeanwhileMessage(const QString& what);

// The wording of a write refused because a row the window showed was deleted at another workstation (or another
// window) meanwhile: "`what` was deleted at another workstation; the window now shows the file. Nothing was written."
// The row comes back only when the user asks for it.
QString DeletedMeanwhileMessage(const QString& what);

// The same for a key system deleted meanwhile.
QString DeletedSystemMessage();

// "The key user <user ID>" for a key user's user ID as stored (text, or bytes as read), as every message names a key
// user: the ID shown without the direction controls an older version may have stored in it.
QString KeyUserNamed(const QVariant& userIDNumber);
// A key ID as every message names it: without blanks at its ends nor the direction controls an older version may have
// stored in it.
QString KeyIDNamed(const QString& keyID);

// The fields that make a row the one it is, which a write through a set of rows read earlier compares: a door's
// system, number and label; a map's number and name.
const QStringList& DoorKeyFields();
const QStringList& MapKeyFields();

// The tables whose rows belong to one key system through their SystemNumber field.
const QStringList& SystemScopedTables();

// The key system as a window reads it when it opens: its number and its name, as stored. Another system made under
// the same number after this one was deleted is not the system shown. Empty when the file holds no such system.
RowAsShown SystemAsShown(Database& db, int system);

// A number for a new key system that no key system has ever had in this file: one above the highest number the file
// has given (KeepSystemNumberGiven), the highest SystemID and the highest SystemNumber of every table, so that a new
// system never takes over rows left by a deleted one, nor a window still showing a deleted system writes into it. Read
// inside the creating transaction; 0 when the file cannot be read.
int UnusedSystemNumber(Database& db);

// Inside the transaction that creates or deletes the key system `system`: the file keeps that its number was given,
// so that no later system takes it. False when the file could not be read or written (the Database holds why).
bool KeepSystemNumberGiven(Database& db, int system);
