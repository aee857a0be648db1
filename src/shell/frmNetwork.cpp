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
#include "shell/WrappedNote.h"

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
#include <utility>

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
    lblDataInUse = named(new WrappedNote(Frame1), "lblDataInUse");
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

    // Each path box has a line of its own under its caption, beside its Browse button, so that a long path has the
    // window's width.
    auto* options1 = new QHBoxLayout;
    options1->addWidget(optLocal);
    options1->addWidget(optNetwork);
    options1->addStretch();
    auto* grid1 = new QGridLayout(Frame1);
    grid1->addLayout(options1, 0, 0, 1, 2);
    grid1->addWidget(lblNetPath, 1, 0, 1, 2);
    grid1->addWidget(txtNetPath, 2, 0);
    grid1->addWidget(cmdBrowse[0], 2, 1);
    grid1->addWidget(Label3, 3, 0, 1, 2);
    grid1->addWidget(txtMapPath, 4, 0);
    grid1->addWidget(cmdBrowse[1], 4, 1);
    grid1->addWidget(Label2, 5, 0, 1, 2);
    grid1->addWidget(lblDataInUse, 6, 0, 1, 2);
    grid1->setColumnStretch(0, 1);

    auto* options2 = new QHBoxLayout;
    options2->addWidget(optLocalPer);
    options2->addWidget(optNetworkPer);
    options2->addStretch();
    auto* grid2 = new QGridLayout(Frame2);
    grid2->addLayout(options2, 0, 0, 1, 2);
    grid2->addWidget(lblPersonelFile, 1, 0, 1, 2);
    grid2->addWidget(txtPersonelFile, 2, 0);
    grid2->addWidget(cmdBrowsePer, 2, 1);
    grid2->addWidget(Label1, 3, 0, 1, 2);
    grid2->addWidget(txtTable, 4, 0);
    grid2->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The texts the window was designed with; loading replaces them.
    txtNetPath->setText(QStringLiteral("This is the location of the files."));
    txtMapPath->setText(QStringLiteral("This is where to save maps."));

    for (QLineEdit* box : {txtNetPath, txtMapPath, txtPersonelFile})
        connect(box, &QLineEdit::textChanged, this, [this, box] { FitPathBox(box); });
    // A map folder box that leaves the stored map folder says so before the Save.
    for (QLineEdit* box : {txtNetPath, txtMapPath})
        connect(box, &QLineEdit::textChanged, this, &frmNetwork::ShowSettingsNote);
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
    // The settings as the file holds them now, not as the program read them when it started: another program started
    // from this folder may have saved them since. A read the file refuses is said; the window shows what was read.
    Recordset& settings = Shared().SystemInfoRS;
    if (settings.isOpen() && !settings.requery())
        Messages::show(settings.failureMessage(QStringLiteral("The settings could not be read")));
    FillFromSettings();
    EnableLocationControls();
    FitToScreen();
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
    m_shown = DataLocationStore::Shown(rs);
    // Settings that call Local another folder's files leave Local or Network to be chosen: neither shows selected, and
    // Save asks for the choice.
    if (ProgramFolderFiles::UsesAnotherFolder(m_shown.dataFile, m_shown.networked, m_shown.mapFolder))
        ClearLocationChoice();
    ShowSettingsNote();
    m_filled = shownBoxes();
}

frmNetwork::Boxes frmNetwork::shownBoxes() const {
    return {txtNetPath->text(),    txtMapPath->text(),      txtPersonelFile->text(),   txtTable->text(),
            optLocal->isChecked(), optNetwork->isChecked(), optNetworkPer->isChecked()};
}

void frmNetwork::keepTypedBoxes(const Boxes& typed, const Boxes& filled) {
    const std::pair<QString Boxes::*, QLineEdit*> boxes[] = {{&Boxes::dataFile, txtNetPath},
                                                             {&Boxes::mapFolder, txtMapPath},
                                                             {&Boxes::personnelFile, txtPersonelFile},
                                                             {&Boxes::personnelTable, txtTable}};
    for (const auto& [field, box] : boxes) {
        if (typed.*field != filled.*field)
            box->setText(typed.*field);
    }
    if (typed.local != filled.local || typed.network != filled.network) {
        if (typed.local || typed.network)
            (typed.local ? optLocal : optNetwork)->setChecked(true);
        else
            ClearLocationChoice();
    }
    if (typed.personnel != filled.personnel)
        (typed.personnel ? optNetworkPer : optLocalPer)->setChecked(true);
    ShowSettingsNote();
}

void frmNetwork::ClearLocationChoice() {
    for (QRadioButton* option : {optLocal, optNetwork})
        option->setAutoExclusive(false);
    optLocal->setChecked(false);
    optNetwork->setChecked(false);
    for (QRadioButton* option : {optLocal, optNetwork})
        option->setAutoExclusive(true);
}

// Start-up opens the file row 1 names, whether it is called Local or Network, and the maps of the folder row 2 names.
// The window shows them as stored: a data file called Local that is not this folder's own (settings copied with the
// folder) or that is missing (a moved folder) shows as it is stored, with neither Local nor Network selected, and the
// note says whose files they are or which is missing, and what each choice does. Clicking Local then points the folder
// at its own files; Save with nothing changed stores nothing. Once the map folder box leaves a stored map folder
// outside the program folder, the note says that its maps will no longer be shown and that they stay there.
void frmNetwork::ShowSettingsNote() {
    QString note = ProgramFolderFiles::MapFolderLeftNote(m_shown.mapFolder, txtMapPath->text(), m_shown.dataFile,
                                                         txtNetPath->text());
    // A map folder typed or chosen here that another installation keeps its own key systems' maps in is warned of
    // before the Save, as the stored one is.
    const auto samePath = [](const QString& a, const QString& b) {
        return QDir::cleanPath(QDir::fromNativeSeparators(a.trimmed())) ==
               QDir::cleanPath(QDir::fromNativeSeparators(b.trimmed()));
    };
    if (note.isEmpty() && !txtMapPath->text().trimmed().isEmpty() &&
        (!samePath(txtMapPath->text(), m_shown.mapFolder) || !samePath(txtNetPath->text(), m_shown.dataFile)))
        note = ProgramFolderFiles::SharedMapFolderNote(txtMapPath->text(), txtNetPath->text(), m_shown.dataFile);
    if (note.isEmpty())
        note = ProgramFolderFiles::SettingsNote(m_shown.dataFile, m_shown.networked, m_shown.mapFolder);
    lblDataInUse->setText(note);
    lblDataInUse->setVisible(!note.isEmpty());
}

// Local is the key-system file and the map folder of the program folder. A map folder inside the program folder stays;
// one inside the program folder the settings came from is the same folder inside this one; one elsewhere (the shared
// one of the network data) gives way to the program folder.
void frmNetwork::optLocal_Click() {
    if (!ProgramFolderFiles::isOwnMapFolder(txtMapPath->text()))
        txtMapPath->setText(
            QDir::toNativeSeparators(ProgramFolderFiles::LocalMapFolder(txtMapPath->text(), m_shown.dataFile)));
    UpdateLocationControls();
}

void frmNetwork::UpdateLocationControls() {
    if (optLocal->isChecked())
        txtNetPath->setText(Paths::programFile(QStringLiteral("KeySystem.cy2")));
    EnableLocationControls();
}

void frmNetwork::EnableLocationControls() {
    // The data file's box is typed into under Network only (neither is selected while the choice is still to make).
    const bool network = optNetwork->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdBrowse[0], txtNetPath, lblNetPath})
        w->setEnabled(network);
    const bool noPersonnel = optLocalPer->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdBrowsePer, txtPersonelFile, lblPersonelFile})
        w->setEnabled(!noPersonnel);
    txtTable->setEnabled(true);
}

// A path box shows its whole path where the screen has room: it widens (never narrows) to the path, up to what leaves
// the window's captions, buttons and frames on the screen, shows the path from its start, and holds the path in its
// tooltip for one longer still.
void frmNetwork::FitPathBox(QLineEdit* box) {
    const QString text = box->text();
    box->setToolTip(PlainToolTip(text));
    const QScreen* screen = this->screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // Beside the box: its Browse button, the frames' and the window's margins and spacing.
    const int beside = cmdBrowse[0]->sizeHint().width() + 90;
    const int widest = std::max(screenWidth - beside, 200);
    const int wanted = box->fontMetrics().horizontalAdvance(text) + 24;
    if (wanted > box->minimumWidth())
        box->setMinimumWidth(std::min(wanted, widest));
    // A path the window fills in shows from its start; one being typed keeps its cursor.
    if (!box->isModified())
        box->setCursorPosition(0);
}

// The window opens whole on the screen it is on, whatever the paths it shows, as high as its width needs; at its
// smallest it still shows the whole note.
void frmNetwork::FitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen || !layout())
        return;
    layout()->activate();
    const QRect free = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    const int least = layout()->totalMinimumSize().width();
    setMinimumHeight(std::min(layout()->totalMinimumHeightForWidth(least), free.height() - frame.height()));
    const int width = std::min(std::max({sizeHint().width(), minimumWidth(), 560}), free.width() - frame.width());
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    resize(width, std::min(std::max(height, minimumHeight()), free.height() - frame.height()));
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
        // The window shows the settings as the file now holds them, Local with the data file stored too, and the boxes
        // and options the user changed as typed, for the next Save to write over what the file now holds.
        const Boxes typedHere = shownBoxes();
        const Boxes filled = m_filled;
        FillFromSettings();
        keepTypedBoxes(typedHere, filled);
        EnableLocationControls();
    }
    refuse(failure, nullptr);
    return false;
}

void frmNetwork::cmdSave_Click() {
    // Opened by any route, the window stores nothing for a logged-on user without the rights to change the data
    // location.
    if (!MayChangeDataLocation())
        return;
    if (!optLocal->isChecked() && !optNetwork->isChecked())
        return refuse(
            QStringLiteral("Choose Local to use this program folder's own files, or Network to go on using the "
                           "key-system file shown; then Save."),
            optLocal);
    const QString dataFile = txtNetPath->text().trimmed();
    // Save with nothing changed stores nothing: the settings stay byte for byte as they are, their options too.
    // A path shown with the system's separators is the path stored with '/'.
    const auto samePath = [](const QString& shown, const QString& stored) {
        return QDir::fromNativeSeparators(shown.trimmed()) == QDir::fromNativeSeparators(stored.trimmed());
    };
    const bool unchanged = samePath(dataFile, m_shown.dataFile) && optNetwork->isChecked() == m_shown.networked &&
                           samePath(txtMapPath->text(), m_shown.mapFolder) &&
                           optNetworkPer->isChecked() == m_shown.personnel &&
                           samePath(txtPersonelFile->text(), m_shown.personnelFile) &&
                           txtTable->text().trimmed() == m_shown.personnelTable.trimmed();
    if (unchanged) {
        Messages::show(QStringLiteral("Nothing was changed: the settings stay as they are."), ProgramTitle(),
                       Messages::Buttons::Ok, Messages::Icon::Information);
        return;
    }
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
    // Settings that called Local the files of another folder came with this one from there: once Local is chosen, what
    // the rows of the key systems still name in that folder follows this one. Network keeps using that folder's files
    // as the data of the network, never as this program folder's past.
    if (optLocal->isChecked())
        ProgramFolderFiles::RememberFormerProgramFolder(m_shown.dataFile, m_shown.networked);
    txtNetPath->setText(QDir::toNativeSeparators(storedDataFile));
    txtMapPath->setText(QDir::toNativeSeparators(mapFolder));
    txtNetPath->setCursorPosition(0);
    txtMapPath->setCursorPosition(0);
    m_shown = DataLocationStore::Shown(Shared().SystemInfoRS);
    m_filled = shownBoxes();
    QString savedNote = ProgramFolderFiles::SavedNote(storedDataFile, mapFolder);
    if (const QString sharedNote = ProgramFolderFiles::SharedMapFolderNote(mapFolder, storedDataFile, storedDataFile);
        !sharedNote.isEmpty())
        savedNote += QLatin1Char(' ') + sharedNote;
    lblDataInUse->setText(savedNote);
    lblDataInUse->setVisible(true);
    FitToScreen();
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
