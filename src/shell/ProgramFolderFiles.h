#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A program folder's own data files, and how the data-location settings stand to them. Local means both the
// key-system file and the map folder of the program folder. Settings copied with a program folder (a backup started,
// a second installation made by copying) still name the files of the folder they came from; those of a moved program
// folder name files that are no longer there. A path into a program folder follows the folder: what lay in the folder
// the settings came from is looked for at the same place in this one.
namespace ProgramFolderFiles {

// This program folder's KeySystem.cy2 (whatever the case of its spelling).
QString ownKeySystemFile();
// This program folder's map folder: the program folder itself.
QString ownMapFolder();

// The settings' key-system file is this program folder's own.
bool isOwnKeySystemFile(const QString& dataFile);
// The map folder setting names this program folder or a folder inside it (an empty setting names the program folder).
bool isOwnMapFolder(const QString& mapFolder);

// `path` is `folder` or lies inside it (links resolved where they exist).
bool isWithin(const QString& path, const QString& folder);

// A folder of an installation of this program: it holds the settings file Sysinfo.cyx.
bool isProgramFolder(const QString& folder);

// The folders above a path, nearest first, each with the rest of the path below it: "/a/b/c.bmp" gives "/a/b" with
// "c.bmp", "/a" with "b/c.bmp" and "/" with "a/b/c.bmp".
struct FolderAbove {
    QString folder;
    QString rest;
};
QList<FolderAbove> FoldersAbove(const QString& path);

// A file that a stored path names inside another installation of this program (a folder above it holds the settings
// file Sysinfo.cyx; a folder that only holds a map file is any map folder, not an installation) and inside none of
// `ownFolders`, as rows copied with a program folder
// still name the original's files. `installation`: the nearest such folder above it. `own`: the file at the same place
// under one of `ownFolders` (the first that holds it), empty when this installation has no copy of it. Both are empty
// for a path inside one of `ownFolders` or inside no installation, and for a path that names no file.
struct OtherInstallationFile {
    QString installation;
    QString own;
};
OtherInstallationFile InAnotherInstallation(const QString& path, const QStringList& ownFolders);

// The program folders this installation was in before: the folder of each key-system file that the settings called
// Local although it was not this folder's own (the folder this one was moved or copied from), as Network Settings read
// them before a Save. They are kept in "Keyloom II.ini" of the program folder, and go with it when it is moved or
// copied again.
QStringList FormerProgramFolders();
// Keeps the folder of `dataFile` among FormerProgramFolders() when the settings call it Local (`networked` false) and
// it is not this folder's own; nothing otherwise.
void RememberFormerProgramFolder(const QString& dataFile, bool networked);

// A missing file that a stored path names inside a program folder that moved or was copied away: one this
// installation was in before (`formerFolders`) or another installation's (it holds the settings file). The file at
// the same place under one of `ownFolders` (the first that holds it): "/old/KeyloomII/Maps/Site.mcy", with
// /old/KeyloomII this installation's folder before, is "Maps/Site.mcy" under the first of `ownFolders` that holds it.
// Empty when the path names a file or a folder that exists, lies inside one of `ownFolders`, lies inside no such
// program folder (a share not mounted just now, a file gone from a folder of its own), or this installation has no such
// file: such a path is never followed.
QString InMovedProgramFolder(const QString& path, const QStringList& ownFolders, const QStringList& formerFolders);

// The missing file or folder that a stored path names lay inside a program folder that moved or was copied away, as
// InMovedProgramFolder() asks before it looks for this installation's file: only such a path is ever followed.
bool LayInMovedProgramFolder(const QString& path, const QStringList& ownFolders, const QStringList& formerFolders);

// Another installation that keeps its key systems in a key-system file other than `keySystemFile` and whose settings
// (its Sysinfo.cyx) name `mapFile` as the map file of its map folder: two installations that share one map file
// whose rows tell the key systems only by their numbers. Looked for among the program folders this installation was in
// before (FormerProgramFolders()), the folder of `settingsDataFile` where it is another program folder's (settings
// copied with this folder), and the program folders that hold the map file; another installation that names the file
// without being one of these is not known here. The installation's folder, empty when there is none.
QString InstallationSharingMapFile(const QString& mapFile, const QString& keySystemFile,
                                   const QString& settingsDataFile = {});

// What the data-location window and start-up say of a map folder setting whose map file another installation also
// uses with a key-system file of its own (InstallationSharingMapFile()); empty otherwise.
QString SharedMapFolderNote(const QString& mapFolder, const QString& dataFile, const QString& settingsDataFile = {});

// The settings call Local the files of another program folder: a key-system file that is not this folder's own (copied
// with the folder, or missing since the folder was moved), or this folder's own key-system file with the map folder
// of another installation. Local and Network are then a choice still to be made: the window selects neither.
bool UsesAnotherFolder(const QString& dataFile, bool networked, const QString& mapFolder);

// What the data-location window says, before the Save, when the map folder box no longer names the stored map folder,
// a folder kept outside any program folder on purpose that holds maps: they will no longer be shown, and stay where
// they are. Empty otherwise: in particular for a stored map folder inside another program folder, or inside the folder
// of the stored key-system file `storedDataFile` when the data file box (`shownDataFile`) leaves that file for another
// (Local in a copied program folder, or leaving the data of the network): its maps go with that data, and this folder
// has maps of its own.
QString MapFolderLeftNote(const QString& storedMapFolder, const QString& shownMapFolder, const QString& storedDataFile,
                          const QString& shownDataFile);

// The map folder Local stands for, given the stored map folder and key-system file: a map folder inside this program
// folder stays; one inside the program folder the settings came from (the folder of the key-system file they name, a
// folder of FormerProgramFolders(), or any other program folder) is the same folder inside this one where that exists;
// otherwise this program folder.
QString LocalMapFolder(const QString& mapFolder, const QString& dataFile);

// What the data-location window says of stored settings that do not use this program folder's own files although they
// call them Local (copied with the folder), or that name a key-system file that is not there (the folder moved, the
// share gone); empty when there is nothing to say. Each folder is named once.
QString SettingsNote(const QString& dataFile, bool networked, const QString& mapFolder);

// What the window says after a save: the files the settings now name, used from the next start.
QString SavedNote(const QString& dataFile, const QString& mapFolder);

// What start-up tells whoever logs on when the settings call Local the files of another program folder (copied with
// this one): whose data this folder uses and who may change that. Empty otherwise.
QString CopiedSettingsWarning(const QString& dataFile, bool networked, const QString& mapFolder);

} // namespace ProgramFolderFiles
