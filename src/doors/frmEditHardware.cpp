/*
 * Lists the hardware descriptions the open file holds and renames a chosen one, either in every
 * system or in the current system only. FillHardwareList reads the types into m_types and fills
 * the list in list order, each line carrying its index into m_types. Highlighting a line copies
 * its type into m_chosen, which cmdSave_Click hands to RenameHardware. The save never refills the
 * list itself: the change notice for Doors or Hardware rows reaches rowsChanged, which reads
 * again, and activation retries a read that m_reads still holds as due.
 */
#include "doors/frmEditHardware.h"

#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "platform/BoxLimit.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int HardwareHelpContext = 190;
constexpr int DescriptionWidth = 50;
} // namespace

frmEditHardware::frmEditHardware() {
    setWindowTitle(QStringLiteral("Edit Hardware Descriptions"));
    cmbHardware = new QListWidget(this);
    cmbHardware->setObjectName(QStringLiteral("cmbHardware"));
    cmbHardware->setToolTip(QStringLiteral("Click on a Hardware type to Edit."));
    cmbHardware->setMinimumSize(320, 260);
    lblHardware = new QLabel(this);
    lblHardware->setObjectName(QStringLiteral("lblHardware"));
    lblHardware->setFrameShape(QFrame::StyledPanel);
    lblHardware->setMinimumWidth(320);
    lblHardware->setTextFormat(Qt::PlainText);
    txtChangeTo = new QLineEdit(this);
    txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    SetBoxLimit(txtChangeTo, DescriptionWidth);
    txtChangeTo->setToolTip(QStringLiteral("Type the Description you wish to Replace the above with."));
    opAll = new QRadioButton(QStringLiteral("All systems in Keyloom II"), this);
    opAll->setObjectName(QStringLiteral("opAll"));
    opAll->setToolTip(QStringLiteral("Changes all Occurances in all Master Key Systems."));
    opSys = new QRadioButton(QStringLiteral("This system only"), this);
    opSys->setObjectName(QStringLiteral("opSys"));
    opSys->setToolTip(QStringLiteral("Only changes for this Master Key System."));
    opAll->setChecked(true);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral("Save Description."));
    cmdExit = new QPushButton(QStringLiteral("&Done"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto* edit = new QVBoxLayout;
    edit->addWidget(new QLabel(QStringLiteral("Change all occurances of "), this));
    edit->addWidget(lblHardware);
    edit->addWidget(new QLabel(QStringLiteral("to: (New Description)"), this));
    edit->addWidget(txtChangeTo);
    edit->addSpacing(8);
    edit->addWidget(opAll);
    edit->addWidget(opSys);
    edit->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    edit->addLayout(buttons);

    auto* list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("All Hardware Descriptions"), this));
    list->addWidget(cmbHardware, 1);
    auto* page = new QHBoxLayout(this);
    page->addLayout(list, 1);
    page->addSpacing(10);
    page->addLayout(edit);

    // Only a highlighted description is chosen: the list's current row alone (set when the list takes the focus) is
    // not a choice.
    connect(cmbHardware, &QListWidget::itemSelectionChanged, this, [this] { cmbHardware_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, &frmEditHardware::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmEditHardware::cmdExit_Click);
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, &frmEditHardware::rowsChanged);
}

void frmEditHardware::Form_Load() {
    HelpAccess::setContext(this, HardwareHelpContext);
    Shared().HardwareSQL = QStringLiteral(" SELECT Text1, SystemNumber FROM Doors ");
    // The Filling guard ties this read to m_reads, so a refused read is recorded there and retried
    // by Form_Activate.
    const ReadAgain::Filling filling(m_reads);
    FillHardwareList();
    PlaceOnFreeScreen(this, 4);
    WaitCursor::restoreNormal();
}

void frmEditHardware::Form_Activate() {
    const ReadAgain::Filling filling(m_reads);
    // Only a read still due, one refused earlier, is repeated; otherwise activation leaves the
    // list as it stands.
    if (m_reads.due())
        FillHardwareList();
}

void frmEditHardware::rowsChanged(ChangedRows rows, int system) {
    (void)system; // descriptions of every system are listed
    // Either kind of row can change what a description reads, so the list is read again; other
    // changes are ignored.
    if (rows & (ChangedRow::Doors | ChangedRow::Hardware)) {
        const ReadAgain::Filling filling(m_reads);
        FillHardwareList();
    }
}

void frmEditHardware::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

void frmEditHardware::FillHardwareList() {
    SharedState& shared = Shared();
    // With no file open, or while reads keep failing, nothing is read and the list keeps its
    // lines.
    if (!shared.KeySystemDB || m_reads.failing())
        return;
    Database& db = *shared.KeySystemDB;
    const std::vector<HardwareType> read = HardwareTypes(db, shared.CurrentSystemID);
    // On a refused read m_reads gets the message, and both m_types and the list stay as they were.
    if (!m_reads.ok(db.lastFault() == DataFault::None,
                    db.failureMessage(QStringLiteral("The hardware descriptions could not be read")), this))
        return;
    // The type picked before, as stored: the list picks it again, its twins aside.
    const QList<QListWidgetItem*> chosen = cmbHardware->selectedItems();
    // before points into the old m_types, which is replaced just below, so its text is copied into
    // kept first.
    const HardwareType* before = chosen.isEmpty() ? nullptr : typeOfItem(chosen.first());
    const QString kept = before ? before->text : QString();
    m_types = read;
    // Each line shows its type as a name is shown (without direction controls) and carries the type it shows.
    std::vector<std::pair<QString, int>> lines;
    for (int i = 0; i < int(m_types.size()); ++i)
        lines.emplace_back(WithoutDirectionControls(m_types[size_t(i)].text), i);
    // The stable sort keeps read order among lines that compare equal: two types showing the same
    // text stay in their m_types order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return ListOrderLess(a.first, b.first); });
    // Blocking signals keeps clear and setCurrentItem from firing itemSelectionChanged, which
    // would overwrite m_chosen.
    const QSignalBlocker block(cmbHardware);
    cmbHardware->clear();
    for (const auto& [line, type] : lines) {
        auto* item = new QListWidgetItem(line, cmbHardware);
        item->setData(Qt::UserRole, type);
        // The stored text is kept apart from the shown one, since the shown text has its direction
        // controls removed.
        item->setData(StoredIdentityRole, m_types[size_t(type)].text);
        // Every line whose stored text equals kept is made current in turn, so among twins the
        // last one in sorted order ends current.
        if (before && m_types[size_t(type)].text == kept)
            cmbHardware->setCurrentItem(item);
    }
    // The chosen description as the list now shows it; one no longer listed stays as it was read, and its rename is
    // refused.
    if (m_selected) {
        // The match is by text alone, so m_chosen takes the fields of the last type read with the
        // same text.
        for (const HardwareType& type : m_types) {
            if (type.text == m_chosen.text)
                m_chosen = type;
        }
    }
}

const HardwareType* frmEditHardware::typeOfItem(const QListWidgetItem* item) const {
    bool ok = false;
    const int type = item->data(Qt::UserRole).toInt(&ok);
    // Data that is not an integer, or an index outside m_types (for example after a refill), gives
    // nullptr instead of a type.
    return ok && type >= 0 && type < int(m_types.size()) ? &m_types[size_t(type)] : nullptr;
}

void frmEditHardware::cmbHardware_Click() {
    const QList<QListWidgetItem*> chosen = cmbHardware->selectedItems();
    // An emptied selection keeps the earlier choice, so m_selected and m_chosen stay set.
    if (chosen.isEmpty())
        return;
    const QListWidgetItem* item = chosen.first();
    const HardwareType* type = typeOfItem(item);
    if (!type)
        return;
    m_selected = true;
    m_chosen = *type;
    // Both the label and the edit box show the line's text, without direction controls, as the
    // starting point for the new description.
    lblHardware->setText(item->text());
    txtChangeTo->setText(item->text());
}

void frmEditHardware::cmdSave_Click() {
    SharedState& shared = Shared();
    // Nothing is written without the right, without a chosen description, or with a blank new one.
    if (!shared.PermAddEditProgramUsers || !shared.KeySystemDB || !m_selected ||
        TrimBlanks(txtChangeTo->text()).isEmpty()) {
        // The cursor is set back even though the refusal shows no message.
        WaitCursor::restoreNormal();
        return;
    }
    WaitCursor wait;
    QString error;
    // A negative result is a refusal with its text in error; with opAll checked the rename reaches
    // every system, otherwise only CurrentSystemID.
    if (RenameHardware(*shared.KeySystemDB, m_chosen, txtChangeTo->text(), opAll->isChecked(), shared.CurrentSystemID,
                       &error) < 0) {
        WaitCursor::restoreNormal();
        Messages::show(error);
    }
    // The rename's change notice (or a refusal's) has the list read again.
}

void frmEditHardware::cmdExit_Click() {
    // The window is closed through the registry by its object name, not closed directly.
    WindowRegistry::instance().unload(objectName());
}
