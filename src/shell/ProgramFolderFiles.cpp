/*
 * Decides where a key-system file and map folder lie relative to this program folder, to folders
 * it was in before and to other installations, and turns that into paths and operator notes. Any
 * folder holding Sysinfo.cyx counts as a program folder, and paths are compared through placeOf:
 * made absolute, with links resolved. Former program folders are kept in an INI file in the
 * program folder. Together with the folders above a path from FoldersAbove, they let a moved or
 * copied path be redirected to this installation's file at the same place below. The note
 * functions test these cases in a fixed order and return the first message that applies, or an
 * empty string.
 */
#include "shell/ProgramFolderFiles.h"

#include "platform/Database.h"
#include "platform/Paths.h"
#include "shell/MapFileLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <memory>

namespace ProgramFolderFiles {

namespace {

// The installation's own settings beside the data-location settings, and the key there that keeps the program folders
// it was in before.
constexpr const char* IniFile = "Keyloom II.ini";
// FormerProgramFolders reads this key as a string list, and RememberFormerProgramFolder writes the
// whole list back under it.
constexpr const char* FormerFoldersKey = "Installation/FormerProgramFolders";

// A stored path as a path of this system, made absolute, with links resolved where it exists.
QString placeOf(const QString& path) {
    const QFileInfo info(Paths::join(path.trimmed(), {}));
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing path falls back to
    // its cleaned absolute form, with no links resolved.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A stored path as written out for the operator.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(Paths::join(path.trimmed(), {}));
}

bool samePlace(const QString& a, const QString& b) {
    return placeOf(a) == placeOf(b);
}

// The folder a map folder setting names (the folder of the map file, for a setting that names the file itself).
QString mapFolderOf(const QString& mapFolder) {
    if (mapFolder.trimmed().isEmpty())
        return ownMapFolder();
    return QFileInfo(MapFileLocation::forFolder(mapFolder)).absolutePath();
}

QString folderOfFile(const QString& file) {
    return QFileInfo(Paths::join(file.trimmed(), {})).absolutePath();
}

// `path` below `folder`, as written out for the operator.
QString shownBelow(const QString& path, const QString& folder) {
    // Both ends go through placeOf, so they are compared alike: folder /opt/k with maps
    // /opt/k/maps gives maps.
    return QDir::toNativeSeparators(QDir(placeOf(folder)).relativeFilePath(placeOf(path)));
}

// The files settings name, each folder named once.
QString usesText(const QString& dataFile, const QString& mapFolder) {
    const QString maps = mapFolderOf(mapFolder);
    const QString keyFolder = folderOfFile(dataFile);
    const QString keyName = QFileInfo(Paths::join(dataFile.trimmed(), {})).fileName();
    // The cases run from most to least contained: the own key file with maps in this folder, maps
    // beside the key file, maps below it, and anything else named in full.
    if (isOwnKeySystemFile(dataFile) && isWithin(maps, ownMapFolder())) {
        if (samePlace(maps, ownMapFolder()))
            return QStringLiteral("this program folder's own key-system file and maps");
        return QStringLiteral("this program folder's own key-system file and its map folder %1")
            .arg(shownBelow(maps, ownMapFolder()));
    }
    if (samePlace(maps, keyFolder))
        return QStringLiteral("the key-system file %1 and the maps in the folder %2").arg(keyName, shown(keyFolder));
    if (isWithin(maps, keyFolder))
        return QStringLiteral("the key-system file %1 and the map folder %2 in the folder %3")
            .arg(keyName, shownBelow(maps, keyFolder), shown(keyFolder));
    return QStringLiteral("the key-system file %1 and the map folder %2").arg(shown(dataFile), shown(maps));
}

// The folder was a program folder: one this installation was in before (`formerFolders`), or another installation's
// (it holds the settings file).
bool wasProgramFolder(const QString& folder, const QStringList& formerFolders) {
    for (const QString& former : formerFolders) {
        // Blank entries in the former list are skipped; the rest match by place, so differences of
        // spelling such as a trailing slash do not matter.
        if (!former.trimmed().isEmpty() && samePlace(folder, former))
            return true;
    }
    return isProgramFolder(folder);
}

// The map folder lies in a program folder that is not this one.
bool inAnotherProgramFolder(const QString& folder) {
    // Anything inside this program folder is never another installation's, even a subfolder
    // holding its own Sysinfo.cyx.
    if (isWithin(folder, ownMapFolder()))
        return false;
    if (isProgramFolder(folder))
        return true;
    // Checks every folder above, up to the root, so maps nested deep inside another installation
    // still count.
    for (const FolderAbove& above : FoldersAbove(folder)) {
        if (isProgramFolder(above.folder))
            return true;
    }
    return false;
}

} // namespace

QString ownKeySystemFile() {
    return Paths::programFile(QStringLiteral("KeySystem.cy2"));
}

QString ownMapFolder() {
    return Paths::programFolder();
}

bool isOwnKeySystemFile(const QString& dataFile) {
    // A blank setting is never the own file.
    return !dataFile.trimmed().isEmpty() && placeOf(dataFile) == placeOf(ownKeySystemFile());
}

bool isWithin(const QString& path, const QString& folder) {
    const QString place = placeOf(path);
    QString container = placeOf(folder);
    if (place == container)
        return true;
    // The trailing slash keeps a sibling with a longer name out: /opt/keys2 does not start with
    // /opt/keys/, so it is not within /opt/keys.
    if (!container.endsWith(QLatin1Char('/')))
        container += QLatin1Char('/');
    return place.startsWith(container);
}

bool isOwnMapFolder(const QString& mapFolder) {
    // A blank setting means the program folder, so it is always own.
    if (mapFolder.trimmed().isEmpty())
        return true;
    // A setting naming the map file itself, as older installations stored it, counts by the file's folder.
    return isWithin(mapFolderOf(mapFolder), ownMapFolder());
}

bool isProgramFolder(const QString& folder) {
    // Sysinfo.cyx, the settings file, marks a program folder, this one included.
    return QFileInfo(Paths::dataFile(folder, QStringLiteral("Sysinfo.cyx"))).isFile();
}

QList<FolderAbove> FoldersAbove(const QString& path) {
    const QString place = QDir::cleanPath(QFileInfo(Paths::join(path.trimmed(), {})).absoluteFilePath());
    QList<FolderAbove> folders;
    // Walks the slashes from the end: /a/b/c.mcy yields (/a/b, c.mcy), then (/a, b/c.mcy), then
    // (/, a/b/c.mcy). The break at the root slash is needed: the next search would start at -1,
    // which QString takes as the end of the string, and the loop would never finish.
    for (int end = place.lastIndexOf(QLatin1Char('/')); end >= 0; end = place.lastIndexOf(QLatin1Char('/'), end - 1)) {
        folders.append({end == 0 ? QStringLiteral("/") : place.left(end), place.mid(end + 1)});
        if (end == 0)
            break;
    }
    return folders;
}

OtherInstallationFile InAnotherInstallation(const QString& path, const QStringList& ownFolders) {
    OtherInstallationFile found;
    const QString stored = Paths::join(path.trimmed(), {});
    // Only an existing file can belong to another installation; a missing one is handled by
    // InMovedProgramFolder.
    if (stored.isEmpty() || !QFileInfo(stored).isFile())
        return found;
    for (const QString& folder : ownFolders) {
        // A file inside any own folder is ours, so nothing is reported.
        if (!folder.trimmed().isEmpty() && isWithin(stored, folder))
            return found;
    }
    for (const FolderAbove& above : FoldersAbove(stored)) {
        if (!isProgramFolder(above.folder))
            continue;
        // The nearest program folder above is the installation named, even when the own copy comes
        // from a farther one or is never found.
        if (found.installation.isEmpty())
            found.installation = above.folder;
        for (const QString& folder : ownFolders) {
            if (folder.trimmed().isEmpty())
                continue;
            // The rest of the path below that program folder is tried in each own folder in order.
            // For example, /other/maps/MapSystem.mcy below program folder /other tries
            // /mine/maps/MapSystem.mcy for own folder /mine.
            const QString here = Paths::join(folder, above.rest);
            if (QFileInfo(here).isFile()) {
                found.own = here;
                return found;
            }
        }
    }
    return found;
}

QStringList FormerProgramFolders() {
    const QSettings ini(Paths::programFile(QString::fromLatin1(IniFile)), QSettings::IniFormat);
    // A missing file or key gives an empty list.
    return ini.value(QString::fromLatin1(FormerFoldersKey)).toStringList();
}

void RememberFormerProgramFolder(const QString& dataFile, bool networked) {
    // Only a local key-system file outside this program folder marks a folder it was in before;
    // networked, blank and own settings record nothing.
    if (networked || dataFile.trimmed().isEmpty() || isOwnKeySystemFile(dataFile))
        return;
    const QString folder = QDir::cleanPath(QFileInfo(Paths::join(dataFile.trimmed(), {})).absolutePath());
    if (isWithin(folder, ownMapFolder()))
        return;
    QStringList folders = FormerProgramFolders();
    // Each folder is recorded once, compared as cleaned text.
    if (folders.contains(folder))
        return;
    folders << folder;
    QSettings ini(Paths::programFile(QString::fromLatin1(IniFile)), QSettings::IniFormat);
    ini.setValue(QString::fromLatin1(FormerFoldersKey), folders);
}

namespace {

// The program folders above a missing path that moved or were copied away, nearest first, each with the rest of the
// path below it; none for a path that names a file or a folder that exists or lies inside one of `ownFolders`.
QList<FolderAbove> movedProgramFoldersAbove(const QString& path, const QStringList& ownFolders,
                                            const QStringList& formerFolders) {
    const QString stored = Paths::join(path.trimmed(), {});
    // QFileInfo::exists covers folders too, so anything still present is never redirected.
    if (stored.isEmpty() || QFileInfo::exists(stored))
        return {};
    for (const QString& folder : ownFolders) {
        if (!folder.trimmed().isEmpty() && isWithin(stored, folder))
            return {};
    }
    QList<FolderAbove> folders;
    for (const FolderAbove& above : FoldersAbove(stored)) {
        // Every program folder above is kept, not only the nearest, so a farther one can still be
        // tried when the nearer gives no file.
        if (wasProgramFolder(above.folder, formerFolders))
            folders << above;
    }
    return folders;
}

} // namespace

bool LayInMovedProgramFolder(const QString& path, const QStringList& ownFolders, const QStringList& formerFolders) {
    return !movedProgramFoldersAbove(path, ownFolders, formerFolders).isEmpty();
}

QString InMovedProgramFolder(const QString& path, const QStringList& ownFolders, const QStringList& formerFolders) {
    // Tries the nearest program folder first, and for each the own folders in the given order. For
    // example, a missing /old/k/maps/MapSystem.mcy with former folder /old/k and own folder /new/k
    // gives /new/k/maps/MapSystem.mcy when that file exists.
    for (const FolderAbove& above : movedProgramFoldersAbove(path, ownFolders, formerFolders)) {
        for (const QString& folder : ownFolders) {
            if (folder.trimmed().isEmpty())
                continue;
            const QString here = Paths::join(folder, above.rest);
            if (QFileInfo(here).isFile())
                return here;
        }
    }
    return {};
}

namespace {

// The key-system file and the map file an installation's settings name (their first two rows), each as a path of
// this system; both empty when its settings cannot be read. Read only: nothing is made or changed there.
struct InstallationFiles {
    QString keySystemFile;
    QString mapFile;
};

InstallationFiles filesOfInstallation(const QString& folder) {
    // With no Sysinfo.cyx, or settings that cannot be opened, both paths are empty, and callers
    // skip the folder.
    const QString settingsFile = Paths::dataFile(folder, QStringLiteral("Sysinfo.cyx"));
    if (!QFileInfo(settingsFile).isFile())
        return {};
    const std::unique_ptr<Database> settings = Database::open(settingsFile, nullptr, Database::Access::ReadOnly);
    if (!settings)
        return {};
    QSqlQuery rows = settings->select(QStringLiteral("SELECT NetworkPath FROM SystemInfo ORDER BY rowid"));
    QStringList paths;
    // At most two rows are kept, in stored order: the key-system file, then the map folder.
    while (rows.isActive() && rows.next() && paths.size() < 2)
        paths << rows.value(0).toString().trimmed();
    if (paths.isEmpty())
        return {};
    InstallationFiles files;
    // A blank key-system row means that installation's own KeySystem.cy2; a blank or missing map
    // row means maps in its own folder.
    files.keySystemFile =
        paths.at(0).isEmpty() ? Paths::dataFile(folder, QStringLiteral("KeySystem.cy2")) : Paths::join(paths.at(0), {});
    const QString mapFolder = paths.size() > 1 && !paths.at(1).isEmpty() ? paths.at(1) : folder;
    files.mapFile = MapFileLocation::forFolder(mapFolder);
    return files;
}

} // namespace

QString InstallationSharingMapFile(const QString& mapFile, const QString& keySystemFile,
                                   const QString& settingsDataFile) {
    if (mapFile.trimmed().isEmpty())
        return {};
    // Candidates, in order: former program folders, the folder of a foreign key-system file the
    // settings name, then each folder above the map file, nearest first.
    QStringList candidates = FormerProgramFolders();
    if (!settingsDataFile.trimmed().isEmpty() && !isOwnKeySystemFile(settingsDataFile))
        candidates << folderOfFile(settingsDataFile);
    for (const FolderAbove& above : FoldersAbove(mapFile))
        candidates << above.folder;
    QStringList looked;
    for (const QString& folder : candidates) {
        // Skips this program folder, folders already looked at (by place) and folders without
        // Sysinfo.cyx, so each installation is read once.
        if (folder.trimmed().isEmpty() || samePlace(folder, ownMapFolder()) || looked.contains(placeOf(folder)) ||
            !isProgramFolder(folder))
            continue;
        looked << placeOf(folder);
        const InstallationFiles theirs = filesOfInstallation(folder);
        if (theirs.mapFile.isEmpty() || !samePlace(theirs.mapFile, mapFile))
            continue;
        if (!keySystemFile.trimmed().isEmpty() && samePlace(theirs.keySystemFile, keySystemFile))
            continue; // the same key systems: data shared on purpose
        // Returns, as a resolved path, the first installation that shares the map file but keeps a
        // different key-system file.
        return placeOf(folder);
    }
    return {};
}

QString SharedMapFolderNote(const QString& mapFolder, const QString& dataFile, const QString& settingsDataFile) {
    const QString other = InstallationSharingMapFile(MapFileLocation::forFolder(mapFolder), dataFile, settingsDataFile);
    if (other.isEmpty())
        return {};
    return QStringLiteral("The map folder %1 is also the map folder of the installation in %2, which keeps its key "
                          "systems in a key-system file of its own: the maps of both are kept in one map file, told "
                          "apart only by system number. A map made here shows in that installation's lists, and a key "
                          "system deleted here would take that installation's maps of its number. To keep the maps "
                          "apart, choose a map folder of this installation's own (Local uses this program folder's), "
                          "then Save.")
        .arg(shown(mapFolderOf(mapFolder)), shown(other));
}

bool UsesAnotherFolder(const QString& dataFile, bool networked, const QString& mapFolder) {
    // Networked or blank settings never count, and neither does a setting naming a folder; a
    // foreign key-system file always counts.
    if (networked || dataFile.trimmed().isEmpty())
        return false;
    const QFileInfo file(Paths::join(dataFile.trimmed(), {}));
    if (file.isDir())
        return false;
    if (!isOwnKeySystemFile(dataFile))
        return true;
    // The own file counts only when it exists and the map folder lies outside this folder, inside
    // another program folder.
    return file.isFile() && !isOwnMapFolder(mapFolder) && inAnotherProgramFolder(mapFolderOf(mapFolder));
}

QString MapFolderLeftNote(const QString& storedMapFolder, const QString& shownMapFolder, const QString& storedDataFile,
                          const QString& shownDataFile) {
    // Exits early, in this order: nothing is being left; the folder or its map file is gone; it is
    // another installation's folder; it holds the maps of a key-system file being left; the map
    // folder is unchanged.
    if (storedMapFolder.trimmed().isEmpty() || isOwnMapFolder(storedMapFolder))
        return {};
    const QString stored = mapFolderOf(storedMapFolder);
    if (!QFileInfo(stored).isDir() || !QFileInfo(MapFileLocation::forFolder(storedMapFolder)).isFile())
        return {};
    // A map folder of another installation, or the maps of a key-system file the settings leave (the one this folder
    // was copied from, the network's), is no folder kept outside on purpose: this folder is never advised to go back
    // to it.
    if (inAnotherProgramFolder(stored))
        return {};
    // The stored key file's maps are being left only when the shown key file differs from it.
    if (!storedDataFile.trimmed().isEmpty() && !isOwnKeySystemFile(storedDataFile) &&
        isWithin(stored, folderOfFile(storedDataFile)) && !samePlace(shownDataFile, storedDataFile))
        return {};
    if (!shownMapFolder.trimmed().isEmpty() && samePlace(mapFolderOf(shownMapFolder), stored))
        return {};
    // The map folder of another installation with key systems of its own (the one this folder was copied from, its
    // maps kept outside it on purpose): its maps stay with it, and this folder is never advised to share them.
    const QString shownKeyFile = shownDataFile.trimmed().isEmpty() ? ownKeySystemFile() : shownDataFile;
    // A blank shown key file stands for the own one when looking for an installation that shares
    // these maps.
    if (const QString other =
            InstallationSharingMapFile(MapFileLocation::forFolder(storedMapFolder), shownKeyFile, storedDataFile);
        !other.isEmpty())
        return QStringLiteral("After Save, Keyloom II no longer shows the maps in the map folder %1: they are the maps "
                              "of the installation in %2, which keeps its own key-system file, and stay there with "
                              "it. This program folder keeps its own maps.")
            .arg(shown(stored), shown(other));
    return QStringLiteral("After Save, Keyloom II no longer shows the maps in the map folder %1: they stay there, "
                          "outside this program folder. To go on showing them, choose that folder again as the map "
                          "folder.")
        .arg(shown(stored));
}

QString LocalMapFolder(const QString& mapFolder, const QString& dataFile) {
    const QString own = ownMapFolder();
    // An own map folder is kept as set, and a blank one becomes the program folder.
    if (isOwnMapFolder(mapFolder))
        return mapFolder.trimmed().isEmpty() ? own : Paths::join(mapFolder.trimmed(), {});
    // The program folder the settings came from: the folder of the key-system file they name, when it is not ours.
    QStringList formerFolders = FormerProgramFolders();
    if (!dataFile.trimmed().isEmpty() && !isOwnKeySystemFile(dataFile))
        formerFolders.prepend(folderOfFile(dataFile));
    const QString maps = mapFolderOf(mapFolder);
    // Maps that sat in a former or other program folder move to this program folder. Maps that sat
    // below one move to the same subfolder here; for example, /old/k/maps with /old/k as a former
    // folder gives own/maps.
    if (wasProgramFolder(maps, formerFolders))
        return own;
    for (const FolderAbove& above : FoldersAbove(maps)) {
        if (!wasProgramFolder(above.folder, formerFolders))
            continue;
        const QString here = Paths::join(own, above.rest);
        // The nearest such folder above decides; if the subfolder does not exist here, the program
        // folder is used.
        return QFileInfo(here).isDir() ? here : own;
    }
    return own;
}

QString SettingsNote(const QString& dataFile, bool networked, const QString& mapFolder) {
    if (dataFile.trimmed().isEmpty())
        return {};
    const bool ownFile = isOwnKeySystemFile(dataFile);
    const QFileInfo file(Paths::join(dataFile.trimmed(), {}));
    const bool ownFileThere = QFileInfo(ownKeySystemFile()).isFile();
    const QString useOwn = QStringLiteral("To use this program folder's own files instead, click Local, then Save; to "
                                          "go on using those, click Network, then Save.");
    const QString noneOfItsOwn = QStringLiteral("This program folder holds no KeySystem.cy2 of its own: to go on using "
                                                "those files, click Network, then Save.");
    // Neither a file nor a folder: the named key-system file is missing, and the note says whether
    // this folder has its own to fall back on.
    if (!file.isFile() && !file.isDir()) {
        if (ownFile)
            return QStringLiteral("The key-system file %1 that the settings name was not found.").arg(shown(dataFile));
        const QString missing =
            networked ? QStringLiteral("The key-system file %1 that the settings name was not found.")
                      : QStringLiteral("The key-system file %1 was not found: this program folder may have been moved "
                                       "from the folder the settings name.");
        return missing.arg(shown(dataFile)) + QLatin1Char(' ') +
               (ownFileThere ? QStringLiteral("It holds a key-system file of its own: to use it and this folder's "
                                              "maps, click Local, then Save.")
                             : QStringLiteral("This program folder holds no KeySystem.cy2 of its own: click Network, "
                                              "choose where the key-system file is now, then Save."));
    }
    // An existing networked setting, or one naming a folder, needs no note.
    if (networked || !file.isFile())
        return {};
    if (!ownFile)
        return QStringLiteral("These settings were copied from another program folder: Keyloom II uses %1, and changes "
                              "made here are made to that installation's data. ")
                   .arg(usesText(dataFile, mapFolder)) +
               (ownFileThere ? useOwn : noneOfItsOwn);
    // From here the own key-system file is in use. An own map folder needs no note; otherwise the
    // note says whether the maps lie in another program folder, are shared with another
    // installation, or are merely kept outside.
    if (isOwnMapFolder(mapFolder))
        return {};
    if (UsesAnotherFolder(dataFile, networked, mapFolder))
        return QStringLiteral("The map folder %1 lies in another program folder: every map change made here is made "
                              "to that installation's maps, and a key system deleted here would take its maps of the "
                              "same number. To keep this folder's maps in it, click Local, then Save.")
            .arg(shown(mapFolderOf(mapFolder)));
    // The data file is passed both as the key file in use and as the settings' key file.
    if (const QString sharedNote = SharedMapFolderNote(mapFolder, dataFile, dataFile); !sharedNote.isEmpty())
        return sharedNote;
    return QStringLiteral("The maps are kept in the map folder %1, outside this program folder. Clicking Local would "
                          "use this program folder's own maps instead: the maps there would then no longer be shown "
                          "(they stay where they are).")
        .arg(shown(mapFolderOf(mapFolder)));
}

QString SavedNote(const QString& dataFile, const QString& mapFolder) {
    return QStringLiteral("Saved: from the next start Keyloom II uses %1.").arg(usesText(dataFile, mapFolder));
}

QString CopiedSettingsWarning(const QString& dataFile, bool networked, const QString& mapFolder) {
    if (dataFile.trimmed().isEmpty() || !QFileInfo(Paths::join(dataFile.trimmed(), {})).isFile())
        return {};
    const QString who = QStringLiteral("\nOnly a program user with the rights to create key systems and to set program "
                                       "user permissions can change the map folder, under Edit - Network Settings.");
    // Adds the line naming who may change the map folder to the shared-map note; stays empty when
    // nothing is shared.
    const auto sharedWarning = [&] {
        const QString sharedNote = SharedMapFolderNote(mapFolder, dataFile, dataFile);
        return sharedNote.isEmpty() ? sharedNote : sharedNote + who;
    };
    // For networked settings, only a shared map file is warned about.
    if (networked)
        return sharedWarning();
    QString what;
    if (!isOwnKeySystemFile(dataFile))
        what = QStringLiteral("The settings of this program folder were copied from another program folder: Keyloom "
                              "II uses %1, and every change made here is made to that installation's data.")
                   .arg(usesText(dataFile, mapFolder));
    else if (!isOwnMapFolder(mapFolder) && inAnotherProgramFolder(mapFolderOf(mapFolder)))
        what = QStringLiteral("The settings of this program folder keep its maps in the map folder %1 of another "
                              "installation: every map change made here is made to that installation's maps.")
                   .arg(shown(mapFolderOf(mapFolder)));
    // Neither copied settings nor a foreign map folder: falls back to the shared-map warning.
    if (what.isEmpty())
        return sharedWarning();
    return what + QStringLiteral("\nOnly a program user with the rights to create key systems and to set program user "
                                 "permissions can point this folder at its own files, under Edit - Network Settings: "
                                 "Local, then Save.");
}

} // namespace ProgramFolderFiles
