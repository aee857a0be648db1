/*
 * A folder chooser with a drive list and a folder tree. The drive list holds the roots of the
 * mounted volumes and drives, and the tree shows the folders of the chosen drive from a
 * QFileSystemModel. ShowFolder picks the drive that holds a path, roots the tree there and records
 * the path in m_revealing. revealShownFolder then opens the tree down to that path, and it runs
 * again on each directoryLoaded signal, because the model reads folders in the background. A click
 * in the tree or a new drive clears m_revealing, so later reads no longer move the selection. New
 * makes a folder inside the shown one and then shows it; OK writes the shown folder into
 * frmNetwork's txtMapPath and unloads this window.
 */
#include "shell/frmDrive.h"

#include "common/SharedState.h"
#include "platform/ListPick.h"
#include "platform/Messages.h"
#include "shell/DataLocationChecks.h"
#include "shell/ReturnToWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

namespace {

// The roots of the mounted volumes: this system's drives.
QStringList driveRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or not ready are skipped, and a root already listed is not
        // added twice.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    // Drives from QDir::drives that are not yet listed are added, so each root appears once.
    for (const QFileInfo& drive : QDir::drives()) {
        if (!roots.contains(drive.absolutePath()))
            roots << drive.absolutePath();
    }
    // Sorting gives the drive list the same order on every load.
    roots.sort();
    return roots;
}

// The drive that holds `folder`: the root with the longest match.
QString driveOf(const QString& folder, const QStringList& roots) {
    QString best;
    for (const QString& root : roots) {
        // The trailing slash makes a match end at a folder boundary: root "/mnt/data" becomes
        // "/mnt/data/", so "/mnt/database" does not match it, while "/" is used as it is.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        // For "/mnt/data/maps", both "/" and "/mnt/data" match; "/mnt/data" is longer, so it wins.
        if ((folder == root || folder.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    // When no root matches, the first root is used; with no roots at all, the result is empty.
    return best.isEmpty() && !roots.isEmpty() ? roots.first() : best;
}

} // namespace

frmDrive::frmDrive() {
    setWindowTitle(QStringLiteral("Select Default Map Folder"));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    m_folders = new QFileSystemModel(this);
    // Only folders are listed, without "." and "..", and drives appear at the top level.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path roots the model above every drive, so index() can resolve a folder on any
    // of them.
    m_folders->setRootPath(QString());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(m_folders);
    Dir1->setHeaderHidden(true);
    // Only the name column stays visible; the other model columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        Dir1->hideColumn(column);
    cmdNew = new QPushButton(QStringLiteral("New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdNew->setToolTip(QStringLiteral("Creates a new folder within the current folder."));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Returns to Network Settings."));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Drive1, 0, 0, 1, 2);
    grid->addWidget(Dir1, 1, 0, 1, 2);
    grid->addWidget(cmdNew, 2, 0);
    grid->addWidget(cmdOK, 2, 1);
    resize(360, 380);

    // When the folder being revealed, or a folder above it, has finished loading, its children now
    // exist, so the reveal is tried again.
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const QString prefix = loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
        if (!m_revealing.isEmpty() && (m_revealing == loaded || m_revealing.startsWith(prefix)))
            revealShownFolder();
    });
    // A click means the user chose a folder, so later loads must not move the selection.
    connect(Dir1, &QTreeView::clicked, this, [this] { m_revealing.clear(); });
    OnListPick(Drive1, this, [this](int) { Drive1_Change(); });
    connect(cmdNew, &QPushButton::clicked, this, &frmDrive::cmdNew_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmDrive::cmdOK_Click);
}

// The list is refilled on each load, so drives mounted since the last showing appear.
void frmDrive::Form_Load() {
    Drive1->clear();
    Drive1->addItems(driveRoots());
    // The folder list starts at the program's current folder.
    ShowFolder(QDir::currentPath());
}

void frmDrive::ShowFolder(const QString& folder) {
    // A relative path or one with ".." becomes an absolute clean path, so it compares as text with
    // the roots and the model's paths.
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QString drive = driveOf(clean, driveRoots());
    // findText gives -1 when the drive is not listed, for example when driveOf returned empty; the
    // drive list is then left as it is.
    const int driveIndex = Drive1->findText(drive);
    if (driveIndex >= 0)
        Drive1->setCurrentIndex(driveIndex);
    Dir1->setRootIndex(m_folders->index(drive));
    // This is set after the drive switch, so if that switch runs Drive1_Change, its clearing
    // happens first.
    m_revealing = clean;
    revealShownFolder();
}

void frmDrive::revealShownFolder() {
    // An invalid index changes nothing; a later directoryLoaded tries again while m_revealing
    // still holds the folder.
    const QModelIndex shown = m_folders->index(m_revealing);
    if (!shown.isValid())
        return;
    // Every folder above it is opened, or the folder stays hidden inside a closed one at the top of the drive.
    for (QModelIndex above = shown.parent(); above.isValid(); above = above.parent())
        Dir1->expand(above);
    Dir1->setCurrentIndex(shown);
    Dir1->expand(shown);
    Dir1->scrollTo(shown, QAbstractItemView::PositionAtCenter);
    // Scrolled again once the list has laid out the lines just read.
    QTimer::singleShot(0, Dir1, [this, shown = QPersistentModelIndex(shown)] {
        if (shown.isValid() && Dir1->currentIndex() == shown)
            Dir1->scrollTo(shown, QAbstractItemView::PositionAtCenter);
    });
}

// With no current item, the result is the drive text itself, for example "C:/".
QString frmDrive::ShownFolder() const {
    const QModelIndex current = Dir1->currentIndex();
    if (current.isValid())
        return QDir::cleanPath(m_folders->filePath(current));
    return QDir::cleanPath(Drive1->currentText());
}

void frmDrive::Drive1_Change() {
    m_revealing.clear();
    const QString drive = Drive1->currentText();
    Dir1->setRootIndex(m_folders->index(drive));
    // Selecting the drive root makes ShownFolder return the drive until a folder is clicked.
    Dir1->setCurrentIndex(m_folders->index(drive));
}

void frmDrive::cmdNew_Click() {
    bool accepted = false;
    const QString answer = Messages::input(QStringLiteral("Type the New Folder Name"),
                                           QStringLiteral("Create New Folder"), QStringLiteral("Maps"), &accepted);
    // The typed answer is stored in MsgAnswerText, or an empty string when the box is cancelled.
    Shared().MsgAnswerText = accepted ? answer : QString();
    if (!accepted)
        return;
    if (const QString problem = DataLocationChecks::newFolderName(answer); !problem.isEmpty()) {
        Messages::show(problem, QStringLiteral("Create New Folder"), Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
        return;
    }
    const QDir parent(ShownFolder());
    // The trimmed name is used both for the path that is checked and for mkdir, so the two always
    // agree.
    const QString name = answer.trimmed();
    const QString created = QDir::cleanPath(parent.filePath(name));
    // An existing folder is shown after the message; an existing file with that name stops here.
    if (QFileInfo::exists(created)) {
        Messages::show(QStringLiteral("The folder %1 already exists.").arg(QDir::toNativeSeparators(created)),
                       QStringLiteral("Create New Folder"), Messages::Buttons::Ok, Messages::Icon::Information);
        if (!QFileInfo(created).isDir())
            return;
    } else if (!parent.mkdir(name)) {
        Messages::show(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(created)),
                       QStringLiteral("Create New Folder"), Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    }
    // Making the new folder the process's current folder means the next Form_Load starts in it.
    QDir::setCurrent(created);
    ShowFolder(created);
}

void frmDrive::cmdOK_Click() {
    // The text goes in only when frmNetwork and its txtMapPath box exist; this window is unloaded
    // either way.
    if (QWidget* settings = WindowRegistry::instance().window(QStringLiteral("frmNetwork"))) {
        if (auto* box = settings->findChild<QLineEdit*>(QStringLiteral("txtMapPath")))
            box->setText(QDir::toNativeSeparators(ShownFolder()));
    }
    WindowRegistry::instance().unload(objectName());
}

void frmDrive::Form_Unload(bool& cancel) {
    // cancel is never set, so the unload always goes ahead.
    Q_UNUSED(cancel);
    ReturnToWindow(QStringLiteral("frmNetwork"));
}
