#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include "platform/Database.h"

// The rows of one table as a select left them, held in memory, with a current row that moves first/next/last.
// Changes are written back one row at a time, found by its row id, with bound values. Like the recordsets the
// windows were designed around, a row added with addNew() + update() is appended at the end and the current row
// stays where it was (moveToLastModified() goes to it).
//
// A row read earlier is written (edited or deleted) only while the file's row of that row id still holds what was
// read: SQLite hands the row id of a deleted row to the next row inserted, and another workstation may have changed
// the row meanwhile. The check and the write are one statement, so they cannot interleave with another workstation's
// write; when the row no longer holds what was read nothing is written, the write returns false and lastFault() is
// DataFault::ChangedMeanwhile. A write that changed no row never returns true.
class Recordset {
public:
    Recordset() = default;

    // SELECT * FROM table [WHERE where] [ORDER BY orderBy], values bound to the '?' of `where`. The where and
    // order texts are written by the program; no input is ever pasted into them. Without an order the rows come in
    // stored (table) order.
    bool open(Database& db, const QString& table, const QString& where = {}, const QVariantList& values = {},
              const QString& orderBy = {});
    // Opens the set on the same select as open(), but reads its rows only when the set is first used: for a set
    // opened for other windows that may never read it. An unknown table fails at once; a read that fails at first use
    // leaves the set closed, with lastError() and lastFault().
    bool openWhenUsed(Database& db, const QString& table, const QString& where = {}, const QVariantList& values = {},
                      const QString& orderBy = {});
    // Reads the rows again with the same select.
    bool requery();
    // Reads again only the rows whose `field` is `value`, a field the write did not change (after a write of those
    // rows, such as one door by its number): the set then holds them as the file does, changed, added in their place
    // or taken out, as a requery() would, without reading the other rows. A set in another order than the stored one,
    // or a read that fails, is read again whole.
    bool readRowsAgain(const QString& field, const QVariant& value);
    void close();

    bool isOpen() const { return m_db != nullptr; }
    // The table's name as the file spells it.
    QString table() const { return m_table.mid(1, m_table.size() - 2); }
    QString selectText() const { return m_selectText; }
    QString lastError() const { return m_lastError; }
    // The kind of the last failure, and the program's wording of it (Database::failureText).
    DataFault lastFault() const { return m_lastFault; }
    QString failureMessage(const QString& whatFailed) const;

    int recordCount() const {
        readIfUnread();
        return m_rows.size();
    }
    bool eof() const {
        readIfUnread();
        return m_current >= m_rows.size() || m_rows.isEmpty();
    }
    bool bof() const {
        readIfUnread();
        return m_current < 0 || m_rows.isEmpty();
    }
    int absolutePosition() const {
        readIfUnread();
        return m_current;
    }
    void moveFirst() {
        readIfUnread();
        m_current = 0;
    }
    void moveNext();
    void movePrevious();
    void moveLast() {
        readIfUnread();
        m_current = m_rows.isEmpty() ? 0 : m_rows.size() - 1;
    }
    void moveTo(int row);
    void moveToLastModified();

    QStringList fieldNames() const {
        readIfUnread();
        return m_fields;
    }
    bool hasField(const QString& field) const { return fieldIndex(field) >= 0; }
    // Reads a field of the current row (of the row being added, during addNew()). Unknown field or no current row:
    // an invalid QVariant. A text whose stored bytes are not valid UTF-8 is a QByteArray of those bytes (StoredValue);
    // text() and textAt() show it, and toString() reads it, with replacement characters.
    QVariant value(const QString& field) const;
    // A field read as text: a missing (null) value reads as empty text.
    QString text(const QString& field) const;
    // The row id of the current row as read; 0 without a current row.
    qint64 rowId() const;
    int integer(const QString& field) const { return value(field).toInt(); }
    // The column of a field (letter case ignored; -1 when the table has none) and a column of the current row, as
    // value() and text() read it, for scans over many rows that would otherwise look the field up on every row.
    int columnOf(const QString& field) const { return fieldIndex(field); }
    QString textAt(int column) const;
    QVariant valueAt(int column) const;
    double number(const QString& field) const { return value(field).toDouble(); }
    bool boolean(const QString& field) const { return value(field).toInt() != 0; }

    void addNew();
    void edit();
    // Sets a field of the row being added or edited; false for a field the table does not have. During an edit, a
    // field read as bytes that are not valid UTF-8 and set to the text it shows is not written: it keeps its bytes.
    bool setValue(const QString& field, const QVariant& value);
    // Writes the added or edited row. False (and the row left unwritten) on failure, with lastError(). An edit is
    // written only while the file's row still holds what was read (the values as read, or as this set of rows last
    // wrote them): in every field, or in `keyFields` alone when the caller names the fields that make the row the one
    // it is (a door's system, number and label), so that what another workstation wrote in its other fields meanwhile
    // does not stop the write.
    bool update(const QStringList& keyFields = {});
    void cancelUpdate();
    // Deletes the current row from the table and from the recordset, under the same rule as an edit; the current row
    // becomes the next one.
    bool remove(const QStringList& keyFields = {});

private:
    enum class Mode { None, Adding, Editing };
    // Closes the set and sets up the select of open(); false when the table is unknown or the file cannot be read.
    bool prepare(Database& db, const QString& table, const QString& where, const QVariantList& values,
                 const QString& orderBy);
    // Reads the rows of a set opened with openWhenUsed() that nothing has used yet. Reading does not change what the
    // set holds as seen from outside, so the const accessors read too.
    void readIfUnread() const {
        if (m_unread)
            const_cast<Recordset*>(this)->readUnread();
    }
    void readUnread();
    int fieldIndex(const QString& field) const;
    // Reads the rows of the select, into the storage of `read` where it can.
    bool load(Database::Rows& read);
    bool loadDirect(Database::Rows& read);
    // After a read through Qt: a text whose stored bytes are not valid UTF-8 is kept as those bytes, as a direct read
    // keeps it (StoredValue).
    void keepStoredBytes();
    // The state after the rows were read: first row current, nothing being edited, no failure.
    bool loaded();
    bool failed(const Database& db);
    // The current row as it was read: "rowid=? AND "field" IS ? ..." over the fields compared, with its values.
    QString asReadCondition(const QStringList& keyFields, QVariantList& values) const;
    bool changedMeanwhile();
    // The row of the row id as the file now holds it, or `fallback` when it cannot be read.
    QVector<QVariant> storedRow(qint64 rowId, const QVector<QVariant>& fallback);

    Database* m_db = nullptr;
    QString m_table; // quoted, as it goes into SQL
    QString m_where;
    QVariantList m_values;
    QString m_orderBy;
    QString m_selectText;
    bool m_unread = false; // opened with openWhenUsed(), rows not read yet
    QString m_lastError;
    DataFault m_lastFault = DataFault::None;
    QString m_failedPath; // the file of the last failure

    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    QVector<qint64> m_rowIds;
    int m_current = 0;
    int m_lastModified = -1;

    Mode m_mode = Mode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
};
