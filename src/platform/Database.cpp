#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

namespace {
constexpr int BusyTimeoutMs = 10000;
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

std::unique_ptr<Database> Database::open(const QString& path, QString* error, Access access) {
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return std::unique_ptr<Database>();
    };
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(QStringLiteral("The data file %1 was not found.").arg(QDir::toNativeSeparators(path)));
    if (!info.isReadable())
        return fail(QStringLiteral("The data file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));

    const QString name = QStringLiteral("db-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<Database> result(new Database(info.absoluteFilePath(), name));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(info.absoluteFilePath());
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
        if (access == Access::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open())
            return fail(QStringLiteral("The data file %1 cannot be opened: %2")
                            .arg(QDir::toNativeSeparators(path), db.lastError().text()));
    }
    // A file that is not a database (or is damaged) fails on its first read.
    if ((access == Access::ReadWrite && !result->exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) ||
        !result->select(QStringLiteral("SELECT count(*) FROM sqlite_master")).isActive())
        return fail(QStringLiteral("The data file %1 is not a readable database: %2")
                        .arg(QDir::toNativeSeparators(path), result->lastError()));
    return result;
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::setError(const QSqlQuery& query) {
    m_lastError = query.lastError().text();
    return false;
}

bool Database::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery query(connection());
    if (!query.prepare(sql))
        return setError(query);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return setError(query);
    m_lastError.clear();
    return true;
}

QSqlQuery Database::select(const QString& sql, const QVariantList& values) {
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        setError(query);
        return query;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        setError(query);
    else
        m_lastError.clear();
    return query;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery query = select(sql, values);
    if (query.isActive() && query.next())
        return query.value(0);
    return {};
}

QStringList Database::tables() const {
    return connection().tables();
}

QStringList Database::columns(const QString& table) const {
    QStringList names;
    const QSqlRecord record = connection().record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

bool Database::hasTable(const QString& table) const {
    return tables().contains(table, Qt::CaseInsensitive);
}

QString Database::checkedTableName(const QString& table) const {
    for (const QString& known : tables())
        if (known.compare(table, Qt::CaseInsensitive) == 0)
            return QLatin1Char('"') + known + QLatin1Char('"');
    return {};
}

QString Database::insertStatement(const QString& quotedTable, const QStringList& columns) {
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

bool Database::beginImmediate() {
    if (m_inTransaction)
        return false;
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_inTransaction = true;
    return true;
}

bool Database::commit() {
    if (!m_inTransaction)
        return false;
    if (!exec(QStringLiteral("COMMIT")))
        return false;
    m_inTransaction = false;
    return true;
}

bool Database::rollback() {
    if (!m_inTransaction)
        return false;
    m_inTransaction = false;
    return exec(QStringLiteral("ROLLBACK"));
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_started = m_db.beginImmediate();
}

Transaction::~Transaction() {
    if (m_started && !m_done)
        m_db.rollback();
}

bool Transaction::commit() {
    if (!m_started || m_done)
        return false;
    m_done = m_db.commit();
    return m_done;
}
