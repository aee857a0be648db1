/*
 * Records a row's fields and values exactly as read and turns them into a WHERE condition, so an
 * update or delete touches only a row still holding those values. condition() builds the check;
 * updateAsShown() and deleteAsShown() put it into one statement and return its changed-row count.
 */
#include "common/RowAsShown.h"

#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"

RowAsShown RowAsShown::fromRecordset(const Recordset& rows) {
    RowAsShown row;
    // A closed set, or one with no current row, gives an empty row, whose condition matches
    // nothing.
    if (!rows.isOpen() || rows.eof() || rows.bof())
        return row;
    for (const QString& field : rows.fieldNames()) {
        row.m_fields << field;
        row.m_values << rows.value(field);
    }
    return row;
}

RowAsShown RowAsShown::fromRecord(const QStringList& fields, const QVariantList& values) {
    RowAsShown row;
    // Counts that differ give an empty row instead of pairing fields with the wrong values.
    if (fields.size() != values.size())
        return row;
    row.m_fields = fields;
    row.m_values = values;
    return row;
}

int RowAsShown::indexOf(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i) {
        // Names match case-insensitively, and the first match wins.
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RowAsShown::value(const QString& field) const {
    const int i = indexOf(field);
    return i < 0 ? QVariant() : m_values[i];
}

QString RowAsShown::text(const QString& field) const {
    return StoredValue::shownText(value(field));
}

QString RowAsShown::condition(QVariantList& values) const {
    if (m_fields.isEmpty())
        return QStringLiteral("0");
    QStringList parts;
    for (int i = 0; i < m_fields.size(); ++i) {
        parts << StoredValue::sameAs(m_fields[i], m_values[i]);
        values << m_values[i];
    }
    return parts.join(QStringLiteral(" AND "));
}

int RowAsShown::updateAsShown(Database& db, const QString& table, const QStringList& fields,
                              const QVariantList& values) const {
    if (fields.isEmpty() || fields.size() != values.size())
        return -1;
    QStringList sets;
    for (const QString& field : fields)
        sets << QStringLiteral("\"%1\" = ?").arg(field);
    // The SET values are bound first and the condition's values after them, in placeholder order:
    // setting {Name} to {"B"} on a row shown as {Id 5, Name "A"} binds "B", 5, "A".
    QVariantList bound = values;
    const QString where = condition(bound);
    int changed = 0;
    if (!db.exec(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where),
                 bound, &changed))
        return -1;
    return changed;
}

int RowAsShown::deleteAsShown(Database& db, const QString& table) const {
    QVariantList bound;
    // An empty row gives "0", so nothing is deleted and 0 comes back.
    const QString where = condition(bound);
    int changed = 0;
    if (!db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(table, where), bound, &changed))
        return -1;
    return changed;
}
