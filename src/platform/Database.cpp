/*
 * Wraps one SQLite data file behind its own named Qt connection, and maps SQLite failures to
 * DataFault kinds and to user texts. Statements run either through QSqlQuery (exec, select,
 * scalar) or straight on the sqlite3 handle (selectRows). Both paths clear half characters from
 * texts and record each outcome in m_lastError and m_lastFault, which a statement that works
 * clears. BEGIN IMMEDIATE takes the write lock, and a Transaction guard rolls back whatever it did
 * not commit. FailureKept keeps the earlier failure across that rollback.
 */
#include "platform/Database.h"

#include "platform/NameFormSql.h"
#include "platform/WholeCharacters.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUtf8StringView>
#include <QUuid>
#include <sqlite3.h>

namespace {

// The file's own SQLite connection behind the Qt connection, or nullptr.
sqlite3* sqliteConnection(const Database& db) {
    const QVariant handle = db.connection().driver()->handle();
    // Any driver whose handle is not typed sqlite3* gives nullptr, and the raw-handle paths then
    // fail.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// A text value as it is handed to the file: never half a character, which no text encoding of the file can hold (it
// would be read back as another character, and compare as another text).
QVariant boundValue(const QVariant& value) {
    // Non-text values pass unchanged, and a text is rebuilt only when it really holds half
    // characters.
    if (value.metaType().id() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    return HasHalfCharacters(text) ? QVariant(WithoutHalfCharacters(text)) : value;
}

bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    // A null variant is bound as SQL NULL before its type is looked at, so a null integer never
    // becomes 0.
    if (value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.metaType().id()) {
    // Bool and every integer type are bound as 64-bit integers, so true is stored as 1.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        // Bytes as stored (a text that is not valid UTF-8 among them) go to the file as they are.
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // Anything else, a QString included, is turned into a string and bound as UTF-8 text, cleared
    // of half characters as boundValue does on the Qt path.
    default: {
        const QByteArray text = WithoutHalfCharacters(value.toString()).toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
    // The type is that of the stored value in this row, not the column's declared type, so one
    // column can give integers in one row and text in another.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    case SQLITE_NULL:
        return QVariant();
    default: {
        // The text is fetched before its byte count, so the count is that of the text form.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        // A text that is not valid UTF-8 is kept as its stored bytes (see StoredValue).
        if (!QUtf8StringView(text, size).isValidUtf8())
            return QVariant(QByteArray(text, size));
        return QVariant(QString::fromUtf8(text, size));
    }
    }
}

} // namespace

namespace {
// Process-wide and read only when open() builds its connect options, so a change affects only
// files opened later.
int g_busyTimeoutMs = 10000;

// SQLite's primary result codes that say something about the file itself.
constexpr int SqlitePerm = 3;
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteAuth = 23;
constexpr int SqliteNotADatabase = 26;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}
} // namespace

void Database::setBusyTimeout(int milliseconds) {
    // A negative value is clamped to 0, which means no waiting.
    g_busyTimeoutMs = std::max(0, milliseconds);
}

int Database::busyTimeout() {
    return g_busyTimeoutMs;
}

DataFault Database::faultOf(const QSqlError& error) {
    if (error.type() == QSqlError::NoError)
        return DataFault::None;
    bool numeric = false;
    // A native code that is not a number cannot be classified and counts as Other.
    const int code = error.nativeErrorCode().toInt(&numeric);
    return numeric ? faultOfCode(code) : DataFault::Other;
}

DataFault Database::faultOfCode(int code) {
    // For example, the extended code 261 has 5 in its low byte, which is Busy, so it counts as
    // InUse.
    switch (code & 0xff) { // extended codes carry the primary in the low byte
    case SqliteBusy:
    case SqliteLocked:
        return DataFault::InUse;
    case SqliteCorrupt:
    case SqliteNotADatabase:
        return DataFault::Damaged;
    case SqlitePerm:
    case SqliteReadOnly:
    case SqliteAuth:
        return DataFault::Denied;
    default:
        return DataFault::Other;
    }
}

QString Database::failureText(DataFault fault, const QString& path, const QString& whatFailed, const QString& detail) {
    // Only the four kinds the user can act on get fixed wording; None, Other and ChangedMeanwhile
    // fall through to whatFailed and detail.
    switch (fault) {
    case DataFault::Missing:
        return QStringLiteral("The data file %1 was not found.").arg(shown(path));
    case DataFault::InUse:
        return QStringLiteral("The data file %1 is in use at another workstation. Please try again in a moment.")
            .arg(shown(path));
    case DataFault::Damaged:
        return QStringLiteral("The data file %1 is damaged or is not a data file of Keyloom II.").arg(shown(path));
    case DataFault::Denied:
        return QStringLiteral("The data file %1 cannot be read or written: you may not have the right to use it.")
            .arg(shown(path));
    case DataFault::None:
    case DataFault::Other:
    case DataFault::ChangedMeanwhile:
        break;
    }
    const QString what =
        whatFailed.isEmpty() ? QStringLiteral("The data file %1 cannot be used").arg(shown(path)) : whatFailed;
    // For example, whatFailed "Saving failed" with detail " disk I/O error " gives "Saving failed:
    // disk I/O error", and an empty detail gives "Saving failed.".
    return detail.trimmed().isEmpty() ? what + QLatin1Char('.') : what + QStringLiteral(": ") + detail.trimmed();
}

Database::Database(QString path, QString connectionName)
    : m_path(std::move(path)), m_connectionName(std::move(connectionName)) {}

Database::~Database() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_inTransaction)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Database> Database::open(const QString& path, QString* error, Access access, DataFault* fault) {
    // Fills whichever out-parameters were passed and returns null. A Database already built is
    // destroyed on return, and its destructor removes the connection.
    auto fail = [&](DataFault kind, const QString& detail) {
        if (error)
            *error =
                failureText(kind, path, QStringLiteral("The data file %1 cannot be opened").arg(shown(path)), detail);
        if (fault)
            *fault = kind;
        return std::unique_ptr<Database>();
    };
    const QFileInfo info(path);
    // A missing path is refused before SQLite is asked to open it, so no file is ever created.
    if (!info.exists() || !info.isFile())
        return fail(DataFault::Missing, {});
    if (!info.isReadable())
        return fail(DataFault::Denied, {});

    // A fresh UUID gives each open its own Qt connection name, so two opens of one file neither
    // share nor replace a connection.
    const QString name = QStringLiteral("db-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<Database> result(new Database(info.absoluteFilePath(), name));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(info.absoluteFilePath());
        // The busy timeout is the one in force now; later setBusyTimeout calls do not reach this
        // connection.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeoutMs);
        if (access == Access::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open())
            return fail(faultOf(db.lastError()), db.lastError().text());
    }
    // Names are found whatever form they were stored in.
    if (!RegisterNameForm(sqliteConnection(*result)))
        return fail(DataFault::Other, QStringLiteral("name_form() could not be registered."));
    // Case is compared by the program's own rule on both sides.
    if (!RegisterUpperCase(sqliteConnection(*result)))
        return fail(DataFault::Other, QStringLiteral("upper_case() could not be registered."));
    // A file that is not a database (or is damaged) fails on its first read; so does one another workstation holds.
    if ((access == Access::ReadWrite && !result->exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) ||
        !result->select(QStringLiteral("SELECT count(*) FROM sqlite_master")).isActive())
        return fail(result->lastFault(), result->lastError());
    // The fault is set to None only on success; error is left as the caller passed it.
    if (fault)
        *fault = DataFault::None;
    return result;
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(m_connectionName, false);
}

// Always returns false, so callers can write return setError(...).
bool Database::setError(const QSqlQuery& query) const {
    m_lastError = query.lastError().text();
    m_lastFault = faultOf(query.lastError());
    return false;
}

bool Database::setError(sqlite3* connection) const {
    m_lastError = QString::fromUtf8(sqlite3_errmsg(connection));
    // The extended code is passed whole; faultOfCode keeps only its low byte.
    m_lastFault = faultOfCode(sqlite3_extended_errcode(connection));
    return false;
}

void Database::clearError() const {
    m_lastError.clear();
    m_lastFault = DataFault::None;
}

bool Database::exec(const QString& sql, const QVariantList& values, int* rowsChanged) {
    QSqlQuery query(connection());
    if (!query.prepare(sql))
        return setError(query);
    for (const QVariant& value : values)
        query.addBindValue(boundValue(value));
    if (!query.exec())
        return setError(query);
    // rowsChanged is written only when the statement worked.
    if (rowsChanged)
        *rowsChanged = query.numRowsAffected();
    clearError();
    return true;
}

QSqlQuery Database::select(const QString& sql, const QVariantList& values) {
    QSqlQuery query(connection());
    // Forward-only, so the driver keeps no rows for moving back.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        setError(query);
        return query;
    }
    for (const QVariant& value : values)
        query.addBindValue(boundValue(value));
    // The query comes back even after a failure; callers test isActive(), and lastError() says
    // why.
    if (!query.exec())
        setError(query);
    else
        clearError();
    return query;
}

bool Database::selectRows(const QString& sql, const QVariantList& values, Rows& rows) {
    sqlite3* connection = sqliteConnection(*this);
    // Without a raw SQLite handle it returns false and leaves lastError() as it was.
    if (!connection)
        return false;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        setError(connection);
        // Finalizing is harmless when a failed prepare left the statement null.
        sqlite3_finalize(statement);
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        if (!bindValue(statement, i + 1, values[i])) {
            setError(connection);
            sqlite3_finalize(statement);
            return false;
        }
    // For example, with rowIdFirst, "SELECT rowid, a, b" has 3 columns: first is 1 and width is 2,
    // columns holds a and b, and each rowid goes into rowIds.
    const int first = rows.rowIdFirst ? 1 : 0;
    const int width = sqlite3_column_count(statement) - first;
    // Column names are known after prepare, so they are filled even when no row comes back.
    rows.columns.clear();
    for (int i = 0; i < width; ++i)
        rows.columns << QString::fromUtf8(sqlite3_column_name(statement, i + first));
    rows.rowIds.clear();
    qsizetype count = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // Row vectors are appended only past those already held. Rows from a previous run are
        // overwritten, and the resize below drops extras: 5 old rows and 3 new leave 3.
        if (count == rows.values.size())
            rows.values.emplaceBack();
        QVector<QVariant>& row = rows.values[count++];
        row.resize(width);
        for (int i = 0; i < width; ++i)
            row[i] = columnValue(statement, i + first);
        if (first)
            rows.rowIds << sqlite3_column_int64(statement, 0);
    }
    rows.values.resize(count);
    // Any end other than SQLITE_DONE, such as a busy or damaged file, is a failure. The rows read
    // before it stay in rows.values.
    if (step != SQLITE_DONE) {
        setError(connection);
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_finalize(statement);
    clearError();
    return true;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery query = select(sql, values);
    // An invalid QVariant means either a failed select or no row; lastFault() tells the two apart.
    if (query.isActive() && query.next())
        return query.value(0);
    return {};
}

QStringList Database::tables() const {
    // Read here rather than through the driver's list, which says nothing when the file cannot be read: a file held
    // by another workstation would look like a file without tables.
    QStringList names;
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        setError(query);
        return names;
    }
    while (query.next())
        names << query.value(0).toString();
    clearError();
    return names;
}

QStringList Database::columns(const QString& table) const {
    QStringList names;
    // Read through the driver's record, so an unknown table gives an empty list and leaves
    // lastError() untouched.
    const QSqlRecord record = connection().record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

bool Database::hasTable(const QString& table) const {
    // Matched without regard to case, as SQLite matches table names.
    return tables().contains(table, Qt::CaseInsensitive);
}

QString Database::checkedTableName(const QString& table) const {
    // Returns the file's own spelling in double quotes, never the caller's text: "keys" against a
    // table "Keys" gives "Keys" in quotes.
    for (const QString& known : tables())
        if (known.compare(table, Qt::CaseInsensitive) == 0)
            return QLatin1Char('"') + known + QLatin1Char('"');
    return {};
}

QString Database::insertStatement(const QString& quotedTable, const QStringList& columns) {
    // With no columns the row takes only the defaults. Otherwise columns a and b give INSERT INTO
    // T ("a","b") VALUES (?,?). Column names are quoted but not checked here.
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names << QLatin1Char('"') + column + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quotedTable, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

namespace {
// One watcher and context for the whole process, called for every file.
Database::TransactionWatcher s_watcher = nullptr;
void* s_watcherContext = nullptr;
} // namespace

void Database::setTransactionWatcher(TransactionWatcher watcher, void* context) {
    s_watcher = watcher;
    s_watcherContext = context;
}

bool Database::beginImmediate() {
    // Nesting is refused: a second begin returns false without sending any SQL.
    if (m_inTransaction)
        return false;
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_inTransaction = true;
    if (s_watcher) {
        // The watcher runs under the write lock just taken. The error state of the successful
        // BEGIN is restored afterwards, so the watcher's reads leave no trace.
        const QString error = m_lastError;
        const DataFault fault = m_lastFault;
        s_watcher(*this, s_watcherContext);
        m_lastError = error;
        m_lastFault = fault;
    }
    return true;
}

bool Database::commit() {
    if (!m_inTransaction)
        return false;
    // A failed COMMIT leaves the transaction marked open, so a later rollback, such as the
    // guard's, still runs.
    if (!exec(QStringLiteral("COMMIT")))
        return false;
    m_inTransaction = false;
    return true;
}

bool Database::rollback() {
    if (!m_inTransaction)
        return false;
    // The flag is cleared before ROLLBACK is sent, so even a failed rollback ends the transaction
    // as far as this object knows.
    m_inTransaction = false;
    // The failure that led to the rollback stays the last error: it is the reason the caller tells the user.
    const FailureKept kept(this);
    return exec(QStringLiteral("ROLLBACK"));
}

Database::FailureKept::FailureKept(const Database* db) : m_db(db) {
    if (m_db) {
        m_error = m_db->m_lastError;
        m_fault = m_db->m_lastFault;
    }
}

Database::FailureKept::~FailureKept() {
    // The failure is put back only if there was one. With none kept, the outcome of the statements
    // run meanwhile stands.
    if (m_db && (m_fault != DataFault::None || !m_error.isEmpty())) {
        m_db->m_lastError = m_error;
        m_db->m_lastFault = m_fault;
    }
}

Transaction::Transaction(Database& db) : m_db(db) {
    // False when a transaction is already open or the lock was not taken within the busy timeout;
    // commit() then returns false.
    m_started = m_db.beginImmediate();
}

Transaction::~Transaction() {
    if (m_started && !m_done)
        m_db.rollback();
}

void Transaction::rollback() {
    if (m_started && !m_done)
        m_db.rollback();
    // Marked done even when nothing was started, so a later commit() returns false.
    m_done = true;
}

bool Transaction::commit() {
    if (!m_started || m_done)
        return false;
    // Done only when the commit worked, so after a failed commit the destructor still rolls back.
    m_done = m_db.commit();
    return m_done;
}
