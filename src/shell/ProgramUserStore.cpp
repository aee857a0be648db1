#include "shell/ProgramUserStore.h"

#include "common/DataChanges.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/Database.h"
#include "platform/OneLineText.h"
#include "platform/PasswordHash.h"
#include "platform/Recordset.h"
#include "platform/WholeCharacters.h"

#include <algorithm>

namespace {
using T = ProgramUsersTable;

bool findRow(Recordset& users, int userId) {
    for (users.moveFirst(); !users.eof(); users.moveNext()) {
        if (users.integer(T::ProgramUserID) == userId)
            return true;
    }
    return false;
}

bool nameTakenByOther(Recordset& users, const QString& name, int userId) {
    for (users.moveFirst(); !users.eof(); users.moveNext()) {
        if (users.integer(T::ProgramUserID) != userId && SameUserName(users.text(T::UserName), name))
            return true;
    }
    return false;
}

int highestIn(Recordset& users) {
    int highest = 1;
    for (users.moveFirst(); !users.eof(); users.moveNext())
        highest = std::max(highest, users.integer(T::ProgramUserID));
    return highest;
}
} // namespace

QString ProgramUserStore::newUserPlaceholder() {
    return QStringLiteral("Add New User Name");
}

void ProgramUserStore::failedOn(DataFault fault, const QString& detail) {
    m_lastFault = fault;
    m_lastError = detail;
}

QString ProgramUserStore::failureMessage(const QString& whatFailed) const {
    return Database::failureText(m_lastFault, m_db.path(), whatFailed, m_lastError);
}

QList<ProgramUserStore::Entry> ProgramUserStore::users(bool* ok) {
    QList<Entry> list;
    Recordset rs;
    const bool read = rs.open(m_db, T::Table);
    if (ok)
        *ok = read;
    if (!read) {
        failedOn(rs.lastFault(), rs.lastError());
        return list;
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        list.append({rs.integer(T::ProgramUserID), rs.text(T::UserName), ProgramUserRights::fromRow(rs)});
    return list;
}

std::optional<ProgramUserStore::Entry> ProgramUserStore::byId(int userId) {
    for (const Entry& entry : users()) {
        if (entry.id == userId)
            return entry;
    }
    return std::nullopt;
}

std::optional<ProgramUserStore::Entry> ProgramUserStore::byName(const QString& userName) {
    for (const Entry& entry : users()) {
        if (entry.userName == userName)
            return entry;
    }
    return std::nullopt;
}

ProgramUserStore::SaveResult ProgramUserStore::save(const Change& change, int* savedId) {
    if (change.password != change.confirmation)
        return SaveResult::PasswordMismatch;
    // A name, stored without blanks at its ends and cut at whole characters.
    const QString name = LeftWhole(OneLineName(change.userName), MaximumNameLength);
    const bool keepPassword = change.password.isEmpty();
    const bool passwordTooShort = change.password.size() < MinimumPasswordLength;

    // The checks and the write run under the file's write lock, so two workstations cannot both take a name.
    Transaction transaction(m_db);
    if (!transaction.started()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return SaveResult::Failed;
    }
    Recordset users;
    if (!users.open(m_db, T::Table)) {
        failedOn(users.lastFault(), users.lastError());
        return SaveResult::Failed;
    }
    // A new user (number 0) never takes the row of a number the window may have guessed: another workstation can have
    // added that user meanwhile. Its number is the file's highest plus one, read here under the write lock.
    const bool existing = change.userId > 0 && findRow(users, change.userId);
    // A user deleted meanwhile is not made again by a save of its old record.
    if (change.userId > 0 && !existing) {
        DataChanges::changed(ChangedRow::ProgramUsers, 0);
        return SaveResult::ChangedMeanwhile;
    }
    if (!existing && name == newUserPlaceholder())
        return SaveResult::PlaceholderName;
    if (!existing && passwordTooShort)
        return SaveResult::PasswordTooShort;
    if (name.trimmed().isEmpty() || nameTakenByOther(users, name, existing ? change.userId : -1))
        return SaveResult::NameNotUnique;
    if (existing && !keepPassword && passwordTooShort)
        return SaveResult::PasswordTooShort;

    QString hash;
    if (!existing || !keepPassword) {
        hash = PasswordHash::hash(change.password);
        if (hash.isEmpty()) {
            failedOn(DataFault::Other, QStringLiteral("The password could not be hashed."));
            return SaveResult::Failed;
        }
    }

    int id = change.userId;
    if (existing) {
        findRow(users, change.userId);
        users.edit();
    } else {
        id = highestIn(users) + 1;
        users.addNew();
        users.setValue(T::ProgramUserID, id);
    }
    users.setValue(T::UserName, name);
    if (!hash.isEmpty())
        users.setValue(T::Password, hash);
    if (id != AdministratorUserID)
        change.rights.withImpliedRights().writeTo(users);
    if (!users.update()) {
        if (users.lastFault() == DataFault::ChangedMeanwhile) {
            DataChanges::changed(ChangedRow::ProgramUsers, 0);
            return SaveResult::ChangedMeanwhile;
        }
        failedOn(users.lastFault(), users.lastError());
        return SaveResult::Failed;
    }
    if (!transaction.commit()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return SaveResult::Failed;
    }
    DataChanges::changed(ChangedRow::ProgramUsers, 0);
    if (savedId)
        *savedId = id;
    return existing ? SaveResult::Changed : SaveResult::Added;
}

QString ProgramUserStore::changedMessage(int userId) {
    return ChangedMeanwhileMessage(QStringLiteral("The program user %1").arg(userId));
}

ProgramUserStore::DeleteResult ProgramUserStore::remove(int userId) {
    if (userId == AdministratorUserID)
        return DeleteResult::Protected;
    // Read and deleted under the file's write lock: the row deleted is the user as read.
    Transaction transaction(m_db);
    if (!transaction.started()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return DeleteResult::Failed;
    }
    Recordset users;
    if (!users.open(m_db, T::Table)) {
        failedOn(users.lastFault(), users.lastError());
        return DeleteResult::Failed;
    }
    if (!findRow(users, userId)) {
        DataChanges::changed(ChangedRow::ProgramUsers, 0);
        return DeleteResult::NotFound;
    }
    if (!users.remove()) {
        if (users.lastFault() == DataFault::ChangedMeanwhile) {
            DataChanges::changed(ChangedRow::ProgramUsers, 0);
            return DeleteResult::NotFound;
        }
        failedOn(users.lastFault(), users.lastError());
        return DeleteResult::Failed;
    }
    if (!transaction.commit()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return DeleteResult::Failed;
    }
    DataChanges::changed(ChangedRow::ProgramUsers, 0);
    return DeleteResult::Deleted;
}
