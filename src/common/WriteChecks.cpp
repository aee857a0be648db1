/*
 * Runs the checks a write makes inside its own transaction before its first change. Each is a
 * small SELECT bound to the object's key system, and the first failure is recorded in the object.
 * Once a check has refused or a read has failed, passed() turns false: the checks that read the
 * file return false without reading, and no later refusal replaces the recorded rows or message,
 * so callers can chain checks with &&. The free functions supply the message wordings, the
 * identifying field lists and the bookkeeping that keeps a system number from being given twice.
 */
#include "common/WriteChecks.h"

#include "common/FixedWidthText.h"
#include "common/RowAsShown.h"
#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/NameForm.h"
#include "platform/NameFormSql.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"

#include <QSqlQuery>

// nullopt means the chain had already failed or this read failed, and in either case the state is
// already set, so callers only return false. finish() ends the statement once the one row has been
// looked at.
std::optional<bool> WriteChecks::rowFound(const QString& sql, const QVariantList& values) {
    if (!passed())
        return std::nullopt;
    QSqlQuery row = m_db.select(sql, values);
    if (!row.isActive()) {
        m_readFailed = true;
        return std::nullopt;
    }
    const bool found = row.next();
    row.finish();
    return found;
}

bool WriteChecks::rowExists(const QString& sql, const QVariantList& values, ChangedRows rows, const QString& what) {
    const std::optional<bool> found = rowFound(sql, values);
    return found && stillHolds(*found, rows, what);
}

bool WriteChecks::stillHolds(bool holds, ChangedRows rows, const QString& what) {
    return holds || refuse(rows, ChangedMeanwhileMessage(what));
}

bool WriteChecks::stillStored(bool stored, ChangedRows rows, const QString& what) {
    if (stored)
        return true;
    // m_deleted is set only when this refusal is the one recorded, so deletedMeanwhile() never
    // describes a refusal made by an earlier check.
    if (passed()) {
        refuse(rows, DeletedMeanwhileMessage(what));
        m_deleted = true;
    }
    return false;
}

bool WriteChecks::rowStillStored(const QString& sql, const QVariantList& values, ChangedRows rows,
                                 const QString& what) {
    const std::optional<bool> found = rowFound(sql, values);
    return found && stillStored(*found, rows, what);
}

// A write that was already refused or failed stays so, whatever ok says. A failed write counts as
// a refusal only on DataFault::ChangedMeanwhile. Any other fault is recorded as a read failure and
// leaves message() empty.
bool WriteChecks::wroteAsRead(const Recordset& written, bool ok, ChangedRows rows, const QString& what) {
    if (ok || !passed())
        return ok && passed();
    if (written.lastFault() == DataFault::ChangedMeanwhile)
        return refuse(rows, ChangedMeanwhileMessage(what));
    m_readFailed = true;
    return false;
}

// Always returns false, so a check can be written as holds || refuse(...). A refusal made after an
// earlier failure changes nothing.
bool WriteChecks::refuse(ChangedRows rows, const QString& message) {
    if (!passed())
        return false;
    m_changed = true;
    m_rows = rows;
    m_message = message;
    return false;
}

bool WriteChecks::systemExists() {
    using K = KeySystemTable;
    if (!passed())
        return false;
    QSqlQuery row = m_db.select(
        QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? LIMIT 1").arg(K::Table, K::SystemID), {m_system});
    if (!row.isActive()) {
        m_readFailed = true;
        return false;
    }
    return row.next() || refuse(ChangedRow::Systems, DeletedSystemMessage());
}

bool WriteChecks::systemAsShown(const RowAsShown& system) {
    using K = KeySystemTable;
    if (!passed())
        return false;
    // The condition and its bound values come from the row as the window read it. A system made
    // later under the same number with another name is therefore not found.
    QVariantList values;
    const QString condition = system.condition(values);
    QSqlQuery row =
        m_db.select(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 LIMIT 1").arg(K::Table, condition), values);
    if (!row.isActive()) {
        m_readFailed = true;
        return false;
    }
    const bool found = row.next();
    row.finish();
    return found || refuse(ChangedRow::Systems, DeletedSystemMessage());
}

bool WriteChecks::keyIDExists(const QString& keyID) {
    using P = PatternsTable;
    const QString trimmed = TrimTrailingBlanks(keyID);
    // A blank ID, trimmed at both ends, is refused before any read. The lookup trims only trailing
    // blanks, so leading blanks still count. The range bounds Label between the trimmed ID and the
    // ID followed by the highest code point, and rtrim then demands equality: for "A1 ", a stored
    // "A1  " matches, while "A10" lies in the range but fails the rtrim test.
    return stillHolds(!TrimBlanks(keyID).isEmpty(), ChangedRow::KeyRecords,
                      QStringLiteral("The key ID %1").arg(KeyIDNamed(keyID))) &&
           rowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 >= ? AND %3 < ? AND rtrim(%3, ' ') = ? "
                                    "LIMIT 1")
                         .arg(P::Table, P::SystemNumber, P::Label),
                     {m_system, trimmed, trimmed + QChar(0xDBFF) + QChar(0xDFFF), trimmed}, ChangedRow::KeyRecords,
                     QStringLiteral("The key ID %1").arg(KeyIDNamed(keyID)));
}

bool WriteChecks::doorExists(double doorID, const QString& label) {
    using D = DoorsTable;
    const QString door = TrimBlanks(label).isEmpty()
                             ? QStringLiteral("The door")
                             : QStringLiteral("The door %1").arg(TrimBlanks(WithoutDirectionControls(label)));
    return rowExists(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1").arg(D::Table, D::SystemNumber, D::DoorID),
        {m_system, doorID}, ChangedRow::Doors, door);
}

bool WriteChecks::keyUserExists(const QVariant& userIDNumber) {
    using K = KeyUsersTable;
    // The text from StoredValue::sameAs takes the second bound value, userIDNumber. A missing row
    // is reported as deleted, not as changed.
    return rowStillStored(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 LIMIT 1")
                              .arg(K::Table, K::SystemNumber, StoredValue::sameAs(K::UserIDNumber, userIDNumber)),
                          {m_system, userIDNumber}, ChangedRow::KeyUsers, KeyUserNamed(userIDNumber));
}

bool WriteChecks::unitExists(const QString& keyID, const QString& unitID) {
    using U = KeyUnitTable;
    // The key ID is bound as KeyIDText gives it but shown through KeyIDNamed. unitID is bound
    // unchanged.
    return rowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ? LIMIT 1")
                         .arg(U::Table, U::SystemNumber, U::KeyID, U::UnitID),
                     {m_system, KeyIDText(keyID), unitID}, ChangedRow::KeyUnits,
                     QStringLiteral("Unit %1 of %2").arg(unitID, KeyIDNamed(keyID)));
}

bool WriteChecks::refusedAsChanged(QString* message) {
    if (!m_changed)
        return false;
    // The rollback comes before the announcement, so windows that read again see the file without
    // this write. After a read failure this method returns false earlier and leaves the
    // transaction open.
    m_db.rollback();
    announce();
    if (message)
        *message = m_message;
    return true;
}

void WriteChecks::announce() const {
    if (m_changed)
        DataChanges::changed(m_rows, m_rows.testFlag(ChangedRow::Systems) ? 0 : m_system);
}

QString KeyUserNamed(const QVariant& userIDNumber) {
    return QStringLiteral("The key user %1").arg(WithoutDirectionControls(StoredValue::shownText(userIDNumber)));
}

QString KeyIDNamed(const QString& keyID) {
    return TrimBlanks(WithoutDirectionControls(keyID));
}

QString ChangedMeanwhileMessage(const QString& what) {
    return QStringLiteral("%1 was changed at another workstation; the window now shows the file. Nothing was written.")
        .arg(what);
}

QString DeletedMeanwhileMessage(const QString& what) {
    return QStringLiteral("%1 was deleted at another workstation; the window now shows the file. Nothing was written.")
        .arg(what);
}

QString DeletedSystemMessage() {
    return QStringLiteral("This key system was deleted at another workstation; nothing was written. Open another key "
                          "system with File - Open.");
}

const QStringList& DoorKeyFields() {
    static const QStringList fields{DoorsTable::SystemNumber, DoorsTable::DoorID, DoorsTable::DoorLabel};
    return fields;
}

const QStringList& MapKeyFields() {
    static const QStringList fields{MapTable::MapID, MapTable::MapName};
    return fields;
}

const QStringList& SystemScopedTables() {
    // KeySystem is left out because it numbers its rows by SystemID. UnusedSystemNumber reads that
    // column on its own.
    static const QStringList tables{PatternsTable::Table,   AllKeysTable::Table,  DepartmentTable::Table,
                                    KeyUsersTable::Table,   KeyUnitTable::Table,  UsertoUnitTable::Table,
                                    ReturnKeyTable::Table,  LostKeysTable::Table, DoorsTable::Table,
                                    CrossKeyedTable::Table, ActivityTable::Table};
    return tables;
}

RowAsShown SystemAsShown(Database& db, int system) {
    using K = KeySystemTable;
    QSqlQuery row = db.select(
        QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" WHERE \"%1\" = ?").arg(K::SystemID, K::SystemName, K::Table),
        {system});
    if (!row.isActive() || !row.next())
        return {};
    return RowAsShown::fromRecord({K::SystemID, K::SystemName}, {row.value(0), row.value(1)});
}

namespace {

// The highest key-system number the file has given, kept in the file's header (its user version), which a transaction
// writes and rolls back like any row. A file of an older version holds 0 there.
const QString GivenNumberPragma = QStringLiteral("PRAGMA main.user_version");

} // namespace

int UnusedSystemNumber(Database& db) {
    using K = KeySystemTable;
    // MAX over an empty table gives NULL, and COALESCE turns an all-NULL union into 0. The column
    // name n comes from the first SELECT of the UNION ALL.
    QStringList highest{QStringLiteral("SELECT MAX(\"%1\") AS n FROM \"%2\"").arg(K::SystemID, K::Table)};
    for (const QString& table : SystemScopedTables())
        highest << QStringLiteral("SELECT MAX(SystemNumber) FROM \"%1\"").arg(table);
    const QVariant found = db.scalar(
        QStringLiteral("SELECT COALESCE(MAX(n), 0) FROM (%1)").arg(highest.join(QStringLiteral(" UNION ALL "))));
    const QVariant given = db.scalar(GivenNumberPragma);
    if (!found.isValid() || !given.isValid())
        return 0;
    // With highest SystemID 3, highest SystemNumber 5 and user_version 7, the result is 8. A new,
    // empty file gives qMax(1, 0 + 1) = 1, so 0 is left to mean a failed read.
    return qMax(1, qMax(found.toInt(), given.toInt()) + 1);
}

bool KeepSystemNumberGiven(Database& db, int system) {
    const QVariant given = db.scalar(GivenNumberPragma);
    if (!given.isValid())
        return false;
    // Only ever raises the kept number. Deleting system 4 while the header holds 6 writes nothing,
    // and creating system 8 while it holds 7 writes 8.
    return given.toInt() >= system || db.exec(QStringLiteral("%1 = %2").arg(GivenNumberPragma).arg(system));
}
