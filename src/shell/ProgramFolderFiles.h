#pragma once

#include <QString>

// A program folder's own data files, and how the data-location settings stand to them. Local means both the
// key-system file and the map folder of the program folder. Settings copied with a program folder (a backup started,
// a second installation made by copying) still name the files of the folder they came from; those of a moved program
// folder name files that are no longer there.
namespace ProgramFolderFiles {

// This program folder's KeySystem.cy2 (whatever the case of its spelling).
QString ownKeySystemFile();
// This program folder's map folder: the program folder itself.
QString ownMapFolder();

// The settings' key-system file is this program folder's own.
bool isOwnKeySystemFile(const QString& dataFile);
// The map folder setting names this program folder or a folder inside it (an empty setting names the program folder).
bool isOwnMapFolder(const QString& mapFolder);

// What the data-location window says of stored settings that do not use this program folder's own files although they
// call them Local (copied with the folder), or that name a key-system file that is not there (the folder moved, the
// share gone); empty when there is nothing to say. The window shows such settings under Network, so that choosing
// Local points the folder at its own key-system file and map folder.
QString SettingsNote(const QString& dataFile, bool networked, const QString& mapFolder);

} // namespace ProgramFolderFiles
