#pragma once

#include "shell/ProgramUserRights.h"

#include <QList>
#include <QString>
#include <optional>

#include "platform/Database.h"

// The program users as the permissions window keeps them: adding, changing and deleting rows of ProgramUsers.
//
// Passwords are stored only as hashes. An existing user's password is never read back: a change that leaves both
// password boxes empty keeps it, a typed one (with its confirmation) replaces it. A password that is set has at least
// MinimumPasswordLength characters. User names are unique without regard to letter case and never empty. The
// built-in administrator (number 1) cannot be deleted and keeps its rights; its name and password may change.
class ProgramUserStore {
public:
    static constexpr int MinimumPasswordLength = 4;
    static constexpr int MaximumNameLength = 50;
    // The text the name box shows while a new user is prepared; never accepted as a name for a new user.
    static QString newUserPlaceholder();

    struct Entry {
        int id = 0;
        QString userName;
        ProgramUserRights rights;
    };

    struct Change {
        int userId = 0; // the user being changed; 0 adds a new user
        QString userName;
        QString password;
        QString confirmation;
        ProgramUserRights rights; // not written for the administrator
    };

    enum class SaveResult {
        Changed,          // an existing user's row was rewritten
        Added,            // a new row
        PasswordMismatch, // the password and its confirmation differ
        PlaceholderName,  // a new user still named by the placeholder
        NameNotUnique,    // empty, or another user has the name (letter case aside)
        PasswordTooShort, // a password to set with fewer than MinimumPasswordLength characters
        ChangedMeanwhile, // the user being changed was deleted meanwhile (changedMessage): it is not made again
        Failed            // the file refused the change (lastError)
    };
    // NotFound: the user was deleted (or its row changed) meanwhile, here or at another workstation; nothing was
    // deleted (changedMessage).
    enum class DeleteResult { Deleted, Protected, NotFound, Failed };

    explicit ProgramUserStore(Database& db) : m_db(db) {}

    // Every user in table order; empty (with lastError, and `ok` false) when the table cannot be read.
    QList<Entry> users(bool* ok = nullptr);
    // The first user in table order whose name is exactly `userName` (letter case counts).
    std::optional<Entry> byName(const QString& userName);
    // The user with the number `userId`.
    std::optional<Entry> byId(int userId);

    // Saves `change`. `savedId` receives the number of the row written.
    SaveResult save(const Change& change, int* savedId = nullptr);
    DeleteResult remove(int userId);

    QString lastError() const { return m_lastError; }
    // What the window says when the user being changed was deleted at another workstation.
    static QString changedMessage(int userId);
    // The last failure in the program's wording (Database::failureText): a file in use at another workstation says
    // so; any other failure is `whatFailed` and the reason.
    QString failureMessage(const QString& whatFailed) const;

private:
    void failedOn(DataFault fault, const QString& detail);

    Database& m_db;
    QString m_lastError;
    DataFault m_lastFault = DataFault::None;
};
