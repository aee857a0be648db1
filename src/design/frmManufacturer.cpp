/*
 * Runs the pin-size window, where the operator keeps the bottom and top pin sizes (pins 0 to 9) of
 * each lock brand in the key-system database. The brand comes from Shared().CurrentLockBrand, and
 * its stored row is read through PinSizeTableService into twenty boxes. m_shownBrand and
 * m_sizesShown record which brand the boxes hold, so coming back to the window keeps sizes typed
 * but not yet saved. Leaving the brand box can add a row for a brand the table does not know. Save
 * and Delete go through the service and then hide or unload the window through WindowRegistry.
 */
#include "design/frmManufacturer.h"

#include "common/SharedState.h"
#include "design/LockBrands.h"
#include "design/PinSizeTable.h"
#include "platform/BoxLimit.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"
#include "platform/ListPick.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Given to this window when it loads; the main page's value goes to its Help button before the
// contents open.
constexpr int PinSizesHelpContext = 360;
constexpr int MainPageHelpContext = 300;

// Builds object names for the array members, e.g. arrayName("Label4", 13) gives "Label4_13".
QString arrayName(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QLabel* newLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Limits the box to the service's size width and makes it wide enough for "0.0000" plus 16 pixels
// of margin.
QLineEdit* newSizeBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    SetBoxLimit(box, PinSizeTableService::SizeWidth);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")) + 16);
    box->setAlignment(Qt::AlignRight);
    FieldNavigation::keepEnter(box); // Enter follows the window's own order of the boxes
    return box;
}

} // namespace

frmManufacturer::frmManufacturer() {
    setWindowTitle(QStringLiteral("Keyloom II - Pin Sizes"));

    Label1 = newLabel(this, QStringLiteral("Label1"), QStringLiteral("Pin Details for"));
    cmbLockBrand = new QComboBox(this);
    cmbLockBrand->setObjectName(QStringLiteral("cmbLockBrand"));
    cmbLockBrand->setEditable(true);
    cmbLockBrand->setInsertPolicy(QComboBox::NoInsert);
    cmbLockBrand->setCompleter(nullptr); // a typed name stays as typed: "Dex" is not "Dexter"
    cmbLockBrand->setMinimumContentsLength(18);
    cmbLockBrand->installEventFilter(this);
    Label5 = newLabel(this, QStringLiteral("Label5"),
                      QStringLiteral("Enter the pin size for each pin. ie  .145 (Tab to Advance)"));
    Label2 = newLabel(this, QStringLiteral("Label2"), QStringLiteral("Bottom Pin"));
    Label3 = newLabel(this, QStringLiteral("Label3"), QStringLiteral("Top Pin"));
    for (QLabel* head : {Label2, Label3}) {
        QFont font = head->font();
        font.setBold(true);
        head->setFont(font);
    }

    auto* brandLine = new QHBoxLayout;
    brandLine->addWidget(Label1);
    brandLine->addWidget(cmbLockBrand, 1);

    auto* sizes = new QGridLayout;
    sizes->setHorizontalSpacing(6);
    sizes->setVerticalSpacing(3);
    sizes->addWidget(Label2, 0, 0, 1, 2, Qt::AlignLeft);
    sizes->addWidget(Label3, 0, 3, 1, 2, Qt::AlignLeft);
    sizes->setColumnMinimumWidth(2, 36);
    // Label4 holds twenty labels: 0..9 sit beside the bottom boxes and 10..19 beside the top
    // boxes, and both sets read 0..9. Grid columns are label, bottom box, a gap of at least 36
    // pixels, label, top box, then a stretch.
    for (int pin = 0; pin < 10; ++pin) {
        Label4[pin] = newLabel(this, arrayName("Label4", pin), QString::number(pin));
        Label4[10 + pin] = newLabel(this, arrayName("Label4", 10 + pin), QString::number(pin));
        txtBottom[pin] = newSizeBox(this, arrayName("txtBottom", pin));
        txtTop[pin] = newSizeBox(this, arrayName("txtTop", pin));
        Label4[pin]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label4[10 + pin]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sizes->addWidget(Label4[pin], 1 + pin, 0);
        sizes->addWidget(txtBottom[pin], 1 + pin, 1);
        sizes->addWidget(Label4[10 + pin], 1 + pin, 3);
        sizes->addWidget(txtTop[pin], 1 + pin, 4);
    }
    sizes->setColumnStretch(5, 1);

    cmdRecord = newButton(this, QStringLiteral("cmdRecord"), QStringLiteral("&Save"));
    Command1 = newButton(this, QStringLiteral("Command1"), QStringLiteral("&Delete"));
    cmdHelp = newButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdRecord);

    auto* page = new QVBoxLayout(this);
    page->addLayout(brandLine);
    page->addWidget(Label5);
    page->addSpacing(6);
    page->addLayout(sizes);
    page->addSpacing(10);
    page->addLayout(buttons);
    // The window takes the size its layout asks for, so the operator cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order: brand, bottom boxes 0..9, top boxes 0..9, Delete, Help, Save.
    QWidget* previous = cmbLockBrand;
    for (QLineEdit* box : txtBottom) {
        setTabOrder(previous, box);
        previous = box;
    }
    for (QLineEdit* box : txtTop) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, Command1);
    setTabOrder(Command1, cmdHelp);
    setTabOrder(cmdHelp, cmdRecord);

    // textEdited fires only on typing, not on setText, so the setText in sizeEdited does not call
    // sizeEdited again.
    for (QLineEdit* box : txtBottom) {
        connect(box, &QLineEdit::returnPressed, this, [this, box] { sizeEntered(box); });
        connect(box, &QLineEdit::textEdited, this, [this, box] { sizeEdited(box); });
    }
    for (QLineEdit* box : txtTop) {
        connect(box, &QLineEdit::returnPressed, this, [this, box] { sizeEntered(box); });
        connect(box, &QLineEdit::textEdited, this, [this, box] { sizeEdited(box); });
    }
    // A brand picked from the list loads that brand's first stored row.
    OnListPick(cmbLockBrand, this, [this](int index) { LoadPinSizes(index); });
    connect(cmdRecord, &QPushButton::clicked, this, &frmManufacturer::SavePinSizes);
    connect(Command1, &QPushButton::clicked, this, &frmManufacturer::DeleteBrand);
    connect(cmdHelp, &QPushButton::clicked, this, &frmManufacturer::cmdHelp_Click);
}

// Shows the last stored row of the shared current brand.
void frmManufacturer::Form_Load() {
    HelpAccess::setContext(this, PinSizesHelpContext);
    fillBrandList();
    setBrandText(Shared().CurrentLockBrand);
    showSizesOf(Shared().CurrentLockBrand, false);
    PlaceOnFreeScreen(this, 4);
}

void frmManufacturer::Form_Activate() {
    PlaceOnFreeScreen(this, 4);
    fillBrandList();
    // Another window may have named another brand meanwhile (the new-system window, the main page). The sizes of the
    // brand already shown stay as the operator left them.
    const QString brand = Shared().CurrentLockBrand;
    if (!m_sizesShown || brand != m_shownBrand) {
        setBrandText(brand);
        showSizesOf(brand, false);
    }
}

// Never cancels the close; it only sends the operator back to the main page.
void frmManufacturer::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

// clear() also empties the edit text of an editable combo, so the typed brand is saved first and
// put back afterwards. The blocker stops the refill from reaching LoadPinSizes. With no database
// open, the list stays empty but the typed text survives.
void frmManufacturer::fillBrandList() {
    const QString typed = cmbLockBrand->currentText();
    const QSignalBlocker block(cmbLockBrand);
    cmbLockBrand->clear();
    if (Shared().KeySystemDB)
        cmbLockBrand->addItems(PinSizeTableService::brandNames(*Shared().KeySystemDB));
    cmbLockBrand->setEditText(typed);
}

// Blocked so that setting the text does not count as a pick from the list.
void frmManufacturer::setBrandText(const QString& brand) {
    const QSignalBlocker block(cmbLockBrand);
    cmbLockBrand->setEditText(brand);
}

// firstRow picks the first or the last stored row when a brand has more than one. The brand is
// recorded as shown even when no database is open.
void frmManufacturer::showSizesOf(const QString& brand, bool firstRow) {
    BrandPinSizes stored;
    if (Shared().KeySystemDB) {
        stored = PinSizeTableService::sizesOf(*Shared().KeySystemDB, brand,
                                              firstRow ? PinSizeTableService::Match::First
                                                       : PinSizeTableService::Match::Last);
    }
    // A brand without a row shows empty boxes: never the sizes of the brand shown before.
    for (int pin = 0; pin < 10; ++pin) {
        txtBottom[pin]->setText(stored.sizes.bottom[static_cast<size_t>(pin)]);
        txtTop[pin]->setText(stored.sizes.top[static_cast<size_t>(pin)]);
    }
    m_shownBrand = brand;
    m_sizesShown = true;
}

// Copies the text of the boxes as it stands, empty boxes included, in pin order.
PinSizeTable frmManufacturer::typedSizes() const {
    PinSizeTable sizes;
    for (int pin = 0; pin < 10; ++pin) {
        sizes.bottom[static_cast<size_t>(pin)] = txtBottom[pin]->text();
        sizes.top[static_cast<size_t>(pin)] = txtTop[pin]->text();
    }
    return sizes;
}

// An index below zero means no item, so nothing loads, but the cursor is still restored.
void frmManufacturer::LoadPinSizes(int index) {
    if (index >= 0)
        showSizesOf(cmbLockBrand->itemText(index), true);
    WaitCursor::restoreNormal();
}

// Runs the same steps as the operator tabbing out of the brand box.
void frmManufacturer::AddBrandIfNew() {
    leaveBrandField(true);
}

// movingOn is false when another window takes the focus: the brand is still shared, but no row is
// added. Example: the boxes show "Dexter" and the operator types "Dex"; the boxes then change to
// the sizes stored for "Dex", or blanks if it has none.
void frmManufacturer::leaveBrandField(bool movingOn) {
    const QString brand = cmbLockBrand->currentText();
    SharedState& shared = Shared();
    shared.CurrentLockBrand = brand;
    // Leaving the field without changing the brand keeps the sizes typed meanwhile.
    if (brand != m_shownBrand)
        showSizesOf(brand, false);
    // A brand the table does not hold gets its row (a blank for each size) at once, for a user who may change the
    // brands; the boxes show those blanks, and the first of them takes the focus.
    if (movingOn && isVisible() && shared.PermCreateSystem && shared.KeySystemDB) {
        QString error;
        switch (AddLockBrandWhenNew(*shared.KeySystemDB, brand, &error)) {
        case BrandCheck::Added:
            fillBrandList();
            showSizesOf(brand, false);
            txtBottom[0]->setFocus(Qt::OtherFocusReason);
            break;
        case BrandCheck::Failed:
            Messages::show(error, QString(), Messages::Buttons::Ok, Messages::Icon::Exclamation);
            break;
        case BrandCheck::Known:
        case BrandCheck::None:
            break;
        }
    }
    WaitCursor::restoreNormal();
}

// Without permission or an open database, Save does nothing and shows no message.
void frmManufacturer::SavePinSizes() {
    SharedState& shared = Shared();
    if (!shared.PermCreateSystem || !shared.KeySystemDB) {
        WaitCursor::restoreNormal();
        return;
    }
    // A brand typed but not yet left goes through the leave steps first, so it gets its row before
    // the save.
    if (cmbLockBrand->currentText() != m_shownBrand)
        AddBrandIfNew();
    const QString brand = cmbLockBrand->currentText();
    PinSizeChange change;
    {
        WaitCursor wait;
        change = PinSizeTableService::save(*shared.KeySystemDB, brand, typedSizes());
    }
    // On failure the window stays open with the typed sizes, so the operator can correct them and
    // save again.
    if (!change.done) {
        Messages::show(change.message);
        return;
    }
    // After a successful save, the saved brand becomes the shared one and the list is rebuilt, so
    // a new name appears in it.
    shared.CurrentLockBrand = brand;
    fillBrandList();
    showSizesOf(brand, false);
    WindowRegistry::instance().hide(objectName());
}

// Needs the same permission and open database as Save, and refuses a brand with no stored row.
void frmManufacturer::DeleteBrand() {
    SharedState& shared = Shared();
    if (!shared.PermCreateSystem || !shared.KeySystemDB) {
        WaitCursor::restoreNormal();
        return;
    }
    Database& db = *shared.KeySystemDB;
    const QString brand = cmbLockBrand->currentText();
    if (!PinSizeTableService::sizesOf(db, brand).found) {
        Messages::show(QStringLiteral("No pin sizes are stored for %1.").arg(brand));
        return;
    }
    QString question;
    const QStringList systems = PinSizeTableService::systemsUsing(db, brand);
    // The question names each system that uses the brand, one per line, before asking whether to
    // delete.
    if (!systems.isEmpty()) {
        question =
            QStringLiteral("%1 is the lock brand of these key systems:\n\n%2\n\nTheir pinning charts will show no "
                           "pin sizes once it is deleted.\n\n")
                .arg(brand, systems.join(QLatin1Char('\n')));
    }
    question += QStringLiteral("Delete the pin sizes of %1?").arg(brand);
    if (Messages::askBeforeDeleting(question, QString(), Messages::Icon::Question) != Messages::Answer::Yes)
        return;
    PinSizeChange change;
    {
        WaitCursor wait;
        change = PinSizeTableService::remove(db, brand);
    }
    if (!change.done) {
        Messages::show(change.message);
        return;
    }
    // After a successful delete the window is unloaded, not only hidden.
    WindowRegistry::instance().unload(objectName());
}

void frmManufacturer::cmdHelp_Click() {
    // Help opens through the main page's help, whose Help button then carries this window's topic.
    if (QWidget* mainPage = WindowRegistry::instance().window(QStringLiteral("frmMain"))) {
        if (auto* mainHelp = mainPage->findChild<QWidget*>(QStringLiteral("cmdHelp")))
            HelpAccess::setContext(mainHelp, MainPageHelpContext);
    }
    HelpAccess::showContents();
    WaitCursor::restoreNormal();
}

// Example: tabbing out gives Qt::TabFocusReason, so the brand is taken and may be added; clicking
// another application gives Qt::ActiveWindowFocusReason, so the brand is only taken. The event
// always goes on to the base class.
bool frmManufacturer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbLockBrand && event->type() == QEvent::FocusOut) {
        // Opening the brand list moves the focus into the list: that is not leaving the field. Another window
        // taking the focus takes the brand, but adds none: the operator has not moved on within this window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason)
            leaveBrandField(reason != Qt::ActiveWindowFocusReason);
    }
    return RegisteredWindow::eventFilter(watched, event);
}

// Enter moves down the bottom boxes, on to the top boxes and from the last of them to Save.
void frmManufacturer::sizeEntered(QLineEdit* box) {
    // A box that is none of the twenty moves the focus nowhere.
    for (int pin = 0; pin < 10; ++pin) {
        if (box == txtBottom[pin]) {
            (pin < 9 ? txtBottom[pin + 1] : txtTop[0])->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (box == txtTop[pin]) {
            if (pin < 9)
                txtTop[pin + 1]->setFocus(Qt::OtherFocusReason);
            else
                cmdRecord->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// A "." typed after two or three characters ends the size like Enter and is taken back; from the last top box the
// focus goes round to the first bottom box. A "." at the start stays (".145").
void frmManufacturer::sizeEdited(QLineEdit* box) {
    QString text = box->text();
    // Example: typing "145." leaves "145" and moves on like Enter; "1." is shorter than three
    // characters and stays as typed.
    if (text.size() < 3 || !text.endsWith(QLatin1Char('.')))
        return;
    text.chop(1);
    box->setText(text);
    if (box == txtTop[9])
        txtBottom[0]->setFocus(Qt::OtherFocusReason);
    else
        sizeEntered(box);
}
