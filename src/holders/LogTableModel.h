#pragma once

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QSqlTableModel>

// The rows of one unit log (ReturnKey or LostKeys) of one key system, for a grid that edits them. Changes wait until
// submitAll(). Dates are stored as yyyy-MM-dd and times as HH:mm:ss, so that they sort in time order, and dates are
// shown and typed as mm/dd/yyyy. A row added here belongs to the system. A value the log cannot hold (an invalid date
// or time, a report of more than 50 characters) is refused with dataError().
class LogTableModel : public QSqlTableModel {
    Q_OBJECT
public:
    LogTableModel(const QSqlDatabase& db, const QString& table, int system, QObject* parent = nullptr);

    // The columns of the log as the grid shows them, in order: Date, Time, KeyID, UnitID, UserName, UserDepartment,
    // Report, LoggedUser and the row key.
    QStringList shownFields() const { return m_shownFields; }
    int system() const { return m_system; }
    QString table() const { return tableName(); }
    // The row key field (ReturnID or LostID).
    QString keyField() const { return m_shownFields.last(); }
    // The key of a row as read from the file; null for a row added in the grid and not sent yet.
    QVariant keyAsRead(int row) const;
    // Whether a row holds changes not sent yet (edited, added or marked deleted).
    bool rowIsDirty(int row) const;

    // What the grid holds typed and not yet in the file: the changed fields of each edited row (found again by its key
    // as read) and each added row. A send that fails partway counts the rows it sent as sent although the file rolled
    // them back; putBack() shows the file again with every typed change on it, so nothing typed is lost.
    struct Typed {
        QList<QPair<QVariant, QSqlRecord>> edited;
        QList<QSqlRecord> added;
    };
    Typed typed() const;
    void putBack(const Typed& typed);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Reads the typed date (mm/dd/yyyy, m/d/yyyy or yyyy-mm-dd) or time (HH:mm[:ss], h:mm[:ss] AM/PM) as stored;
    // empty when the text is no date or time.
    static QString StoredDate(const QString& typed);
    static QString StoredTime(const QString& typed);

signals:
    void dataError(const QString& description);

private:
    QStringList m_shownFields;
    int m_system = 0;
};
