#include "shell/SystemInfoTool.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

const char* const SystemInfoTool::SettingKey = "Tools/SystemInformation";

QStringList SystemInfoTool::candidates() {
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor")};
}

QString SystemInfoTool::configured() {
    const QSettings settings(Paths::programFile(QStringLiteral("Keyloom II.ini")), QSettings::IniFormat);
    return settings.value(QString::fromLatin1(SettingKey)).toString().trimmed();
}

QString SystemInfoTool::locate(const QString& configured, const QStringList& candidates,
                               const QStringList& searchPaths) {
    auto executable = [&](const QString& program) -> QString {
        if (program.isEmpty())
            return {};
        if (program.contains(QLatin1Char('/'))) {
            const QFileInfo file(program);
            return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
        }
        return QStandardPaths::findExecutable(program, searchPaths);
    };
    if (const QString chosen = executable(configured); !chosen.isEmpty())
        return chosen;
    for (const QString& candidate : candidates) {
        if (const QString found = executable(candidate); !found.isEmpty())
            return found;
    }
    return {};
}

bool SystemInfoTool::start() {
    const QString program = locate(configured(), candidates());
    return !program.isEmpty() && QProcess::startDetached(program, {});
}
