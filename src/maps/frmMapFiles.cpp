/*
 * Lets the user choose which map database the open key system uses and under which system number
 * its map rows are read, stores that choice in the system's row, and then reopens the shared map
 * records from the chosen file. Form_Load fills the path box from the system's stored map file and
 * lists every system of the key-system file. Clicking a system line copies its number into
 * txtMapFileID, which cmdSave_Click reads. cmdSave_Click checks the file, writes the choice inside
 * a transaction, and changes Shared().MapDB, MapFilePath, MapFileSystemID and MapRS only after the
 * commit succeeds. The Convert frame lists the stored picture folders from MapRS and rewrites one
 * of them through MapRecords::MoveFolder. Both writing actions return silently unless
 * PermCreateSystem is set.
 */
#include "maps/frmMapFiles.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "maps/MapRecords.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/HelpAccess.h"
#include "platform/ListLine.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/Paths.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "shell/MapFileLocation.h"
#include "shell/ReturnToWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Form_Load registers this context for the window and cmdHelp_Click opens the same one, so both
// routes reach the same help topic.
constexpr int MapFilesHelpContext = 345;
using K = KeySystemTable;

// Sets the object name and returns the same pointer, so each widget is created, named and stored
// in a single expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The number a text begins with; 0 when it begins with none.
int leadingNumber(const QString& text) {
    // The pattern is anchored and allows leading blanks, so "  12 - North" gives 12 and "North 12"
    // gives 0. A digit run too long for an int also gives 0, because QString::toInt returns 0 when
    // it fails.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

frmMapFiles::frmMapFiles() {
    setWindowTitle(QStringLiteral("Map Files"));
    Label1 = named(new QLabel(QStringLiteral("Map Files - Keyloom II or Map Keyloom files."), this), "Label1");
    txtMapFile = named(new QLineEdit(this), "txtMapFile");
    txtMapFile->setMinimumWidth(320);
    cmdBrowse = named(new QPushButton(QStringLiteral("Browse"), this), "cmdBrowse");
    Label2 = named(new QLabel(QStringLiteral("Systems Available"), this), "Label2");
    lstSystems = named(new QListWidget(this), "lstSystems");
    Label3 = named(new QLabel(QStringLiteral("Current System ID"), this), "Label3");
    txtMapFileID = named(new QLineEdit(this), "txtMapFileID");
    txtMapFileID->setMaximumWidth(90);
    cmdSave = named(new QPushButton(QStringLiteral("Save"), this), "cmdSave");
    cmdHelp = named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp");
    cmdDone = named(new QPushButton(QStringLiteral("Done"), this), "cmdDone");
    cmdImportMaps = named(new QPushButton(QStringLiteral("Import Maps && Doors"), this), "cmdImportMaps");
    cmdImportMaps->setToolTip(QStringLiteral("Import from other systems."));
    cmdImportMaps->setEnabled(false);
    cmdConvertPath = named(new QPushButton(QStringLiteral("Change Map Path"), this), "cmdConvertPath");
    cmdConvertPath->setToolTip(QStringLiteral("If your maps get moved you can change the pointers to them."));

    // frmPath stays hidden until FillMapFolderList shows it, and cmdCancel_Click hides it again.
    frmPath = named(new QGroupBox(QStringLiteral("Convert Map Location Records"), this), "frmPath");
    lstPaths = named(new QListWidget(frmPath), "lstPaths");
    Label4 = named(new QLabel(QStringLiteral("Change Selected Path to :"), frmPath), "Label4");
    txtNewPath = named(new QLineEdit(frmPath), "txtNewPath");
    cmdConvert = named(new QPushButton(QStringLiteral("Convert"), frmPath), "cmdConvert");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), frmPath), "cmdCancel");
    auto* pathLayout = new QGridLayout(frmPath);
    pathLayout->addWidget(lstPaths, 0, 0, 1, 3);
    pathLayout->addWidget(Label4, 1, 0, 1, 3);
    pathLayout->addWidget(txtNewPath, 2, 0, 1, 3);
    pathLayout->addWidget(cmdConvert, 3, 1);
    pathLayout->addWidget(cmdCancel, 3, 2);
    frmPath->hide();

    auto* fileLine = new QHBoxLayout;
    fileLine->addWidget(txtMapFile, 1);
    fileLine->addWidget(cmdBrowse);
    auto* idLine = new QHBoxLayout;
    idLine->addWidget(Label3);
    idLine->addWidget(txtMapFileID);
    idLine->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdImportMaps);
    buttons->addWidget(cmdConvertPath);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdDone);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addLayout(fileLine);
    page->addWidget(Label2);
    page->addWidget(lstSystems);
    page->addLayout(idLine);
    page->addLayout(buttons);
    page->addWidget(frmPath);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmMapFiles::cmdBrowse_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMapFiles::cmdSave_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMapFiles::cmdHelp_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmMapFiles::cmdDone_Click);
    // Change Map Path calls FillMapFolderList directly, so each press both shows the frame and
    // reads the folder list again.
    connect(cmdConvertPath, &QPushButton::clicked, this, &frmMapFiles::FillMapFolderList);
    connect(cmdConvert, &QPushButton::clicked, this, &frmMapFiles::cmdConvert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMapFiles::cmdCancel_Click);
    // FillSystemList stores each system's ID in Qt::UserRole. Copying it here gives cmdSave_Click
    // a text that starts with the number.
    connect(lstSystems, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        txtMapFileID->setText(QString::number(item->data(Qt::UserRole).toInt()));
    });
    // The shown folder becomes the starting text of the new path, ready to be edited.
    connect(lstPaths, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { txtNewPath->setText(item->text()); });
}

void frmMapFiles::Form_Load() {
    HelpAccess::setContext(this, MapFilesHelpContext);
    SharedState& s = Shared();
    // Nothing is read without an open key-system database, and the box then keeps its text.
    if (s.KeySystemDB) {
        QSqlQuery row = s.KeySystemDB->select(
            QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(K::MapFile, K::Table, K::SystemID),
            {s.CurrentSystemID});
        if (row.isActive() && row.next()) {
            // The file in use: a choice naming a file of the program folder this one was copied or moved from is this
            // folder's file at the same place, as opening the system found it.
            const QString chosen = row.value(0).toString();
            // A blank choice is kept as it is. Any other choice is resolved against the map folder
            // and the key-system path, the same way cmdSave_Click resolves it.
            const QString inUse =
                chosen.trimmed().isEmpty() ? chosen : MapFileLocation::forSystem(chosen, s.MapFolder, s.KeySystemPath);
            // When the resolved file is just the stored text (after Paths::join), the text is
            // shown as the user wrote it. Only a file found at another place is shown in its
            // resolved, native-separator form.
            txtMapFile->setText(inUse == Paths::join(chosen.trimmed(), {}) ? chosen : QDir::toNativeSeparators(inUse));
        }
    }
    FillSystemList();
    WaitCursor::restoreNormal();
}

// Closing is never cancelled: the window hides and the main page is shown again.
void frmMapFiles::Form_Unload(bool& cancel) {
    (void)cancel;
    hide();
    ReturnToMainPage();
}

void frmMapFiles::FillSystemList() {
    SharedState& s = Shared();
    // The list is cleared first, so calling this again after Browse does not add duplicate lines.
    lstSystems->clear();
    if (!s.KeySystemDB)
        return;
    QSqlQuery rows = s.KeySystemDB->select(
        QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" ORDER BY rowid").arg(K::SystemID, K::SystemName, K::Table));
    while (rows.isActive() && rows.next()) {
        const int systemID = rows.value(0).toInt();
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 - %2").arg(systemID).arg(WithoutDirectionControls(rows.value(1).toString())),
            lstSystems);
        item->setData(Qt::UserRole, systemID);
        // When a listed system matches the stored map-file system number, the ID box is set to it.
        // When none matches, the box keeps its earlier text.
        if (QString::number(systemID) == s.MapFileSystemID)
            txtMapFileID->setText(s.MapFileSystemID);
    }
}

void frmMapFiles::cmdBrowse_Click() {
    // The file dialog opens in the folder of the current path. A cancelled dialog leaves the text
    // unchanged, but the list is refilled either way.
    const QString start = QFileInfo(txtMapFile->text()).absolutePath();
    const QString chosen = Messages::openFile(QStringLiteral("Map Files"),
                                              QStringLiteral("Map Databases (*.mcy;*.cy2)|*.mcy; *.cy2"), start);
    if (!chosen.isEmpty())
        txtMapFile->setText(chosen);
    FillSystemList();
}

void frmMapFiles::cmdSave_Click() {
    SharedState& s = Shared();
    // Without permission the click does nothing and shows no message.
    if (!s.PermCreateSystem)
        return;
    WaitCursor wait;
    // The file is checked before anything is stored: it must open as one of our databases with a Map table.
    const QString typed = txtMapFile->text().trimmed();
    // The file the system then uses, as opening it would find it.
    const QString path = MapFileLocation::forSystem(typed, s.MapFolder, s.KeySystemPath);
    std::unique_ptr<Database> mapDB = Database::open(path);
    // Nothing is written when the file will not open, has no Map table, or there is no key-system
    // database.
    if (!mapDB || !mapDB->hasTable(QString(MapTable::Table)) || !s.KeySystemDB) {
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("Select Map File"));
        return;
    }
    // For "7 - Annex" this gives 7. An empty or non-numeric box gives 0, which is stored as 0 but
    // makes the session use CurrentSystemID (see the assignment to MapFileSystemID).
    const int number = leadingNumber(txtMapFileID->text());
    // The choice is stored only while the open system is still in the file, and the window switches its maps only
    // when the system's row took it.
    const auto notStored = [](const QString& why) {
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("The map file choice was not stored.\n%1").arg(why), {}, Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
    };
    {
        Database& db = *s.KeySystemDB;
        Transaction transaction(db);
        if (!transaction.started())
            return notStored(db.lastError());
        WriteChecks checks(db, s.CurrentSystemID);
        // When the system's row is gone, refusedAsChanged supplies the text to show. If it cannot
        // even produce that text, the database error is shown instead.
        if (!checks.systemExists()) {
            QString refusal;
            if (!checks.refusedAsChanged(&refusal))
                return notStored(db.lastError());
            WaitCursor::restoreNormal();
            Messages::show(refusal, {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
            return;
        }
        int changed = 0;
        if (!db.exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?, \"%3\" = ? WHERE \"%4\" = ?")
                         .arg(K::Table, K::MapFile, K::MapFileID, K::SystemID),
                     {typed, number, s.CurrentSystemID}, &changed))
            return notStored(db.lastError());
        // Anything other than exactly one row skips the commit. For example, 0 rows means the
        // system is missing and 2 rows means it appears twice.
        if (changed != 1)
            return notStored(QStringLiteral("The key-system file holds %1 rows of this system.").arg(changed));
        if (!transaction.commit())
            return notStored(db.lastError());
    }
    // The system list record set is queried again so that it reflects the stored choice.
    if (s.SystemListRS.isOpen())
        s.SystemListRS.requery();

    // The record set is closed before the database it reads from is replaced. The unique_ptr
    // assignment then releases the previous map database.
    s.MapRS.close();
    s.MapDB = std::move(mapDB);
    s.MapFilePath = path;
    // MapSQL and the MapRS filter both use this number. MapsUnavailable is true when the record
    // set fails to open on the new file.
    s.MapFileSystemID = QString::number(number == 0 ? s.CurrentSystemID : number);
    s.MapSQL = QStringLiteral("SELECT * FROM Map WHERE Map.SystemNumber = %1").arg(s.MapFileSystemID);
    s.MapsUnavailable =
        !s.MapRS.open(*s.MapDB, MapTable::Table, QStringLiteral("SystemNumber = ?"), {s.MapFileSystemID.toInt()});
}

void frmMapFiles::cmdHelp_Click() {
    HelpAccess::showTopic(MapFilesHelpContext);
    WaitCursor::restoreNormal();
}

void frmMapFiles::cmdDone_Click() {
    // Closes through the window registry under this window's object name.
    WindowRegistry::instance().unload(objectName());
}

void frmMapFiles::FillMapFolderList() {
    lstPaths->clear();
    frmPath->show();
    // Each line carries the folder as stored, which Convert moves; the line shows it.
    for (const QString& folder : MapRecords::Folders(Shared().MapRS))
        lstPaths->addItem(NewListItem(PlainLine(folder), folder));
}

void frmMapFiles::cmdConvert_Click() {
    SharedState& s = Shared();
    if (!s.PermCreateSystem)
        return;
    // The caption becomes "Done" as soon as a conversion is tried, even if it is then refused.
    // cmdCancel_Click sets it back.
    cmdCancel->setText(QStringLiteral("Done"));
    const QListWidgetItem* selected = lstPaths->currentItem();
    // A current item that has been deselected counts as no choice.
    if (!selected || !lstPaths->selectedItems().contains(const_cast<QListWidgetItem*>(selected))) {
        Messages::show(QStringLiteral("Choose the folder to change in the list first."), {}, Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
        return;
    }
    const QString from = StoredIdentityOf(selected).toString();
    const QString typed = txtNewPath->text().trimmed();
    if (typed.isEmpty())
        return;
    // A folder that does not exist only triggers a question, and answering No stops the change.
    if (!QFileInfo(Paths::join(typed, {})).isDir() &&
        Messages::show(QStringLiteral("That Directory does not exist.  Are you sure? "),
                       QStringLiteral("Confirm Change"), Messages::Buttons::YesNo) == Messages::Answer::No)
        return;
    // The normalized text is shown in the box before the confirmation, so the user confirms the
    // value that will actually be stored.
    const QString to = MapText::FolderText(typed);
    txtNewPath->setText(to);
    if (Messages::show(QStringLiteral("Please confirm change: "), QStringLiteral("Confirm Change"),
                       Messages::Buttons::OkCancel) != Messages::Answer::Ok)
        return;
    if (!s.MapDB)
        return;
    QString error;
    // A negative result means the change failed. The list is read again in every case, so it shows
    // the folders as they now are.
    if (MapRecords::MoveFolder(*s.MapDB, s.MapRS, from, to, &error) < 0)
        Messages::show(QStringLiteral("The map paths were not changed.\n%1").arg(error), {}, Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
    FillMapFolderList();
}

void frmMapFiles::cmdCancel_Click() {
    cmdCancel->setText(QStringLiteral("Cancel"));
    frmPath->hide();
}
