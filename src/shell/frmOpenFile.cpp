#include "shell/frmOpenFile.h"

#include "common/DataChanges.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/Paths.h"
#include "platform/PlainText.h"
#include "platform/WaitCursor.h"
#include "shell/CloseDown.h"
#include "shell/DataLocationChecks.h"
#include "shell/KeySystemCatalog.h"
#include "shell/MapFileLocation.h"
#include "shell/ProgramFolderFiles.h"
#include "shell/ScreenPlacement.h"

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int SystemIDRole = Qt::UserRole;
const char* const MainPage = "frmMain";
const char* const NewSystemWindow = "frmCreateFile";

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

frmOpenFile::frmOpenFile() {
    setWindowTitle(QStringLiteral("Keyloom II - Open File"));

    Label1 =
        new QLabel(QStringLiteral("Select the Key System you wish to access   Then click on Open or Delete"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lstSystemFiles = new QListWidget(this);
    lstSystemFiles->setObjectName(QStringLiteral("lstSystemFiles"));
    lstSystemFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdNew = new QPushButton(QStringLiteral("&New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(lstSystemFiles, 1, 0, 4, 1);
    grid->addWidget(cmdOpen, 1, 1);
    grid->addWidget(cmdNew, 2, 1);
    grid->addWidget(cmdDelete, 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);
    setTabOrder(lstSystemFiles, cmdDelete);
    setTabOrder(cmdDelete, cmdOpen);
    setTabOrder(cmdOpen, cmdNew);
    lstSystemFiles->setMinimumSize(300, 200);

    connect(cmdOpen, &QPushButton::clicked, this, &frmOpenFile::OpenKeySystem);
    connect(cmdNew, &QPushButton::clicked, this, &frmOpenFile::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmOpenFile::cmdDelete_Click);
    connect(lstSystemFiles, &QListWidget::itemDoubleClicked, this, [this] { OpenKeySystem(); });
    lstSystemFiles->installEventFilter(this);
    // A system created or deleted while the chooser is loaded (shown or waiting hidden) is listed as the file holds it.
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, [this](ChangedRows rows) {
        if (rows.testFlag(ChangedRow::Systems))
            RefreshSystemList();
    });
}

void frmOpenFile::Form_Load() {
    SharedState& shared = Shared();
    HelpAccess::setContext(this, 430);
    shared.ChooserHandOver = false;
    PlaceOnFreeScreen(this, 4);

    cmdNew->setEnabled(shared.PermCreateSystem);
    cmdDelete->setEnabled(shared.PermCreateSystem);
    cmdOpen->setEnabled(true);

    if (shared.KeySystemDB) {
        shared.SystemListSQL = KeySystemTable::Table;
        shared.SystemListRS.open(*shared.KeySystemDB, KeySystemTable::Table);
    }
    m_listJustFilled = true;
    if (!FillSystemList()) {
        // No system yet: the new key-system window takes over.
        ShowNewSystemWindow();
        WaitCursor::restoreNormal();
        return;
    }
    shared.CurrentPage = 1;
}

void frmOpenFile::Form_Activate() {
    Shared().CurrentPosition = 0;
    // Each showing lists the systems the file holds now: another workstation may have added or removed one.
    if (!m_listJustFilled)
        RefreshSystemList();
    m_listJustFilled = false;
}

void frmOpenFile::RefreshSystemList() {
    const int kept = SelectedSystemID();
    if (!FillSystemList(true) || kept < 0)
        return;
    for (int row = 0; row < lstSystemFiles->count(); ++row) {
        if (lstSystemFiles->item(row)->data(SystemIDRole).toInt() == kept) {
            lstSystemFiles->setCurrentRow(row);
            return;
        }
    }
}

void frmOpenFile::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    // Closed by the operator rather than left for another window: the program ends.
    if (!Shared().ChooserHandOver)
        CloseDown::run();
}

bool frmOpenFile::FillSystemList(bool quiet) {
    SharedState& shared = Shared();
    if (!shared.KeySystemDB) {
        lstSystemFiles->clear();
        return false;
    }
    QString error;
    const QVector<KeySystemEntry> systems = ListKeySystems(*shared.KeySystemDB, &error);
    if (!error.isEmpty()) {
        // A file that cannot be read just now (held at another workstation) is not a file without systems. A list
        // read again only to be fresh stays as it is, without a message.
        if (!quiet) {
            lstSystemFiles->clear();
            Messages::show(error, {}, Messages::Buttons::Ok, Messages::Icon::Critical);
        }
        return true;
    }
    lstSystemFiles->clear();
    for (const KeySystemEntry& system : systems) {
        auto* item = new QListWidgetItem(WithoutDirectionControls(system.name), lstSystemFiles);
        item->setData(SystemIDRole, system.systemID);
        // Systems of the same name are told apart by their number and address.
        QString tip = QStringLiteral("System %1").arg(system.systemID);
        if (!system.address.trimmed().isEmpty())
            tip += QStringLiteral(" - ") + system.address.trimmed();
        item->setToolTip(PlainToolTip(tip));
    }
    if (systems.isEmpty())
        return false;
    lstSystemFiles->setCurrentRow(0);
    return true;
}

bool frmOpenFile::ShowNewSystemWindow() {
    Shared().ChooserHandOver = true;
    if (!WindowRegistry::instance().show(QString::fromLatin1(NewSystemWindow))) {
        Shared().ChooserHandOver = false;
        return false;
    }
    WindowRegistry::instance().unload(objectName());
    return true;
}

int frmOpenFile::SelectedSystemID() const {
    const QListWidgetItem* item = lstSystemFiles->currentItem();
    return item && item->isSelected() ? item->data(SystemIDRole).toInt() : -1;
}

void frmOpenFile::StayOpen() {
    Shared().ChooserHandOver = false;
    WindowRegistry::instance().show(objectName());
}

void frmOpenFile::OpenKeySystem() {
    const int systemID = SelectedSystemID();
    if (systemID < 0)
        return;
    SharedState& shared = Shared();
    if (!shared.KeySystemDB)
        return;
    WaitCursor wait;
    shared.ChooserHandOver = true;
    hide();

    // The chosen entry's own row: two systems may share a name.
    using K = KeySystemTable;
    QSqlQuery row =
        shared.KeySystemDB->select(QStringLiteral("SELECT \"%1\", \"%2\", \"%3\" FROM \"%4\" WHERE \"%1\" = ?")
                                       .arg(K::SystemID, K::MapFileID, K::MapFile, K::Table),
                                   {systemID});
    if (!row.isActive()) {
        WaitCursor::restoreNormal();
        Messages::show(shared.KeySystemDB->failureMessage(QStringLiteral("The key system cannot be opened")), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        StayOpen();
        return;
    }
    if (!row.next()) {
        const QString name = lstSystemFiles->currentItem()->text();
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("The key system \"%1\" is no longer in the key-system file. It may have been "
                                      "removed at another workstation.")
                           .arg(name),
                       {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        if (!FillSystemList()) {
            ShowNewSystemWindow();
            return;
        }
        StayOpen();
        return;
    }
    if (systemID == 0) {
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("This key system has no system number and cannot be opened."), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        StayOpen();
        return;
    }

    shared.CurrentSystemID = systemID;
    DataChanges::systemOpened(systemID);
    // A map file chosen for the system in the map files window serves it (this installation's copy of it, where the
    // choice came with a copied program folder); otherwise the one of the map folder.
    const QString chosenMapFile = row.value(2).toString().trimmed();
    QString otherInstallation;
    shared.MapFilePath =
        MapFileLocation::forSystem(chosenMapFile, shared.MapFolder, shared.KeySystemPath, &otherInstallation);
    const int mapFileID = row.value(1).toInt();
    row.finish(); // no read left open on the key-system file while the main page loads
    shared.MapFileSystemID = QString::number(mapFileID == 0 ? systemID : mapFileID);

    // The system opens without maps when its map file cannot be opened; the main page then has none to show.
    shared.MapRS.close();
    shared.MapDB.reset();
    QString why;
    // A folder where the map file belongs is said to be one, as a key-system file location is.
    why = DataLocationChecks::folderGivenAsMapFile(shared.MapFilePath);
    if (why.isEmpty())
        shared.MapDB = Database::open(shared.MapFilePath, &why);
    if (!shared.MapDB) {
        WaitCursor::restoreNormal();
        // The place named is where this map file comes from: the system's own choice, or the map folder.
        const QString where = chosenMapFile.isEmpty()
                                  ? QStringLiteral("The map folder is set under Edit - Network Settings.")
                                  : QStringLiteral("The system's map file is chosen under Assignments - Map Files.");
        Messages::show(why + QStringLiteral("\nThe key system opens without its maps. ") + where, {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        WaitCursor::show();
    } else if (!otherInstallation.isEmpty()) {
        WaitCursor::restoreNormal();
        Messages::show(
            QStringLiteral("The maps of this key system are kept in %1, a map file of the installation in "
                           "%2, which this installation has no copy of. Changes to these maps and to "
                           "doors on them are made there.\nThe system's map file is chosen under "
                           "Assignments - Map Files.")
                .arg(QDir::toNativeSeparators(shared.MapFilePath), QDir::toNativeSeparators(otherInstallation)),
            {}, Messages::Buttons::Ok, Messages::Icon::Information);
        WaitCursor::show();
    }

    WindowRegistry& registry = WindowRegistry::instance();
    if (!registry.show(QString::fromLatin1(MainPage))) {
        StayOpen();
        return;
    }
    registry.unload(objectName());
}

void frmOpenFile::cmdNew_Click() {
    if (!Shared().PermCreateSystem) {
        WaitCursor::restoreNormal();
        return;
    }
    ShowNewSystemWindow();
}

void frmOpenFile::cmdDelete_Click() {
    SharedState& shared = Shared();
    const int systemID = SelectedSystemID();
    if (!shared.PermCreateSystem || systemID < 0 || !shared.KeySystemDB)
        return;
    const QString name = lstSystemFiles->currentItem()->text();
    if (Messages::askBeforeDeleting(
            QStringLiteral("Are you sure you want to delete the key system \"%1\" with all its keys, key "
                           "users, doors and maps? This cannot be undone.")
                .arg(name),
            {}, Messages::Icon::Question) != Messages::Answer::Yes)
        return;

    QStringList mapFiles{MapFileLocation::forFolder(shared.MapFolder)};
    using K = KeySystemTable;
    const QString ownMapFile =
        shared.KeySystemDB
            ->scalar(
                QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(K::MapFile, K::Table, K::SystemID),
                {systemID})
            .toString()
            .trimmed();
    // The maps of the system go with it from its own map file, never from another installation's file that a copied
    // program folder still names: the installation the file belongs to keeps them.
    QString otherInstallation;
    const QString systemMapFile =
        MapFileLocation::forSystem(ownMapFile, shared.MapFolder, shared.KeySystemPath, &otherInstallation);
    if (!ownMapFile.isEmpty() && otherInstallation.isEmpty())
        mapFiles << systemMapFile;
    // A map file that another installation, with key systems of its own, also keeps its maps in tells their maps from
    // these only by system number: the operator is told before anything is deleted, and No leaves that file as it is.
    for (auto file = mapFiles.begin(); file != mapFiles.end();) {
        const QString other =
            ProgramFolderFiles::InstallationSharingMapFile(*file, shared.KeySystemPath, shared.KeySystemPath);
        if (other.isEmpty() || MapsOfSystemIn(*file, systemID) == 0) {
            ++file;
            continue;
        }
        const Messages::Answer answer = Messages::askBeforeDeleting(
            QStringLiteral("The maps of the key system \"%1\" are kept in the map file %2, which the installation in "
                           "%3 also uses for key systems of its own. The map file tells their maps only by system "
                           "number: its maps of number %4 may be that installation's.\nDelete the maps of number %4 "
                           "from that map file too?\nNo deletes the key system and leaves that map file as it is.")
                .arg(name, QDir::toNativeSeparators(*file), QDir::toNativeSeparators(other))
                .arg(systemID),
            {}, Messages::Icon::Question);
        file = answer == Messages::Answer::Yes ? file + 1 : mapFiles.erase(file);
    }

    QString error;
    bool deleted = false;
    {
        WaitCursor wait;
        deleted = DeleteKeySystem(*shared.KeySystemDB, systemID, mapFiles, &error);
    }
    if (!deleted) {
        Messages::show(QStringLiteral("The key system \"%1\" was not deleted.\n%2").arg(name, error), {},
                       Messages::Buttons::Ok, Messages::Icon::Critical);
        return;
    }
    if (shared.CurrentSystemID == systemID) {
        // No system is open now: the windows still showing the deleted one's rows close as on a switch.
        shared.CurrentSystemID = 0;
        DataChanges::systemOpened(0);
    }
    if (shared.SystemListRS.isOpen())
        shared.SystemListRS.requery();
    if (!FillSystemList())
        ShowNewSystemWindow();
}

bool frmOpenFile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstSystemFiles && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        OpenKeySystem();
        return true;
    }
    return RegisteredWindow::eventFilter(watched, event);
}

void frmOpenFile::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        OpenKeySystem();
        return;
    }
    RegisteredWindow::keyPressEvent(event);
}
