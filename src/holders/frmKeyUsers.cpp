#include "holders/frmKeyUsers.h"

#include "common/FixedWidthText.h"
#include "common/NameSearch.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
#include "design/WindowImagePrint.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyReceipt.h"
#include "holders/KeyUserRecords.h"
#include "holders/ListClicks.h"
#include "holders/ReceiptChoice.h"
#include "holders/UnitEvents.h"
#include "platform/HelpAccess.h"
#include "platform/ListLine.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "platform/WholeCharacters.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/SystemSwitch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int KeyUsersHelpContext = 50;

// The role in which a line of the key-ID list carries its key's place among the keys read (m_keys): the line shows the
// key ID as a reader sees it, the key it stands for is the one stored.
constexpr int KeyRowRole = Qt::UserRole + 2;

QLabel* newLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {}) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

QLineEdit* newBox(QWidget* parent, const QString& name, const QString& tip = {}) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (!tip.isEmpty())
        box->setToolTip(tip);
    return box;
}

// Lists of fixed-width lines read best in a fixed-pitch font.
QListWidget* newList(QWidget* parent, const QString& name, const QString& tip = {}) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setUniformItemSizes(true);
    if (!tip.isEmpty())
        list->setToolTip(tip);
    return list;
}

// The chosen line of a list: its selected entry.
QString selectedText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

bool hasSelection(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected();
}

// A key user as messages name one: first and last name, or "another user" without either.
QString holderName(const KeyUserRecord& user) {
    const QString name = (user.firstname + QLatin1Char(' ') + user.lastname).simplified();
    return name.isEmpty() ? QStringLiteral("another user") : name;
}

Database* keySystemDB() {
    return Shared().KeySystemDB.get();
}

int systemNumber() {
    return Shared().CurrentSystemID;
}

void recordReceipt(ReceiptKind kind) {
    RecordReceiptKind(Shared().ReceiptHistory, kind);
}

QString systemName() {
    if (!keySystemDB())
        return QString();
    return keySystemDB()
        ->scalar(QStringLiteral("SELECT SystemName FROM KeySystem WHERE SystemID = ?"), {systemNumber()})
        .toString();
}

} // namespace

frmKeyUsers::frmKeyUsers() {
    setWindowTitle(QStringLiteral("Keyloom II - Key Users"));

    // Key users.
    lblAllUsers = newLabel(this, QStringLiteral("lblAllUsers"), QStringLiteral("All Users"));
    txtUserSearch = newBox(this, QStringLiteral("txtUserSearch"), QStringLiteral("Refine the List by typing."));
    cmdSearch = newButton(this, QStringLiteral("cmdSearch"), QStringLiteral("by User ID"),
                          QStringLiteral("Click to toggle List."));
    // The button takes the width of its longest caption.
    cmdSearch->setMinimumWidth(cmdSearch->fontMetrics().horizontalAdvance(QStringLiteral("by First Name")) + 28);
    lstKeyHolders =
        newList(this, QStringLiteral("lstKeyHolders"), QStringLiteral("Click on a User to Issue a Key Unit to."));

    // Key IDs and units.
    Label6 = newLabel(this, QStringLiteral("Label6"), QStringLiteral("All Key IDs in this System"));
    txtKeySearch = newBox(this, QStringLiteral("txtKeySearch"), QStringLiteral("Refine the List by typing."));
    lstKeyIDs = newList(this, QStringLiteral("lstKeyIDs"));
    lblKeyUnit = newLabel(this, QStringLiteral("lblKeyUnit"), QStringLiteral("Unit ID for"));
    lblKeyUnit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lblLastUnit = newLabel(this, QStringLiteral("lblLastUnit"), QStringLiteral("Last Issued -"));
    txtUnitID = newBox(this, QStringLiteral("txtUnitID"));
    txtLastUnitID = newBox(this, QStringLiteral("txtLastUnitID"));
    cmdIssueKey = newButton(this, QStringLiteral("cmdIssueKey"), QStringLiteral("&Issue New Unit(s)"));
    lstUnitID = newList(this, QStringLiteral("lstUnitID"),
                        QStringLiteral("Double-click on the Unit ID to assign it to the selected Key User."));
    cmdAssign = newButton(this, QStringLiteral("cmdAssign"), QStringLiteral("A&ssign User >"),
                          QStringLiteral("Assigns the Selected Key Unit to the Selected Key User."));
    cmdDeleteUnit = newButton(this, QStringLiteral("cmdDeleteUnit"), QStringLiteral("Delete &Unit"));
    lblAssignedUsers = newLabel(this, QStringLiteral("lblAssignedUsers"), QStringLiteral("Key Users"));
    lstKeyUsers = newList(this, QStringLiteral("lstKeyUsers"),
                          QStringLiteral("Double-Click a Key Unit to return it from the user."));
    cmdRemove = newButton(this, QStringLiteral("cmdRemove"), QStringLiteral("<&Return Unit"),
                          QStringLiteral("Click to return the selected Key Unit from the user."));
    cmdLost = newButton(this, QStringLiteral("cmdLost"), QStringLiteral("Unit Lost"),
                        QStringLiteral("Marks the selected Key Unit as Lost."));

    // The shown key user.
    txtUserNumber = newBox(this, QStringLiteral("txtUserNumber"), QStringLiteral("Required!"));
    txtUserID = newBox(this, QStringLiteral("txtUserID"));
    txtUserID->hide();
    txtLastName = newBox(this, QStringLiteral("txtLastName"));
    txtFirstName = newBox(this, QStringLiteral("txtFirstName"));
    txtTitle = newBox(this, QStringLiteral("txtTitle"));
    txtStatus = newBox(this, QStringLiteral("txtStatus"));
    cmbDepartment = new QComboBox(this);
    cmbDepartment->setObjectName(QStringLiteral("cmbDepartment"));
    cmbDepartment->setEditable(true);
    cmbDepartment->setInsertPolicy(QComboBox::NoInsert);
    cmbDepartment->setCompleter(nullptr);
    cmbDepartment->setMinimumContentsLength(20);
    txtWorkPhone = newBox(this, QStringLiteral("txtWorkPhone"));
    txtWorkExtention = newBox(this, QStringLiteral("txtWorkExtention"));
    txtHomePhone = newBox(this, QStringLiteral("txtHomePhone"));
    ckEmployee = new QCheckBox(QStringLiteral("Employee"), this);
    ckEmployee->setObjectName(QStringLiteral("ckEmployee"));
    cmdNewUser =
        newButton(this, QStringLiteral("cmdNewUser"), QStringLiteral("New User"), QStringLiteral("Clear the Fields."));
    cmdAddUser = newButton(this, QStringLiteral("cmdAddUser"), QStringLiteral("&Save User"),
                           QStringLiteral("Save the displayed info."));
    cmdDeleteUser = newButton(this, QStringLiteral("cmdDeleteUser"), QStringLiteral("&Delete User"),
                              QStringLiteral("Deletes the Current Key User from the system."));
    cmdShowKeys = newButton(this, QStringLiteral("cmdShowKeys"), QStringLiteral("Show Assigned Keys"),
                            QStringLiteral("List all Keys assigned to the Current User."));
    lblUserList = newLabel(this, QStringLiteral("lblUserList"), QStringLiteral("Keys Issued to"));
    lstUserList = newList(this, QStringLiteral("lstUserList"));

    cmdPrintKeySignature = newButton(this, QStringLiteral("cmdPrintKeySignature"), QStringLiteral("Print Receipt"),
                                     QStringLiteral("Print a Key Receipt for signature."));
    cmdHelp = newButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    cmdDone = newButton(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"));
    picCY = newLabel(this, QStringLiteral("picCY"), QString());

    // Left: the key users.
    auto* userSearch = new QHBoxLayout;
    userSearch->addWidget(txtUserSearch, 1);
    userSearch->addWidget(cmdSearch);
    auto* usersColumn = new QVBoxLayout;
    usersColumn->addWidget(lblAllUsers);
    usersColumn->addLayout(userSearch);
    usersColumn->addWidget(lstKeyHolders, 1);
    lstKeyHolders->setMinimumSize(300, 360);

    // Middle: the shown user.
    auto* fields = new QGridLayout;
    const QList<QPair<QString, QWidget*>> rows{
        {QStringLiteral("User ID"), txtUserNumber},   {QStringLiteral("First Name"), txtFirstName},
        {QStringLiteral("Last Name"), txtLastName},   {QStringLiteral("Title"), txtTitle},
        {QStringLiteral("Status"), txtStatus},        {QStringLiteral("Department"), cmbDepartment},
        {QStringLiteral("Work Phone"), txtWorkPhone}, {QStringLiteral("Extention"), txtWorkExtention},
        {QStringLiteral("Other Phone"), txtHomePhone}};
    for (int row = 0; row < rows.size(); ++row) {
        auto* label = newLabel(this, QStringLiteral("lbl") + rows[row].second->objectName().mid(3), rows[row].first);
        label->setBuddy(rows[row].second);
        fields->addWidget(label, row, 0);
        fields->addWidget(rows[row].second, row, 1);
    }
    fields->addWidget(ckEmployee, int(rows.size()), 1);
    auto* userButtons = new QHBoxLayout;
    userButtons->addWidget(cmdNewUser);
    userButtons->addWidget(cmdAddUser);
    userButtons->addWidget(cmdDeleteUser);
    auto* userColumn = new QVBoxLayout;
    userColumn->addLayout(fields);
    userColumn->addLayout(userButtons);
    userColumn->addWidget(cmdShowKeys);
    userColumn->addWidget(lblUserList);
    userColumn->addWidget(lstUserList, 1);
    userColumn->addStretch(0);
    userColumn->addWidget(cmdPrintKeySignature);

    // Right: the key IDs, the selected key's units and holders.
    auto* issueLine = new QHBoxLayout;
    issueLine->addWidget(txtUnitID);
    issueLine->addWidget(newLabel(this, QStringLiteral("lblTo"), QStringLiteral("to")));
    issueLine->addWidget(txtLastUnitID);
    issueLine->addWidget(cmdIssueKey);
    auto* unitButtons = new QVBoxLayout;
    unitButtons->addWidget(cmdAssign);
    unitButtons->addWidget(cmdDeleteUnit);
    unitButtons->addStretch(1);
    unitButtons->addWidget(cmdRemove);
    unitButtons->addWidget(cmdLost);
    auto* unitLists = new QGridLayout;
    unitLists->addWidget(newLabel(this, QStringLiteral("lblUnassigned"), QStringLiteral("Unassigned Units")), 0, 0);
    unitLists->addWidget(lblAssignedUsers, 0, 2);
    unitLists->addWidget(lstUnitID, 1, 0);
    unitLists->addLayout(unitButtons, 1, 1);
    unitLists->addWidget(lstKeyUsers, 1, 2);
    unitLists->setColumnStretch(0, 1);
    unitLists->setColumnStretch(2, 2);
    auto* keysColumn = new QVBoxLayout;
    keysColumn->addWidget(Label6);
    keysColumn->addWidget(txtKeySearch);
    keysColumn->addWidget(lstKeyIDs, 2);
    keysColumn->addWidget(lblKeyUnit);
    keysColumn->addWidget(lblLastUnit);
    keysColumn->addLayout(issueLine);
    keysColumn->addLayout(unitLists, 2);
    lstKeyIDs->setMinimumWidth(380);

    auto* columns = new QHBoxLayout;
    columns->addLayout(usersColumn, 3);
    columns->addLayout(userColumn, 3);
    columns->addLayout(keysColumn, 4);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(picCY);
    bottom->addStretch(1);
    bottom->addWidget(cmdHelp);
    bottom->addWidget(cmdDone);

    auto* page = new QVBoxLayout(this);
    page->addLayout(columns, 1);
    page->addLayout(bottom);
    resize(1200, 680);

    // The user fields' chain: Enter (and Tab) go from field to field, the last to Save User.
    setTabOrder(txtUserNumber, txtFirstName);
    setTabOrder(txtFirstName, txtLastName);
    setTabOrder(txtLastName, txtTitle);
    setTabOrder(txtTitle, txtStatus);
    setTabOrder(txtStatus, cmbDepartment);
    setTabOrder(cmbDepartment, cmdAddUser);
    setTabOrder(cmdAddUser, txtWorkPhone);
    setTabOrder(txtWorkPhone, txtWorkExtention);
    setTabOrder(txtWorkExtention, txtHomePhone);
    setTabOrder(txtHomePhone, ckEmployee);

    txtFirstName->installEventFilter(this);
    cmbDepartment->installEventFilter(this);

    connect(cmdSearch, &QPushButton::clicked, this, &frmKeyUsers::cmdSearch_Click);
    // A department the user picks from the box's list (not a text the box matched to an item as it was typed).
    connect(cmbDepartment, &QComboBox::activated, this, [this] {
        if (!m_leavingDepartment)
            m_departmentPicked = true;
    });
    connect(txtUserSearch, &QLineEdit::textChanged, this, &frmKeyUsers::FillKeyUserList);
    connect(txtKeySearch, &QLineEdit::textChanged, this, &frmKeyUsers::txtKeySearch_Change);
    connect(txtUserNumber, &QLineEdit::textChanged, this, [this] { txtUserNumber_Change(); });
    ListClicks::connect(lstKeyIDs, [this] { SelectKeyID(); });
    ListClicks::connect(lstKeyHolders, [this] { lstKeyHolders_Click(); });
    ListClicks::connect(lstUserList, [this] { lstUserList_Click(); });
    ListClicks::connect(lstUnitID, [this] { lstUnitID_Click(); });
    connect(lstUnitID, &QListWidget::itemDoubleClicked, this, [this] {
        AssignUnitToUser();
        ShowKeysIssuedToUser();
    });
    connect(lstKeyUsers, &QListWidget::itemDoubleClicked, this, &frmKeyUsers::cmdRemove_Click);
    connect(cmdNewUser, &QPushButton::clicked, this, &frmKeyUsers::cmdNewUser_Click);
    connect(cmdAddUser, &QPushButton::clicked, this, &frmKeyUsers::cmdAddUser_Click);
    connect(cmdDeleteUser, &QPushButton::clicked, this, &frmKeyUsers::cmdDeleteUser_Click);
    connect(cmdIssueKey, &QPushButton::clicked, this, &frmKeyUsers::cmdIssueKey_Click);
    connect(cmdAssign, &QPushButton::clicked, this, &frmKeyUsers::AssignUnitToUser);
    connect(cmdDeleteUnit, &QPushButton::clicked, this, &frmKeyUsers::cmdDeleteUnit_Click);
    connect(cmdShowKeys, &QPushButton::clicked, this, &frmKeyUsers::cmdShowKeys_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmKeyUsers::cmdRemove_Click);
    connect(cmdLost, &QPushButton::clicked, this, &frmKeyUsers::cmdLost_Click);
    connect(cmdPrintKeySignature, &QPushButton::clicked, this, &frmKeyUsers::PrintKeyReceipt);
    connect(cmdHelp, &QPushButton::clicked, this, &frmKeyUsers::cmdHelp_Click);
    connect(cmdDone, &QPushButton::clicked, this, [this] { WindowRegistry::instance().unload(objectName()); });
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, &frmKeyUsers::OtherWindowChanged);
    // The window hides the main page: a read the file refused is made again as soon as the user comes back to it.
    m_reads.watch(this, [this] { readAgain(); });
    CloseOnSystemSwitch(this); // its lists hold the open system's key users, keys and units
}

void frmKeyUsers::Form_Load() {
    SharedState& shared = Shared();
    picCY->setPixmap(QPixmap::fromImage(ReportLogo(shared.LogoPath)));
    lstUserList->hide();
    lblUserList->hide();
    HelpAccess::setContext(this, KeyUsersHelpContext);
    for (QWidget* field : std::initializer_list<QWidget*>{txtFirstName, txtHomePhone, txtKeySearch, txtLastName,
                                                          txtLastUnitID, txtStatus, txtTitle, txtUnitID, lstKeyHolders,
                                                          lstKeyIDs, lstKeyUsers, lstUnitID})
        HelpAccess::setContext(field, KeyUsersHelpContext);
    PlaceOnFreeScreen(this, 4);

    const bool mayEdit = shared.PermAddEditKeyUsers;
    for (QPushButton* button : {cmdAddUser, cmdAssign, cmdDeleteUser, cmdDeleteUnit, cmdRemove, cmdLost, cmdIssueKey})
        button->setEnabled(mayEdit);
    cmdDeleteUser->setVisible(true);
    lblKeyUnit->clear();
    m_pickedKeyID.clear();
    readLists();
}

void frmKeyUsers::readLists() {
    Database* db = keySystemDB();
    if (!db)
        return;
    const ReadAgain::Filling filling(m_reads);
    // Each read stops the filling when the file could not be read (held at another workstation): the reads before it
    // leave no failure behind, so the file's last fault is that read's.
    const auto read = [&](const QString& what) {
        return m_reads.ok(db->lastFault() == DataFault::None, db->failureMessage(what), this);
    };
    QString master =
        db->scalar(QStringLiteral("SELECT MasterKey FROM KeySystem WHERE SystemID = ?"), {systemNumber()}).toString();
    if (!read(QStringLiteral("The key system could not be read")))
        return;
    if (DecodeText(master))
        Shared().DecodedMasterKey = master;
    reloadUsers();
    if (!read(QStringLiteral("The key users of this key system could not be read")))
        return;
    FillIssuableKeyList();
    if (!read(QStringLiteral("The key IDs of this key system could not be read")))
        return;
    FillDepartmentCombo();
    if (!read(QStringLiteral("The departments of this key system could not be read")))
        return;
    FillKeyUserList();
    FillUnassignedUnitList();
    FillKeyUnitHoldersList();
}

void frmKeyUsers::readAgain() {
    readLists();
    if (!txtKeySearch->text().isEmpty())
        txtKeySearch_Change();
    if (lstUserList->isVisible())
        ShowKeysIssuedToUser();
    WaitCursor::restoreNormal();
}

void frmKeyUsers::Form_Activate() {
    // Lists that could not be read as the window opened are read again.
    if (m_reads.due())
        readAgain();
    SharedState& shared = Shared();
    const bool selectFirst = shared.SelectFirstKeyID;
    shared.SelectFirstKeyID = false;
    if (selectFirst && lstKeyIDs->count() > 0) {
        // Selecting the entry runs the key's selection; an entry already selected is taken again.
        if (lstKeyIDs->currentRow() == 0 && lstKeyIDs->item(0)->isSelected())
            SelectKeyID();
        else
            lstKeyIDs->setCurrentRow(0);
    }
}

void frmKeyUsers::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

bool frmKeyUsers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFirstName && event->type() == QEvent::FocusIn)
        txtFirstName_GotFocus();
    if (watched == cmbDepartment && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // A department typed reads as it is stored; one left as picked from the list is stored as the list holds it.
        if (!pickedDepartment().isValid())
            cmbDepartment->setEditText(LeftWhole(cmbDepartment->currentText(), DepartmentWidth).toUpper());
        // Leaving the box, the box takes a text typed that reads as one of its items for that item, and says it was
        // activated: that is no pick of the user's.
        m_leavingDepartment = true;
        QTimer::singleShot(0, this, [this] { m_leavingDepartment = false; });
    }
    return RegisteredWindow::eventFilter(watched, event);
}

QString frmKeyUsers::currentKeyID() const {
    return m_pickedKeyID;
}

QString frmKeyUsers::storedKeyIDOf(const QListWidgetItem* line) const {
    bool isPlace = false;
    const qsizetype place = line ? line->data(KeyRowRole).toLongLong(&isPlace) : -1;
    return isPlace && place >= 0 && place < m_keys.size() ? KeyIDText(m_keys.at(place).label) : QString();
}

void frmKeyUsers::showKeyLines(const QString& search) {
    const NameSearch wanted(search);
    struct Listed {
        ListLine line;
        qsizetype key;
    };
    QList<Listed> listed;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (wanted.matchesSearchable(m_keys[i].searchableLabel))
            listed.append({KeyIDLine(m_keys[i].label, m_keys[i].description), i});
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return ListOrderLess(a.line, b.line); });
    const QSignalBlocker block(lstKeyIDs);
    lstKeyIDs->clear();
    for (const Listed& one : std::as_const(listed)) {
        // The line carries its key ID as stored, by which another window (Find Key) picks the key it hands over.
        QListWidgetItem* item = NewListItem(one.line, KeyIDText(m_keys[one.key].label));
        item->setData(KeyRowRole, qlonglong(one.key));
        lstKeyIDs->addItem(item);
    }
}

void frmKeyUsers::reloadUsers() {
    // The lines of the user list belong to the users read: they go with them.
    {
        const QSignalBlocker block(lstKeyHolders);
        lstKeyHolders->clear();
    }
    m_users.clear();
    if (Database* db = keySystemDB())
        m_users = KeyUserRecords::usersOf(*db, systemNumber());
    m_listingBuilt = false;
}

// --- the two main lists -------------------------------------------------------------------------------------------

void frmKeyUsers::FillKeyUserList() {
    const QSignalBlocker block(lstKeyHolders);
    lstKeyHolders->clear();
    const UserSearchMode mode = SearchModeOfCaption(cmdSearch->text());
    if (!m_listingBuilt || m_listing.mode() != mode) {
        m_listing.build(m_users, mode);
        m_listingBuilt = true;
    }
    // Each line carries its own user: a user ID reading like another's still opens its own row.
    const QStringList lines = m_listing.linesFor(txtUserSearch->text());
    const QList<qsizetype> users = m_listing.usersFor(txtUserSearch->text());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i]);
        item->setData(Qt::UserRole, qlonglong(users[i]));
        item->setData(KeyUserRowRole, m_users.at(users[i]).asRead.value(QStringLiteral("rowid")).toLongLong());
        lstKeyHolders->addItem(item);
    }
}

void frmKeyUsers::FillIssuableKeyList() {
    const QSignalBlocker block(lstKeyIDs);
    lstKeyIDs->clear();
    m_keys.clear();
    Database* db = keySystemDB();
    if (!db)
        return;
    // Only keys with a key ID, below the special rows at positions 190 and 200.
    const QList<KeyUnits::IssuableKey> keys = KeyUnits::issuableKeys(*db, systemNumber());
    m_keys.reserve(keys.size());
    for (const KeyUnits::IssuableKey& key : keys)
        m_keys << KeyRow{key.label, key.description, SearchableName(key.label)};
    showKeyLines(QString());
}

void frmKeyUsers::txtKeySearch_Change() {
    // The search window writes the key text into the shown window and then asks for the first key: that request is
    // taken up once the search window's hand-over is done, as the next activation would.
    if (isVisible()) {
        QTimer::singleShot(0, this, [this] {
            if (Shared().SelectFirstKeyID && isVisible())
                Form_Activate();
        });
    }
    cmdPrintKeySignature->setVisible(true);
    lstUserList->hide();
    showKeyLines(txtKeySearch->text());
}

void frmKeyUsers::FillDepartmentCombo() {
    const QString typed = cmbDepartment->currentText();
    // A department left as picked stays picked: the item that carries the same stored name.
    const QVariant picked = pickedDepartment();
    const QSignalBlocker block(cmbDepartment);
    cmbDepartment->clear();
    if (Database* db = keySystemDB()) {
        // Each item shows the name as names are shown, sorted so (DepartmentNames::listedOf), and carries the name as
        // stored, which a save stores.
        for (const DepartmentNames::Listed& entry : DepartmentNames::listedOf(*db, systemNumber())) {
            if (!entry.name.isEmpty() && !entry.name.startsWith(QLatin1Char(' ')))
                AddShownItem(cmbDepartment, ShownName(entry.name), entry.asRead.value(QStringLiteral("Department")));
        }
    }
    cmbDepartment->setCurrentIndex(IndexOfStoredIdentity(cmbDepartment, picked));
    cmbDepartment->setEditText(typed);
}

QVariant frmKeyUsers::pickedDepartment() const {
    const int index = cmbDepartment->currentIndex();
    if (!m_departmentPicked || index < 0 || cmbDepartment->currentText() != cmbDepartment->itemText(index))
        return {};
    return StoredIdentityOf(cmbDepartment, index);
}

void frmKeyUsers::showDepartment(const QVariant& stored, const QString& shown) {
    m_departmentPicked = false;
    cmbDepartment->setCurrentIndex(IndexOfStoredIdentity(cmbDepartment, stored));
    cmbDepartment->setEditText(shown);
}

void frmKeyUsers::cmdSearch_Click() {
    txtUserSearch->clear();
    cmdSearch->setText(NextSearchCaption(cmdSearch->text()));
    txtUserSearch->setFocus(Qt::OtherFocusReason);
}

void frmKeyUsers::SelectKeyID() {
    const ReadAgain::Filling filling(m_reads);
    recordReceipt(ReceiptKind::Key);
    lstUserList->hide();
    lblUserList->hide();
    cmdPrintKeySignature->setVisible(true);
    WaitCursor wait;
    // The label shows the key ID as the line does; the units are issued to the key the line stands for, as stored.
    lblKeyUnit->setText(KeyTextOfLine(selectedText(lstKeyIDs)));
    m_pickedKeyID = hasSelection(lstKeyIDs) ? storedKeyIDOf(lstKeyIDs->currentItem()) : QString();
    lblLastUnit->setText(QStringLiteral("Last Issued "));
    FillUnassignedUnitList();
    FillKeyUnitHoldersList();
}

void frmKeyUsers::lstUserList_Click() {
    const QString key = hasSelection(lstUserList) ? StoredIdentityOf(lstUserList->currentItem()).toString() : QString();
    if (key.isEmpty())
        return;
    // The whole key ID as it shows, so a key ID of all 12 characters finds its key too.
    txtKeySearch->setText(TrimTrailingBlanks(WithoutDirectionControls(key)));
    for (int row = 0; row < lstKeyIDs->count(); ++row) {
        if (storedKeyIDOf(lstKeyIDs->item(row)) == key) {
            lstKeyIDs->setCurrentRow(row);
            return;
        }
    }
}

// --- key users ------------------------------------------------------------------------------------------------------

void frmKeyUsers::lstKeyHolders_Click() {
    recordReceipt(ReceiptKind::User);
    cmdPrintKeySignature->setVisible(true);
    lstUserList->hide();
    if (const std::optional<KeyUserRecord> user = pickedUser())
        showUser(*user);
    ShowKeysIssuedToUser();
}

void frmKeyUsers::showUser(const KeyUserRecord& user) {
    txtUserNumber->setText(user.userIDNumber);
    txtUserID->setText(QString::number(user.userID));
    txtLastName->setText(user.lastname);
    txtFirstName->setText(user.firstname);
    showDepartment(user.asRead.value(QStringLiteral("Department")), user.department);
    txtTitle->setText(user.title);
    txtStatus->setText(user.status);
    txtWorkPhone->setText(user.workPhone);
    txtWorkExtention->setText(user.extention);
    txtHomePhone->setText(user.homePhone);
    ckEmployee->setChecked(user.employee);
    m_shownUser = user;
    m_shownUser.department = cmbDepartment->currentText();
    m_shownUserIDText = txtUserNumber->text();
    m_userShown = true;
}

void frmKeyUsers::txtUserNumber_Change() {
    lstUserList->hide();
    lblUserList->hide();
    // A user ID never holds a blank, typed or pasted.
    const QString text = txtUserNumber->text();
    const QString kept = KeyUserRecords::WithoutBlanks(text);
    if (kept != text) {
        // The cursor stays after the same character.
        const QString beforeCursor = text.left(txtUserNumber->cursorPosition());
        const QSignalBlocker block(txtUserNumber);
        txtUserNumber->setText(kept);
        txtUserNumber->setCursorPosition(int(KeyUserRecords::WithoutBlanks(beforeCursor).size()));
    }
    WaitCursor::restoreNormal();
}

void frmKeyUsers::cmdNewUser_Click() {
    for (QLineEdit* box : {txtUserNumber, txtUserID, txtFirstName, txtLastName, txtStatus, txtTitle})
        box->clear();
    showDepartment(QVariant(), QString());
    m_userShown = false;
    cmdPrintKeySignature->setVisible(true);
    lstUserList->hide();
    txtUserNumber->setFocus(Qt::OtherFocusReason);
}

void frmKeyUsers::fillFromPersonnel(bool withPhones) {
    SharedState& shared = Shared();
    if (!shared.PersonnelOpen)
        return;
    const KeyUserRecords::PersonnelDetails found =
        KeyUserRecords::personnelFor(shared.PersonnelRS, txtUserNumber->text());
    if (!found.found)
        return;
    const KeyUserRecord& f = found.fields;
    txtLastName->setText(f.lastname);
    txtFirstName->setText(f.firstname);
    showDepartment(QVariant(), f.department);
    txtTitle->setText(f.title);
    txtStatus->setText(f.status);
    if (withPhones) {
        txtWorkPhone->setText(f.workPhone);
        txtWorkExtention->setText(f.extention);
        txtHomePhone->setText(f.homePhone);
    }
    ckEmployee->setChecked(true);
    cmdAddUser->setFocus(Qt::OtherFocusReason);
}

void frmKeyUsers::txtFirstName_GotFocus() {
    WaitCursor wait;
    txtUserSearch->setText(txtUserNumber->text());
    if (txtFirstName->text().isEmpty())
        fillFromPersonnel(false);
}

void frmKeyUsers::cmdAddUser_Click() {
    if (txtUserNumber->text().isEmpty()) {
        Messages::show(QStringLiteral("All Users require an ID Number or Label!"),
                       QStringLiteral("User ID - Team Member Number"));
        WaitCursor::restoreNormal();
        return;
    }
    txtUserSearch->setText(txtUserNumber->text());
    if (txtFirstName->text().isEmpty())
        fillFromPersonnel(true);
    SaveKeyUser();
}

void frmKeyUsers::SaveKeyUser() {
    SharedState& shared = Shared();
    Database* db = keySystemDB();
    const QString id = KeyUserRecords::WithoutBlanks(txtUserNumber->text());
    if (!db || !shared.PermAddEditKeyUsers || id.isEmpty()) {
        WaitCursor::restoreNormal();
        return;
    }
    KeyUserRecord user;
    // The shown user's ID left as the box showed it is the ID as stored: no rename.
    user.userIDNumber = shownUserIDUntouched() ? m_shownUser.userIDNumber : id;
    user.firstname = txtFirstName->text();
    user.lastname = txtLastName->text();
    user.department = cmbDepartment->currentText();
    // The department picked from the list is the one its item carries, stored as the file holds it; the shown user's
    // left as shown keeps what the file holds. One typed is stored as typed.
    user.departmentAsStored = pickedDepartment();
    if (!user.departmentAsStored.isValid() && m_userShown && user.department == m_shownUser.department)
        user.departmentAsStored = m_shownUser.asRead.value(QStringLiteral("Department"));
    user.title = txtTitle->text();
    user.status = txtStatus->text();
    user.workPhone = txtWorkPhone->text();
    user.extention = txtWorkExtention->text();
    user.homePhone = txtHomePhone->text();
    user.employee = ckEmployee->isChecked();
    // A user chosen from the list is rewritten as the window read it; otherwise a new user is added.
    const bool chosen = m_userShown && !txtUserID->text().isEmpty();
    const KeyUserRecord& shown = m_shownUser;
    KeyUserRecords::SaveOutcome outcome;
    {
        WaitCursor wait;
        m_ownWrite = true;
        outcome = chosen ? KeyUserRecords::save(*db, systemNumber(), shown, user)
                         : KeyUserRecords::add(*db, systemNumber(), user);
        m_ownWrite = false;
    }
    if (outcome.idTaken) {
        const KeyUserRecord& holder = outcome.holder;
        Messages::show(QStringLiteral("User ID %1 already belongs to %2. Nothing was saved: choose that user from the "
                                      "list to change the record, or give this user another ID.")
                           .arg(WithoutDirectionControls(holder.userIDNumber), holderName(holder)),
                       QStringLiteral("User ID - Team Member Number"));
        WaitCursor::restoreNormal();
        txtUserNumber->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (outcome.changedMeanwhile) {
        // The window shows the file: the user as now stored, with what was typed, while it is still the same person's
        // row; otherwise the typed fields stay, so that the user can be saved again as a new one.
        changedMeanwhile(outcome.error);
        FillDepartmentCombo();
        WaitCursor::restoreNormal();
        return;
    }
    if (!outcome.written) {
        Messages::show(db->failureMessage(QStringLiteral("The key user could not be saved")));
        return;
    }
    FillDepartmentCombo();
    reloadUsers();
    FillKeyUserList();
    clearUserFields();
    txtUserNumber->setFocus(Qt::OtherFocusReason);
    WaitCursor::restoreNormal();
}

void frmKeyUsers::clearUserFields() {
    for (QLineEdit* box : {txtLastName, txtFirstName, txtUserNumber, txtUserID, txtTitle, txtStatus, txtWorkPhone,
                           txtWorkExtention, txtHomePhone})
        box->clear();
    showDepartment(QVariant(), QString());
    m_userShown = false;
}

void frmKeyUsers::OtherWindowChanged(ChangedRows rows, int system) {
    if (m_ownWrite || system != systemNumber() || !keySystemDB())
        return;
    if (rows.testFlag(ChangedRow::KeyUsers)) {
        const std::optional<KeyUserRecord> picked = pickedUser();
        reloadUsers();
        FillKeyUserList();
        reselectKeyHolder(picked);
        reloadShownUser(false);
    }
    if (rows.testFlag(ChangedRow::Departments))
        FillDepartmentCombo();
    if (rows.testFlag(ChangedRow::KeyRecords)) {
        const QString selectedKey = hasSelection(lstKeyIDs) ? storedKeyIDOf(lstKeyIDs->currentItem()) : QString();
        FillIssuableKeyList();
        if (!txtKeySearch->text().isEmpty())
            showKeyLines(txtKeySearch->text());
        if (!selectedKey.isEmpty()) {
            const QSignalBlocker block(lstKeyIDs);
            for (int row = 0; row < lstKeyIDs->count(); ++row) {
                if (storedKeyIDOf(lstKeyIDs->item(row)) == selectedKey) {
                    lstKeyIDs->setCurrentRow(row);
                    break;
                }
            }
        }
    }
}

void frmKeyUsers::reloadShownUser(bool fileShown) {
    if (!m_userShown)
        return;
    const auto stored = std::find_if(m_users.cbegin(), m_users.cend(),
                                     [&](const KeyUserRecord& user) { return SameKeyUserRow(user, m_shownUser); });
    if (stored == m_users.cend()) {
        // Deleted meanwhile, or replaced by another person under the same row: no longer the user shown.
        if (fileShown) {
            txtUserID->clear();
            m_userShown = false;
        }
        return;
    }
    const KeyUserRecord& user = *stored;
    // A field still as it was shown takes the file's value; a field the user has changed keeps the typing. When no
    // field the user changed was changed in the file too, the window now shows the row as read again, and a save rests
    // on it; otherwise the save rests on the row as first shown, and is refused, after which (`fileShown`) the typing
    // stands over the row as the file now holds it.
    bool typedOverChange = false;
    const auto reload = [&](const QString& typed, QString& shown, const QString& fromFile,
                            const std::function<void(const QString&)>& show) {
        if (fromFile == shown)
            return;
        if (typed == shown)
            show(fromFile);
        else
            typedOverChange = true;
        if (typed == shown || fileShown)
            shown = fromFile;
    };
    const auto box = [](QLineEdit* field) { return [field](const QString& text) { field->setText(text); }; };
    reload(txtLastName->text(), m_shownUser.lastname, user.lastname, box(txtLastName));
    reload(txtFirstName->text(), m_shownUser.firstname, user.firstname, box(txtFirstName));
    reload(txtTitle->text(), m_shownUser.title, user.title, box(txtTitle));
    reload(txtStatus->text(), m_shownUser.status, user.status, box(txtStatus));
    reload(txtWorkPhone->text(), m_shownUser.workPhone, user.workPhone, box(txtWorkPhone));
    reload(txtWorkExtention->text(), m_shownUser.extention, user.extention, box(txtWorkExtention));
    reload(txtHomePhone->text(), m_shownUser.homePhone, user.homePhone, box(txtHomePhone));
    reload(cmbDepartment->currentText(), m_shownUser.department, user.department,
           [&](const QString& text) { showDepartment(user.asRead.value(QStringLiteral("Department")), text); });
    if (user.employee != m_shownUser.employee) {
        if (ckEmployee->isChecked() == m_shownUser.employee)
            ckEmployee->setChecked(user.employee);
        else
            typedOverChange = true;
        if (ckEmployee->isChecked() == user.employee || fileShown)
            m_shownUser.employee = user.employee;
    }
    if (!typedOverChange || fileShown)
        m_shownUser.asRead = user.asRead;
}

void frmKeyUsers::cmdDeleteUser_Click() {
    Database* db = keySystemDB();
    if (!db || !Shared().PermAddEditKeyUsers || !hasSelection(lstKeyHolders)) {
        WaitCursor::restoreNormal();
        return;
    }
    const QString line = selectedText(lstKeyHolders);
    if (Messages::askBeforeDeleting(QStringLiteral("Are you sure you want to delete ") + line + QStringLiteral("?")) ==
        Messages::Answer::No) {
        WaitCursor::restoreNormal();
        return;
    }
    // The user of the picked line as the window read it: a user no longer in what the window read is not deleted.
    const KeyUserRecord shown = pickedUser().value_or(KeyUserRecord());
    m_ownWrite = true;
    QString changed;
    const auto outcome = shown.asRead.isEmpty() ? KeyUserRecords::DeleteOutcome::NotFound
                                                : KeyUserRecords::remove(*db, systemNumber(), shown, &changed);
    m_ownWrite = false;
    if (!changed.isEmpty()) {
        // A user deleted meanwhile is not offered to be added again: the user asked for it to go.
        changedMeanwhile(changed, false);
        WaitCursor::restoreNormal();
        return;
    }
    if (outcome == KeyUserRecords::DeleteOutcome::HoldsKeys)
        Messages::show(QStringLiteral("User has keys, can't be deleted!"));
    else if (outcome == KeyUserRecords::DeleteOutcome::Failed)
        Messages::show(db->failureMessage(QStringLiteral("The key user could not be deleted")));
    reloadUsers();
    FillKeyUserList();
    WaitCursor::restoreNormal();
}

// --- key units ------------------------------------------------------------------------------------------------------

void frmKeyUsers::FillUnassignedUnitList() {
    const QSignalBlocker block(lstUnitID);
    lstUnitID->clear();
    Database* db = keySystemDB();
    const QString key = currentKeyID();
    m_shownUnitRows.clear();
    m_shownUnitsKey = key;
    if (!db || key.isEmpty() || m_reads.failing())
        return;
    const KeyUnits::UnitLists units = KeyUnits::unitListsOf(*db, systemNumber(), key);
    if (!m_reads.ok(db->lastFault() == DataFault::None,
                    db->failureMessage(QStringLiteral("The units of this key could not be read")), this))
        return;
    m_shownUnitRows = units.rows;
    const QString highest = LastIssuedUnitOf(units.inIssueOrder);
    if (!highest.isEmpty())
        lblLastUnit->setText(QStringLiteral("Last Issued ") + highest);
    // Each line carries its unit's row among the rows read: a unit is picked as the row it stands for.
    for (qsizetype i = 0; i < units.unassigned.size(); ++i)
        lstUnitID->addItem(NewListItem(PlainLine(units.unassigned.at(i)), qlonglong(units.unassignedRows.at(i))));
}

RowAsShown frmKeyUsers::pickedUnitRow() const {
    if (!hasSelection(lstUnitID) || m_shownUnitsKey != currentKeyID())
        return {};
    bool isRow = false;
    const qsizetype row = StoredIdentityOf(lstUnitID->currentItem()).toLongLong(&isRow);
    return isRow && row >= 0 && row < m_shownUnitRows.size() ? m_shownUnitRows.at(row) : RowAsShown();
}

void frmKeyUsers::FillKeyUnitHoldersList() {
    const QSignalBlocker block(lstKeyUsers);
    lstKeyUsers->clear();
    m_holdings.clear();
    Database* db = keySystemDB();
    if (!db || m_reads.failing())
        return;
    // The assignments without a user as read here are the ones removed: a row changed meanwhile is left alone.
    const QList<RowAsShown> broken = KeyUnits::brokenAssignmentsOf(*db, systemNumber());
    for (const QString& report : KeyUnits::removeBrokenAssignments(*db, systemNumber(), broken))
        Messages::show(report, QStringLiteral("Data Error"));
    const QString key = currentKeyID();
    if (key.isEmpty())
        return;
    const QList<KeyUnits::Holding> holdings = KeyUnits::holdersOfKey(*db, systemNumber(), key);
    if (!m_reads.ok(db->lastFault() == DataFault::None,
                    db->failureMessage(QStringLiteral("The holders of this key could not be read")), this))
        return;
    m_holdings = holdings;
    for (const KeyUnits::Holding& holding : std::as_const(m_holdings))
        lstKeyUsers->addItem(holding.line);
}

void frmKeyUsers::showUnitListsAgain() {
    const ReadAgain::Filling filling(m_reads);
    FillKeyUnitHoldersList();
    FillUnassignedUnitList();
}

void frmKeyUsers::changedMeanwhile(const QString& message, bool offerToAddAgain) {
    WaitCursor::restoreNormal();
    const bool userWasShown = m_userShown;
    const QString shownID = m_shownUser.userIDNumber;
    {
        // The window shows the file before the message says so.
        const ReadAgain::Filling filling(m_reads);
        const std::optional<KeyUserRecord> picked = pickedUser();
        reloadUsers();
        FillKeyUserList();
        reselectKeyHolder(picked);
        // The panel shows the user as the file holds it, with what the user typed.
        reloadShownUser(true);
        showUnitListsAgain();
        if (lstUserList->isVisible())
            ShowKeysIssuedToUser();
    }
    // The user the panel showed is no longer stored: that is said, whatever else was refused, and its fields stay for
    // a Save User that adds it again only because the user asks for it.
    QString text = message;
    if (userWasShown && !m_userShown) {
        const QString user = KeyUserNamed(shownID);
        if (text != DeletedMeanwhileMessage(user))
            text += QStringLiteral("\n%1 was deleted at another workstation.").arg(user);
        if (offerToAddAgain)
            text += addAgainAdvice();
    }
    Messages::show(text);
}

QString frmKeyUsers::addAgainAdvice() const {
    // Save User adds the fields kept as a new key user only under a user ID no key user holds: where another holds it
    // (a user ID that reads alike, or one stored meanwhile), Save User would be refused, and a free ID is needed.
    bool held = false;
    const KeyUserRecord holder =
        keySystemDB() ? KeyUserRecords::holderOfID(*keySystemDB(), systemNumber(), txtUserNumber->text(), &held)
                      : KeyUserRecord();
    if (!held)
        return QStringLiteral(" Click Save User to add it again as a new key user.");
    return QStringLiteral(
               " User ID %1 now belongs to %2: to add it again as a new key user, type a user ID no key user "
               "holds and click Save User.")
        .arg(WithoutDirectionControls(holder.userIDNumber), holderName(holder));
}

std::optional<KeyUserRecord> frmKeyUsers::pickedUser() const {
    if (!hasSelection(lstKeyHolders))
        return std::nullopt;
    bool isPlace = false;
    const qsizetype place = lstKeyHolders->currentItem()->data(Qt::UserRole).toLongLong(&isPlace);
    if (!isPlace || place < 0 || place >= m_users.size())
        return std::nullopt;
    return m_users.at(place);
}

void frmKeyUsers::reselectKeyHolder(const std::optional<KeyUserRecord>& picked) {
    if (!picked)
        return;
    const QSignalBlocker block(lstKeyHolders);
    for (int row = 0; row < lstKeyHolders->count(); ++row) {
        const qsizetype place = lstKeyHolders->item(row)->data(Qt::UserRole).toLongLong();
        if (place >= 0 && place < m_users.size() && SameKeyUserRow(m_users.at(place), *picked)) {
            lstKeyHolders->setCurrentRow(row);
            return;
        }
    }
}

bool frmKeyUsers::shownUserIDUntouched() const {
    return m_userShown && txtUserNumber->text() == m_shownUserIDText;
}

std::optional<KeyUserRecord> frmKeyUsers::panelUser() const {
    if (shownUserIDUntouched()) {
        const bool listed = std::any_of(m_users.begin(), m_users.end(),
                                        [&](const KeyUserRecord& user) { return SameKeyUserRow(user, m_shownUser); });
        return listed ? std::optional<KeyUserRecord>(m_shownUser) : std::nullopt;
    }
    const QString typed = txtUserNumber->text();
    for (const KeyUserRecord& user : m_users) {
        if (user.userIDNumber == typed)
            return user;
    }
    return std::nullopt;
}

QVariant frmKeyUsers::userIDInBox() const {
    const QVariant asRead = m_shownUser.asRead.value(QStringLiteral("UserIDNumber"));
    if (shownUserIDUntouched() && asRead.isValid())
        return asRead;
    return txtUserNumber->text();
}

void frmKeyUsers::cmdIssueKey_Click() {
    recordReceipt(ReceiptKind::Issue);
    SharedState& shared = Shared();
    Database* db = keySystemDB();
    if (!db || !shared.PermAddEditKeyUsers) {
        WaitCursor::restoreNormal();
        return;
    }
    if (!hasSelection(lstKeyIDs) || currentKeyID().isEmpty()) {
        Messages::show(QStringLiteral("You Must Select a Key ID First!"));
        return;
    }
    KeyUnits::IssueOutcome outcome;
    {
        WaitCursor wait;
        // The key's units as the unit lists showed them: a unit issued meanwhile elsewhere is shown before any issue.
        const QList<RowAsShown> shown = m_shownUnitsKey == currentKeyID() ? m_shownUnitRows : QList<RowAsShown>();
        m_ownWrite = true;
        outcome = KeyUnits::issue(*db, systemNumber(), currentKeyID(), txtUnitID->text(), txtLastUnitID->text(), shown);
        m_ownWrite = false;
    }
    if (outcome.kind == KeyUnits::IssueOutcome::Kind::Failed)
        Messages::show(outcome.error);
    if (outcome.kind == KeyUnits::IssueOutcome::Kind::ChangedMeanwhile) {
        changedMeanwhile(outcome.error);
        txtUnitID->selectAll();
        txtUnitID->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (outcome.kind == KeyUnits::IssueOutcome::Kind::TooMany)
        Messages::show(QStringLiteral("At most 10,000 units can be issued at one time. Nothing was issued: issue "
                                      "the range in parts."));
    if (outcome.kind == KeyUnits::IssueOutcome::Kind::NumberTooHigh)
        Messages::show(QStringLiteral("Unit numbers go up to 2,147,483,647. Nothing was issued."));
    if (!outcome.added.isEmpty())
        shared.LastIssuedUnit = outcome.added.last();
    if (outcome.kind != KeyUnits::IssueOutcome::Kind::UnitExists)
        FillUnassignedUnitList();
    txtUnitID->selectAll();
    txtUnitID->setFocus(Qt::OtherFocusReason);
}

void frmKeyUsers::lstUnitID_Click() {
    recordReceipt(ReceiptKind::Unit);
}

void frmKeyUsers::AssignUnitToUser() {
    const QString entry = selectedText(lstUnitID);
    if (IsLostUnit(entry)) {
        Messages::show(QStringLiteral("Key recorded as Lost - Delete Unit ID and Reissue to Assign"),
                       QStringLiteral("KEY LOST !!!!"));
        return;
    }
    const QString holderLine = selectedText(lstKeyHolders);
    if (holderLine.isEmpty() || holderLine.startsWith(QLatin1Char(' ')))
        return;
    Database* db = keySystemDB();
    if (!db || !Shared().PermAddEditKeyUsers) {
        WaitCursor::restoreNormal();
        return;
    }
    const QString title = QStringLiteral("Assign Key Unit to User");
    if (entry.isEmpty() || currentKeyID().isEmpty()) {
        Messages::show(QStringLiteral("Select KeyUnit and Key ID"), title);
        return;
    }
    // A user ID typed but never saved names no key holder; one the window read may have been deleted meanwhile.
    const std::optional<KeyUserRecord> holderUser = panelUser();
    if (txtUserNumber->text().isEmpty() || !holderUser) {
        Messages::show(QStringLiteral("Select Key Holder"), title);
        return;
    }
    KeyUnits::AssignOutcome outcome;
    QString why;
    {
        WaitCursor wait;
        m_ownWrite = true;
        // The unit as the list showed it: the row its line stands for (none when the list shows another key's units).
        // The key user the panel shows, as the window read it (else the user of the typed ID as listed): the unit goes
        // to that person only, under the user ID as stored.
        outcome = KeyUnits::assign(*db, systemNumber(), currentKeyID(), pickedUnitRow(),
                                   holderUser->asRead.value(QStringLiteral("UserIDNumber")), QDate::currentDate(), &why,
                                   holderUser->asRead);
        m_ownWrite = false;
    }
    if (!why.isEmpty()) {
        // The system, the key ID, the key user or the unit changed at another workstation: nothing was assigned.
        changedMeanwhile(why);
        return;
    }
    switch (outcome) {
    case KeyUnits::AssignOutcome::ChangedMeanwhile:
    case KeyUnits::AssignOutcome::UnitGone:
        showUnitListsAgain();
        return;
    case KeyUnits::AssignOutcome::NoSuchUser:
        Messages::show(QStringLiteral("Select Key Holder"), title);
        return;
    case KeyUnits::AssignOutcome::Failed:
        Messages::show(db->failureMessage(QStringLiteral("The unit could not be assigned")));
        return;
    case KeyUnits::AssignOutcome::AlreadyHeld:
    case KeyUnits::AssignOutcome::Assigned:
        break;
    }
    showUnitListsAgain();
}

void frmKeyUsers::cmdDeleteUnit_Click() {
    Database* db = keySystemDB();
    const QString entry = selectedText(lstUnitID);
    if (!db || !Shared().PermAddEditKeyUsers || entry.isEmpty() || currentKeyID().isEmpty()) {
        WaitCursor::restoreNormal();
        return;
    }
    if (Messages::askBeforeDeleting(QStringLiteral("Are you sure you want to delete Unit # ") + entry +
                                    QStringLiteral("?")) == Messages::Answer::No)
        return;
    QString why;
    // The unit as the list showed it: the row its line stands for, its stored bytes (none when the list shows another
    // key's units).
    const RowAsShown unit = pickedUnitRow();
    const bool removed = unit.isEmpty() ? KeyUnits::removeUnit(*db, systemNumber(), currentKeyID(), entry, &why)
                                        : KeyUnits::removeUnit(*db, systemNumber(), currentKeyID(), unit, &why);
    if (!removed)
        Messages::show(why);
    showUnitListsAgain();
}

void frmKeyUsers::cmdShowKeys_Click() {
    recordReceipt(ReceiptKind::User);
    ShowKeysIssuedToUser();
    lstUserList->show();
    lblUserList->show();
}

void frmKeyUsers::ShowKeysIssuedToUser() {
    lstUserList->clear();
    cmdPrintKeySignature->setVisible(true);
    lblUserList->setText(QStringLiteral("Keys Issued to ") + txtFirstName->text() + QLatin1Char(' ') +
                         txtLastName->text());
    Database* db = keySystemDB();
    if (!db || txtUserNumber->text().isEmpty() || m_reads.failing())
        return;
    const QList<KeyUnits::IssuedKey> issued = KeyUnits::keysIssuedTo(*db, systemNumber(), userIDInBox());
    if (!m_reads.ok(db->lastFault() == DataFault::None,
                    db->failureMessage(QStringLiteral("The keys issued to this key user could not be read")), this))
        return;
    // Each line carries its key ID as stored: a click on it picks its own key.
    for (const KeyUnits::IssuedKey& key : issued)
        lstUserList->addItem(NewListItem(PlainLine(key.line), key.keyID));
}

// --- returns and losses -------------------------------------------------------------------------------------------

void frmKeyUsers::cmdRemove_Click() {
    Shared().RecordAsReturn = true;
    RecordUnitReturnOrLoss();
}

void frmKeyUsers::cmdLost_Click() {
    Shared().RecordAsReturn = false;
    RecordUnitReturnOrLoss();
}

void frmKeyUsers::RecordUnitReturnOrLoss() {
    SharedState& shared = Shared();
    Database* db = keySystemDB();
    const int row = lstKeyUsers->currentRow();
    if (!db || !shared.PermAddEditKeyUsers || !hasSelection(lstKeyUsers) || row < 0 || row >= m_holdings.size()) {
        WaitCursor::restoreNormal();
        return;
    }
    const KeyUnits::Holding holding = m_holdings.at(row);
    bool found = false;
    KeyUserRecords::userWithID(*db, systemNumber(), holding.holderID(), &found);
    if (!found) {
        if (db->lastFault() != DataFault::None)
            Messages::show(db->failureMessage(QStringLiteral("The unit could not be recorded")));
        else
            changedMeanwhile(DeletedMeanwhileMessage(KeyUserNamed(holding.holderID())));
        return;
    }
    // Cancel (or Escape, or the close box), and OK with the box emptied, record nothing.
    bool accepted = false;
    const QString note = Messages::input(QStringLiteral("Enter Note or Report Number"),
                                         QStringLiteral("Lost or Returned Key"), QStringLiteral(" "), &accepted);
    if (!accepted || note.isEmpty())
        return;
    UnitEvents::Event event;
    event.isReturn = shared.RecordAsReturn;
    event.keyID = currentKeyID();
    event.assignment = holding.asRead;
    event.note = note;
    event.loggedUser = shared.LoggedUserName;
    event.when = QDateTime::currentDateTime();
    UnitEvents::Outcome outcome;
    QString why;
    {
        WaitCursor wait;
        m_ownWrite = true;
        outcome = UnitEvents::record(*db, systemNumber(), event, &why);
        m_ownWrite = false;
    }
    if (outcome == UnitEvents::Outcome::Stale) {
        changedMeanwhile(why);
        return;
    }
    if (outcome == UnitEvents::Outcome::Failed)
        Messages::show(db->failureMessage(QStringLiteral("The unit could not be recorded")));
    reloadUsers();
    FillKeyUserList();
    showUnitListsAgain();
}

// --- receipts -------------------------------------------------------------------------------------------------------

void frmKeyUsers::PrintKeyReceipt() {
    SharedState& shared = Shared();
    ShowKeysIssuedToUser();
    const bool keySelected = hasSelection(lstKeyIDs);
    const bool userShown = !(txtFirstName->text().isEmpty() && txtLastName->text().isEmpty());
    const QString keyLine = TrimBlanks(selectedText(lstKeyIDs));
    const QString key = KeyIDOfLine(selectedText(lstKeyIDs));
    const QString unit = selectedText(lstUnitID);

    ReceiptKind chosen = ReceiptKind::Blank;
    bool any = false;
    for (ReceiptKind kind : ReceiptQuestionOrder(shared.ReceiptHistory, keySelected, userShown)) {
        const QString question = ReceiptQuestion(kind, txtFirstName->text(), txtLastName->text(), keyLine,
                                                 kind == ReceiptKind::Issue ? shared.LastIssuedUnit : unit);
        if (Messages::show(question, QStringLiteral("Print Key Receipt"), Messages::Buttons::YesNo) ==
            Messages::Answer::Yes) {
            chosen = kind;
            any = true;
            break;
        }
    }
    if (!any)
        return;

    KeyReceiptSheet sheet;
    sheet.kind = chosen;
    sheet.appTitle = shared.AppTitle;
    sheet.systemName = systemName();
    sheet.keyPolicy = shared.KeyPolicyText;
    sheet.date = QDate::currentDate();
    sheet.logo = ReportLogo(shared.LogoPath);
    QList<KeyReceiptSheet> sheets;
    switch (chosen) {
    case ReceiptKind::User:
        sheet.firstName = txtFirstName->text();
        sheet.lastName = txtLastName->text();
        sheet.userID = txtUserNumber->text();
        sheet.title = txtTitle->text();
        sheet.department = cmbDepartment->currentText();
        for (int row = 0; row < lstUserList->count(); ++row)
            sheet.rows << lstUserList->item(row)->text();
        sheets << sheet;
        break;
    case ReceiptKind::Unit:
    case ReceiptKind::Issue:
        sheet.rows << UnitReceiptRow(key, chosen == ReceiptKind::Issue ? shared.LastIssuedUnit : unit);
        sheets << sheet;
        break;
    case ReceiptKind::Key:
        for (int row = 0; row < lstUnitID->count(); ++row) {
            KeyReceiptSheet one = sheet;
            one.rows << KeyReceiptRow(key, lstUnitID->item(row)->text());
            sheets << one;
        }
        break;
    case ReceiptKind::Blank:
        sheet.rows << Blanks(30);
        sheets << sheet;
        break;
    }

    if (sheets.isEmpty())
        return;
    std::unique_ptr<PagePrinter> printer = WindowPrintTarget::open();
    const PrinterChoice choice = AskPrinter(*printer);
    if (!choice.accepted)
        return;
    PrintedPage page(printer.get());
    for (int copy = 1; copy <= choice.copies; ++copy) {
        for (const KeyReceiptSheet& one : std::as_const(sheets))
            PrintKeyReceiptSheet(page, one);
        if (!page.endDocument() || !page.ok()) {
            ReportPrintFailure(*printer);
            return;
        }
    }
}

void frmKeyUsers::cmdHelp_Click() {
    HelpAccess::showTopic(KeyUsersHelpContext);
    WaitCursor::restoreNormal();
}
