#pragma once

#include <QString>

// The program's version: major, minor and revision, shown in the about box.
struct ProgramVersion {
    static constexpr int Major = 2;
    static constexpr int Minor = 0;
    static constexpr int Revision = 0;
    // The program's short title.
    static QString title() { return QStringLiteral("KeyloomII"); }
    // "2.0.0"
    static QString text() { return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision); }
};
