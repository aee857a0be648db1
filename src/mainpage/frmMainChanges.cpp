// The main page and the changes other windows make: what it shows is read again from the file when keys or
// departments of the open system change, and the key panel remembers what it showed so that a save writes back only
// what the user changed.
#include "mainpage/frmMain.h"

#include "common/CellStates.h"
#include "common/FixedWidthText.h"
#include "common/PageRows.h"
#include "common/SharedState.h"
#include "mainpage/KeyDescriptionText.h"
#include "mainpage/KeyPanelTexts.h"
#include "mainpage/LineList.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>

void frmMain::rememberShownRecord() {
    m_shownKeyID = txtKeyID->text();
    m_shownKeyWay = txtKeyway->text();
    m_shownDepartment = cmbDepartment->currentText();
    m_shownDescription = txtDescription->text();
}

frmMain::TypedKey frmMain::typedKey() const {
    const SharedState& shared = Shared();
    TypedKey typed;
    typed.page = m_shownPage;
    typed.cell = SelectedCell;
    typed.keyID = txtKeyID->text();
    typed.keyWay = txtKeyway->text();
    typed.department = cmbDepartment->currentText();
    typed.description = txtDescription->text();
    typed.shownKeyID = m_shownKeyID;
    typed.shownKeyWay = m_shownKeyWay;
    typed.shownDepartment = m_shownDepartment;
    typed.shownDescription = m_shownDescription;
    typed.shownAsRead = m_shownAsRead;
    typed.selectedItemText = shared.SelectedItemText;
    typed.sharedShownKeyID = shared.ShownKeyID;
    typed.hadKeyID = shared.HadKeyID;
    typed.keyIDLength = KeyIDLength;
    return typed;
}

void frmMain::putBackTypedKey(const TypedKey& typed) {
    SharedState& shared = Shared();
    {
        const QSignalBlocker keyID(txtKeyID);
        const QSignalBlocker keyWay(txtKeyway);
        const QSignalBlocker department(cmbDepartment);
        const QSignalBlocker description(txtDescription);
        txtKeyID->setText(typed.keyID);
        txtKeyway->setText(typed.keyWay);
        cmbDepartment->setEditText(typed.department);
        txtDescription->setPlainText(typed.description);
    }
    // The record as it was shown before the typing: the save compares with it and writes only what was typed.
    m_shownKeyID = typed.shownKeyID;
    m_shownKeyWay = typed.shownKeyWay;
    m_shownDepartment = typed.shownDepartment;
    m_shownDescription = typed.shownDescription;
    m_shownAsRead = typed.shownAsRead;
    shared.SelectedItemText = typed.selectedItemText;
    shared.ShownKeyID = typed.sharedShownKeyID;
    shared.HadKeyID = typed.hadKeyID;
    KeyIDLength = KeyIDPreviousLength = typed.keyIDLength;
    KeyIDTyped = false;
    RecordChanged = true;
}

void frmMain::keepKeyChosen(const TypedKey& typed) {
    SharedState& shared = Shared();
    putBackTypedKey(typed);
    shared.CurrentPosition = SelectedCell;
    shared.CurrentPage = m_shownPage;
    lblCurrentPage->setText(QString::number(m_shownPage));
    const QSignalBlocker block(scrlPage);
    scrlPage->setValue(m_shownPage);
}

void frmMain::reloadUnchangedFields(const QString& keyID, const QString& keyWay, const QString& department,
                                    const QString& description, const KeyRecordShown& asRead, bool fileShown) {
    SharedState& shared = Shared();
    // A field the user left as it was shown takes the file's value, as read, for the save to rest on.
    m_shownAsRead.read = asRead.read;
    const bool pending = RecordChanged;
    if (txtKeyID->text() == m_shownKeyID)
        m_shownAsRead.keyID = asRead.keyID;
    if (txtKeyway->text() == m_shownKeyWay)
        m_shownAsRead.keyWay = asRead.keyWay;
    if (cmbDepartment->currentText() == m_shownDepartment)
        m_shownAsRead.department = asRead.department;
    if (txtDescription->text() == m_shownDescription)
        m_shownAsRead.description = asRead.description;
    if (txtKeyID->text() == m_shownKeyID && txtKeyID->text() != keyID) {
        const QSignalBlocker block(txtKeyID);
        txtKeyID->setText(keyID);
        KeyIDLength = TrimBlanks(txtKeyID->text()).size();
        shared.SelectedItemText = txtKeyID->text();
        shared.ShownKeyID = txtKeyID->text();
        m_shownKeyID = txtKeyID->text();
    }
    if (txtKeyway->text() == m_shownKeyWay && txtKeyway->text() != keyWay) {
        const QSignalBlocker block(txtKeyway);
        txtKeyway->setText(keyWay);
        m_shownKeyWay = txtKeyway->text();
    }
    if (cmbDepartment->currentText() == m_shownDepartment && cmbDepartment->currentText() != department) {
        const QSignalBlocker block(cmbDepartment);
        cmbDepartment->setEditText(department);
        m_shownDepartment = cmbDepartment->currentText();
    }
    if (txtDescription->text() == m_shownDescription && txtDescription->text() != description) {
        const QSignalBlocker block(txtDescription);
        txtDescription->setPlainText(description);
        m_shownDescription = txtDescription->text();
    }
    if (fileShown) {
        // The typed fields stand over the record as the file holds it now: it is what the next save rests on.
        m_shownAsRead = asRead;
        m_shownKeyID = keyID;
        m_shownKeyWay = keyWay;
        m_shownDepartment = department;
        m_shownDescription = description;
        shared.SelectedItemText = keyID;
        shared.ShownKeyID = keyID;
    }
    RecordChanged = pending;
}

void frmMain::OtherWindowChanged(ChangedRows rows, int system) {
    // The main page's own save has already put what it wrote into the page.
    if (m_savingKey || SwitchingSystem || m_shownPage <= 0 || system != Shared().CurrentSystemID)
        return;
    const ChangedRows holderRows = rows & (ChangedRow::KeyUsers | ChangedRow::KeyUnits | ChangedRow::Doors);
    if (holderRows) {
        // Read again when a list needs them; a holders list on show is filled again now.
        m_staleHolderRows |= holderRows;
        if (lstKeyUsers->count() > 0 && (holderRows & (ChangedRow::KeyUsers | ChangedRow::KeyUnits)))
            FillKeyHoldersList();
        // The doors the shown key opens: another window keyed, moved or deleted doors.
        if (lstActiveDoors->count() > 0 && holderRows.testFlag(ChangedRow::Doors))
            fillDoorLines();
    }
    if (rows & (ChangedRow::KeyRecords | ChangedRow::Departments))
        ReloadFromFile(rows);
}

void frmMain::RefreshHolderRows() {
    if (!m_staleHolderRows)
        return;
    SharedState& shared = Shared();
    const std::pair<ChangedRow, Recordset*> sets[] = {{ChangedRow::KeyUsers, &shared.KeyUsersRS},
                                                      {ChangedRow::KeyUnits, &shared.UsertoUnitRS},
                                                      {ChangedRow::Doors, &shared.DoorsRS}};
    for (const auto& [kind, rows] : sets)
        if (m_staleHolderRows.testFlag(kind) && rows->isOpen())
            rows->requery();
    m_staleHolderRows = {};
}

bool frmMain::ReloadFromFile(ChangedRows rows, bool fileShown) {
    SharedState& shared = Shared();
    if (!shared.KeySystemDB)
        return true;
    WaitCursor wait;
    bool pending = RecordChanged;
    const QString shownKey = m_cells[SelectedCell].tag.left(m_pins);
    m_sharedRowsStale = true;
    RefreshSharedRows();
    if (rows.testFlag(ChangedRow::KeyRecords)) {
        const PageRowsRead read =
            ReadPageRows(*shared.KeySystemDB, shared.CurrentSystemID, m_shownPage, m_masterKey, m_pins);
        if (!read.ok) {
            WaitCursor::restoreNormal();
            Messages::show(read.error, QStringLiteral("File Access Error"), Messages::Buttons::Ok,
                           Messages::Icon::Exclamation);
        } else {
            m_cells =
                PlacePage(read.rows, read.keyDates, m_shownPage, m_masterKey, m_pins, shared.PermReadPrintPinning);
            ShareCellValues(m_cells, shared);
            if (!m_cells[SelectedCell].isEmpty())
                CellState = ComputeCellStates(SelectedCell, m_cells, m_pins, m_safety);
            showCells();
            fillHierarchy(SelectedCell);
        }
    }
    FillDepartmentCombo();
    const PageCell& cell = m_cells[SelectedCell];
    const bool keyStands = !cell.isEmpty() && (!fileShown || cell.tag.left(m_pins) == shownKey);
    if (keyStands) {
        reloadUnchangedFields(TrimTrailingBlanks(cell.label), PanelKeyWay(cell.keyWay),
                              TrimTrailingBlanks(cell.department.toUpper()), PanelDescription(cell.description),
                              cell.asRead, fileShown);
        lblDate->setText(QStringLiteral("Date Created: ") + cell.date);
    } else if (fileShown) {
        // The key's rows are gone: the boxes keep what was typed, with no record under them to save it onto.
        m_shownAsRead = KeyRecordShown();
        pending = false;
    }
    RecordChanged = pending;
    return keyStands;
}
