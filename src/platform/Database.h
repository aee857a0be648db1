#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

// One open database file of the program (settings, key systems, maps). The program never creates a database file:
// opening a missing file fails with a message naming it. Every value reaches SQL as a bound parameter.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing SQLite file shared: read-write with a rollback journal and a busy timeout, or read-only (a
    // file of someone else's, or one only looked at, which is left exactly as it is: not even its journal mode
    // changes). Returns nullptr and sets error (naming the file) when the file is missing, unreadable or not a
    // database.
    static std::unique_ptr<Database> open(const QString& path, QString* error = nullptr,
                                          Access access = Access::ReadWrite);

    QString path() const { return m_path; }
    QSqlDatabase connection() const;

    // Runs one statement with bound values; false with the driver's text in lastError() on failure.
    bool exec(const QString& sql, const QVariantList& values = {});
    // Prepares and runs a select with bound values; the query is positioned before its first row.
    QSqlQuery select(const QString& sql, const QVariantList& values = {});
    // First column of the first row of a select, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    QString lastError() const { return m_lastError; }

    // Table and column names as the file holds them, for checking names that come from settings.
    QStringList tables() const;
    QStringList columns(const QString& table) const;
    bool hasTable(const QString& table) const;
    // Quotes a table or column name after checking it against the file's own names; empty when unknown.
    QString checkedTableName(const QString& table) const;

    // "INSERT INTO table (columns) VALUES (?, ...)" with each column name quoted; `quotedTable` is a name checked
    // against the file (checkedTableName) or written by the program.
    static QString insertStatement(const QString& quotedTable, const QStringList& columns);

    // Transactions. beginImmediate() takes the write lock at once, so a read-check-write sequence cannot interleave
    // with another workstation's.
    bool beginImmediate();
    bool commit();
    bool rollback();
    bool inTransaction() const { return m_inTransaction; }

private:
    Database(QString path, QString connectionName);
    bool setError(const QSqlQuery& query);

    QString m_path;
    QString m_connectionName;
    QString m_lastError;
    bool m_inTransaction = false;
};

// A change that writes several rows: it all lands (commit) or nothing does (rollback when the guard ends uncommitted).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool started() const { return m_started; }
    bool commit();

private:
    Database& m_db;
    bool m_started = false;
    bool m_done = false;
};
