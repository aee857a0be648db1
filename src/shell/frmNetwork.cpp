#include "shell/frmNetwork.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/PlainText.h"
#include "shell/CompanyInfo.h"
#include "shell/DataLocationChecks.h"
#include "shell/DataLocationRights.h"
#include "shell/DataLocationStore.h"
#include "shell/ProgramFolderFiles.h"
#include "shell/ReturnToWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using S = SystemInfoTable;

const char* const KeyDatabaseFilter = "Key Databases (*.cy2)|*.cy2";
const char* const PersonnelFilter = "Personnel Database (*.mdb *.db *.sqlite)|*.mdb;*.db;*.sqlite";

template <class T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString folderOf(const QString& path) {
    return path.trimmed().isEmpty() ? QString() : QFileInfo(path.trimmed()).absolutePath();
}

// A path box shows its whole path: it widens (never narrows) to the path, up to what the screen has room for, shows the
// path from its start, and holds the path in its tooltip for one longer still.
void showWholePath(QLineEdit* box) {
    const QString text = box->text();
    box->setToolTip(PlainToolTip(text));
    const QScreen* screen = box->screen();
    // The window keeps about 420 pixels beside the box for its captions, buttons and frames.
    const int widest = std::max(screen ? screen->availableGeometry().width() - 420 : 900, 600);
    const int wanted = box->fontMetrics().horizontalAdvance(text) + 24;
    if (wanted > box->minimumWidth())
        box->setMinimumWidth(std::min(wanted, widest));
    // A path the window fills in shows from its start; one being typed keeps its cursor.
    if (!box->isModified())
        box->setCursorPosition(0);
}

} // namespace

frmNetwork::frmNetwork() {
    setWindowTitle(QStringLiteral("Keyloom II - Network Access"));

    Frame1 = named(new QGroupBox(QStringLiteral("System Data File Location"), this), "Frame1");
    optLocal = named(new QRadioButton(QStringLiteral("Local"), Frame1), "optLocal");
    optNetwork = named(new QRadioButton(QStringLiteral("Network"), Frame1), "optNetwork");
    lblNetPath = named(new QLabel(QStringLiteral("System File Location"), Frame1), "lblNetPath");
    txtNetPath = named(new QLineEdit(Frame1), "txtNetPath");
    cmdBrowse[0] = named(new QPushButton(QStringLiteral("&Browse..."), Frame1), "cmdBrowse_0");
    Label3 = named(new QLabel(QStringLiteral("Map Files default Location"), Frame1), "Label3");
    txtMapPath = named(new QLineEdit(Frame1), "txtMapPath");
    cmdBrowse[1] = named(new QPushButton(QStringLiteral("&Browse..."), Frame1), "cmdBrowse_1");
    Label2 =
        named(new QLabel(QStringLiteral("Copy both KeySystem.cy2 and MapSystem.mcy to destination folder."), Frame1),
              "Label2");
    Label2->setWordWrap(true);
    // Its lines are broken where they end, so the window grows to show the note whole.
    lblDataInUse = named(new QLabel(Frame1), "lblDataInUse");
    lblDataInUse->setVisible(false);

    Frame2 = named(new QGroupBox(QStringLiteral("External Personnel File"), this), "Frame2");
    optLocalPer = named(new QRadioButton(QStringLiteral("None"), Frame2), "optLocalPer");
    optNetworkPer = named(new QRadioButton(QStringLiteral("Network"), Frame2), "optNetworkPer");
    lblPersonelFile = named(new QLabel(QStringLiteral("Personnel File Location"), Frame2), "lblPersonelFile");
    txtPersonelFile = named(new QLineEdit(Frame2), "txtPersonelFile");
    cmdBrowsePer = named(new QPushButton(QStringLiteral("Browse"), Frame2), "cmdBrowsePer");
    Label1 = named(new QLabel(QStringLiteral("Access Table Name"), Frame2), "Label1");
    txtTable = named(new QLineEdit(Frame2), "txtTable");

    cmdHelp = named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp");
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdExit = named(new QPushButton(QStringLiteral("E&xit"), this), "cmdExit");

    auto* options1 = new QHBoxLayout;
    options1->addWidget(optLocal);
    options1->addWidget(optNetwork);
    options1->addStretch();
    auto* grid1 = new QGridLayout(Frame1);
    grid1->addLayout(options1, 0, 0, 1, 3);
    grid1->addWidget(lblNetPath, 1, 0);
    grid1->addWidget(txtNetPath, 1, 1);
    grid1->addWidget(cmdBrowse[0], 1, 2);
    grid1->addWidget(Label3, 2, 0);
    grid1->addWidget(txtMapPath, 2, 1);
    grid1->addWidget(cmdBrowse[1], 2, 2);
    grid1->addWidget(Label2, 3, 0, 1, 3);
    grid1->addWidget(lblDataInUse, 4, 0, 1, 3);
    grid1->setColumnStretch(1, 1);

    auto* options2 = new QHBoxLayout;
    options2->addWidget(optLocalPer);
    options2->addWidget(optNetworkPer);
    options2->addStretch();
    auto* grid2 = new QGridLayout(Frame2);
    grid2->addLayout(options2, 0, 0, 1, 3);
    grid2->addWidget(lblPersonelFile, 1, 0);
    grid2->addWidget(txtPersonelFile, 1, 1);
    grid2->addWidget(cmdBrowsePer, 1, 2);
    grid2->addWidget(Label1, 2, 0);
    grid2->addWidget(txtTable, 2, 1);
    grid2->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);
    resize(560, 330);

    // The texts the window was designed with; loading replaces them.
    txtNetPath->setText(QStringLiteral("This is the location of the files."));
    txtMapPath->setText(QStringLiteral("This is where to save maps."));

    for (QLineEdit* box : {txtNetPath, txtMapPath, txtPersonelFile})
        connect(box, &QLineEdit::textChanged, box, [box] { showWholePath(box); });
    connect(optLocal, &QRadioButton::clicked, this, &frmNetwork::optLocal_Click);
    for (QRadioButton* option : {optNetwork, optLocalPer, optNetworkPer})
        connect(option, &QRadioButton::clicked, this, &frmNetwork::UpdateLocationControls);
    connect(cmdBrowse[0], &QPushButton::clicked, this, [this] { cmdBrowse_Click(0); });
    connect(cmdBrowse[1], &QPushButton::clicked, this, [this] { cmdBrowse_Click(1); });
    connect(cmdBrowsePer, &QPushButton::clicked, this, &frmNetwork::cmdBrowsePer_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmNetwork::cmdHelp_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmNetwork::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmNetwork::cmdExit_Click);
}

void frmNetwork::Form_Load() {
    for (QWidget* w : std::initializer_list<QWidget*>{this, cmdHelp, txtNetPath, optLocal, optNetwork, txtPersonelFile,
                                                      txtTable, optNetworkPer})
        HelpAccess::setContext(w, 410);
    FillFromSettings();
    UpdateLocationControls();
}

void frmNetwork::FillFromSettings() {
    Recordset& rs = Shared().SystemInfoRS;
    optLocal->setChecked(true);
    optLocalPer->setChecked(true);
    if (!rs.isOpen())
        return;
    const QString folder = Paths::programFolder();
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        txtNetPath->setText(rs.text(S::NetworkPath));
        txtPersonelFile->setText(rs.text(S::PersonelFile));
        txtTable->setText(rs.text(S::PersonelTable));
        (rs.boolean(S::Networked) ? optNetwork : optLocal)->setChecked(true);
        (rs.boolean(S::personel) ? optNetworkPer : optLocalPer)->setChecked(true);
    }
    if (rs.recordCount() == 1) {
        txtMapPath->setText(folder);
        rs.addNew();
        rs.setValue(S::NetworkPath, folder);
        rs.update();
    }
    if (rs.recordCount() >= 2) {
        // Row 2 holds the map folder; one that names the data file itself is put back to the program folder.
        rs.moveTo(1);
        txtMapPath->setText(rs.text(S::NetworkPath));
        if (txtMapPath->text() == txtNetPath->text()) {
            txtMapPath->setText(folder);
            rs.edit();
            rs.setValue(S::NetworkPath, folder);
            rs.update();
        }
    }
    rs.moveFirst();
    if (rs.recordCount() > 0)
        ShowSettingsNote(rs.boolean(S::Networked));
}

// Start-up opens the file row 1 names, whether it is called Local or Network, and the maps of the folder row 2 names.
// Settings copied with a program folder still name the files of the folder they came from, and those of a moved one
// name files no longer there: the window then shows them under Network and says whose files they are, or that they
// are missing, instead of showing this folder's own files as if they were in use. Local points the folder at its own.
void frmNetwork::ShowSettingsNote(bool networked) {
    const QString note = ProgramFolderFiles::SettingsNote(txtNetPath->text(), networked, txtMapPath->text());
    lblDataInUse->setText(note);
    lblDataInUse->setVisible(!note.isEmpty());
    if (!note.isEmpty())
        optNetwork->setChecked(true);
}

// Local is the key-system file and the map folder of the program folder: a map folder elsewhere (the folder a copy
// came from, or the shared one of the network data) goes with the data file. A folder inside the program folder stays.
void frmNetwork::optLocal_Click() {
    if (!ProgramFolderFiles::isOwnMapFolder(txtMapPath->text()))
        txtMapPath->setText(QDir::toNativeSeparators(ProgramFolderFiles::ownMapFolder()));
    UpdateLocationControls();
}

void frmNetwork::UpdateLocationControls() {
    const bool local = optLocal->isChecked();
    if (local)
        txtNetPath->setText(Paths::programFile(QStringLiteral("KeySystem.cy2")));
    for (QWidget* w : std::initializer_list<QWidget*>{cmdBrowse[0], txtNetPath, lblNetPath})
        w->setEnabled(!local);
    const bool noPersonnel = optLocalPer->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdBrowsePer, txtPersonelFile, lblPersonelFile})
        w->setEnabled(!noPersonnel);
    txtTable->setEnabled(true);
}

void frmNetwork::cmdBrowse_Click(int index) {
    if (index == 0) {
        // A cancelled dialog leaves the box as it was.
        const QString chosen = Messages::openFile(QStringLiteral("System File Location"),
                                                  QString::fromLatin1(KeyDatabaseFilter), folderOf(txtNetPath->text()));
        if (!chosen.isEmpty())
            txtNetPath->setText(QDir::toNativeSeparators(chosen));
        return;
    }
    WindowRegistry& registry = WindowRegistry::instance();
    if (registry.show(QStringLiteral("frmDrive")))
        registry.hide(objectName());
}

void frmNetwork::cmdBrowsePer_Click() {
    const QString chosen = Messages::openFile(QStringLiteral("Personnel File Location"),
                                              QString::fromLatin1(PersonnelFilter), folderOf(txtPersonelFile->text()));
    if (!chosen.isEmpty())
        txtPersonelFile->setText(QDir::toNativeSeparators(chosen));
}

void frmNetwork::cmdHelp_Click() {
    HelpAccess::showTopic(410);
}

void frmNetwork::refuse(const QString& message, QWidget* field) {
    Messages::show(message, ProgramTitle(), Messages::Buttons::Ok, Messages::Icon::Exclamation);
    if (field && field->isEnabled())
        field->setFocus();
}

bool frmNetwork::EnsureMapFolder(const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists()) {
        refuse(QStringLiteral("%1 is a file, not a folder. Choose the folder that holds MapSystem.mcy.").arg(shown),
               txtMapPath);
        return false;
    }
    if (Messages::show(QStringLiteral("The map folder %1 does not exist. Create it?").arg(shown), ProgramTitle(),
                       Messages::Buttons::YesNo, Messages::Icon::Question) != Messages::Answer::Yes) {
        txtMapPath->setFocus();
        return false;
    }
    if (!QDir().mkpath(folder)) {
        refuse(QStringLiteral("The map folder %1 could not be created.").arg(shown), txtMapPath);
        return false;
    }
    return true;
}

bool frmNetwork::StoreSettings(const QString& dataFile, const QString& mapFolder) {
    SharedState& shared = Shared();
    if (!shared.SettingsDB || !shared.SystemInfoRS.isOpen()) {
        refuse(QStringLiteral("The settings file is not open; nothing was saved."), nullptr);
        return false;
    }
    DataLocationStore::Location typed;
    typed.dataFile = dataFile;
    typed.networked = optNetwork->isChecked();
    typed.personnelFile = txtPersonelFile->text().trimmed();
    typed.personnelTable = txtTable->text().trimmed();
    typed.personnel = optNetworkPer->isChecked();
    typed.mapFolder = mapFolder;
    QString failure;
    const DataLocationStore::SaveResult result =
        DataLocationStore::Save(*shared.SettingsDB, shared.SystemInfoRS, typed, &failure);
    if (result == DataLocationStore::SaveResult::Saved)
        return true;
    if (result == DataLocationStore::SaveResult::ChangedMeanwhile) {
        FillFromSettings();
        UpdateLocationControls();
    }
    refuse(failure, nullptr);
    return false;
}

void frmNetwork::cmdSave_Click() {
    // Opened by any route, the window stores nothing for a logged-on user without the rights to change the data
    // location.
    if (!MayChangeDataLocation())
        return;
    const QString dataFile = txtNetPath->text().trimmed();
    if (const QString problem = DataLocationChecks::keySystemFile(dataFile); !problem.isEmpty())
        return refuse(problem, txtNetPath);

    const QString mapText = txtMapPath->text().trimmed();
    if (mapText.isEmpty())
        return refuse(QStringLiteral("Enter the map folder, where MapSystem.mcy and the map pictures are kept."),
                      txtMapPath);
    const QString mapFolder = QDir::cleanPath(QDir(mapText).absolutePath());
    if (!EnsureMapFolder(mapFolder))
        return;

    if (optNetworkPer->isChecked()) {
        const QString problem = DataLocationChecks::personnelFile(txtPersonelFile->text().trimmed(), txtTable->text());
        if (!problem.isEmpty()) {
            const bool fileFound = QFileInfo(txtPersonelFile->text().trimmed()).isFile();
            return refuse(problem, fileFound ? static_cast<QWidget*>(txtTable) : txtPersonelFile);
        }
    }

    const QString storedDataFile = QFileInfo(dataFile).absoluteFilePath();
    if (!StoreSettings(storedDataFile, mapFolder))
        return;
    txtNetPath->setText(QDir::toNativeSeparators(storedDataFile));
    txtMapPath->setText(QDir::toNativeSeparators(mapFolder));
    Messages::show(QStringLiteral("The settings are saved. They take effect the next time Keyloom II starts."),
                   ProgramTitle(), Messages::Buttons::Ok, Messages::Icon::Information);
}

void frmNetwork::cmdExit_Click() {
    WindowRegistry::instance().unload(objectName());
}

void frmNetwork::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    ReturnToWindow(m_returnTo);
}
