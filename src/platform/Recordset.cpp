/*
 * Holds the rows of one table's select in memory and writes single rows back. prepare() builds the
 * select, and load() fills m_fields, m_rows and m_rowIds, which are parallel with one row id per
 * row; loaded() then resets the cursor. After openWhenUsed(), every accessor calls readIfUnread()
 * to do the first load. addNew() and edit() fill m_buffer with m_changed flags, setValue() sets
 * them, and update() or remove() write under a condition that matches the row as read. Failures
 * keep the database's error, fault and path for failureMessage().
 */
#include "platform/Recordset.h"

#include "platform/Database.h"
#include "platform/StoredValue.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QUtf8StringView>
#include <algorithm>

namespace {

// Whether a text read through Qt may stand for stored bytes that are not valid UTF-8: Qt reads such bytes as other
// characters, never as plain ASCII.
bool mayHideBrokenBytes(const QVariant& value) {
    // Only values read as text can hide broken bytes; numbers and blobs are kept as read.
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    // A character at 0x80 or above means the stored bytes may differ from what Qt shows; pure
    // ASCII text needs no second look.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80; });
}

} // namespace

bool Recordset::open(Database& db, const QString& table, const QString& where, const QVariantList& values,
                     const QString& orderBy) {
    // The rows read before are written over by the new select, which uses their storage again.
    Database::Rows read;
    read.values = std::move(m_rows);
    read.rowIds = std::move(m_rowIds);
    if (!prepare(db, table, where, values, orderBy))
        return false;
    // close() leaves m_lastError and m_lastFault, so a failed open still tells why.
    if (!load(read)) {
        close();
        return false;
    }
    return true;
}

bool Recordset::openWhenUsed(Database& db, const QString& table, const QString& where, const QVariantList& values,
                             const QString& orderBy) {
    if (!prepare(db, table, where, values, orderBy))
        return false;
    // Nothing is read yet; the first accessor to call readIfUnread() does the load.
    m_unread = true;
    return true;
}

void Recordset::readUnread() {
    m_unread = false;
    Database::Rows read;
    // A failed read closes the set, so later accessors see no rows and do not try to read again.
    if (!load(read))
        close();
}

bool Recordset::prepare(Database& db, const QString& table, const QString& where, const QVariantList& values,
                        const QString& orderBy) {
    close();
    const QString quoted = db.checkedTableName(table);
    // An empty name means either that the check itself failed, in which case the database's fault
    // is copied, or that the table is absent, which is reported as Damaged.
    if (quoted.isEmpty()) {
        if (db.lastFault() != DataFault::None)
            return failed(db);
        m_lastError = QStringLiteral("The data file has no table %1.").arg(table);
        m_lastFault = DataFault::Damaged;
        m_failedPath = db.path();
        return false;
    }
    m_db = &db;
    m_table = quoted;
    m_where = where;
    m_values = values;
    m_orderBy = orderBy;
    // The rowid is selected first so that each load can split it off into m_rowIds; the other
    // columns become m_fields.
    m_selectText = QStringLiteral("SELECT rowid, * FROM %1").arg(quoted);
    if (!where.isEmpty())
        m_selectText += QStringLiteral(" WHERE ") + where;
    // Without an order the rows come by rowid, which lets readRowsAgain() place fresh rows with a
    // binary search.
    m_selectText += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QStringLiteral("rowid") : orderBy);
    return true;
}

bool Recordset::readRowsAgain(const QString& field, const QVariant& value) {
    if (!m_db)
        return false;
    // An unread set has nothing to patch, and an unknown field or a custom order cannot be merged
    // in place, so these cases read everything again.
    if (m_unread)
        return requery();
    const int column = fieldIndex(field);
    if (column < 0 || !m_orderBy.isEmpty())
        return requery();
    QString sql = QStringLiteral("SELECT rowid, * FROM %1 WHERE ").arg(m_table);
    if (!m_where.isEmpty())
        sql += QStringLiteral("(%1) AND ").arg(m_where);
    // IS rather than = so that a null value matches null fields. For example, field "Number" with
    // value 12 and where "System=?" gives ... WHERE (System=?) AND "Number" IS ? ORDER BY rowid,
    // bound to the where values followed by 12.
    sql += QStringLiteral("\"%1\" IS ? ORDER BY rowid").arg(field);
    Database::Rows read;
    // The columns of the fresh read, without the rowid, must equal m_fields; if the table changed
    // shape, the rows cannot be merged.
    if (!m_db->selectRows(sql, m_values + QVariantList{value}, read) || read.columns.mid(1) != m_fields)
        return requery();
    // Runs backwards so that removeAt() does not shift rows not yet checked. Every held row with
    // the value goes, and the fresh read puts back those that still match.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (m_rows[i][column] == value) {
            m_rows.removeAt(i);
            m_rowIds.removeAt(i);
        }
    }
    for (QVector<QVariant>& row : read.values) {
        const qint64 rowId = row.first().toLongLong();
        row.removeFirst();
        // lower_bound relies on m_rowIds ascending, as a rowid-ordered read leaves them: it finds
        // either the row to replace or the slot that keeps that order. For example, ids [3,7,9]
        // and a fresh id 8 insert at index 2.
        const auto at = std::lower_bound(m_rowIds.begin(), m_rowIds.end(), rowId);
        const qsizetype index = at - m_rowIds.begin();
        if (at != m_rowIds.end() && *at == rowId) {
            m_rows[index] = std::move(row); // the field held another value when the set was read
            continue;
        }
        m_rowIds.insert(index, rowId);
        m_rows.insert(index, std::move(row));
    }
    // As after a full read, the cursor goes back to the first row and any edit mode or failure is
    // cleared.
    return loaded();
}

bool Recordset::failed(const Database& db) {
    m_lastError = db.lastError();
    m_lastFault = db.lastFault();
    m_failedPath = db.path();
    return false;
}

QString Recordset::failureMessage(const QString& whatFailed) const {
    return Database::failureText(m_lastFault, m_failedPath, whatFailed, m_lastError);
}

bool Recordset::requery() {
    Database::Rows read;
    // Both load paths assign the rows only once a select succeeds, so on failure the rows held
    // before stay, with lastError() set.
    return m_db && load(read);
}

void Recordset::close() {
    m_db = nullptr;
    m_unread = false;
    m_fields.clear();
    m_rows.clear();
    m_rowIds.clear();
    m_current = 0;
    m_lastModified = -1;
    m_mode = Mode::None;
}

bool Recordset::loaded() {
    m_unread = false;
    m_current = 0;
    m_lastModified = -1;
    m_mode = Mode::None;
    m_lastError.clear();
    m_lastFault = DataFault::None;
    return true;
}

bool Recordset::loadDirect(Database::Rows& read) {
    // rowIdFirst tells selectRows that column 0 is the rowid, to be kept in read.rowIds apart from
    // the values.
    read.rowIdFirst = true;
    if (!m_db->selectRows(m_selectText, m_values, read))
        return false;
    m_fields = std::move(read.columns);
    m_rows = std::move(read.values);
    m_rowIds = std::move(read.rowIds);
    return loaded();
}

bool Recordset::load(Database::Rows& read) {
    // Read on the file's own SQLite connection, a few times faster for the tens of thousands of rows a system holds;
    // any failure is read again through Qt, which words it.
    if (loadDirect(read))
        return true;
    // The same select is run again through Qt so that a repeated failure leaves a worded error on
    // the database for failed() to copy.
    QSqlQuery query = m_db->select(m_selectText, m_values);
    if (!query.isActive())
        return failed(*m_db);
    m_fields.clear();
    m_rows.clear();
    m_rowIds.clear();
    const QSqlRecord record = query.record();
    // Column 0 is the rowid; the fields start at 1.
    for (int i = 1; i < record.count(); ++i)
        m_fields << record.fieldName(i);
    const int width = m_fields.size();
    while (query.next()) {
        m_rowIds << query.value(0).toLongLong();
        QVector<QVariant> row(width);
        for (int i = 0; i < width; ++i)
            row[i] = query.value(i + 1);
        m_rows << row;
    }
    query.finish();
    keepStoredBytes();
    return loaded();
}

void Recordset::keepStoredBytes() {
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int i = 0; i < m_fields.size(); ++i) {
            QVariant& value = m_rows[r][i];
            if (!mayHideBrokenBytes(value))
                continue;
            // CAST AS BLOB returns the stored bytes unconverted. The value becomes a QByteArray
            // only when those bytes are not valid UTF-8; otherwise Qt's text stands.
            QSqlQuery stored = m_db->select(
                QStringLiteral("SELECT CAST(\"%1\" AS BLOB) FROM %2 WHERE rowid=?").arg(m_fields[i], m_table),
                {m_rowIds[r]});
            if (!stored.next())
                continue;
            const QByteArray bytes = stored.value(0).toByteArray();
            if (!QUtf8StringView(bytes).isValidUtf8())
                value = bytes;
        }
    }
}

void Recordset::moveNext() {
    readIfUnread();
    // m_current may reach m_rows.size(), the eof position, but never goes beyond it;
    // movePrevious() likewise stops at -1, the bof position.
    if (m_current < m_rows.size())
        ++m_current;
}

void Recordset::movePrevious() {
    readIfUnread();
    if (m_current >= 0)
        --m_current;
}

void Recordset::moveTo(int row) {
    readIfUnread();
    // Clamped to -1..size, so moveTo(99) on 5 rows lands on 5, which is eof.
    m_current = qBound(-1, row, int(m_rows.size()));
}

void Recordset::moveToLastModified() {
    readIfUnread();
    if (m_lastModified >= 0 && m_lastModified < m_rows.size())
        m_current = m_lastModified;
}

int Recordset::fieldIndex(const QString& field) const {
    readIfUnread();
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(const QString& field) const {
    return valueAt(fieldIndex(field));
}

QVariant Recordset::valueAt(int column) const {
    readIfUnread();
    if (column < 0 || column >= m_fields.size())
        return {};
    // While adding or editing, reads come from the buffer, so a field set by setValue() reads back
    // before update().
    if (m_mode != Mode::None)
        return m_buffer[column];
    if (eof() || bof())
        return {};
    return m_rows[m_current][column];
}

qint64 Recordset::rowId() const {
    readIfUnread();
    if (eof() || bof() || m_current >= m_rowIds.size())
        return 0;
    return m_rowIds[m_current];
}

QString Recordset::textAt(int column) const {
    readIfUnread();
    if (column < 0 || column >= m_fields.size() || eof() || bof())
        return QString();
    const QVariant& v = m_mode != Mode::None ? m_buffer[column] : m_rows[m_current][column];
    return v.isNull() ? QString() : v.toString();
}

QString Recordset::text(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

void Recordset::addNew() {
    readIfUnread();
    m_mode = Mode::Adding;
    // The buffer starts with null values and nothing marked changed; update() inserts only the
    // fields setValue() set, leaving the rest to the table's defaults.
    m_buffer = QVector<QVariant>(m_fields.size());
    m_changed = QVector<bool>(m_fields.size(), false);
}

void Recordset::edit() {
    if (eof() || bof())
        return;
    m_mode = Mode::Editing;
    // The buffer starts as the row as read, and only the fields set afterwards are written.
    m_buffer = m_rows[m_current];
    m_changed = QVector<bool>(m_fields.size(), false);
}

bool Recordset::setValue(const QString& field, const QVariant& value) {
    const int i = fieldIndex(field);
    if (i < 0 || m_mode == Mode::None) {
        m_lastError = QStringLiteral("No field %1 to set in %2.").arg(field, m_table);
        return false;
    }
    // A text that is not valid UTF-8 shows with replacement characters. Set to the very text it showed, the field is
    // left as it is stored: the user did not change it.
    if (m_mode == Mode::Editing) {
        const QVariant& read = m_rows[m_current][i];
        if (read.typeId() == QMetaType::QByteArray && value.typeId() == QMetaType::QString &&
            value.toString() == StoredValue::shownText(read)) {
            m_buffer[i] = read;
            m_changed[i] = false;
            return true;
        }
    }
    m_buffer[i] = value;
    m_changed[i] = true;
    return true;
}

void Recordset::cancelUpdate() {
    // The buffer is left as it is; the next addNew() or edit() replaces it.
    m_mode = Mode::None;
}

QString Recordset::asReadCondition(const QStringList& keyFields, QVariantList& values) const {
    bool named = false;
    for (const QString& field : keyFields)
        named = named || fieldIndex(field) >= 0;
    QString condition = QStringLiteral("rowid=?");
    // The row id is compared whatever fields are named.
    values << m_rowIds[m_current];
    const QVector<QVariant>& read = m_rows[m_current];
    for (int i = 0; i < m_fields.size(); ++i) {
        if (named && !keyFields.contains(m_fields[i], Qt::CaseInsensitive))
            continue;
        // Each value is compared as it was read, missing values and bytes that are not valid UTF-8 included.
        condition += QStringLiteral(" AND ") + StoredValue::sameAs(m_fields[i], read[i]);
        values << read[i];
    }
    return condition;
}

bool Recordset::changedMeanwhile() {
    m_lastError =
        QStringLiteral("The row of %1 was changed or deleted since it was read; nothing was written.").arg(m_table);
    m_lastFault = DataFault::ChangedMeanwhile;
    m_failedPath = m_db->path();
    return false;
}

QVector<QVariant> Recordset::storedRow(qint64 rowId, const QVector<QVariant>& fallback) {
    Database::Rows read;
    // SELECT * without the rowid, so the row lines up with m_fields. A failed read, a missing row
    // or a different column count returns the caller's values instead.
    if (!m_db->selectRows(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(m_table), {rowId}, read) ||
        read.values.size() != 1 || read.values.first().size() != m_fields.size())
        return fallback;
    return read.values.first();
}

bool Recordset::update(const QStringList& keyFields) {
    readIfUnread();
    if (!m_db || m_mode == Mode::None)
        return false;
    QStringList names;
    QVariantList values;
    // Only the fields set since addNew() or edit() are written.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_changed[i])
            continue;
        names << m_fields[i];
        values << m_buffer[i];
    }
    if (m_mode == Mode::Adding) {
        const QString sql = Database::insertStatement(m_table, names);
        if (!m_db->exec(sql, values))
            return failed(*m_db);
        const qint64 rowId = m_db->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        // Read the row back so defaults and automatic numbers show as stored.
        m_rows << storedRow(rowId, m_buffer);
        m_rowIds << rowId;
        m_lastModified = m_rows.size() - 1;
    } else {
        if (eof() || bof())
            return false;
        QVariantList asRead;
        const QString condition = asReadCondition(keyFields, asRead);
        if (names.isEmpty()) {
            // Nothing to write: the edit still stands only on the row as it was read.
            Database::Rows found;
            const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(m_table, condition);
            // Follows the same pattern as load(): a failed direct select is repeated through Qt to
            // obtain a worded error, and no matching row means the row has changed.
            if (!m_db->selectRows(sql, asRead, found)) {
                QSqlQuery query = m_db->select(sql, asRead);
                if (!query.isActive())
                    return failed(*m_db);
                if (!query.next())
                    return changedMeanwhile();
            } else if (found.values.isEmpty()) {
                return changedMeanwhile();
            }
        } else {
            QStringList sets;
            for (const QString& name : names)
                sets << QLatin1Char('"') + name + QStringLiteral("\"=?");
            int written = 0;
            if (!m_db->exec(
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, sets.join(QLatin1Char(',')), condition),
                    values + asRead, &written))
                return failed(*m_db);
            // rowid=? in the condition lets the update touch at most one row; zero rows written
            // means the row was changed or deleted since it was read.
            if (written != 1)
                return changedMeanwhile();
        }
        // Kept as the file now holds it, so that a later write of this row compares with what is stored.
        m_rows[m_current] = names.isEmpty() ? m_buffer : storedRow(m_rowIds[m_current], m_buffer);
        m_lastModified = m_current;
    }
    m_mode = Mode::None;
    return true;
}

bool Recordset::remove(const QStringList& keyFields) {
    readIfUnread();
    if (!m_db || eof() || bof())
        return false;
    QVariantList asRead;
    const QString condition = asReadCondition(keyFields, asRead);
    int deleted = 0;
    if (!m_db->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, condition), asRead, &deleted))
        return failed(*m_db);
    if (deleted != 1)
        return changedMeanwhile();
    // The same index now holds the next row, which becomes current; m_lastModified is moved so
    // that it keeps pointing at the same row, or is cleared if that row was the deleted one.
    m_rows.removeAt(m_current);
    m_rowIds.removeAt(m_current);
    if (m_lastModified == m_current)
        m_lastModified = -1;
    else if (m_lastModified > m_current)
        --m_lastModified;
    return true;
}
