/*
 * Reads and writes one system's row of map-legend texts in table Activity. Open loads the system's
 * rows; EnsureRow leaves exactly one row while the system exists; ShownTexts reads that row; Save
 * writes over it. Each write runs inside a Transaction block, and leaving the block without a
 * commit rolls the work back. On the failure paths that reach a requery, the recordset is read
 * again after the rollback so that it matches the file.
 */
#include "maps/MapLegendStore.h"

#include "common/RowAsShown.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

namespace MapLegendStore {

namespace {

using A = ActivityTable;

// Fills the caller's message only when one was given, and always answers Failed.
SaveResult failed(QString* message, const QString& why) {
    if (message)
        *message = why;
    return SaveResult::Failed;
}

} // namespace

const std::array<QLatin1String, Colours>& Fields() {
    // There are eight fields, Form first and LoggedUser last. Save writes Texts[i] into field i,
    // so this order ties the texts to their columns.
    static const std::array<QLatin1String, Colours> fields{A::Form,   A::Value1, A::Value2, A::Value3,
                                                           A::Value4, A::Value5, A::Value6, A::LoggedUser};
    return fields;
}

bool Open(Database& db, int system, Recordset& legend) {
    // The system number is bound to the single ? parameter.
    return legend.open(db, A::Table, QStringLiteral("SystemNumber = ?"), {system});
}

bool EnsureRow(Database& db, int system, Recordset& legend, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    {
        Transaction transaction(db);
        if (!transaction.started())
            return fail(db.failureMessage(QString()));
        if (!legend.requery()) // the rows as the file holds them under the write lock
            return fail(legend.failureMessage(QString()));
        // No legend is made for a system deleted meanwhile.
        WriteChecks checks(db, system);
        // For a missing system, refusedAsChanged supplies the message. If it cannot, the
        // database's failure message is used instead. Either way no row is added.
        if (!checks.systemExists()) {
            if (!checks.refusedAsChanged(error))
                return fail(db.failureMessage(QString()));
            legend.requery();
            return false;
        }
        if (legend.recordCount() > 1) {
            legend.moveTo(1);
            while (!legend.eof()) {
                if (!legend.remove())
                    return fail(legend.failureMessage(QString()));
            }
        }
        // A new row gets a single blank in each of the eight texts plus the system number. A
        // refused update is cancelled before returning, so no half-made row is left pending.
        if (legend.recordCount() == 0) {
            legend.addNew();
            for (const QLatin1String& field : Fields())
                legend.setValue(field, QStringLiteral(" "));
            legend.setValue(A::SystemNumber, system);
            if (!legend.update()) {
                const QString why = legend.failureMessage(QString());
                legend.cancelUpdate();
                return fail(why);
            }
        }
        if (transaction.commit())
            return true;
        // A refused commit records its reason and falls out of the block, and the requery below
        // then shows the rows as the file holds them.
        fail(db.failureMessage(QString()));
    }
    legend.requery(); // the rows as the file holds them after the rollback
    return false;
}

QStringList ShownTexts(Recordset& legend) {
    QStringList texts;
    // A closed set or one with no rows gives an empty list; otherwise the list holds eight texts
    // in Fields() order.
    if (!legend.isOpen() || legend.recordCount() < 1)
        return texts;
    legend.moveFirst();
    for (const QLatin1String& field : Fields())
        texts << legend.text(field);
    return texts;
}

SaveResult Save(Database& db, Recordset& legend, const RowAsShown& system, const Texts& texts, QString* message) {
    // With no row there is nothing to save over, so the call returns before any transaction
    // starts.
    if (!legend.isOpen() || legend.recordCount() < 1)
        return SaveResult::NoRow;
    bool changedMeanwhile = false;
    QString why;
    {
        Transaction transaction(db);
        if (!transaction.started())
            return failed(message, db.failureMessage(QString()));
        // The system number is taken from the row the window showed, not from the legend.
        WriteChecks checks(db, system.value(KeySystemTable::SystemID).toInt());
        if (!checks.systemAsShown(system)) {
            if (!checks.refusedAsChanged(message))
                return failed(message, db.failureMessage(QString()));
            return SaveResult::SystemDeleted;
        }
        legend.moveFirst();
        legend.edit();
        for (int i = 0; i < Colours; ++i)
            legend.setValue(Fields()[size_t(i)], texts[size_t(i)]);
        // One statement finds the row as read and writes it: a row changed, deleted, or deleted and replaced under
        // its row id meanwhile is not found, and nothing is written.
        if (legend.update()) {
            if (transaction.commit())
                return SaveResult::Saved;
            why = db.failureMessage(QString());
        } else {
            why = legend.failureMessage(QString());
            // Only the changed-meanwhile fault goes on to the requery and the ChangedMeanwhile
            // result. Any other refused update returns Failed at once. A refused commit leaves the
            // block with changedMeanwhile false, is read again, and then fails.
            changedMeanwhile = legend.lastFault() == DataFault::ChangedMeanwhile;
            legend.cancelUpdate();
            if (!changedMeanwhile)
                return failed(message, why);
        }
    }
    // After the rollback: the window shows the legend as the file holds it.
    legend.requery();
    if (!changedMeanwhile)
        return failed(message, why);
    if (message)
        *message = ChangedMeanwhileMessage(QStringLiteral("The map legend"));
    return SaveResult::ChangedMeanwhile;
}

} // namespace MapLegendStore
