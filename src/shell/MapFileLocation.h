#pragma once

#include <QString>

// The map file of an installation is MapSystem.mcy. The map folder setting names the folder that holds it (the
// program folder when the setting is empty) or, as older installations did, the map file itself.
class MapFileLocation {
public:
    static constexpr const char* FileName = "MapSystem.mcy";

    // The map file for the map folder setting: a setting that names an existing file ending in ".mcy" (in any
    // letter case) is that file; otherwise the MapSystem.mcy of the folder, found whatever the case of its spelling.
    static QString forFolder(const QString& mapFolder);

    // The map file of a key system: the one chosen for it in the map files window (`chosen`, a full path), otherwise
    // the map folder's. A chosen file inside another installation of the program, as the rows of a copied program
    // folder still name the original's files, is this installation's file at the same place where it has one (under
    // the folder of the key-system file in use, the map folder or the program folder); so is a missing chosen file
    // inside a program folder this installation was in before or inside another installation, as the rows of a moved
    // program folder name it. Any other missing file stays as chosen (a share not mounted is said missing, never
    // swapped for a file of this folder). Where this installation has no copy of a file of another installation, the
    // chosen file serves and `otherInstallation` names the installation's folder it lies in; otherwise it is left
    // empty.
    static QString forSystem(const QString& chosen, const QString& mapFolder, const QString& keySystemFile,
                             QString* otherInstallation = nullptr);
};
