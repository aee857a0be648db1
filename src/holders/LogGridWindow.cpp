/*
 * Shows a unit log table in an editable grid bound to a LogTableModel, reading and sending through
 * LogGridStore, which keeps m_shown as the rows stored at the last read for a send to compare
 * with. The database and model are made once, at the first successful openLog(). reopen() sorts
 * and reads. A read the file refused is reported through m_reads and read again later through
 * readAgain(). Edits stay in the model until Update or Delete sends them, or until settleChanges()
 * sends or drops them before a Refresh or an unload.
 */
#include "holders/LogGridWindow.h"

#include "common/SharedState.h"
#include "holders/LogGridStore.h"
#include "holders/LogTableModel.h"
#include "platform/Database.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Prefix only for the row set's own read errors (dataError); command errors go out bare through
// commandError.
const QString DataErrorText = QStringLiteral("Data error event hit err:");

} // namespace

LogGridWindow::LogGridWindow(const QString& caption, const QString& table, int helpContext)
    : m_table(table), m_helpContext(helpContext) {
    setWindowTitle(caption);
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setMinimumSize(860, 300);
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdDataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDataGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    grdDataGrid->horizontalHeader()->setSectionsClickable(true);
    // Row height follows the font, plus 6 pixels.
    grdDataGrid->verticalHeader()->setDefaultSectionSize(grdDataGrid->fontMetrics().height() + 6);
    datPrimaryRS = new QLabel(QStringLiteral("Record: 0"), this);
    datPrimaryRS->setObjectName(QStringLiteral("datPrimaryRS"));
    datPrimaryRS->setFrameShape(QFrame::StyledPanel);
    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    cmdAdd = newButton(picButtons, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdUpdate = newButton(picButtons, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdDelete = newButton(picButtons, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdRefresh = newButton(picButtons, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    cmdClose = newButton(picButtons, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout(picButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : {cmdAdd, cmdUpdate, cmdDelete, cmdRefresh, cmdClose})
        buttons->addWidget(button);

    auto* page = new QVBoxLayout(this);
    page->addWidget(grdDataGrid, 1);
    page->addWidget(datPrimaryRS);
    page->addWidget(picButtons);
    resize(900, 420);

    connect(cmdAdd, &QPushButton::clicked, this, &LogGridWindow::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &LogGridWindow::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &LogGridWindow::cmdDelete_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &LogGridWindow::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &LogGridWindow::cmdClose_Click);
    connect(grdDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &LogGridWindow::grdDataGrid_HeadClick);
    // A log the file refused is read as soon as the user comes back to the window.
    m_reads.watch(this, [this] { readAgain(); });
}

void LogGridWindow::Form_Load() {
    HelpAccess::setContext(this, m_helpContext);
    PlaceOnFreeScreen(this, 4);
    openLog();
}

bool LogGridWindow::openLog() {
    const ReadAgain::Filling filling(m_reads);
    // The database is opened only once successfully; a failed open goes to m_reads.ok, which
    // returns false here, so no model is built until a later readAgain() succeeds.
    if (!m_db) {
        QString error;
        m_db = Database::open(Shared().KeySystemPath, &error);
        if (!m_reads.ok(m_db != nullptr, error, this))
            return false;
    }
    // The model is made once and deleted by the destructor. The currentChanged connection needs
    // the selection model that setModel creates, so it must follow setModel.
    if (!m_model) {
        m_model = new LogTableModel(m_db->connection(), m_table, Shared().CurrentSystemID, this);
        connect(m_model, &LogTableModel::dataError, this, &LogGridWindow::dataError);
        grdDataGrid->setModel(m_model);
        connect(grdDataGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &LogGridWindow::showRecordNumber);
    }
    // Passing false means unsent edits are not offered for sending here.
    if (!reopen(m_sortColumn, false))
        return false;
    arrangeColumns();
    return true;
}

void LogGridWindow::readAgain() {
    openLog();
    // The cursor returns to normal whether the read succeeded or not.
    WaitCursor::restoreNormal();
}

QString LogGridWindow::described(const QSqlError& error, const QString& whatFailed) const {
    // Before the database is open, messages name the configured key system path.
    return LogGridStore::Described(m_db ? m_db->path() : Shared().KeySystemPath, error, whatFailed);
}

// Hides SystemNumber, since every row belongs to the window's system. Moves the model's shown
// fields to the front in their listed order: with shownFields ["Date", "Report"], Date goes to
// visual place 0 and Report to 1. Fields the table lacks (fieldIndex -1) are skipped.
void LogGridWindow::arrangeColumns() {
    if (!m_model)
        return;
    QHeaderView* header = grdDataGrid->horizontalHeader();
    grdDataGrid->setColumnHidden(m_model->fieldIndex(QStringLiteral("SystemNumber")), true);
    const QStringList shown = m_model->shownFields();
    for (int place = 0; place < shown.size(); ++place) {
        const int column = m_model->fieldIndex(shown[place]);
        // A move shifts other sections' visual places, so each column's current visual index is
        // looked up again before it is moved.
        if (column >= 0)
            header->moveSection(header->visualIndex(column), place);
    }
    grdDataGrid->resizeColumnsToContents();
    // The report takes the room left.
    header->setSectionResizeMode(m_model->fieldIndex(QStringLiteral("Report")), QHeaderView::Stretch);
}

// While a refused read is pending, nothing else is read. When the read is not yet due, returning
// early keeps a normal reread from hiding it. Sort -1 also resets m_sortColumn, so a header sort
// lasts only until the next activation.
void LogGridWindow::Form_Activate() {
    // A log the file refused is read again, once the user has been told; otherwise each visit shows the log afresh,
    // in stored order, and changes not sent yet stay in the grid.
    if (m_reads.pending()) {
        if (m_reads.due())
            readAgain();
        return;
    }
    // A dirty model is not read again, because a fresh select would drop the unsent edits.
    if (m_model && !m_model->isDirty()) {
        const ReadAgain::Filling filling(m_reads);
        reopen(-1, false);
    }
}

// The model is detached and deleted before the grid, which is also a child of the window, so the
// grid never holds a model being destroyed.
LogGridWindow::~LogGridWindow() {
    grdDataGrid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void LogGridWindow::Form_Unload(bool& cancel) {
    if (m_model && !settleChanges()) {
        cancel = true;
        return;
    }
    ReturnToMainPage();
    WaitCursor::restoreNormal();
}

// True when the grid may be left or read again: nothing is dirty, the edits were dropped (no right
// to change, or No), or they were sent. False on Cancel, or when the send failed; sendChanges has
// already shown that message.
bool LogGridWindow::settleChanges() {
    if (!m_model || !m_model->isDirty())
        return true;
    // Without the right to change the log, changes typed into the grid are never sent.
    if (!mayChange()) {
        m_model->revertAll();
        return true;
    }
    const Messages::Answer answer =
        Messages::show(QStringLiteral("The grid holds changes that were not sent with Update. Send them now?"),
                       QString(), Messages::Buttons::YesNoCancel, Messages::Icon::Question);
    if (answer == Messages::Answer::Cancel)
        return false;
    if (answer == Messages::Answer::No) {
        m_model->revertAll();
        return true;
    }
    return sendChanges(-1, QStringLiteral("The changes could not be sent"));
}

// Every read goes through LogGridStore::Read, so m_shown always matches what the grid shows.
// `byCommand` picks the bare message form for a Refresh.
bool LogGridWindow::reopen(int sortColumn, bool ask, bool byCommand) {
    if (!m_model)
        return false;
    if (ask && !settleChanges())
        return false;
    WaitCursor wait;
    m_sortColumn = sortColumn;
    m_model->setSort(sortColumn, Qt::AscendingOrder);
    if (!selectAll()) {
        const QSqlError error = m_model->lastError();
        if (error.type() == QSqlError::NoError) {
            // The grid was read, the rows as stored were not: the log is read again when the user comes back.
            m_reads.ok(false, m_db->failureMessage(QStringLiteral("The log could not be read")), this);
            return false;
        }
        // The file refused the read (busy at another workstation, say): the log is read again when the user comes
        // back to the window. Other errors are the row set's own.
        const DataFault fault = Database::faultOf(error);
        if (fault != DataFault::None && fault != DataFault::Other) {
            m_reads.ok(false, described(error, QStringLiteral("The log could not be read")), this);
        } else if (byCommand) {
            commandError(error.text());
        } else {
            dataError(error.text());
        }
        return false;
    }
    // The row set opens on its first row, as it does at every reading.
    if (m_model->rowCount() > 0)
        grdDataGrid->setCurrentIndex(m_model->index(0, m_model->fieldIndex(QStringLiteral("Date"))));
    showRecordNumber();
    return true;
}

bool LogGridWindow::selectAll() {
    return LogGridStore::Read(*m_db, *m_model, m_shown);
}

// `removing` is -1 for no deletion. On failure the grid keeps what was typed, and the reason is
// shown bare.
bool LogGridWindow::sendChanges(int removing, const QString& whatFailed) {
    const LogGridStore::Sent sent = LogGridStore::Send(*m_db, *m_model, m_shown, removing, whatFailed);
    if (!sent.written)
        commandError(sent.message);
    return sent.written;
}

void LogGridWindow::dataError(const QString& description) {
    WaitCursor::restoreNormal();
    Messages::show(DataErrorText + description);
}

void LogGridWindow::commandError(const QString& description) {
    WaitCursor::restoreNormal();
    Messages::show(description);
}

// The right to add and edit program users also governs the log; without it, Add, Update and Delete
// do nothing and edits are dropped at settleChanges.
bool LogGridWindow::mayChange() {
    return Shared().PermAddEditProgramUsers;
}

void LogGridWindow::showRecordNumber() {
    const QModelIndex current = grdDataGrid->currentIndex();
    // The label is 1-based: current row 4 shows "Record: 5".
    datPrimaryRS->setText(QStringLiteral("Record: %1").arg(current.isValid() ? current.row() + 1 : 0));
}

void LogGridWindow::grdDataGrid_HeadClick(int column) {
    reopen(column);
}

void LogGridWindow::cmdAdd_Click() {
    if (!m_model || !mayChange())
        return;
    // The new row is appended at the end and is not written until Update. The current cell and
    // focus go to its Date so that typing starts editing there.
    const int row = m_model->rowCount();
    if (!m_model->insertRow(row)) {
        commandError(described(m_model->lastError(), QStringLiteral("No row could be added")));
        return;
    }
    const QModelIndex first = m_model->index(row, m_model->fieldIndex(QStringLiteral("Date")));
    grdDataGrid->setFocus(Qt::OtherFocusReason);
    grdDataGrid->setCurrentIndex(first);
    grdDataGrid->scrollTo(first);
}

void LogGridWindow::cmdUpdate_Click() {
    if (!m_model || !mayChange())
        return;
    WaitCursor wait;
    sendChanges(-1, QStringLiteral("The changes could not be sent"));
    showRecordNumber();
}

// The deletion is sent in the same transaction as any pending edits. Afterwards the cursor stays
// on the same row and column, or on the new last row: with 5 rows and row 4 deleted, it moves to
// row min(4, 3) = 3.
void LogGridWindow::cmdDelete_Click() {
    if (!m_model || !mayChange())
        return;
    const QModelIndex current = grdDataGrid->currentIndex();
    if (!current.isValid()) {
        commandError(QStringLiteral("No current record."));
        return;
    }
    const int row = current.row();
    const int column = current.column();
    if (!sendChanges(row, QStringLiteral("The row could not be deleted")))
        return;
    const int rows = m_model->rowCount();
    if (rows > 0)
        grdDataGrid->setCurrentIndex(m_model->index(std::min(row, rows - 1), column));
    showRecordNumber();
}

// With ask true, unsent edits are offered for sending before the file is read again.
void LogGridWindow::cmdRefresh_Click() {
    reopen(m_sortColumn, true, true);
}

// The window is closed through the registry under its object name.
void LogGridWindow::cmdClose_Click() {
    WindowRegistry::instance().unload(objectName());
}
