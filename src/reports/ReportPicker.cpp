/*
 * Runs one window for each of the six report pickers: a searchable left list of what can be
 * printed, a print list the user fills from it, and Print, which reads the rows for the chosen
 * entries and prints the report. The window keeps the lines shown in m_shown and the print list in
 * m_printList, each widget row matching the entry at the same index, and picks entries by row,
 * never by text. Source rows are read in readSource and read again only when DataChanges reports a
 * new generation of the tables the picker uses. PickerLists decides which lines and entries exist;
 * this code handles widgets, help contexts, reads and printing.
 */
#include "reports/ReportPicker.h"

#include "common/DataChanges.h"
#include "common/SharedState.h"
#include "design/WindowImagePrint.h"
#include "platform/HelpAccess.h"
#include "platform/ListLine.h"
#include "platform/Messages.h"
#include "platform/PagePrinter.h"
#include "platform/ScreenTwips.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "reports/DoorChartByHardware.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"
#include "reports/KeyIssueChartRows.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/SystemSwitch.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// What tells the six pickers apart.
struct PickerForm {
    const char* name;
    const char* caption;
    // Client size in twips, turned into pixels by buildLayout.
    int widthTwips;
    int heightTwips;
    const char* leftListName;
    const char* leftCaption;
    const char* printListName;
    // Help contexts given to HelpAccess in Form_Load for the window, its lists, the buttons and
    // the Help button.
    int windowContext;
    int listContext;
    int buttonContext; // buttons other than Help; 0: the window's
    int helpContext;   // the Help button
};

const PickerForm& formOf(PickerKind kind) {
    static const PickerForm forms[] = {
        {"frmPrintHardware", "Keyloom II - Print Hardware for Doors", 8205, 3915, "lstAllHardware",
         "All Hardware Types", "lstPrintHardware", 500, 500, 160, 160},
        {"frmKeysbyUsers", "Keyloom II - Key List by User", 5925, 3930, "lstAllUsers", "All Key Users", "lstPrintUsers",
         280, 280, 0, 280},
        {"frmKeysbyDepartment", "Keyloom II - Key List by Department", 5895, 3930, "lstAllDepartments",
         "All Departments", "lstPrintDepartments", 500, 500, 0, 285},
        {"frmDoorsList", "Print Doors by Key ID", 5100, 4440, "lstAllKeys", "All Key Patterns with Labels",
         "lstPrintKeys", 500, 85, 85, 500},
        {"frmUKDoorsList", "Print UnKeyed Doors by Key ID", 5070, 3945, "lstAllKeys", "All Change Keys with Labels",
         "lstPrintKeys", 500, 85, 85, 500},
        {"frmPrintKeyPages", "Keyloom II - Print Key Issue Charts", 5070, 3915, "lstAllKeys",
         "All Key Patterns with Labels", "lstPrintKeys", 500, 500, 160, 160},
    };
    // Indexing by the enum's value needs the rows above in PickerKind order: Hardware, KeyUsers,
    // Departments, DoorsByKey, UnkeyedDoors, KeyIssueChart.
    return forms[static_cast<int>(kind)];
}

QLabel* newLabel(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QListWidget* newList(QWidget* parent, const QString& name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(QFont(QStringLiteral("Courier New"), 9));
    return list;
}

QListWidget* newWorkList(QWidget* parent, const QString& name) {
    QListWidget* list = newList(parent, name);
    list->hide();
    return list;
}

bool isKeyPicker(PickerKind kind) {
    return kind == PickerKind::DoorsByKey || kind == PickerKind::UnkeyedDoors || kind == PickerKind::KeyIssueChart;
}

bool isDoorList(PickerKind kind) {
    return kind == PickerKind::DoorsByKey || kind == PickerKind::UnkeyedDoors;
}

// Adds the lines at the end of the list at once. The window keeps each line's entry (with its stored identity) at the
// line's row, in the list it fills the lines from: a line is one text of a long list, and what it stands for is read
// from that entry.
void addPickerLines(QListWidget* list, const QList<PickerLine>& lines) {
    QStringList shown;
    shown.reserve(lines.size());
    for (const PickerLine& line : lines)
        shown << line.text;
    list->addItems(shown);
}

// The entry of the list's selected line: the entry kept at its row, which carries the stored identity of what the
// line shows; none without a selected line.
const PickerLine* pickedLine(const QListWidget* list, const QList<PickerLine>& entries) {
    const QListWidgetItem* item = list->currentItem();
    const int row = list->currentRow();
    // Any row that does not match its kept entry by text returns none rather than another line's
    // entry.
    if (!item || !item->isSelected() || row < 0 || row >= entries.size() || item->text() != entries[row].text)
        return nullptr;
    return &entries[row];
}

} // namespace

QString PickerWindowName(PickerKind kind) {
    return QLatin1String(formOf(kind).name);
}

ReportPicker::ReportPicker(PickerKind kind) : m_kind(kind) {
    setWindowTitle(QLatin1String(formOf(kind).caption));
    buildLayout();
    connect(txtSearch, &QLineEdit::textChanged, this, &ReportPicker::FillAvailableList);
    // Double-clicking a left line adds it and double-clicking a print line removes it, as Add To
    // and Remove do.
    connect(leftList, &QListWidget::itemDoubleClicked, this, &ReportPicker::AddSelectedToPrintList);
    connect(printList, &QListWidget::itemDoubleClicked, this, &ReportPicker::RemoveFromPrintList);
    connect(cmdAddTo, &QPushButton::clicked, this, &ReportPicker::AddSelectedToPrintList);
    connect(cmdAddAll, &QPushButton::clicked, this, &ReportPicker::cmdAddAll_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &ReportPicker::RemoveFromPrintList);
    connect(cmdPrint, &QPushButton::clicked, this, &ReportPicker::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &ReportPicker::cmdHelp_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ReportPicker::cmdCancel_Click);
    // Only the hardware picker updates its count labels as the left selection moves.
    if (m_kind == PickerKind::Hardware)
        connect(leftList, &QListWidget::currentRowChanged, this, &ReportPicker::ShowHardwareCount);
    // Rows given or changed in another window while the picker is open show up in its list.
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, [this](ChangedRows, int system) {
        // Only changes for this system or for system 0, and only when this picker's tables changed
        // since its last read, refill the list.
        if ((system == 0 || system == Shared().CurrentSystemID) && m_sourceRead != sourceGeneration())
            FillAvailableList();
    });
    CloseOnSystemSwitch(this);
}

quint64 ReportPicker::sourceGeneration() const {
    switch (m_kind) {
    case PickerKind::Hardware:
        // A change in either table's generation changes the sum, so one number tracks both tables.
        return DataChanges::generation(ChangedRow::Doors) + DataChanges::generation(ChangedRow::Hardware);
    case PickerKind::KeyUsers:
        return DataChanges::generation(ChangedRow::KeyUsers);
    case PickerKind::Departments:
        return DataChanges::generation(ChangedRow::Departments);
    default:
        return DataChanges::generation(ChangedRow::KeyRecords);
    }
}

void ReportPicker::buildLayout() {
    const PickerForm& form = formOf(m_kind);
    Label1 = newLabel(this, QStringLiteral("Label1"), QLatin1String(form.leftCaption));
    Label2 = newLabel(this, QStringLiteral("Label2"), QStringLiteral("Print Chart"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    leftList = newList(this, QLatin1String(form.leftListName));
    printList = newList(this, QLatin1String(form.printListName));
    // Hidden work lists; only the door-list pickers make lstSubs and lstActiveDoors.
    lstPrint = newWorkList(this, QStringLiteral("lstPrint"));
    if (isDoorList(m_kind)) {
        lstSubs = newWorkList(this, QStringLiteral("lstSubs"));
        lstActiveDoors = newWorkList(this, QStringLiteral("lstActiveDoors"));
    }
    cmdAddAll = newButton(this, QStringLiteral("cmdAddAll"), QStringLiteral("Add A&ll >>"));
    cmdAddTo = newButton(this, QStringLiteral("cmdAddTo"), QStringLiteral("&Add To >"));
    cmdRemove = newButton(this, QStringLiteral("cmdRemove"), QStringLiteral("< &Remove"));
    cmdHelp = newButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    cmdPrint = newButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdCancel = newButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Done"));
    picCY = newLabel(this, QStringLiteral("picCY"));
    picCY->hide();

    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(txtSearch, 1, 0);
    lists->addWidget(leftList, 2, 0);
    lists->addWidget(Label2, 1, 1, Qt::AlignBottom);
    lists->addWidget(printList, 2, 1);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 2);
    lists->setRowStretch(2, 1);

    auto* buttons = new QGridLayout;
    const QList<QPushButton*> firstRow{cmdAddAll, cmdAddTo, cmdRemove};
    const QList<QPushButton*> secondRow{cmdHelp, cmdPrint, cmdCancel};
    for (int i = 0; i < 3; ++i) {
        buttons->addWidget(firstRow[i], 0, i);
        buttons->addWidget(secondRow[i], 1, i);
    }
    // Only the hardware picker has the count labels, beside the buttons across both rows;
    // lblNumber stays null for the others, which ShowHardwareCount checks.
    if (m_kind == PickerKind::Hardware) {
        lblNumber = newLabel(this, QStringLiteral("lblNumber"), QStringLiteral("There are n "));
        lblType = newLabel(this, QStringLiteral("lblType"));
        Label3 = newLabel(this, QStringLiteral("Label3"), QStringLiteral("in this system."));
        auto* counts = new QVBoxLayout;
        counts->setSpacing(0);
        for (QLabel* label : {lblNumber, lblType, Label3})
            counts->addWidget(label);
        buttons->addLayout(counts, 0, 3, 2, 1);
        buttons->setColumnStretch(3, 1);
    }

    auto* page = new QVBoxLayout(this);
    page->addLayout(lists, 1);
    page->addLayout(buttons);
    if (isDoorList(m_kind)) {
        lblNote =
            newLabel(this, QStringLiteral("lblNote"),
                     m_kind == PickerKind::DoorsByKey
                         ? QStringLiteral("NOTE: When choosing Master Level Keys to print a doors list for the "
                                          "processing method will take a few minutes, depending on your "
                                          "computer's over all speed. Do not Panic!  * indicate cross-keyed doors")
                         : QStringLiteral("A * indicates a door which is cross-keyed."));
        lblNote->setWordWrap(true);
        page->addWidget(lblNote);
        cmdCancel->setToolTip(QStringLiteral("Returns to Main Page."));
        cmdPrint->setToolTip(QStringLiteral("Prints all Doors for the listed keys."));
        cmdRemove->setToolTip(QStringLiteral("Removes the selected key."));
        cmdAddAll->setToolTip(QStringLiteral("Adds all Keys to Print List."));
        cmdAddTo->setToolTip(QStringLiteral("Adds the selected Key to the Print List."));
    }
    // The form's size in twips sets the minimum client size, raised to the layout's own minimum so
    // no widget is squeezed.
    const QSize clientArea(form.widthTwips / TwipsPerPixel, form.heightTwips / TwipsPerPixel);
    setMinimumSize(clientArea.expandedTo(minimumSizeHint()));
    resize(minimumSize());
}

bool ReportPicker::usesHourglass() const {
    // The hardware and key issue chart pickers show a wait cursor during loads and list actions;
    // FillAvailableList restores the normal cursor for them.
    return m_kind == PickerKind::Hardware || m_kind == PickerKind::KeyIssueChart;
}

void ReportPicker::loadLogo() {
    // The logo is kept for the printed reports, as readReport puts it into the context, and shown
    // on the hidden picCY.
    m_logo = ReportLogo(Shared().LogoPath);
    picCY->setPixmap(QPixmap::fromImage(m_logo));
}

void ReportPicker::Form_Load() {
    const PickerForm& form = formOf(m_kind);
    std::optional<WaitCursor> wait;
    // The optional cursor lasts until the load returns.
    if (usesHourglass())
        wait.emplace();
    loadLogo();
    HelpAccess::setContext(this, form.windowContext);
    // The hidden lstPrint shares the visible lists' help context.
    for (QWidget* list :
         {static_cast<QWidget*>(leftList), static_cast<QWidget*>(printList), static_cast<QWidget*>(lstPrint)})
        HelpAccess::setContext(list, form.listContext);
    if (form.buttonContext != 0) {
        for (QWidget* button : {cmdAddTo, cmdAddAll, cmdRemove, cmdPrint, cmdCancel})
            HelpAccess::setContext(button, form.buttonContext);
    }
    HelpAccess::setContext(cmdHelp, form.helpContext);
    PlaceOnFreeScreen(this, 4);
    // Remove and Print start disabled until the print list gets an entry.
    enablePrinting(false);
    // A failed read leaves the left list empty.
    if (!readSource())
        return;
    FillAvailableList();
}

bool ReportPicker::readSource() {
    SharedState& shared = Shared();
    m_source = PickerSource();
    m_available.clear();
    // The generation is recorded before reading, so a change arriving after this point shows as
    // new and reads again.
    m_sourceRead = sourceGeneration();
    if (!shared.KeySystemDB)
        return false;
    Database& db = *shared.KeySystemDB;
    const int system = shared.CurrentSystemID;
    QString error;
    bool ok = true;
    // Rows are moved in even when a read fails; the error of the last failing read is the one
    // reported.
    auto take = [&](auto read, auto& into) {
        if (!read.ok) {
            ok = false;
            error = read.error;
        }
        into = std::move(read.rows);
    };
    switch (m_kind) {
    case PickerKind::Hardware:
        take(ReopenDoors(shared), m_source.doors);
        break;
    case PickerKind::KeyUsers:
        take(ReadReportKeyUsers(db, system), m_source.keyUsers);
        // Key users and departments reopen the shared issued-unit slot ordered by UserID.
        ok = ok && ReopenIssuedUnitSlot(shared, QStringLiteral("UserID"), &error);
        break;
    case PickerKind::Departments:
        take(ReadReportDepartments(db, system), m_source.departments);
        ok = ok && ReopenIssuedUnitSlot(shared, QStringLiteral("UserID"), &error);
        break;
    default: {
        take(ReadPickerKeys(db, system), m_source.keys);
        // The key issue chart orders issued units by KeyID alone; the door lists by KeyID, then
        // UnitID.
        const QString order =
            m_kind == PickerKind::KeyIssueChart ? QStringLiteral("KeyID") : QStringLiteral("KeyID, UnitID");
        ok = ok && ReopenIssuedUnitSlot(shared, order, &error);
        break;
    }
    }
    // Rows that could not be read are read again when the window is next activated.
    if (!ok) {
        m_reads.ok(false,
                   Database::failureText(db.lastFault(), db.path(),
                                         QStringLiteral("The key-system file could not be read"), error),
                   this);
        Shared().MsgAnswerText = QStringLiteral("1");
    }
    // Lines are built only from a full read, so a partial read shows an empty list.
    if (ok)
        m_available = AvailableLines(m_kind, m_source);
    return ok;
}

void ReportPicker::Form_Activate() {
    // Reads again only when the earlier read is due again, and refills only if this read succeeds.
    if (m_reads.due() && readSource())
        FillAvailableList();
}

void ReportPicker::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

void ReportPicker::FillAvailableList() {
    // The rows are read again only when another window changed them since; a keystroke only narrows the list.
    QString chosen;
    if (m_sourceRead != sourceGeneration()) {
        // The picked line's identity is kept across the reread so the same line can be selected
        // again after the list is rebuilt and resorted.
        if (const PickerLine* line = pickedLine(leftList, m_shown))
            chosen = line->identity;
        readSource();
    }
    // A keystroke comes here too and only filters m_available again.
    m_shown = SearchedLines(m_kind, m_available, txtSearch->text());
    // Updates are held while the list is cleared and refilled in one go.
    leftList->setUpdatesEnabled(false);
    leftList->clear();
    addPickerLines(leftList, m_shown);
    for (int i = 0; !chosen.isEmpty() && i < m_shown.size(); ++i) {
        if (m_shown[i].identity == chosen) {
            leftList->setCurrentRow(i);
            break;
        }
    }
    leftList->setUpdatesEnabled(true);
    if (usesHourglass())
        WaitCursor::restoreNormal();
}

void ReportPicker::AddSelectedToPrintList() {
    std::optional<WaitCursor> wait;
    if (usesHourglass())
        wait.emplace();
    // Key users and key pickers enable Remove and Print on any Add To, even when nothing gets
    // added.
    if (m_kind == PickerKind::KeyUsers || isKeyPicker(m_kind))
        enablePrinting(true);
    // The line picked is the entry its item carries, found by its stored identity, never by what it shows.
    if (const PickerLine* line = pickedLine(leftList, m_shown)) {
        const std::optional<PickerLine> entry = PrintEntryFor(m_kind, *line);
        // A line with no print entry, or one the print list already holds, is skipped.
        if (entry && !HoldsEntry(m_kind, m_printList, *entry))
            addEntry(*entry);
    }
    // Hardware and departments enable printing only while the print list has entries.
    if (m_kind == PickerKind::Hardware || m_kind == PickerKind::Departments)
        enablePrinting(!m_printList.isEmpty());
}

void ReportPicker::addEntry(const PickerLine& entry) {
    // Inserting at the same index in m_printList and the widget keeps row and entry in step, which
    // pickedLine relies on.
    const int at = SortedPosition(m_printList, entry.text);
    m_printList.insert(at, entry);
    printList->insertItem(at, entry.text);
}

void ReportPicker::cmdAddAll_Click() {
    std::optional<WaitCursor> wait;
    if (usesHourglass())
        wait.emplace();
    // Add All replaces the print list rather than merging, and ignores the search.
    m_printList = AllPrintEntries(m_kind, m_source);
    showPrintList();
    // Departments may end with no entries, so printing follows the list; the other pickers enable
    // printing at once.
    if (m_kind == PickerKind::Departments)
        enablePrinting(!m_printList.isEmpty());
    else
        enablePrinting(true);
}

void ReportPicker::showPrintList() {
    printList->setUpdatesEnabled(false);
    printList->clear();
    addPickerLines(printList, m_printList);
    printList->setUpdatesEnabled(true);
}

void ReportPicker::RemoveFromPrintList() {
    std::optional<WaitCursor> wait;
    if (usesHourglass())
        wait.emplace();
    const PickerLine* entry = pickedLine(printList, m_printList);
    if (entry) {
        // Widget row and entry index agree, so both are removed at the same row.
        const int row = printList->currentRow();
        m_printList.removeAt(row);
        delete printList->takeItem(row);
    } else {
        // With nothing selected, or a row not matching its entry, only a beep.
        QApplication::beep();
    }
    if (m_printList.isEmpty())
        enablePrinting(false);
}

void ReportPicker::enablePrinting(bool on) {
    cmdRemove->setEnabled(on);
    cmdPrint->setEnabled(on);
}

void ReportPicker::ShowHardwareCount() {
    if (!lblNumber)
        return;
    const int row = leftList->currentRow();
    // A row outside m_shown, such as -1 when the list is cleared, leaves the labels as they are.
    if (row < 0 || row >= m_shown.size())
        return;
    const QString type = m_shown[row].identity;
    // The doors of the hardware type as stored: a type that reads like it is another type.
    const HardwareCount count = CountOfHardware(m_source.doors, type);
    lblNumber->setText(count.number);
    lblType->setText(count.type);
    Label3->setText(QStringLiteral("in this system."));
}

void ReportPicker::cmdHelp_Click() {
    std::optional<WaitCursor> wait;
    if (usesHourglass())
        wait.emplace();
    HelpAccess::showTopic(formOf(m_kind).helpContext);
}

void ReportPicker::cmdCancel_Click() {
    ReturnToMainPage();
    WindowRegistry::instance().unload(objectName());
}

bool ReportPicker::readReport(PickerReport& report, QString& error) {
    SharedState& shared = Shared();
    if (!shared.KeySystemDB) {
        error = QStringLiteral("No key-system file is open.");
        return false;
    }
    Database& db = *shared.KeySystemDB;
    const int system = shared.CurrentSystemID;
    ReportContext context = ReadReportContext();
    context.logo = m_logo;
    // The report reads by the stored identities, never by the shown texts.
    QStringList entries;
    for (const PickerLine& entry : m_printList)
        entries << entry.identity;
    // Keeps only the first error but still returns the rows, so every read runs and the report is
    // refused if any failed.
    auto rows = [&](auto read) {
        if (!read.ok && error.isEmpty())
            error = read.error;
        return std::move(read.rows);
    };
    switch (m_kind) {
    case PickerKind::Hardware:
        report.hardware = {entries, rows(ReopenDoors(shared)), context};
        break;
    case PickerKind::KeyUsers:
        for (const PickerLine& entry : m_printList)
            report.users.users << ChosenKeyUser{entry.text, entry.identity, entry.fields};
        report.users.issued = rows(ReopenIssuedUnits(shared, QStringLiteral("UserID")));
        report.users.keys = rows(ReadReportKeys(db, system));
        report.users.context = context;
        break;
    case PickerKind::Departments:
        report.departments.departments = entries;
        report.departments.keyUsers = rows(ReadReportKeyUsers(db, system));
        report.departments.issued = rows(ReopenIssuedUnits(shared, QStringLiteral("UserID")));
        report.departments.keys = rows(ReadReportKeys(db, system));
        report.departments.context = context;
        break;
    case PickerKind::KeyIssueChart:
        report.chart.entries = entries;
        report.chart.context = context;
        // The chart read sets `error` itself and fills report.chart directly.
        ReadKeyIssueChartRows(shared, report.chart, &error);
        break;
    default:
        // Door lists store the context's top master tag in the shared MasterCuts before their rows
        // are read.
        shared.MasterCuts = context.topMasterTag;
        report.doors.entries = entries;
        report.doors.keys = rows(ReadReportKeys(db, system));
        report.doors.registeredKeys = rows(ReadRegisteredKeys(db, system));
        report.doors.doors = rows(ReadReportDoors(db, system));
        report.doors.context = context;
        // Both door pickers use the same door report; unkeyedOnly tells them apart.
        report.doors.unkeyedOnly = m_kind == PickerKind::UnkeyedDoors;
        break;
    }
    return error.isEmpty();
}

void ReportPicker::printReport(PrintedPage& page, const PickerReport& report) const {
    // Each kind prints from its own part of PickerReport, the part readReport filled for the same
    // kind.
    switch (m_kind) {
    case PickerKind::Hardware:
        PrintDoorChart(page, report.hardware);
        break;
    case PickerKind::KeyUsers:
        PrintKeyIssueByUser(page, report.users);
        break;
    case PickerKind::Departments:
        PrintKeyIssueByDepartment(page, report.departments);
        break;
    case PickerKind::KeyIssueChart:
        PrintKeyIssueChart(page, report.chart);
        break;
    default:
        PrintDoorsByKey(page, report.doors);
        break;
    }
}

void ReportPicker::cmdPrint_Click() {
    // Without report permission, or with an empty print list, Print does nothing.
    if (!Shared().PermRunReports || m_printList.isEmpty())
        return;
    WaitCursor wait;
    // The print target is opened before the read, so a read failure is reported through it.
    std::unique_ptr<PagePrinter> printer = WindowPrintTarget::open();
    PickerReport report;
    QString error;
    if (!readReport(report, error)) {
        ReportReadFailure(*printer, error);
        return;
    }
    // The door chart and the key issue chart ask for copies; each copy is a document of its own. Cancel prints
    // nothing.
    int copies = 1;
    if (m_kind == PickerKind::Hardware || m_kind == PickerKind::KeyIssueChart) {
        const PrinterChoice choice = AskPrinter(*printer);
        if (!choice.accepted)
            return;
        copies = choice.copies;
    }
    // One PrintedPage serves every copy; endDocument closes each copy as a document of its own,
    // and a failure skips the remaining copies.
    PrintedPage page(printer.get());
    for (int copy = 0; copy < copies; ++copy) {
        printReport(page, report);
        if (!page.endDocument()) {
            ReportPrintFailure(*printer);
            return;
        }
    }
}
