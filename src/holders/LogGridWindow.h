#pragma once

#include "common/ReadAgain.h"
#include "holders/LogGridStore.h"
#include "platform/Database.h"
#include "platform/WindowRegistry.h"

#include <memory>

class LogTableModel;
class QLabel;
class QSqlError;
class QPushButton;
class QTableView;

// A window that shows one unit log of the open key system (returned or lost keys) in a grid to browse, sort, edit,
// add to and delete from. It reads and writes the key-system file through a connection of its own; Update sends the
// grid's changes. Changes not sent yet are never dropped without a question. Closing it hands back to the main page.
class LogGridWindow : public RegisteredWindow {
    Q_OBJECT
public:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    QTableView* grdDataGrid = nullptr;
    QLabel* datPrimaryRS = nullptr; // the row set's caption: "Record: n"
    QWidget* picButtons = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;

    LogTableModel* model() const { return m_model; }

public slots:
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void grdDataGrid_HeadClick(int column);

protected:
    LogGridWindow(const QString& caption, const QString& table, int helpContext);
    // The grid's model goes before the connection it reads through.
    ~LogGridWindow() override;

private:
    // Opens the log on a connection of its own and reads it; false (having said so) when the file refused.
    bool openLog();
    // The log read after a read the file refused, when the user comes back to the window.
    void readAgain();
    // A failure of the file in the program's wording (a file busy at another workstation says so); other errors keep
    // their description.
    QString described(const QSqlError& error, const QString& whatFailed) const;
    // Reads the rows again in `sortColumn`'s order (-1: as stored) and makes the first row current; asks first when
    // changes are not sent yet. False when the operator keeps the changes (Cancel) or sending them failed. A failure
    // of a command (Refresh) shows its own description; one of the row set's own reading is a data error.
    bool reopen(int sortColumn, bool ask = true, bool byCommand = false);
    // Asks what to do with changes not sent yet: send (Yes), drop (No), or stay (Cancel: false). Without the right to
    // change the log they are dropped.
    bool settleChanges();
    // The row set's own errors (reading and writing rows, a refused value): "Data error event hit err:" and the
    // description.
    void dataError(const QString& description);
    // A command's error: its description only.
    void commandError(const QString& description);
    // Reads every row of the grid at once with the rows as stored, which the next write compares with
    // (LogGridStore::Read). False when the file refused a read.
    bool selectAll();
    // Sends the grid's changes (and deletes row `removing`, -1 for none) through LogGridStore::Send. False (having said
    // so) when nothing was written.
    bool sendChanges(int removing, const QString& whatFailed);
    // Whether the program user may change the log (the right the Search menu opens it with).
    static bool mayChange();
    void showRecordNumber();
    void arrangeColumns();

    QString m_table;
    int m_helpContext = 0;
    std::unique_ptr<Database> m_db;
    LogTableModel* m_model = nullptr;
    int m_sortColumn = -1; // the column the rows are sorted by, -1 for stored order
    ReadAgain m_reads;
    LogGridStore::RowsAsShown m_shown; // the rows as read when the grid was filled, by row key
};
