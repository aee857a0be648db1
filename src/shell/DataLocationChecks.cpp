/*
 * Checks what the operator types in the data-location settings and returns the message to show, or
 * an empty text when the entry passes. Each check runs from plain text tests to file-system tests
 * to opening the file read-only, and stops at the first problem. The folder test is shared by the
 * key-system and map locations and by start-up's reading of the stored key-system path.
 */
#include "shell/DataLocationChecks.h"

#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "shell/MapFileLocation.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

QString DataLocationChecks::keySystemFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (path.trimmed().isEmpty())
        return QStringLiteral("Enter the location of the key-system file (KeySystem.cy2).");
    // A folder is caught before the isFile test, so the operator is told to choose the file inside
    // it rather than told nothing was found.
    if (const QString folder = folderGivenAsKeySystemFile(path); !folder.isEmpty())
        return folder;
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The key-system file %1 was not found. Copy KeySystem.cy2 to that folder first.")
            .arg(shown);
    QString why;
    // Opened read-only so checking a candidate never changes it; when the open fails, its own
    // message is returned.
    const std::unique_ptr<Database> db = Database::open(path, &why, Database::Access::ReadOnly);
    if (!db)
        return why;
    // Each of these tables must be present. A lookup that failed with a fault is told apart from a
    // table that is simply absent, so a file that cannot be read is not called foreign.
    for (const QLatin1String table : {KeySystemTable::Table, PatternsTable::Table, AllKeysTable::Table,
                                      ProgramUsersTable::Table, CompanyInfoTable::Table, ManufacturerTable::Table}) {
        if (!db->hasTable(table) && db->lastFault() != DataFault::None)
            return db->failureMessage(QStringLiteral("The file %1 cannot be read").arg(shown));
        if (!db->hasTable(table))
            return QStringLiteral("The file %1 is not a Keyloom II key-system file.").arg(shown);
    }
    return {};
}

namespace {

// A data file location that names a folder: "is a folder", and the file of that name the folder holds, if any.
QString folderGivenAsFile(const QString& path, const QString& what, const QString& fileName) {
    // An empty or non-folder path passes; the caller's other checks deal with it.
    if (path.trimmed().isEmpty() || !QFileInfo(path).isDir())
        return {};
    const QString shown = QDir::toNativeSeparators(path);
    // When the folder already holds a file of the expected name, its full path is offered as the
    // choice.
    const QString inFolder = Paths::dataFile(path, fileName);
    if (QFileInfo(inFolder).isFile())
        return QStringLiteral("%1 is a folder. Choose the %2 itself: the folder holds %3.")
            .arg(shown, what, QDir::toNativeSeparators(inFolder));
    return QStringLiteral("%1 is a folder. Choose the %2 itself (%3).").arg(shown, what, fileName);
}

} // namespace

QString DataLocationChecks::folderGivenAsKeySystemFile(const QString& path) {
    return folderGivenAsFile(path, QStringLiteral("key-system file"), QStringLiteral("KeySystem.cy2"));
}

QString DataLocationChecks::folderGivenAsMapFile(const QString& path) {
    return folderGivenAsFile(path, QStringLiteral("map file"), QString::fromLatin1(MapFileLocation::FileName));
}

QString DataLocationChecks::personnelFile(const QString& path, const QString& table) {
    const QString shown = QDir::toNativeSeparators(path);
    if (path.trimmed().isEmpty())
        return QStringLiteral("Enter the location of the personnel file.");
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The personnel file %1 was not found.").arg(shown);
    // The table name is checked only after the file is found, so a missing file is reported first.
    if (table.trimmed().isEmpty())
        return QStringLiteral("Enter the name of the table that holds the personnel records.");
    QString why;
    const std::unique_ptr<Database> db = Database::open(path, &why, Database::Access::ReadOnly);
    if (!db)
        return why;
    // The trimmed name is looked up among the file's tables, and an empty result is treated as no
    // such table.
    if (db->checkedTableName(table.trimmed()).isEmpty())
        return QStringLiteral("The personnel file %1 has no table named %2.").arg(shown, table.trimmed());
    return {};
}

QString DataLocationChecks::newFolderName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Type a name for the new folder.");
    // Separators, the dot names and an embedded null character are refused, so the name stays a
    // single component inside the chosen folder.
    if (trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')) || trimmed == QLatin1String(".") ||
        trimmed == QLatin1String("..") || trimmed.contains(QChar(0)))
        return QStringLiteral("\"%1\" cannot be a folder name: a name is one folder, without / or \\, and not . or ..")
            .arg(trimmed);
    return {};
}
