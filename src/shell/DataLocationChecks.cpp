#include "shell/DataLocationChecks.h"

#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

QString DataLocationChecks::keySystemFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (path.trimmed().isEmpty())
        return QStringLiteral("Enter the location of the key-system file (KeySystem.cy2).");
    if (const QString folder = folderGivenAsKeySystemFile(path); !folder.isEmpty())
        return folder;
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The key-system file %1 was not found. Copy KeySystem.cy2 to that folder first.")
            .arg(shown);
    QString why;
    const std::unique_ptr<Database> db = Database::open(path, &why, Database::Access::ReadOnly);
    if (!db)
        return why;
    for (const QLatin1String table : {KeySystemTable::Table, PatternsTable::Table, AllKeysTable::Table,
                                      ProgramUsersTable::Table, CompanyInfoTable::Table, ManufacturerTable::Table}) {
        if (!db->hasTable(table) && db->lastFault() != DataFault::None)
            return db->failureMessage(QStringLiteral("The file %1 cannot be read").arg(shown));
        if (!db->hasTable(table))
            return QStringLiteral("The file %1 is not a Keyloom II key-system file.").arg(shown);
    }
    return {};
}

QString DataLocationChecks::folderGivenAsKeySystemFile(const QString& path) {
    if (path.trimmed().isEmpty() || !QFileInfo(path).isDir())
        return {};
    const QString shown = QDir::toNativeSeparators(path);
    const QString inFolder = Paths::dataFile(path, QStringLiteral("KeySystem.cy2"));
    if (QFileInfo(inFolder).isFile())
        return QStringLiteral("%1 is a folder. Choose the key-system file itself: the folder holds %2.")
            .arg(shown, QDir::toNativeSeparators(inFolder));
    return QStringLiteral("%1 is a folder. Choose the key-system file itself (KeySystem.cy2).").arg(shown);
}

QString DataLocationChecks::personnelFile(const QString& path, const QString& table) {
    const QString shown = QDir::toNativeSeparators(path);
    if (path.trimmed().isEmpty())
        return QStringLiteral("Enter the location of the personnel file.");
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The personnel file %1 was not found.").arg(shown);
    if (table.trimmed().isEmpty())
        return QStringLiteral("Enter the name of the table that holds the personnel records.");
    QString why;
    const std::unique_ptr<Database> db = Database::open(path, &why, Database::Access::ReadOnly);
    if (!db)
        return why;
    if (db->checkedTableName(table.trimmed()).isEmpty())
        return QStringLiteral("The personnel file %1 has no table named %2.").arg(shown, table.trimmed());
    return {};
}

QString DataLocationChecks::newFolderName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Type a name for the new folder.");
    if (trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')) || trimmed == QLatin1String(".") ||
        trimmed == QLatin1String("..") || trimmed.contains(QChar(0)))
        return QStringLiteral("\"%1\" cannot be a folder name: a name is one folder, without / or \\, and not . or ..")
            .arg(trimmed);
    return {};
}
