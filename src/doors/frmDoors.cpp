#include "doors/frmDoors.h"
#include "doors/DoorControls.h"

#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "doors/CrossKeyedWindow.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "platform/BoxLimit.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/OneLineText.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/SystemSwitch.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using D = DoorsTable;

constexpr int DoorsHelpContext = 40;
constexpr int DoorsHelpTopic = 150;
constexpr int DoorDescriptionWidth = 60; // the most characters typed into a door's description
constexpr qint32 MapTargetColor = 0xFFFF00;
const QString MapWindow = QStringLiteral("frmMap");

// Makes current the door a label names: the door of exactly that label, else the first whose label is the same name
// (blanks, tabs and line breaks at its ends aside). False when no door has it.
bool moveToDoorLabel(Recordset& rs, const QString& label) {
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.text(D::DoorLabel) == label)
            return true;
    }
    const QString name = OneLineName(label);
    if (name.isEmpty())
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (OneLineName(rs.text(D::DoorLabel)) == name)
            return true;
    }
    return false;
}

QLabel* caption(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

QListWidget* newList(QWidget* parent, const QString& name, const QString& tip) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setToolTip(tip);
    list->setUniformItemSizes(true);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    list->setFont(fixed);
    return list;
}

QComboBox* newCombo(QWidget* parent, const QString& name, const QString& tip) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr); // a typed text stays as typed
    combo->setToolTip(tip);
    combo->setMaxVisibleItems(20);
    // Thousands of doors: the box's width does not follow its lines.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    return combo;
}

struct ListEntry {
    ListLine line;
    qint64 row = 0;
};

// Fills the list with the lines in sorted order; each line carries its door's row: doors of an older file may lack a
// DoorID or share one.
void fillSorted(QListWidget* list, std::vector<ListEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ListEntry& a, const ListEntry& b) { return ListOrderLess(a.line, b.line); });
    QList<ListLine> lines;
    QVariantList rows;
    lines.reserve(qsizetype(entries.size()));
    rows.reserve(qsizetype(entries.size()));
    for (const ListEntry& entry : entries) {
        lines << entry.line;
        rows << entry.row;
    }
    list->setUpdatesEnabled(false);
    list->clear();
    AddListLines(list, lines, StoredIdentityRole, rows);
    list->setUpdatesEnabled(true);
}

// The labels of the listed doors in list order, each item carrying its door's row id as read: a door picked from the
// box opens as itself, never as another stored with the same label. A label shows as names show (NameForm.h).
void fillLabelBox(QComboBox* box, Recordset& rs) {
    std::vector<std::pair<ShownName, qint64>> labels;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString label = rs.text(D::DoorLabel);
        if (IsListedDoorLabel(label))
            labels.emplace_back(ShownName(label), rs.rowId());
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return ListOrderLess(a.first.text(), b.first.text()); });
    for (const auto& [label, row] : labels)
        AddShownItem(box, label, row);
}

// Counts a write of the window while it runs.
struct OwnWrite {
    explicit OwnWrite(int& writes) : m_writes(writes) { ++m_writes; }
    ~OwnWrite() { --m_writes; }
    int& m_writes;
};

bool selectedDoor(const QListWidget* list, qint64* row) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return false;
    *row = StoredIdentityOf(selected.first()).toLongLong();
    return true;
}

// The key ID, as stored, of the key line chosen in the list (each line carries it); empty when none is chosen.
QString chosenKeyID(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : StoredIdentityOf(selected.first()).toString();
}

} // namespace

frmDoors::frmDoors() {
    setWindowTitle(QStringLiteral("Keyloom II - Doors"));
    buildLayout();

    connect(cmbDoorLabel, &QComboBox::editTextChanged, this, &frmDoors::cmbDoorLabel_Change);
    // A door picked from the box's list is the door of that line, loaded after its label's text loaded the first door
    // of that label. The box also reports a line "activated" when it merely loses the focus with a label of its list
    // typed: that is no pick, and the door shown, its typed boxes too, stays.
    cmbDoorLabel->view()->installEventFilter(this);
    connect(cmbDoorLabel, &QComboBox::activated, this, [this](int index) {
        const QVariant row = StoredIdentityOf(cmbDoorLabel, index);
        if (m_labelListOpen && row.isValid())
            showDoorOfRow(row.toLongLong());
    });
    connect(cmbHardware, &QComboBox::editTextChanged, this, [this] { CountHardware(); });
    connect(ckCrossKeyed, &QCheckBox::toggled, this, [this](bool ticked) { cmdViewXK->setEnabled(ticked); });
    connect(cmdSave, &QPushButton::clicked, this, &frmDoors::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDoors::cmdDelete_Click);
    connect(cmdViewXK, &QPushButton::clicked, this, &frmDoors::cmdViewXK_Click);
    connect(cmdAttachMap, &QPushButton::clicked, this, &frmDoors::cmdAttachMap_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmDoors::cmdHelp_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmDoors::cmdDone_Click);
    connect(txtSearchDoor, &QLineEdit::textChanged, this, &frmDoors::txtSearchDoor_Change);
    connect(txtSearchKey, &QLineEdit::textChanged, this, &frmDoors::txtSearchKey_Change);
    connect(lstKeyIDs, &QListWidget::itemSelectionChanged, this, &frmDoors::lstKeyIDs_Click);
    connect(cmdAssignTo, &QPushButton::clicked, this, &frmDoors::AssignDoorToKey);
    connect(lstAllDoors, &QListWidget::itemDoubleClicked, this, &frmDoors::AssignDoorToKey);
    connect(cmdRemoveFrom, &QPushButton::clicked, this, &frmDoors::RemoveDoorFromKey);
    connect(lstKeyedDoors, &QListWidget::itemDoubleClicked, this, &frmDoors::RemoveDoorFromKey);
    cmbDoorLabel->installEventFilter(this);
    cmbDoorLabel->lineEdit()->installEventFilter(this);
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, &frmDoors::rowsChanged);
    // The window hides the main page: a read the file refused is made again as soon as the user comes back to it.
    m_reads.watch(this, [this] { readAgain(); });
    CloseOnSystemSwitch(this);
}

void frmDoors::buildLayout() {
    cmbDoorLabel = newCombo(this, QStringLiteral("cmbDoorLabel"), QStringLiteral("This must be unique for each door."));
    txtDoorID = newBox(this, QStringLiteral("txtDoorID"), 0, QString());
    txtDoorID->setVisible(false);
    txtDoorDescription = newBox(this, QStringLiteral("txtDoorDescription"), DoorDescriptionWidth,
                                QStringLiteral("Describe what the door leads to."));
    txtDoorLocation = newBox(this, QStringLiteral("txtDoorLocation"), 50,
                             QStringLiteral("Type a description of how to find the door."));
    cmbHardware = newCombo(this, QStringLiteral("cmbHardware"),
                           QStringLiteral("Click the down arrow to select a hardware type."));
    SetBoxLimit(cmbHardware, 50);
    txtNumberofHardware = newBox(this, QStringLiteral("txtNumberofHardware"), 0,
                                 QStringLiteral("This is how many of the current Hardware Type are recorded."));
    txtNumberofHardware->setReadOnly(true);
    txtNumberofHardware->setMaximumWidth(80);
    txtHardwareSpecs = newBox(this, QStringLiteral("txtHardwareSpecs"), 50,
                              QStringLiteral("This can be anything you need to record about this specific door."));
    ckKeyed = new QCheckBox(QStringLiteral("Keyed"), this);
    ckKeyed->setObjectName(QStringLiteral("ckKeyed"));
    ckKeyed->setToolTip(QStringLiteral("Tells the computer that this door has been keyed."));
    ckCrossKeyed = new QCheckBox(QStringLiteral("Cross Key this Door"), this);
    ckCrossKeyed->setObjectName(QStringLiteral("ckCrossKeyed"));
    ckCrossKeyed->setToolTip(QStringLiteral("Allow the door to be opened by multiple CHANGE Keys."));
    QSizePolicy keep = ckCrossKeyed->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ckCrossKeyed->setSizePolicy(keep);
    txtKeyedTo = new QLabel(this);
    txtKeyedTo->setObjectName(QStringLiteral("txtKeyedTo"));
    txtKeyedTo->setToolTip(QStringLiteral("This is the Key ID this door is currently assigned to."));
    txtKeyedTo->setFrameShape(QFrame::StyledPanel);
    txtKeyedTo->setMinimumWidth(120);

    cmdSave = newButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                        QStringLiteral("Save the current displayed info."));
    cmdDelete = newButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"),
                          QStringLiteral("Deletes the current door."));
    cmdViewXK = newButton(this, QStringLiteral("cmdViewXK"), QStringLiteral("View Cross-Key Page"),
                          QStringLiteral("Assign Change Keys and see accesses."));
    cmdViewXK->setEnabled(false);
    cmdAttachMap = newButton(this, QStringLiteral("cmdAttachMap"), QStringLiteral("Attach &Map"),
                             QStringLiteral("Loads the Mapping Page to associate a location to this door."));
    cmdHelp = newButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    cmdDone = newButton(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));

    lstKeyIDs = newList(this, QStringLiteral("lstKeyIDs"), QStringLiteral("No Masters will be listed here."));
    txtSearchKey = newBox(this, QStringLiteral("txtSearchKey"), 0, QStringLiteral("Refine the List by typing."));
    lstAllDoors = newList(this, QStringLiteral("lstAllDoors"),
                          QStringLiteral("This is all doors, relative to the search detail."));
    txtSearchDoor = newBox(this, QStringLiteral("txtSearchDoor"), 0, QStringLiteral("Refine the List by typing."));
    lstKeyedDoors =
        newList(this, QStringLiteral("lstKeyedDoors"), QStringLiteral("All doors currently assigned to this Key ID."));
    cmdAssignTo = newButton(this, QStringLiteral("cmdAssignTo"), QStringLiteral("Add &To >>"));
    cmdRemoveFrom = newButton(this, QStringLiteral("cmdRemoveFrom"), QStringLiteral("<< &Remove"));

    // The door record, left.
    auto* door = new QGridLayout;
    int row = 0;
    door->addWidget(caption(this, QStringLiteral("Door Label")), row, 0);
    door->addWidget(cmbDoorLabel, row++, 1, 1, 2);
    door->addWidget(caption(this, QStringLiteral("Door Description")), row, 0);
    door->addWidget(txtDoorDescription, row++, 1, 1, 2);
    door->addWidget(caption(this, QStringLiteral("Door Location")), row, 0);
    door->addWidget(txtDoorLocation, row++, 1, 1, 2);
    door->addWidget(caption(this, QStringLiteral("Door Hardware")), row, 0);
    door->addWidget(cmbHardware, row, 1);
    auto* count = new QHBoxLayout;
    count->addWidget(caption(this, QStringLiteral("Number Exist")));
    count->addWidget(txtNumberofHardware);
    door->addLayout(count, row++, 2);
    auto* specsCaption = caption(this, QStringLiteral("Door Hardware Details Specific to this Door"));
    door->addWidget(specsCaption, row++, 0, 1, 3);
    door->addWidget(txtHardwareSpecs, row++, 0, 1, 3);
    auto* flags = new QHBoxLayout;
    flags->addWidget(ckKeyed);
    flags->addSpacing(16);
    flags->addWidget(ckCrossKeyed);
    flags->addStretch(1);
    door->addLayout(flags, row++, 0, 1, 3);
    door->addWidget(caption(this, QStringLiteral("Keyed to Key ID...")), row, 0);
    door->addWidget(txtKeyedTo, row++, 1, 1, 2);
    door->setColumnStretch(1, 1);
    door->setColumnMinimumWidth(1, 220);

    auto* doorButtons = new QGridLayout;
    doorButtons->addWidget(cmdSave, 0, 0);
    doorButtons->addWidget(cmdDelete, 0, 1);
    doorButtons->addWidget(cmdViewXK, 1, 0);
    doorButtons->addWidget(cmdAttachMap, 1, 1);
    doorButtons->addWidget(cmdHelp, 2, 0);
    doorButtons->addWidget(cmdDone, 2, 1);

    // The key list fills the room under the door record: a key is chosen there, then a door in the middle, and Add
    // To moves it to the assigned doors on the right.
    auto* keys = new QVBoxLayout;
    keys->addWidget(caption(this, QStringLiteral("All keyable Key ID's")));
    keys->addWidget(txtSearchKey);
    keys->addWidget(lstKeyIDs, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(door);
    left->addSpacing(8);
    left->addLayout(doorButtons);
    left->addSpacing(8);
    left->addLayout(keys, 1);

    // Keying, right.
    auto* instruction =
        caption(this, QStringLiteral("Assign Doors to Key IDs by Selecting a Key ID, a Door ID and then "
                                     "Clicking the Add To >> button."));
    instruction->setWordWrap(true);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(cmdAssignTo);
    moves->addWidget(cmdRemoveFrom);
    moves->addStretch(1);
    // The assigned list starts level with the all-doors list, below the search box it does not have.
    auto* lists = new QGridLayout;
    m_doorLists = lists;
    lists->addWidget(caption(this, QStringLiteral("All Doors")), 0, 0);
    lists->addWidget(caption(this, QStringLiteral("Assigned Doors")), 0, 2);
    lists->addWidget(txtSearchDoor, 1, 0);
    lists->addWidget(lstAllDoors, 2, 0);
    lists->addLayout(moves, 2, 1);
    lists->addWidget(lstKeyedDoors, 2, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
    lists->setRowStretch(2, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(instruction);
    right->addLayout(lists, 1);

    // The door record and the key list keep the record's smallest width; the door lists take the room given.
    auto* record = new QWidget(this);
    record->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    auto* page = new QHBoxLayout(this);
    page->addWidget(record, 0);
    page->addSpacing(10);
    page->addLayout(right, 1);
    // The key list holds the key ID and the start of its description (within the record's width); the door lists the
    // label column and the start of a description even at the window's smallest. The window opens wide enough for
    // whole door descriptions where the screen has the room.
    const auto linesOf = [](const QListWidget* list, int characters) {
        return list->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('M'))) +
               list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * list->frameWidth() + 8;
    };
    lstKeyIDs->setMinimumSize(linesOf(lstKeyIDs, KeyLineLabelWidth + 24), 140);
    for (QListWidget* list : {lstAllDoors, lstKeyedDoors})
        list->setMinimumSize(linesOf(list, DoorLineLabelWidth + 16), 300);
    m_wholeDoorLine = linesOf(lstAllDoors, DoorLineLabelWidth + DoorDescriptionWidth);
    m_keptDoorLine = linesOf(lstKeyedDoors, DoorLineLabelWidth + 30);
    record->setMaximumWidth(record->minimumSizeHint().width());
    const int smallest = minimumSizeHint().width();
    int width =
        smallest + 2 * (linesOf(lstAllDoors, DoorLineLabelWidth + DoorDescriptionWidth) - lstAllDoors->minimumWidth());
    int height = std::max(minimumSizeHint().height(), 560);
    if (const QScreen* shown = screen()) {
        width = std::min(width, shown->availableGeometry().width() - 16);
        height = std::min(height, std::max(minimumSizeHint().height(), shown->availableGeometry().height() - 64));
    }
    resize(std::max(width, smallest), height);
}

void frmDoors::resizeEvent(QResizeEvent* event) {
    RegisteredWindow::resizeEvent(event);
    shareDoorListRoom();
}

// The lists' parts follow the window's width: their sum is the same however the layout split it last.
void frmDoors::shareDoorListRoom() {
    const int room = lstAllDoors->width() + lstKeyedDoors->width();
    if (!m_doorLists || room <= 0)
        return;
    const int allDoors = AllDoorsListShare(room, m_wholeDoorLine, m_keptDoorLine);
    if (m_doorLists->columnStretch(0) != allDoors || m_doorLists->columnStretch(2) != room - allDoors) {
        m_doorLists->setColumnStretch(0, allDoors);
        m_doorLists->setColumnStretch(2, room - allDoors);
    }
}

void frmDoors::Form_Load() {
    SharedState& shared = Shared();
    cmdAttachMap->setVisible(!shared.MapsUnavailable);
    cmdAttachMap->setEnabled(WindowRegistry::instance().isRegistered(MapWindow));
    HelpAccess::setContext(this, DoorsHelpContext);
    for (QWidget* field : std::initializer_list<QWidget*>{cmbDoorLabel, cmbHardware, txtDoorDescription, txtDoorID,
                                                          txtDoorLocation, txtHardwareSpecs})
        HelpAccess::setContext(field, DoorsHelpContext);
    ckCrossKeyed->setVisible(false);
    PlaceOnFreeScreen(this, 4);

    const ReadAgain::Filling filling(m_reads);
    readKeyRows();
    openDoors();
    fillKeyList(QString());
    FillDoorFormLists();
    WaitCursor::restoreNormal();
}

void frmDoors::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

bool frmDoors::readKeyRows() {
    // The system's key rows in page and position order: the key lists and the keying look in them. They are read
    // again only when key rows changed since. Rows that could not be read leave the ones read before.
    SharedState& shared = Shared();
    if (!shared.KeySystemDB || m_reads.failing())
        return false;
    const quint64 generation = DataChanges::generation(ChangedRow::KeyRecords);
    using P = PatternsTable;
    QSqlQuery query = shared.KeySystemDB->select(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %6, %7")
            .arg(P::Label, P::Description, P::Master, P::Table, P::SystemNumber, P::PageNumber, P::Position),
        {shared.CurrentSystemID});
    if (!m_reads.ok(
            query.isActive(),
            shared.KeySystemDB->failureMessage(QStringLiteral("The key IDs of this key system could not be read")),
            this))
        return false;
    m_keyRowsRead = generation;
    m_keyRows.clear();
    while (query.next())
        m_keyRows.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() != 0});
    return true;
}

void frmDoors::refreshKeyList(bool always) {
    if (!always && m_keyRowsRead == DataChanges::generation(ChangedRow::KeyRecords))
        return;
    const QString keyID = chosenKeyID(lstKeyIDs);
    if (!readKeyRows())
        return;
    const QString search = txtSearchKey->text();
    fillKeyList(search);
    if (!keyID.isEmpty()) {
        const QSignalBlocker block(lstKeyIDs);
        for (int i = 0; i < lstKeyIDs->count(); ++i) {
            if (StoredIdentityOf(lstKeyIDs->item(i)).toString() == keyID) {
                lstKeyIDs->setCurrentRow(i);
                break;
            }
        }
    }
    FillKeyedDoorsList();
}

void frmDoors::rowsChanged(ChangedRows rows, int system) {
    if (system != 0 && system != Shared().CurrentSystemID)
        return;
    const ReadAgain::Filling filling(m_reads);
    if (rows.testFlag(ChangedRow::KeyRecords))
        refreshKeyList();
    if (m_ownWrites > 0 || !(rows.testFlag(ChangedRow::Doors) || rows.testFlag(ChangedRow::Hardware)))
        return;
    // A hidden window (behind the map or the cross-key window) reads the doors once it is shown again.
    if (isVisible())
        refreshDoors();
    else
        m_doorsStale = true;
}

void frmDoors::Form_Activate() {
    const ReadAgain::Filling filling(m_reads);
    // A read that failed (a file held at another workstation) is made again.
    const bool again = m_reads.due();
    if (!again && m_reads.pending())
        return; // the failure was told as the window opened: it reads again when the user comes back to it
    refreshKeyList(again);
    if (m_doorsStale || again)
        refreshDoors();
}

void frmDoors::readAgain() {
    const ReadAgain::Filling filling(m_reads);
    refreshKeyList(true);
    refreshDoors();
    WaitCursor::restoreNormal();
}

void frmDoors::refreshDoors() {
    m_doorsStale = false;
    if (!openDoors())
        return;
    qint64 row = 0;
    const bool doorChosen = selectedDoor(lstAllDoors, &row);
    fillDoorList(txtSearchDoor->text());
    if (doorChosen) {
        const QSignalBlocker block(lstAllDoors);
        for (int i = 0; i < lstAllDoors->count(); ++i) {
            if (StoredIdentityOf(lstAllDoors->item(i)).toLongLong() == row) {
                lstAllDoors->setCurrentRow(i);
                break;
            }
        }
    }
    FillKeyedDoorsList();
    refillLabelList();
    const QString hardware = cmbHardware->currentText();
    const QVariant picked = pickedHardware();
    FillHardwareCombo();
    if (picked.isValid()) {
        const QSignalBlocker block(cmbHardware);
        cmbHardware->setCurrentIndex(IndexOfStoredIdentity(cmbHardware, picked));
    }
    cmbHardware->setEditText(hardware);
    showStoredTexts();
    showDoorLinks();
}

void frmDoors::refillLabelList() {
    // The typed or shown label stays as it is.
    const QSignalBlocker block(cmbDoorLabel);
    const QString typed = cmbDoorLabel->currentText();
    cmbDoorLabel->clear();
    fillLabelBox(cmbDoorLabel, Shared().DoorsRS);
    cmbDoorLabel->setCurrentIndex(-1);
    cmbDoorLabel->setEditText(typed);
}

void frmDoors::showMapLink(double mapID) {
    // A door on a map is viewed there; one without is attached to a map.
    if (mapID != 0) {
        cmdAttachMap->setText(QStringLiteral("View &Map"));
        Shared().CurrentMapID = mapID;
    } else {
        cmdAttachMap->setText(QStringLiteral("Attach &Map"));
    }
}

std::array<std::pair<QString, QLineEdit*>, 4> frmDoors::textBoxes() const {
    return {{{D::DoorDescription, txtDoorDescription},
             {D::DoorLocation, txtDoorLocation},
             {D::Text1, cmbHardware->lineEdit()},
             {D::Text2, txtHardwareSpecs}}};
}

std::array<std::pair<QString, QCheckBox*>, 2> frmDoors::markBoxes() const {
    return {{{D::Sing2, ckKeyed}, {D::Crosskeyed, ckCrossKeyed}}};
}

namespace {
bool markOf(const RowAsShown& row, const QString& field) {
    return row.value(field).toInt() != 0;
}
// A field's text as its box shows it: the hardware type is a name (NameForm.h).
QString boxText(const RowAsShown& row, const QString& field) {
    const QString text = row.text(field);
    return field == D::Text1 ? WithoutDirectionControls(text) : text;
}
} // namespace

void frmDoors::showStoredTexts() {
    if (!showsDoor())
        return;
    const RowAsShown stored = moveToLoadedDoor() ? DoorRowAsShown(Shared().DoorsRS) : RowAsShown();
    if (stored.isEmpty() || OneLineName(stored.text(D::DoorLabel)) != OneLineName(m_shownRow.text(D::DoorLabel)))
        return; // the door is gone, or its number names another door: a save says so
    for (const auto& [field, box] : textBoxes()) {
        if (box->text() != boxText(m_shownRow, field) && stored.text(field) != m_shownRow.text(field))
            return;
    }
    for (const auto& [field, box] : markBoxes()) {
        if (box->isChecked() != markOf(m_shownRow, field) && markOf(stored, field) != markOf(m_shownRow, field))
            return;
    }
    for (const auto& [field, box] : textBoxes()) {
        if (box->text() == boxText(m_shownRow, field))
            box->setText(boxText(stored, field));
    }
    for (const auto& [field, box] : markBoxes()) {
        if (box->isChecked() == markOf(m_shownRow, field))
            box->setChecked(markOf(stored, field));
    }
    cmdViewXK->setEnabled(ckCrossKeyed->isChecked());
    m_shownRow = stored;
}

frmDoors::TypedBoxes frmDoors::typedBoxes() const {
    TypedBoxes typed;
    typed.shown = m_shownRow;
    for (const auto& [field, box] : textBoxes())
        typed.texts << box->text();
    for (const auto& [field, box] : markBoxes())
        typed.marks << box->isChecked();
    typed.hardware = pickedHardware();
    return typed;
}

void frmDoors::keepTypedBoxes(const TypedBoxes& typed, bool everyBox) {
    int i = 0;
    for (const auto& [field, box] : textBoxes()) {
        const QString& text = typed.texts.at(i++);
        if (everyBox || text != boxText(typed.shown, field))
            box->setText(text);
    }
    if (typed.hardware.isValid() && cmbHardware->currentText() == typed.texts.at(2)) {
        // The type picked stays the one picked.
        const int index = IndexOfStoredIdentity(cmbHardware, typed.hardware);
        const QSignalBlocker block(cmbHardware);
        cmbHardware->setCurrentIndex(index);
        cmbHardware->setEditText(typed.texts.at(2));
    }
    i = 0;
    for (const auto& [field, box] : markBoxes()) {
        const bool mark = typed.marks.at(i++);
        if (everyBox || mark != markOf(typed.shown, field))
            box->setChecked(mark);
    }
    cmdViewXK->setEnabled(ckCrossKeyed->isChecked());
}

void frmDoors::showDoorLinks() {
    // The key and the map of the shown door as stored: other windows key doors and save their map targets.
    SharedState& shared = Shared();
    if (!moveToLoadedDoor())
        return;
    const Recordset& rs = shared.DoorsRS;
    showKeyedTo(rs.text(D::CutsLabel));
    showMapLink(rs.number(D::LinkMapID));
}

bool frmDoors::openDoors() {
    SharedState& shared = Shared();
    shared.DoorsSQL = QStringLiteral(" SELECT * FROM Doors  WHERE Doors.SystemNumber = %1").arg(shared.CurrentSystemID);
    if (!shared.KeySystemDB || m_reads.failing())
        return false;
    const bool opened = shared.DoorsRS.open(*shared.KeySystemDB, D::Table,
                                            QStringLiteral("%1 = ?").arg(D::SystemNumber), {shared.CurrentSystemID});
    return m_reads.ok(
        opened, shared.DoorsRS.failureMessage(QStringLiteral("The doors of this key system could not be read")), this);
}

void frmDoors::raiseDoorSequence(double doorID) {
    SharedState& shared = Shared();
    const double sequence = double(DoorSequenceOf(doorID, shared.CurrentSystemID));
    if (sequence > shared.DoorSequence)
        shared.DoorSequence = sequence;
}

void frmDoors::FillDoorFormLists() {
    SharedState& shared = Shared();
    forgetLoadedDoor(); // the fields are emptied: they show no stored door
    m_boxShowsLoadedMark = false;
    {
        const QSignalBlocker block(cmbDoorLabel);
        cmbDoorLabel->clear();
        cmbDoorLabel->setEditText(QString());
    }
    crossKeyVisibility();
    txtDoorLocation->clear();
    txtDoorDescription->clear();
    txtHardwareSpecs->clear();
    ckKeyed->setChecked(false);
    ckCrossKeyed->setChecked(false);

    if (!m_keyRows.empty()) {
        for (QPushButton* button : {cmdAssignTo, cmdRemoveFrom, cmdDelete, cmdSave})
            button->setEnabled(shared.PermIssueKeys);
    }

    std::vector<ListEntry> doors;
    const NameSearch search(txtSearchDoor->text());
    Recordset& rs = shared.DoorsRS;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString label = rs.text(D::DoorLabel);
        if (!IsListedDoorLabel(label))
            continue;
        const double doorID = rs.number(D::DoorID);
        if (DoorLabelMatchesSearch(label, search))
            doors.push_back({DoorListLine(label, rs.text(D::DoorDescription)), rs.rowId()});
        raiseDoorSequence(doorID);
    }
    {
        const QSignalBlocker block(cmbDoorLabel);
        fillLabelBox(cmbDoorLabel, rs);
        cmbDoorLabel->setCurrentIndex(-1);
        cmbDoorLabel->setEditText(QString());
    }
    fillSorted(lstAllDoors, doors);
    FillHardwareCombo();
}

void frmDoors::fillKeyList(const QString& typed) {
    const NameSearch search(typed);
    // Each line carries its key ID as stored: two keys may read alike (one stored with a direction control).
    std::vector<std::pair<ListLine, QString>> lines;
    for (const KeyRow& key : m_keyRows) {
        if (IsKeyableLabel(key.label, key.master) && KeyLabelMatchesSearch(key.label, search))
            lines.emplace_back(KeyListLine(key.label, key.description), key.label);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return ListOrderLess(a.first, b.first); });
    lstKeyIDs->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(lstKeyIDs);
        lstKeyIDs->clear();
        QList<ListLine> shown;
        QVariantList keyIDs;
        for (const auto& [line, keyID] : lines) {
            shown << line;
            keyIDs << keyID;
        }
        AddListLines(lstKeyIDs, shown, StoredIdentityRole, keyIDs);
    }
    lstKeyIDs->setUpdatesEnabled(true);
}

void frmDoors::fillDoorList(const QString& typed) {
    const NameSearch search(typed);
    std::vector<ListEntry> doors;
    Recordset& rs = Shared().DoorsRS;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString label = rs.text(D::DoorLabel);
        if (!IsListedDoorLabel(label))
            continue;
        const double doorID = rs.number(D::DoorID);
        if (DoorLabelMatchesSearch(label, search))
            doors.push_back({DoorListLine(label, rs.text(D::DoorDescription)), rs.rowId()});
        raiseDoorSequence(doorID);
    }
    fillSorted(lstAllDoors, doors);
}

void frmDoors::FillHardwareCombo() {
    SharedState& shared = Shared();
    if (m_reads.failing())
        return; // the list read before stays
    // Each type of the list carries its text as stored: two types may read alike (one stored with a direction control).
    std::vector<std::pair<ShownName, QString>> types;
    if (shared.KeySystemDB) {
        Database& db = *shared.KeySystemDB;
        const std::vector<HardwareType> read = HardwareTypes(db, shared.CurrentSystemID);
        if (!m_reads.ok(db.lastFault() == DataFault::None,
                        db.failureMessage(QStringLiteral("The hardware descriptions could not be read")), this))
            return;
        m_hardwareCounts.clear();
        for (const HardwareType& type : read) {
            if (type.doorsOfSystem > 0)
                m_hardwareCounts[OneLineName(type.text)] += type.doorsOfSystem;
            if (type.text.size() >= 2)
                types.emplace_back(ShownName(type.text), type.text);
        }
    }
    std::stable_sort(types.begin(), types.end(),
                     [](const auto& a, const auto& b) { return ListOrderLess(a.first.text(), b.first.text()); });
    {
        const QSignalBlocker block(cmbHardware);
        cmbHardware->clear();
        for (const auto& [shown, stored] : types)
            AddShownItem(cmbHardware, shown, stored);
        cmbHardware->setCurrentIndex(-1);
        cmbHardware->setEditText(QString());
    }
    CountHardware();
}

QVariant frmDoors::pickedHardware() const {
    const int index = cmbHardware->currentIndex();
    if (index < 0 || cmbHardware->itemText(index) != cmbHardware->currentText())
        return {};
    return StoredIdentityOf(cmbHardware, index);
}

void frmDoors::CountHardware() {
    const int count = m_hardwareCounts.value(OneLineName(cmbHardware->currentText()), 0);
    txtNumberofHardware->setText(count > 0 ? QString::number(count) : QString());
}

void frmDoors::crossKeyVisibility() {
    const QString label = cmbDoorLabel->currentText();
    ckCrossKeyed->setVisible(!label.isEmpty() && !label.startsWith(QLatin1Char(' ')));
}

bool frmDoors::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == cmbDoorLabel || watched == cmbDoorLabel->lineEdit()) && event->type() == QEvent::FocusIn)
        crossKeyVisibility();
    // The list is open from its showing until the events of its closing (the pick among them) are handled.
    if (watched == cmbDoorLabel->view()) {
        if (event->type() == QEvent::Show)
            m_labelListOpen = true;
        else if (event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [this] { m_labelListOpen = false; });
    }
    return RegisteredWindow::eventFilter(watched, event);
}

void frmDoors::cmbDoorLabel_Change() {
    crossKeyVisibility();
    if (LoadDoor())
        return;
    // A label typed for another door keeps the fields shown, but not the cross-key mark of the door they came from: a
    // new door is cross-keyed only when the box is ticked for it.
    if (m_boxShowsLoadedMark && OneLineName(cmbDoorLabel->currentText()) != OneLineName(m_loadedDoorLabel)) {
        m_boxShowsLoadedMark = false;
        ckCrossKeyed->setChecked(false);
    }
}

bool frmDoors::LoadDoor() {
    if (!moveToDoorLabel(Shared().DoorsRS, cmbDoorLabel->currentText()))
        return false;
    loadDoorRow();
    return true;
}

bool frmDoors::showDoorOfRow(qlonglong row) {
    Recordset& rs = Shared().DoorsRS;
    // A door stored since the window read the doors is read with them.
    if (!MoveToDoorRow(rs, row)) {
        refreshDoors();
        if (!MoveToDoorRow(rs, row))
            return false;
    }
    {
        // The label box shows the door's label as stored, which never finds the door again by its text.
        const QSignalBlocker block(cmbDoorLabel);
        cmbDoorLabel->setEditText(WithoutDirectionControls(rs.text(D::DoorLabel)));
    }
    crossKeyVisibility();
    loadDoorRow();
    return true;
}

bool frmDoors::moveToLoadedDoor() {
    return showsDoor() && MoveToDoorRow(Shared().DoorsRS, m_loadedDoorRow);
}

void frmDoors::forgetLoadedDoor() {
    m_loadedDoorID = 0;
    m_loadedDoorRow = 0;
    m_loadedDoorLabel.clear();
    m_shownRow = RowAsShown();
}

void frmDoors::showKeyedTo(const QString& cutsLabel) {
    m_keyedTo = cutsLabel;
    txtKeyedTo->setText(WithoutDirectionControls(cutsLabel));
}

void frmDoors::loadDoorRow() {
    SharedState& shared = Shared();
    const Recordset& rs = shared.DoorsRS;
    m_loadedDoorID = rs.number(D::DoorID);
    m_loadedDoorRow = rs.rowId();
    m_loadedDoorLabel = rs.text(D::DoorLabel);
    shared.CurrentDoorID = m_loadedDoorID;
    shared.CurrentDoorLabel = m_loadedDoorLabel;
    txtDoorDescription->setText(rs.text(D::DoorDescription));
    txtDoorLocation->setText(rs.text(D::DoorLocation));
    txtDoorID->setText(DoorIDText(m_loadedDoorID));
    showKeyedTo(rs.text(D::CutsLabel));
    {
        // The door's own type, as stored, is no type picked from the list.
        const QSignalBlocker block(cmbHardware);
        cmbHardware->setCurrentIndex(-1);
    }
    cmbHardware->setEditText(WithoutDirectionControls(rs.text(D::Text1)));
    txtHardwareSpecs->setText(rs.text(D::Text2));
    m_shownRow = DoorRowAsShown(rs);
    ckKeyed->setChecked(rs.integer(D::Sing2) == 1);
    ckKeyed->setText(KeyedCaption(rs.value(D::Long1).toLongLong()));
    if (rs.number(D::Coordx) > 0)
        shared.DoorCoordX = rs.number(D::Coordx);
    if (rs.number(D::CoordY) > 0)
        shared.DoorCoordY = rs.number(D::CoordY);
    showMapLink(rs.number(D::LinkMapID));
    const bool crossKeyed = rs.boolean(D::Crosskeyed);
    ckCrossKeyed->setChecked(crossKeyed);
    cmdViewXK->setEnabled(crossKeyed);
    m_boxShowsLoadedMark = true;
}

bool frmDoors::SaveDoor(qint64* savedRow, bool needsDoorID) {
    SharedState& shared = Shared();
    if (!shared.KeySystemDB)
        return false;
    DoorFields fields;
    fields.label = cmbDoorLabel->currentText();
    fields.description = txtDoorDescription->text();
    fields.location = txtDoorLocation->text();
    fields.hardware = cmbHardware->currentText();
    fields.hardwareAsStored = pickedHardware().toString();
    fields.hardwareDetails = txtHardwareSpecs->text();
    fields.keyed = ckKeyed->isChecked();
    fields.crossKeyed = ckCrossKeyed->isChecked();
    // The fields of the shown door edit that door, its row as shown, which must still be stored (whether or not an
    // older file gave it a DoorID); a label typed for another door names the door to save.
    if (showsDoor() && OneLineName(fields.label) == OneLineName(m_loadedDoorLabel)) {
        fields.doorID = m_loadedDoorID;
        fields.shown = m_shownRow;
        fields.needsDoorID = needsDoorID;
    }
    // A label the window's doors do not hold is a new door: one another workstation stored meanwhile is not
    // overwritten.
    fields.typedAsNew = fields.shown.isEmpty();
    const OwnWrite writing(m_ownWrites);
    const DoorSaveOutcome outcome = SaveDoorRecord(*shared.KeySystemDB, shared.CurrentSystemID, shared.DoorSequence,
                                                   fields, QDate::currentDate(), &shared.DoorsRS);
    if (outcome.doorGone) {
        // Deleted meanwhile: the fields stay for a second Save, which adds the door anew; the lists show the file.
        forgetLoadedDoor();
        txtDoorID->clear();
        showKeyedTo(QString());
        refreshDoors();
    } else if (outcome.storedMeanwhile) {
        // Another door holds the label typed for a new door: the lists show the file, the boxes keep the new door's
        // fields as typed (its label too) for a label of its own, and no door is opened in their place.
        const TypedBoxes typed = typedBoxes();
        refreshDoors();
        keepTypedBoxes(typed, true);
    } else if (outcome.changedMeanwhile) {
        // The door as stored now: its row, or, its row replaced meanwhile, the door its DoorID names now. The boxes the
        // user changed on the door shown keep the typing, for the next Save to write over what the file now holds.
        const TypedBoxes typed = typedBoxes();
        refreshDoors();
        Recordset& rs = shared.DoorsRS;
        if (MoveToDoorRow(rs, outcome.doorRow) ||
            (outcome.doorID != 0 && !DoorRowAsShown(rs, outcome.doorID).isEmpty()))
            loadDoorRow();
        if (!typed.shown.isEmpty())
            keepTypedBoxes(typed);
    } else if (outcome.doorsStale) {
        openDoors();
    }
    if (!outcome.error.isEmpty()) {
        WaitCursor::restoreNormal();
        Messages::show(outcome.error);
        return false;
    }
    if (savedRow)
        *savedRow = outcome.doorRow;
    if (!outcome.written)
        return true;
    FillDoorFormLists();
    return true;
}

void frmDoors::cmdSave_Click() {
    if (!Shared().PermIssueKeys) {
        WaitCursor::restoreNormal();
        return;
    }
    cmdDelete->setEnabled(true);
    if (SaveDoor())
        ckKeyed->setText(QStringLiteral("Keyed"));
    cmbDoorLabel->setFocus();
    WaitCursor::restoreNormal();
}

void frmDoors::cmdDelete_Click() {
    SharedState& shared = Shared();
    if (!shared.PermIssueKeys) {
        WaitCursor::restoreNormal();
        return;
    }
    const QString label = cmbDoorLabel->currentText();
    const Messages::Answer answer =
        Messages::askBeforeDeleting(QStringLiteral("Are you sure you want to delete %1?").arg(label));
    shared.MsgAnswer = answer == Messages::Answer::Yes ? 6 : 7;
    if (answer == Messages::Answer::No || !shared.KeySystemDB) {
        WaitCursor::restoreNormal();
        return;
    }
    Recordset& rs = shared.DoorsRS;
    // The door the window shows is deleted as it was shown; another door the label names, as the lists show it.
    const bool shown = showsDoor() && OneLineName(label) == OneLineName(m_loadedDoorLabel);
    if (shown || moveToDoorLabel(rs, label)) {
        const RowAsShown door = shown ? m_shownRow : DoorRowAsShown(rs);
        QString error;
        const OwnWrite writing(m_ownWrites);
        if (!DeleteDoorRecord(*shared.KeySystemDB, shared.CurrentSystemID, door, &error, &rs)) {
            refreshDoors();
            WaitCursor::restoreNormal();
            Messages::show(error);
            return;
        }
        FillDoorFormLists();
        FillKeyedDoorsList();
    }
    WaitCursor::restoreNormal();
}

bool frmDoors::saveAndReloadForHandOver() {
    const QString label = cmbDoorLabel->currentText();
    qint64 savedRow = 0;
    if (Shared().PermIssueKeys) {
        cmdDelete->setEnabled(true);
        // The cross-keying and the map name the door by its DoorID: a door an older file stored without one gets one.
        if (!SaveDoor(&savedRow, true))
            return false;
        // The door just saved, by its row (its stored label may carry other trailing blanks).
        if (savedRow != 0)
            return showDoorOfRow(savedRow);
        cmbDoorLabel->setEditText(label);
    }
    // Else the door shown, by its row (another may read alike); a label typed for another door names that door.
    if (showsDoor() && OneLineName(cmbDoorLabel->currentText()) == OneLineName(m_loadedDoorLabel))
        return showDoorOfRow(m_loadedDoorRow);
    return LoadDoor();
}

void frmDoors::cmdViewXK_Click() {
    SharedState& shared = Shared();
    // Only a door marked cross-keyed has cross-keying to show (the button is disabled otherwise).
    if (!shared.PermIssueKeys || !ckCrossKeyed->isChecked()) {
        WaitCursor::restoreNormal();
        return;
    }
    if (!saveAndReloadForHandOver()) {
        WaitCursor::restoreNormal();
        return;
    }
    WindowRegistry& registry = WindowRegistry::instance();
    const QString name = shared.ICCoreSystem ? QStringLiteral("frmCrossKeyedIC") : QStringLiteral("frmCrossKeyed");
    registry.unload(name); // each door opens a fresh window
    WindowRegistry::instance().hide(objectName());
    auto* crossKey = registry.load<CrossKeyedWindow>(name);
    if (crossKey) {
        crossKey->txtDoorLabel->setText(cmbDoorLabel->currentText());
        crossKey->txtDoorID->setText(txtDoorID->text());
        crossKey->txtDoorDescription->setText(txtDoorDescription->text());
        crossKey->txtDoorLocation->setText(txtDoorLocation->text());
        registry.show(name);
    }
    WaitCursor::restoreNormal();
}

void frmDoors::cmdAttachMap_Click() {
    SharedState& shared = Shared();
    WindowRegistry& registry = WindowRegistry::instance();
    if (!registry.isRegistered(MapWindow)) {
        WaitCursor::restoreNormal();
        return;
    }
    if (shared.MapsUnavailable) {
        // Never a click that does nothing: the map window needs a map file to place the door on.
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("No map file is available for this key system, so the door cannot be placed on "
                                      "a map. Attach Map needs one: choose the system's map file under Assignments - "
                                      "Map Files, or the map folder under Edit - Network Settings."),
                       {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    }
    shared.TargetColor = MapTargetColor;
    // Without the right to issue keys nothing is saved, and only a stored door goes to the map.
    if (!saveAndReloadForHandOver()) {
        WaitCursor::restoreNormal();
        return;
    }
    // The map is handed the door's label and key ID as stored (it shows them as names show).
    shared.MapDoorLabel = m_loadedDoorLabel;
    shared.MapDoorKeyID = m_keyedTo;
    shared.DoorCoordX = 0;
    shared.DoorCoordY = 0;
    registry.show(MapWindow);
    WindowRegistry::instance().hide(objectName());
    WaitCursor::restoreNormal();
}

void frmDoors::cmdHelp_Click() {
    HelpAccess::showTopic(DoorsHelpTopic);
    WaitCursor::restoreNormal();
}

void frmDoors::cmdDone_Click() {
    WindowRegistry::instance().unload(objectName());
}

void frmDoors::txtSearchDoor_Change() {
    fillDoorList(txtSearchDoor->text());
}

void frmDoors::txtSearchKey_Change() {
    fillKeyList(txtSearchKey->text());
}

void frmDoors::lstKeyIDs_Click() {
    FillKeyedDoorsList();
}

void frmDoors::FillKeyedDoorsList() {
    const QString chosen = chosenKeyID(lstKeyIDs);
    const QString key = KeyIDText(chosen);
    Recordset& rs = Shared().DoorsRS;
    std::vector<ListEntry> doors;
    cmdDelete->setEnabled(rs.recordCount() > 0 && Shared().PermIssueKeys);
    // The doors keyed to the chosen key's ID as stored, never to another that reads alike. Without a chosen key ID (a
    // refresh that found it gone) no door is listed: unkeyed doors carry a blank key ID too.
    for (rs.moveFirst(); !chosen.isEmpty() && !rs.eof(); rs.moveNext()) {
        if (KeyIDText(rs.text(D::CutsLabel)) == key)
            doors.push_back({DoorListLine(rs.text(D::DoorLabel), rs.text(D::DoorDescription)), rs.rowId()});
    }
    fillSorted(lstKeyedDoors, doors);
}

void frmDoors::writeDoorKey(qint64 row, const QString& cutsLabel) {
    SharedState& shared = Shared();
    QString error;
    if (!shared.KeySystemDB)
        return;
    const OwnWrite writing(m_ownWrites);
    const ReadAgain::Filling filling(m_reads);
    // The door as its list line showed it.
    const RowAsShown door = MoveToDoorRow(shared.DoorsRS, row) ? DoorRowAsShown(shared.DoorsRS) : RowAsShown();
    if (!SetDoorKey(*shared.KeySystemDB, shared.DoorsRS, shared.CurrentSystemID, door, cutsLabel, &error)) {
        // The key rows or the door changed without a notice (another workstation): show them as the file holds them.
        refreshDoors();
        refreshKeyList(true);
        WaitCursor::restoreNormal();
        Messages::show(error);
    }
}

void frmDoors::AssignDoorToKey() {
    if (!Shared().PermIssueKeys) {
        WaitCursor::restoreNormal();
        return;
    }
    // The key of the line chosen, by its key ID as stored, and the door of the door line chosen, by its row.
    const QString keyID = chosenKeyID(lstKeyIDs);
    qint64 row = 0;
    if (!keyID.isEmpty() && selectedDoor(lstAllDoors, &row)) {
        refreshKeyList(); // key rows changed meanwhile in another window: the key ID must still be one
        const auto key = std::find_if(m_keyRows.begin(), m_keyRows.end(),
                                      [&](const KeyRow& stored) { return stored.label == keyID; });
        if (key != m_keyRows.end()) {
            writeDoorKey(row, key->label);
        } else {
            WaitCursor::restoreNormal();
            Messages::show(UnknownKeyIDMessage(keyID));
        }
    }
    FillKeyedDoorsList();
    WaitCursor::restoreNormal();
}

void frmDoors::RemoveDoorFromKey() {
    if (!Shared().PermIssueKeys) {
        WaitCursor::restoreNormal();
        return;
    }
    qint64 row = 0;
    if (selectedDoor(lstKeyedDoors, &row))
        writeDoorKey(row, RemovedCutsLabel());
    FillKeyedDoorsList();
    WaitCursor::restoreNormal();
}
