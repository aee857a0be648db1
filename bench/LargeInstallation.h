#pragma once

#include <QString>
#include <QTemporaryDir>

// A large installation for the benchmarks, in a temporary program folder: the supplied data files, and in the
// key-system file a full 7-pin system (0-9, increment 2: 256 pages, 26,965 Patterns rows). Later figures add key IDs,
// doors, key holders and units to it.
class LargeInstallation {
public:
    static constexpr const char* MasterKey = "1357913";

    LargeInstallation();
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString folder() const { return m_dir.path(); }
    QString keySystemPath() const;
    int systemID() const { return m_systemID; }

    // A fresh copy of the supplied key-system file, holding no system yet.
    QString freshKeySystemCopy();

private:
    QTemporaryDir m_dir;
    QString m_error;
    int m_systemID = 0;
    int m_copies = 0;
};
