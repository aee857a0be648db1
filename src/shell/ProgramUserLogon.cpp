/*
 * Checks a user name and password against the ProgramUsers table of the shared key-system database
 * and carries a successful logon into the shared state. attempt() calls find(), which walks the
 * rows in stored order and verifies a password hash only for rows whose name matches. A read
 * failure fills m_failure and ends the attempt uncounted. A found user goes through logOn(), which
 * copies its name and rights into the shared flags; otherwise clearPermissionFlags() runs and the
 * failure count grows.
 */
#include "shell/ProgramUserLogon.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/PasswordHash.h"
#include "platform/Recordset.h"

std::optional<ProgramUser> ProgramUserLogon::find(Database& db, const QString& userName, const QString& password,
                                                  QString* failure) {
    using T = ProgramUsersTable;
    Recordset users;
    if (!users.open(db, T::Table)) {
        if (failure)
            *failure = users.failureMessage(QStringLiteral("The program users cannot be read"));
        return std::nullopt;
    }
    for (users.moveFirst(); !users.eof(); users.moveNext()) {
        // The name test comes first, so a row whose hash fails does not end the search: a later
        // row of the same name may still match.
        if (!SameUserName(users.text(T::UserName), userName))
            continue;
        if (!PasswordHash::verify(password, users.text(T::Password)))
            continue;
        ProgramUser user;
        user.id = users.integer(T::ProgramUserID);
        user.userName = users.text(T::UserName);
        user.rights = ProgramUserRights::fromRow(users);
        return user;
    }
    return std::nullopt;
}

ProgramUserLogon::Outcome ProgramUserLogon::attempt(const QString& userName, const QString& password) {
    SharedState& s = Shared();
    std::optional<ProgramUser> user;
    m_failure.clear();
    // With no key-system database open, find() is skipped and m_failure stays empty, so the
    // attempt counts as Refused rather than NotChecked.
    if (s.KeySystemDB)
        user = find(*s.KeySystemDB, userName, password, &m_failure);
    if (!m_failure.isEmpty())
        return Outcome::NotChecked;
    if (user) {
        logOn(*user);
        return Outcome::LoggedOn;
    }
    s.clearPermissionFlags();
    ++m_failed;
    // With MaxFailedAttempts 3, the first two failures give Refused; the third and any after it
    // give TooManyFailures.
    return m_failed >= MaxFailedAttempts ? Outcome::TooManyFailures : Outcome::Refused;
}

void ProgramUserLogon::logOn(const ProgramUser& user) {
    SharedState& s = Shared();
    const ProgramUserRights& r = user.rights;
    s.LoggedOn = true;
    s.LoggedUserName = user.userName;
    s.PermCreateSystem = r.CreateSystem;
    s.PermReadPrintPinning = r.ReadPrintPinning;
    s.PermIssueKeys = r.IssueKeys;
    s.PermAddEditProgramUsers = r.AddEditProgramUsers;
    s.PermAddEditKeyUsers = r.AddEditKeyUsers;
    s.PermAlterKeyInformation = r.AlterKeyInformation;
    // The second flag takes the same IssueKeys right.
    s.PermIssueKeys2 = r.IssueKeys;
    s.PermRunReports = r.RunReports;
}
