/*
 * Qt Test cases that drive the returned-keys and lost-keys log windows the way an operator would,
 * then check both what the grid shows and what the database file holds. Each case gets a fresh
 * HolderFixture in init, seeds rows with addLogRow, opens one window with
 * WindowDriving::showActive, and stores that window's name in m_window so the helpers find its
 * grid, buttons and columns through WindowRegistry. Actions are real mouse clicks on headers and
 * buttons and key presses into cell editors. Replies to prompts are set on messages() before the
 * action that asks, and messages().texts() holds what was shown.
 */
#include "HolderFixture.h"
#include "common/WriteChecks.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/WindowDriving.h"
#include "holders/HolderWindows.h"
#include "holders/LogTableModel.h"
#include "platform/HelpAccess.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Writes one log row straight through the fixture's connection, bypassing the window. The table
// name is spliced in with arg, while system, date, time and unit are bound parameters. Date and
// time must already be in stored form, such as "2024-01-02" and "09:00:00". Every seeded row gets
// the report 'R-1', which the concurrency cases rely on when they list stored reports.
void addLogRow(const QString& table, int system, const QString& date, const QString& time, const QString& unit) {
    HolderFixture::db().exec(QStringLiteral("INSERT INTO %1 (SystemNumber, \"Date\", \"Time\", KeyID, UnitID, "
                                            "UserName, \"Report\") VALUES (?, ?, ?, 'AA1         ', ?, 'Smith, John', "
                                            "'R-1')")
                                 .arg(table),
                             {system, date, time, unit});
}

} // namespace

class TestLogGrids : public QObject {
    Q_OBJECT

    std::unique_ptr<HolderFixture> f;
    // Name of the window the current case opened; set it before calling any helper, since every
    // helper resolves the window from it.
    QString m_window;

    QWidget* window() { return WindowRegistry::instance().window(m_window); }
    // The grid is found by its object name, so each window under test must name its table view
    // "grdDataGrid".
    QTableView* grid() { return window()->findChild<QTableView*>(QStringLiteral("grdDataGrid")); }
    QPushButton* button(const char* name) { return window()->findChild<QPushButton*>(QLatin1String(name)); }
    ScriptedMessages& messages() { return f->install->messages; }

    // Assumes the grid's model is a QSqlTableModel; fieldIndex maps a field name to its model
    // column and gives -1 for an unknown name.
    int column(const QString& field) {
        auto* model = qobject_cast<QSqlTableModel*>(grid()->model());
        return model->fieldIndex(field);
    }
    // The shown texts of a column, row by row.
    QStringList shown(const QString& field) {
        QStringList texts;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            texts << grid()->model()->index(row, column(field)).data().toString();
        return texts;
    }
    void clickHeader(const QString& field) {
        QHeaderView* header = grid()->horizontalHeader();
        // Aims at the middle of the column's header section; sectionViewportPosition is relative
        // to the scrolled viewport, which is why the click goes to header->viewport().
        const int x = header->sectionViewportPosition(column(field)) + header->sectionSize(column(field)) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Types into the grid's current cell as an operator does, and ends with Enter.
    void typeIntoCell(const QString& text) {
        // The grid gets the first character itself so that the view opens an editor holding it;
        // the focused widget must then be that editor, not the grid. The text must not be empty,
        // and its first character must fit Latin-1.
        grid()->setFocus();
        QTest::keyClick(grid(), text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid());
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid takes the typed value after the key
    }
    // Only sets the current cell; no click or selection is simulated.
    void moveTo(int row, const QString& field) { grid()->setCurrentIndex(grid()->model()->index(row, column(field))); }

private slots:
    void initTestCase() {
        RegisterHolderWindows();
        MainPageStandIn::registerAsMainPage();
        // The lambda reads Shared().AppTitle each time a title is needed, so a later change to the
        // title is picked up.
        Messages::setTitleProvider([] { return Shared().AppTitle; });
    }

    void init() {
        f = std::make_unique<HolderFixture>();
        // Stops the case at once, with the fixture's own error, if setup failed.
        QVERIFY2(f->ok(), qPrintable(f->error()));
    }
    void cleanup() {
        // A grid left holding changes is closed without them, so that the next case starts with a fresh window.
        for (const QString name : {QStringLiteral("frmDBReturnKey"), QStringLiteral("frmDBLostKeys")}) {
            if (!WindowRegistry::instance().isLoaded(name))
                continue;
            // A window without a table view, or whose model is not a QSqlTableModel, is unloaded
            // without a revert.
            if (auto* view = WindowRegistry::instance().window(name)->findChild<QTableView*>())
                if (auto* model = qobject_cast<QSqlTableModel*>(view->model()))
                    model->revertAll();
            WindowRegistry::instance().unload(name);
        }
        // The fixture is dropped only after both windows have been reverted and unloaded.
        f.reset();
    }

    // Each row pairs a window name with its table, expected caption and help context number.
    void showsTheOpenSystemsRowsInDateOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("help");
        QTest::newRow("returned") << "frmDBReturnKey"
                                  << "ReturnKey"
                                  << "Returned Keys Recorded" << 510;
        QTest::newRow("lost") << "frmDBLostKeys"
                              << "LostKeys"
                              << "Lost Keys Recorded" << 320;
    }
    // Three rows belong to system 3. The system 4 row shares its date and time with one of them,
    // so that only the system filter can keep it out.
    void showsTheOpenSystemsRowsInDateOrder() {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(int, help);
        addLogRow(table, 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"), QStringLiteral("1"));
        addLogRow(table, 3, QStringLiteral("2023-12-31"), QStringLiteral("17:30:00"), QStringLiteral("2"));
        addLogRow(table, 4, QStringLiteral("2023-06-01"), QStringLiteral("08:00:00"), QStringLiteral("9"));
        addLogRow(table, 3, QStringLiteral("2023-06-01"), QStringLiteral("08:00:00"), QStringLiteral("3"));
        m_window = name;
        QVERIFY(WindowDriving::showActive(name));
        QCOMPARE(window()->windowTitle(), caption);
        QCOMPARE(HelpAccess::context(window()), help);
        // The system number is filtered on but not shown.
        QVERIFY(grid()->isColumnHidden(column(QStringLiteral("SystemNumber"))));
        // On opening, rows come in stored order (insertion order here), not by date, and unit 9 of
        // system 4 is absent.
        QCOMPARE(shown(QStringLiteral("UnitID")), QStringList({"1", "2", "3"}));
        clickHeader(QStringLiteral("Date"));
        // One header click sorts ascending by the stored ISO date, shown in month/day/year form.
        QCOMPARE(shown(QStringLiteral("Date")), QStringList({"06/01/2023", "12/31/2023", "01/02/2024"}));
        // Refresh keeps the order; the next visit shows the stored order again.
        QTest::mouseClick(button("cmdRefresh"), Qt::LeftButton);
        // Units 3, 2, 1 correspond to 2023-06-01, 2023-12-31 and 2024-01-02, so Refresh kept the
        // date sort.
        QCOMPARE(shown(QStringLiteral("UnitID")), QStringList({"3", "2", "1"}));
        moveTo(1, QStringLiteral("KeyID"));
        // The record label is 1-based: current row index 1 shows "Record: 2".
        QCOMPARE(window()->findChild<QLabel*>(QStringLiteral("datPrimaryRS"))->text(), QStringLiteral("Record: 2"));
        // Checks that the window can be rendered to a non-null pixmap.
        QVERIFY(!window()->grab().isNull());
    }

    // A row added to an empty log belongs to the open system and is still there after Refresh.
    void addingToAnEmptyLog() {
        // No rows are seeded, so the new row is row 0 and every cell edit targets it.
        m_window = QStringLiteral("frmDBLostKeys");
        QVERIFY(WindowDriving::showActive(m_window));
        QTest::mouseClick(button("cmdAdd"), Qt::LeftButton);
        // Values are typed in operator form: the date as month/day/year and the time in 12-hour
        // form with AM/PM.
        typeIntoCell(QStringLiteral("3/15/2024"));
        moveTo(0, QStringLiteral("Time"));
        typeIntoCell(QStringLiteral("2:05 PM"));
        moveTo(0, QStringLiteral("UnitID"));
        typeIntoCell(QStringLiteral("7"));
        QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
        // A successful Update shows no message at all.
        QCOMPARE(messages().texts(), QStringList());
        QTest::mouseClick(button("cmdRefresh"), Qt::LeftButton);
        QCOMPARE(shown(QStringLiteral("Date")), QStringList({"03/15/2024"}));
        // One string per stored row, joined with '|': system 3 comes from the open system, "2:05
        // PM" is stored as 14:05:00 and "3/15/2024" as 2024-03-15.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT SystemNumber || '|' || \"Date\" || '|' || \"Time\" || "
                                                      "'|' || UnitID FROM LostKeys")),
                 QStringList({"3|2024-03-15|14:05:00|7"}));
    }

    // Each row types one invalid value into one field: month 13 with day 45, hour 25 with minute
    // 99, and a 51-character report that the case expects the column to refuse.
    void valuesTheLogCannotHoldAreRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("date") << "Date"
                              << "13/45/2024";
        QTest::newRow("time") << "Time"
                              << "25:99";
        QTest::newRow("long report") << "Report" << QString(51, QLatin1Char('x'));
    }
    void valuesTheLogCannotHoldAreRefused() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        addLogRow(QStringLiteral("ReturnKey"), 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"),
                  QStringLiteral("1"));
        m_window = QStringLiteral("frmDBReturnKey");
        QVERIFY(WindowDriving::showActive(m_window));
        // Snapshot of the file before the bad edit, compared after Update to prove that neither
        // the refused value nor the Update wrote anything.
        const QString before = HolderFixture::snapshot();
        moveTo(0, field);
        typeIntoCell(typed);
        // Exactly one message, carrying the data-error prefix.
        QCOMPARE(messages().texts().size(), 1);
        QVERIFY(messages().texts().first().startsWith(QStringLiteral("Data error event hit err:")));
        QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    // Changes not sent yet survive Refresh, a sort and Close unless the operator drops them.
    void unsentChangesAreKept() {
        addLogRow(QStringLiteral("ReturnKey"), 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"),
                  QStringLiteral("1"));
        m_window = QStringLiteral("frmDBReturnKey");
        QVERIFY(WindowDriving::showActive(m_window));
        moveTo(0, QStringLiteral("Report"));
        typeIntoCell(QStringLiteral("Found"));
        // Cancel answers the prompt raised by Refresh while an edit is unsent; the same reply is
        // set again before the sort and before Close.
        messages().cancel();
        QTest::mouseClick(button("cmdRefresh"), Qt::LeftButton);
        messages().cancel();
        clickHeader(QStringLiteral("UnitID"));
        messages().cancel();
        QTest::mouseClick(button("cmdClose"), Qt::LeftButton);
        // A cancelled Close leaves the window loaded, and the typed "Found" is still in the grid.
        QVERIFY(WindowRegistry::instance().isLoaded(m_window));
        QCOMPARE(shown(QStringLiteral("Report")), QStringList({"Found"}));
        // Answering Yes at Close sends the edit and then closes, so the file holds "Found".
        messages().answer(Messages::Answer::Yes);
        QTest::mouseClick(button("cmdClose"), Qt::LeftButton);
        QVERIFY(!WindowRegistry::instance().isLoaded(m_window));
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT \"Report\" FROM ReturnKey")), QStringList({"Found"}));
    }

    void deletingRows() {
        addLogRow(QStringLiteral("ReturnKey"), 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"),
                  QStringLiteral("1"));
        addLogRow(QStringLiteral("ReturnKey"), 3, QStringLiteral("2024-01-03"), QStringLiteral("09:00:00"),
                  QStringLiteral("2"));
        m_window = QStringLiteral("frmDBReturnKey");
        QVERIFY(WindowDriving::showActive(m_window));
        // With no current index, Delete has no row to act on and shows one message.
        grid()->setCurrentIndex(QModelIndex());
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        QCOMPARE(messages().texts().size(), 1);
        moveTo(1, QStringLiteral("UnitID"));
        // Deletes row 1 (unit 2); unit 1 remains, and the current row moves to 0.
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UnitID FROM ReturnKey")), QStringList({"1"}));
        QCOMPARE(grid()->currentIndex().row(), 0);
    }

    // After a sort or a Refresh the first row is current, and Delete removes it.
    void deleteAfterASortOrRefresh_data() {
        // left is the list of units still stored after Delete removes row 0.
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QStringList>("left");
        // Sorted by date the rows are units 2, 1, 3 (2023-12-31, 2024-01-02, 2024-03-01), so unit
        // 2 goes. After Refresh the stored order 1, 2, 3 holds, so unit 1 goes.
        QTest::newRow("sort by date") << true << QStringList({"1", "3"});
        QTest::newRow("refresh") << false << QStringList({"2", "3"});
    }
    void deleteAfterASortOrRefresh() {
        QFETCH(bool, sort);
        QFETCH(QStringList, left);
        addLogRow(QStringLiteral("LostKeys"), 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"),
                  QStringLiteral("1"));
        addLogRow(QStringLiteral("LostKeys"), 3, QStringLiteral("2023-12-31"), QStringLiteral("09:00:00"),
                  QStringLiteral("2"));
        addLogRow(QStringLiteral("LostKeys"), 3, QStringLiteral("2024-03-01"), QStringLiteral("09:00:00"),
                  QStringLiteral("3"));
        m_window = QStringLiteral("frmDBLostKeys");
        QVERIFY(WindowDriving::showActive(m_window));
        if (sort)
            clickHeader(QStringLiteral("Date"));
        else
            QTest::mouseClick(button("cmdRefresh"), Qt::LeftButton);
        // Both a sort and a Refresh must leave row 0 current, so that Delete targets the first
        // shown row.
        QCOMPARE(grid()->currentIndex().row(), 0);
        QCOMPARE(window()->findChild<QLabel*>(QStringLiteral("datPrimaryRS"))->text(), QStringLiteral("Record: 1"));
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        // Delete asks no confirmation and shows nothing.
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UnitID FROM LostKeys ORDER BY UnitID")), left);
        // After the delete the next row becomes the first, and the label again reads "Record: 1".
        QCOMPARE(window()->findChild<QLabel*>(QStringLiteral("datPrimaryRS"))->text(), QStringLiteral("Record: 1"));
    }

    // A command's error shows its own description; without the right Add, Update and Delete change nothing.
    void commandsTestTheirRight() {
        addLogRow(QStringLiteral("ReturnKey"), 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"),
                  QStringLiteral("1"));
        m_window = QStringLiteral("frmDBReturnKey");
        QVERIFY(WindowDriving::showActive(m_window));
        grid()->setCurrentIndex(QModelIndex());
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        // The exact text shown when there is no current record.
        QCOMPARE(messages().texts(), QStringList({"No current record."}));

        // Shared() is global state: the right is cleared here and restored before the case ends.
        Shared().PermAddEditProgramUsers = false;
        const QString before = HolderFixture::snapshot();
        moveTo(0, QStringLiteral("Report"));
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        QTest::mouseClick(button("cmdAdd"), Qt::LeftButton);
        // Add appended nothing without the right; the grid still has its single row.
        QCOMPARE(grid()->model()->rowCount(), 1);
        moveTo(0, QStringLiteral("Report"));
        typeIntoCell(QStringLiteral("Found"));
        QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
        QCOMPARE(HolderFixture::snapshot(), before);
        QCOMPARE(messages().texts().size(), 1);
        Shared().PermAddEditProgramUsers = true;
        // With the right back, Update sends the edit typed while the right was missing, because
        // the grid kept it.
        QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT \"Report\" FROM ReturnKey")), QStringList({"Found"}));

        // Nor does Refresh (or Close) send them without the right: they are dropped.
        Shared().PermAddEditProgramUsers = false;
        moveTo(0, QStringLiteral("Report"));
        typeIntoCell(QStringLiteral("Lost"));
        // Refresh without the right drops the typed "Lost": the file and the grid both still hold
        // "Found".
        QTest::mouseClick(button("cmdRefresh"), Qt::LeftButton);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT \"Report\" FROM ReturnKey")), QStringList({"Found"}));
        QCOMPARE(shown(QStringLiteral("Report")), QStringList({"Found"}));
        QCOMPARE(messages().texts().size(), 1);
        Shared().PermAddEditProgramUsers = true;
    }

    // A write checks, under the write lock, that each row it changes or deletes still holds what the grid read; a row
    // changed or deleted at another workstation meanwhile is refused, nothing is written, the message says which of
    // the two happened, and the grid keeps what was typed. The second connection on the file stands for the other
    // workstation.
    void writesRestOnTheRowsAsShown_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action"); // update, delete, close (answered Yes)
        QTest::addColumn<QString>(
            "meanwhile"); // the other workstation's statement, %1 the table, ? the first row's key
        QTest::addColumn<QStringList>("stored"); // the file's reports afterwards, by key
        QTest::addColumn<bool>("refused");
        // Changes the first row's report after the grid has read it.
        const QString change = QStringLiteral("UPDATE %1 SET \"Report\" = 'Other' WHERE rowid = ?");
        const QString remove = QStringLiteral("DELETE FROM %1 WHERE rowid = ?");
        // Deletes the first row and inserts a different one under the same rowid, so a check on
        // the row number alone would pass. Both statements bind the first row's key as ?1.
        const QString reuse = QStringLiteral("DELETE FROM %1 WHERE rowid = ?1; INSERT INTO %1 (rowid, SystemNumber, "
                                             "\"Date\", UnitID, \"Report\") VALUES (?1, 3, '2024-05-05', '8', 'R-1')");
        // Stores the same characters as a BLOB, so the text reads alike but the stored value
        // differs from what the grid read.
        const QString asBytes = QStringLiteral("UPDATE %1 SET \"Report\" = CAST('R-1' AS BLOB) WHERE rowid = ?");
        // Touches only the other row, so the first row stays as shown and the write must go
        // through.
        const QString otherRow = QStringLiteral("UPDATE %1 SET \"Report\" = 'Other' WHERE rowid <> ?");
        QTest::newRow("update, row changed") << "ReturnKey"
                                             << "update" << change << QStringList({"Other", "R-1"}) << true;
        QTest::newRow("update, row deleted") << "ReturnKey"
                                             << "update" << remove << QStringList({"R-1"}) << true;
        QTest::newRow("close, row deleted") << "ReturnKey"
                                            << "close" << remove << QStringList({"R-1"}) << true;
        QTest::newRow("update, number reused") << "LostKeys"
                                               << "update" << reuse << QStringList({"R-1", "R-1"}) << true;
        QTest::newRow("update, same text other bytes") << "ReturnKey"
                                                       << "update" << asBytes << QStringList({"R-1", "R-1"}) << true;
        // The first row gets the typed "Found", and the other workstation's "Other" on the second
        // row is kept.
        QTest::newRow("update, as shown") << "ReturnKey"
                                          << "update" << otherRow << QStringList({"Found", "Other"}) << false;
        QTest::newRow("close, row changed") << "LostKeys"
                                            << "close" << change << QStringList({"Other", "R-1"}) << true;
        QTest::newRow("delete, row changed") << "ReturnKey"
                                             << "delete" << change << QStringList({"Other", "R-1"}) << true;
        QTest::newRow("delete, row deleted") << "LostKeys"
                                             << "delete" << remove << QStringList({"R-1"}) << true;
        // The first row is deleted, leaving only the second row, changed to "Other" meanwhile.
        QTest::newRow("delete, as shown") << "ReturnKey"
                                          << "delete" << otherRow << QStringList({"Other"}) << false;
    }
    void writesRestOnTheRowsAsShown() {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, stored);
        QFETCH(bool, refused);
        addLogRow(table, 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"), QStringLiteral("1"));
        addLogRow(table, 3, QStringLiteral("2024-01-03"), QStringLiteral("09:00:00"), QStringLiteral("2"));
        m_window =
            table == QLatin1String("ReturnKey") ? QStringLiteral("frmDBReturnKey") : QStringLiteral("frmDBLostKeys");
        QVERIFY(WindowDriving::showActive(m_window));
        // The key of row 0 as the grid shows it. The meanwhile statements match it against rowid,
        // so the key column is expected to carry the rowid.
        const int first = grid()
                              ->model()
                              ->index(0, column(table == QLatin1String("ReturnKey") ? "ReturnID" : "LostID"))
                              .data()
                              .toInt();
        moveTo(0, QStringLiteral("Report"));
        // For delete nothing is typed, so the only pending change is the deletion.
        if (action != QLatin1String("delete"))
            typeIntoCell(QStringLiteral("Found"));
        // Split on "; " runs the reuse pair as two statements, each bound to the same key.
        for (const QString& statement : meanwhile.arg(table).split(QStringLiteral("; ")))
            QVERIFY2(HolderFixture::db().exec(statement, {first}), qPrintable(HolderFixture::db().lastError()));
        if (action == QLatin1String("close")) {
            messages().answer(Messages::Answer::Yes);
            QTest::mouseClick(button("cmdClose"), Qt::LeftButton);
            // A refused Close keeps the window loaded; an accepted one unloads it.
            QCOMPARE(WindowRegistry::instance().isLoaded(m_window), refused);
        } else {
            QTest::mouseClick(button(action == QLatin1String("update") ? "cmdUpdate" : "cmdDelete"), Qt::LeftButton);
        }
        // CAST to text makes the BLOB row read "R-1" like the others, and ordering by rowid puts
        // the first seeded row first.
        QCOMPARE(
            HolderFixture::column(QStringLiteral("SELECT CAST(\"Report\" AS TEXT) FROM %1 ORDER BY rowid").arg(table)),
            stored);
        const QStringList texts = messages().texts();
        if (refused) {
            // Close shows two texts, otherwise one; the refusal is always the last.
            QCOMPARE(texts.size(), action == QLatin1String("close") ? 2 : 1);
            // Only a plain DELETE counts as deleted. The reuse statement starts with DELETE but
            // also inserts, so it must be reported as changed.
            const bool deleted =
                meanwhile.startsWith(QLatin1String("DELETE")) && !meanwhile.contains(QLatin1String("INSERT"));
            QVERIFY2(texts.last().contains(deleted ? QStringLiteral("was deleted at another workstation")
                                                   : QStringLiteral("was changed at another workstation")),
                     qPrintable(texts.last()));
            // Nothing is dropped from the grid on refusal, and for update or close the typed
            // "Found" is still shown.
            QCOMPARE(grid()->model()->rowCount(), 2);
            if (action != QLatin1String("delete"))
                QCOMPARE(shown(QStringLiteral("Report")).first(), QStringLiteral("Found"));
        } else if (action != QLatin1String("close")) {
            QCOMPARE(texts, QStringList());
        }
    }

    // The key system is deleted at another workstation, its log rows with it, while a report is typed: Update says
    // the system was deleted, writes nothing, and the grid keeps what was typed.
    void aSendIntoASystemDeletedMeanwhile() {
        addLogRow(QStringLiteral("ReturnKey"), 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"),
                  QStringLiteral("1"));
        m_window = QStringLiteral("frmDBReturnKey");
        QVERIFY(WindowDriving::showActive(m_window));
        moveTo(0, QStringLiteral("Report"));
        typeIntoCell(QStringLiteral("Found"));
        // The log rows go first, then the system row, on the second connection while the edit is
        // still pending.
        QVERIFY(HolderFixture::db().exec(QStringLiteral("DELETE FROM ReturnKey WHERE SystemNumber = 3")));
        QVERIFY(HolderFixture::db().exec(QStringLiteral("DELETE FROM KeySystem WHERE SystemID = 3")));

        QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);

        QCOMPARE(messages().texts().size(), 1);
        // The message must contain the shared deleted-system text rather than a generic change
        // notice.
        QVERIFY2(messages().texts().last().contains(DeletedSystemMessage()), qPrintable(messages().texts().last()));
        // Zero rows proves Update did not write the edited row back into the deleted system.
        QCOMPARE(HolderFixture::db().scalar(QStringLiteral("SELECT count(*) FROM ReturnKey")).toInt(), 0);
        QCOMPARE(shown(QStringLiteral("Report")), QStringList{QStringLiteral("Found")});
    }

    // The file refuses the second row of a send (a statement that fails, as a full disk would make it): nothing is
    // written, the grid still holds both typed reports, and the next Update sends both, not only the one retyped.
    void aSendRefusedPartwayKeepsEveryTypedRow_data() {
        // The same partial-failure check runs against both log tables.
        QTest::addColumn<QString>("table");
        QTest::newRow("returned keys") << "ReturnKey";
        QTest::newRow("lost keys") << "LostKeys";
    }
    void aSendRefusedPartwayKeepsEveryTypedRow() {
        QFETCH(QString, table);
        addLogRow(table, 3, QStringLiteral("2024-01-02"), QStringLiteral("09:00:00"), QStringLiteral("1"));
        addLogRow(table, 3, QStringLiteral("2024-01-03"), QStringLiteral("09:00:00"), QStringLiteral("2"));
        // The trigger aborts any UPDATE that sets the report to 'FAIL', so the second row's write
        // fails while the first's alone would succeed.
        QVERIFY(HolderFixture::db().exec(QStringLiteral("CREATE TRIGGER refuse_fail BEFORE UPDATE ON %1 WHEN "
                                                        "NEW.\"Report\" = 'FAIL' BEGIN SELECT RAISE(ABORT, 'the disk "
                                                        "is full'); END")
                                             .arg(table)));
        m_window =
            table == QLatin1String("ReturnKey") ? QStringLiteral("frmDBReturnKey") : QStringLiteral("frmDBLostKeys");
        QVERIFY(WindowDriving::showActive(m_window));
        const QString report = QStringLiteral("SELECT CAST(\"Report\" AS TEXT) FROM %1 ORDER BY rowid").arg(table);
        const QStringList before = HolderFixture::column(report);
        moveTo(0, QStringLiteral("Report"));
        typeIntoCell(QStringLiteral("Found"));
        moveTo(1, QStringLiteral("Report"));
        typeIntoCell(QStringLiteral("FAIL"));
        // One message, and the file matches its state before the send, so the first row's write
        // was not left behind.
        QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
        QCOMPARE(messages().texts().size(), 1);
        QCOMPARE(HolderFixture::column(report), before);
        // Both typed values, including the refused "FAIL", are still in the grid.
        QCOMPARE(shown(QStringLiteral("Report")), QStringList({"Found", "FAIL"}));

        moveTo(1, QStringLiteral("Report"));
        // Only row 1 is retyped; row 0's "Found" is still pending from the refused send.
        typeIntoCell(QStringLiteral("Second"));
        QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
        QCOMPARE(messages().texts().size(), 1);
        // Both rows arrive in one send: "Found" from before and the retyped "Second".
        QCOMPARE(HolderFixture::column(report), QStringList({"Found", "Second"}));
    }

    void storedForms() {
        // StoredDate takes month/day/year without leading zeros, or an ISO date, and gives ISO
        // form; an impossible date such as 02/30/2024 gives an empty string.
        QCOMPARE(LogTableModel::StoredDate(QStringLiteral("3/5/2024")), QStringLiteral("2024-03-05"));
        QCOMPARE(LogTableModel::StoredDate(QStringLiteral("2024-03-05")), QStringLiteral("2024-03-05"));
        QCOMPARE(LogTableModel::StoredDate(QStringLiteral("02/30/2024")), QString());
        // StoredTime adds ":00" when seconds are missing and turns 12-hour "2:05:09 pm" into
        // 14:05:09; hour 24 is refused with an empty string.
        QCOMPARE(LogTableModel::StoredTime(QStringLiteral("14:05")), QStringLiteral("14:05:00"));
        QCOMPARE(LogTableModel::StoredTime(QStringLiteral("2:05:09 pm")), QStringLiteral("14:05:09"));
        QCOMPARE(LogTableModel::StoredTime(QStringLiteral("24:00")), QString());
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The moc include that
// follows is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLogGrids)
#include "tst_loggrids.moc"
