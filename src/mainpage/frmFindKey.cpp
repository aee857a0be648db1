/*
 * Runs the window for finding a key or a key user in the current system. The upper half searches
 * the patterns by label, cuts, serial, description or key unit: a hit sets the shared page and
 * position and shows the main page, and a unit search hands the key to the key-users window. The
 * lower half lists key users, departments, the keys they hold and doors: a user or department pick
 * fills the keys list, a key pick opens the key-users window, and a door pick opens the doors
 * window. ReadEverything opens the shared recordsets, copies users, doors and descriptions into
 * members and fills every list, while Form_Activate copies them again when the window returns. The
 * two toggle buttons' captions hold the list modes, and filtered lines are cached per mode until
 * the next read. Each line carries its row or its stored key ID in item data, so a pick resolves
 * to that exact record.
 */
#include "mainpage/frmFindKey.h"

#include "common/FixedWidthText.h"
#include "common/ReadAgain.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "mainpage/MasterKeyLocation.h"
#include "mainpage/PickedDoor.h"
#include "platform/BoxLimit.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"
#include "platform/ListLine.h"
#include "platform/Messages.h"
#include "platform/PlainText.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/SystemSwitch.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int FindKeyHelpContext = 180;
const QString MainPageWindow = QStringLiteral("frmMain");
const QString KeyUsersWindow = QStringLiteral("frmKeyUsers");
const QString KeysAssignedTo = QStringLiteral("Keys Assigned to ");

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QListWidget* newList(QWidget* parent, const char* name, bool fixedWidth) {
    auto* list = named(new QListWidget(parent), name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    // The key and door lists use a fixed-width font, because their lines are laid out in columns.
    if (fixedWidth)
        list->setFont(QFont(QStringLiteral("Courier New"), 9));
    return list;
}

// The item role in which a line carries the row it shows.
constexpr int LineRowRole = Qt::UserRole;

// Replaces the lines of a list at once, without drawing each line as it comes; with `rows`, each line carries its row.
void ShowLines(QListWidget* list, const QList<ListLine>& lines, const QVariantList& rows = {}) {
    // Updates are turned off while the list is rebuilt, so a long list is drawn once and not for
    // each line. Without `rows` the items carry no row, and SelectedRow then returns an invalid
    // value.
    list->setUpdatesEnabled(false);
    list->clear();
    if (rows.isEmpty())
        AddListLines(list, lines);
    else
        AddListLines(list, lines, LineRowRole, rows);
    list->setUpdatesEnabled(true);
}

void ShowLines(QListWidget* list, const QStringList& lines) {
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(lines);
    list->setUpdatesEnabled(true);
}

// Replaces the lines of a key or department list at once, each line carrying the key ID or department as stored that
// it shows.
void ShowKeyLines(QListWidget* list, const QStringList& lines, const QStringList& keyIDs) {
    list->setUpdatesEnabled(false);
    list->clear();
    for (qsizetype i = 0; i < lines.size(); ++i)
        list->addItem(NewListItem(PlainLine(lines[i]), i < keyIDs.size() ? QVariant(keyIDs[i]) : QVariant()));
    list->setUpdatesEnabled(true);
}

// The key ID or department as stored that the selected line of a key or department list carries; empty without a
// selected line.
QString SelectedKeyID(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // The current item must also be selected, so a list whose selection was cleared gives an empty
    // result.
    return item && item->isSelected() ? StoredIdentityOf(item).toString() : QString();
}

QString SelectedText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// The row the selected line shows; invalid without a selected line or when it shows none.
QVariant SelectedRow(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->data(LineRowRole) : QVariant();
}

bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    // Both the main Return key and the keypad Enter key count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

frmFindKey::frmFindKey() {
    // The window closes when another system is opened, because it shows the open system's rows.
    CloseOnSystemSwitch(this); // it shows the open system's rows
    setWindowTitle(QStringLiteral("Keyloom II - Find Key or User"));

    // Upper half: the key searches and the description list.
    Label1 = named(new QLabel(QStringLiteral("Key Label"), this), "Label1");
    txtLabel = named(new QLineEdit(this), "txtLabel");
    // The box limits are set per box: 20 characters for the label and 7 for the cuts.
    SetBoxLimit(txtLabel, 20);
    txtLabel->setToolTip(QStringLiteral("Enter a Label you believe is in this system."));
    cmdFindLable = named(new QPushButton(QStringLiteral("Go"), this), "cmdFindLable");
    cmdFindLable->setToolTip(QStringLiteral("Load Main Page with this Key."));
    Label6 = named(new QLabel(QStringLiteral("Key Cuts"), this), "Label6");
    txtCuts = named(new QLineEdit(this), "txtCuts");
    SetBoxLimit(txtCuts, 7);
    txtCuts->setToolTip(QStringLiteral("Enter the cuts from a key to determine it's location in this system."));
    cmdFindCuts = named(new QPushButton(QStringLiteral("Go"), this), "cmdFindCuts");
    cmdFindCuts->setToolTip(QStringLiteral("Load Main Page with these cuts if existant."));
    Label7 = named(new QLabel(QStringLiteral("Serial Number"), this), "Label7");
    txtSerial = named(new QLineEdit(this), "txtSerial");
    txtSerial->setToolTip(QStringLiteral("Every Master and Change key has a serial number above the Key ID box."));
    cmdFindSerial = named(new QPushButton(QStringLiteral("Go"), this), "cmdFindSerial");
    cmdFindSerial->setToolTip(QStringLiteral("Find a Key ID by its' serial number."));
    Label8 = named(new QLabel(QStringLiteral("Key Unit ID"), this), "Label8");
    txtKeyUnit = named(new QLineEdit(this), "txtKeyUnit");
    Command2 = named(new QPushButton(QStringLiteral("Go"), this), "Command2");
    Label4 = named(new QLabel(QStringLiteral("Description"), this), "Label4");
    txtDescSearch = named(new QLineEdit(this), "txtDescSearch");
    lstDescriptions = newList(this, "lstDescriptions", false);
    lstKeyID = newList(this, "lstKeyID", true);
    lstKeyID->setToolTip(QStringLiteral("Double Click the desired Key ID to load the Units Lising."));
    Command1 = named(new QPushButton(QStringLiteral("Go"), this), "Command1");
    Command1->setToolTip(QStringLiteral("Load Main Page with this Description."));
    Line1 = named(new QFrame(this), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    // Lower half: key users, departments, their keys, and doors.
    Label2 = named(new QLabel(QStringLiteral("Key User"), this), "Label2");
    cmdSearch = named(new QPushButton(UserListModeCaption(UserListMode::ByUserID), this), "cmdSearch");
    cmdSearch->setToolTip(QStringLiteral("Click to Toggle List."));
    txtUserSearch = named(new QLineEdit(this), "txtUserSearch");
    txtUserSearch->setToolTip(QStringLiteral("Refine the List by typing."));
    lstUserList = newList(this, "lstUserList", false);
    lstUserList->setToolTip(QStringLiteral("Click Key User to see all keys."));
    Label3 = named(new QLabel(QStringLiteral("Department"), this), "Label3");
    lstDepartment = newList(this, "lstDepartment", false);
    lstDepartment->setToolTip(QStringLiteral("Click a department to see all keys."));
    lblListLabel = named(new QLabel(QStringLiteral("Keys Issued to User"), this), "lblListLabel");
    lstKeys = newList(this, "lstKeys", true);
    Label5 = named(new QLabel(QStringLiteral("Doors"), this), "Label5");
    cmdDoorList = named(new QPushButton(DoorListModeCaption(DoorListMode::ByDoorID), this), "cmdDoorList");
    cmdDoorList->setToolTip(QStringLiteral("Click to Toggle List."));
    txtDoorSearch = named(new QLineEdit(this), "txtDoorSearch");
    txtDoorSearch->setToolTip(QStringLiteral("Refine the List by typing."));
    lstDoors = newList(this, "lstDoors", true);
    lstDoors->setToolTip(QStringLiteral("Click to load Door."));
    lstDDoors = newList(this, "lstDDoors", true);
    lstDDoors->setToolTip(QStringLiteral("Click to load Door."));
    lstDDoors->hide();
    Command3 = named(new QPushButton(QStringLiteral("&Help"), this), "Command3");
    cmdExit = named(new QPushButton(QStringLiteral("E&xit"), this), "cmdExit");

    // A user may not know which texts fit: the captions that name a mode keep their width whatever the mode.
    const int modeWidth = cmdDoorList->fontMetrics().horizontalAdvance(QStringLiteral("by Description")) + 24;
    cmdSearch->setMinimumWidth(modeWidth);
    cmdDoorList->setMinimumWidth(modeWidth);

    auto* keySearches = new QGridLayout;
    const std::array<std::array<QWidget*, 3>, 4> searchRows{{{Label1, txtLabel, cmdFindLable},
                                                             {Label6, txtCuts, cmdFindCuts},
                                                             {Label7, txtSerial, cmdFindSerial},
                                                             {Label8, txtKeyUnit, Command2}}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            keySearches->addWidget(searchRows[size_t(row)][size_t(column)], row, column);
    }
    // The empty fifth row takes the stretch, so the four search rows stay together at the top.
    keySearches->setRowStretch(4, 1);

    auto* descriptions = new QGridLayout;
    descriptions->addWidget(Label4, 0, 0);
    descriptions->addWidget(txtDescSearch, 0, 1);
    // lstDescriptions and lstKeyID share one cell: only one is shown at a time. Form_Load and
    // Form_Activate show the descriptions, and Command2_Click shows the key IDs.
    descriptions->addWidget(lstDescriptions, 1, 0, 1, 2);
    descriptions->addWidget(lstKeyID, 1, 0, 1, 2);
    descriptions->addWidget(Command1, 1, 2, Qt::AlignTop);
    descriptions->setColumnStretch(1, 1);

    auto* upper = new QHBoxLayout;
    upper->addLayout(keySearches);
    upper->addSpacing(12);
    upper->addLayout(descriptions, 1);

    // Three columns below the rule, their headings and search boxes in line: users with their departments, the keys
    // they hold, and the doors.
    auto* lower = new QGridLayout;
    lower->addWidget(Label2, 0, 0);
    lower->addWidget(cmdSearch, 0, 1);
    lower->addWidget(txtUserSearch, 1, 0, 1, 2);
    lower->addWidget(lstUserList, 2, 0, 1, 2);
    lower->addWidget(Label3, 3, 0, 1, 2);
    lower->addWidget(lstDepartment, 4, 0, 1, 2);
    // The keys' heading and list share one column of their own, so that a heading wrapped to more lines takes room
    // from the keys list and not from the lists beside it.
    auto* keys = new QVBoxLayout;
    keys->addWidget(lblListLabel);
    keys->addWidget(lstKeys, 1);
    lower->addLayout(keys, 0, 2, 5, 1);
    lower->addWidget(Label5, 0, 3);
    lower->addWidget(cmdDoorList, 0, 4);
    lower->addWidget(txtDoorSearch, 1, 3, 1, 2);
    // lstDoors and lstDDoors also share a cell; FillDoorList shows the one that fits the mode.
    lower->addWidget(lstDoors, 2, 3, 3, 2);
    lower->addWidget(lstDDoors, 2, 3, 3, 2);
    lower->setRowStretch(2, 2);
    lower->setRowStretch(4, 1);
    lower->setColumnStretch(0, 1);
    lower->setColumnStretch(2, 2);
    lower->setColumnStretch(3, 1);
    // The heading of the keys names the chosen user or department: it wraps rather than widening the window.
    lblListLabel->setWordWrap(true);
    lblListLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One line of it stands as tall as the headings' buttons, so that the keys list starts in line with the search
    // boxes.
    lblListLabel->setMinimumHeight(cmdSearch->sizeHint().height());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    buttons->addWidget(cmdExit);

    auto* page = new QVBoxLayout(this);
    page->addLayout(upper, 2);
    page->addWidget(Line1);
    page->addLayout(lower, 3);
    page->addLayout(buttons);
    lstDescriptions->setMinimumHeight(120);
    lstUserList->setMinimumSize(220, 140);
    lstDepartment->setMinimumHeight(80);
    lstKeys->setMinimumWidth(260);
    lstDoors->setMinimumWidth(220);
    resize(900, 640);

    QWidget* order[] = {txtLabel,        cmdFindLable, txtCuts,     cmdFindCuts,   txtSerial,   cmdFindSerial,
                        lstDescriptions, Command1,     cmdSearch,   txtUserSearch, cmdDoorList, txtDoorSearch,
                        Command3,        cmdExit,      lstUserList, lstDepartment, lstKeys,     lstDoors,
                        txtDescSearch,   txtKeyUnit,   Command2,    lstKeyID,      lstDDoors};
    // Each widget is chained to the next one in the array, which sets the whole tab order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Enter in the three key boxes starts their search; Enter on the description list chooses its entry.
    for (QLineEdit* box : {txtLabel, txtCuts, txtSerial})
        FieldNavigation::keepEnter(box);
    connect(txtLabel, &QLineEdit::returnPressed, this, &frmFindKey::FindByLabel);
    connect(txtCuts, &QLineEdit::returnPressed, this, &frmFindKey::FindByCuts);
    connect(txtSerial, &QLineEdit::returnPressed, this, &frmFindKey::FindBySerial);
    // The filter catches Enter on the description list; see eventFilter.
    lstDescriptions->installEventFilter(this);

    connect(cmdFindLable, &QPushButton::clicked, this, &frmFindKey::FindByLabel);
    connect(cmdFindCuts, &QPushButton::clicked, this, &frmFindKey::FindByCuts);
    connect(cmdFindSerial, &QPushButton::clicked, this, &frmFindKey::FindBySerial);
    connect(Command1, &QPushButton::clicked, this, &frmFindKey::FindByDescription);
    connect(lstDescriptions, &QListWidget::itemDoubleClicked, this, &frmFindKey::FindByDescription);
    connect(txtDescSearch, &QLineEdit::textChanged, this, &frmFindKey::FillDescriptionList);

    connect(cmdSearch, &QPushButton::clicked, this, &frmFindKey::cmdSearch_Click);
    connect(txtUserSearch, &QLineEdit::textChanged, this, &frmFindKey::FillUserList);
    connect(lstUserList, &QListWidget::itemClicked, this, &frmFindKey::lstUserList_Click);
    connect(lstDepartment, &QListWidget::itemClicked, this, &frmFindKey::lstDepartment_Click);
    connect(lstKeys, &QListWidget::itemClicked, this, &frmFindKey::lstKeys_Click);
    connect(Command2, &QPushButton::clicked, this, &frmFindKey::Command2_Click);
    connect(lstKeyID, &QListWidget::itemClicked, this, &frmFindKey::ShowKeyUnits);
    connect(cmdDoorList, &QPushButton::clicked, this, &frmFindKey::cmdDoorList_Click);
    connect(txtDoorSearch, &QLineEdit::textChanged, this, [this] {
        // The department list does not depend on the typed text: it stays as it is.
        if (DoorListModeOfCaption(cmdDoorList->text()) != DoorListMode::ByDepartment)
            FillDoorList();
    });
    connect(lstDoors, &QListWidget::itemClicked, this, &frmFindKey::ShowDoorKeys);
    connect(lstDDoors, &QListWidget::itemClicked, this, &frmFindKey::ShowDoorKeys);
    connect(lstDoors, &QListWidget::itemDoubleClicked, this, &frmFindKey::lstDoors_DblClick);
    connect(lstDDoors, &QListWidget::itemDoubleClicked, this, &frmFindKey::lstDDoors_DblClick);

    connect(Command3, &QPushButton::clicked, this, [] { HelpAccess::showTopic(FindKeyHelpContext); });
    // Exit unloads the window through the registry, which leads to Form_Unload.
    connect(cmdExit, &QPushButton::clicked, this, [this] { WindowRegistry::instance().unload(objectName()); });
}

void frmFindKey::Form_Load() {
    WaitCursor wait;
    SharedState& shared = Shared();
    // The key-unit list starts hidden, so the description list shows in their shared cell.
    lstKeyID->hide();
    HelpAccess::setContext(this, FindKeyHelpContext);
    for (QWidget* control :
         std::initializer_list<QWidget*>{txtCuts, txtDoorSearch, txtLabel, txtSerial, txtUserSearch, lstDepartment,
                                         lstDescriptions, lstDoors, lstKeys, lstUserList})
        HelpAccess::setContext(control, FindKeyHelpContext);
    PlaceOnFreeScreen(this, 2, 4);
    // The cuts search is disabled for a user without the right to read pinning. FindByCuts checks
    // the same right again, because Enter in the box reaches it too.
    cmdFindCuts->setEnabled(shared.PermReadPrintPinning);

    ReadEverything();
    // This tells the first Form_Activate after the load to skip re-reading what was just read.
    m_justLoaded = true;
}

void frmFindKey::ReadEverything() {
    // The Filling lasts for the whole read, so a failed open is recorded in m_reads, and
    // Form_Activate can see that a full refill is due.
    const ReadAgain::Filling filling(m_reads);
    if (!OpenRecordsets())
        return;
    ReadListSources();
    FillDoorList();
    SharedState& shared = Shared();
    // The tooltip shows the highest unit ID found.
    txtKeyUnit->setToolTip(PlainToolTip(HighestUnitToolTip(ReadKeyUnits(shared.KeyUnitRS))));
    FillUserList();
    QStringList departments;
    const QStringList departmentLines = DepartmentListLines(ReadDepartmentNames(shared.DepartmentRS), &departments);
    ShowKeyLines(lstDepartment, departmentLines, departments);
    // This puts the shared patterns recordset back in page and position order.
    ReopenPatterns();
    FillDescriptionList();
}

void frmFindKey::Form_Activate() {
    lstKeyID->hide();
    lstDescriptions->show();
    // The activation that comes right after Form_Load skips the re-read.
    if (m_justLoaded) {
        m_justLoaded = false;
        return;
    }
    // Keys, units, users and doors may have changed in other windows meanwhile, and other windows may have reopened
    // the shared rows in orders of their own: they are read again as the load reads them. The lists stay as they were
    // until the next keystroke or click, which uses the current rows; after a read that failed (the file held at
    // another workstation) they are all filled again.
    WaitCursor wait;
    if (m_reads.due()) {
        ReadEverything();
        return;
    }
    const ReadAgain::Filling filling(m_reads);
    if (OpenRecordsets())
        ReadListSources();
}

void frmFindKey::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

int frmFindKey::numPins() const {
    return Shared().NumPins;
}

bool frmFindKey::OpenRecordsets() {
    SharedState& shared = Shared();
    // Without an open database nothing is read, and the caller fills no lists.
    if (!shared.KeySystemDB)
        return false;
    Database& db = *shared.KeySystemDB;
    const int system = shared.CurrentSystemID;
    const QString id = QString::number(system);

    // Each SQL text is stored in the shared state next to its recordset; the recordset itself is
    // opened with the system number bound as a parameter.
    shared.KeySystemSQL = QStringLiteral(" SELECT * FROM KeySystem  WHERE KeySystem.SystemID = ") + id;
    Recordset* failed = nullptr;
    // `failed` keeps only the first recordset that fails to open, for the message.
    const auto opened = [&failed](Recordset& rs, bool ok) {
        if (!ok && !failed)
            failed = &rs;
        return ok;
    };
    bool read = opened(shared.KeySystemRS, shared.KeySystemRS.open(db, KeySystemTable::Table,
                                                                   QStringLiteral("\"SystemID\" = ?"), {system}));
    // This runs even when the open failed; eof() is checked before the pin count is read.
    shared.KeySystemRS.moveFirst();
    QString master = shared.KeySystemRS.text(KeySystemTable::MasterKey);
    // The master key is kept only when DecodeText succeeds on it, and is empty otherwise.
    shared.DecodedMasterKey = DecodeText(master) ? master : QString();
    // The pin count is read only when it is still zero and the system row exists.
    if (shared.NumPins == 0 && !shared.KeySystemRS.eof())
        shared.NumPins = shared.KeySystemRS.integer(KeySystemTable::NumberOfPins);

    const QString bySystem = QStringLiteral("\"SystemNumber\" = ?");
    shared.UsertoUnitSQL = QStringLiteral(" SELECT * FROM UsertoUnit  WHERE UsertoUnit.SystemNumber = ") + id;
    // Each open is tried only while every open before it succeeded, because `read &&` stops the
    // rest after the first failure.
    read =
        read && opened(shared.UsertoUnitRS, shared.UsertoUnitRS.open(db, UsertoUnitTable::Table, bySystem, {system}));
    shared.DoorsSQL = QStringLiteral(" SELECT * FROM Doors  WHERE Doors.SystemNumber = ") + id;
    read = read && opened(shared.DoorsRS, shared.DoorsRS.open(db, DoorsTable::Table, bySystem, {system}));
    shared.DepartmentSQL = QStringLiteral("SELECT * FROM Department Where Department.SystemNumber = ") + id;
    read =
        read && opened(shared.DepartmentRS, shared.DepartmentRS.open(db, DepartmentTable::Table, bySystem, {system}));
    shared.KeyUsersSQL = QStringLiteral("SELECT * FROM KeyUsers Where KeyUsers.SystemNumber = ") + id;
    read = read && opened(shared.KeyUsersRS, shared.KeyUsersRS.open(db, KeyUsersTable::Table, bySystem, {system}));
    shared.KeyUnitSQL = QStringLiteral("SELECT * FROM KeyUnit Where KeyUnit.SystemNumber = ") + id +
                        QStringLiteral(" ORDER BY KeyUnit.UnitIDNumber");
    // Units are ordered by unit ID number, which KeyIDsOfUnit's results keep.
    read = read && opened(shared.KeyUnitRS, shared.KeyUnitRS.open(db, KeyUnitTable::Table, bySystem, {system},
                                                                  QStringLiteral("\"UnitIDNumber\"")));
    // m_reads records the outcome; on failure the message is built from the first recordset that
    // failed.
    return m_reads.ok(read, failed ? failed->failureMessage(QStringLiteral("The keys could not be read")) : QString(),
                      this);
}

void frmFindKey::ReopenPatterns() {
    SharedState& shared = Shared();
    if (!shared.KeySystemDB)
        return;
    shared.PatternsSQL = QStringLiteral(" SELECT * FROM Patterns  WHERE Patterns.SystemNumber = ") +
                         QString::number(shared.CurrentSystemID) + QStringLiteral(" ORDER BY PageNumber, Position ");
    shared.PatternsRS.open(*shared.KeySystemDB, PatternsTable::Table, QStringLiteral("\"SystemNumber\" = ?"),
                           {shared.CurrentSystemID}, QStringLiteral("\"PageNumber\", \"Position\""));
}

std::vector<PatternRow> frmFindKey::ReadPatterns() {
    SharedState& shared = Shared();
    // Each key search reads the pattern rows fresh from the database, and gets none without a
    // database.
    return shared.KeySystemDB ? ReadSearchRows(*shared.KeySystemDB, shared.CurrentSystemID) : std::vector<PatternRow>();
}

void frmFindKey::ReadListSources() {
    SharedState& shared = Shared();
    m_descriptions = shared.KeySystemDB
                         ? DescriptionIndex(ReadDescriptions(*shared.KeySystemDB, shared.CurrentSystemID))
                         : DescriptionIndex();
    // These copies feed the user and door lists, and also lstUserList_Click and pickedDoor.
    m_users = ReadKeyUsers(Shared().KeyUsersRS);
    m_doors = ReadDoors(Shared().DoorsRS);
    // The cached lines of every mode are dropped, because they were built from the old copies;
    // userLines and doorLines rebuild them on the next use.
    for (auto& lines : m_userLines)
        lines.reset();
    for (auto& lines : m_doorLines)
        lines.reset();
}

const FilteredLines& frmFindKey::userLines(UserListMode mode) {
    // The cache is indexed by the mode's value; each mode's lines are built once per read and then
    // only filtered.
    std::optional<FilteredLines>& lines = m_userLines[size_t(mode)];
    if (!lines)
        lines = UserLines(m_users, mode);
    return *lines;
}

const FilteredLines& frmFindKey::doorLines(DoorListMode mode) {
    std::optional<FilteredLines>& lines = m_doorLines[size_t(mode)];
    if (!lines)
        lines = DoorLines(m_doors, mode);
    return *lines;
}

// --- key searches

void frmFindKey::HideMainPage() {
    // The main page is hidden before the search, and ShowHit shows it again when the search finds
    // a key.
    WindowRegistry::instance().hide(MainPageWindow);
}

void frmFindKey::FindByLabel() {
    WaitCursor wait;
    HideMainPage();
    const KeySearchHit hit = ::FindByLabel(ReadPatterns(), txtLabel->text(), numPins());
    // When other keys read the same as the typed label, the user is told which key was taken
    // before it is shown.
    if (hit.found() && hit.othersReadTheSame) {
        WaitCursor::restoreNormal();
        Messages::show(OthersReadTheSameMessage(txtLabel->text(), hit.match));
    }
    ShowHit(hit, QStringLiteral("That Key ID does not exist in this system."));
}

void frmFindKey::FindByCuts() {
    // Enter in the cuts box reaches here too: without the right to read pinning nothing happens.
    if (!Shared().PermReadPrintPinning)
        return;
    WaitCursor wait;
    HideMainPage();
    ShowHit(::FindByCuts(ReadPatterns(), txtCuts->text(), numPins()),
            QStringLiteral("Those cuts do not exist in this system."));
}

void frmFindKey::FindBySerial() {
    WaitCursor wait;
    HideMainPage();
    ShowHit(::FindBySerial(ReadPatterns(), txtSerial->text(), numPins()),
            QStringLiteral("That Serial Number does not exist in this system."));
}

void frmFindKey::FindByDescription() {
    const QString chosen = SelectedText(lstDescriptions);
    if (chosen.isEmpty())
        return;
    WaitCursor wait;
    // Passing an empty message means a description that finds nothing shows no message.
    ShowHit(::FindByDescription(ReadPatterns(), chosen, numPins()), QString());
}

void frmFindKey::ShowHit(const KeySearchHit& hit, const QString& notFoundMessage) {
    // The not-found message shows only for the NotFound outcome and only when a message was given;
    // the other outcomes are left to the search.
    if (hit.outcome == KeySearchHit::Outcome::NotFound && !notFoundMessage.isEmpty()) {
        WaitCursor::restoreNormal();
        Messages::show(notFoundMessage);
    }
    if (!hit.found())
        return;
    SharedState& shared = Shared();
    // The main page opens at this page and position.
    shared.CurrentPosition = hit.position;
    shared.CurrentPage = hit.page;
    if (hit.isUpperMaster())
        LocateMasterKey(hit.cuts);
    WindowRegistry& registry = WindowRegistry::instance();
    registry.hide(objectName());
    // When the main page cannot be shown, this window comes back, so the user always has a window.
    if (!registry.show(MainPageWindow))
        registry.show(objectName()); // never left without a window
    WaitCursor::restoreNormal();
}

void frmFindKey::LocateMasterKey(const QString& foundCuts) {
    SharedState& shared = Shared();
    std::vector<PatternRow> rows;
    if (shared.KeySystemDB) {
        // This leaves the shared patterns recordset ordered by serial; ReopenPatterns restores
        // page and position order on the next full read.
        shared.PatternsSQL = QStringLiteral(" SELECT * FROM Patterns  WHERE Patterns.SystemNumber = ") +
                             QString::number(shared.CurrentSystemID) + QStringLiteral(" ORDER BY Serial ");
        shared.PatternsRS.open(*shared.KeySystemDB, PatternsTable::Table, QStringLiteral("\"SystemNumber\" = ?"),
                               {shared.CurrentSystemID}, QStringLiteral("\"Serial\""));
        rows = ReadPatternRows(shared.PatternsRS);
    }
    const MasterKeyPages pages =
        ::LocateMasterKey(rows, foundCuts, shared.CurrentPosition, numPins(), shared.DecodedMasterKey);
    WaitCursor::restoreNormal();
    Messages::show(MasterKeyMessage(pages), MasterKeyMessageTitle);
}

void frmFindKey::FillDescriptionList() {
    ShowLines(lstDescriptions, m_descriptions.lines(txtDescSearch->text()));
}

// --- users, departments and their keys

void frmFindKey::FillUserList() {
    QVariantList users;
    const QList<ListLine> lines =
        userLines(UserListModeOfCaption(cmdSearch->text())).matching(txtUserSearch->text(), &users);
    ShowLines(lstUserList, lines, users);
}

void frmFindKey::cmdSearch_Click() {
    // Emptying the box refills the list in the mode it was in; the next keystroke shows the new mode.
    txtUserSearch->clear();
    cmdSearch->setText(UserListModeCaption(NextUserListMode(UserListModeOfCaption(cmdSearch->text()))));
    txtUserSearch->setFocus(Qt::OtherFocusReason);
}

void frmFindKey::lstUserList_Click() {
    const QString line = SelectedText(lstUserList);
    if (line.isEmpty())
        return;
    // The line carries its user's row: the keys are those of that user's ID as stored, never those of a user whose ID
    // reads like it.
    const QVariant row = SelectedRow(lstUserList);
    const auto user = std::find_if(m_users.cbegin(), m_users.cend(),
                                   [&](const KeyUserRecord& listed) { return QVariant(listed.row) == row; });
    if (user == m_users.cend())
        return;
    // The heading names the chosen user by the line's text.
    lblListLabel->setText(KeysAssignedTo + line);
    QStringList keyIDs;
    // The issued units are read fresh from the shared recordset, so a unit issued in another
    // window since the last read is shown.
    const QStringList keys = KeysOfUser(ReadIssuedUnits(Shared().UsertoUnitRS), user->userIDNumber, &keyIDs);
    ShowKeyLines(lstKeys, keys, keyIDs);
}

void frmFindKey::lstDepartment_Click() {
    // The line carries its department as stored: the keys are those of that department (as departments compare).
    const QString line = SelectedText(lstDepartment);
    // This is the department as stored, from the item's data; a line without one does nothing.
    const QString department = SelectedKeyID(lstDepartment);
    if (line.isEmpty() || department.isEmpty())
        return;
    lblListLabel->setText(KeysAssignedTo + line);
    SharedState& shared = Shared();
    QStringList keyIDs;
    const QStringList keys =
        KeysOfDepartment(ReadKeyUsers(shared.KeyUsersRS), ReadIssuedUnits(shared.UsertoUnitRS), department, &keyIDs);
    ShowKeyLines(lstKeys, keys, keyIDs);
}

void frmFindKey::lstKeys_Click() {
    const QString line = SelectedText(lstKeys);
    if (!line.isEmpty())
        ShowKeyUsersWindow(KeyOfKeyLine(line), SelectedKeyID(lstKeys));
}

void frmFindKey::Command2_Click() {
    // The key-unit results take over the cell shared with the descriptions, until the next
    // activation.
    lstDescriptions->hide();
    lstKeyID->show();
    QStringList keyIDs;
    const QStringList keys = KeyIDsOfUnit(ReadKeyUnits(Shared().KeyUnitRS), txtKeyUnit->text(), &keyIDs);
    ShowKeyLines(lstKeyID, keys, keyIDs);
    // With a single matching key it is selected and opened at once; with several the user clicks
    // one.
    if (keys.size() == 1) {
        lstKeyID->setCurrentRow(0);
        ShowKeyUnits();
    }
}

void frmFindKey::ShowKeyUnits() {
    const QString key = SelectedText(lstKeyID);
    if (!key.isEmpty())
        ShowKeyUsersWindow(key, SelectedKeyID(lstKeyID));
}

void frmFindKey::ShowKeyUsersWindow(const QString& keyText, const QString& storedKeyID) {
    WindowRegistry& registry = WindowRegistry::instance();
    // The key list is rebuilt before the window shows: the line of the key picked here (by its key ID as stored, never
    // a key whose ID reads like it) is selected; without one the window selects its first key when it becomes active.
    QWidget* keyUsers = registry.load(KeyUsersWindow);
    if (!keyUsers)
        return;
    if (auto* keySearch = keyUsers->findChild<QLineEdit*>(QStringLiteral("txtKeySearch")))
        keySearch->setText(keyText);
    bool picked = false;
    auto* keys = keyUsers->findChild<QListWidget*>(QStringLiteral("lstKeyIDs"));
    for (int row = 0; keys && !storedKeyID.isEmpty() && row < keys->count(); ++row) {
        const QVariant listed = StoredIdentityOf(keys->item(row));
        // Both sides are trimmed of trailing blanks, so a stored ID with padding still selects its
        // line.
        if (listed.isValid() && TrimTrailingBlanks(listed.toString()) == TrimTrailingBlanks(storedKeyID)) {
            keys->setCurrentRow(row);
            picked = true;
            break;
        }
    }
    // This flag tells the key-users window to select its first key only when no line was picked
    // here.
    Shared().SelectFirstKeyID = !picked;
    // This window hides only when the key-users window is actually shown.
    if (registry.show(KeyUsersWindow))
        registry.hide(objectName());
}

// --- doors

void frmFindKey::FillDoorList() {
    const DoorListMode mode = DoorListModeOfCaption(cmdDoorList->text());
    // lstDoors is emptied in both modes, so a list that is hidden holds no stale lines.
    lstDoors->clear();
    if (mode == DoorListMode::ByDepartment) {
        SharedState& shared = Shared();
        lstDDoors->clear();
        lstDoors->hide();
        lstDDoors->show();
        // The department list needs the database for its key query; without one it stays empty.
        if (shared.KeySystemDB) {
            QVariantList doors;
            const QList<ListLine> lines = DepartmentDoorLines(
                *shared.KeySystemDB, shared.CurrentSystemID, ReadDepartmentNames(shared.DepartmentRS), m_doors, &doors);
            ShowLines(lstDDoors, lines, doors);
        }
        return;
    }
    lstDDoors->hide();
    lstDoors->show();
    QVariantList doors;
    // Other modes use the cached, sorted lines for the mode and filter them by the door search
    // text.
    const QList<ListLine> lines = doorLines(mode).matching(txtDoorSearch->text(), &doors);
    ShowLines(lstDoors, lines, doors);
}

void frmFindKey::cmdDoorList_Click() {
    // The caption is advanced first, because FillDoorList reads the new mode from it.
    cmdDoorList->setText(DoorListModeCaption(NextDoorListMode(DoorListModeOfCaption(cmdDoorList->text()))));
    FillDoorList();
}

void frmFindKey::ShowDoorKeys() {
    const DoorRecord* door = pickedDoor();
    if (!door)
        return;
    // The door's key ID goes into the label box, so Go on that search loads the door's key.
    txtLabel->setText(door->cutsLabel);
    Shared().CurrentDoorLabel = door->label;
}

const DoorRecord* frmFindKey::pickedDoor() const {
    // The list read is the one that fits the current mode.
    const QListWidget* list =
        DoorListModeOfCaption(cmdDoorList->text()) == DoorListMode::ByDepartment ? lstDDoors : lstDoors;
    const QVariant row = SelectedRow(list);
    // A department heading or an empty selection carries no PickedDoor, so the result is null.
    if (!row.canConvert<PickedDoor>())
        return nullptr;
    const qint64 picked = row.value<PickedDoor>().row;
    const auto door = std::find_if(m_doors.cbegin(), m_doors.cend(), [&](const DoorRecord& listed) {
        return listed.row.value<PickedDoor>().row == picked;
    });
    // The pointer points into m_doors and is good only until the next ReadListSources replaces the
    // copy.
    return door == m_doors.cend() ? nullptr : &*door;
}

void frmFindKey::lstDoors_DblClick() {
    ShowDoorsWindow();
}

void frmFindKey::lstDDoors_DblClick() {
    // Only door lines begin with two blanks, so a double-click on a department heading does
    // nothing.
    if (SelectedText(lstDDoors).startsWith(QLatin1String("  ")))
        ShowDoorsWindow();
}

void frmFindKey::ShowDoorsWindow() {
    // The picked line's door opens, never another whose label reads like it; one deleted at another workstation
    // meanwhile opens nothing, and the lists show the file.
    const DoorRecord* door = pickedDoor();
    if (!door)
        return;
    // The callback copies and refills the door list; it lets the lists show the current file.
    const bool shown = OpenPickedDoor(door->row, [this] {
        ReadListSources();
        FillDoorList();
    });
    if (shown)
        WindowRegistry::instance().hide(objectName());
}

bool frmFindKey::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the description list chooses its entry and is consumed; every other event goes to
    // the base class.
    if (watched == lstDescriptions && IsEnter(event)) {
        FindByDescription();
        return true;
    }
    return RegisteredWindow::eventFilter(watched, event);
}
