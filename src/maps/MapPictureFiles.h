#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The picture files of the maps: the blank templates of the program folder and their numbered copies in the map
// folder, the reading of a map's picture, and the work copy that the paint program edits.
namespace MapPictureFiles {

// The folder new map pictures go to for the map folder setting: the folder it names (the folder of the map file when
// it names that file); the program folder when it is empty.
QString PictureFolder(const QString& mapFolderSetting);

// Where a map's picture is when it is not at its stored path. `mapFolders`: the map folder in use (the folder of the
// map file in use, then the folder the map folder setting names), where the data's pictures are kept; `ownFolders`:
// every folder of this installation's pictures (the map folders and the program folder). A path written on Windows by
// an older installation (a drive letter or backslashes) named that installation's map folder, whose maps came here
// with its data: its picture is the one of the same file name in the first of `ownFolders` that holds one (the exact
// spelling first, then any case). A path of this system inside one of `ownFolders` is first looked for under another
// case of its name; one inside a program folder that moved or was copied away (one this installation was in before,
// `formerFolders`, or another installation's) at the same place under one of `ownFolders`. Any missing picture is then
// the one of its file name in the map folder in use, as data shared or moved with its pictures keeps them there.
// Empty when the stored path names a file or the picture is in none of these places: it is missing.
QString MovedPicture(const QString& storedPath, const QStringList& mapFolders, const QStringList& ownFolders,
                     const QStringList& formerFolders);

// Where this installation has the picture of a map row: pictures follow their map file into a copied or moved program
// folder. A stored path inside one of `ownFolders` (the map folder, the folder of the map file in use, the program
// folder) is the picture. One inside another installation (a folder above it holds a settings file Sysinfo.cyx), as the
// rows of a copied program folder still name the original's pictures, is the picture at the same place under one of
// `ownFolders` where there is one; a stored path that names no file is looked for as MovedPicture() does. Empty when
// the stored path is the one to use.
QString OwnPicture(const QString& storedPath, const QStringList& mapFolders, const QStringList& ownFolders,
                   const QStringList& formerFolders);

// The blank template of a new-map option: 0 small (500 x 400), 1 medium (1000 x 800), 2 large (1500 x 1200).
QString TemplateName(int option);
QString TemplatePath(int option);

// The smallest number 1..99999 whose copy name ("cy2map" + five digits + ".bmp") is free in the folder; 0 when all
// are taken.
int FreeCopyNumber(const QString& folder);
// Copies the template into the folder under the first free number from `from` on. The name is taken by creating the
// file, so two workstations never share one. Returns the copy's path, or empty with `error` naming the file.
QString CopyTemplate(const QString& templatePath, const QString& folder, int from, QString* error);

// The most memory, in megabytes, one decoded map picture may take: a plan of 10000 x 10000 pixels at four bytes a
// pixel (381 MB) with some room; Qt's own default (256 MB) refuses a 300 dpi scan of an A2 plan.
constexpr int PictureMemoryLimitMB = 512;
// Lets the image reader decode pictures up to PictureMemoryLimitMB (never lowers a higher limit).
void AllowLargePictures();

// Whether a picture of `size` fits `limitMB` once decoded at `bitsPerPixel`. A pixel counts at least 32 bits, so
// that whatever form the reader decodes a picture in (1 to 32 bits a pixel, or more), a picture that fits here is
// never refused by the reader's own allocation limit at the same figure.
bool FitsToShow(QSize size, int bitsPerPixel, int limitMB = PictureMemoryLimitMB);
// The largest size of the same proportions as `size` that fits `limitMB` at `bitsPerPixel`.
QSize LargestShownSize(QSize size, int bitsPerPixel, int limitMB = PictureMemoryLimitMB);

// What the header of a picture file tells before it is decoded.
struct PictureHeader {
    bool isPicture = false; // a file the image reader can read (BMP, PNG, JPEG ...)
    QSize size;             // its size in pixels, invalid when the header does not give it
    int bitsPerPixel = 32;  // the bits a pixel takes once decoded
    bool tooLarge = false;  // it does not fit PictureMemoryLimitMB once decoded
};
PictureHeader ReadPictureHeader(const QString& path);
// Why a picture too large to show cannot be shown, in whole sentences: its size, and the largest size of its
// proportions that can be shown ("It is 9933 x 14043 pixels: too large to show. The largest picture of these
// proportions that can be shown is 9743 x 13775 pixels.").
QString TooLargeText(const PictureHeader& header);

// The picture of the map shown, read again only when its file changed.
class PictureCache {
public:
    enum class State { None, Loaded, Missing, Unreadable };
    // The picture at path, or a null image when there is no such file (Missing) or it cannot be shown (Unreadable,
    // with the reason and what to do in readError(), in whole sentences). A picture too large to show is found so
    // from its header, without decoding it.
    const QImage& load(const QString& path);
    void clear();
    State state() const { return m_state; }
    QString readError() const { return m_readError; }

private:
    QString m_path;
    QDateTime m_modified;
    qint64 m_size = -1;
    QImage m_image;
    State m_state = State::None;
    QString m_readError;
};

// The paint program: the one the settings file names under Tools/PaintProgram, else the first of these found on PATH.
extern const char* const PaintSettingKey;
QStringList PaintCandidates();
QString LocatePaintProgram();

// The work copy of a map picture: "EditMapKeyloomII" with the map's extension, in the program folder.
QString WorkCopyPath(const QString& mapPath);
// Copies the map's picture over the work copy.
bool MakeWorkCopy(const QString& mapPath, const QString& workCopy, QString* error);
// Starts the paint program on the work copy as a process of its own (argument list, no shell).
bool StartPaintProgram(const QString& workCopy, QString* error);
// Puts the work copy in place of the map's picture: only a work copy that loads as a picture, written beside the
// map and renamed over it, so the map is never left half written.
bool CommitWorkCopy(const QString& workCopy, const QString& mapPath, QString* error);

} // namespace MapPictureFiles
