/*
 * Prepares one INSERT on the file's raw SQLite connection in the constructor. Each row's values
 * are then bound and written by insertRow(), which resets the statement so the next row reuses it.
 * A failed constructor leaves the statement null and its reason in m_error. The destructor
 * finalizes whatever was prepared.
 */
#include "platform/BulkInsert.h"

#include "platform/Database.h"
#include "platform/WholeCharacters.h"

#include <QSqlDriver>
#include <sqlite3.h>

// The table name goes into the SQL text, so it is checked against the file's own tables first. A
// name the file does not hold stops here with a message.
BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns) {
    const QString quotedTable = db.checkedTableName(table);
    if (quotedTable.isEmpty()) {
        m_error = QStringLiteral("The data file has no table %1.").arg(table);
        return;
    }
    const QVariant handle = db.connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        m_error = QStringLiteral("The data file's connection is not an SQLite connection.");
        return;
    }
    // The type name checked above guarantees the variant holds a sqlite3*, so the pointer is read
    // straight out of it.
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    const QByteArray sql = Database::insertStatement(quotedTable, columns).toUtf8();
    if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(connection));
        m_statement = nullptr;
    }
}

BulkInsert::~BulkInsert() {
    sqlite3_finalize(m_statement);
}

void BulkInsert::bind(int column, qint64 value) {
    sqlite3_bind_int64(m_statement, column + 1, value);
}

void BulkInsert::bind(int column, const QString& text) {
    const QByteArray utf8 = WithoutHalfCharacters(text).toUtf8();
    // Callers number columns from 0 and SQLite numbers parameters from 1, hence column + 1.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 dies when the method returns.
    sqlite3_bind_text(m_statement, column + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void BulkInsert::bindUtf8(int column, const QByteArray& utf8) {
    sqlite3_bind_text(m_statement, column + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool BulkInsert::insertRow() {
    const int rc = sqlite3_step(m_statement);
    // The reset follows the step whatever its result, so the statement is ready for the next row.
    // Earlier binds stay until they are bound again.
    sqlite3_reset(m_statement);
    if (rc != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
        return false;
    }
    return true;
}
