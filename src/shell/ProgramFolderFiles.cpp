#include "shell/ProgramFolderFiles.h"

#include "platform/Paths.h"
#include "shell/MapFileLocation.h"

#include <QDir>
#include <QFileInfo>

namespace ProgramFolderFiles {

namespace {

// A stored path as a path of this system, made absolute, with links resolved where it exists.
QString placeOf(const QString& path) {
    const QFileInfo info(Paths::join(path.trimmed(), {}));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(Paths::join(path.trimmed(), {}));
}

} // namespace

QString ownKeySystemFile() {
    return Paths::programFile(QStringLiteral("KeySystem.cy2"));
}

QString ownMapFolder() {
    return Paths::programFolder();
}

bool isOwnKeySystemFile(const QString& dataFile) {
    return !dataFile.trimmed().isEmpty() && placeOf(dataFile) == placeOf(ownKeySystemFile());
}

bool isOwnMapFolder(const QString& mapFolder) {
    if (mapFolder.trimmed().isEmpty())
        return true;
    // A setting naming the map file itself, as older installations stored it, counts by the file's folder.
    const QString folder = QFileInfo(MapFileLocation::forFolder(mapFolder)).absolutePath();
    const QString own = placeOf(ownMapFolder());
    const QString place = placeOf(folder);
    return place == own || place.startsWith(own + QLatin1Char('/'));
}

QString SettingsNote(const QString& dataFile, bool networked, const QString& mapFolder) {
    if (dataFile.trimmed().isEmpty())
        return {};
    const bool ownFile = isOwnKeySystemFile(dataFile);
    const bool ownMaps = isOwnMapFolder(mapFolder);
    const bool found = QFileInfo(Paths::join(dataFile.trimmed(), {})).isFile();
    const bool ownFileThere = QFileInfo(ownKeySystemFile()).isFile();
    const QString useOwn =
        ownFileThere ? QStringLiteral("To use this program folder's own %1 and its maps (map folder %2), choose Local "
                                      "and Save.")
                           .arg(shown(ownKeySystemFile()), shown(ownMapFolder()))
                     : QStringLiteral("This program folder holds no KeySystem.cy2 of its own.");
    if (!found && !QFileInfo(Paths::join(dataFile.trimmed(), {})).isDir()) {
        QString note =
            QStringLiteral("The key-system file %1 that the settings name was not found.").arg(shown(dataFile));
        if (ownFile)
            return note;
        if (!networked)
            note += QStringLiteral("\nThe settings call it Local: this program folder may have been moved from the "
                                   "folder they name.");
        return note + QLatin1Char('\n') + useOwn;
    }
    if (networked || !found)
        return {};
    if (!ownFile)
        return QStringLiteral("Keyloom II is using the key-system file %1 and the map folder %2.\nThe settings of this "
                              "program folder call them Local: they were copied from another program folder.\n")
                   .arg(shown(dataFile), shown(mapFolder.trimmed().isEmpty() ? ownMapFolder() : mapFolder)) +
               useOwn;
    if (!ownMaps)
        return QStringLiteral("Keyloom II keeps its maps in the map folder %1, outside this program folder: the "
                              "settings may have been copied from another program folder.\nTo use this program "
                              "folder's own maps (map folder %2), choose Local and Save.")
            .arg(shown(mapFolder), shown(ownMapFolder()));
    return {};
}

} // namespace ProgramFolderFiles
