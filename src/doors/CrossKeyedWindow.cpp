/*
 * Runs the cross-keyed door window. It shows one door, the system's change keys and six key boxes,
 * and from those boxes it computes the cylinder pinning and the keys with access, saves the door's
 * cross-keying, and prints it all. Each box pairs a stored key ID with the text it shows
 * (m_boxKeys), so a key stored with direction controls keeps its stored form; keyBoxes gives those
 * stored IDs to pinning, saving and printing. Reads go through m_reads, which repeats a read the
 * file refused when the window is activated again. Any change to a box clears the results, and
 * m_shownDoor and m_shownKeys hold the file's state that Save and SetDoorKey rest on.
 */
#include "doors/CrossKeyedWindow.h"
#include "doors/DoorControls.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "design/PinSizeTable.h"
#include "design/PinningChartSource.h"
#include "design/WindowImagePrint.h"
#include "doors/BusyFrames.h"
#include "doors/CrossKeyPrint.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "platform/WholeCharacters.h"
#include "shell/LogonPicture.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/SystemSwitch.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The help topic used both by the context set in Form_Load and by the Help button.
constexpr int CrossKeyHelpContext = 110;
// The busy picture is repainted at most once per 40 ms of the access run, however often the run
// reports progress.
constexpr int BusyRepaintMs = 40;
// Used for the minimum width, and to measure the height the wrapped warning and the layout need at
// that width.
constexpr int WindowWidth = 1000;
// The window shown again when this one unloads.
const QString DoorsWindow = QStringLiteral("frmDoors");
const QString Warning = QStringLiteral(
    "WARNING!!!! - The Brassmoor does not recomend Cross-Keying - This feature added by customer request,  All "
    "security faults due to cross - keying are at users own risk.");

// Object names of array members: ("txtKeyID", 3) gives "txtKeyID_3".
QString arrayName(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QFont fixedFont(int points, bool bold = false) {
    QFont font(QStringLiteral("Courier New"));
    // The TypeWriter hint lets Qt pick a monospaced face when Courier New is not installed, so
    // padded rows still line up.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QListView* newResultList(QWidget* parent, const QString& name, const QString& tip) {
    auto* list = new QListView(parent);
    list->setObjectName(name);
    list->setToolTip(tip);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFont(fixedFont(9));
    // Each list owns a QStringListModel; setListLines casts the model back to that type.
    list->setModel(new QStringListModel(list));
    list->setMinimumSize(250, 90);
    return list;
}

// A pin number in its chamber box.
QLabel* newChamberLabel(QWidget* parent, const QString& name, int points) {
    // Chamber labels are boxed and centred, one pin number per cell of the chamber grid.
    QLabel* label = newLabel(parent, name);
    label->setFont(fixedFont(points, true));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setMinimumSize(40, 26);
    return label;
}

} // namespace

CrossKeyedWindow::CrossKeyedWindow(const QString& caption, bool interchangeableCore)
    : m_interchangeableCore(interchangeableCore) {
    setWindowTitle(caption);
    // The widgets must exist before the connections below are made.
    buildLayout();
    // The hidden door ID drives loading: each change to its text reads that door's cross-keyed
    // row.
    connect(txtDoorID, &QLineEdit::textChanged, this, [this] { loadCrossKeyedRow(); });
    for (int i = 0; i < CrossKeyBoxes; ++i) {
        QLineEdit* box = txtKeyID[static_cast<size_t>(i)];
        box->installEventFilter(this);
        // textChanged fires on setText as well as on typing, so any change to a box invalidates
        // the pinning and access shown.
        connect(box, &QLineEdit::textChanged, this, [this] { clearResults(); });
        // A box typed into holds the key ID typed.
        connect(box, &QLineEdit::textEdited, this, [this, i] { m_boxKeys[static_cast<size_t>(i)] = BoxKey(); });
    }
    // A double-click on a key line and the Add To button do the same thing.
    connect(lstKeyIDs, &QListWidget::itemDoubleClicked, this, &CrossKeyedWindow::AddKeyToDoor);
    connect(cmdAssignTo, &QPushButton::clicked, this, &CrossKeyedWindow::AddKeyToDoor);
    connect(cmdRemoveFrom, &QPushButton::clicked, this, &CrossKeyedWindow::RemoveKeyFromDoor);
    connect(cmdSave, &QPushButton::clicked, this, &CrossKeyedWindow::cmdSave_Click);
    connect(cmdPinning, &QPushButton::clicked, this, &CrossKeyedWindow::cmdPinning_Click);
    connect(cmdAccess, &QPushButton::clicked, this, &CrossKeyedWindow::cmdAccess_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &CrossKeyedWindow::cmdPrint_Click);
    connect(cmdDone, &QPushButton::clicked, this, &CrossKeyedWindow::cmdDone_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &CrossKeyedWindow::cmdHelp_Click);
    // System 0 is treated as a change to every system. readKeys(false) skips the read when this
    // generation of key records was already read.
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, [this](ChangedRows rows, int system) {
        if (rows.testFlag(ChangedRow::KeyRecords) && (system == 0 || system == Shared().CurrentSystemID))
            readKeys(false);
    });
    // The window hides the doors window: a read the file refused is made again as soon as the user comes back to it.
    m_reads.watch(this, [this] { readAgain(); });
    CloseOnSystemSwitch(this);
}

void CrossKeyedWindow::buildLayout() {
    const bool standard = !m_interchangeableCore;
    // The tips on these widgets appear only in the standard window; in the interchangeable-core
    // window they stay empty.
    auto tip = [standard](const char* text) { return standard ? QString::fromLatin1(text) : QString(); };

    txtDoorLabel = newBox(this, QStringLiteral("txtDoorLabel"), 0, tip("This is the Door which will be Cross-Keyed"));
    txtDoorLocation =
        newBox(this, QStringLiteral("txtDoorLocation"), 50, tip("This is where the door is located physically."));
    txtDoorDescription =
        newBox(this, QStringLiteral("txtDoorDescription"), 60, tip("This is what the door is used for."));
    txtDoorID = newBox(this, QStringLiteral("txtDoorID"), 0);
    // The door ID is never shown; it serves only as the door's number and as the load trigger.
    txtDoorID->setVisible(false);

    lstKeyIDs = new QListWidget(this);
    lstKeyIDs->setObjectName(QStringLiteral("lstKeyIDs"));
    lstKeyIDs->setToolTip(QStringLiteral("Double Click the desired key."));
    lstKeyIDs->setFont(fixedFont(9));
    lstKeyIDs->setUniformItemSizes(true);
    lstKeyIDs->setMinimumSize(260, 120);
    for (int i = 0; i < CrossKeyBoxes; ++i) {
        txtKeyID[static_cast<size_t>(i)] = newBox(this, arrayName("txtKeyID", i + 1), KeyIDWidth);
        txtKeyID[static_cast<size_t>(i)]->setFont(fixedFont(10));
    }
    txtKeyID[0]->setToolTip(tip("The Key ID to Cross Key To."));

    cmdAssignTo = newButton(this, QStringLiteral("cmdAssignTo"), QStringLiteral("Add &To >>"),
                            QStringLiteral("Adds the selected key to the list."));
    cmdRemoveFrom = newButton(this, QStringLiteral("cmdRemoveFrom"), QStringLiteral("<< &Remove"),
                              standard ? QStringLiteral("will remove the selected key.")
                                       : QStringLiteral("Removes the selected key from the list."));
    cmdSave = newButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                        QStringLiteral("Save the cross keyed information."));
    cmdPinning = newButton(this, QStringLiteral("cmdPinning"), QStringLiteral("Pinning"),
                           QStringLiteral("Shows the pinning required."));
    cmdAccess = newButton(this, QStringLiteral("cmdAccess"), QStringLiteral("Access"),
                          QStringLiteral("Displays All keys which will have access to this door."));
    cmdPrint =
        newButton(this, QStringLiteral("cmdPrint"), QStringLiteral("Print"), QStringLiteral("Print this information."));
    cmdDone =
        newButton(this, QStringLiteral("cmdDone"), QStringLiteral("&Done"), QStringLiteral("Return to Main Page."));
    cmdHelp = newButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), QString());

    lstChanges = newResultList(this, QStringLiteral("lstChanges"),
                               tip("This is all Keys within this system, which are not Master Keys that will open this "
                                   "door."));
    lstMasterSort = newResultList(this, QStringLiteral("lstMasterSort"),
                                  tip("This is all Master Keys within this system, which will open this door."));
    // lstMasters is filled by CalculateAccess but stays hidden, stacked in the same grid cell
    // under lstMasterSort.
    lstMasters = newResultList(this, QStringLiteral("lstMasters"), QString());
    lstMasters->setVisible(false);
    lstAllCuts = newResultList(this, QStringLiteral("lstAllCuts"),
                               tip("These are all the Key Patterns which are not Change or Master Keys to this system "
                                   "which will open this door."));
    lstAllCuts->setMinimumWidth(110);
    Label7 = newLabel(this, QStringLiteral("Label7"), QStringLiteral("Phantom Keys"));

    // There are seven cut labels: index 0 is the master row and 1..6 follow the key boxes.
    for (int r = 0; r <= CrossKeyBoxes; ++r) {
        QLabel* cuts = newLabel(this, arrayName("lblCuts", r));
        cuts->setFont(fixedFont(9));
        cuts->setMinimumHeight(cuts->fontMetrics().height());
        lblCuts[static_cast<size_t>(r)] = cuts;
    }
    lblBottomPins = newLabel(this, QStringLiteral("lblBottomPins"));
    lblBottomPins->setFont(fixedFont(14, true));
    lblBottomPins->setMinimumHeight(lblBottomPins->fontMetrics().height());
    lblBottomPins->setToolTip(tip("Load these pins first"));
    for (int k = 0; k < WaferRows; ++k) {
        QLabel* row = newLabel(this, arrayName("lblTopPins", k));
        row->setFont(fixedFont(12, true));
        row->setMinimumHeight(row->fontMetrics().height());
        row->setToolTip(k == 0 ? tip("Load these pins second") : tip("load these pins third."));
        lblTopPins[static_cast<size_t>(k)] = row;
    }

    // The busy picture appears only during an access run.
    Picture1 = newLabel(this, QStringLiteral("Picture1"));
    Picture1->setFixedSize(BusyFrameSize, BusyFrameSize);
    Picture1->setVisible(false);
    // Keeping its size while hidden stops the buttons from shifting when the busy picture shows.
    QSizePolicy keep = Picture1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Picture1->setSizePolicy(keep);
    picCY = newLabel(this, QStringLiteral("picCY"));
    picCY->setPixmap(LogonPicture(56));
    Label9 = newLabel(this, QStringLiteral("Label9"), Warning);
    Label9->setWordWrap(true);
    Label9->setStyleSheet(QStringLiteral("color: red;"));

    // Door and keys, left.
    auto* door = new QGridLayout;
    door->addWidget(new QLabel(QStringLiteral("Door Label"), this), 0, 0);
    door->addWidget(txtDoorLabel, 0, 1);
    door->addWidget(new QLabel(QStringLiteral("Door Location"), this), 1, 0);
    door->addWidget(txtDoorLocation, 1, 1);
    door->addWidget(new QLabel(QStringLiteral("Door Description"), this), 2, 0);
    door->addWidget(txtDoorDescription, 2, 1);

    auto* keysColumn = new QVBoxLayout;
    keysColumn->addWidget(new QLabel(QStringLiteral("All Change Keys"), this));
    keysColumn->addWidget(lstKeyIDs, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(cmdAssignTo);
    moves->addWidget(cmdRemoveFrom);
    moves->addStretch(1);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Cross Keyed"), this));
    for (QLineEdit* box : txtKeyID)
        boxes->addWidget(box);
    boxes->addStretch(1);
    auto* keying = new QHBoxLayout;
    keying->addLayout(keysColumn, 1);
    keying->addLayout(moves);
    keying->addLayout(boxes);

    // Pinning, right: the cut rows, then the wafer rows above the bottom pins.
    auto* pinning = new QGridLayout;
    pinning->setVerticalSpacing(0);
    int row = 0;
    pinning->addWidget(new QLabel(QStringLiteral("Master"), this), row, 0);
    pinning->addWidget(lblCuts[0], row++, 1);
    for (int r = 1; r <= CrossKeyBoxes; ++r) {
        pinning->addWidget(new QLabel(QStringLiteral("Key %1").arg(r), this), row, 0);
        pinning->addWidget(lblCuts[static_cast<size_t>(r)], row++, 1);
    }
    pinning->setRowMinimumHeight(row++, 8);
    auto* wafersCaption = new QLabel(QStringLiteral("Master Waffers - Load Bottom to Top"), this);
    pinning->addWidget(wafersCaption, row++, 0, 1, 2);
    // Wafer rows are laid out from the highest down, matching the printout's order.
    for (int k = WaferRows - 1; k >= 0; --k)
        pinning->addWidget(lblTopPins[static_cast<size_t>(k)], row++, 1);
    pinning->addWidget(new QLabel(QStringLiteral("Bottom Pins"), this), row, 0);
    pinning->addWidget(lblBottomPins, row++, 1);
    // The pin column is at least nine zero digits wide in the bottom-pin font.
    pinning->setColumnMinimumWidth(1, lblBottomPins->fontMetrics().horizontalAdvance(QString(9, QLatin1Char('0'))));

    auto* top = new QHBoxLayout;
    auto* leftTop = new QVBoxLayout;
    leftTop->addLayout(door);
    leftTop->addLayout(keying, 1);
    top->addLayout(leftTop, 1);
    top->addSpacing(12);
    top->addLayout(pinning);

    QGridLayout* chambers = nullptr;
    // The chamber grid exists only for an interchangeable core; otherwise the Xlbl arrays stay
    // null and every use of them checks m_interchangeableCore first.
    if (m_interchangeableCore) {
        // The chambers of the core: driver, control, master and bottom pins with their sizes.
        chambers = new QGridLayout;
        chambers->setHorizontalSpacing(4);
        const QStringList heads{QStringLiteral("Driver Pins"), QStringLiteral("Control Pins"),
                                QStringLiteral("Master Pins"), QString(),
                                QStringLiteral("Bottom Pins"), QString()};
        for (int r = 0; r < heads.size(); ++r)
            chambers->addWidget(new QLabel(heads[r], this), r, 0);
        // There are always seven chamber columns; showChamberColumns hides those beyond the
        // system's pin count.
        for (int i = 0; i < 7; ++i) {
            const size_t c = static_cast<size_t>(i);
            XlblDrivePins[c] = newChamberLabel(this, arrayName("XlblDrivePins", i), 12);
            XlblControlPins[c] = newChamberLabel(this, arrayName("XlblControlPins", i), 12);
            XlblTopPins[c] = newChamberLabel(this, arrayName("XlblTopPins", i), 12);
            XlblTop[c] = newLabel(this, arrayName("XlblTop", i));
            XlblBottomPins[c] = newChamberLabel(this, arrayName("XlblBottomPins", i), 12);
            XlblBot[c] = newLabel(this, arrayName("XlblBot", i));
            XlblTop[c]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            XlblBot[c]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            const QList<QLabel*> column{XlblDrivePins[c], XlblControlPins[c], XlblTopPins[c],
                                        XlblTop[c],       XlblBottomPins[c],  XlblBot[c]};
            for (int r = 0; r < column.size(); ++r)
                chambers->addWidget(column[r], r, 1 + i);
        }
    }

    // Results.
    auto* results = new QHBoxLayout;
    auto* masters = new QVBoxLayout;
    masters->addWidget(new QLabel(QStringLiteral("Master Keys With Access"), this));
    auto* masterStack = new QGridLayout;
    masterStack->addWidget(lstMasterSort, 0, 0);
    masterStack->addWidget(lstMasters, 0, 0);
    masters->addLayout(masterStack, 1);
    auto* changes = new QVBoxLayout;
    changes->addWidget(new QLabel(QStringLiteral("Change Keys With Access"), this));
    changes->addWidget(lstChanges, 1);
    auto* phantoms = new QVBoxLayout;
    phantoms->addWidget(Label7);
    phantoms->addWidget(lstAllCuts, 1);
    results->addLayout(masters, 3);
    results->addLayout(changes, 3);
    results->addLayout(phantoms, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(picCY);
    buttons->addStretch(1);
    buttons->addWidget(Picture1);
    for (QPushButton* button : {cmdSave, cmdPinning, cmdAccess, cmdPrint, cmdHelp, cmdDone})
        buttons->addWidget(button);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top, 1);
    if (chambers)
        page->addLayout(chambers);
    page->addLayout(results, 1);
    page->addWidget(Label9);
    page->addLayout(buttons);
    // The warning wraps to the window's width: wide enough for it to take two lines, and tall enough for everything
    // at that width.
    setMinimumSize(WindowWidth, page->totalMinimumHeightForWidth(WindowWidth));
}

void CrossKeyedWindow::Form_Load() {
    SharedState& shared = Shared();
    HelpAccess::setContext(this, CrossKeyHelpContext);
    // With no box focused, Remove does nothing until a key box gets focus (RemoveKeyFromBoxes
    // ignores 0).
    shared.FocusedKeyBox = 0;
    // The logo replaces the default picture only when its path is longer than six characters, the
    // file exists and it loads.
    if (shared.LogoPath.size() > 6 && QFileInfo::exists(shared.LogoPath)) {
        const QPixmap logo(shared.LogoPath);
        if (!logo.isNull())
            picCY->setPixmap(logo.scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The pinning right governs both the Pinning button and the phantom key list with its caption.
    cmdPinning->setEnabled(shared.PermReadPrintPinning);
    lstAllCuts->setVisible(shared.PermReadPrintPinning);
    Label7->setVisible(shared.PermReadPrintPinning);
    txtDoorLocation->clear();
    txtDoorDescription->clear();
    // A core has a chamber for each pin of the system.
    showChamberColumns(shared.NumPins);

    {
        // The first read of the change keys always reads, whatever generation was read before.
        const ReadAgain::Filling filling(m_reads);
        readKeys(true);
    }
    // Results are cleared after the read, so no pinning or access is shown for boxes not yet
    // computed.
    clearResults();
    PlaceOnFreeScreen(this, 4);
    WaitCursor::restoreNormal();
}

void CrossKeyedWindow::Form_Activate() {
    // A read that m_reads marks as due is made again when the user comes back to the window.
    if (m_reads.due())
        readAgain();
}

void CrossKeyedWindow::readAgain() {
    const ReadAgain::Filling filling(m_reads);
    // The door's row is loaded only if it was never read. A door already shown keeps its boxes as
    // the user left them.
    if (readKeys(true) && !m_rowRead)
        loadCrossKeyedRow();
    WaitCursor::restoreNormal();
}

bool CrossKeyedWindow::readKeys(bool always) {
    SharedState& shared = Shared();
    // With always false and the generation unchanged since the last read, nothing is read and the
    // list stays as it is.
    if (!always && m_keysRead == DataChanges::generation(ChangedRow::KeyRecords))
        return true;
    // Without a database, or while reads are failing, the keys are not read and the caller gets
    // false.
    if (!shared.KeySystemDB || m_reads.failing())
        return false;
    // The generation is taken before reading, so a change made during the read leaves m_keysRead
    // behind and the next readKeys(false) reads again.
    const quint64 generation = DataChanges::generation(ChangedRow::KeyRecords);
    std::vector<AccessKey> keys = ReadSystemKeys(*shared.KeySystemDB, shared.CurrentSystemID);
    // m_reads.ok gets the outcome, the message and this window. On a fault, m_keys and the list
    // keep what they held.
    if (!m_reads.ok(shared.KeySystemDB->lastFault() == DataFault::None,
                    shared.KeySystemDB->failureMessage(QStringLiteral("The keys of this key system could not be read")),
                    this))
        return false;
    m_keysRead = generation;
    // The Add To and Remove buttons are enabled, per the issue-keys right, once a read returns
    // keys.
    if (!keys.empty()) {
        cmdAssignTo->setEnabled(shared.PermIssueKeys);
        cmdRemoveFrom->setEnabled(shared.PermIssueKeys);
    }
    // The chosen key is remembered by its stored ID before the list is rebuilt, and is selected
    // again below.
    const QString chosen = chosenKeyID();
    m_keys = std::move(keys);
    // The access index is reset along with the keys it was built from; CalculateAccess builds it
    // again when its pin count differs.
    m_index = AccessKeyIndex();
    // The change keys by key ID.
    std::vector<const AccessKey*> changeKeys;
    // Only keys whose label and master flag pass IsKeyableLabel appear in the list.
    for (const AccessKey& key : m_keys) {
        if (IsKeyableLabel(key.label, key.master))
            changeKeys.push_back(&key);
    }
    // They sort as their key IDs read, never by a direction control an older version stored in one.
    std::vector<std::pair<QString, const AccessKey*>> sorted;
    sorted.reserve(changeKeys.size());
    for (const AccessKey* key : changeKeys)
        sorted.emplace_back(ShownName(key->label).text(), key);
    // The stable sort keeps the read order for two keys that read alike.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    lstKeyIDs->clear();
    // Each line carries its key ID as stored: two keys may read alike (one stored with a direction control).
    QList<ListLine> lines;
    QVariantList keyIDs;
    for (const auto& [shown, key] : sorted) {
        lines << KeyListLine(key->label, key->description);
        keyIDs << key->label;
    }
    // Each line carries its stored key ID under StoredIdentityRole; chosenKeyID reads it back from
    // there.
    AddListLines(lstKeyIDs, lines, StoredIdentityRole, keyIDs);
    // The first line whose stored ID equals the remembered one is selected again; a null chosen ID
    // selects nothing.
    for (int i = 0; !chosen.isEmpty() && i < lstKeyIDs->count(); ++i) {
        if (StoredIdentityOf(lstKeyIDs->item(i)).toString() == chosen) {
            lstKeyIDs->setCurrentRow(i);
            break;
        }
    }
    return true;
}

void CrossKeyedWindow::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToWindow(DoorsWindow);
}

// The keys of the six boxes: each box's stored ID while it still shows it, otherwise its text.
KeyBoxes CrossKeyedWindow::keyBoxes() const {
    KeyBoxes boxes;
    for (int i = 0; i < CrossKeyBoxes; ++i)
        boxes[static_cast<size_t>(i)] = boxKeyID(i);
    return boxes;
}

bool CrossKeyedWindow::boxShowsItsKey(int box) const {
    const size_t i = static_cast<size_t>(box);
    // The box still shows its stored key only when a shown text was recorded and the box text is
    // unchanged. Typing breaks the pairing, and so does a change made by textEdited.
    return !m_boxKeys[i].shown.isNull() && txtKeyID[i]->text() == m_boxKeys[i].shown;
}

QString CrossKeyedWindow::boxKeyID(int box) const {
    // A key stored with direction controls reaches saving and pinning as stored, not as the box
    // displays it.
    return boxShowsItsKey(box) ? m_boxKeys[static_cast<size_t>(box)].stored
                               : txtKeyID[static_cast<size_t>(box)]->text();
}

void CrossKeyedWindow::setBoxKey(int box, const QString& stored, const QString& shown) {
    const size_t i = static_cast<size_t>(box);
    m_boxKeys[i] = {stored, shown};
    // setText runs only when the text differs. An unneeded setText would fire textChanged and
    // clear the results.
    if (txtKeyID[i]->text() != shown)
        txtKeyID[i]->setText(shown);
}

QString CrossKeyedWindow::chosenKeyID() const {
    const QList<QListWidgetItem*> selected = lstKeyIDs->selectedItems();
    // The first selected line's stored key ID, or a null string when nothing is selected.
    return selected.isEmpty() ? QString() : StoredIdentityOf(selected.first()).toString();
}

bool CrossKeyedWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the six key boxes are handled here; every other object goes straight to the base
    // filter.
    for (int i = 0; i < CrossKeyBoxes; ++i) {
        QLineEdit* box = txtKeyID[static_cast<size_t>(i)];
        if (watched != box)
            continue;
        if (event->type() == QEvent::FocusIn) {
            // The box number is recorded 1-based, which RemoveKeyFromBoxes expects.
            Shared().FocusedKeyBox = i + 1;
        } else if (event->type() == QEvent::FocusOut && !boxShowsItsKey(i)) {
            // A key ID typed (not one the box shows as stored) is taken in capitals, to its width.
            const QString left = KeyBoxTextOnLeave(box->text());
            // The box text is changed only when it differs, so leaving an already normalised box
            // does not clear the results.
            if (left != box->text())
                box->setText(left);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // A double-click removes the key of the box clicked, and the event is consumed so the
            // box does not also select its text.
            Shared().FocusedKeyBox = i + 1;
            RemoveKeyFromDoor();
            return true;
        }
        // A single object matches at most one box, so the search ends here.
        break;
    }
    return RegisteredWindow::eventFilter(watched, event);
}

void CrossKeyedWindow::loadCrossKeyedRow() {
    SharedState& shared = Shared();
    // After a read the file refused the door's keys are read with the others, when the user comes back.
    if (!shared.KeySystemDB || m_reads.failing() || m_reads.pending())
        return;
    // The cross-keying is read for the door number in the hidden ID field.
    const CrossKeyedKeys keys = ReadCrossKeyedKeys(*shared.KeySystemDB, shared.CurrentSystemID, txtDoorID->text());
    if (!m_reads.ok(
            shared.KeySystemDB->lastFault() == DataFault::None,
            shared.KeySystemDB->failureMessage(QStringLiteral("The cross-keying of this door could not be read")),
            this))
        return;
    // The row counts as read even when the door has no cross-keying, so readAgain will not load it
    // a second time.
    m_rowRead = true;
    m_shownKeys = keys;
    // The door as the file holds it now; SetDoorKey and the save compare against it.
    m_shownDoor = DoorRowAsShown(shared.DoorsRS, txtDoorID->text().toDouble());
    // With no cross-keyed row, the boxes keep whatever they show.
    if (!keys.found)
        return;
    for (int i = 0; i < CrossKeyBoxes; ++i) {
        const QString& stored = keys.keyIDs[static_cast<size_t>(i)];
        // The stored ID is kept, and shown without direction controls, cut to KeyIDWidth whole
        // characters.
        setBoxKey(i, stored, LeftWhole(WithoutDirectionControls(stored), KeyIDWidth));
    }
}

void CrossKeyedWindow::showFileAgain() {
    using D = DoorsTable;
    SharedState& shared = Shared();
    // The doors rows are queried again so the comparison below sees the file, not the earlier
    // rows.
    shared.DoorsRS.requery();
    const RowAsShown stored = DoorRowAsShown(shared.DoorsRS, txtDoorID->text().toDouble());
    // The door is treated as gone when its number no longer has a row, or when that row now
    // carries another label.
    if (stored.isEmpty() || stored.text(D::DoorLabel) != m_shownDoor.text(D::DoorLabel)) {
        showDoorGone();
        return;
    }
    // The boxes are emptied before reloading, so a door whose cross-keying was removed shows empty
    // boxes instead of the old keys.
    m_rowRead = false;
    for (QLineEdit* box : txtKeyID) {
        if (!box->text().isEmpty())
            box->clear();
    }
    loadCrossKeyedRow();
    m_shownDoor = stored;
    txtDoorDescription->setText(stored.text(D::DoorDescription));
    txtDoorLocation->setText(stored.text(D::DoorLocation));
}

void CrossKeyedWindow::showDoorGone() {
    // The door was deleted, or another door took its number: the window shows no door, as the file holds none, and
    // has nothing to save or key. The change keys are read again, as the file holds them now.
    {
        // The signal blocker stops clearing the door ID from firing loadCrossKeyedRow for an empty
        // door.
        const QSignalBlocker quiet(txtDoorID);
        txtDoorID->clear();
    }
    for (QLineEdit* field : {txtDoorLabel, txtDoorLocation, txtDoorDescription})
        field->clear();
    for (QLineEdit* box : txtKeyID) {
        if (!box->text().isEmpty())
            box->clear();
    }
    m_shownDoor = RowAsShown();
    m_shownKeys = CrossKeyedKeys();
    // Marking the row as read keeps readAgain from loading a row for the now-empty door ID.
    m_rowRead = true;
    // Save stays off because there is no door to write to.
    cmdSave->setEnabled(false);
    clearResults();
    const ReadAgain::Filling filling(m_reads);
    readKeys(true);
}

void CrossKeyedWindow::AddKeyToDoor() {
    SharedState& shared = Shared();
    // The key of the line chosen, by its key ID as stored; the box shows it as names show.
    const QString keyID = chosenKeyID();
    // The box the key goes into, by the same rule as AddKeyTargetBox: the first empty or matching
    // box, else the last.
    const int target = AddKeyTargetBox(keyBoxes(), keyID);
    setBoxKey(target, keyID, keyID.isEmpty() ? QString() : KeyIDText(WithoutDirectionControls(keyID)));
    // Without the right to issue keys, the box is still filled but nothing is written to the file.
    if (!shared.PermIssueKeys) {
        WaitCursor::restoreNormal();
        return;
    }
    // The door is keyed to the key of box 1 when it is a key of this system, as the file holds it when written.
    if (!readKeys(false)) {
        WaitCursor::restoreNormal();
        return;
    }
    // Only box 1 keys the door. The other boxes are written by Save.
    if (const AccessKey* key = KeyOfKeyID(m_keys, boxKeyID(0))) {
        QString error;
        const double doorID = txtDoorID->text().toDouble();
        // Door number 0 means no door is shown, so nothing is written.
        if (doorID != 0 && shared.KeySystemDB) {
            // On success, the door row is read again, so the next write rests on what this one
            // stored.
            if (SetDoorKey(*shared.KeySystemDB, shared.DoorsRS, shared.CurrentSystemID, m_shownDoor, key->label,
                           &error)) {
                m_shownDoor = DoorRowAsShown(shared.DoorsRS, doorID);
            } else {
                readKeys(true); // changed without a notice, at another workstation
                WaitCursor::restoreNormal();
                Messages::show(error);
                // The door as the file now holds it, while its number still names the door shown; otherwise the door
                // is gone, and the window says so only this once.
                const RowAsShown stored = DoorRowAsShown(shared.DoorsRS, doorID);
                // The door is refreshed only when its number still carries the label shown;
                // otherwise showDoorGone clears the window.
                if (!stored.isEmpty() &&
                    stored.text(DoorsTable::DoorLabel) == m_shownDoor.text(DoorsTable::DoorLabel)) {
                    m_shownDoor = stored;
                    txtDoorDescription->setText(stored.text(DoorsTable::DoorDescription));
                    txtDoorLocation->setText(stored.text(DoorsTable::DoorLocation));
                } else {
                    showDoorGone();
                }
            }
        }
    } else if (!TrimBlanks(boxKeyID(0)).isEmpty()) {
        WaitCursor::restoreNormal();
        // Box 1 holds text that names no key of this system; a blank box 1 gets no message.
        Messages::show(UnknownKeyIDMessage(boxKeyID(0)));
    }
    WaitCursor::restoreNormal();
}

void CrossKeyedWindow::RemoveKeyFromDoor() {
    // The boxes' keys move as stored, each shown as its box showed it.
    KeyBoxes shown;
    // The shown texts are shifted by the same rule as the stored keys, so each stored key stays
    // paired with its display.
    for (int i = 0; i < CrossKeyBoxes; ++i)
        shown[static_cast<size_t>(i)] = txtKeyID[static_cast<size_t>(i)]->text();
    KeyBoxes stored = keyBoxes();
    // With FocusedKeyBox at 0 (no box focused since load), both arrays stay as they are.
    RemoveKeyFromBoxes(stored, Shared().FocusedKeyBox);
    RemoveKeyFromBoxes(shown, Shared().FocusedKeyBox);
    for (int i = 0; i < CrossKeyBoxes; ++i)
        setBoxKey(i, stored[static_cast<size_t>(i)], shown[static_cast<size_t>(i)]);
    WaitCursor::restoreNormal();
}

void CrossKeyedWindow::cmdSave_Click() {
    SharedState& shared = Shared();
    // Nothing is saved without the issue-keys right, a database or a door number.
    if (!shared.PermIssueKeys || !shared.KeySystemDB || txtDoorID->text().isEmpty()) {
        WaitCursor::restoreNormal();
        return;
    }
    QString error;
    // The save receives the door and cross-keying as last read, along with the boxes' stored keys.
    const bool saved =
        SaveCrossKeyedKeys(*shared.KeySystemDB, shared.CurrentSystemID, m_shownDoor, m_shownKeys, keyBoxes(), &error);
    WaitCursor::restoreNormal();
    if (saved) {
        // The door's mark and cross-keying as now stored are what the next save rests on.
        shared.DoorsRS.requery();
        // The door row is read again after the requery; together with the reread cross-keying, it
        // becomes the basis of the next save.
        m_shownDoor = DoorRowAsShown(shared.DoorsRS, txtDoorID->text().toDouble());
        m_shownKeys = ReadCrossKeyedKeys(*shared.KeySystemDB, shared.CurrentSystemID, txtDoorID->text());
        return;
    }
    // One message names the door; the window then shows the file.
    Messages::show(error);
    showFileAgain();
}

void CrossKeyedWindow::clearResults() {
    // With both flags false, a printout leaves out the pinning and access sections until they are
    // computed again.
    m_pinned = false;
    m_accessRun = false;
    m_chambers.clear();
    // lstMasters is cleared too, though it is hidden, so a later print or display cannot carry an
    // old result.
    for (QListView* list : {lstMasterSort, lstMasters, lstChanges, lstAllCuts})
        setListLines(list, {});
    Label7->setText(QStringLiteral("Phantom Keys"));
    for (QLabel* label : lblCuts)
        label->clear();
    lblBottomPins->clear();
    for (QLabel* label : lblTopPins)
        label->clear();
    // The chamber labels exist only in the interchangeable-core window.
    if (m_interchangeableCore) {
        for (const auto* row : {&XlblDrivePins, &XlblControlPins, &XlblTopPins, &XlblTop, &XlblBottomPins, &XlblBot})
            for (QLabel* label : *row)
                label->clear();
    }
}

void CrossKeyedWindow::setListLines(QListView* list, const QStringList& lines) {
    // The cast holds because newResultList gave every result list a QStringListModel.
    static_cast<QStringListModel*>(list->model())->setStringList(lines);
}

void CrossKeyedWindow::CalculatePinning() {
    SharedState& shared = Shared();
    // The master cuts are read again from the pinning chart's key and kept in shared state.
    shared.MasterCuts = ReadPinningChartKey().masterCuts;
    std::array<QString, CrossKeyBoxes> cuts;
    for (int i = 0; i < CrossKeyBoxes; ++i)
        cuts[static_cast<size_t>(i)] = CutsOfKeyID(m_keys, boxKeyID(i));
    // m_pinned is set whatever the user's rights, so Access and Print can use the pinning even
    // when it is not displayed.
    m_pinning = PinCylinder(shared.MasterCuts, cuts, shared.NumPins);
    m_pinned = true;
    m_chambers.clear();
    if (m_interchangeableCore) {
        // Pin sizes come from the current lock brand's table; without a database the table is
        // empty.
        const PinSizeTable sizes =
            shared.KeySystemDB ? PinSizeTableService::sizesOf(*shared.KeySystemDB, shared.CurrentLockBrand).sizes
                               : PinSizeTable();
        m_chambers = CrossKeyICChambers(m_pinning, shared.ControlKeyCuts, sizes);
    }
    // Cuts and pins are shown only to a user who may read pinning.
    if (shared.PermReadPrintPinning)
        showPinning();
}

void CrossKeyedWindow::showPinning() {
    // Row 0 is the master's cuts and rows 1..6 are the boxes', as laid out in buildLayout.
    for (int r = 0; r <= CrossKeyBoxes; ++r)
        lblCuts[static_cast<size_t>(r)]->setText(m_pinning.cutRows[static_cast<size_t>(r)]);
    lblBottomPins->setText(m_pinning.bottomPins);
    for (int k = 0; k < WaferRows; ++k)
        lblTopPins[static_cast<size_t>(k)]->setText(m_pinning.waferRows[static_cast<size_t>(k)]);
    // A standard core has no chamber grid, so the display ends here.
    if (!m_interchangeableCore)
        return;
    // As many columns are shown as there are chambers.
    showChamberColumns(int(m_chambers.size()));
    // There are only seven chamber columns, so any chambers beyond seven are not displayed.
    for (int i = 0; i < int(m_chambers.size()) && i < 7; ++i) {
        const size_t c = static_cast<size_t>(i);
        const CrossKeyChamber& chamber = m_chambers[c];
        XlblDrivePins[c]->setText(chamber.driver);
        XlblControlPins[c]->setText(chamber.control);
        XlblTopPins[c]->setText(chamber.master);
        XlblTop[c]->setText(chamber.masterSize);
        XlblBottomPins[c]->setText(chamber.bottom);
        XlblBot[c]->setText(chamber.bottomSize);
    }
}

void CrossKeyedWindow::showChamberColumns(int count) {
    // Called with the pin count on load and with the chamber count after pinning.
    if (!m_interchangeableCore)
        return;
    // Column i is shown when i < count. With count 5, columns 0..4 show and 5..6 hide.
    for (int i = 0; i < 7; ++i) {
        const size_t c = static_cast<size_t>(i);
        for (QLabel* label :
             {XlblDrivePins[c], XlblControlPins[c], XlblTopPins[c], XlblTop[c], XlblBottomPins[c], XlblBot[c]})
            label->setVisible(i < count);
    }
}

void CrossKeyedWindow::CalculateAccess() {
    // The index is built again only when the system's pin count differs from the one it was built
    // for.
    if (m_index.pins() != Shared().NumPins)
        m_index = AccessKeyIndex(m_keys, Shared().NumPins);
    int frame = FirstBusyFrame;
    Picture1->setPixmap(BusyFrame(frame));
    Picture1->setVisible(true);
    // repaint paints at once. KeysWithAccess returns only when done, so a queued update would not
    // show before then.
    Picture1->repaint();
    QElapsedTimer shown;
    shown.start();
    // Every progress call advances the frame, but the label is repainted only after 40 ms. Frames
    // in between are skipped, so the turn runs at the computation's pace.
    m_access = KeysWithAccess(m_pinning.accepted, m_index, [&] {
        // Frames advance on every call, keeping the turn tied to the work done rather than to
        // time.
        frame = NextBusyFrame(frame);
        if (shown.elapsed() >= BusyRepaintMs) {
            Picture1->setPixmap(BusyFrame(frame));
            Picture1->repaint();
            shown.restart();
        }
    });
    m_accessRun = true;
    setListLines(lstMasters, m_access.masters);
    setListLines(lstMasterSort, m_access.masterSort);
    setListLines(lstChanges, m_access.changes);
    setListLines(lstAllCuts, m_access.phantoms);
    // The interchangeable-core window keeps the plain "Phantom Keys" caption.
    if (!m_interchangeableCore)
        Label7->setText(QStringLiteral("%1 Phantom Keys").arg(m_access.phantoms.size()));
    Picture1->setVisible(false);
}

void CrossKeyedWindow::cmdPinning_Click() {
    // Without the pinning right, nothing is computed.
    if (!Shared().PermReadPrintPinning) {
        WaitCursor::restoreNormal();
        return;
    }
    CalculatePinning();
    WaitCursor::restoreNormal();
}

void CrossKeyedWindow::cmdAccess_Click() {
    SharedState& shared = Shared();
    const Messages::Answer answer =
        Messages::show(QStringLiteral("This will take several minutes! Are you sure?"),
                       QStringLiteral("Calculate Keys with Access"), Messages::Buttons::OkCancel);
    // The answer is left in shared state as "1" for OK and "2" for Cancel.
    shared.MsgAnswerText = answer == Messages::Answer::Ok ? QStringLiteral("1") : QStringLiteral("2");
    if (answer != Messages::Answer::Ok) {
        WaitCursor::restoreNormal();
        return;
    }
    {
        // The wait cursor lasts only for the computation; restoreNormal then runs after it has
        // ended.
        WaitCursor wait;
        CalculatePinning();
        CalculateAccess();
    }
    WaitCursor::restoreNormal();
}

void CrossKeyedWindow::cmdPrint_Click() {
    SharedState& shared = Shared();
    // Without the right to run reports, nothing is printed.
    if (!shared.PermRunReports) {
        WaitCursor::restoreNormal();
        return;
    }
    WaitCursor wait;
    CrossKeyPrintout printout;
    printout.systemTitle = shared.AppTitle;
    printout.doorLabel = txtDoorLabel->text();
    printout.doorDescription = txtDoorDescription->text();
    printout.doorLocation = txtDoorLocation->text();
    printout.keys = keyBoxes();
    // Cuts, pins and phantom keys are printed only for a user who may read pinning.
    printout.showCuts = shared.PermReadPrintPinning;
    // The results printed are those of the last computation; any change to a box cleared them.
    printout.pinned = m_pinned;
    printout.pinning = m_pinning;
    printout.chambers = m_chambers;
    printout.accessRun = m_accessRun;
    printout.access = m_access;
    // The printer comes from WindowPrintTarget::open. If the print fails, that printer reports it.
    std::unique_ptr<PagePrinter> printer = WindowPrintTarget::open();
    if (!PrintCrossKeyLines(*printer, CrossKeyPrintLines(printout)))
        printer->reportFailure();
}

void CrossKeyedWindow::cmdDone_Click() {
    // The window is unloaded through the registry by its object name.
    WindowRegistry::instance().unload(objectName());
}

void CrossKeyedWindow::cmdHelp_Click() {
    // Opens the same help topic that Form_Load set as the window's context.
    HelpAccess::showTopic(CrossKeyHelpContext);
    WaitCursor::restoreNormal();
}
