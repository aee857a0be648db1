#pragma once

#include <QString>
#include <QStringList>

// The system information program of the machine, started from the about box. The settings file "Keyloom II.ini" in
// the program folder may name one (key Tools/SystemInformation: a program name found on PATH, or a full path);
// otherwise the first of a short list of Linux system-information programs found on PATH is used.
class SystemInfoTool {
public:
    static const char* const SettingKey;

    // The programs looked for, in order.
    static QStringList candidates();
    // The program named in the settings file of the program folder, empty when none.
    static QString configured();

    // The executable to start: `configured` when it names an executable (by name on `searchPaths`, or by path),
    // else the first of `candidates` found on `searchPaths`; empty when none is found. Empty search paths mean PATH.
    static QString locate(const QString& configured, const QStringList& candidates,
                          const QStringList& searchPaths = {});

    // Starts the tool found for this installation as a separate process, with no arguments and no shell. False when
    // none is found or it cannot start.
    static bool start();
};
