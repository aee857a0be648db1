/*
 * Keeps one key system's rows of a unit log for a grid and checks what is typed into them. data()
 * shows stored ISO dates in the short form, while setData() turns typed dates and times into
 * stored text and refuses values the log cannot hold. typed() collects the changes still waiting
 * for submitAll(), and putBack() rereads the file and lays them over it again.
 */
#include "holders/LogTableModel.h"

#include "common/DateForms.h"

#include <QSqlRecord>

LogTableModel::LogTableModel(const QSqlDatabase& db, const QString& table, int system, QObject* parent)
    : QSqlTableModel(parent, db), m_system(system) {
    setTable(table);
    setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Only the open system's rows are read and shown.
    setFilter(QStringLiteral("SystemNumber = %1").arg(system));
    // Any table other than ReturnKey is keyed by LostID.
    const QString key = table == QLatin1String("ReturnKey") ? QStringLiteral("ReturnID") : QStringLiteral("LostID");
    m_shownFields = {QStringLiteral("Date"),   QStringLiteral("Time"),       QStringLiteral("KeyID"),
                     QStringLiteral("UnitID"), QStringLiteral("UserName"),   QStringLiteral("UserDepartment"),
                     QStringLiteral("Report"), QStringLiteral("LoggedUser"), key};
    // Each inserted row, putBack's included, gets the system number here, because setData refuses
    // that field.
    connect(this, &QSqlTableModel::primeInsert, this, [this](int, QSqlRecord& record) {
        record.setValue(QStringLiteral("SystemNumber"), m_system);
        record.setGenerated(QStringLiteral("SystemNumber"), true);
    });
}

QVariant LogTableModel::keyAsRead(int row) const {
    const QSqlRecord keys = primaryValues(row);
    // No read key values means a row added in the grid, which typed() files under added.
    return keys.isEmpty() ? QVariant() : keys.value(keyField());
}

bool LogTableModel::rowIsDirty(int row) const {
    for (int column = 0; column < columnCount(); ++column)
        if (isDirty(index(row, column)))
            return true;
    return false;
}

LogTableModel::Typed LogTableModel::typed() const {
    Typed typed;
    for (int row = 0; row < rowCount(); ++row) {
        if (!rowIsDirty(row))
            continue;
        // The record holds the row's values as the grid shows them; a field the user changed is marked generated.
        const QSqlRecord values = record(row);
        const QVariant key = keyAsRead(row);
        if (key.isNull())
            typed.added << values;
        else
            typed.edited.append({key, values});
    }
    return typed;
}

void LogTableModel::putBack(const Typed& typed) {
    // Every pending change is dropped, then the file is read afresh; the fetch loop loads all rows
    // so the key search below reaches every row.
    revertAll();
    select();
    while (canFetchMore())
        fetchMore();
    const auto apply = [this](int row, const QSqlRecord& values) {
        for (int field = 0; field < values.count(); ++field) {
            // Only fields marked generated are written back, and they go through this class's
            // setData so they are checked again; SystemNumber is left to primeInsert.
            if (values.isGenerated(field) && values.fieldName(field) != QLatin1String("SystemNumber"))
                setData(index(row, fieldIndex(values.fieldName(field))), values.value(field));
        }
    };
    for (const auto& [key, values] : typed.edited) {
        for (int row = 0; row < rowCount(); ++row) {
            // An edited row whose key is no longer read gets none of its changes.
            if (keyAsRead(row) == key) {
                apply(row, values);
                break;
            }
        }
    }
    for (const QSqlRecord& values : typed.added) {
        const int row = rowCount();
        // Added rows go at the end with their system number already primed.
        if (insertRows(row, 1))
            apply(row, values);
    }
}

QString LogTableModel::StoredDate(const QString& typed) {
    const QString text = typed.trimmed();
    QDate date = DateFromShortText(text);
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString LogTableModel::StoredTime(const QString& typed) {
    // Upper case lets am/pm match the AP forms: "7:05 pm" fails the first five forms, matches h:mm
    // AP and is stored as 19:05:00.
    const QString text = typed.trimmed().toUpper();
    for (const char* form :
         {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "h:mm:ss AP", "h:mm AP", "hh:mm:ss AP", "hh:mm AP"}) {
        const QTime time = QTime::fromString(text, QLatin1String(form));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm:ss"));
    }
    return QString();
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    const QVariant value = QSqlTableModel::data(index, role);
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.column() == fieldIndex(QStringLiteral("Date"))) {
        const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
        if (date.isValid())
            return ShortDateText(date);
    }
    return value;
}

bool LogTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole)
        return QSqlTableModel::setData(index, value, role);
    const QString field = record().fieldName(index.column());
    const QString text = value.toString();
    // Empty text skips the check, so a date or time can be cleared.
    if (field == QLatin1String("Date") && !text.trimmed().isEmpty()) {
        const QString stored = StoredDate(text);
        if (stored.isEmpty()) {
            emit dataError(QStringLiteral("\"%1\" is not a date (mm/dd/yyyy).").arg(text));
            return false;
        }
        return QSqlTableModel::setData(index, stored, role);
    }
    if (field == QLatin1String("Time") && !text.trimmed().isEmpty()) {
        const QString stored = StoredTime(text);
        if (stored.isEmpty()) {
            emit dataError(QStringLiteral("\"%1\" is not a time of day (hh:mm:ss).").arg(text));
            return false;
        }
        return QSqlTableModel::setData(index, stored, role);
    }
    if (field == QLatin1String("Report") && text.size() > 50) {
        emit dataError(QStringLiteral("A report holds at most 50 characters."));
        return false;
    }
    // Edits never change the system number, so no row moves to another system.
    if (field == QLatin1String("SystemNumber"))
        return false;
    return QSqlTableModel::setData(index, value, role);
}
