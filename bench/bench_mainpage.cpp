// The main page on the full 7-pin system of the large installation (a key ID on every change key, 20,000 doors): a page
// change (the page's cells and levels read and placed, every cell redrawn and the cell selected again) and the save of
// a key record, each beside its floor, the same rows read or written by plain SQLite.
#include "BenchReport.h"
#include "LargeInstallation.h"

#include "common/SharedState.h"
#include "common/TextEncoder.h"
#include "mainpage/MainPageWindows.h"
#include "mainpage/frmMain.h"
#include "platform/ScriptedMessages.h"

#include "mainpage/LineList.h"
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const QString Master = QString::fromLatin1(LargeInstallation::MasterKey);

LargeInstallation& installation() {
    static LargeInstallation large;
    return large;
}

// The stored (encoded) cuts of a cell.
QString storedCutsOf(int page, int position) {
    auto db = Database::open(installation().keySystemPath());
    return db
        ->scalar(QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND PageNumber = ? AND "
                                "Position = ?"),
                 {installation().systemID(), page, position})
        .toString();
}

frmMain* mainPage() {
    static frmMain* page = [] {
        SharedState& s = Shared();
        s.KeySystemDB = Database::open(installation().keySystemPath());
        s.CurrentSystemID = installation().systemID();
        s.CurrentPage = 1;
        s.CurrentPosition = 0;
        s.MapsUnavailable = true;
        s.PermAlterKeyInformation = s.PermReadPrintPinning = s.PermRunReports = true;
        RegisterMainPageWindows();
        return qobject_cast<frmMain*>(WindowRegistry::instance().show(QStringLiteral("frmMain")));
    }();
    return page;
}

void BM_MainPagePageChange(benchmark::State& state) {
    ScriptedMessages answers;
    frmMain* page = mainPage();
    int shown = 1;
    for (auto _ : state) {
        shown = shown % 256 + 1;
        page->scrlPage->setValue(shown);
        page->frmPage->repaint();
    }
}
BENCHMARK(BM_MainPagePageChange)->Unit(benchmark::kMillisecond)->Iterations(60);

// The floor: the same rows read by plain SQLite (the page's rows, its level rows and its key dates).
void BM_PageRowsFloorPlainSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(installation().keySystemPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* pageRows = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rowid, PageNumber, Position, Cuts, Label, KeyWay, Description, Department, Serial, "
                       "Master FROM Patterns WHERE SystemNumber = ? AND PageNumber = ?",
                       -1, &pageRows, nullptr);
    sqlite3_stmt* dates = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT PageNumber, Position, CustomCuts FROM AllKeys WHERE SystemNumber = ? AND PageNumber = ?",
                       -1, &dates, nullptr);
    int shown = 1;
    for (auto _ : state) {
        shown = shown % 256 + 1;
        for (sqlite3_stmt* statement : {pageRows, dates}) {
            sqlite3_bind_int(statement, 1, installation().systemID());
            sqlite3_bind_int(statement, 2, shown);
            while (sqlite3_step(statement) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, 3));
            sqlite3_reset(statement);
        }
    }
    sqlite3_finalize(pageRows);
    sqlite3_finalize(dates);
    sqlite3_close(db);
}
BENCHMARK(BM_PageRowsFloorPlainSqlite)->Unit(benchmark::kMillisecond);

// A key with its key ID saved from the panel with a changed description: the checks, the register and the rows.
void BM_MainPageKeySave(benchmark::State& state) {
    ScriptedMessages answers; // the confirmation is answered Yes
    frmMain* page = mainPage();
    page->scrlPage->setValue(256);
    page->ChgKey_Click(78);
    int n = 0;
    for (auto _ : state) {
        page->txtDescription->setPlainText(++n % 2 == 0 ? QStringLiteral("Boiler room") : QStringLiteral("Roof hatch"));
        page->SaveKeyRecord();
        state.PauseTiming();
        page->ChgKey_Click(78);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainPageKeySave)->Unit(benchmark::kMillisecond)->Iterations(40);

// A key of the same page, without units or doors, given a key ID typed anew, in turn two of four letters each: the
// register read for it in every mix of letter case, and the key renamed.
void BM_MainPageKeyIDSave(benchmark::State& state) {
    ScriptedMessages answers; // the confirmation is answered Yes
    frmMain* page = mainPage();
    page->scrlPage->setValue(256);
    page->ChgKey_Click(79);
    int n = 0;
    for (auto _ : state) {
        // Of two lengths: the panel counts a key ID set in the box of another length as changed.
        page->txtKeyID->setText(++n % 2 == 0 ? QStringLiteral("ROOF-10") : QStringLiteral("ROOF-101"));
        page->SaveKeyRecord();
        state.PauseTiming();
        page->ChgKey_Click(79);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainPageKeyIDSave)->Unit(benchmark::kMillisecond)->Iterations(40);

// The floor: the same writes by plain SQLite in one immediate transaction.
void BM_KeySaveFloorPlainSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(installation().keySystemPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The key of the cell the window saves: page 256, cell 78.
    const QByteArray cuts = storedCutsOf(256, 78).toUtf8();
    int n = 0;
    for (auto _ : state) {
        const QByteArray id = QStringLiteral("FLOOR%1").arg(++n % 2).leftJustified(12).toUtf8();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM AllKeys WHERE SystemNumber = ? AND KeyID = ?", -1, &statement,
                           nullptr);
        sqlite3_bind_int(statement, 1, installation().systemID());
        sqlite3_bind_text(statement, 2, id.constData(), id.size(), SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
        sqlite3_prepare_v2(db, "UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND Cuts = ?", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, id.constData(), id.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, installation().systemID());
        sqlite3_bind_text(statement, 3, cuts.constData(), cuts.size(), SQLITE_TRANSIENT);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
        sqlite3_prepare_v2(db, "UPDATE AllKeys SET KeyID = ? WHERE SystemNumber = ? AND Cuts = ?", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, id.constData(), id.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, installation().systemID());
        sqlite3_bind_text(statement, 3, cuts.constData(), cuts.size(), SQLITE_TRANSIENT);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_KeySaveFloorPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(200);

// The list of every key ID of the system, filled as its List button fills it.
void BM_MainPageKeyIDList(benchmark::State& state) {
    frmMain* page = mainPage();
    for (auto _ : state) {
        page->FillKeyIDList();
        benchmark::DoNotOptimize(page->lstAllIDs->count());
    }
    state.counters["lines"] = page->lstAllIDs->count();
}
BENCHMARK(BM_MainPageKeyIDList)->Unit(benchmark::kMillisecond)->Iterations(20);

// The doors the grand master opens: every registered key fits its pattern, every door is listed.
void BM_MainPageGrandMasterDoors(benchmark::State& state) {
    ScriptedMessages answers;
    frmMain* page = mainPage();
    page->ChgKey_Click(108);
    for (auto _ : state) {
        page->FillDoorsOpenedList();
        benchmark::DoNotOptimize(page->lstActiveDoors->count());
    }
    state.counters["doors"] = page->lstActiveDoors->count();
}
BENCHMARK(BM_MainPageGrandMasterDoors)->Unit(benchmark::kMillisecond)->Iterations(20);

// The floor of both lists: the key IDs and the doors read by plain SQLite.
void BM_ListsFloorPlainSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(installation().keySystemPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        for (const char* sql : {"SELECT Label, Department, Description, Position FROM Patterns WHERE SystemNumber = ?",
                                "SELECT DoorLabel, DoorDescription, CutsLabel FROM Doors WHERE SystemNumber = ?"}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            sqlite3_bind_int(statement, 1, installation().systemID());
            while (sqlite3_step(statement) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ListsFloorPlainSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    if (!report.run(argc, argv))
        return 1;
    std::printf("\n");
    report.printUnder("Main page: page change, read, placed and redrawn", "BM_MainPagePageChange", 16);
    std::printf("  floor (the page's rows read by plain SQLite): %.2f ms\n",
                report.milliseconds("BM_PageRowsFloorPlainSqlite"));
    report.printUnder("Main page: key save", "BM_MainPageKeySave", 20);
    report.printUnder("Main page: key save with a key ID typed anew", "BM_MainPageKeyIDSave", 20);
    std::printf("  floor (the same writes by plain SQLite): %.2f ms\n",
                report.milliseconds("BM_KeySaveFloorPlainSqlite"));
    report.printUnder("Main page: key-ID list filled", "BM_MainPageKeyIDList", 100);
    report.printUnder("Main page: doors opened by the grand master", "BM_MainPageGrandMasterDoors", 50);
    std::printf("  floor (the key IDs and the doors read by plain SQLite): %.2f ms\n",
                report.milliseconds("BM_ListsFloorPlainSqlite"));
    return 0;
}
