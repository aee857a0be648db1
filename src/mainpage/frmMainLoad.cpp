// The main page's load and activation, and the procedures that fill and show a page.
#include "mainpage/OpenedSystem.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"

#include "common/CellStates.h"
#include "common/PageRows.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/PlainText.h"
#include "platform/WaitCursor.h"
#include "shell/Inactivity.h"
#include "shell/ScreenPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <optional>

namespace {

// Opens a shared recordset of the open system's rows; a failure is reported naming the table.
bool openSystemRows(Recordset& rs, QString& sql, Database& db, const QString& table, const QString& field, int systemID,
                    const QString& orderBy = {}) {
    const bool opened = rs.open(db, table, QStringLiteral("%1 = ?").arg(field), {systemID}, orderBy);
    sql = rs.selectText();
    if (!opened)
        Messages::show(rs.failureMessage(QStringLiteral("The %1 rows of this key system could not be read").arg(table)),
                       QStringLiteral("File Access Error"), Messages::Buttons::Ok, Messages::Icon::Exclamation);
    return opened;
}

} // namespace

void frmMain::Form_Load() {
    SharedState& shared = Shared();
    HelpAccess::setContext(this, 330);
    WaitCursor wait;
    setWindowTitle(PlainTitle(shared.AppTitle));
    SwitchingSystem = false;
    gateMenu();
    for (QLabel* special : {lblControlKeyLabel, lblControlKey, lblAngleLabel, lblAngle})
        special->hide();
    PlaceOnFreeScreen(this, 2);
    if (!m_cellsCleared) {
        ClearPageCells();
        m_cellsCleared = true;
    }

    if (!shared.KeySystemDB) {
        WindowRegistry::instance().unload(objectName());
        return;
    }
    const OpenedSystem system = ReadOpenedSystem(*shared.KeySystemDB, shared.CurrentSystemID);
    if (!system.error.isEmpty() || !system.found || !system.hasPatterns) {
        WaitCursor::restoreNormal();
        QString why;
        if (!system.error.isEmpty())
            why = system.error;
        else if (!system.found)
            why = QStringLiteral("This key system is no longer in the key-system file. It may have been removed at "
                                 "another workstation.");
        else
            why = QStringLiteral("The key system \"%1\" holds no keys and cannot be shown.").arg(system.name);
        Messages::show(why, {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        // The chooser stays on screen.
        WindowRegistry::instance().unload(objectName());
        return;
    }

    lblSystem->setText(WithoutDirectionControls(system.name));
    lblAddress->setText(system.address);
    lblBrand->setText(system.brand);
    lblSafety->setText(system.safetyText);
    lblNumofPins->setText(QString::number(system.pins));
    lblIncrement->setText(system.incrementText);
    lblNotes->setText(system.notes);
    lblNotes->setToolTip(PlainToolTip(system.notes));
    shared.NumPins = system.pins;
    m_pins = system.pins;
    m_safety = system.safetyText.toDouble();
    m_masterKey = system.masterKey;
    shared.DecodedMasterKey = system.masterKey;

    openSharedRecordsets(); // each failure is reported for what it is
    openMaps();
    FillDepartmentCombo();
    RecordChanged = false;

    // The special row at the highest position: the angle cuts (190) or the control key of interchangeable cores
    // (200). A system with neither has no control key.
    shared.ControlKeyCuts.clear();
    shared.ICCoreSystem = false;
    const QString specialCuts = system.specialCuts.left(shared.NumPins);
    if (system.specialPosition == AngleCutsPosition) {
        shared.ControlKeyCuts = specialCuts;
        lblAngle->setText(specialCuts);
        lblAngleLabel->setVisible(shared.PermReadPrintPinning);
        lblAngle->setVisible(shared.PermReadPrintPinning);
    }
    if (system.specialPosition == ControlKeyPosition) {
        shared.ICCoreSystem = true;
        shared.ControlKeyCuts = specialCuts;
        lblControlKey->setText(specialCuts);
        lblControlKeyLabel->setVisible(shared.PermReadPrintPinning);
        lblControlKey->setVisible(shared.PermReadPrintPinning);
    }

    lblMaxPage->setText(QString::number(system.highestPage));
    {
        const QSignalBlocker block(scrlPage);
        scrlPage->setMaximum(qMax(1, system.highestPage));
        scrlPage->setValue(qMax(1, shared.CurrentPage));
    }
    ClearPageCells();
    LoadPage();
    ShowMasterLevels();
    m_systemShown = true;
    // The close box reaches the page's own filter before the registry's (the filter installed last sees an event
    // first), so that it goes the way of the Exit button instead of unloading the page.
    installEventFilter(this);

    if (!m_inactivity) {
        m_inactivity = new InactivityTimer(this);
        m_inactivity->start();
    }
}

bool frmMain::openSharedRecordsets() {
    SharedState& s = Shared();
    Database& db = *s.KeySystemDB;
    const int id = s.CurrentSystemID;
    bool ok = true;
    ok &= openSystemRows(s.KeySystemRS, s.KeySystemSQL, db, KeySystemTable::Table, KeySystemTable::SystemID, id);
    ok &= openSystemRows(s.PatternsRS, s.PatternsSQL, db, PatternsTable::Table, PatternsTable::SystemNumber, id,
                         PatternsTable::Serial);
    ok &= openSystemRows(s.DoorsRS, s.DoorsSQL, db, DoorsTable::Table, DoorsTable::SystemNumber, id);
    ok &=
        openSystemRows(s.DepartmentRS, s.DepartmentSQL, db, DepartmentTable::Table, DepartmentTable::SystemNumber, id);
    ok &= openSystemRows(s.KeyUsersRS, s.KeyUsersSQL, db, KeyUsersTable::Table, KeyUsersTable::SystemNumber, id);
    ok &= openSystemRows(s.AllKeysRS, s.AllKeysSQL, db, AllKeysTable::Table, AllKeysTable::SystemNumber, id);
    return ok;
}

void frmMain::openMaps() {
    SharedState& s = Shared();
    s.MapRS.close();
    if (s.MapsUnavailable)
        return;
    if (!s.MapDB) {
        s.MapsUnavailable = true;
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("No Map Files are available"), QStringLiteral("File Access Error"));
        return;
    }
    const bool opened = s.MapRS.open(*s.MapDB, MapTable::Table, QStringLiteral("%1 = ?").arg(MapTable::SystemNumber),
                                     {s.MapFileSystemID.toInt()});
    s.MapSQL = s.MapRS.selectText();
    if (!opened) {
        s.MapsUnavailable = true;
        WaitCursor::restoreNormal();
        Messages::show(s.MapRS.failureMessage(QStringLiteral("The maps of this key system could not be read")),
                       QStringLiteral("File Access Error"), Messages::Buttons::Ok, Messages::Icon::Exclamation);
    }
}

void frmMain::Form_Activate() {
    SharedState& shared = Shared();
    IconSet = 0;
    if (shared.LogoPath.size() > 6 && QFileInfo::exists(shared.LogoPath)) {
        QImageReader reader(shared.LogoPath);
        const QImage logo = reader.read();
        if (!logo.isNull())
            picCY->setPixmap(
                QPixmap::fromImage(logo.scaled(picCY->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    const WindowRegistry& windows = WindowRegistry::instance();
    if (auto* lost = findChild<QAction*>(QStringLiteral("mnuLost")))
        lost->setEnabled(shared.PermAddEditProgramUsers && windows.isRegistered(QStringLiteral("frmDBLostKeys")));
    if (auto* returned = findChild<QAction*>(QStringLiteral("mnuReturned")))
        returned->setEnabled(shared.PermAddEditProgramUsers && windows.isRegistered(QStringLiteral("frmDBReturnKey")));
    WaitCursor wait;
    // A key typed and not saved yet stays in the panel: the window that had the focus meanwhile did not save it (a
    // door or key user of the lists, the hardware totals, hardware descriptions, map files), and the usual save
    // writes it. Only a page or cell another window asked for leaves the key, and saves it first as a cell click does.
    std::optional<TypedKey> typed;
    if (RecordChanged && !m_cells[SelectedCell].isEmpty())
        typed = typedKey();
    const bool anotherPage = shared.CurrentPage > 0 && shared.CurrentPage != m_shownPage;
    if (typed && (anotherPage || qBound(0, shared.CurrentPosition, CellCount - 1) != SelectedCell)) {
        if (!SaveKeyBeingLeft()) {
            // The save was refused: the page and the key with its typed edit stay, for the user to try again, resting
            // on the record as the file holds it when the refusal showed the file.
            shared.CurrentPage = m_shownPage;
            shared.CurrentPosition = SelectedCell;
            typed = typedKey();
        } else {
            typed.reset();
        }
    }
    RecordChanged = false;
    lblSysid->setText(QString::number(shared.CurrentSystemID));

    // The page and cell another window asked for; the page loads only when it is another one.
    if (shared.CurrentPage > 0 && shared.CurrentPage != m_shownPage) {
        {
            const QSignalBlocker block(scrlPage);
            scrlPage->setValue(shared.CurrentPage);
        }
        LoadPage();
    }
    lblCurrentPage->setText(QString::number(m_shownPage));
    shared.CurrentLockBrand = lblBrand->text();
    shared.UsertoUnitRS.open(*shared.KeySystemDB, UsertoUnitTable::Table,
                             QStringLiteral("%1 = ?").arg(UsertoUnitTable::SystemNumber), {shared.CurrentSystemID});
    shared.UsertoUnitSQL = shared.UsertoUnitRS.selectText();
    FillDepartmentCombo();

    // Every activation ends in the compact layout with the cell selected once.
    LayoutPageCompact();
    IconSet = 0;
    Picture1[0]->show();
    Picture1[1]->hide();
    ChgKey_Click(qBound(0, shared.CurrentPosition, CellCount - 1));
    if (typed && typed->page == m_shownPage && typed->cell == SelectedCell)
        putBackTypedKey(*typed);
}

void frmMain::ClearPageCells() {
    WaitCursor wait;
    RecordChanged = false;
    m_cells = PageCells();
    CellState.fill(0);
    showCells();
    txtDescription->setPlainText(QStringLiteral(" "));
    txtKeyID->setText(QStringLiteral(" "));
    txtKeyway->setText(QStringLiteral(" "));
    lblDate->setText(QStringLiteral("Date Created:"));
    RecordChanged = false;
}

void frmMain::LoadPage() {
    SharedState& shared = Shared();
    shared.PageJustLoaded = true;
    RecordChanged = false;
    WaitCursor wait;
    if (shared.CurrentPage == 0)
        shared.CurrentPage = 1;
    if (!shared.KeySystemDB)
        return;
    const PageRowsRead read =
        ReadPageRows(*shared.KeySystemDB, shared.CurrentSystemID, shared.CurrentPage, m_masterKey, m_pins);
    if (!read.ok) {
        WaitCursor::restoreNormal();
        Messages::show(read.error, QStringLiteral("File Access Error"), Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
    } else if (read.undecodable > 0) {
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("%1 key(s) of page %2 could not be read from the key-system file and are not "
                                      "shown.")
                           .arg(read.undecodable)
                           .arg(shared.CurrentPage),
                       QStringLiteral("File Access Error"), Messages::Buttons::Ok, Messages::Icon::Exclamation);
    }
    m_cells = PlacePage(read.rows, read.keyDates, shared.CurrentPage, m_masterKey, m_pins, shared.PermReadPrintPinning);
    m_shownPage = shared.CurrentPage;
    ShareCellValues(m_cells, shared);
    CellState.fill(0);
    for (int i = 0; i < CellCount; ++i)
        if (m_cells[i].isEmpty())
            CellState[static_cast<size_t>(i)] = EmptyCellState;
    showCells();
    FillDepartmentCombo();
    RecordChanged = false;
}

void frmMain::ShowMasterLevels() {
    WaitCursor wait;
    const QList<QLabel*> grandRow{lblGrandMaster, lblGrandMasterID, lblGrandMasterDesc};
    const QList<QLabel*> systemRow{lblSystemMaster, lblSystemMasterID, lblSystemMasterDesc};
    auto showRow = [](const QList<QLabel*>& row, bool shown) {
        for (QLabel* label : row)
            label->setVisible(shown);
    };
    lblSystemMaster->setText(QStringLiteral("System Master"));
    lblGroupMaster->setText(QStringLiteral("Group Master"));
    showRow(grandRow, true);
    showRow(systemRow, true);
    if (m_pins == 6) {
        showRow(grandRow, false);
        lblSystemMaster->setText(QStringLiteral("Grand Master"));
    } else if (m_pins == 5) {
        showRow(grandRow, false);
        showRow(systemRow, false);
        lblGroupMaster->setText(QStringLiteral("Grand Master"));
    }
    RecordChanged = false;
}

void frmMain::stopInactivityTimer() {
    if (m_inactivity)
        m_inactivity->stop();
}
