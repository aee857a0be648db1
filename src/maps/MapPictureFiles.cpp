#include "maps/MapPictureFiles.h"

#include "maps/MapText.h"
#include "platform/Paths.h"
#include "platform/ProgramLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <cstdio>

namespace MapPictureFiles {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString PictureFolder(const QString& mapFolderSetting) {
    if (mapFolderSetting.trimmed().isEmpty())
        return Paths::programFolder();
    const QString folder = Paths::join(mapFolderSetting, {});
    const QFileInfo named(folder);
    if (named.isFile())
        return named.absolutePath();
    return folder;
}

QString TemplateName(int option) {
    static const char* const names[] = {"SmallBlankMap.bmp", "MediumBlankMap.bmp", "LargeBlankMap.bmp"};
    return QString::fromLatin1(names[qBound(0, option, 2)]);
}

QString TemplatePath(int option) {
    return Paths::programFile(TemplateName(option));
}

int FreeCopyNumber(const QString& folder) {
    const QDir dir(folder);
    for (int n = 1; n <= 99999; ++n) {
        if (!QFileInfo::exists(dir.filePath(MapText::TemplateCopyName(n))))
            return n;
    }
    return 0;
}

QString CopyTemplate(const QString& templatePath, const QString& folder, int from, QString* error) {
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The blank map %1 cannot be read.").arg(shown(templatePath));
        return {};
    }
    const QByteArray picture = source.readAll();
    const QDir dir(folder);
    for (int n = qMax(1, from); n <= 99999; ++n) {
        const QString path = dir.filePath(MapText::TemplateCopyName(n));
        QFile copy(path);
        if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (copy.write(picture) == picture.size() && copy.flush()) {
                copy.close();
                return path;
            }
            copy.close();
            copy.remove();
            *error = QStringLiteral("The new map %1 could not be written.").arg(shown(path));
            return {};
        }
        if (!QFileInfo::exists(path)) {
            *error = QStringLiteral("The new map %1 could not be made: %2").arg(shown(path), copy.errorString());
            return {};
        }
    }
    *error = QStringLiteral("The map folder %1 has no free map number left (cy2map00001.bmp to cy2map99999.bmp).")
                 .arg(shown(folder));
    return {};
}

void AllowLargePictures() {
    if (QImageReader::allocationLimit() > 0 && QImageReader::allocationLimit() < PictureMemoryLimitMB)
        QImageReader::setAllocationLimit(PictureMemoryLimitMB);
}

bool IsPicture(const QString& path) {
    AllowLargePictures();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return QFileInfo(path).isFile() && reader.canRead();
}

const QImage& PictureCache::load(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) {
        clear();
        m_state = State::Missing;
        return m_image;
    }
    const QDateTime modified = file.lastModified();
    if (path == m_path && modified == m_modified && file.size() == m_size && !m_image.isNull())
        return m_image;
    AllowLargePictures();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    m_image = reader.read();
    m_path = path;
    m_modified = modified;
    m_size = file.size();
    m_state = m_image.isNull() ? State::Unreadable : State::Loaded;
    m_readError = m_image.isNull() ? reader.errorString() : QString();
    return m_image;
}

void PictureCache::clear() {
    m_path.clear();
    m_size = -1;
    m_image = QImage();
    m_state = State::None;
    m_readError.clear();
}

const char* const PaintSettingKey = "Tools/PaintProgram";

QStringList PaintCandidates() {
    return {QStringLiteral("kolourpaint"), QStringLiteral("drawing"), QStringLiteral("mtpaint"),
            QStringLiteral("gimp")};
}

QString LocatePaintProgram() {
    return ProgramLookup::locate(ProgramLookup::configured(QString::fromLatin1(PaintSettingKey)), PaintCandidates());
}

QString WorkCopyPath(const QString& mapPath) {
    const QString suffix = QFileInfo(Paths::join(mapPath, {})).suffix();
    return Paths::programFile(QStringLiteral("EditMapKeyloomII") +
                              (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
}

namespace {

// Copies `from` to a new file beside `to` and renames it over `to`.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    const QString partial = to + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(from, partial)) {
        *error = QStringLiteral("%1 could not be copied to %2.").arg(shown(from), shown(partial));
        return false;
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(partial);
        *error = QStringLiteral("%1 could not be replaced.").arg(shown(to));
        return false;
    }
    return true;
}

} // namespace

bool MakeWorkCopy(const QString& mapPath, const QString& workCopy, QString* error) {
    const QString map = Paths::join(mapPath, {});
    if (!QFileInfo(map).isFile()) {
        *error = QStringLiteral("The map picture %1 cannot be found.").arg(shown(map));
        return false;
    }
    return replaceFile(map, workCopy, error);
}

bool StartPaintProgram(const QString& workCopy, QString* error) {
    const QString program = LocatePaintProgram();
    if (program.isEmpty()) {
        *error = QStringLiteral("No paint program was found. Name one under %1 in \"Keyloom II.ini\" of the program "
                                "folder, or install one of: %2.")
                     .arg(QString::fromLatin1(PaintSettingKey), PaintCandidates().join(QStringLiteral(", ")));
        return false;
    }
    if (!QProcess::startDetached(program, {workCopy})) {
        *error = QStringLiteral("The paint program %1 could not be started.").arg(shown(program));
        return false;
    }
    return true;
}

bool CommitWorkCopy(const QString& workCopy, const QString& mapPath, QString* error) {
    if (!IsPicture(workCopy)) {
        *error = QStringLiteral("The edited map %1 is not a picture the program can show; the map is unchanged.")
                     .arg(shown(workCopy));
        return false;
    }
    return replaceFile(workCopy, Paths::join(mapPath, {}), error);
}

} // namespace MapPictureFiles
