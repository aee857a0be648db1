/*
 * Lists the open key system's departments and lets a permitted user rename or delete one. Each
 * list line carries the rowid of the row it was read from, and m_listed keeps those rows as read.
 * Renames and deletes therefore go to DepartmentNames with the row as listed, and a refusal
 * carrying changed-meanwhile wording rereads the list. Renaming swaps the list and Rename button
 * for the rename box and Save; Save or Enter sends the new name. The list is refilled on load,
 * after each change, on change notices for this system, and on activation after a refused read.
 */
#include "holders/frmDepartments.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "holders/DepartmentNames.h"
#include "mainpage/MainPageAccess.h"
#include "platform/BoxLimit.h"
#include "platform/HelpAccess.h"
#include "platform/ListLine.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/SystemSwitch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int DepartmentsHelpContext = 120;

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

// The window's picture: a row of name cards.
QPixmap departmentsPicture() {
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x2f, 0x6f, 0xb3), QColor(0x3f, 0x9f, 0x5f), QColor(0xc0, 0x7f, 0x2f)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(colours[i]);
        painter.setPen(Qt::NoPen);
        // Three 44 by 18 cards, each 6 to the right of and 14 below the one before; the last spans
        // x 18 to 62 and y 36 to 54, inside the 64 square.
        painter.drawRoundedRect(QRectF(6 + i * 6, 8 + i * 14, 44, 18), 3, 3);
        painter.setPen(QPen(Qt::white, 2));
        // A white stroke across each card, 9 below its top, the middle of its 18 height.
        painter.drawLine(QPointF(12 + i * 6, 17 + i * 14), QPointF(40 + i * 6, 17 + i * 14));
    }
    return picture;
}

bool mayAlter() {
    // Both the right to alter key information and an open key-system file are needed; without them
    // Rename, Save and Delete do nothing.
    return Shared().PermAlterKeyInformation && Shared().KeySystemDB;
}

} // namespace

frmDepartments::frmDepartments() {
    setWindowTitle(QStringLiteral("Edit Departments"));
    lstDepartment = new QListWidget(this);
    lstDepartment->setObjectName(QStringLiteral("lstDepartment"));
    lstDepartment->setToolTip(QStringLiteral("Click an item in the list."));
    lstDepartment->setMinimumSize(300, 260);
    txtRename = new QLineEdit(this);
    txtRename->setObjectName(QStringLiteral("txtRename"));
    SetBoxLimit(txtRename, DepartmentWidth);
    cmdRename = newButton(this, QStringLiteral("cmdRename"), QStringLiteral("&Rename"),
                          QStringLiteral("This will allow you to rename the selected department"));
    cmdSave = newButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                        QStringLiteral("This will save any changes to the current record."));
    cmdDelete = newButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"),
                          QStringLiteral("This will Delete the selected Department from the list"));
    cmdExit =
        newButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"), QStringLiteral("Exit Department Editing"));
    cmdHelp = newButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"),
                        QStringLiteral("Get Help on Department Editing"));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(departmentsPicture());

    // The rename box lies over the top of the list, Save in the place of Rename.
    auto* names = new QGridLayout;
    names->addWidget(lstDepartment, 0, 0, 2, 1);
    names->addWidget(txtRename, 0, 0, Qt::AlignTop);
    auto* renameOrSave = new QGridLayout;
    renameOrSave->setContentsMargins(0, 0, 0, 0);
    renameOrSave->addWidget(cmdRename, 0, 0);
    // Rename and Save share one cell; showRenameMode shows only one of them.
    renameOrSave->addWidget(cmdSave, 0, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Picture1, 0, Qt::AlignHCenter);
    buttons->addSpacing(8);
    buttons->addLayout(renameOrSave);
    buttons->addWidget(cmdDelete);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdExit);
    auto* page = new QHBoxLayout(this);
    page->addLayout(names, 1);
    page->addLayout(buttons);

    connect(cmdRename, &QPushButton::clicked, this, &frmDepartments::cmdRename_Click);
    // A double click on a line starts renaming it, like the Rename button.
    connect(lstDepartment, &QListWidget::itemDoubleClicked, this, &frmDepartments::cmdRename_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDepartments::cmdSave_Click);
    // Enter in the rename box saves, like the Save button.
    connect(txtRename, &QLineEdit::returnPressed, this, &frmDepartments::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDepartments::cmdDelete_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmDepartments::cmdExit_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmDepartments::cmdHelp_Click);
    // A department added or changed by another window shows in the list at once.
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, [this](ChangedRows rows, int system) {
        // Notices for other systems or other tables are ignored.
        if (rows.testFlag(ChangedRow::Departments) && system == Shared().CurrentSystemID)
            FillDepartmentList();
    });
    CloseOnSystemSwitch(this); // it lists the open system's departments
    // The window opens with the list and Rename showing.
    showRenameMode(false);
}

void frmDepartments::Form_Load() {
    HelpAccess::setContext(this, DepartmentsHelpContext);
    PlaceOnFreeScreen(this, 4);
    FillDepartmentList();
}

void frmDepartments::Form_Activate() {
    // due() follows a refused read in FillDepartmentList, so coming back to the window retries it.
    if (m_reads.due())
        FillDepartmentList();
}

void frmDepartments::Form_Unload(bool& cancel) {
    (void)cancel;
    WaitCursor::restoreNormal();
    ReturnToMainPage();
}

bool frmDepartments::renaming() const {
    // Rename mode is known by whether the rename box is shown.
    return !txtRename->isHidden();
}

void frmDepartments::showRenameMode(bool on) {
    txtRename->setVisible(on);
    cmdSave->setVisible(on);
    // The list is hidden while renaming, since the rename box lies over it.
    lstDepartment->setVisible(!on);
    cmdRename->setVisible(!on);
}

QString frmDepartments::oldName() const {
    const QListWidgetItem* item = lstDepartment->currentItem();
    // Only a current line that is also selected counts, so clearSelection() leaves no old name;
    // the text is the line as shown.
    return item && item->isSelected() ? item->text() : QString();
}

QVariant frmDepartments::pickedIdentity() const {
    const QListWidgetItem* item = lstDepartment->currentItem();
    // The rowid the line carries, or invalid when no line is selected.
    return item && item->isSelected() ? StoredIdentityOf(item) : QVariant();
}

RowAsShown frmDepartments::listedRow() const {
    // Each line carries the row it was read from: two rows whose names show alike are two lines, each its own row.
    const QVariant picked = pickedIdentity();
    for (const DepartmentNames::Listed& entry : m_listed) {
        // The validity check keeps an empty pick from matching, so nothing picked gives an empty
        // row, and so does a line whose row is not in m_listed.
        if (picked.isValid() && entry.asRead.value(QStringLiteral("rowid")) == picked)
            return entry.asRead;
    }
    return {};
}

void frmDepartments::pickLineOf(const std::function<bool(const DepartmentNames::Listed&)>& wanted) {
    // Lines are tried top to bottom, and the first whose row passes `wanted` becomes current; when
    // none passes, the current line stays.
    for (int line = 0; line < lstDepartment->count(); ++line) {
        const QVariant identity = StoredIdentityOf(lstDepartment->item(line));
        for (const DepartmentNames::Listed& entry : std::as_const(m_listed)) {
            if (entry.asRead.value(QStringLiteral("rowid")) == identity && wanted(entry)) {
                lstDepartment->setCurrentRow(line);
                return;
            }
        }
    }
}

void frmDepartments::FillDepartmentList() {
    Database* db = Shared().KeySystemDB.get();
    // With no key-system file open there is nothing to list.
    if (!db)
        return;
    bool read = false;
    const QList<DepartmentNames::Listed> listed = DepartmentNames::listedOf(*db, Shared().CurrentSystemID, &read);
    // A list that could not be read keeps what it showed; the window reads it again when it is next activated.
    if (!m_reads.ok(read, db->failureMessage(QStringLiteral("The departments of this key system could not be read")),
                    this)) {
        WaitCursor::restoreNormal();
        return;
    }
    // Taken before m_listed is replaced, since listedRow() looks the pick up there.
    const RowAsShown kept = listedRow();
    m_listed = listed;
    lstDepartment->clear();
    // Each line shows a name as names are shown (ShownName) and carries its row's number, which finds the row.
    for (const DepartmentNames::Listed& entry : listed)
        lstDepartment->addItem(
            NewListItem(PlainLine(ShownName(entry.name).text()), entry.asRead.value(QStringLiteral("rowid"))));
    // The line picked before stays picked while its row is read again as it was.
    if (!kept.isEmpty()) {
        // Matched by the name as read, so a line whose row was renamed meanwhile is not picked
        // again.
        const QVariant keptName = kept.value(QStringLiteral("Department"));
        pickLineOf([&](const DepartmentNames::Listed& entry) {
            return entry.asRead.value(QStringLiteral("Department")) == keptName;
        });
    }
    WaitCursor::restoreNormal();
}

void frmDepartments::cmdRename_Click() {
    // Without a department chosen there is nothing to rename.
    if (!mayAlter() || TrimBlanks(oldName()).isEmpty()) {
        WaitCursor::restoreNormal();
        return;
    }
    // The box starts with the old name in capitals, all selected, so typing replaces it.
    txtRename->setText(oldName().toUpper());
    showRenameMode(true);
    txtRename->setFocus(Qt::OtherFocusReason);
    txtRename->selectAll();
    WaitCursor::restoreNormal();
}

void frmDepartments::cmdSave_Click() {
    const QString old = oldName();
    const QString typed = txtRename->text();
    if (!mayAlter() || !renaming() || TrimBlanks(old).isEmpty()) {
        WaitCursor::restoreNormal();
        return;
    }
    // An empty name leaves the window in rename mode with the typed text for another try.
    if (TrimBlanks(typed).isEmpty()) {
        Messages::show(QStringLiteral("Type the new name of the department."));
        txtRename->setFocus(Qt::OtherFocusReason);
        return;
    }
    bool renamed = false;
    QString changed;
    {
        // The wait cursor lasts only for the write and ends before any message.
        WaitCursor wait;
        renamed =
            DepartmentNames::rename(*Shared().KeySystemDB, Shared().CurrentSystemID, listedRow(), typed, &changed);
    }
    // A plain failure keeps rename mode and the typed name; a change made meanwhile ends it in
    // refused().
    if (!renamed) {
        refused(changed, QStringLiteral("The department could not be renamed"));
        return;
    }
    // Clearing the selection first makes FillDepartmentList keep no old pick, so the line picked
    // next is the renamed one.
    lstDepartment->clearSelection();
    FillDepartmentList();
    // The line of the row that now holds the new name, as stored.
    const QString stored = DepartmentNames::StoredName(typed);
    pickLineOf([&](const DepartmentNames::Listed& entry) { return entry.name == stored; });
    showRenameMode(false);
    WaitCursor::restoreNormal();
}

void frmDepartments::cmdDelete_Click() {
    const QString old = oldName();
    if (!mayAlter() || TrimBlanks(old).isEmpty()) {
        WaitCursor::restoreNormal();
        return;
    }
    const Messages::Answer answer =
        Messages::askBeforeDeleting(QStringLiteral("Are you sure you want to delete ") + old + QStringLiteral("?"));
    // The answer is also kept in Shared().MsgAnswer: 6 for Yes, 7 for anything else.
    Shared().MsgAnswer = answer == Messages::Answer::Yes ? 6 : 7;
    if (answer != Messages::Answer::Yes) {
        WaitCursor::restoreNormal();
        return;
    }
    bool deleted = false;
    QString changed;
    {
        WaitCursor wait;
        // The row as read goes to remove(), as in cmdSave_Click.
        deleted = DepartmentNames::remove(*Shared().KeySystemDB, Shared().CurrentSystemID, listedRow(), &changed);
    }
    if (!deleted) {
        refused(changed, QStringLiteral("The department could not be deleted"));
        return;
    }
    // With the selection cleared, the refill picks no line.
    lstDepartment->clearSelection();
    FillDepartmentList();
}

void frmDepartments::refused(const QString& changed, const QString& whatFailed) {
    WaitCursor::restoreNormal();
    if (changed.isEmpty()) {
        // No changed-meanwhile wording, so the file's own failure is shown, described by
        // failureMessage with whatFailed.
        Messages::show(Shared().KeySystemDB->failureMessage(whatFailed));
        return;
    }
    // Changed at another workstation: the list shows the file again.
    Messages::show(changed);
    lstDepartment->clearSelection();
    FillDepartmentList();
    showRenameMode(false);
}

void frmDepartments::cmdExit_Click() {
    // Closing goes through the window registry by the window's object name.
    WindowRegistry::instance().unload(objectName());
}

void frmDepartments::cmdHelp_Click() {
    HelpAccess::showTopic(DepartmentsHelpContext);
    WaitCursor::restoreNormal();
}
