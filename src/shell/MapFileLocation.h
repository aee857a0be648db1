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
};
