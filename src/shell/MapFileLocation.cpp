#include "shell/MapFileLocation.h"

#include "platform/Paths.h"
#include "shell/ProgramFolderFiles.h"

#include <QFileInfo>

QString MapFileLocation::forFolder(const QString& mapFolder) {
    const QString setting = mapFolder.trimmed().isEmpty() ? Paths::programFolder() : Paths::join(mapFolder, {});
    const QFileInfo named(setting);
    if (named.isFile() && named.suffix().compare(QLatin1String("mcy"), Qt::CaseInsensitive) == 0)
        return named.absoluteFilePath();
    return Paths::dataFile(setting, QString::fromLatin1(FileName));
}

QString MapFileLocation::forSystem(const QString& chosen, const QString& mapFolder, const QString& keySystemFile,
                                   QString* otherInstallation) {
    if (otherInstallation)
        otherInstallation->clear();
    if (chosen.trimmed().isEmpty())
        return forFolder(mapFolder);
    const QString stored = Paths::join(chosen.trimmed(), {});
    QStringList ownFolders{QFileInfo(forFolder(mapFolder)).absolutePath(), Paths::programFolder()};
    if (!keySystemFile.trimmed().isEmpty())
        ownFolders.prepend(QFileInfo(Paths::join(keySystemFile.trimmed(), {})).absolutePath());
    // Chosen inside a program folder that moved or was copied away and no longer holds it: this installation's file at
    // the same place. Any other missing file (a share not mounted, a file removed) is said missing when it is opened.
    if (const QString followed =
            ProgramFolderFiles::InMovedProgramFolder(stored, ownFolders, ProgramFolderFiles::FormerProgramFolders());
        !followed.isEmpty())
        return followed;
    const ProgramFolderFiles::OtherInstallationFile other =
        ProgramFolderFiles::InAnotherInstallation(stored, ownFolders);
    if (!other.own.isEmpty())
        return other.own;
    if (otherInstallation)
        *otherInstallation = other.installation;
    return stored;
}
