#include "shell/MapFileLocation.h"

#include "platform/Paths.h"

#include <QFileInfo>

QString MapFileLocation::forFolder(const QString& mapFolder) {
    const QString setting = mapFolder.trimmed().isEmpty() ? Paths::programFolder() : Paths::join(mapFolder, {});
    const QFileInfo named(setting);
    if (named.isFile() && named.suffix().compare(QLatin1String("mcy"), Qt::CaseInsensitive) == 0)
        return named.absoluteFilePath();
    return Paths::dataFile(setting, QString::fromLatin1(FileName));
}
