/*
 * The new key system form. It holds the system's name, address, lock brand, notes and cuts, the
 * system type with its own extra box, and the master key. A master key of the right length, typed
 * or drawn at random, refreshes the preview of usable change keys per page. A brand typed and then
 * left is added to the installation, which can open the pin-size window. Create hands the fields
 * to CreateKeySystem and then opens the new system through the chooser. Cancel, or the close box,
 * returns to the chooser or, when no system exists yet, closes the program. m_leaving, m_closeBox
 * and m_writingMaster coordinate these paths with the event filter and the unload handler.
 */
#include "design/frmCreateFile.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "design/ChangeKeyPreview.h"
#include "design/CreateKeySystem.h"
#include "design/FieldValue.h"
#include "design/LockBrands.h"
#include "platform/BoxLimit.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/MultiLineBox.h"
#include "platform/OneLineText.h"
#include "platform/WaitCursor.h"
#include "shell/CloseDown.h"
#include "shell/DataLocationRights.h"
#include "shell/ScreenPlacement.h"
#include "shell/frmNetwork.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The largest number of characters each box accepts.
constexpr int NameLength = 50;
constexpr int AddressLength = 50;
constexpr int NotesLength = 250;
constexpr int MasterKeyLength = 12;

const QString ChooserWindow = QStringLiteral("frmOpenFile");
const QString PinSizeWindow = QStringLiteral("frmManufacturer");
const QString DataLocationWindow = QStringLiteral("frmNetwork");

// Creates the widget with its object name, which focusField and findChild look it up by.
template <class T> T* named(QWidget* parent, const QString& name) {
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

// A small box for a one- or two-digit number.
void numberBox(QLineEdit* field) {
    field->setAlignment(Qt::AlignCenter);
    // Wide enough for four digits, plus 16 pixels of padding.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
}

} // namespace

frmCreateFile::frmCreateFile() {
    setWindowTitle(QStringLiteral("Keyloom II - Create Master Key "));
    buildForm();
}

void frmCreateFile::buildForm() {
    txtSystemName = named<QLineEdit>(this, QStringLiteral("txtSystemName"));
    SetBoxLimit(txtSystemName, NameLength);
    txtSystemName->setToolTip(QStringLiteral("Required!"));
    txtSystemAddress = named<QLineEdit>(this, QStringLiteral("txtSystemAddress"));
    SetBoxLimit(txtSystemAddress, AddressLength);
    txtSystemAddress->setToolTip(QStringLiteral("Optional"));
    txtLockBrand = named<QComboBox>(this, QStringLiteral("txtLockBrand"));
    txtLockBrand->setEditable(true);
    txtLockBrand->setInsertPolicy(QComboBox::NoInsert);
    // A brand is taken as typed: completing "Best" to "Best Lock" would choose another brand unasked.
    txtLockBrand->setCompleter(nullptr);
    txtLockBrand->setToolTip(QStringLiteral("Optional"));
    // The box itself holds the 250-character limit.
    txtNotes = new MultiLineBox(NotesLength, this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setTabChangesFocus(true);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setToolTip(QStringLiteral("Optional"));
    // Tall enough for three lines of text.
    txtNotes->setFixedHeight(txtNotes->fontMetrics().lineSpacing() * 3 + 12);

    txtMinimumPin = named<QLineEdit>(this, QStringLiteral("txtMinimumPin"));
    txtMinimumPin->setToolTip(QStringLiteral("The Smallest Pin and Cut for this system."));
    txtMaximumPin = named<QLineEdit>(this, QStringLiteral("txtMaximumPin"));
    txtMaximumPin->setToolTip(QStringLiteral("The Largest Pin and Cut for this system."));
    txtSafetyFactor = named<QLineEdit>(this, QStringLiteral("txtSafetyFactor"));
    txtSafetyFactor->setToolTip(QStringLiteral("Maximum Usable adjoining depths difference."));
    txtNumberofPins = named<QLineEdit>(this, QStringLiteral("txtNumberofPins"));
    txtNumberofPins->setToolTip(
        QStringLiteral("This is the number of cuts on the key and the number of chambers used in the cylinder."));
    txtIncrement = named<QLineEdit>(this, QStringLiteral("txtIncrement"));
    txtIncrement->setToolTip(QStringLiteral("Minimum differece between sequential keys."));
    for (QLineEdit* field : {txtMinimumPin, txtMaximumPin, txtSafetyFactor, txtNumberofPins, txtIncrement})
        numberBox(field);
    // These defaults give a working start for the preview and for Random Master.
    txtMinimumPin->setText(QStringLiteral("0"));
    txtMaximumPin->setText(QStringLiteral("9"));
    txtSafetyFactor->setText(QStringLiteral("7"));
    txtNumberofPins->setText(QStringLiteral("6"));
    txtIncrement->setText(QStringLiteral("2"));

    const QString typeCaptions[3] = {QStringLiteral("Standard"), QStringLiteral("Angled Cut"),
                                     QStringLiteral("IC Core 23")};
    for (int i = 0; i < 3; ++i) {
        opType[i] = named<QRadioButton>(this, QStringLiteral("opType%1").arg(i));
        opType[i]->setText(typeCaptions[i]);
        // Each option's index is stored on it as the "Index" property.
        opType[i]->setProperty("Index", i);
    }
    opType[TypeStandard]->setToolTip(QStringLiteral("This works for about 90% of all systems"));
    opType[TypeStandard]->setChecked(true);
    lblAngle = named<QLabel>(this, QStringLiteral("lblAngle"));
    lblAngle->setText(QStringLiteral("Angle Values"));
    txtAngle = named<QLineEdit>(this, QStringLiteral("txtAngle"));
    lblControlKey = named<QLabel>(this, QStringLiteral("lblControlKey"));
    lblControlKey->setText(QStringLiteral("Control Key"));
    txtControlKey = named<QLineEdit>(this, QStringLiteral("txtControlKey"));
    // The type's own box comes and goes in one place; the form does not move when it does.
    for (QWidget* w : std::initializer_list<QWidget*>{lblAngle, txtAngle, lblControlKey, txtControlKey}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    txtMasterKey = named<QLineEdit>(this, QStringLiteral("txtMasterKey"));
    SetBoxLimit(txtMasterKey, MasterKeyLength);
    txtMasterKey->setToolTip(QStringLiteral("Enter The Theoretical Master here."));
    QFont cutsFont(QStringLiteral("Courier New"));
    cutsFont.setStyleHint(QFont::Monospace);
    cutsFont.setPointSize(11);
    cutsFont.setBold(true);
    txtMasterKey->setFont(cutsFont);
    // The box is sized for ten digits, although it accepts twelve characters.
    txtMasterKey->setFixedWidth(QFontMetrics(cutsFont).horizontalAdvance(QStringLiteral("0000000000")) + 16);
    cmdRandomMaster = named<QPushButton>(this, QStringLiteral("cmdRandomMaster"));
    cmdRandomMaster->setText(QStringLiteral("Random Master"));
    cmdRandomMaster->setToolTip(QStringLiteral("Have the computer create your Master Key."));

    List1 = named<QListWidget>(this, QStringLiteral("List1"));
    List1->setSortingEnabled(false);
    List1->setToolTip(QStringLiteral("Preview of Usable Change Keys per Page."));
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::Monospace);
    listFont.setPointSize(9);
    List1->setFont(listFont);
    List1->setMinimumWidth(QFontMetrics(listFont).horizontalAdvance(QStringLiteral("Page 300  = 1000")) + 40);
    lblTotalChanges = named<QLabel>(this, QStringLiteral("lblTotalChanges"));
    lblTotalChanges->setText(QStringLiteral("Total Usable Change Keys ="));
    lblTotalChanges->setMinimumWidth(
        lblTotalChanges->fontMetrics().horizontalAdvance(QStringLiteral("Total Usable Change Keys = 999999")));
    // Past 300 pages the total says which pages it counts, on a second line kept free for it.
    lblTotalChanges->setWordWrap(true);
    lblTotalChanges->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Leaves room for the two lines the total can take.
    lblTotalChanges->setMinimumHeight(lblTotalChanges->fontMetrics().lineSpacing() * 2 + 2);

    cmdCreate = named<QPushButton>(this, QStringLiteral("cmdCreate"));
    cmdCreate->setText(QStringLiteral("C&reate"));
    cmdCancel = named<QPushButton>(this, QStringLiteral("cmdCancel"));
    cmdCancel->setText(QStringLiteral("&Cancel"));
    cmdHelp = named<QPushButton>(this, QStringLiteral("cmdHelp"));
    cmdHelp->setText(QStringLiteral("&Help"));
    cmdNetwork = named<QPushButton>(this, QStringLiteral("cmdNetwork"));
    cmdNetwork->setText(QStringLiteral("&Network Settings..."));
    cmdNetwork->setToolTip(QStringLiteral("Use the key systems of a shared folder: choose where this workstation finds "
                                          "KeySystem.cy2 and the map folder."));
    cmdNetwork->setAutoDefault(false);
    for (QPushButton* button : {cmdCreate, cmdCancel, cmdHelp}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }

    // The system: what it is called, where it is and whose locks it uses.
    auto* systemBox = new QGroupBox(this);
    auto* systemGrid = new QGridLayout(systemBox);
    systemGrid->addWidget(caption(QStringLiteral("Name of Key System"), systemBox), 0, 0);
    systemGrid->addWidget(txtSystemName, 0, 1);
    systemGrid->addWidget(caption(QStringLiteral("System Address"), systemBox), 1, 0);
    systemGrid->addWidget(txtSystemAddress, 1, 1);
    systemGrid->addWidget(caption(QStringLiteral("Lock Manufacturer"), systemBox), 2, 0);
    systemGrid->addWidget(txtLockBrand, 2, 1);
    systemGrid->addWidget(caption(QStringLiteral("Notes"), systemBox), 3, 0, Qt::AlignTop);
    systemGrid->addWidget(txtNotes, 3, 1);
    systemGrid->setColumnStretch(1, 1);

    // The cuts: depths, safety factor, pins and increment, one column of small boxes.
    auto* cutsBox = new QGroupBox(this);
    auto* cutsGrid = new QGridLayout(cutsBox);
    auto* heading = caption(QStringLiteral("Pin Sizes (0-9)"), cutsBox);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    cutsGrid->addWidget(heading, 0, 0, 1, 2);
    auto* depths = new QWidget(cutsBox);
    auto* depthsGrid = new QGridLayout(depths);
    depthsGrid->setContentsMargins(0, 0, 0, 0);
    depthsGrid->setHorizontalSpacing(12);
    depthsGrid->addWidget(caption(QStringLiteral("Min.         Max."), depths), 0, 0, 1, 2);
    depthsGrid->addWidget(txtMinimumPin, 1, 0);
    depthsGrid->addWidget(txtMaximumPin, 1, 1);
    cutsGrid->addWidget(depths, 1, 1, Qt::AlignRight);
    cutsGrid->addWidget(caption(QStringLiteral("Safety Factor"), cutsBox), 2, 0);
    cutsGrid->addWidget(txtSafetyFactor, 2, 1, Qt::AlignRight);
    cutsGrid->addWidget(caption(QStringLiteral("Number of Pins (4-5-6-7)"), cutsBox), 3, 0);
    cutsGrid->addWidget(txtNumberofPins, 3, 1, Qt::AlignRight);
    cutsGrid->addWidget(caption(QStringLiteral("Increment (1-2-3-4)"), cutsBox), 4, 0);
    cutsGrid->addWidget(txtIncrement, 4, 1, Qt::AlignRight);
    cutsGrid->setRowStretch(5, 1);

    // The type of system and its own cuts, then the master key.
    auto* keyBox = new QGroupBox(this);
    auto* keyGrid = new QGridLayout(keyBox);
    // Each type's own cuts stand beside its option.
    for (int i = 0; i < 3; ++i)
        keyGrid->addWidget(opType[i], i, 0);
    // Row TypeAngledCut is the row of that option, so the angle box stands beside it. The same
    // holds for the control key and TypeICCore23.
    keyGrid->addWidget(lblAngle, TypeAngledCut, 1);
    keyGrid->addWidget(txtAngle, TypeAngledCut, 2);
    keyGrid->addWidget(lblControlKey, TypeICCore23, 1);
    keyGrid->addWidget(txtControlKey, TypeICCore23, 2);
    auto* masterLine = new QHBoxLayout;
    masterLine->addWidget(caption(QStringLiteral("Master Key"), keyBox));
    masterLine->addWidget(txtMasterKey);
    masterLine->addWidget(cmdRandomMaster);
    masterLine->addStretch(1);
    keyGrid->setRowMinimumHeight(3, 10);
    keyGrid->addLayout(masterLine, 4, 0, 1, 3);
    keyGrid->setColumnStretch(2, 1);
    keyGrid->setRowStretch(5, 1);

    // The preview of the pages.
    auto* previewBox = new QGroupBox(this);
    auto* previewColumn = new QVBoxLayout(previewBox);
    previewColumn->addWidget(caption(QStringLiteral("Usable Change Keys Per Page"), previewBox));
    previewColumn->addWidget(List1, 1);
    previewColumn->addWidget(lblTotalChanges);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNetwork);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdCreate);
    buttons->addWidget(cmdCancel);

    auto* left = new QVBoxLayout;
    left->addWidget(systemBox);
    auto* design = new QHBoxLayout;
    design->addWidget(cutsBox);
    design->addWidget(keyBox, 1);
    left->addLayout(design, 1);

    auto* form = new QGridLayout(this);
    form->addLayout(left, 0, 0);
    form->addWidget(previewBox, 0, 1);
    form->addLayout(buttons, 1, 0, 1, 2);
    form->setColumnStretch(0, 1);

    // Tab goes through the fields in this order, ending with the preview list and Network
    // Settings.
    QWidget* order[] = {
        txtSystemName,   txtSystemAddress, txtLockBrand, txtNotes,  txtMinimumPin, txtMaximumPin, txtSafetyFactor,
        txtNumberofPins, txtIncrement,     opType[0],    opType[1], opType[2],     txtAngle,      txtControlKey,
        txtMasterKey,    cmdRandomMaster,  cmdHelp,      cmdCreate, cmdCancel,     List1,         cmdNetwork};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    watchClamp(txtMinimumPin, ClampedField::MinimumPin);
    watchClamp(txtMaximumPin, ClampedField::MaximumPin);
    watchClamp(txtSafetyFactor, ClampedField::SafetyFactor);
    watchClamp(txtNumberofPins, ClampedField::NumberOfPins);
    watchClamp(txtIncrement, ClampedField::Increment);
    connect(txtMasterKey, &QLineEdit::textChanged, this, [this] { txtMasterKey_Change(); });
    for (int i = 0; i < 3; ++i) {
        // toggled fires for the option being unchecked and for the one being checked. Only the
        // checked one acts, so each choice runs opType_Click once.
        connect(opType[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                opType_Click(i);
        });
    }
    connect(cmdRandomMaster, &QPushButton::clicked, this, [this] { cmdRandomMaster_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    connect(cmdNetwork, &QPushButton::clicked, this, [this] { cmdNetwork_Click(); });
    // Losing focus in the brand box may add the brand. Gaining focus in the smallest-cut box
    // refreshes the brand list.
    txtLockBrand->installEventFilter(this);
    txtMinimumPin->installEventFilter(this);
}

// Writing the kept text with setText fires this same handler again with that text. A rule that
// asks for it has its field's text selected after each change.
void frmCreateFile::watchClamp(QLineEdit* field, ClampedField rule) {
    connect(field, &QLineEdit::textChanged, this, [field, rule](const QString& text) {
        const QString kept = ClampedText(rule, text);
        if (kept != text)
            field->setText(kept);
        if (ClampSelectsText(rule))
            field->selectAll();
    });
}

// The type boxes start hidden because Standard is the checked option. Create depends on the
// create-system right. The Network Settings button shows only when no system exists yet and its
// window is registered.
void frmCreateFile::Form_Load() {
    HelpAccess::setContext(txtSystemName, 550);
    HelpAccess::setContext(txtSystemAddress, 20);
    HelpAccess::setContext(txtLockBrand, 300);
    HelpAccess::setContext(txtNotes, 555);
    HelpAccess::setContext(txtMinimumPin, 400);
    HelpAccess::setContext(txtMaximumPin, 390);
    HelpAccess::setContext(txtSafetyFactor, 540);
    HelpAccess::setContext(txtNumberofPins, 420);
    HelpAccess::setContext(txtIncrement, 200);
    for (QRadioButton* option : opType)
        HelpAccess::setContext(option, 557);
    HelpAccess::setContext(txtMasterKey, 100);
    HelpAccess::setContext(cmdHelp, 10);

    PlaceOnFreeScreen(this, 4);
    lblAngle->hide();
    txtAngle->hide();
    lblControlKey->hide();
    txtControlKey->hide();
    cmdCreate->setEnabled(Shared().PermCreateSystem);
    // A new installation can take its data files from a shared folder instead of making a system of its own: the
    // same settings, and the same rights, as the main page's Network Settings.
    cmdNetwork->setVisible(!anySystemExists() && WindowRegistry::instance().isRegistered(DataLocationWindow));
    cmdNetwork->setEnabled(HasDataLocationRights());
    fillBrandList(false);
    // After the list is filled, the brand box is left empty, with no item chosen.
    txtLockBrand->setEditText(QString());

    // Runs before the registry's own filter, which turns a close into an unload: the unload handler then knows the
    // operator closed the window.
    installEventFilter(this);
}

// Every event still passes on to the registered window's own filter, so this filter only observes.
bool frmCreateFile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Close) {
        m_closeBox = true;
    } else if (watched == txtLockBrand && event->type() == QEvent::FocusOut) {
        // The brand is taken when the operator moves on within the window, not when its list drops down, another
        // program takes the focus or the window goes.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus change caused by the brand list's popup or by a window switch does not count as
        // moving on.
        const bool movingOn = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        if (movingOn && isVisible() && !m_leaving && !CloseDown::running())
            AddLockBrandIfNew();
    } else if (watched == txtMinimumPin && event->type() == QEvent::FocusIn) {
        txtMinimumPin_GotFocus();
    }
    return RegisteredWindow::eventFilter(watched, event);
}

// m_closeBox is read and reset on each unload, so a later unload not caused by the close box is
// not taken for one.
void frmCreateFile::Form_Unload(bool& cancel) {
    (void)cancel;
    const bool closedByOperator = m_closeBox;
    m_closeBox = false;
    // Unloads that this window started while leaving, or during close-down, do nothing more here.
    if (m_leaving || CloseDown::running() || !closedByOperator)
        return;
    // The close box is Cancel.
    leaveWithoutCreating(false);
}

// The text being typed survives the refill. An index of -1 chooses no item, so the typed text
// stays as it was.
void frmCreateFile::fillBrandList(bool everyName) {
    const QString typed = txtLockBrand->currentText();
    txtLockBrand->clear();
    if (Database* db = Shared().KeySystemDB.get())
        txtLockBrand->addItems(LockBrandNames(*db, everyName ? BrandListing::Every : BrandListing::Offered));
    txtLockBrand->setCurrentIndex(-1);
    txtLockBrand->setEditText(typed);
}

void frmCreateFile::txtMinimumPin_GotFocus() {
    // Brings a brand added meanwhile into the list.
    fillBrandList(true);
    // Shows the brand that AddLockBrandIfNew last recorded when the brand box was left.
    txtLockBrand->setEditText(Shared().CurrentLockBrand);
}

void frmCreateFile::txtMasterKey_Change() {
    // Set while GenerateRandomMaster writes the box, which runs the preview itself.
    if (m_writingMaster)
        return;
    // The preview runs only when the text has exactly one character per pin. For example, with 6
    // pins, "123456" runs it and "12345" does not.
    if (NumericValue(txtNumberofPins->text()) == txtMasterKey->text().size())
        RecalcChangeKeyPreview();
}

void frmCreateFile::focusField(const QString& name) {
    if (name.isEmpty())
        return;
    // An empty name, an unknown name or a hidden field leaves the focus where it is.
    if (auto* field = findChild<QWidget*>(name)) {
        if (field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    }
}

void frmCreateFile::RecalcChangeKeyPreview() {
    ChangeKeyPreviewFields fields;
    fields.minimumPin = txtMinimumPin->text();
    fields.maximumPin = txtMaximumPin->text();
    fields.increment = txtIncrement->text();
    fields.numberOfPins = txtNumberofPins->text();
    fields.safetyFactor = txtSafetyFactor->text();
    fields.masterKey = txtMasterKey->text();
    const ChangeKeyPreviewResult result = ChangeKeyPreview::Run(fields);

    // Each message is shown in turn, and the focus goes to the field it names.
    for (const PreviewMessage& message : result.messages) {
        Messages::show(message.text, message.title, Messages::Buttons::Ok);
        focusField(message.focusField);
    }
    WaitCursor::restoreNormal();
    // A stopped run leaves the list and the total as they were.
    if (result.stopped)
        return;
    List1->clear();
    List1->addItems(result.listLines);
    lblTotalChanges->setText(result.totalLine);
}

void frmCreateFile::GenerateRandomMaster() {
    RandomMasterResult drawn;
    {
        // The wait cursor covers only the draw. It is gone before any message is shown.
        WaitCursor wait;
        drawn = m_random.Draw(txtMinimumPin->text(), txtMaximumPin->text(), txtNumberofPins->text(),
                              txtSafetyFactor->text());
    }
    if (!drawn.found) {
        Messages::show(drawn.message, QString(), Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    }
    // The preview runs once, for the master drawn, not once more for the box's change.
    m_writingMaster = true;
    txtMasterKey->setText(drawn.masterKey);
    m_writingMaster = false;
    RecalcChangeKeyPreview();
}

void frmCreateFile::AddLockBrandIfNew() {
    // The brand is recorded as current even when it is not added: without a database, without the
    // right, or when it is already known.
    const QString brand = txtLockBrand->currentText();
    Shared().CurrentLockBrand = brand;
    Database* db = Shared().KeySystemDB.get();
    // Brands belong to the whole installation: only a user who may create key systems adds one.
    if (!db || !Shared().PermCreateSystem)
        return;
    QString error;
    switch (AddLockBrandWhenNew(*db, brand, &error)) {
    case BrandCheck::Added:
        // The pin-size window opens on the new brand (it takes CurrentLockBrand); this window stays open behind it.
        WindowRegistry::instance().show(PinSizeWindow);
        break;
    case BrandCheck::Failed:
        Messages::show(error, QString(), Messages::Buttons::Ok, Messages::Icon::Exclamation);
        break;
    case BrandCheck::Known:
    case BrandCheck::None:
        break;
    }
    WaitCursor::restoreNormal();
}

// Shows only the extra box of the chosen type, and hides the others.
void frmCreateFile::opType_Click(int index) {
    lblAngle->setVisible(index == TypeAngledCut);
    txtAngle->setVisible(index == TypeAngledCut);
    lblControlKey->setVisible(index == TypeICCore23);
    txtControlKey->setVisible(index == TypeICCore23);
}

int frmCreateFile::chosenType() const {
    for (int i = 0; i < 3; ++i) {
        if (opType[i]->isChecked())
            return i;
    }
    // Used when no option is checked.
    return TypeStandard;
}

void frmCreateFile::cmdRandomMaster_Click() {
    GenerateRandomMaster();
}

void frmCreateFile::cmdHelp_Click() {
    HelpAccess::showTopic(100);
    WaitCursor::restoreNormal();
}

// No database, or a query that fails, counts as "a system exists". The Network Settings button
// then stays hidden, and Cancel goes to the chooser instead of closing the program.
bool frmCreateFile::anySystemExists() const {
    Database* db = Shared().KeySystemDB.get();
    if (!db)
        return true;
    QSqlQuery query = db->select(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(KeySystemTable::Table));
    if (!query.isActive())
        return true;
    return query.next();
}

void frmCreateFile::leaveWithoutCreating(bool unloadSelf) {
    // With no system at all there is nothing to return to, so the program closes down.
    if (!anySystemExists()) {
        CloseDown::run();
        return;
    }
    // While this is set, the brand box's focus-out and Form_Unload leave this departure alone.
    m_leaving = true;
    WindowRegistry::instance().show(ChooserWindow);
    if (unloadSelf)
        WindowRegistry::instance().unload(objectName());
    m_leaving = false;
}

void frmCreateFile::cmdCancel_Click() {
    leaveWithoutCreating(true);
}

void frmCreateFile::cmdNetwork_Click() {
    // The right and the button's visibility are checked again, since the click handler can run
    // whatever the button's state.
    if (!HasDataLocationRights() || cmdNetwork->isHidden())
        return;
    WindowRegistry& registry = WindowRegistry::instance();
    auto* settings = registry.load<frmNetwork>(DataLocationWindow);
    if (!settings)
        return;
    // This window stays open beside the settings, as the main page does, and comes back when they close.
    settings->ReturnTo(objectName());
    registry.show(DataLocationWindow);
}

void frmCreateFile::cmdCreate_Click() {
    if (!Shared().PermCreateSystem)
        return;
    Database* db = Shared().KeySystemDB.get();
    if (!db)
        return;

    NewSystemDefinition definition;
    // The permission is handed over with the other fields, so CreateKeySystem checks it too.
    definition.permCreateSystem = Shared().PermCreateSystem;
    definition.systemName = txtSystemName->text();
    definition.systemAddress = txtSystemAddress->text();
    definition.lockBrand = txtLockBrand->currentText();
    definition.notes = TypedText(txtNotes);
    definition.minimumPin = txtMinimumPin->text();
    definition.maximumPin = txtMaximumPin->text();
    definition.increment = txtIncrement->text();
    definition.numberOfPins = txtNumberofPins->text();
    definition.safetyFactor = txtSafetyFactor->text();
    definition.masterKey = txtMasterKey->text();
    switch (chosenType()) {
    case TypeAngledCut:
        definition.type = SystemType::AngledCut;
        break;
    case TypeICCore23:
        definition.type = SystemType::ICCore23;
        break;
    default:
        definition.type = SystemType::Standard;
        break;
    }
    // Both extra boxes go along whatever the type, even when hidden.
    definition.angleValues = txtAngle->text();
    definition.controlKey = txtControlKey->text();

    CreateOutcome outcome;
    {
        WaitCursor wait;
        outcome = CreateKeySystem(*db, definition);
    }
    if (!outcome.created) {
        // A failure that comes with no message closes nothing and shows nothing.
        if (!outcome.message.isEmpty()) {
            Messages::show(outcome.message, outcome.title, Messages::Buttons::Ok, Messages::Icon::Exclamation);
            focusField(outcome.focusField);
        }
        return;
    }
    // The name is made single-line, as it is compared exactly with the chooser's entries.
    handOverToChooser(OneLineName(definition.systemName));
}

void frmCreateFile::handOverToChooser(const QString& systemName) {
    WindowRegistry& registry = WindowRegistry::instance();
    // Keeps the unload at the end from being treated as a cancel.
    m_leaving = true;
    // The chooser lists the new system among the others; choosing it and pressing Open opens it as the operator would.
    if (QWidget* chooser = registry.show(ChooserWindow)) {
        auto* list = chooser->findChild<QListWidget*>(QStringLiteral("lstSystemFiles"));
        const QList<QListWidgetItem*> entries =
            list ? list->findItems(systemName, Qt::MatchExactly) : QList<QListWidgetItem*>();
        // When no entry has exactly this name, the chooser is only shown, with nothing chosen.
        if (!entries.isEmpty()) {
            list->setCurrentItem(entries.first());
            if (auto* open = chooser->findChild<QPushButton*>(QStringLiteral("cmdOpen")))
                open->click();
        }
    }
    // This window goes away in every case, whether or not the chooser opened the system.
    registry.unload(objectName());
    m_leaving = false;
}
