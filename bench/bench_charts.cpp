// The printed charts of a large system (7 pins, 256 pages, 16,000 key IDs, 60,000 key units): each print to PDF
// against the floor of Qt drawing the same lines into a PDF, the units-made count against plain SQLite, the page chart,
// and the pinning window's opening, search keystroke and Add All.

#include "BenchReport.h"
#include "ChartData.h"
#include "LargeInstallation.h"
#include "charts/ChartRows.h"
#include "charts/ChartSystem.h"
#include "charts/ChartWindows.h"
#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "charts/PageChart.h"
#include "charts/PinningPicker.h"
#include "charts/PinningPrint.h"
#include "charts/frmPrintPinning.h"
#include "common/PageRows.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "design/PinSizeTable.h"
#include "design/WindowImagePrint.h"
#include "platform/CommandRegistry.h"
#include "platform/Database.h"
#include "platform/PagePrinter.h"
#include "platform/ScriptedMessages.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int KeyIDs = 16000;
constexpr int Units = 60000;
const QString Master = QString::fromLatin1(LargeInstallation::MasterKey);

struct Setup {
    LargeInstallation large;
    QTemporaryDir out;
    bool ok = false;

    Setup() {
        QString error;
        auto db = Database::open(large.keySystemPath(), &error);
        ok = large.ok() && db && AddKeyIDsAndUnits(*db, large.systemID(), KeyIDs, Units, &error) &&
             CreateICTwin(*db, Master, &error) > 0;
        if (!ok)
            std::fprintf(stderr, "%s %s\n", qPrintable(large.error()), qPrintable(error));
        SharedState& shared = Shared();
        shared.KeySystemDB = Database::open(large.keySystemPath());
        shared.CurrentSystemID = large.systemID();
        shared.NumPins = 7;
        shared.AppTitle = QStringLiteral("Keyloom II for Bench Locks");
        shared.PermReadPrintPinning = shared.PermRunReports = true;
        RegisterChartWindows();
        WindowPrintTarget::setPdfFile(pdf());
    }
    // The PDF path lies inside the temporary directory, so every print made during the run is
    // removed when the static Setup is destroyed at exit.
    QString pdf() const { return out.filePath(QStringLiteral("chart.pdf")); }
};

// A function-local static: the installation is built on the first call, which main makes after
// QApplication exists, and only once per process. Every benchmark then shares the same file and
// shared state.
Setup& setup() {
    static Setup s;
    return s;
}

// The floor of a print: Qt drawing the recorded lines, in their fonts and colours, into a PDF of the same page.
void drawLines(const std::vector<PrintedLine>& lines, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PagePrinter::setDefaultPage(printer);
    // Quarter-inch side margins and one-sixth-inch top and bottom margins.
    printer.setPageMargins(QMarginsF(0.25, 1.0 / 6, 0.25, 1.0 / 6), QPageLayout::Inch);
    QPainter painter(&printer);
    // Starting at sheet 1 means lines of the first sheet need no newPage. A jump from sheet 1
    // straight to sheet 3 still starts only one new page.
    int sheet = 1;
    double y = 0;
    for (const PrintedLine& line : lines) {
        if (line.sheet != sheet) {
            printer.newPage();
            sheet = line.sheet;
            y = 0;
        }
        double height = 0;
        for (const PrintedRun& run : line.runs) {
            QFont font(run.style.font);
            font.setPointSizeF(run.style.size);
            font.setBold(run.style.bold);
            font.setUnderline(run.style.underline);
            painter.setFont(font);
            painter.setPen(PagePrinter::packedColor(run.style.color));
            // The metrics are taken against the printer, so advances and heights are in the
            // printer's device units, the same units the painter draws in.
            const QFontMetricsF metrics(font, &printer);
            // Column 1 sits at x = 0, and column 11 sits ten '0' widths of this run's font to the
            // right. Adding the ascent to y puts the baseline below the line's top.
            painter.drawText(
                QPointF((run.column - 1) * metrics.horizontalAdvance(QLatin1Char('0')), y + metrics.ascent()),
                run.text);
            // Each run overwrites the height, so a line is as tall as the font of its last run.
            height = metrics.height();
        }
        // A line with no runs, such as a blank line, still advances by the height of ReportFont at
        // the line's own size.
        if (height == 0) {
            QFont font(ReportFont);
            font.setPointSizeF(line.size);
            height = QFontMetricsF(font, &printer).height();
        }
        y += height;
    }
    painter.end();
}

// Reads the system from the shared database on every call; nothing is cached.
ChartSystem benchSystem() {
    return ReadChartSystem(*Shared().KeySystemDB, setup().large.systemID());
}

// Records the complete chart with no printer attached: all 256 pages, then the masters listing.
// The floor and the layout benchmarks both use these lines.
std::vector<PrintedLine> completeChartLines() {
    const ChartSystem system = benchSystem();
    CompleteChartSetup chart;
    chart.system = system.name;
    chart.pins = system.pins;
    chart.masterCuts = system.masterCuts;
    chart.size = 7.3;
    PrintedPage out(nullptr, true);
    Database& db = *Shared().KeySystemDB;
    // One page read per page, 1 through 256. The listing then gets the page count 256 and the rows
    // read with ChartRowsWanted::Levels.
    for (int page = 1; page <= 256; ++page)
        PrintCompleteChartPage(out, chart, page,
                               ReadChartRows(db, setup().large.systemID(), ChartRowsWanted::Page, page).rows);
    PrintMastersListing(out, chart, 256, ReadChartRows(db, setup().large.systemID(), ChartRowsWanted::Levels).rows);
    return out.lines();
}

// Runs the real command end to end, including its reads, layout and PDF writing.
void BM_CompleteChart(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh script each iteration, answering the command's question with Yes and its printer
        // request with the values shown.
        ScriptedMessages script;
        script.answer(Messages::Answer::Yes).printer(1, 256, 1);
        CommandRegistry::instance().run(QStringLiteral("PrintCompleteChart"));
        // Only the file's presence at the shared path is checked, not its contents.
        if (!QFile::exists(setup().pdf()))
            state.SkipWithError("no chart printed");
    }
}
// Each repetition times exactly one print, and there are three repetitions.
BENCHMARK(BM_CompleteChart)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_CompleteChartFloor(benchmark::State& state) {
    // The lines are recorded before the loop, so only Qt's drawing is timed. The "lines" counter
    // gives the size of the work.
    const std::vector<PrintedLine> lines = completeChartLines();
    for (auto _ : state)
        drawLines(lines, setup().out.filePath(QStringLiteral("floor.pdf")));
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_CompleteChartFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The shares of the complete chart: reading its pages, and laying out its lines without printing them.
void BM_CompleteChartRead(benchmark::State& state) {
    Database& db = *Shared().KeySystemDB;
    for (auto _ : state) {
        for (int page = 1; page <= 256; ++page)
            benchmark::DoNotOptimize(ReadChartRows(db, setup().large.systemID(), ChartRowsWanted::Page, page).rows);
    }
}
BENCHMARK(BM_CompleteChartRead)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_CompleteChartLayout(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(completeChartLines());
}
BENCHMARK(BM_CompleteChartLayout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The whole key-list command; no scripted answers are set up for it.
void BM_KeyList(benchmark::State& state) {
    for (auto _ : state)
        CommandRegistry::instance().run(QStringLiteral("PrintKeyListChart"));
}
BENCHMARK(BM_KeyList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The floor draws the same key list from the ByLabel rows and the units-made counts, recorded
// before timing starts.
void BM_KeyListFloor(benchmark::State& state) {
    Database& db = *Shared().KeySystemDB;
    ChartBasics list;
    list.pins = 7;
    PrintedPage out(nullptr, true);
    PrintKeyList(out, list, ReadChartRows(db, setup().large.systemID(), ChartRowsWanted::ByLabel).rows,
                 CountUnitsMade(db, setup().large.systemID()));
    const std::vector<PrintedLine> lines = out.lines();
    for (auto _ : state)
        drawLines(lines, setup().out.filePath(QStringLiteral("floor.pdf")));
}
BENCHMARK(BM_KeyListFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The key set that Add All yields: all rows, 7 pins, every key moved into the picker's chosen
// list.
std::vector<PinningKey> everyKey() {
    PinningPicker picker;
    picker.setRows(ReadChartRows(*Shared().KeySystemDB, setup().large.systemID(), ChartRowsWanted::All).rows, 7);
    picker.addAll();
    return picker.chosen();
}

void BM_PinningPrint(benchmark::State& state) {
    // The keys are chosen once outside the loop, so only the printing is timed. The "keys" counter
    // records how many were printed.
    const std::vector<PinningKey> keys = everyKey();
    for (auto _ : state)
        PrintChosenPinning(keys, DefaultReportLogo());
    state.counters["keys"] = double(keys.size());
}
BENCHMARK(BM_PinningPrint)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_PinningPrintFloor(benchmark::State& state) {
    const ChartSystem system = benchSystem();
    PinningPrintSetup pinning;
    pinning.pins = 7;
    pinning.masterCuts = system.masterCuts;
    // The pin sizes are read from the size table of the system's brand, as the floor's layout
    // needs them.
    pinning.sizes = PinSizeTableService::sizesOf(*Shared().KeySystemDB, system.brand).sizes;
    PrintedPage out(nullptr, true);
    PrintPinningCharts(out, pinning, everyKey());
    const std::vector<PrintedLine> lines = out.lines();
    for (auto _ : state)
        drawLines(lines, setup().out.filePath(QStringLiteral("floor.pdf")));
}
BENCHMARK(BM_PinningPrintFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_UnitsMade(benchmark::State& state) {
    for (auto _ : state) {
        const UnitsMade units = CountUnitsMade(*Shared().KeySystemDB, setup().large.systemID());
        benchmark::DoNotOptimize(units.byKeyID.size());
    }
}
// No fixed iteration count, so the library chooses how many runs to time.
BENCHMARK(BM_UnitsMade)->Unit(benchmark::kMillisecond);

void BM_UnitsMadeFloor(benchmark::State& state) {
    sqlite3* db = nullptr;
    // A raw SQLite connection of its own, opened outside the timed loop. The prepare, by contrast,
    // is timed on every iteration.
    sqlite3_open(setup().large.keySystemPath().toUtf8().constData(), &db);
    for (auto _ : state) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT KeyID, COUNT(*) FROM KeyUnit WHERE SystemNumber = ? GROUP BY KeyID", -1, &query,
                           nullptr);
        sqlite3_bind_int(query, 1, setup().large.systemID());
        qint64 total = 0;
        while (sqlite3_step(query) == SQLITE_ROW)
            total += sqlite3_column_int64(query, 1) + sqlite3_column_bytes(query, 0);
        sqlite3_finalize(query);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_UnitsMadeFloor)->Unit(benchmark::kMillisecond);

void BM_PageChartWithPinning(benchmark::State& state) {
    Database& db = *Shared().KeySystemDB;
    int page = 0;
    for (auto _ : state) {
        // Cycles through pages 1 to 256: iteration 0 shows page 1, iteration 255 shows page 256,
        // and iteration 256 shows page 1 again.
        const int shownPage = page++ % 256 + 1;
        const PageRowsRead read = ReadPageRows(db, setup().large.systemID(), shownPage, Master, 7);
        const PageCells cells = PlacePage(read.rows, read.keyDates, shownPage, Master, 7, true);
        ShownPage shown;
        shown.page = QString::number(shownPage);
        shown.pins = 7;
        for (int i = 0; i < CellCount; ++i)
            shown.cells[size_t(i)] = ShownCell{cells[i].tag, cells[i].label, cells[i].isEmpty() ? 15 : 10};
        // A new printer each iteration, writing to the shared PDF path.
        PagePrinter printer(setup().pdf());
        PrintedPage out(&printer);
        PrintPageViewChart(out, shown, PageViewBodySize(shown, printer));
        // Each chart is closed as its own document before the pinning charts go through the same
        // output.
        out.endDocument();
        PrintPagePinningCharts(out, shown);
        out.endDocument();
    }
}
BENCHMARK(BM_PageChartWithPinning)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_PinningWindowOpen(benchmark::State& state) {
    for (auto _ : state) {
        WindowRegistry::instance().load(QStringLiteral("frmPrintPinning"));
        // The unload and the flush of deferred deletes are untimed. The flush destroys the window
        // before the next timed load.
        state.PauseTiming();
        WindowRegistry::instance().unload(QStringLiteral("frmPrintPinning"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PinningWindowOpen)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The floor is the plain query for the window's list: non-master rows of the system whose label
// does not start with a space or is not empty, in page order.
void BM_PinningWindowOpenFloor(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(setup().large.keySystemPath().toUtf8().constData(), &db);
    for (auto _ : state) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT Label, Master, Cuts, Description FROM Patterns WHERE SystemNumber = ? AND "
                           "Master = 0 AND substr(Label, 1, 1) NOT IN ('', ' ') ORDER BY PageNumber, Position, Serial",
                           -1, &query, nullptr);
        sqlite3_bind_int(query, 1, setup().large.systemID());
        qint64 total = 0;
        while (sqlite3_step(query) == SQLITE_ROW)
            total += sqlite3_column_bytes(query, 0) + sqlite3_column_int(query, 1) + sqlite3_column_bytes(query, 2) +
                     sqlite3_column_bytes(query, 3);
        sqlite3_finalize(query);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_PinningWindowOpenFloor)->Unit(benchmark::kMillisecond)->Repetitions(3);

frmPrintPinning* pinningWindow() {
    return WindowRegistry::instance().load<frmPrintPinning>(QStringLiteral("frmPrintPinning"));
}

void BM_SearchKeystroke(benchmark::State& state) {
    frmPrintPinning* window = pinningWindow();
    int i = 0;
    // Alternates between "K0" and "K", so the text differs from the previous iteration every time.
    for (auto _ : state)
        window->txtSearch->setText(i++ % 2 ? QStringLiteral("K") : QStringLiteral("K0"));
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_AddAll(benchmark::State& state) {
    frmPrintPinning* window = pinningWindow();
    for (auto _ : state)
        window->cmdAddAll_Click();
}
BENCHMARK(BM_AddAll)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    // Uses offscreen only when no platform is set, so a platform given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fixture is built here, after QApplication, since it registers windows. If it fails,
    // nothing is benchmarked and the exit code is 1.
    if (!setup().ok)
        return 1;
    BenchReport report;
    if (!report.run(argc, argv))
        return 1;
    std::printf("\n");
    // Figures are looked up by the benchmark names registered above, so renaming a benchmark means
    // renaming it here too.
    report.printUnder("Complete chart, 256 pages with masters", "BM_CompleteChart", 10000);
    report.printAgainstFloor("Complete chart against Qt drawing its lines", "BM_CompleteChart", "BM_CompleteChartFloor",
                             1.5);
    report.printUnder("Key list of 16,000 keys", "BM_KeyList", 5000);
    report.printAgainstFloor("Key list against Qt drawing its lines", "BM_KeyList", "BM_KeyListFloor", 1.5);
    report.printUnder("Pinning print of 16,000 keys", "BM_PinningPrint", 10000);
    report.printAgainstFloor("Pinning print against Qt drawing its lines", "BM_PinningPrint", "BM_PinningPrintFloor",
                             1.5);
    report.printUnder("Units made of 60,000 units", "BM_UnitsMade", 100);
    report.printAgainstFloor("Units made against plain SQLite", "BM_UnitsMade", "BM_UnitsMadeFloor", 2.0);
    report.printUnder("Page chart with pinning", "BM_PageChartWithPinning", 250);
    report.printUnder("Pinning window open with 16,000 keys", "BM_PinningWindowOpen", 100);
    report.printAgainstFloor("Pinning window open against plain SQLite", "BM_PinningWindowOpen",
                             "BM_PinningWindowOpenFloor", 2.0);
    report.printUnder("Search keystroke", "BM_SearchKeystroke", 16);
    report.printUnder("Add All of 16,000 keys", "BM_AddAll", 100);
    return 0;
}
