#pragma once

#include <QString>

// Where the program's files are. The program folder holds the settings file and, in a local installation, the
// key-system and map files.
class Paths {
public:
    // The folder of the program's executable, unless set otherwise (tests, an installation elsewhere).
    static QString programFolder();
    static void setProgramFolder(const QString& folder);
    // Back to the executable's folder.
    static void resetProgramFolder();

    // `folder` followed by a tail written with backslashes, such as "\Sysinfo.cyx" or "Maps\cy2map00001.bmp", as a
    // path of this system: separators become "/", and no doubled or trailing separator is left.
    static QString join(const QString& folder, const QString& tail);

    // The file named `name` in `folder`, whatever the case of its existing spelling ("mapsystem.mcy" finds
    // "MapSystem.mcy"); the exact spelling wins when several exist. When none exists: `folder` joined with `name` as
    // given, the spelling a new file gets.
    static QString dataFile(const QString& folder, const QString& name);
    // dataFile() in the program folder.
    static QString programFile(const QString& name);
};
