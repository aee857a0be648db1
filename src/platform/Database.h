#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>

struct sqlite3;

// Why a data file could not be opened, read or written. One file shared by several workstations can be busy for a
// moment; that is told apart from a file that is not there and from one that is damaged or not ours.
enum class DataFault {
    None,
    Missing, // no file at the path
    InUse,   // another workstation (or program) holds it locked for longer than the busy timeout
    Damaged, // not a database, damaged, or a database that is not one of the program's data files
    Denied,  // the file may not be read or written
    Other,   // anything else: the driver's text says what
    // A row read earlier was changed or deleted (at another workstation, or through another set of rows) before a
    // write of it: nothing was written. The caller words it as a change made meanwhile.
    ChangedMeanwhile
};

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
    // changes). Returns nullptr and sets error (naming the file, worded by failureText()) and fault when the file is
    // missing, in use at another workstation, unreadable or not a database.
    static std::unique_ptr<Database> open(const QString& path, QString* error = nullptr,
                                          Access access = Access::ReadWrite, DataFault* fault = nullptr);

    // How long a statement waits for another workstation's lock before it fails as InUse (10 s unless set; tests
    // make it short). Applies to files opened afterwards.
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();

    // The one wording of a failure on a data file: a file in use, missing, damaged or foreign, or barred says so in
    // the program's words and names the file; any other failure is `whatFailed` followed by the driver's `detail`.
    static QString failureText(DataFault fault, const QString& path, const QString& whatFailed, const QString& detail);
    // The fault of an error the driver reported.
    static DataFault faultOf(const QSqlError& error);
    static DataFault faultOfCode(int sqliteCode);

    QString path() const { return m_path; }
    QSqlDatabase connection() const;

    // Runs one statement with bound values; false with the driver's text in lastError() on failure. `rowsChanged`
    // receives the number of rows an UPDATE, INSERT or DELETE changed. Here and in every select, a QByteArray value is
    // bound as a BLOB of exactly its bytes (a value as read, see StoredValue).
    bool exec(const QString& sql, const QVariantList& values = {}, int* rowsChanged = nullptr);
    // Prepares and runs a select with bound values; the query is positioned before its first row.
    QSqlQuery select(const QString& sql, const QVariantList& values = {});
    // First column of the first row of a select, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // Every row of a select with bound values, read on the file's own SQLite connection: a few times faster than
    // select() for the tens of thousands of rows a system holds. Column values come as select() gives them (integer,
    // real, text, bytes, or a null value), except a text whose stored bytes are not valid UTF-8: it comes as a
    // QByteArray of exactly those bytes (StoredValue). False when the select cannot run or stops on a busy or damaged
    // file; lastFault()/lastError() then say why, as for select(). Rows already in `values` are written over, so a
    // select run again into the same rows uses their storage again.
    struct Rows {
        QStringList columns;
        QVector<QVector<QVariant>> values;
        // With `rowIdFirst`, the select's first column is the row id: it goes into `rowIds`, and `columns` and
        // `values` hold the other columns.
        bool rowIdFirst = false;
        QVector<qint64> rowIds;
    };
    bool selectRows(const QString& sql, const QVariantList& values, Rows& rows);

    QString lastError() const { return m_lastError; }
    // The kind of the last failure (None after a statement that worked).
    DataFault lastFault() const { return m_lastFault; }
    // failureText() of the last failure on this file.
    QString failureMessage(const QString& whatFailed) const {
        return failureText(m_lastFault, m_path, whatFailed, m_lastError);
    }

    // Table and column names as the file holds them, for checking names that come from settings. A file that cannot
    // be read gives no names and sets lastError()/lastFault().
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
    // Rolling back keeps lastError()/lastFault() of the failure that came before it.
    bool rollback();
    bool inTransaction() const { return m_inTransaction; }

    // While it lives, the file is read again after a failure (a recordset read anew to show the file); when it ends,
    // lastError()/lastFault() are those of the failure again, as after rollback(), so that the caller still tells a
    // failure of the file from a refusal. A file of none (nullptr) is left alone.
    class FailureKept {
    public:
        explicit FailureKept(const Database* db);
        ~FailureKept();
        FailureKept(const FailureKept&) = delete;
        FailureKept& operator=(const FailureKept&) = delete;

    private:
        const Database* m_db;
        QString m_error;
        DataFault m_fault = DataFault::None;
    };

    // A tool that watches the writes (the soak run) is called on every file at the start of each transaction, under
    // its write lock and before the transaction's first statement, to read the rows the write rests on. It may only
    // read; the file's last error stays as it was. None is set in the program.
    using TransactionWatcher = void (*)(Database& db, void* context);
    static void setTransactionWatcher(TransactionWatcher watcher, void* context);

private:
    Database(QString path, QString connectionName);
    bool setError(const QSqlQuery& query) const;
    bool setError(sqlite3* connection) const;
    void clearError() const;

    QString m_path;
    QString m_connectionName;
    // The last failure, also of the name look-ups, which do not change the file.
    mutable QString m_lastError;
    mutable DataFault m_lastFault = DataFault::None;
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
    // Ends the transaction without its changes now, before the caller reads the file again.
    void rollback();

private:
    Database& m_db;
    bool m_started = false;
    bool m_done = false;
};
