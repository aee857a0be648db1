/*
 * Finds helper executables. configured() reads a trimmed value from the settings file in the
 * program folder, and locate() tries that value first and then each candidate in order, returning
 * the first one that is an executable file.
 */
#include "platform/ProgramLookup.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ProgramLookup {

QString configured(const QString& key) {
    const QSettings settings(Paths::programFile(QStringLiteral("Keyloom II.ini")), QSettings::IniFormat);
    return settings.value(key).toString().trimmed();
}

QString locate(const QString& configured, const QStringList& candidates, const QStringList& searchPaths) {
    auto executable = [&](const QString& program) -> QString {
        if (program.isEmpty())
            return {};
        // A value containing "/" is checked as a file path and returned absolute; a bare name is
        // searched on the search paths.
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

} // namespace ProgramLookup
