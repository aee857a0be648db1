/*
 * Finds, creates, reads and replaces the picture files of maps. A stored path that names no file
 * is resolved by MovedPicture, which falls back on byName and the ProgramFolderFiles lookups.
 * OwnPicture sends a path of another installation to this one's copy. A new map copies a blank
 * template under the first free numbered name, claimed by creating the file. Size checks from the
 * header alone (ReadPictureHeader, FitsToShow, LargestShownSize) decide whether PictureCache
 * decodes at all. The paint program's work copy is made by MakeWorkCopy and put back by
 * CommitWorkCopy, both writing through replaceFile.
 */
#include "maps/MapPictureFiles.h"

#include "maps/MapText.h"
#include "platform/Paths.h"
#include "platform/ProgramLookup.h"
#include "shell/ProgramFolderFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace MapPictureFiles {

namespace {

// Paths in messages use the platform's separators.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString PictureFolder(const QString& mapFolderSetting) {
    if (mapFolderSetting.trimmed().isEmpty())
        return Paths::programFolder();
    // A setting naming the map file itself (a file, not a folder) yields that file's folder; a
    // folder that does not exist is returned as it stands.
    const QString folder = Paths::join(mapFolderSetting, {});
    const QFileInfo named(folder);
    if (named.isFile())
        return named.absolutePath();
    return folder;
}

namespace {

// A path written by an installation on Windows: a drive letter or backslashes. It names no place on this system; the
// picture lay in that installation's map folder, whose maps came here with its data.
bool writtenOnWindows(const QString& stored) {
    // The test runs on the stored text before its backslashes are turned into slashes by the
    // caller.
    if (stored.contains(QLatin1Char('\\')))
        return true;
    // A drive letter must be an ASCII letter before a colon: "D:/plans/a.bmp" counts, while a name
    // starting with a non-ASCII letter and a colon does not.
    return stored.size() >= 2 && stored.at(1) == QLatin1Char(':') && stored.at(0).unicode() < 128 &&
           stored.at(0).isLetter();
}

} // namespace

namespace {

// The picture of the file name in the first of `folders` that holds one (the exact spelling first, then any case),
// never the stored path itself.
QString byName(const QString& name, const QString& stored, const QStringList& folders) {
    // Blank entries and folders that do not exist are skipped, so the order of `folders` alone
    // decides which match wins.
    for (const QString& folder : folders) {
        if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QString found = Paths::dataFile(folder, name);
        const QFileInfo info(found);
        // A match that is the stored file itself is skipped, so the result never names the path it
        // was given.
        if (info.isFile() && info.absoluteFilePath() != QFileInfo(stored).absoluteFilePath())
            return found;
    }
    return {};
}

} // namespace

QString MovedPicture(const QString& storedPath, const QStringList& mapFolders, const QStringList& ownFolders,
                     const QStringList& formerFolders) {
    // Backslashes become slashes only after the Windows test, which needs them; "C:\Maps\plan.bmp"
    // gives the name "plan.bmp".
    QString stored = storedPath.trimmed();
    const bool fromWindows = writtenOnWindows(stored);
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = stored.mid(stored.lastIndexOf(QLatin1Char('/')) + 1);
    // A path ending in a separator, ".", ".." or one that already names a file has nothing to look
    // for.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || QFileInfo(stored).isFile())
        return {};
    // Such a path is looked for in the map folders first, then in this installation's folders.
    if (fromWindows)
        return byName(name, stored, mapFolders + ownFolders);
    // A path of this system: inside this installation's folders its file is first looked for under another case of its
    // name; out of a program folder that moved or was copied away, at the same place in this one.
    for (const QString& folder : ownFolders) {
        // Only the first own folder holding the path is tried; the break below stops the loop even
        // when no other case of the name is there.
        if (folder.trimmed().isEmpty() || !ProgramFolderFiles::isWithin(stored, folder))
            continue;
        // The same folder as the stored path, under another spelling of its name.
        const QString found = Paths::dataFile(QFileInfo(stored).absolutePath(), name);
        if (QFileInfo(found).isFile())
            return found;
        break;
    }
    if (const QString samePlace = ProgramFolderFiles::InMovedProgramFolder(stored, ownFolders, formerFolders);
        !samePlace.isEmpty())
        return samePlace;
    // Wherever the path lay, the data's pictures are kept with its map file: the one of its file name there.
    return byName(name, stored, mapFolders);
}

QString OwnPicture(const QString& storedPath, const QStringList& mapFolders, const QStringList& ownFolders,
                   const QStringList& formerFolders) {
    // A blank stored path has no picture to find.
    const QString stored = Paths::join(storedPath.trimmed(), {});
    if (stored.isEmpty())
        return {};
    // MovedPicture gets the path untrimmed, as it trims it itself.
    if (!QFileInfo(stored).isFile())
        return MovedPicture(storedPath, mapFolders, ownFolders, formerFolders);
    // An existing file stays where it is unless it lies in another installation; `own` is then its
    // place under one of `ownFolders`.
    return ProgramFolderFiles::InAnotherInstallation(stored, ownFolders).own;
}

QString TemplateName(int option) {
    static const char* const names[] = {"SmallBlankMap.bmp", "MediumBlankMap.bmp", "LargeBlankMap.bmp"};
    // Options out of range are clamped: 5 gives the large map, -1 the small one.
    return QString::fromLatin1(names[qBound(0, option, 2)]);
}

QString TemplatePath(int option) {
    return Paths::programFile(TemplateName(option));
}

int FreeCopyNumber(const QString& folder) {
    const QDir dir(folder);
    // Only existence is checked here; CopyTemplate claims its name by creating the file.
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
    // The template is read once, however many numbers are then tried.
    const QByteArray picture = source.readAll();
    const QDir dir(folder);
    // A `from` below 1 starts at 1.
    for (int n = qMax(1, from); n <= 99999; ++n) {
        const QString path = dir.filePath(MapText::TemplateCopyName(n));
        QFile copy(path);
        // NewOnly fails when the name exists, so two writers racing for one number cannot both get
        // it.
        if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A short write or failed flush removes the partial copy rather than leaving a broken
            // map under a claimed number.
            if (copy.write(picture) == picture.size() && copy.flush()) {
                copy.close();
                return path;
            }
            copy.close();
            copy.remove();
            *error = QStringLiteral("The new map %1 could not be written.").arg(shown(path));
            return {};
        }
        // The open failed on a name that is still free: a real error such as no permission, so no
        // further numbers are tried.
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
    // A limit of 0 means no limit in Qt and is left alone, as is any limit already at 512 or
    // above.
    if (QImageReader::allocationLimit() > 0 && QImageReader::allocationLimit() < PictureMemoryLimitMB)
        QImageReader::setAllocationLimit(PictureMemoryLimitMB);
}

namespace {

qint64 decodedBytes(QSize size, int bitsPerPixel) {
    // Each row is padded to a whole 32-bit word. For 10000 x 10000 at 32 bits: (320000 + 31) / 32
    // * 4 = 40000 bytes a row, 400000000 bytes in all, about 381 MB.
    const qint64 bits = std::max(32, bitsPerPixel);
    const qint64 bytesPerLine = (qint64(size.width()) * bits + 31) / 32 * 4;
    return bytesPerLine * size.height();
}

} // namespace

bool FitsToShow(QSize size, int bitsPerPixel, int limitMB) {
    if (size.isEmpty())
        return true;
    return decodedBytes(size, bitsPerPixel) <= qint64(limitMB) * 1024 * 1024;
}

QSize LargestShownSize(QSize size, int bitsPerPixel, int limitMB) {
    if (size.isEmpty() || FitsToShow(size, bitsPerPixel, limitMB))
        return size;
    // Both sides shrink by the square root of the memory ratio. For 9933 x 14043 at 32 bits,
    // 557956476 bytes against 536870912, the scale is about 0.98092, giving height 13775 and width
    // 9743.
    const double scale = std::sqrt(double(qint64(limitMB) * 1024 * 1024) / double(decodedBytes(size, bitsPerPixel)));
    int height = std::max(1, int(size.height() * scale));
    auto widthFor = [&](int h) { return std::max(1, int(qint64(size.width()) * h / size.height())); };
    // Truncation and row padding can leave the scaled size just over the limit, so the height
    // steps down until it fits; 9743 x 13775 takes 536839300 bytes and fits at once.
    while (height > 1 && !FitsToShow(QSize(widthFor(height), height), bitsPerPixel, limitMB))
        --height;
    return QSize(widthFor(height), height);
}

PictureHeader ReadPictureHeader(const QString& path) {
    PictureHeader header;
    if (!QFileInfo(path).isFile())
        return header;
    // The limit is raised first so the reader does not refuse a large file before its header is
    // read.
    AllowLargePictures();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // canRead reads only the header, so even a huge picture is judged without being decoded.
    header.isPicture = reader.canRead();
    if (!header.isPicture)
        return header;
    header.size = reader.size();
    const QImage::Format format = reader.imageFormat();
    // An unknown format keeps the default of 32 bits a pixel.
    if (format > QImage::Format_Invalid && format < QImage::NImageFormats)
        header.bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    // A size the header does not give is never reported as too large.
    header.tooLarge = header.size.isValid() && !FitsToShow(header.size, header.bitsPerPixel);
    return header;
}

QString TooLargeText(const PictureHeader& header) {
    const QSize largest = LargestShownSize(header.size, header.bitsPerPixel);
    return QStringLiteral("It is %1 x %2 pixels: too large to show. The largest picture of these proportions that can "
                          "be shown is %3 x %4 pixels.")
        .arg(header.size.width())
        .arg(header.size.height())
        .arg(largest.width())
        .arg(largest.height());
}

const QImage& PictureCache::load(const QString& path) {
    const QFileInfo file(path);
    // A missing file resets the whole cache, so a file that comes back later is read afresh.
    if (path.isEmpty() || !file.isFile()) {
        clear();
        m_state = State::Missing;
        return m_image;
    }
    const QDateTime modified = file.lastModified();
    // Only a decoded picture is reused; an unreadable or too-large one is read again on every
    // call, so a repaired file shows without a restart.
    if (path == m_path && modified == m_modified && file.size() == m_size && !m_image.isNull())
        return m_image;
    m_path = path;
    m_modified = modified;
    m_size = file.size();
    const PictureHeader header = ReadPictureHeader(path);
    // A too-large picture is refused from its header and never decoded.
    if (header.tooLarge) {
        m_image = QImage();
        m_state = State::Unreadable;
        m_readError = TooLargeText(header) + QStringLiteral(" Save the picture smaller.");
        return m_image;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    m_image = reader.read();
    m_state = m_image.isNull() ? State::Unreadable : State::Loaded;
    m_readError.clear();
    if (m_image.isNull())
        m_readError = QStringLiteral("Its file could not be read (%1). Check the picture file.")
                          .arg(reader.errorString().trimmed());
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
    // The order here is the order the candidates are tried in.
    return {QStringLiteral("kolourpaint"), QStringLiteral("drawing"), QStringLiteral("mtpaint"),
            QStringLiteral("gimp")};
}

QString LocatePaintProgram() {
    return ProgramLookup::locate(ProgramLookup::configured(QString::fromLatin1(PaintSettingKey)), PaintCandidates());
}

QString WorkCopyPath(const QString& mapPath) {
    const QString suffix = QFileInfo(Paths::join(mapPath, {})).suffix();
    // The work copy keeps the map's extension: "plan.png" gives "EditMapKeyloomII.png" in the
    // program folder; a name without one gives no dot.
    return Paths::programFile(QStringLiteral("EditMapKeyloomII") +
                              (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
}

namespace {

// Copies `from` to a new file beside `to` and renames it over `to`.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    const QString partial = to + QStringLiteral(".partial");
    // QFile::copy never overwrites, so a partial file left by an earlier failure is removed first.
    QFile::remove(partial);
    if (!QFile::copy(from, partial)) {
        *error = QStringLiteral("%1 could not be copied to %2.").arg(shown(from), shown(partial));
        return false;
    }
    // std::rename replaces an existing target, which QFile::rename does not; on POSIX the target
    // is swapped whole, so readers see the old file or the new one.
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
    // The work copy is passed as an argument, not through a shell, so spaces or quotes in its path
    // need no escaping.
    if (!QProcess::startDetached(program, {workCopy})) {
        *error = QStringLiteral("The paint program %1 could not be started.").arg(shown(program));
        return false;
    }
    return true;
}

bool CommitWorkCopy(const QString& workCopy, const QString& mapPath, QString* error) {
    // The edit is checked from its header before it replaces the map; a file that is no picture or
    // too large leaves the map as it was.
    const PictureHeader header = ReadPictureHeader(workCopy);
    if (!header.isPicture) {
        *error = QStringLiteral("The edited map %1 is not a picture the program can show; the map is unchanged.")
                     .arg(shown(workCopy));
        return false;
    }
    if (header.tooLarge) {
        *error = QStringLiteral("The edited map %1 cannot be shown. %2 The map is unchanged.")
                     .arg(shown(workCopy), TooLargeText(header));
        return false;
    }
    return replaceFile(workCopy, Paths::join(mapPath, {}), error);
}

} // namespace MapPictureFiles
