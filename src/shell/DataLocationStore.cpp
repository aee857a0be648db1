/*
 * Reads and writes the data-location settings held in the first two SystemInfo rows. Row 0 holds
 * the key-system path, the network flag and the personnel lookup; row 1 holds the map folder in
 * the same NetworkPath column. Shown copies those rows into a Location for the window. Save writes
 * a typed Location back in one transaction and refuses to write when the row count or a row
 * changed since it was read. After a failure it requeries the recordset.
 */
#include "shell/DataLocationStore.h"

#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <functional>

namespace DataLocationStore {

namespace {

using S = SystemInfoTable;
// Flags are stored as this value for yes and 0 for no, as written below.
constexpr int Yes = -1; // the settings file's yes

} // namespace

// A closed recordset or a missing row leaves the matching fields at their defaults.
Location Shown(Recordset& rows) {
    Location shown;
    if (!rows.isOpen())
        return shown;
    if (rows.recordCount() > 0) {
        rows.moveFirst();
        shown.dataFile = rows.text(S::NetworkPath);
        shown.networked = rows.boolean(S::Networked);
        shown.personnelFile = rows.text(S::PersonelFile);
        shown.personnelTable = rows.text(S::PersonelTable);
        shown.personnel = rows.boolean(S::personel);
    }
    if (rows.recordCount() > 1) {
        rows.moveTo(1);
        shown.mapFolder = rows.text(S::NetworkPath);
    }
    // Leaves the recordset on row 0, whatever was read.
    rows.moveFirst();
    return shown;
}

SaveResult Save(Database& settings, Recordset& rows, const Location& typed, QString* message) {
    const QString couldNotSave = QStringLiteral("The settings could not be saved");
    if (!rows.isOpen()) {
        if (message)
            *message = QStringLiteral("The settings file is not open; nothing was saved.");
        return SaveResult::Failed;
    }
    QString failure;
    bool changedMeanwhile = false;
    {
        Transaction transaction(settings);
        // Writes one row by position, editing it when it exists and adding it otherwise. After the
        // first failure, later calls do nothing, so row 1 is never written once an earlier step
        // has failed.
        const auto writeRow = [&](int row, const std::function<void()>& setValues) {
            if (!failure.isEmpty())
                return;
            if (row < rows.recordCount()) {
                rows.moveTo(row);
                rows.edit();
            } else {
                rows.addNew();
            }
            setValues();
            // Each row is written only while the file holds it as read: changed, deleted, or deleted and stored again
            // under its row id meanwhile, it is not found and nothing is written.
            if (!rows.update()) {
                changedMeanwhile = rows.lastFault() == DataFault::ChangedMeanwhile;
                failure = changedMeanwhile ? ChangedMeanwhileMessage(QStringLiteral("The data location setting"))
                                           : rows.failureMessage(couldNotSave);
                // Cancels the pending edit or addition in the recordset.
                rows.cancelUpdate();
            }
        };
        if (!transaction.started())
            failure = settings.failureMessage(couldNotSave);
        // A row is added only where the window showed none: rows another workstation stored meanwhile are not
        // doubled.
        if (failure.isEmpty()) {
            // The stored row count must equal the count the window read. A difference means rows
            // were added or removed elsewhere, and nothing is written.
            const QVariant stored = settings.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(S::Table));
            if (!stored.isValid()) {
                failure = settings.failureMessage(couldNotSave);
            } else if (stored.toInt() != rows.recordCount()) {
                changedMeanwhile = true;
                failure = ChangedMeanwhileMessage(QStringLiteral("The data location setting"));
            }
        }
        writeRow(0, [&] {
            rows.setValue(S::NetworkPath, typed.dataFile);
            rows.setValue(S::Networked, typed.networked ? Yes : 0);
            rows.setValue(S::PersonelFile, typed.personnelFile);
            rows.setValue(S::PersonelTable, typed.personnelTable);
            rows.setValue(S::personel, typed.personnel ? Yes : 0);
        });
        writeRow(1, [&] { rows.setValue(S::NetworkPath, typed.mapFolder); });
        // Commit is attempted only when every earlier step succeeded; otherwise the transaction
        // leaves its scope uncommitted.
        if (failure.isEmpty() && !transaction.commit())
            failure = settings.failureMessage(couldNotSave);
    }
    if (failure.isEmpty()) {
        rows.moveFirst();
        return SaveResult::Saved;
    }
    rows.requery(); // what the file holds after the rollback
    if (message)
        *message = failure;
    // A changed-meanwhile failure is reported apart from other failures, so the caller can tell
    // the two apart.
    return changedMeanwhile ? SaveResult::ChangedMeanwhile : SaveResult::Failed;
}

} // namespace DataLocationStore
