// Creating a full 7-pin key system (256 pages, about 27,000 rows) against the floor of the same rows inserted by plain
// SQLite, and the work of a page change in that system.

#include "BenchReport.h"
#include "LargeInstallation.h"
#include "common/PageCellModel.h"
#include "common/PageRows.h"
#include "common/TextEncoder.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QString Master = QString::fromLatin1(LargeInstallation::MasterKey);

// Create, its floor and the layout benchmark all build from this one definition, so they describe
// the same 7-pin system.
NewSystemDefinition fullSevenPinSystem() {
    return StandardSystem(QStringLiteral("7"), Master);
}

// Built once on first use. While not ok, the error is printed on every call, but the installation
// is still returned.
LargeInstallation& installation() {
    static LargeInstallation large;
    if (!large.ok())
        std::fprintf(stderr, "%s\n", qPrintable(large.error()));
    return large;
}

// Per iteration, a fresh copy of the key-system file is made and removed outside the timer. Only
// CreateKeySystem itself is timed; the open is not.
void BM_CreateFullSystem(benchmark::State& state) {
    const NewSystemDefinition definition = fullSevenPinSystem();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = installation().freshKeySystemCopy();
        {
            auto db = Database::open(path);
            state.ResumeTiming();
            const CreateOutcome outcome = CreateKeySystem(*db, definition);
            state.PauseTiming();
            if (!outcome.created)
                state.SkipWithError(qPrintable(outcome.message));
            // The counter keeps the row count of the last iteration.
            state.counters["rows"] = outcome.patternRows;
        }
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateFullSystem)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the same rows, already laid out and encoded, inserted by plain SQLite with one prepared statement in one
// transaction.
void BM_CreateFloorPlainSqlite(benchmark::State& state) {
    // The rows are laid out and encoded before the loop, so the floor times only SQLite. Any cuts
    // that fail to encode skip the whole benchmark.
    const NewSystemRows layout = BuildNewSystemRows(fullSevenPinSystem());
    std::vector<QByteArray> cuts;
    for (const NewPatternRow& row : layout.rows) {
        QString text = row.cuts;
        if (!EncodeText(text)) {
            state.SkipWithError("cuts that cannot be stored");
            return;
        }
        cuts.push_back(text.toUtf8());
    }
    // Blank padding texts of fixed widths: 19 for the label, 8 for the key way, 7 for the
    // department and 16 for the description. They outlive the statement, which is what binding
    // with SQLITE_STATIC needs.
    const QByteArray label(19, ' '), keyWay(8, ' '), department(7, ' '), description(16, ' ');
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = installation().freshKeySystemCopy();
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        state.ResumeTiming();
        // Everything from BEGIN IMMEDIATE to COMMIT is timed as a single transaction covering
        // every row.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // The system row gets SystemID 1, matching the SystemNumber 1 bound on every pattern row
        // below.
        sqlite3_exec(db,
                     "INSERT INTO KeySystem (SystemID, SystemName, Address, LockBrand, NumberOfPins, "
                     "PinIncrement, SafetyFactor, MasterKey, Notes, MapFile, MapFileID) VALUES (1, 'Bench', '', "
                     "'Arrow', 7, 2, 7, 'x', '', '', 0)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, Label, KeyWay, "
                           "Department, Description, AlphaCode, Master) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr);
        for (size_t i = 0; i < layout.rows.size(); ++i) {
            const NewPatternRow& row = layout.rows[i];
            sqlite3_bind_int(insert, 1, 1);
            sqlite3_bind_int(insert, 2, row.pageNumber);
            sqlite3_bind_int(insert, 3, row.position);
            sqlite3_bind_int(insert, 4, row.serial);
            sqlite3_bind_text(insert, 5, cuts[i].constData(), int(cuts[i].size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, label.constData(), int(label.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, keyWay.constData(), int(keyWay.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 8, department.constData(), int(department.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 9, description.constData(), int(description.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 10, "", 0, SQLITE_STATIC);
            // Master rows are stored as -1 and all others as 0.
            sqlite3_bind_int(insert, 11, row.master ? -1 : 0);
            sqlite3_step(insert);
            // The reset lets the one prepared statement be reused; all eleven parameters are bound
            // again for each row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Closing the connection and removing the file are not part of the timing.
        state.PauseTiming();
        sqlite3_close(db);
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateFloorPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Laying out the rows without writing them: the share of Create that is arithmetic.
void BM_LayOutFullSystem(benchmark::State& state) {
    const NewSystemDefinition definition = fullSevenPinSystem();
    for (auto _ : state) {
        const NewSystemRows layout = BuildNewSystemRows(definition);
        benchmark::DoNotOptimize(layout.rows.data());
    }
}
BENCHMARK(BM_LayOutFullSystem)->Unit(benchmark::kMillisecond);

// Every decoded row of the installation's system, in Serial order.
const std::vector<PatternRow>& everyRow() {
    // Read once, the first time it is asked for. Later calls return the same vector.
    static const std::vector<PatternRow> rows = [] {
        auto db = Database::open(installation().keySystemPath());
        Recordset rs;
        rs.open(*db, QStringLiteral("Patterns"), QStringLiteral("SystemNumber = ?"), {installation().systemID()},
                QStringLiteral("Serial"));
        return ReadPatternRows(rs);
    }();
    return rows;
}

// Placing a page's 109 cells from every decoded row of the system.
void BM_PlacePageFromAllRows(benchmark::State& state) {
    const std::vector<PatternRow>& rows = everyRow();
    int page = 0;
    for (auto _ : state) {
        // No key dates are passed. The page cycles 1 to 256, and cell 104's tag keeps the result
        // live.
        const PageCells cells = PlacePage(rows, {}, page % 256 + 1, Master, 7, true);
        benchmark::DoNotOptimize(cells[104].tag);
        ++page;
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_PlacePageFromAllRows)->Unit(benchmark::kMillisecond);

// A page change as the main page does it: the page's rows and its level rows read from the file, then placed.
void BM_PageChangeFromFile(benchmark::State& state) {
    auto db = Database::open(installation().keySystemPath());
    int page = 0;
    for (auto _ : state) {
        const int shown = page % 256 + 1;
        // Reads from the file on every iteration, unlike BM_PlacePageFromAllRows, which places
        // from rows already in memory.
        const PageRowsRead read = ReadPageRows(*db, installation().systemID(), shown, Master, 7);
        const PageCells cells = PlacePage(read.rows, read.keyDates, shown, Master, 7, true);
        benchmark::DoNotOptimize(cells[104].tag);
        ++page;
    }
}
BENCHMARK(BM_PageChangeFromFile)->Unit(benchmark::kMillisecond);

} // namespace

// Unlike the other benches, there is no installation check before the run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchReport report;
    if (!report.run(argc, argv))
        return 1;
    std::printf("\n");
    report.printAgainstFloor("Create of the full 7-pin system", "BM_CreateFullSystem", "BM_CreateFloorPlainSqlite",
                             2.0);
    report.printUnder("Page placement from all 27,000 rows", "BM_PlacePageFromAllRows", 10);
    report.printUnder("Page change read from the file and placed", "BM_PageChangeFromFile", 10);
    return 0;
}
