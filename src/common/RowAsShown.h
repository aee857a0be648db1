#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Database;
class Recordset;

// One stored row as a window read it and showed it: every field with its value exactly as read (a QVariant, never its
// text; see StoredValue). A write resting on the row hands it to its store, which changes or deletes the row only
// while the file still holds it as shown, checked inside the write's own transaction in the same statement that
// writes: a row another workstation changed, deleted, or deleted and replaced by another row under the same number
// is not found, and nothing is written. A store never reads the row itself to compare with.
class RowAsShown {
public:
    // No row shown: the window is preparing a new one.
    RowAsShown() = default;
    // The current row of a set of rows the window read (every field; empty when there is no current row).
    static RowAsShown fromRecordset(const Recordset& rows);
    // The current row of a select the window ran (every column of it).
    static RowAsShown fromRecord(const QStringList& fields, const QVariantList& values);

    bool isEmpty() const { return m_fields.isEmpty(); }
    QStringList fields() const { return m_fields; }
    // A field's value as read (an invalid QVariant for a field the row was not read with).
    QVariant value(const QString& field) const;
    // The text the window showed for a field (StoredValue::shownText).
    QString text(const QString& field) const;
    bool holds(const QString& field) const { return indexOf(field) >= 0; }

    // "the row as shown": each field compared with its value as read (StoredValue::sameAs), joined by AND; the values
    // are appended to `values` in the order of their '?'. A row shown with no fields gives a condition no row meets.
    QString condition(QVariantList& values) const;

    // In the caller's transaction: sets `fields` to `values` in the table's row that still holds the row as shown, or
    // deletes it. Returns the number of rows changed (0: the row is no longer as shown, and nothing was written), or
    // -1 when the statement failed (the Database holds why). More than one changed row means two stored rows were
    // alike in every field: the caller rolls back and treats it as changed.
    int updateAsShown(Database& db, const QString& table, const QStringList& fields, const QVariantList& values) const;
    int deleteAsShown(Database& db, const QString& table) const;

private:
    int indexOf(const QString& field) const;

    QStringList m_fields;
    QVariantList m_values;
};
