// The tracking reports on a large installation: opening a picker, a search keystroke and Add All against the floors
// of plain SQLite reading the same rows and Qt filling a list with the same lines; each report against the floor of the
// page printer printing the same finished lines; the grand master's doors list and the chart of a key with 5,000
// units against their time limits.

#include "BenchReport.h"
#include "LargeInstallation.h"
#include "TrackingRows.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "platform/Database.h"
#include "platform/PagePrinter.h"
#include "reports/DoorChartByHardware.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"
#include "reports/KeyIssueChartRows.h"
#include "reports/PickerLists.h"
#include "reports/ReportPicker.h"
#include "reports/ReportWindows.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace {

// Builds the whole fixture on first use: the installation, the key system database in shared
// state, the tracking rows, the system ID, the report permission, the title and the registered
// report windows. ok becomes true only when every step succeeds, and each benchmark skips itself
// when it is false.
struct Setup {
    LargeInstallation large;
    TrackingRows rows;
    bool ok = false;

    Setup() {
        QString error;
        // Each failure prints its message and returns early, leaving ok false.
        if (!large.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(large.error()));
            return;
        }
        Shared().KeySystemDB = Database::open(large.keySystemPath(), &error);
        if (!Shared().KeySystemDB || !AddTrackingRows(*Shared().KeySystemDB, large.systemID(), rows, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        Shared().CurrentSystemID = large.systemID();
        Shared().PermRunReports = true;
        Shared().AppTitle = QStringLiteral("Keyloom II for Bench Locksmiths");
        RegisterReportWindows();
        ok = true;
    }
    // Every printed report writes to this same file in the installation's folder, so each print
    // replaces the previous one.
    QString pdf() const { return QDir(large.folder()).filePath(QStringLiteral("report.pdf")); }
};

// The function-local static builds Setup on the first call. That call comes from a benchmark body
// run by report.run, after main has created the QApplication.
Setup& setup() {
    static Setup s;
    return s;
}

// A fresh context is built for each report, from the shared title and the grand master tag held in
// the setup's tracking rows.
ReportContext context() {
    ReportContext c;
    c.appTitle = Shared().AppTitle;
    c.systemName = QStringLiteral("Bench System");
    c.pins = 7;
    c.topMasterTag = setup().rows.grandMasterTag;
    c.date = QStringLiteral("03/15/2024");
    c.logo = DefaultReportLogo();
    return c;
}

Database& db() {
    return *Shared().KeySystemDB;
}
int system() {
    return Shared().CurrentSystemID;
}

// --- pickers

void BM_PickerOpen(benchmark::State& state) {
    if (!setup().ok)
        return state.SkipWithError("no installation");
    for (auto _ : state) {
        // Only the load is timed. The unload and the deferred deletes run paused, so each
        // iteration loads a new window.
        WindowRegistry::instance().load(QStringLiteral("frmDoorsList"));
        state.PauseTiming();
        WindowRegistry::instance().unload(QStringLiteral("frmDoorsList"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: plain SQLite reading the rows the key picker reads at its load.
void BM_PickerOpenFloor(benchmark::State& state) {
    if (!setup().ok)
        return state.SkipWithError("no installation");
    for (auto _ : state) {
        // n sums the string lengths, so the values are actually read and the loop cannot be
        // optimized away.
        int n = 0;
        QSqlQuery keys = db().select(QStringLiteral("SELECT Label, Description, Position, Master, Cuts FROM Patterns "
                                                    "WHERE SystemNumber = ? ORDER BY Serial"),
                                     {system()});
        while (keys.next())
            n += keys.value(0).toString().size();
        QSqlQuery units = db().select(QStringLiteral("SELECT * FROM UsertoUnit WHERE SystemNumber = ? ORDER BY KeyID, "
                                                     "UnitID"),
                                      {system()});
        while (units.next())
            n += units.value(1).toString().size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PickerOpenFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

// Parts of a key picker's opening, for where its time goes.
void BM_PickerOpenKeys(benchmark::State& state) {
    if (!setup().ok)
        return state.SkipWithError("no installation");
    for (auto _ : state) {
        PickerSource source;
        // This times the key read and the DoorsByKey line building, one part of a key picker's
        // opening.
        source.keys = ReadPickerKeys(db(), system()).rows;
        benchmark::DoNotOptimize(AvailableLines(PickerKind::DoorsByKey, source));
    }
}
BENCHMARK(BM_PickerOpenKeys)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PickerOpenIssuedUnitSlot(benchmark::State& state) {
    if (!setup().ok)
        return state.SkipWithError("no installation");
    QString error;
    // The issued-unit slot is reopened ordered by KeyID, UnitID, the same order the floor's
    // UsertoUnit query uses.
    for (auto _ : state)
        ReopenIssuedUnitSlot(Shared(), QStringLiteral("KeyID, UnitID"), &error);
}
BENCHMARK(BM_PickerOpenIssuedUnitSlot)->Unit(benchmark::kMillisecond)->Iterations(10);

ReportPicker* openPicker() {
    return WindowRegistry::instance().load<ReportPicker>(QStringLiteral("frmPrintKeyPages"));
}

void BM_SearchKeystroke(benchmark::State& state) {
    if (!setup().ok)
        return state.SkipWithError("no installation");
    ReportPicker* picker = openPicker();
    bool narrow = false;
    for (auto _ : state) {
        // The search box alternates between "K" and empty, so every set changes the text.
        narrow = !narrow;
        picker->txtSearch->setText(narrow ? QStringLiteral("K") : QString()); // every key either way
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

// The floor: Qt filling a list with the same lines.
void BM_SearchKeystrokeFloor(benchmark::State& state) {
    if (!setup().ok)
        return state.SkipWithError("no installation");
    ReportPicker* picker = openPicker();
    QStringList lines;
    // The lines are copied once from the picker's left list, so the floor fills exactly the lines
    // the picker shows.
    for (int i = 0; i < picker->leftList->count(); ++i)
        lines << picker->leftList->item(i)->text();
    QListWidget list;
    for (auto _ : state) {
        list.clear();
        list.addItems(lines);
    }
}
BENCHMARK(BM_SearchKeystrokeFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AddAllKeys(benchmark::State& state) {
    if (!setup().ok)
        return state.SkipWithError("no installation");
    ReportPicker* picker = openPicker();
    for (auto _ : state)
        picker->cmdAddAll_Click();
    // The entries counter reads printList after the last timed Add All.
    state.counters["entries"] = picker->printList->count();
}
BENCHMARK(BM_AddAllKeys)->Unit(benchmark::kMillisecond)->Iterations(10);

// --- reports: read and print to PDF, against the page printer printing the same finished lines

using Report = std::function<void(PrintedPage&)>;

// Prints the report; gives the sheets it printed.
int printReport(const Report& report) {
    // The sheet count is taken from printer.page() before endDocument is called.
    PagePrinter printer(setup().pdf());
    PrintedPage page(&printer);
    report(page);
    const int sheets = printer.page();
    page.endDocument();
    return sheets;
}

void printFloor(const Report& report, benchmark::State& state) {
    // The report is recorded once, outside the timed loop. Its finished lines are then printed
    // again on each iteration through a bare PagePrinter, with no reading or layout work.
    PrintedPage recorded(nullptr, true);
    report(recorded);
    const std::vector<PrintedLine> lines = recorded.lines();
    state.counters["lines"] = double(lines.size());
    for (auto _ : state) {
        PagePrinter printer(setup().pdf());
        printer.setFontName(ReportFont);
        int sheet = 1;
        for (const PrintedLine& line : lines) {
            // A new page is started whenever a line's sheet differs from the current one. For
            // example, lines on sheets 1, 1, 2, 3 call NewPage twice.
            if (line.sheet != sheet) {
                printer.NewPage();
                sheet = line.sheet;
            }
            printer.setFontSize(line.size);
            printer.print(line.text());
        }
        state.counters["sheets"] = printer.page();
        printer.EndDoc();
    }
}

QStringList allKeyEntries(PickerKind kind) {
    PickerSource source;
    source.keys = ReadReportKeys(db(), system()).rows;
    QStringList entries;
    // Collects the identity of every print entry of the given kind, built from the report keys.
    for (const PickerLine& entry : AllPrintEntries(kind, source))
        entries << entry.identity;
    return entries;
}

Report keyIssueChart(const QStringList& keys) {
    // keys is captured by value. The rows are read inside the returned callable, so each timed
    // print includes both reading and printing.
    return [keys](PrintedPage& page) {
        KeyIssueChartInput in;
        in.entries = keys;
        in.context = context();
        QString error;
        ReadKeyIssueChartRows(Shared(), in, &error);
        PrintKeyIssueChart(page, in);
    };
}

Report hardwareChart() {
    return [](PrintedPage& page) {
        DoorChartInput in;
        // The hardware types are every entry built from the reopened doors, so the chart covers
        // all hardware.
        in.doors = ReopenDoors(Shared()).rows;
        PickerSource source;
        source.doors = in.doors;
        for (const PickerLine& entry : AllPrintEntries(PickerKind::Hardware, source))
            in.hardwareTypes << entry.identity;
        in.context = context();
        PrintDoorChart(page, in);
    };
}

Report byUser() {
    return [](PrintedPage& page) {
        KeyIssueByUserInput in;
        PickerSource source;
        source.keyUsers = ReadReportKeyUsers(db(), system()).rows;
        // Every key user is chosen, each paired from the entry's text and its identity.
        for (const PickerLine& entry : AllPrintEntries(PickerKind::KeyUsers, source))
            in.users << ChosenKeyUser{entry.text, entry.identity};
        in.issued = ReopenIssuedUnits(Shared(), QStringLiteral("UserID")).rows;
        in.keys = ReadReportKeys(db(), system()).rows;
        in.context = context();
        PrintKeyIssueByUser(page, in);
    };
}

Report byDepartment() {
    return [](PrintedPage& page) {
        KeyIssueByDepartmentInput in;
        PickerSource source;
        // Every department is chosen. The users, issued units and keys are read again on each
        // print.
        source.departments = ReadReportDepartments(db(), system()).rows;
        for (const PickerLine& entry : AllPrintEntries(PickerKind::Departments, source))
            in.departments << entry.identity;
        in.keyUsers = ReadReportKeyUsers(db(), system()).rows;
        in.issued = ReopenIssuedUnits(Shared(), QStringLiteral("UserID")).rows;
        in.keys = ReadReportKeys(db(), system()).rows;
        in.context = context();
        PrintKeyIssueByDepartment(page, in);
    };
}

Report doorsList(const QStringList& keys, bool unkeyed) {
    return [keys, unkeyed](PrintedPage& page) {
        DoorsByKeyInput in;
        in.entries = keys;
        in.keys = ReadReportKeys(db(), system()).rows;
        in.registeredKeys = ReadRegisteredKeys(db(), system()).rows;
        in.doors = ReadReportDoors(db(), system()).rows;
        in.context = context();
        // unkeyed is passed through as unkeyedOnly. main sets it for the unkeyed-doors list and
        // clears it for the grand master's list.
        in.unkeyedOnly = unkeyed;
        PrintDoorsByKey(page, in);
    };
}

void registerReport(const std::string& name, const std::function<Report()>& make, int iterations) {
    // This registers two benchmarks: name, which prints the report, and name + "Floor", which
    // reprints its recorded lines. make() runs before each timed loop, so building the callable is
    // not timed.
    benchmark::RegisterBenchmark((name).c_str(),
                                 [make](benchmark::State& state) {
                                     if (!setup().ok)
                                         return state.SkipWithError("no installation");
                                     const Report report = make();
                                     for (auto _ : state)
                                         state.counters["sheets"] = printReport(report);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    benchmark::RegisterBenchmark((name + "Floor").c_str(),
                                 [make](benchmark::State& state) {
                                     if (!setup().ok)
                                         return state.SkipWithError("no installation");
                                     printFloor(make(), state);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every report benchmark is registered before report.run. The names in the list below have to
    // match these names exactly, or their floors are not found.
    registerReport(
        "BM_HardwareChart", [] { return hardwareChart(); }, 3);
    registerReport(
        "BM_KeyIssueByUser", [] { return byUser(); }, 3);
    registerReport(
        "BM_KeyIssueByDepartment", [] { return byDepartment(); }, 3);
    registerReport(
        "BM_KeyIssueChart1000", [] { return keyIssueChart(setup().rows.keysWithUnits); }, 3);
    registerReport(
        "BM_UnkeyedDoors", [] { return doorsList(allKeyEntries(PickerKind::UnkeyedDoors), true); }, 3);
    registerReport(
        "BM_GrandMasterDoors", [] { return doorsList({setup().rows.grandMaster}, false); }, 3);
    registerReport(
        "BM_BigKeyChart", [] { return keyIssueChart({setup().rows.bigKey}); }, 3);
    BenchReport report;
    if (!report.run(argc, argv))
        return 1;
    std::printf("\n");
    report.printUnder("Key picker opening", "BM_PickerOpen", 100);
    report.printUnder("  its floor: plain SQLite reading the same rows", "BM_PickerOpenFloor", 100);
    report.printUnder("Search keystroke (16,000 keys)", "BM_SearchKeystroke", 16);
    report.printUnder("  its floor: Qt filling a list with the same lines", "BM_SearchKeystrokeFloor", 16);
    report.printUnder("Add All of every key", "BM_AddAllKeys", 50);
    for (const char* name : {"BM_HardwareChart", "BM_KeyIssueByUser", "BM_KeyIssueByDepartment", "BM_KeyIssueChart1000",
                             "BM_UnkeyedDoors", "BM_GrandMasterDoors", "BM_BigKeyChart"})
        report.printAgainstFloor(name, name, std::string(name) + "Floor", 1.5);
    // The grand master's doors list and the big key chart are also checked against their own
    // limits with printUnder.
    report.printUnder("Grand master's doors by key list", "BM_GrandMasterDoors", 10000);
    report.printUnder("Chart of the key with 5,000 units", "BM_BigKeyChart", 5000);
    return 0;
}
