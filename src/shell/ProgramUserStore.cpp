#include "shell/ProgramUserStore.h"

#include "common/DataChanges.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/ConfusableNames.h"
#include "platform/Database.h"
#include "platform/OneLineText.h"
#include "platform/PasswordHash.h"
#include "platform/Recordset.h"
#include "platform/ShownName.h"
#include "platform/WholeCharacters.h"

#include <algorithm>
#include <iterator>

namespace {
using T = ProgramUsersTable;

// The stored name of another user than `userId` whose name is the same as `name`, or (`confusable`) a name a reader
// may take for it; empty when there is none.
QString nameTakenByOther(Recordset& users, const QString& name, int userId, bool confusable) {
    const QString compared = UserNameAsCompared(name);
    for (users.moveFirst(); !users.eof(); users.moveNext()) {
        if (users.integer(T::ProgramUserID) == userId)
            continue;
        const QString stored = users.text(T::UserName);
        if (SameUserName(stored, name) || (confusable && ConfusableNames(UserNameAsCompared(stored), compared)))
            return stored;
    }
    return QString();
}

// A user's row as read: every field, and its row number.
RowAsShown rowOf(const Recordset& users) {
    const RowAsShown read = RowAsShown::fromRecordset(users);
    QStringList fields = read.fields();
    QVariantList values;
    for (const QString& field : std::as_const(fields))
        values << read.value(field);
    fields << QStringLiteral("rowid");
    values << users.rowId();
    return RowAsShown::fromRecord(fields, values);
}

// What makes a row as read that user's row: its row number, the user's number and its password hash. A user deleted
// and another added in its place may take its row number, number and name, never its hash.
RowAsShown identityOf(const RowAsShown& asRead) {
    QStringList fields;
    QVariantList values;
    for (const QString& field : {QStringLiteral("rowid"), QString(T::ProgramUserID), QString(T::Password)}) {
        if (!asRead.holds(field))
            return {};
        fields << field;
        values << asRead.value(field);
    }
    return RowAsShown::fromRecord(fields, values);
}

// Two rows as read hold the same fields with the same values, stored alike.
bool sameRow(const RowAsShown& a, const RowAsShown& b) {
    if (a.fields().size() != b.fields().size())
        return false;
    for (const QString& field : a.fields()) {
        const QVariant x = a.value(field);
        const QVariant y = b.value(field);
        if (x != y || x.typeId() != y.typeId())
            return false;
    }
    return true;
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

QString ProgramUserStore::nameAsTyped(const QString& typed) {
    return LeftWhole(OneLineName(typed), MaximumNameLength);
}

bool ProgramUserStore::nameKept(const QString& typed, const QString& shown) {
    return nameAsTyped(typed) == nameAsTyped(shown);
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
        list.append({rs.integer(T::ProgramUserID), rs.text(T::UserName), ProgramUserRights::fromRow(rs), rowOf(rs)});
    return list;
}

std::optional<ProgramUserStore::Entry> ProgramUserStore::sameUser(const Entry& shown, bool* ok) {
    bool read = false;
    const QList<Entry> all = users(&read);
    if (ok)
        *ok = read;
    const RowAsShown row = identityOf(shown.asRead);
    for (const Entry& entry : all) {
        if (!row.isEmpty() && sameRow(identityOf(entry.asRead), row))
            return entry;
    }
    return std::nullopt;
}

QVariant ProgramUserStore::Entry::storedIdentity() const {
    return asRead.value(QStringLiteral("rowid"));
}

QString ProgramUserStore::nameTakenFor(const QString& typed, bool* ok) {
    Recordset users;
    const bool read = users.open(m_db, T::Table);
    if (ok)
        *ok = read;
    if (!read) {
        failedOn(users.lastFault(), users.lastError());
        return QString();
    }
    const QString name = nameAsTyped(typed);
    if (name.isEmpty())
        return QString();
    return nameTakenByOther(users, name, -1, true);
}

std::optional<ProgramUserStore::Entry> ProgramUserStore::byId(int userId) {
    for (const Entry& entry : users()) {
        if (entry.id == userId)
            return entry;
    }
    return std::nullopt;
}

std::optional<ProgramUserStore::Entry> ProgramUserStore::byName(const QString& userName) {
    const QList<Entry> all = users();
    for (const Entry& entry : all) {
        if (entry.userName == userName)
            return entry;
    }
    const QString name = OneLineName(userName);
    for (const Entry& entry : all) {
        if (OneLineName(entry.userName) == name)
            return entry;
    }
    return std::nullopt;
}

std::optional<ProgramUserStore::SaveResult> ProgramUserStore::refusedFields(const Change& change, const QString& name,
                                                                            int existingId, bool nameKept,
                                                                            Recordset& users) {
    m_takenBy.clear();
    const bool keepPassword = change.password.isEmpty();
    const bool passwordTooShort = change.password.size() < MinimumPasswordLength;
    // A new user is named before anything else is asked of it: a password message names the user. The placeholder
    // is no name, neither for a new user nor as a user's new name.
    if (existingId == 0 && name.trimmed().isEmpty())
        return SaveResult::PlaceholderName;
    if (!nameKept && SameUserName(name, newUserPlaceholder()))
        return SaveResult::PlaceholderName;
    if (existingId == 0 && passwordTooShort)
        return SaveResult::PasswordTooShort;
    // A name left as the window showed it is never refused for its name, whatever twins an older version stored
    // beside it. A new or renamed user's name may neither be another's nor read as another's: a name that grants
    // rights must not pass for another user's.
    if (!nameKept) {
        if (name.isEmpty())
            return SaveResult::NameNotUnique;
        m_takenBy = nameTakenByOther(users, name, existingId == 0 ? -1 : existingId, true);
        if (!m_takenBy.isNull())
            return SaveResult::NameNotUnique;
    }
    if (existingId != 0 && !keepPassword && passwordTooShort)
        return SaveResult::PasswordTooShort;
    return std::nullopt;
}

ProgramUserStore::SaveResult ProgramUserStore::changedMeanwhile() {
    m_db.rollback();
    DataChanges::changed(ChangedRow::ProgramUsers, 0);
    return SaveResult::ChangedMeanwhile;
}

ProgramUserStore::SaveResult ProgramUserStore::refusedAsChanged(const Entry& shown) {
    QVariantList values;
    const QString condition = identityOf(shown.asRead).condition(values);
    const QVariant stored =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2").arg(T::Table, condition), values);
    if (!stored.isValid()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return SaveResult::Failed;
    }
    if (stored.toInt() != 0) {
        changedMeanwhile();
        m_refusal = changedMessage(shown);
        return SaveResult::ChangedMeanwhile;
    }
    // Its row number and number still stored with another hash: given a new password, or deleted and another user
    // added in its place. Either way the row is no longer the user shown.
    QVariantList numbers{shown.asRead.value(QStringLiteral("rowid")), shown.id};
    const QVariant taken = m_db.scalar(
        QStringLiteral("SELECT count(*) FROM \"%1\" WHERE rowid IS ? AND \"%2\" = ?").arg(T::Table, T::ProgramUserID),
        numbers);
    if (!taken.isValid()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return SaveResult::Failed;
    }
    changedMeanwhile();
    m_refusal = taken.toInt() == 0 ? deletedMessage(shown) : replacedMessage(shown);
    return SaveResult::DeletedMeanwhile;
}

std::optional<bool> ProgramUserStore::otherPermissionsHolder(int userId) {
    Recordset users;
    if (!users.open(m_db, T::Table)) {
        failedOn(users.lastFault(), users.lastError());
        return std::nullopt;
    }
    for (users.moveFirst(); !users.eof(); users.moveNext()) {
        if (users.integer(T::ProgramUserID) != userId && users.boolean(T::AddEditProgramUsers))
            return true;
    }
    return false;
}

ProgramUserStore::SaveResult ProgramUserStore::add(const Change& change, int* savedId) {
    if (change.password != change.confirmation)
        return SaveResult::PasswordMismatch;
    // A name, stored without blanks at its ends and cut at whole characters.
    const QString name = nameAsTyped(change.userName);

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
    if (const std::optional<SaveResult> refused = refusedFields(change, name, 0, false, users))
        return *refused;
    const QString hash = PasswordHash::hash(change.password);
    if (hash.isEmpty()) {
        failedOn(DataFault::Other, QStringLiteral("The password could not be hashed."));
        return SaveResult::Failed;
    }
    // A new user never takes the row of a number the window may have guessed: another workstation can have added that
    // user meanwhile. Its number is the file's highest plus one, read here under the write lock.
    const int id = highestIn(users) + 1;
    users.addNew();
    users.setValue(T::ProgramUserID, id);
    users.setValue(T::UserName, name);
    users.setValue(T::Password, hash);
    change.rights.withImpliedRights().writeTo(users);
    if (!users.update() || !transaction.commit()) {
        const bool rowFailed = users.lastFault() != DataFault::None;
        failedOn(rowFailed ? users.lastFault() : m_db.lastFault(), rowFailed ? users.lastError() : m_db.lastError());
        return SaveResult::Failed;
    }
    DataChanges::changed(ChangedRow::ProgramUsers, 0);
    if (savedId)
        *savedId = id;
    return SaveResult::Added;
}

ProgramUserStore::SaveResult ProgramUserStore::save(const Entry& shown, const Change& change) {
    if (change.password != change.confirmation)
        return SaveResult::PasswordMismatch;
    if (shown.asRead.isEmpty()) {
        failedOn(DataFault::Other, QStringLiteral("The program user was not read from the file."));
        return SaveResult::Failed;
    }
    // A name left as the window showed it is kept as the file holds it, whatever form an older version stored it in.
    const QString typed = nameAsTyped(change.userName);
    const bool nameKept = ProgramUserStore::nameKept(change.userName, shown.userName);
    const QString name = nameKept ? shown.userName : typed;
    const bool keepPassword = change.password.isEmpty();

    Transaction transaction(m_db);
    if (!transaction.started()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return SaveResult::Failed;
    }
    // The user is the one shown only while the file holds its row exactly as the window read it: a user deleted
    // meanwhile is not made again, and a user that took its number (with its own name and password) is not renamed
    // and given the shown user's rights.
    QVariantList asShown;
    const QString condition = shown.asRead.condition(asShown);
    const QVariant stillShown =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2").arg(T::Table, condition), asShown);
    if (!stillShown.isValid()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return SaveResult::Failed;
    }
    if (stillShown.toInt() != 1)
        return refusedAsChanged(shown);

    Recordset users;
    if (!users.open(m_db, T::Table)) {
        failedOn(users.lastFault(), users.lastError());
        return SaveResult::Failed;
    }
    if (const std::optional<SaveResult> refused = refusedFields(change, typed, shown.id, nameKept, users))
        return *refused;
    // The right to manage the program users stays with someone: it is never taken from the only user holding it, as
    // in an older file whose administrator lacks it.
    if (shown.id != AdministratorUserID && shown.rights.AddEditProgramUsers && !change.rights.AddEditProgramUsers) {
        const std::optional<bool> another = otherPermissionsHolder(shown.id);
        if (!another)
            return SaveResult::Failed;
        if (!*another)
            return SaveResult::LastPermissionsHolder;
    }

    QStringList fields{T::UserName};
    QVariantList values{name};
    if (!keepPassword) {
        const QString hash = PasswordHash::hash(change.password);
        if (hash.isEmpty()) {
            failedOn(DataFault::Other, QStringLiteral("The password could not be hashed."));
            return SaveResult::Failed;
        }
        fields << T::Password;
        values << hash;
    }
    if (shown.id != AdministratorUserID) {
        const ProgramUserRights rights = change.rights.withImpliedRights();
        const bool flags[] = {rights.CreateSystem,        rights.ReadPrintPinning, rights.IssueKeys,
                              rights.AddEditProgramUsers, rights.AddEditKeyUsers,  rights.AlterKeyInformation,
                              rights.RunReports};
        const QLatin1String names[] = {T::CreateSystem,    T::ReadPrintPinning,    T::IssueKeys, T::AddEditProgramUsers,
                                       T::AddEditKeyUsers, T::AlterKeyInformation, T::RunReports};
        for (size_t i = 0; i < std::size(names); ++i) {
            fields << names[i];
            values << (flags[i] ? -1 : 0);
        }
    }
    const int written = shown.asRead.updateAsShown(m_db, T::Table, fields, values);
    if (written < 0) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return SaveResult::Failed;
    }
    if (written != 1)
        return refusedAsChanged(shown);
    if (!transaction.commit()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return SaveResult::Failed;
    }
    DataChanges::changed(ChangedRow::ProgramUsers, 0);
    return SaveResult::Changed;
}

QString ProgramUserStore::changedMessage(const Entry& shown) {
    return ChangedMeanwhileMessage(QStringLiteral("The program user %1").arg(ShownName(shown.userName).text()));
}

QString ProgramUserStore::deletedMessage(const Entry& shown) {
    return DeletedMeanwhileMessage(QStringLiteral("The program user %1").arg(ShownName(shown.userName).text()));
}

QString ProgramUserStore::replacedMessage(const Entry& shown) {
    return QStringLiteral("The program user %1 was deleted or given a new password at another workstation; the window "
                          "now shows the file. Nothing was written.")
        .arg(ShownName(shown.userName).text());
}

ProgramUserStore::DeleteResult ProgramUserStore::remove(const Entry& shown) {
    if (shown.id == AdministratorUserID)
        return DeleteResult::Protected;
    if (shown.asRead.isEmpty()) {
        failedOn(DataFault::Other, QStringLiteral("The program user was not read from the file."));
        return DeleteResult::Failed;
    }
    Transaction transaction(m_db);
    if (!transaction.started()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return DeleteResult::Failed;
    }
    // The only user holding the right to manage the program users stays: without it nobody could.
    if (shown.rights.AddEditProgramUsers) {
        const std::optional<bool> another = otherPermissionsHolder(shown.id);
        if (!another)
            return DeleteResult::Failed;
        if (!*another)
            return DeleteResult::LastPermissionsHolder;
    }
    // The row deleted is the user as the window read it, or none.
    const int deleted = shown.asRead.deleteAsShown(m_db, T::Table);
    if (deleted < 0) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return DeleteResult::Failed;
    }
    if (deleted != 1) {
        switch (refusedAsChanged(shown)) {
        case SaveResult::DeletedMeanwhile:
            return DeleteResult::DeletedMeanwhile;
        case SaveResult::ChangedMeanwhile:
            return DeleteResult::NotFound;
        default:
            return DeleteResult::Failed;
        }
    }
    if (!transaction.commit()) {
        failedOn(m_db.lastFault(), m_db.lastError());
        return DeleteResult::Failed;
    }
    DataChanges::changed(ChangedRow::ProgramUsers, 0);
    return DeleteResult::Deleted;
}
