/*
 * Resolves where the program's files are: a folder set through setProgramFolder() is kept in one
 * static string and replaces the executable's folder until resetProgramFolder() clears it. join()
 * turns backslash tails into clean paths, and dataFile() builds on it to find an existing file
 * whatever its letter case.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& overriddenFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString Paths::programFolder() {
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    return QCoreApplication::applicationDirPath();
}

void Paths::setProgramFolder(const QString& folder) {
    overriddenFolder() = QDir::cleanPath(folder);
}

void Paths::resetProgramFolder() {
    overriddenFolder().clear();
}

QString Paths::join(const QString& folder, const QString& tail) {
    QString relative = tail;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading separator would leave a doubled one after the folder, so "\Sysinfo.cyx" is cut to
    // "Sysinfo.cyx" before joining.
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    if (folder.isEmpty())
        return QDir::cleanPath(relative);
    if (relative.isEmpty())
        return QDir::cleanPath(folder);
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

QString Paths::dataFile(const QString& folder, const QString& name) {
    const QString canonical = join(folder, name);
    if (QFileInfo::exists(canonical))
        return canonical;
    const QFileInfo wanted(canonical);
    const QDir dir = wanted.dir();
    // Reached only when the exact spelling is missing; the entries are listed in QDir's name
    // order, and the first one that matches ignoring case is taken.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return canonical;
}

QString Paths::programFile(const QString& name) {
    return dataFile(programFolder(), name);
}
