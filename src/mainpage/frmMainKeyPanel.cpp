// The key panel of the main page: its fields, the change flag, and the save of the selected key.
#include "mainpage/frmMain.h"

#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "mainpage/KeyDescriptionText.h"
#include "mainpage/KeyPanelTexts.h"
#include "mainpage/KeyRecordSave.h"
#include "platform/ListPick.h"
#include "platform/Messages.h"
#include "platform/MultiLineBox.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "platform/WholeCharacters.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

void frmMain::connectKeyPanel() {
    connect(txtKeyID, &QLineEdit::textChanged, this, &frmMain::txtKeyID_Change);
    connect(txtKeyway, &QLineEdit::textChanged, this, &frmMain::txtKeyway_Change);
    connect(cmbDepartment, &QComboBox::editTextChanged, this, &frmMain::cmbDepartment_Change);
    OnListPick(cmbDepartment, this, [this](int index) {
        // A department picked from the list is the one the list holds, as it is stored.
        const QVariant stored = StoredIdentityOf(cmbDepartment, index);
        if (stored.isValid() && cmbDepartment->currentText() != stored.toString())
            cmbDepartment->setEditText(stored.toString());
        RecordChanged = true;
    });
    connect(txtDescription, &MultiLineBox::plainTextChanged, this, &frmMain::txtDescription_Change);
    for (QWidget* field : {static_cast<QWidget*>(txtKeyID), static_cast<QWidget*>(txtKeyway),
                           static_cast<QWidget*>(cmbDepartment), static_cast<QWidget*>(txtDescription)})
        field->installEventFilter(this);
}

void frmMain::txtKeyID_Change() {
    KeyIDPreviousLength = KeyIDLength;
    if (KeyIDTyped) {
        RecordChanged = true;
        KeyIDTyped = false;
    }
    KeyIDLength = TrimBlanks(txtKeyID->text()).size();
    if (KeyIDLength != KeyIDPreviousLength)
        RecordChanged = true;
    Shared().InactivityTicks = 0;
}

void frmMain::txtKeyway_Change() {
    RecordChanged = true;
    Shared().InactivityTicks = 0;
}

void frmMain::cmbDepartment_Change() {
    RecordChanged = true;
    Shared().InactivityTicks = 0;
}

void frmMain::txtDescription_Change() {
    // The box holds its text to its limit itself (MultiLineBox).
    RecordChanged = true;
    Shared().InactivityTicks = 0;
}

bool frmMain::SaveKeyBeingLeft() {
    if (!RecordChanged || (txtKeyID->text().isEmpty() && Shared().SelectedItemText.isEmpty()))
        return true;
    return SaveKeyRecord();
}

void frmMain::SaveBeforeLeaving() {
    m_saveRefused = false;
    // The page stays on the key it saves: a refused save leaves the panel as it was typed (SaveKeyRecord).
    SaveKeyBeingLeft();
    RefreshSharedRows();
}

bool frmMain::SaveBeforeClosing() {
    SaveBeforeLeaving();
    return !m_saveRefused;
}

void frmMain::RefreshSharedRows() {
    if (!m_sharedRowsStale)
        return;
    SharedState& shared = Shared();
    WaitCursor wait;
    for (Recordset* rows : {&shared.PatternsRS, &shared.AllKeysRS, &shared.DepartmentRS})
        if (rows->isOpen())
            rows->requery();
    m_sharedRowsStale = false;
}

bool frmMain::SaveKeyRecord() {
    SharedState& shared = Shared();
    m_saveRefused = false;
    txtKeyID->setText(KeyIDBoxText(txtKeyID->text(), m_shownKeyID));
    if (!RecordChanged) {
        WaitCursor::restoreNormal();
        return true;
    }
    // Without the right to alter key information nothing is asked and nothing is written; the edit stays pending.
    if (!shared.PermAlterKeyInformation || !shared.KeySystemDB || m_cells[SelectedCell].isEmpty()) {
        WaitCursor::restoreNormal();
        return true;
    }
    Database& db = *shared.KeySystemDB;
    const QString newKeyID = txtKeyID->text();
    const QString oldKeyID = shared.SelectedItemText;
    // A key ID typed in another form than the key carries it (an accent as one character or a combining one) that
    // reads the same is the key's own: no rename.
    const bool renaming = !oldKeyID.isEmpty() && !SameKeyIDAsSeen(newKeyID, oldKeyID);

    if (renaming && KeyIDHasIssuedUnits(db, shared.CurrentSystemID, oldKeyID)) {
        WaitCursor::restoreNormal();
        m_saveRefused = true;
        Messages::show(IssuedUnitsMessage(oldKeyID), QStringLiteral("Access Error"));
        shared.MsgAnswerText = QStringLiteral("OK");
        txtKeyID->setText(oldKeyID);
        return false;
    }
    if (!shared.ShownKeyID.isEmpty() && shared.HadKeyID) {
        WaitCursor::restoreNormal();
        const Messages::Answer answer =
            Messages::show(QStringLiteral("Are you sure you want to save changes to this record?"),
                           QStringLiteral("Save Changes to Record"), Messages::Buttons::YesNo);
        shared.MsgAnswer = static_cast<int>(answer);
        if (answer != Messages::Answer::Yes) {
            RecordChanged = false;
            return true;
        }
    }
    // A door keyed to the key, or cross-keyed with it (its cylinder is pinned for the key), keeps the key ID.
    const bool keyedDoors = renaming && KeyIDHasDoors(db, shared.CurrentSystemID, oldKeyID);
    if (keyedDoors || (renaming && KeyIDIsCrossKeyed(db, shared.CurrentSystemID, oldKeyID))) {
        WaitCursor::restoreNormal();
        m_saveRefused = true;
        Messages::show(keyedDoors ? AssignedDoorsMessage(oldKeyID) : CrossKeyedDoorsMessage(oldKeyID),
                       QStringLiteral("Access Error"));
        shared.MsgAnswerText = QStringLiteral("OK");
        txtKeyID->setText(oldKeyID);
        return false;
    }

    WaitCursor::show();
    shared.KeyIDAccepted = true;
    const TypedKey typed = typedKey();
    const int savedCell = SelectedCell;
    const QString cutString = m_cells[savedCell].tag;
    KeyRecordEdit edit;
    edit.key.systemNumber = shared.CurrentSystemID;
    // The register records the key where the panel shows it: the page shown and the selected cell. A page move that
    // triggered this save (the bar dragged, a line of the key-ID list clicked) may already name the page it goes to.
    edit.key.page = m_shownPage;
    edit.key.position = savedCell;
    edit.key.keyID = newKeyID;
    edit.key.keyWay = txtKeyway->text().toUpper();
    edit.key.cutString = cutString;
    edit.key.today = TodayShortDate();
    edit.numPins = m_pins;
    edit.department = cmbDepartment->currentText().toUpper();
    edit.description = StoredDescription(txtDescription->text());
    edit.shown = m_shownAsRead;

    m_savingKey = true;
    const KeySaveOutcome outcome = SaveKeyRecordRows(db, edit);
    m_savingKey = false;
    m_saveRefused = outcome.result != KeySaveResult::Saved;
    if (outcome.result == KeySaveResult::Failed) {
        WaitCursor::restoreNormal();
        Messages::show(outcome.error, QStringLiteral("File Access Error"), Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
        return false;
    }
    if (outcome.result == KeySaveResult::KeyIDInUse) {
        // Units, doors or cross-keying came to carry the key ID after the checks above: the same answer, from the file.
        WaitCursor::restoreNormal();
        Messages::show(outcome.error, QStringLiteral("Access Error"));
        shared.MsgAnswerText = QStringLiteral("OK");
        txtKeyID->setText(oldKeyID);
        return false;
    }
    if (outcome.systemDeleted) {
        // Nothing can be written into a deleted system: the key stays chosen with every box as typed, and the next way
        // out (File - Open, as the message says) goes on without trying again.
        WaitCursor::restoreNormal();
        Messages::show(outcome.error);
        RecordChanged = false;
        return false;
    }
    if (outcome.result == KeySaveResult::ChangedMeanwhile) {
        // The page and the key's record show the file again, every field the user typed standing as typed over it, and
        // the key stays chosen: the next save writes the typing over what the file now holds. A key whose rows are
        // gone keeps the typing in its boxes, with nothing left to save it onto: the next way out goes on.
        WaitCursor::restoreNormal();
        const bool keyStands = ReloadFromFile(ChangedRow::KeyRecords | ChangedRow::Departments, true);
        const TypedKey refilled = typedKey();
        Messages::show(outcome.error);
        keepKeyChosen(refilled);
        RecordChanged = keyStands;
        return false;
    }
    if (outcome.result == KeySaveResult::KeyIDTaken) {
        // The key stays chosen with every box as typed, for the user to put the key ID right.
        shared.KeyIDAccepted = false;
        WaitCursor::restoreNormal();
        shared.MsgAnswer =
            static_cast<int>(Messages::show(QStringLiteral("That Key Label is unavailable, Choose another one")));
        keepKeyChosen(typed);
        return false;
    }

    // Every cell of the shown page that holds this key shows the saved record.
    const QString key = cutString.left(m_pins);
    for (int i = 0; i < CellCount; ++i) {
        PageCell& cell = m_cells[i];
        if (cell.isEmpty() || cell.tag.left(m_pins) != key)
            continue;
        if (outcome.cleared) {
            cell.label = PadCut(QString(), CellLabelWidth);
            cell.keyWay = Blanks(KeyWayWidth);
            cell.department = Blanks(DepartmentWidth);
            cell.description = Blanks(CellDescriptionWidth);
            cell.date.clear();
        } else {
            cell.label = PadCut(outcome.keyID, CellLabelWidth);
            cell.keyWay = KeyWayText(outcome.keyWay);
            cell.department = PadCut(outcome.department, DepartmentWidth);
            cell.description = CellDescriptionText(outcome.description);
            if (cell.date.isEmpty())
                cell.date = edit.key.today;
        }
        cell.asRead = outcome.stored;
        shared.CellDepartment[static_cast<size_t>(i)] = cell.department;
        cell.toolTip = CellToolTip(TrimTrailingBlanks(cell.label), cell.tag, TrimTrailingBlanks(cell.description),
                                   shared.PermReadPrintPinning);
        showCell(i);
    }
    if (newKeyID.startsWith(QLatin1String("  ")))
        txtKeyID->setText(QStringLiteral("  "));

    m_sharedRowsStale = true;
    if (outcome.departmentAdded) {
        if (shared.DepartmentRS.isOpen())
            shared.DepartmentRS.requery();
        cmbDepartment->setEditText(outcome.storedDepartment);
    }
    // The fields the save kept from the file show what it holds.
    if (!outcome.cleared)
        reloadUnchangedFields(outcome.keyID, PanelKeyWay(outcome.keyWay), outcome.department,
                              PanelDescription(outcome.description), outcome.stored);
    rememberShownRecord();
    m_shownAsRead = outcome.stored;
    RecordChanged = false;
    FillDepartmentCombo();
    WaitCursor::restoreNormal();
    return true;
}

void frmMain::FillDepartmentCombo() {
    SharedState& shared = Shared();
    WaitCursor wait;
    const QString typed = cmbDepartment->currentText();
    {
        const QSignalBlocker block(cmbDepartment);
        cmbDepartment->clear();
        Recordset& departments = shared.DepartmentRS;
        if (departments.isOpen()) {
            // Each department as names are shown, carrying its name as stored.
            const int kept = departments.absolutePosition();
            for (departments.moveFirst(); !departments.eof(); departments.moveNext()) {
                const QString name = departments.text(DepartmentTable::DepartmentField);
                if (!name.startsWith(QLatin1String("  "))) {
                    const QString stored = TrimTrailingBlanks(name);
                    AddShownItem(cmbDepartment, ShownName(stored), stored);
                }
            }
            departments.moveTo(kept);
        }
        cmbDepartment->setEditText(typed.toUpper());
    }
    RecordChanged = false;
}
