#pragma once

#include "common/RowAsShown.h"
#include "shell/ProgramUserRights.h"

#include <QList>
#include <QString>
#include <optional>

#include "platform/Database.h"

class Recordset;

// The program users as the permissions window keeps them: adding, changing and deleting rows of ProgramUsers.
//
// Passwords are stored only as hashes. An existing user's password is never read back: a change that leaves both
// password boxes empty keeps it, a typed one (with its confirmation) replaces it. A password that is set has at least
// MinimumPasswordLength characters. A new or renamed user's name is never empty and unique as SameUserName compares
// names, look-alikes included; a name left as it is stays, whatever an older version stored beside it. The
// built-in administrator (number 1) cannot be deleted and keeps its rights; its name and password may change.
class ProgramUserStore {
public:
    static constexpr int MinimumPasswordLength = 4;
    static constexpr int MaximumNameLength = 50;
    // The text the name box shows while a new user is prepared; never a user's name, new or renamed.
    static QString newUserPlaceholder();
    // The name a save stores for the typed one: cut to MaximumNameLength whole characters on one line.
    static QString nameAsTyped(const QString& typed);
    // True when the typed name leaves the shown user's name as it is: it is then never checked against other names.
    static bool nameKept(const QString& typed, const QString& shown);

    // A user as the window read and shows it. `asRead` is the whole row as read, its row number and password hash
    // included (the hash is never shown): a change or delete of the user is written only while the file still holds
    // that row. The row number, the user's number and the password hash make it that user's row: a user deleted and
    // another added under its name and number is not the same user (its hash is its own).
    struct Entry {
        int id = 0;
        QString userName;
        ProgramUserRights rights;
        RowAsShown asRead;
        // The row the user was read from (its row number): what a list's item of the user carries, whatever its name
        // shows as. Invalid for a user not read from the file.
        QVariant storedIdentity() const;
    };

    // What the window's fields hold for a save.
    struct Change {
        QString userName;
        QString password;
        QString confirmation;
        ProgramUserRights rights; // not written for the administrator
    };

    enum class SaveResult {
        Changed,          // an existing user's row was rewritten
        Added,            // a new row
        PasswordMismatch, // the password and its confirmation differ
        PlaceholderName,  // a new user still named by the placeholder, or not named at all
        // A new or renamed user's name is empty, or another user has it (SameUserName) or a name a reader may take
        // for it (ConfusableNames); takenBy() names that user. A name left as shown is never refused.
        NameNotUnique,
        PasswordTooShort, // a password to set with fewer than MinimumPasswordLength characters
        // The change takes the right to set program user permissions from the only user who holds it: nobody could
        // manage the program users afterwards. Nothing was written.
        LastPermissionsHolder,
        // The user shown is no longer stored as the window read it: changed here or at another workstation
        // (changedMessage). Nothing was written.
        ChangedMeanwhile,
        // The user shown is no longer stored at all (sameUser() finds none): deleted, or deleted with another user
        // taking its number (deletedMessage). Nothing was written.
        DeletedMeanwhile,
        Failed // the file refused the change (lastError)
    };
    // NotFound: the user shown is no longer stored as the window read it (changed); nothing was deleted
    // (changedMessage). DeletedMeanwhile: it is no longer stored at all (deletedMessage). LastPermissionsHolder: the
    // user is the only one who holds the right to set program user permissions; nothing was deleted.
    enum class DeleteResult { Deleted, Protected, NotFound, DeletedMeanwhile, LastPermissionsHolder, Failed };

    explicit ProgramUserStore(Database& db) : m_db(db) {}

    // Every user in table order; empty (with lastError, and `ok` false) when the table cannot be read.
    QList<Entry> users(bool* ok = nullptr);
    // The first user in table order whose name is exactly `userName`, else the first whose name is the same as a name
    // (OneLineName; letter case counts).
    std::optional<Entry> byName(const QString& userName);
    // The user with the number `userId`.
    std::optional<Entry> byId(int userId);
    // The stored name of a user whose name a new user's `typed` name would be refused for, as add() refuses it (the
    // same name, or one a reader may take for it); a null string when the name is free or nothing is typed, and when
    // the file cannot be read (`ok` false, with lastError).
    QString nameTakenFor(const QString& typed, bool* ok = nullptr);
    // The user `shown` as the file holds it now, found by its row (row number, user number and password hash as
    // read), never by its name: renamed or given other rights meanwhile, it is still that user; none when it was
    // deleted (and `ok` true) or the file cannot be read (`ok` false, with lastError).
    std::optional<Entry> sameUser(const Entry& shown, bool* ok = nullptr);

    // Adds a new user; its number is the file's highest plus one, read under the write lock. `savedId` receives it.
    SaveResult add(const Change& change, int* savedId = nullptr);
    // Rewrites the user `shown` (as users(), byName() or byId() read it) with `change`, only while the file holds
    // that user's row exactly as it was read; otherwise ChangedMeanwhile and nothing is written.
    SaveResult save(const Entry& shown, const Change& change);
    // Deletes the user `shown` under the same rule.
    DeleteResult remove(const Entry& shown);

    QString lastError() const { return m_lastError; }
    // After NameNotUnique: the stored name of the user the refused name is, or reads as (empty when no name was given).
    QString takenBy() const { return m_takenBy; }
    // After ChangedMeanwhile, DeletedMeanwhile, NotFound or DeleteResult::DeletedMeanwhile: what the window says
    // (changedMessage, deletedMessage, or replacedMessage when a row is still stored under the user's row number and
    // number with another password hash: the user was given a new password, or deleted and another added in its
    // place, which the file cannot tell apart).
    QString refusal() const { return m_refusal; }
    // What the window says when the user shown was changed meanwhile, and when it was deleted.
    static QString changedMessage(const Entry& shown);
    static QString deletedMessage(const Entry& shown);
    static QString replacedMessage(const Entry& shown);
    // The last failure in the program's wording (Database::failureText): a file in use at another workstation says
    // so; any other failure is `whatFailed` and the reason.
    QString failureMessage(const QString& whatFailed) const;

private:
    void failedOn(DataFault fault, const QString& detail);
    // The checks of a change's name and password before it is written; `existingId` is the user changed (0: none),
    // `nameKept` whether its name was left as the window showed it.
    std::optional<SaveResult> refusedFields(const Change& change, const QString& name, int existingId, bool nameKept,
                                            Recordset& users);
    SaveResult changedMeanwhile();
    // In a write's transaction that found the user `shown` no longer as read: rolled back and announced, and
    // whether it was deleted (DeletedMeanwhile) or changed (ChangedMeanwhile); Failed when the file cannot be read.
    SaveResult refusedAsChanged(const Entry& shown);
    // In the caller's transaction: whether a stored user other than `userId` holds the right to set program user
    // permissions; nullopt (with lastError) when the users cannot be read.
    std::optional<bool> otherPermissionsHolder(int userId);

    Database& m_db;
    QString m_lastError;
    DataFault m_lastFault = DataFault::None;
    QString m_takenBy;
    QString m_refusal;
};
