#pragma once

#include <QString>
#include <QTemporaryDir>

// A large installation for the benchmarks, in a temporary program folder: the supplied data files, and in the
// key-system file a full 7-pin system (0-9, increment 2: 256 pages, 26,965 Patterns rows) in which every change key
// has a key ID (16,384, each in the key-ID register), a description and a department; 20,000 doors keyed to those
// key IDs, 20,000 key users and 60,000 key units, each issued to a user.
class LargeInstallation {
public:
    static constexpr const char* MasterKey = "1357913";
    static constexpr int DepartmentCount = 40;
    static constexpr int DoorCount = 20000;
    static constexpr int KeyUserCount = 20000;
    static constexpr int IssuedUnitCount = 60000;

    LargeInstallation();
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString folder() const { return m_dir.path(); }
    QString keySystemPath() const;
    int systemID() const { return m_systemID; }

    // A fresh copy of the supplied key-system file, holding no system yet.
    QString freshKeySystemCopy();

    // The maps of the system: 1,000 map rows in the map file (40 parents of 500 x 400 pixels with 24 children each,
    // the parents linked as floors in pairs), their pictures in the folder "maps" (the parents' 500 x 400 picture, a
    // 1500 x 1200 picture, a 6000 x 4800 picture), and 20,000 doors in place of the system's others, 350 of them on
    // the 1500 x 1200 map and 350 on the 6000 x 4800 one.
    struct Maps {
        int largeMap = 0; // 1500 x 1200
        int hugeMap = 0;  // 6000 x 4800
        QString hugePicture;
        QString keyID; // the key of the doors on the two maps
    };
    Maps addMapsAndDoors();
    QString mapPath() const;

private:
    // Key IDs, descriptions and departments of the change keys, then doors, key users and issued units.
    bool addKeyHoldersAndDoors();

    QTemporaryDir m_dir;
    QString m_error;
    int m_systemID = 0;
    int m_copies = 0;
};
