/*
 * Opens the installation's data files into the shared state at start-up and later reopens parts of
 * it. OpenDataFiles follows a fixed order. It opens Sysinfo.cyx in the program folder and its
 * SystemInfo table, then reads the two settings rows (key-system path and map folder), adding
 * defaults where they are missing. Last, it opens the key-system file row 1 names and that file's
 * CompanyInfo table. OpenCompanyInfo reopens only that last table. OpenPersonnelRecords reads the
 * settings rows and opens an optional external file read-only. Each failure returns false with a
 * message, and OpenDataFiles also fills a DataFileFailure naming the file and the fault.
 */
#include "shell/DataFiles.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "shell/DataLocationChecks.h"

#include <QDir>
#include <QFileInfo>

namespace {

using S = SystemInfoTable;

// Sets the message only when the caller asked for one and returns false.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Paths appear in messages with the platform's own separators.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Notes which file failed and how.
bool failed(DataFileFailure* failure, DataFileFailure::File file, DataFault fault, const QString& path) {
    if (failure)
        *failure = {file, fault, path};
    return false;
}

// Opens a data file the program writes to. SQLite would open a file it may not write read-only without a word, and
// the first save would then fail long after start-up.
std::unique_ptr<Database> openWritable(const QString& path, QString* error, DataFault* fault) {
    const QFileInfo info(path);
    // Only an existing, readable file is tested here. A missing file goes on to Database::open,
    // which reports its own fault.
    if (info.exists() && info.isReadable() && !info.isWritable()) {
        *fault = DataFault::Denied;
        fail(
            error,
            QStringLiteral("The data file %1 is read-only: the program must be able to write to it.").arg(shown(path)));
        return nullptr;
    }
    return Database::open(path, error, Database::Access::ReadWrite, fault);
}

// Opens one of the program's tables; a file without it is not a data file of ours. A file that cannot be read at the
// moment (held by another workstation) is not taken for a foreign one.
bool openTable(Recordset& rs, Database& db, const QString& table, QString* error, DataFault* fault) {
    if (rs.open(db, table)) {
        *fault = DataFault::None;
        return true;
    }
    *fault = rs.lastFault();
    return fail(error, rs.failureMessage(QStringLiteral("The data file %1 cannot be read").arg(shown(db.path()))));
}

// Adds a SystemInfo row holding only its NetworkPath.
bool addSettingsRow(Recordset& rs, const QString& networkPath) {
    // update's result tells whether the new row reached the file.
    rs.addNew();
    rs.setValue(S::NetworkPath, networkPath);
    return rs.update();
}

} // namespace

bool OpenDataFiles(QString* error, DataFileFailure* failure) {
    using F = DataFileFailure::File;
    SharedState& shared = Shared();
    const QString folder = Paths::programFolder();
    DataFault fault = DataFault::None;

    const QString settingsPath = Paths::programFile(QStringLiteral("Sysinfo.cyx"));
    shared.SettingsDB = openWritable(settingsPath, error, &fault);
    if (!shared.SettingsDB)
        return failed(failure, F::Settings, fault, settingsPath);
    Recordset& settings = shared.SystemInfoRS;
    if (!openTable(settings, *shared.SettingsDB, S::Table, error, &fault))
        return failed(failure, F::Settings, fault, settingsPath);
    // Used by both places that add settings rows. It reports the write failure together with the
    // recordset's own fault.
    const auto writeFailed = [&] {
        fail(error, settings.failureMessage(
                        QStringLiteral("The data file %1 cannot be written").arg(shown(shared.SettingsDB->path()))));
        return failed(failure, F::Settings, settings.lastFault(), settingsPath);
    };

    const QString defaultKeySystem = Paths::join(folder, QStringLiteral("\\KeySystem.cy2"));
    // A fresh table gets row 1 (the key-system path) and then row 2 (the map folder) in that
    // order, because both are read back by position.
    if (settings.recordCount() == 0) {
        if (!addSettingsRow(settings, defaultKeySystem) || !addSettingsRow(settings, folder))
            return writeFailed();
        shared.KeySystemPath = defaultKeySystem;
        shared.MapFolder = folder;
    } else {
        settings.moveFirst();
        shared.KeySystemPath = settings.text(S::NetworkPath);
        // Here only row 2 can be missing. It is added with the program folder as the map folder.
        settings.moveNext();
        if (settings.eof()) {
            if (!addSettingsRow(settings, folder))
                return writeFailed();
            shared.MapFolder = folder;
        } else {
            shared.MapFolder = settings.text(S::NetworkPath);
        }
    }
    // Leaves the recordset on row 1 after the reads and possible additions above.
    settings.moveFirst();

    // A blank stored path is reported as a missing key-system file instead of being passed to the
    // database.
    if (shared.KeySystemPath.trimmed().isEmpty()) {
        fail(error, QStringLiteral("The settings file %1 names no key-system data file.")
                        .arg(shown(shared.SettingsDB->path())));
        return failed(failure, F::KeySystem, DataFault::Missing, shared.KeySystemPath);
    }
    // A stored path that names a folder is refused with the settings window's own message. This
    // inner `folder` shadows the program folder only within the if statement.
    if (const QString folder = DataLocationChecks::folderGivenAsKeySystemFile(shared.KeySystemPath);
        !folder.isEmpty()) {
        fail(error, folder);
        return failed(failure, F::KeySystem, DataFault::Missing, shared.KeySystemPath);
    }
    // Opened writable, like the settings file, so a read-only key-system file fails now rather
    // than at the first save.
    shared.KeySystemDB = openWritable(shared.KeySystemPath, error, &fault);
    if (!shared.KeySystemDB)
        return failed(failure, F::KeySystem, fault, shared.KeySystemPath);
    if (!openTable(shared.CompanyInfoRS, *shared.KeySystemDB, CompanyInfoTable::Table, error, &fault)) {
        // The database is released when CompanyInfo cannot be opened, so KeySystemDB stays set
        // only for a file that holds that table.
        shared.KeySystemDB.reset();
        return failed(failure, F::KeySystem, fault, shared.KeySystemPath);
    }
    // The query text kept with CompanyInfoRS; OpenCompanyInfo sets the same text.
    shared.CompanyInfoSQL = QStringLiteral(" SELECT * FROM CompanyInfo ");
    return true;
}

bool OpenCompanyInfo(QString* error) {
    SharedState& shared = Shared();
    if (!shared.KeySystemDB)
        return fail(error, QStringLiteral("The key-system data file is not open."));
    shared.CompanyInfoSQL = QStringLiteral(" SELECT * FROM CompanyInfo ");
    DataFault fault = DataFault::None;
    return openTable(shared.CompanyInfoRS, *shared.KeySystemDB, CompanyInfoTable::Table, error, &fault);
}

bool OpenPersonnelRecords(QString* error) {
    SharedState& shared = Shared();
    // Anything left from an earlier open is closed first. On every failure below, PersonnelOpen
    // therefore stays false and no personnel file is held.
    shared.PersonnelOpen = false;
    shared.PersonnelRS.close();
    shared.PersonnelDB.reset();

    Recordset& settings = shared.SystemInfoRS;
    // Without settings rows there is no lookup to honour, so nothing is opened and the call
    // succeeds.
    if (!settings.isOpen() || settings.recordCount() == 0)
        return true;
    settings.moveFirst();
    const bool lookupOn = settings.boolean(S::personel);
    const QString file = settings.text(S::PersonelFile);
    const QString table = settings.text(S::PersonelTable);
    if (!lookupOn)
        return true;

    if (file.trimmed().isEmpty())
        return fail(error, QStringLiteral("No personnel file is set."));
    // Someone else's records: the program only ever reads them.
    std::unique_ptr<Database> db = Database::open(file, error, Database::Access::ReadOnly);
    if (!db)
        return false;
    // An empty table name skips the lookup. Checking the fault separates a file that cannot be
    // read from one that lacks the table.
    const bool hasTable = !table.isEmpty() && db->hasTable(table);
    if (!hasTable && db->lastFault() != DataFault::None)
        return fail(error, db->failureMessage(QStringLiteral("The personnel file %1 cannot be read").arg(shown(file))));
    if (!hasTable)
        return fail(error, QStringLiteral("The personnel file %1 has no table %2.").arg(shown(file), table));
    Recordset& records = shared.PersonnelRS;
    if (!records.open(*db, table))
        return fail(error,
                    records.failureMessage(QStringLiteral("The personnel file %1 cannot be read").arg(shown(file))));
    // The database moves into the shared state only after its table has opened, so PersonnelDB and
    // PersonnelRS are set together.
    shared.PersonnelDB = std::move(db);
    shared.PersonnelOpen = true;
    return true;
}
