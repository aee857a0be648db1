/*
 * Runs the pinning chart window over a PinningPicker. readKeys loads the open system's keyable
 * patterns into the picker, and FillAvailableList shows them filtered by txtSearch. The add and
 * remove buttons and double clicks change the picker's choice, which showPrintList mirrors on the
 * right. Print passes the choice in adding order to PrintChosenPinning. Each list line stores its
 * key ID as stored under StoredIdentityRole, and m_shown maps the left list's rows to picker
 * indexes, so both lists act on keys rather than on their shown text.
 */
#include "charts/frmPrintPinning.h"

#include "common/DataChanges.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/SystemSwitch.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ListHelpContext = 500;
constexpr int ButtonHelpContext = 300;

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QListWidget* newList(QWidget* parent, const QString& name, int columns) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setUniformItemSizes(true);
    QFont font(ReportFont);
    font.setStyleHint(QFont::Monospace);
    list->setFont(font);
    // Sized for `columns` characters of a wide glyph plus 30 pixels, in the monospace report font,
    // so fixed-width entries fit without cutting.
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QString(columns, QLatin1Char('W'))) + 30);
    // Eighteen lines tall at the least.
    list->setMinimumHeight(list->fontMetrics().height() * 18);
    return list;
}

} // namespace

frmPrintPinning::frmPrintPinning() {
    setWindowTitle(QStringLiteral("Keyloom II - Print Pinning Chart"));
    Label1 = new QLabel(QStringLiteral("All Keyable Patterns with Labels"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Print Pinning"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lstAllKeys = newList(this, QStringLiteral("lstAllKeys"), 32);
    lstPrintKeys = newList(this, QStringLiteral("lstPrintKeys"), 12);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdAddTo = newButton(this, QStringLiteral("cmdAddTo"), QStringLiteral("&Add To >"));
    cmdAddAll = newButton(this, QStringLiteral("cmdAddAll"), QStringLiteral("Add A&ll >>"));
    cmdRemove = newButton(this, QStringLiteral("cmdRemove"), QStringLiteral("< &Remove"));
    cmdPrint = newButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdCancel = newButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Done"));
    cmdHelp = newButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    picCY = new QLabel(this);
    picCY->setObjectName(QStringLiteral("picCY"));
    picCY->setPixmap(QPixmap::fromImage(DefaultReportLogo()));

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(txtSearch);
    left->addWidget(lstAllKeys, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (QPushButton* button : {cmdAddTo, cmdAddAll, cmdRemove})
        middle->addWidget(button);
    middle->addStretch(1);
    middle->addWidget(picCY, 0, Qt::AlignHCenter);
    auto* right = new QVBoxLayout;
    right->addWidget(Label2);
    right->addWidget(lstPrintKeys, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 3);
    lists->addLayout(middle);
    lists->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(lists, 1);
    page->addLayout(buttons);

    // Each change of the search text refills the left list at once; the choice on the right is not
    // touched.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmPrintPinning::FillAvailableList);
    connect(cmdAddTo, &QPushButton::clicked, this, &frmPrintPinning::AddSelectedToPrintList);
    connect(lstAllKeys, &QListWidget::itemDoubleClicked, this, &frmPrintPinning::AddSelectedToPrintList);
    connect(cmdAddAll, &QPushButton::clicked, this, &frmPrintPinning::cmdAddAll_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmPrintPinning::cmdRemove_Click);
    connect(lstPrintKeys, &QListWidget::itemDoubleClicked, this, &frmPrintPinning::cmdRemove_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintPinning::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrintPinning::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmPrintPinning::cmdHelp_Click);
    // Key records changed for system 0 or for the open system trigger refreshKeys, which reads
    // again only if the generation moved since the last read.
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, [this](ChangedRows rows, int system) {
        if (rows.testFlag(ChangedRow::KeyRecords) && (system == 0 || system == Shared().CurrentSystemID))
            refreshKeys();
    });
    // Runs readKeys again when ReadAgain asks for it.
    m_reads.watch(this, [this] { readKeys(); });
    // The window closes when the open system changes.
    CloseOnSystemSwitch(this);
}

void frmPrintPinning::Form_Load() {
    const SharedState& shared = Shared();
    picCY->setPixmap(QPixmap::fromImage(ReportLogo(shared.LogoPath)));
    HelpAccess::setContext(this, ListHelpContext);
    HelpAccess::setContext(lstAllKeys, ListHelpContext);
    HelpAccess::setContext(lstPrintKeys, ListHelpContext);
    PlaceOnFreeScreen(this, 4);
    // Remove and Print stay disabled until something is added.
    enableChoiceButtons(false);
    readKeys();
}

void frmPrintPinning::Form_Activate() {
    // Keys the file refused as the window opened are read when the user comes back to it; keys named or renamed
    // meanwhile on the main page show up on the left. The choice stays as it is.
    if (m_reads.due())
        readKeys();
    else if (!m_reads.pending())
        refreshKeys();
}

void frmPrintPinning::refreshKeys() {
    // Compares the generation recorded by the last successful read with the current one, so
    // repeated change signals cause one read per change of generation.
    if (m_keysRead != DataChanges::generation(ChangedRow::KeyRecords))
        readKeys();
}

void frmPrintPinning::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

void frmPrintPinning::readKeys() {
    SharedState& shared = Shared();
    // Without the report right or an open key-system file, the keys are not read and the lists
    // keep what they hold.
    if (!shared.PermRunReports || !shared.KeySystemDB) {
        WaitCursor::restoreNormal();
        return;
    }
    WaitCursor wait;
    const ReadAgain::Filling filling(m_reads);
    // The generation is taken before the read, so key rows changed during the read leave
    // m_keysRead behind and cause a further read later.
    const quint64 generation = DataChanges::generation(ChangedRow::KeyRecords);
    PickableKeysRead read = ReadPickableKeys(*shared.KeySystemDB, shared.CurrentSystemID);
    // On a failed read the picker, m_keysRead and the lists keep their previous contents.
    if (!m_reads.ok(read.ok, read.error, this))
        return;
    m_keysRead = generation;
    // Replaces the keys but not the choice made so far, then refills the left list so m_shown
    // matches the new keys.
    m_picker.setKeys(std::move(read.keys), shared.NumPins);
    FillAvailableList();
}

void frmPrintPinning::FillAvailableList() {
    WaitCursor wait;
    // m_shown must be refreshed together with the list, since AddSelectedToPrintList maps the
    // list's row through it.
    m_shown = m_picker.available(txtSearch->text());
    // Updates are paused while the list is rebuilt and resumed after the last item.
    lstAllKeys->setUpdatesEnabled(false);
    lstAllKeys->clear();
    // Each line carries its key ID as stored: Add To takes the key of the line's row, never one found by its text.
    for (int index : m_shown) {
        const PickableKey& key = m_picker.keys()[size_t(index)];
        auto* item = new QListWidgetItem(key.entry);
        item->setData(StoredIdentityRole, key.label);
        lstAllKeys->addItem(item);
    }
    lstAllKeys->setUpdatesEnabled(true);
}

void frmPrintPinning::enableChoiceButtons(bool enabled) {
    cmdRemove->setEnabled(enabled);
    cmdPrint->setEnabled(enabled);
}

void frmPrintPinning::showPrintList() {
    lstPrintKeys->setUpdatesEnabled(false);
    lstPrintKeys->clear();
    // Each chosen key ID as names are shown, carrying the key ID as stored, by which Remove drops it.
    for (const QString& label : m_picker.sortedLabels()) {
        // Pads the shown name to the stored label's length.
        auto* item = new QListWidgetItem(ShownName(label).text().leftJustified(label.size()));
        item->setData(StoredIdentityRole, label);
        lstPrintKeys->addItem(item);
    }
    lstPrintKeys->setUpdatesEnabled(true);
}

void frmPrintPinning::AddSelectedToPrintList() {
    // Remove and Print are enabled on any add attempt, before the row is checked.
    enableChoiceButtons(true);
    const int row = lstAllKeys->currentRow();
    // A row outside m_shown or a current item that is not selected adds nothing.
    if (row < 0 || row >= int(m_shown.size()) || !lstAllKeys->currentItem()->isSelected())
        return;
    // The print list is redrawn only when the picker took a new key; re-adding a chosen key
    // changes nothing.
    if (m_picker.add(m_shown[size_t(row)]))
        showPrintList();
    WaitCursor::restoreNormal();
}

void frmPrintPinning::cmdAddAll_Click() {
    enableChoiceButtons(true);
    m_picker.addAll();
    showPrintList();
}

void frmPrintPinning::cmdRemove_Click() {
    WaitCursor wait;
    QListWidgetItem* item = lstPrintKeys->currentItem();
    // Beeps when the print list is empty or no line is selected.
    if (lstPrintKeys->count() == 0 || !item || !item->isSelected()) {
        QApplication::beep();
    } else {
        // The picker drops the key by its stored key ID, and the item is deleted from the list
        // rather than redrawing the whole list.
        m_picker.remove(StoredIdentityOf(item).toString());
        delete lstPrintKeys->takeItem(lstPrintKeys->row(item));
        lstPrintKeys->setCurrentRow(-1); // nothing is selected afterwards: a second Remove takes no other key
    }
    // When the last key is removed, Remove and Print are disabled again.
    if (lstPrintKeys->count() == 0)
        enableChoiceButtons(false);
}

void frmPrintPinning::cmdPrint_Click() {
    // Prints the choice in adding order, with the logo the window currently shows.
    PrintChosenPinning(m_picker.chosen(), picCY->pixmap().toImage());
}

void frmPrintPinning::cmdCancel_Click() {
    // Closes the window through the registry under its object name; Form_Unload then returns to
    // the main page.
    WindowRegistry::instance().unload(objectName());
}

void frmPrintPinning::cmdHelp_Click() {
    HelpAccess::showTopic(ButtonHelpContext);
    WaitCursor::restoreNormal();
}
