// The cell selection of the main page: the key panel filled from the selected cell, the masters above it, and the
// state and picture of every cell.
#include "mainpage/frmMain.h"

#include "common/CellStates.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "mainpage/KeyDescriptionText.h"
#include "mainpage/KeyPanelTexts.h"
#include "platform/Messages.h"
#include "platform/PlainText.h"
#include "platform/WaitCursor.h"

#include "mainpage/LineList.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

void setHighlighted(QLabel* label, bool highlighted, const QPalette& normal) {
    QFont font = label->font();
    font.setBold(highlighted);
    label->setFont(font);
    QPalette palette = normal;
    if (highlighted)
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(palette);
}

// A master's description on its one line: cut with "..." where the label ends, the whole text in its tooltip.
void showDescription(QLabel* label, const QString& text) {
    const QMargins margins = label->contentsMargins();
    const int width = label->width() - margins.left() - margins.right() - 2 * label->margin();
    const QString shown = CutToWidth(text, label->fontMetrics(), width);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : PlainToolTip(text));
}

} // namespace

void frmMain::ChgKey_Click(int index) {
    if (index < 0 || index >= CellCount)
        return;
    SharedState& shared = Shared();
    if (!shared.PermAlterKeyInformation)
        RecordChanged = false;
    WaitCursor::show();
    // A refused save keeps the key chosen with its typed edit, for the user to put right and try again.
    if (!SaveKeyBeingLeft()) {
        WaitCursor::restoreNormal();
        return;
    }

    shared.CurrentPosition = index;
    SelectedCell = index;
    PageCell& cell = m_cells[index];

    m_fillingPanel = true;
    txtDescription->setPlainText(PanelDescription(cell.description));
    cell.department = cell.department.toUpper();
    shared.CellDepartment[static_cast<size_t>(index)] = cell.department;
    cmbDepartment->setEditText(TrimTrailingBlanks(cell.department));
    txtKeyID->setText(TrimTrailingBlanks(cell.label));
    shared.SelectedItemText = txtKeyID->text();
    shared.HadKeyID = txtKeyID->text() != Blanks(KeyIDWidth);
    shared.ShownKeyID = txtKeyID->text();
    if (shared.PageJustLoaded) {
        shared.HadKeyID = false;
        shared.PageJustLoaded = false;
    }
    lblSerial->setText(QString::number(cell.serial, 'g', 9));
    txtKeyway->setText(PanelKeyWay(cell.keyWay));
    lblDate->setText(QStringLiteral("Date Created: ") + cell.date);
    if (!txtKeyID->text().isEmpty())
        shared.FirstRun = false;
    m_fillingPanel = false;
    rememberShownRecord();
    m_shownAsRead = cell.asRead;
    RecordChanged = false;

    lblCuts->setText(shared.PermReadPrintPinning ? cell.tag : QStringLiteral("********"));
    fillHierarchy(index);
    CellState = ComputeCellStates(index, m_cells, m_pins, m_safety);
    showCells();

    txtKeyID->setFocus(Qt::OtherFocusReason);
    lstActiveDoors->clear();
    lstKeyUsers->clear();

    if (NeedsSafetyWarning(cell.tag, m_pins, txtKeyID->text())) {
        WaitCursor::restoreNormal();
        shared.MsgAnswer = static_cast<int>(
            Messages::show(QStringLiteral("This Pattern is Not Recomended for use due to Safety Factor Limitation!")));
    }
    WaitCursor::restoreNormal();
}

void frmMain::fillHierarchy(int selected) {
    const QList<QLabel*> levelIDs{lblPageMasterID, lblBaseMasterID, lblGroupMasterID, lblSystemMasterID,
                                  lblGrandMasterID};
    const QList<QLabel*> levelDescriptions{lblPageMasterDesc, lblBaseMasterDesc, lblGroupMasterDesc,
                                           lblSystemMasterDesc, lblGrandMasterDesc};
    for (int level = 0; level < LevelCount; ++level) {
        const PageCell& cell = m_cells[FirstLevelCell + level];
        levelIDs[level]->setText(cell.label);
        showDescription(levelDescriptions[level], OneLineDescription(TrimTrailingBlanks(cell.description)));
    }

    const Hierarchy hierarchy = HierarchyOf(selected);
    auto showRow = [this](const HierarchyRow& row, QLabel* id, QLabel* description) {
        const HierarchyTexts texts = TextsOfRow(row, m_cells);
        id->setText(texts.id);
        showDescription(description, OneLineDescription(TrimTrailingBlanks(texts.description)));
    };
    showRow(hierarchy.block, lblBlockMasterID, lblBlockMasterDesc);
    showRow(hierarchy.line, lblLineMasterID, lblLineMasterDesc);
    showRow(hierarchy.area, lblAreaMasterID, lblAreaMasterDesc);
    showRow(hierarchy.column, lblColumnMasterID, lblColumnMasterDesc);

    const QPalette normal = Label37->palette();
    const std::pair<HierarchyLabel, QLabel*> labels[] = {
        {HierarchyLabel::Block, lblBlockMaster}, {HierarchyLabel::Line, lblLineMaster},
        {HierarchyLabel::Area, lblAreaMaster},   {HierarchyLabel::Column, lblColumnMaster},
        {HierarchyLabel::Page, lblPageMaster},   {HierarchyLabel::Base, lblBaseMaster},
        {HierarchyLabel::Group, lblGroupMaster}, {HierarchyLabel::System, lblSystemMaster},
        {HierarchyLabel::Grand, lblGrandMaster},
    };
    for (const auto& [kind, label] : labels)
        setHighlighted(label, kind == hierarchy.highlighted, normal);
}
