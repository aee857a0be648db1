#pragma once

#include "shell/ProgramUserRights.h"

#include <QString>
#include <optional>

class Database;

// A program user as the logon finds it.
struct ProgramUser {
    int id = 0;
    QString userName; // as stored
    ProgramUserRights rights;
};

// The logon check: a user name and password against the ProgramUsers table, and the count of failed attempts of one
// run (the logon window holds one checker for the whole run).
class ProgramUserLogon {
public:
    static constexpr int MaxFailedAttempts = 3;
    enum class Outcome {
        LoggedOn,
        Refused,
        TooManyFailures,
        NotChecked // the program users could not be read (the file is busy at another workstation...): not counted
    };

    // The first row in stored order whose name equals `userName` without regard to letter case and whose stored
    // password hash verifies `password` (letter case counts there). Only rows of that name are verified. When the
    // table cannot be read, nothing is found and `failure` (if given) says why.
    static std::optional<ProgramUser> find(Database& db, const QString& userName, const QString& password,
                                           QString* failure = nullptr);

    // One attempt against the key-system file of the shared state. On success LoggedUserName and the eight
    // permission flags come from the user's row; AutoLogoff is left for the caller to ask about. On failure the
    // seven flags other than PermIssueKeys2 become false and the attempt counts: the third failure of the run is
    // TooManyFailures. An attempt that could not be checked is NotChecked, changes nothing and does not count;
    // failureMessage() then says why.
    Outcome attempt(const QString& userName, const QString& password);
    int failedAttempts() const { return m_failed; }
    QString failureMessage() const { return m_failure; }

    // Puts the user's name and rights into the shared state.
    static void logOn(const ProgramUser& user);

private:
    int m_failed = 0;
    QString m_failure;
};
