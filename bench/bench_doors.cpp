// The doors windows on the large installation (a 7-pin system of 26,965 key rows, 16,000 key IDs, 20,000 doors with
// 300 hardware texts, a second system of 20,000 doors, 1,000 cross-keyed doors), each figure against its target and
// the floor of plain SQLite reading the same rows (or running the same UPDATE).

#include "BenchReport.h"
#include "LargeDoors.h"
#include "LargeInstallation.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TextEncoder.h"
#include "doors/CrossKeyedWindow.h"
#include "doors/DoorStore.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QString Master = QString::fromLatin1(LargeInstallation::MasterKey);

// The doors and six extra keys are added only once, on the first call. Any failure prints a
// message, yet the installation is returned all the same, and main checks only large.ok().
LargeInstallation& installation() {
    static LargeInstallation large;
    static const bool ready = [] {
        if (!large.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(large.error()));
            return false;
        }
        auto db = Database::open(large.keySystemPath());
        if (!db || !AddLargeDoors(*db, large.systemID()))
            return false;
        // Six keys whose cuts with the master's give seven cuts at each of the seven positions.
        int serial = 900000;
        for (const char* cuts : {"0000000", "2222222", "4444444", "6666666", "8888888", "3579135"}) {
            // A trailing space is appended to the seven cuts before encoding.
            QString stored = QString::fromLatin1(cuts) + QLatin1Char(' ');
            if (!EncodeText(stored))
                return false;
            db->exec(QStringLiteral("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, Label, "
                                    "Description, Master) VALUES (?, 999, 0, ?, ?, ?, 'Bench', 0)"),
                     {large.systemID(), serial, stored, KeyIDText(QStringLiteral("X%1").arg(serial - 899999))});
            ++serial;
        }
        return true;
    }();
    if (!ready)
        std::fprintf(stderr, "the large installation could not be made\n");
    return large;
}

// Returns at once after the first call, so repeated calls neither reopen the database nor
// re-register windows. The static ScriptedMessages lives for the whole process.
void openSystem() {
    SharedState& s = Shared();
    if (s.KeySystemDB)
        return;
    s.KeySystemDB = Database::open(installation().keySystemPath());
    s.CurrentSystemID = installation().systemID();
    s.NumPins = 7;
    s.CurrentLockBrand = QStringLiteral("Arrow");
    s.PermIssueKeys = s.PermReadPrintPinning = s.PermRunReports = true;
    static ScriptedMessages answers; // every question answered with its first button
    MainPageStandIn::registerAsMainPage();
    RegisterDoorWindows();
    auto* main = WindowRegistry::instance().load<MainPageStandIn>(QStringLiteral("frmMain"));
    main->setText("lblNumofPins", QStringLiteral("7"));
    main->setCell(108, Master + QLatin1Char(' '), QString(), 0);
}

frmDoors* doorsWindow() {
    openSystem();
    return WindowRegistry::instance().load<frmDoors>(QStringLiteral("frmDoors"));
}

// Plain SQLite reading every row of a select (all columns), the floor of a window reading the same rows.
void readAll(sqlite3* db, const char* sql, int system) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (system > 0)
        sqlite3_bind_int(statement, 1, system);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Every column of every row is fetched as text, so SQLite produces each value.
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
    }
    sqlite3_finalize(statement);
}

sqlite3* plainDatabase() {
    // A single raw connection, opened on the first call and kept for the rest of the process.
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(installation().keySystemPath().toUtf8().constData(), &opened);
        return opened;
    }();
    return db;
}

// Only the load is timed. The unload and the destruction of deferred deletes happen while the
// timer is paused.
void BM_DoorsWindowOpen(benchmark::State& state) {
    openSystem();
    WindowRegistry& registry = WindowRegistry::instance();
    for (auto _ : state) {
        auto* doors = registry.load<frmDoors>(QStringLiteral("frmDoors"));
        benchmark::DoNotOptimize(doors);
        state.PauseTiming();
        registry.unload(QStringLiteral("frmDoors"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DoorsWindowOpen)->Unit(benchmark::kMillisecond);

// The floor runs three reads: the system's patterns, the system's doors, and the hardware text of
// the doors of every system.
void BM_DoorsWindowOpenFloor(benchmark::State& state) {
    const int system = installation().systemID();
    for (auto _ : state) {
        readAll(plainDatabase(),
                "SELECT Label, Description, Master FROM Patterns WHERE SystemNumber = ? ORDER BY PageNumber, Position",
                system);
        readAll(plainDatabase(), "SELECT * FROM Doors WHERE SystemNumber = ?", system);
        readAll(plainDatabase(), "SELECT Text1, SystemNumber FROM Doors", 0);
    }
}
BENCHMARK(BM_DoorsWindowOpenFloor)->Unit(benchmark::kMillisecond);

void BM_LabelKeystroke(benchmark::State& state) {
    frmDoors* doors = doorsWindow();
    int n = 0;
    for (auto _ : state)
        doors->cmbDoorLabel->setEditText(QStringLiteral("Door %1").arg(15000 + (n++ % 2)));
}
BENCHMARK(BM_LabelKeystroke)->Unit(benchmark::kMillisecond);

void BM_LabelKeystrokeFloor(benchmark::State& state) {
    for (auto _ : state)
        readAll(plainDatabase(), "SELECT * FROM Doors WHERE SystemNumber = ?", installation().systemID());
}
BENCHMARK(BM_LabelKeystrokeFloor)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
    frmDoors* doors = doorsWindow();
    int n = 0;
    for (auto _ : state)
        doors->txtSearchDoor->setText(n++ % 2 ? QStringLiteral("Door 1") : QStringLiteral("Door 2"));
    // Clearing the search afterwards leaves the shared window unfiltered for the benchmarks that
    // follow.
    doors->txtSearchDoor->clear();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_DoorSave(benchmark::State& state) {
    frmDoors* doors = doorsWindow();
    int n = 0;
    for (auto _ : state) {
        // Filling the boxes is untimed. The description differs on each iteration ("Saved 0",
        // "Saved 1", ...), so every save writes a change.
        state.PauseTiming();
        doors->cmbDoorLabel->setEditText(QStringLiteral("Door 12345"));
        doors->txtDoorDescription->setText(QStringLiteral("Saved %1").arg(n++));
        state.ResumeTiming();
        doors->cmdSave_Click();
    }
}
BENCHMARK(BM_DoorSave)->Unit(benchmark::kMillisecond);

// The floor is the UPDATE in its own transaction, followed by a full read of the system's doors,
// in the same way that a save is followed by a refill.
void BM_DoorSaveFloor(benchmark::State& state) {
    const int system = installation().systemID();
    for (auto _ : state) {
        sqlite3_exec(plainDatabase(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(plainDatabase(),
                           "UPDATE Doors SET DoorDescription = 'Floor' WHERE SystemNumber = ? AND DoorLabel = 'Door "
                           "12345'",
                           -1, &update, nullptr);
        sqlite3_bind_int(update, 1, system);
        sqlite3_step(update);
        sqlite3_finalize(update);
        sqlite3_exec(plainDatabase(), "COMMIT", nullptr, nullptr, nullptr);
        readAll(plainDatabase(), "SELECT * FROM Doors WHERE SystemNumber = ?", system);
    }
}
BENCHMARK(BM_DoorSaveFloor)->Unit(benchmark::kMillisecond);

void BM_HardwareRename(benchmark::State& state) {
    openSystem();
    int n = 0;
    for (auto _ : state) {
        // Iteration 0 renames "Hardware type 007" to "Renamed 007", and iteration 1 renames it
        // back, so the data returns to its starting state after every pair of iterations.
        const bool back = n++ % 2;
        // The hardware window's list, read before the user picks the type (not timed: it refills after each rename).
        state.PauseTiming();
        const QString from = back ? QStringLiteral("Renamed 007") : QStringLiteral("Hardware type 007");
        HardwareType shown;
        // If no type carries the expected text, `shown` stays default-constructed.
        for (const HardwareType& type : HardwareTypes(*Shared().KeySystemDB, 0)) {
            if (type.text == from)
                shown = type;
        }
        state.ResumeTiming();
        RenameHardware(*Shared().KeySystemDB, shown,
                       back ? QStringLiteral("Hardware type 007") : QStringLiteral("Renamed 007"), true, 0, nullptr);
    }
}
BENCHMARK(BM_HardwareRename)->Unit(benchmark::kMillisecond);

void BM_HardwareRenameFloor(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        // The floor uses type 008 so it does not interfere with BM_HardwareRename's 007. Iteration
        // 0 renames it to 'Floor 008', and iteration 1 renames it back.
        sqlite3_exec(plainDatabase(),
                     n++ % 2 ? "UPDATE Doors SET Text1 = 'Hardware type 008' WHERE Text1 = 'Floor 008'"
                             : "UPDATE Doors SET Text1 = 'Floor 008' WHERE Text1 = 'Hardware type 008'",
                     nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_HardwareRenameFloor)->Unit(benchmark::kMillisecond);

// Any earlier cross-keyed window is unloaded and destroyed first, so each benchmark starts from a
// fresh window. The key boxes are then filled in order.
CrossKeyedWindow* crossKeyWindow(const QStringList& keys) {
    openSystem();
    WindowRegistry& registry = WindowRegistry::instance();
    registry.unload(QStringLiteral("frmCrossKeyed"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* window = registry.load<CrossKeyedWindow>(QStringLiteral("frmCrossKeyed"));
    for (int i = 0; i < keys.size(); ++i)
        window->txtKeyID[static_cast<size_t>(i)]->setText(KeyIDText(keys[i]));
    return window;
}

void BM_AccessTwoKeys(benchmark::State& state) {
    CrossKeyedWindow* window = crossKeyWindow({QStringLiteral("K100"), QStringLiteral("K2000")});
    for (auto _ : state)
        window->cmdAccess_Click();
}
BENCHMARK(BM_AccessTwoKeys)->Unit(benchmark::kMillisecond);

void BM_AccessSevenBySeven(benchmark::State& state) {
    CrossKeyedWindow* window = crossKeyWindow({QStringLiteral("X1"), QStringLiteral("X2"), QStringLiteral("X3"),
                                               QStringLiteral("X4"), QStringLiteral("X5"), QStringLiteral("X6")});
    for (auto _ : state)
        window->cmdAccess_Click();
}
// A single iteration, since one access over 7^7 combinations takes long.
BENCHMARK(BM_AccessSevenBySeven)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AccessFloor(benchmark::State& state) {
    for (auto _ : state)
        readAll(plainDatabase(),
                "SELECT Serial, Label, Description, Master, Cuts FROM Patterns WHERE SystemNumber = ? ORDER BY Serial",
                installation().systemID());
}
BENCHMARK(BM_AccessFloor)->Unit(benchmark::kMillisecond);

void printAgainst(const BenchReport& report, const char* label, const std::string& name, const std::string& floor,
                  double targetMs) {
    // The floor is printed for comparison, but the verdict depends only on the target: "ok"
    // requires 0 <= ms < target.
    const double ms = report.milliseconds(name);
    const double floorMs = report.milliseconds(floor);
    std::printf("%s: %.1f ms, floor %.1f ms (target: under %.0f ms) %s\n", label, ms, floorMs, targetMs,
                ms >= 0 && ms < targetMs ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
    // Always offscreen here, overriding any platform set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Keeps Qt from quitting the application when the benchmarks close their last window.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!installation().ok())
        return 1;
    BenchReport report;
    if (!report.run(argc, argv))
        return 1;
    std::printf("\n");
    printAgainst(report, "Doors window opened and filled", "BM_DoorsWindowOpen", "BM_DoorsWindowOpenFloor", 200);
    printAgainst(report, "Keystroke in the label box", "BM_LabelKeystroke", "BM_LabelKeystrokeFloor", 16);
    printAgainst(report, "Keystroke in the door search box", "BM_SearchKeystroke", "BM_LabelKeystrokeFloor", 50);
    printAgainst(report, "Door save with refill", "BM_DoorSave", "BM_DoorSaveFloor", 150);
    printAgainst(report, "Hardware rename over 40,000 doors", "BM_HardwareRename", "BM_HardwareRenameFloor", 300);
    printAgainst(report, "Access for two keys", "BM_AccessTwoKeys", "BM_AccessFloor", 50);
    // Seven cuts possible at each of seven positions give 7^7 = 823,543 combinations.
    printAgainst(report, "Access for 7 cuts at 7 positions (823,543)", "BM_AccessSevenBySeven", "BM_AccessFloor", 2000);
    // The shared state is reset before QApplication is destroyed at the end of main.
    Shared().reset();
    return 0;
}
