#pragma once

#include <QString>
#include <QStringList>

class Database;
struct sqlite3_stmt;

// Many rows into one table through one prepared statement on the file's own connection, for changes that write
// thousands of rows at once (a new key system). Values are bound, never pasted. Run it inside a Transaction.
class BulkInsert {
public:
    BulkInsert(Database& db, const QString& table, const QStringList& columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    bool isReady() const { return m_statement != nullptr; }
    QString error() const { return m_error; }

    // Columns are numbered from 0 in the order given to the constructor.
    void bind(int column, qint64 value);
    void bind(int column, const QString& text);
    // Writes the bound row; false with error() when the table refuses it.
    bool insertRow();

private:
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
};
