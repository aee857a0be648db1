/*
 * Finds and starts a system-information program. The name in the settings file is tried first,
 * then the fixed candidate list; both are resolved through ProgramLookup, and the first executable
 * found is started as a detached process.
 */
#include "shell/SystemInfoTool.h"

#include "platform/ProgramLookup.h"

#include <QProcess>

const char* const SystemInfoTool::SettingKey = "Tools/SystemInformation";

QStringList SystemInfoTool::candidates() {
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor")};
}

QString SystemInfoTool::configured() {
    return ProgramLookup::configured(QString::fromLatin1(SettingKey));
}

QString SystemInfoTool::locate(const QString& configured, const QStringList& candidates,
                               const QStringList& searchPaths) {
    return ProgramLookup::locate(configured, candidates, searchPaths);
}

bool SystemInfoTool::start() {
    const QString program = locate(configured(), candidates());
    // An empty result means nothing was found, so startDetached is not attempted.
    return !program.isEmpty() && QProcess::startDetached(program, {});
}
