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
    // A text, cleared of half characters first (a text that may come from typing or pasting).
    void bind(int column, const QString& text);
    // A text the caller built whole, already in UTF-8: bound as it is, with no check per row. For the texts a change
    // makes itself (a new system's cuts, its cleared fields, checked once where they are made).
    void bindUtf8(int column, const QByteArray& utf8);
    // Writes the bound row; false with error() when the table refuses it.
    bool insertRow();

private:
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
};
