/*
 * Lists the key systems of a key-system file and removes one system from it and from its map
 * files. DeleteKeySystem first opens each named map file read-only to vet it. It then attaches the
 * vetted files to the key-system connection, so that a single transaction covers every table. The
 * AttachedMapFiles guard detaches them when the function returns, after the Transaction has ended;
 * the Transaction is declared later and so is destroyed first.
 */
#include "shell/KeySystemCatalog.h"

#include "common/DataChanges.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace {

// Sets the text only when the caller gave somewhere to put it, and always returns false, so a
// failing step can be written as return fail(...).
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Detaches the map files attached for a removal, whatever way the removal ends.
class AttachedMapFiles {
public:
    explicit AttachedMapFiles(Database& db) : m_db(db) {}
    ~AttachedMapFiles() {
        for (const QString& alias : m_aliases)
            m_db.exec(QStringLiteral("DETACH DATABASE %1").arg(alias));
    }
    bool attach(const QString& path, QString* error) {
        // Aliases are numbered by how many files are attached so far (maps0, maps1, ...), so each
        // alias is unique within this guard.
        const QString alias = QStringLiteral("maps%1").arg(m_aliases.size());
        if (!m_db.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias), {path}))
            return fail(error,
                        Database::failureText(
                            m_db.lastFault(), path,
                            QStringLiteral("The map file %1 cannot be opened").arg(QDir::toNativeSeparators(path)),
                            m_db.lastError()));
        m_aliases << alias;
        return true;
    }
    const QStringList& aliases() const { return m_aliases; }

private:
    Database& m_db;
    QStringList m_aliases;
};

} // namespace

QVector<KeySystemEntry> ListKeySystems(Database& keySystems, QString* error) {
    using K = KeySystemTable;
    QVector<KeySystemEntry> entries;
    // Reading in rowid order lets the stable sort keep table order for equal names: two systems
    // named North with rowids 3 and 7 stay in the order 3, then 7.
    QSqlQuery rows = keySystems.select(QStringLiteral("SELECT \"%1\", \"%2\", \"%3\" FROM \"%4\" ORDER BY rowid")
                                           .arg(K::SystemID, K::SystemName, K::Address, K::Table));
    if (!rows.isActive()) {
        fail(error, keySystems.failureMessage(QStringLiteral("The key systems cannot be read")));
        return entries;
    }
    while (rows.next())
        entries.push_back({rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toString()});
    std::stable_sort(entries.begin(), entries.end(), [](const KeySystemEntry& a, const KeySystemEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

bool DeleteKeySystem(Database& keySystems, int systemID, const QStringList& mapFiles, QString* error) {
    // Only files that are map files of ours are attached: attaching a missing file would create it.
    QStringList existingMapFiles;
    for (const QString& path : mapFiles) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        // Paths are compared after being made absolute, so a relative and a full spelling of one
        // file are vetted and attached once. Empty paths and paths that name no existing file are
        // skipped rather than failed.
        if (path.isEmpty() || !QFileInfo(absolute).isFile() || existingMapFiles.contains(absolute))
            continue;
        QString why;
        const std::unique_ptr<Database> maps = Database::open(absolute, &why, Database::Access::ReadOnly);
        if (!maps)
            return fail(error, why);
        // No table together with a recorded fault is a read failure; no table without a fault
        // means a file of another kind, reported next.
        if (!maps->hasTable(MapTable::Table) && maps->lastFault() != DataFault::None)
            return fail(error, maps->failureMessage(QStringLiteral("The map file cannot be read")));
        if (!maps->hasTable(MapTable::Table))
            return fail(error, QStringLiteral("The file %1 is not a map file: it has no %2 table.")
                                   .arg(QDir::toNativeSeparators(absolute), MapTable::Table));
        existingMapFiles << absolute;
    }

    // Attaching is done before the transaction begins, because SQLite refuses ATTACH inside an
    // open transaction.
    AttachedMapFiles attached(keySystems);
    for (const QString& path : existingMapFiles) {
        if (!attached.attach(path, error))
            return false;
    }

    const auto failed = [&] { return fail(error, keySystems.failureMessage(QString())); };
    Transaction transaction(keySystems);
    if (!transaction.started())
        return failed();
    WriteChecks checks(keySystems, systemID);
    if (!checks.systemExists()) {
        return checks.refusedAsChanged(error) ? false : failed();
    }
    // The || makes run return exactly whether exec succeeded, recording the connection's failure
    // when it did not.
    auto run = [&](const QString& sql, const QVariantList& values) { return keySystems.exec(sql, values) || failed(); };
    for (const QString& table : SystemScopedTables()) {
        const QString quoted = keySystems.checkedTableName(table);
        if (quoted.isEmpty() && keySystems.lastFault() != DataFault::None)
            return failed();
        if (quoted.isEmpty())
            return fail(error, QStringLiteral("The key-system file has no %1 table.").arg(table));
        if (!run(QStringLiteral("DELETE FROM %1 WHERE SystemNumber = ?").arg(quoted), {systemID}))
            return false;
    }
    for (const QString& alias : attached.aliases()) {
        if (!run(QStringLiteral("DELETE FROM %1.\"%2\" WHERE \"%3\" = ?")
                     .arg(alias, MapTable::Table, MapTable::SystemNumber),
                 {systemID}))
            return false;
    }
    using K = KeySystemTable;
    // Rows whose MapFileID is this system get 0, except the removed system's own row, which is
    // deleted next. For example, deleting 5 while systems 5 and 9 both have MapFileID 5 resets
    // only system 9.
    if (!run(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 0 WHERE \"%2\" = ? AND \"%3\" <> ?")
                 .arg(K::Table, K::MapFileID, K::SystemID),
             {systemID, systemID}))
        return false;
    if (!run(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?").arg(K::Table, K::SystemID), {systemID}))
        return false;
    // Its number is never given again, also in a file whose systems an older version made.
    if (!KeepSystemNumberGiven(keySystems, systemID))
        return failed();
    if (!transaction.commit())
        return failed();
    // Announced only after commit, so no listener hears of a removal that was rolled back.
    DataChanges::changed(ChangedRow::Systems, systemID);
    return true;
}

int MapsOfSystemIn(const QString& mapFile, int systemID) {
    if (!QFileInfo(mapFile).isFile())
        return 0;
    const std::unique_ptr<Database> maps = Database::open(mapFile, nullptr, Database::Access::ReadOnly);
    if (!maps || !maps->hasTable(MapTable::Table))
        return -1;
    const QVariant count = maps->scalar(
        QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?").arg(MapTable::Table, MapTable::SystemNumber),
        {systemID});
    // An invalid count means the query failed; returning -1 tells this apart from a file with 0
    // maps of this system.
    return count.isValid() ? count.toInt() : -1;
}
