#include "holders/LogGridStore.h"

#include "common/WriteChecks.h"
#include "holders/LogTableModel.h"
#include "platform/Database.h"

#include <QSqlError>

namespace LogGridStore {

namespace {

bool readRowsAsShown(Database& db, const LogTableModel& model, RowsAsShown& shown) {
    shown.clear();
    Database::Rows rows;
    if (!db.selectRows(QStringLiteral("SELECT * FROM \"%1\" WHERE SystemNumber = ?").arg(model.table()),
                       {model.system()}, rows))
        return false;
    const int key = int(rows.columns.indexOf(model.keyField()));
    if (key < 0)
        return false;
    for (const QVector<QVariant>& values : rows.values)
        shown.insert(values[key].toLongLong(),
                     RowAsShown::fromRecord(rows.columns, QVariantList(values.begin(), values.end())));
    return true;
}

// A row the grid showed, no longer stored as shown: changed, or (`deleted`) no longer stored under its number.
QString changedRowMessage(const QString& key, bool deleted) {
    return QStringLiteral("Log row %1 was %2 at another workstation. Nothing was written; the grid keeps what was "
                          "typed, and Refresh shows the file.")
        .arg(key, deleted ? QStringLiteral("deleted") : QStringLiteral("changed"));
}

Sent refused(const QString& message) {
    return {false, false, message};
}

Sent failed(const QString& message) {
    return {false, true, message};
}

// A failure of the grid's model: the file's when SQLite names a fault of the file.
Sent modelFailed(Database& db, const QSqlError& error, const QString& whatFailed) {
    const DataFault fault = Database::faultOf(error);
    return {false, fault != DataFault::None && fault != DataFault::Other, Described(db.path(), error, whatFailed)};
}

} // namespace

QString Described(const QString& path, const QSqlError& error, const QString& whatFailed) {
    const DataFault fault = Database::faultOf(error);
    if (fault == DataFault::None || fault == DataFault::Other)
        return error.text();
    return Database::failureText(fault, path, whatFailed, error.text());
}

bool Read(Database& db, LogTableModel& model, RowsAsShown& shown) {
    // One read of the file for the grid and the rows as stored, so that what the grid shows is what a write compares
    // with. Inside a write's transaction the write lock already holds the file still.
    const bool ownRead = !db.inTransaction() && db.connection().transaction();
    bool ok = model.select();
    while (ok && model.canFetchMore())
        model.fetchMore();
    ok = ok && readRowsAsShown(db, model, shown);
    if (ownRead)
        db.connection().commit();
    return ok;
}

Sent Send(Database& db, LogTableModel& model, RowsAsShown& shown, int removing, const QString& whatFailed) {
    Transaction transaction(db);
    if (!transaction.started())
        return failed(db.failureMessage(whatFailed));
    // Nothing is sent into a key system deleted meanwhile: its log rows went with it, and a row added would belong to
    // no system.
    WriteChecks checks(db, model.system());
    if (!checks.systemExists())
        return checks.changedMeanwhile() ? refused(checks.message()) : failed(db.failureMessage(whatFailed));
    QString changedRow;
    bool rowDeleted = false;
    for (int row = 0; row < model.rowCount() && changedRow.isEmpty(); ++row) {
        if (row != removing && !model.rowIsDirty(row))
            continue;
        const QVariant key = model.keyAsRead(row);
        if (key.isNull()) // a row added
            continue;
        const auto asShown = shown.constFind(key.toLongLong());
        int found = 0;
        if (asShown != shown.constEnd()) {
            QVariantList values;
            const QVariant count = db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE ").arg(model.table()) +
                                                 asShown->condition(values),
                                             values);
            if (!count.isValid())
                return failed(db.failureMessage(whatFailed));
            found = count.toInt();
        }
        if (found != 1) {
            changedRow = key.toString();
            const QVariant stored = db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ? AND "
                                                             "SystemNumber = ?")
                                                  .arg(model.table(), model.keyField()),
                                              {key, model.system()});
            if (!stored.isValid())
                return failed(db.failureMessage(whatFailed));
            rowDeleted = stored.toInt() == 0;
        }
    }
    if (!changedRow.isEmpty())
        return refused(changedRowMessage(changedRow, rowDeleted));
    // What was typed, kept for a send the file refuses partway: the rows sent before count as sent, though nothing
    // reached the file.
    const LogTableModel::Typed typed = model.typed();
    if (removing >= 0 && !model.removeRow(removing))
        return modelFailed(db, model.lastError(), whatFailed);
    if (!model.submitAll()) {
        const QSqlError error = model.lastError();
        transaction.rollback();
        model.putBack(typed);
        return modelFailed(db, error, whatFailed);
    }
    // The grid was read again after the write; so are the rows as stored, under the same lock.
    while (model.canFetchMore())
        model.fetchMore();
    const RowsAsShown shownBefore = shown;
    readRowsAsShown(db, model, shown);
    if (!transaction.commit()) {
        const Sent notSent = failed(db.failureMessage(whatFailed));
        // Nothing reached the file: the grid shows the file again with what was typed, which rests on the rows as
        // they were shown.
        transaction.rollback();
        shown = shownBefore;
        model.putBack(typed);
        return notSent;
    }
    return {true, false, {}};
}

} // namespace LogGridStore
