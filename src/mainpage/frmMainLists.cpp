// The main page's three lists: all key IDs, the doors the selected key opens, and the holders of its units.
#include "mainpage/DoorsOfKeys.h"
#include "mainpage/KeyLists.h"
#include "mainpage/KeyPanelTexts.h"
#include "mainpage/LineList.h"
#include "mainpage/PageLayouts.h"
#include "mainpage/PickedDoor.h"
#include "mainpage/frmMain.h"

#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

void placeList(LineList* list, int left, int top, int width, int height) {
    list->setGeometry(PixelsOfTwips(QRect(left, top, width, height)));
}

// A list's search box and List button, in the row whose box lies at `top`.
void placeSearchRow(QLineEdit* box, QPushButton* button, int top) {
    box->setGeometry(PixelsOfTwips(QRect(1140, top, 1320, 330)));
    button->setGeometry(PixelsOfTwips(QRect(2520, top - 15, 855, 360)));
}

// The row of the top heading, beside which an expanded list shows its own search box and List button.
constexpr int HeadingRowTop = 3220;

void showNoneWhenEmpty(LineList* list) {
    if (list->count() == 0)
        list->setLines({QStringLiteral("None")});
}

// The key IDs of the shared Patterns rows, for the width of the key-ID column.
QStringList labelsOf(Recordset& patterns) {
    QStringList labels;
    labels.reserve(patterns.recordCount());
    const int label = patterns.columnOf(PatternsTable::Label);
    for (patterns.moveFirst(); !patterns.eof(); patterns.moveNext())
        labels << patterns.textAt(label);
    return labels;
}

} // namespace

void frmMain::connectLists() {
    connect(cmdKeyList, &QPushButton::clicked, this, [this] {
        Shared().ListExpanded = false;
        FillKeyIDList();
    });
    connect(cmdListDoors, &QPushButton::clicked, this, [this] {
        Shared().ListExpanded = false;
        FillDoorsOpenedList();
    });
    connect(cmdListUsers, &QPushButton::clicked, this, [this] {
        Shared().ListExpanded = false;
        FillKeyHoldersList();
    });
    connect(lstAllIDs, &LineList::lineClicked, this, [this](const QString&, int line) { lstAllIDs_Click(line); });
    connect(lstActiveDoors, &LineList::lineClicked, this,
            [this](const QString&, int line) { lstActiveDoors_Click(line); });
    connect(lstKeyUsers, &LineList::lineClicked, this,
            [this](const QString& clicked, int line) { lstKeyUsers_Click(clicked, line); });
    for (QWidget* watched : {static_cast<QWidget*>(lstAllIDs), static_cast<QWidget*>(lstActiveDoors),
                             static_cast<QWidget*>(lstKeyUsers), static_cast<QWidget*>(txtSearchAll),
                             static_cast<QWidget*>(txtSearchDoor), static_cast<QWidget*>(txtSearchUser)})
        watched->installEventFilter(this);
    // The copy key is the menu's (File - Print - Complete System) in every list too.
    for (LineList* list : {lstAllIDs, lstActiveDoors, lstKeyUsers})
        LeaveCopyKeyToWindow(list);
}

void frmMain::CollapseLists() {
    placeList(lstActiveDoors, 120, 3600, 3255, 510);
    placeList(lstKeyUsers, 120, 4560, 3255, 735);
    placeList(lstAllIDs, 120, 5760, 3255, 960);
    lstActiveDoors->show();
    lstKeyUsers->show();
    lstAllIDs->show();
    placeSearchRow(txtSearchDoor, cmdListDoors, HeadingRowTop);
    placeSearchRow(txtSearchUser, cmdListUsers, 4170);
    placeSearchRow(txtSearchAll, cmdKeyList, 5370);
    txtSearchDoor->show();
    cmdListDoors->show();
    Label30->setText(QStringLiteral("Doors    "));
}

void frmMain::showSearchRowBesideHeading(QLineEdit* box, QPushButton* button) {
    // The doors' own row gives way: a filter typed beside the heading goes to the list the heading names.
    txtSearchDoor->hide();
    cmdListDoors->hide();
    placeSearchRow(box, button, HeadingRowTop);
    box->raise();
    button->raise();
}

void frmMain::focusFilledList(LineList* list) {
    // The list takes the focus and expands; it is being filled already, so the expansion does not fill it again.
    m_fillingList = true;
    list->setFocus(Qt::OtherFocusReason);
    m_fillingList = false;
}

void frmMain::expandList(LineList* list) {
    SharedState& shared = Shared();
    if (shared.ListExpanded)
        return;
    if (list == lstActiveDoors) {
        placeList(lstActiveDoors, 120, 3600, 3255, 3000);
        lstKeyUsers->hide();
        lstActiveDoors->show();
        lstAllIDs->hide();
        lstActiveDoors->raise();
        if (!m_fillingList)
            FillDoorsOpenedList();
    } else if (list == lstAllIDs) {
        placeList(lstAllIDs, 120, 3600, 8000, 3000);
        lstKeyUsers->hide();
        lstActiveDoors->hide();
        lstAllIDs->show();
        lstAllIDs->raise();
        showSearchRowBesideHeading(txtSearchAll, cmdKeyList);
        Label30->setText(QStringLiteral("All Key IDs"));
        if (!m_fillingList)
            FillKeyIDList();
    } else if (list == lstKeyUsers) {
        placeList(lstKeyUsers, 120, 3600, 3255, 3000);
        lstKeyUsers->show();
        lstActiveDoors->hide();
        lstAllIDs->hide();
        lstKeyUsers->raise();
        showSearchRowBesideHeading(txtSearchUser, cmdListUsers);
        Label30->setText(QStringLiteral("Key Users"));
        if (!m_fillingList)
            FillKeyHoldersList();
    }
    shared.ListExpanded = true;
}

void frmMain::FillKeyIDList() {
    SharedState& shared = Shared();
    RefreshSharedRows();
    WaitCursor wait;
    lstAllIDs->clear();
    Recordset& patterns = shared.PatternsRS;
    if (patterns.isOpen() && patterns.recordCount() > 0) {
        const int width = KeyIDColumnWidth(labelsOf(patterns));
        const NameSearch search(txtSearchAll->text());
        const int labelColumn = patterns.columnOf(PatternsTable::Label);
        const int positionColumn = patterns.columnOf(PatternsTable::Position);
        const int departmentColumn = patterns.columnOf(PatternsTable::Department);
        const int descriptionColumn = patterns.columnOf(PatternsTable::Description);
        const int pageColumn = patterns.columnOf(PatternsTable::PageNumber);
        QList<ListLine> lines;
        QVariantList rows; // each line's key: its page (x) and cell (y)
        for (patterns.moveFirst(); !patterns.eof(); patterns.moveNext()) {
            const QString label = patterns.textAt(labelColumn);
            const int position = patterns.textAt(positionColumn).toInt();
            if (ListsKeyID(label, position, search)) {
                lines << KeyIDLine(label, patterns.textAt(departmentColumn), patterns.textAt(descriptionColumn), width);
                rows << QPoint(patterns.textAt(pageColumn).toInt(), position);
            }
        }
        lstAllIDs->setLines(lines, rows);
        patterns.moveFirst();
    }
    WaitCursor::restoreNormal();
    focusFilledList(lstAllIDs);
}

void frmMain::FillDoorsOpenedList() {
    focusFilledList(lstActiveDoors);
    fillDoorLines();
    if (IsMasterForDoors(Shared().CurrentPosition))
        focusFilledList(lstActiveDoors);
}

void frmMain::fillDoorLines() {
    SharedState& shared = Shared();
    RefreshSharedRows();
    RefreshHolderRows();
    WaitCursor wait;
    lstActiveDoors->clear();
    const int position = shared.CurrentPosition;
    const bool cellMaster = position >= 0 && position < CellCount && m_cells[position].master;
    if (!cellMaster && IsBlankKeyID(txtKeyID->text())) {
        showNoneWhenEmpty(lstActiveDoors);
        return;
    }
    QStringList keyIDs;
    if (!IsMasterForDoors(position)) {
        // The key's own doors: by its key ID as stored while the box shows it (an older key "cs-1" beside "CS-1").
        keyIDs << KeyIDBoxText(txtKeyID->text(), m_shownKeyID);
    } else {
        keyIDs = KeyIDsFittingMask(shared.AllKeysRS, CutMask(m_cells[position].tag, m_cells[101 + m_pins].tag, m_pins));
        lstSubs->setLines(keyIDs);
    }
    QVariantList doors; // each line's door
    const QList<ListLine> lines = DoorLinesOfKeyIDs(shared.DoorsRS, keyIDs, txtSearchDoor->text(), &doors);
    lstActiveDoors->setLines(lines, doors);
    showNoneWhenEmpty(lstActiveDoors);
}

void frmMain::FillKeyHoldersList() {
    SharedState& shared = Shared();
    RefreshHolderRows();
    WaitCursor wait;
    lstKeyUsers->clear();
    if (IsBlankKeyID(txtKeyID->text())) {
        showNoneWhenEmpty(lstKeyUsers);
        return;
    }
    // The holders by user ID as stored: the last row of a user ID gives the name and the user's row (its row id as
    // read), which the holder's line carries (a user ID reading like another's, "KU-1 " beside "KU-1", is its own
    // user).
    QHash<QString, QString> names;
    QHash<QString, qint64> numbers;
    Recordset& users = shared.KeyUsersRS;
    if (users.isOpen())
        for (users.moveFirst(); !users.eof(); users.moveNext()) {
            const QString userID = users.text(KeyUsersTable::UserIDNumber);
            names.insert(userID,
                         users.text(KeyUsersTable::Lastname) + QLatin1Char(' ') + users.text(KeyUsersTable::Firstname));
            numbers.insert(userID, users.rowId());
        }
    const NameSearch search(txtSearchUser->text());
    // The key's own units: by its key ID as stored while the box shows it.
    const QString keyID = KeyIDBoxText(txtKeyID->text(), m_shownKeyID);
    QStringList holderLines;
    QVariantList holders; // each line's key user: its row id, none for a user the file does not hold
    Recordset& units = shared.UsertoUnitRS;
    if (units.isOpen())
        for (units.moveFirst(); !units.eof(); units.moveNext()) {
            if (!SameKeyID(units.text(UsertoUnitTable::KeyID), keyID))
                continue;
            const QString userID = units.text(UsertoUnitTable::UserID);
            const QString name = names.value(userID);
            if (!search.matches(name))
                continue;
            const int blank = name.indexOf(QLatin1Char(' '));
            holderLines << HoldersListLine(units.text(UsertoUnitTable::UnitID), userID, name.left(blank),
                                           name.mid(blank + 1));
            holders << (numbers.contains(userID) ? QVariant(numbers.value(userID)) : QVariant());
        }
    lstKeyUsers->setLines(holderLines, holders);
    showNoneWhenEmpty(lstKeyUsers);
    WaitCursor::restoreNormal();
    focusFilledList(lstKeyUsers);
}

void frmMain::lstAllIDs_Click(int line) {
    SharedState& shared = Shared();
    // The line carries its key's page and cell: twins that read alike (a key standing on two pages, key IDs stored
    // alike by an older version) each lead to their own.
    const QVariant row = lstAllIDs->rowOf(line);
    if (!row.isValid())
        return;
    const int page = row.toPoint().x();
    const int position = row.toPoint().y();
    if (position < 0 || position >= CellCount)
        return;
    // The key being left is saved while the page and cell still name it; only then does the page move.
    WaitCursor::show();
    shared.KeyIDAccepted = true;
    if (!SaveKeyBeingLeft()) {
        WaitCursor::restoreNormal(); // the key with its typed edit stays chosen, for the user to try again
        return;
    }
    shared.CurrentPage = page;
    lblCurrentPage->setText(QString::number(page));
    {
        const QSignalBlocker block(scrlPage);
        scrlPage->setValue(page);
    }
    if (page != m_shownPage)
        LoadPage();
    scrlPage->setEnabled(false);
    RecordChanged = false;
    SelectedCell = position;
    ChgKey_Click(position);
    shared.CurrentPosition = position;
    scrlPage->setEnabled(true);
    WaitCursor::restoreNormal();
}

void frmMain::lstActiveDoors_Click(int line) {
    // The line carries its door's row: the doors window opens that door, never another whose label reads like it. A
    // door deleted at another workstation since the list was read is not opened, and the list is read again.
    OpenPickedDoor(lstActiveDoors->rowOf(line), [this] {
        m_staleHolderRows |= ChangedRow::Doors;
        fillDoorLines();
    });
}

void frmMain::lstKeyUsers_Click(const QString& clicked, int line) {
    SharedState& shared = Shared();
    shared.SelectedUnitID = UserIDOfHolderLine(clicked);
    // The line carries its holder's row: the key-users window opens that user, never another whose user
    // ID reads like it.
    const QVariant holder = lstKeyUsers->rowOf(line);
    QWidget* keyUsers = WindowRegistry::instance().show(QStringLiteral("frmKeyUsers"));
    if (!keyUsers)
        return;
    if (auto* search = keyUsers->findChild<QLineEdit*>(QStringLiteral("txtUserSearch")))
        search->setText(shared.SelectedUnitID);
    auto* holders = keyUsers->findChild<QListWidget*>(QStringLiteral("lstKeyHolders"));
    if (!holders || !holder.isValid())
        return;
    for (int row = 0; row < holders->count(); ++row) {
        if (holders->item(row)->data(KeyUserRowRole) == holder) {
            holders->setCurrentRow(row);
            return;
        }
    }
}
