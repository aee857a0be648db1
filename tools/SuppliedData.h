#pragma once

#include <QString>
#include <QStringList>

// The database files a new installation ships with: the settings file (no rows yet; the program adds them on its
// first start), the key-system file (the built-in administrator and the lock brands) and the map file.
class SuppliedData {
public:
    struct Outcome {
        QStringList created; // file names made now
        QStringList kept;    // file names that existed and were left untouched
        QString error;       // empty on success
    };

    static QStringList fileNames(); // "Sysinfo.cyx", "KeySystem.cy2", "MapSystem.mcy"
    // The blank map pictures new maps are copied from: white BMPs of 500 x 400, 1000 x 800 and 1500 x 1200 pixels.
    static QStringList templateNames(); // "SmallBlankMap.bmp", "MediumBlankMap.bmp", "LargeBlankMap.bmp"
    static bool createTemplate(const QString& fileName, const QString& path, QString* error);

    // What a supplied file holds when it is made: "the built-in Administrator and the lock brands, no key systems
    // yet" for the key-system file, "a blank map picture" for a blank map.
    static QString newContents(const QString& fileName);

    // Makes every supplied file (data files and blank maps) that the folder does not hold yet. A file that exists (in
    // any letter case) is never touched: it holds the user's key systems.
    static Outcome createMissing(const QString& folder, const QString& adminPassword);

    // Makes one supplied file at path; fails when path exists. The file appears complete or not at all.
    static bool createFile(const QString& fileName, const QString& path, const QString& adminPassword, QString* error);
};
