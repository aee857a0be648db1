// The search window on the large installation: one keystroke of its description search and of its key-user search
// (the list refilled and shown), each against the floor of the same rows read by plain SQLite, and its loading.

#include "BenchReport.h"
#include "LargeInstallation.h"
#include "common/SharedState.h"
#include "mainpage/MainPageWindows.h"
#include "mainpage/frmFindKey.h"
#include "platform/NameForm.h"
#include "platform/NameFormSql.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The installation is built once, on the first call. While it is not ok, each call prints its
// error to stderr and still returns it; main checks ok and ends with 1 before any benchmark runs.
LargeInstallation& installation() {
    static LargeInstallation large;
    if (!large.ok())
        std::fprintf(stderr, "%s\n", qPrintable(large.error()));
    return large;
}

// Only the first call opens the large installation's key-system file into the shared state. Later
// calls return at once because KeySystemDB is already set, so every benchmark shares one open file
// and one current system.
void openSystem() {
    SharedState& shared = Shared();
    if (shared.KeySystemDB)
        return;
    shared.KeySystemDB = Database::open(installation().keySystemPath());
    shared.CurrentSystemID = installation().systemID();
    // Seven pins, the same count BM_FindByLabel passes to FindByLabel.
    shared.NumPins = 7;
    shared.PermReadPrintPinning = true;
}

frmFindKey* searchWindow() {
    openSystem();
    auto* window = WindowRegistry::instance().show<frmFindKey>(QStringLiteral("frmFindKey"));
    // Lets the window's pending events settle before a timing loop starts.
    QCoreApplication::processEvents();
    return window;
}

// Typing into a search box: its text changes and its list is refilled and drawn.
void keystroke(benchmark::State& state, QLineEdit* box, const QString& typed, const std::function<void()>& refill,
               QListWidget* list) {
    {
        // The text is set with the box's signals blocked, so its own change handler does not
        // refill the list outside the timed loop; each iteration below calls the refill itself.
        const QSignalBlocker block(box);
        box->setText(typed);
    }
    for (auto _ : state) {
        // Each iteration refills the list and then processes events, so the timed work includes
        // drawing the refilled list.
        refill();
        QCoreApplication::processEvents();
    }
    // The line count is read once, after the last iteration, from the list the window shows.
    state.counters["lines"] = list->count();
}

void DescriptionKeystroke(benchmark::State& state, const char* typed) {
    frmFindKey* w = searchWindow();
    keystroke(
        state, w->txtDescSearch, QString::fromLatin1(typed), [w] { w->FillDescriptionList(); }, w->lstDescriptions);
}
BENCHMARK_CAPTURE(DescriptionKeystroke, EveryDescription, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DescriptionKeystroke, OneLetter, "o")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DescriptionKeystroke, TwoWords, "lab 31")->Unit(benchmark::kMillisecond);

void UserKeystroke(benchmark::State& state, const char* typed) {
    frmFindKey* w = searchWindow();
    keystroke(
        state, w->txtUserSearch, QString::fromLatin1(typed), [w] { w->FillUserList(); }, w->lstUserList);
}
BENCHMARK_CAPTURE(UserKeystroke, EveryUser, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UserKeystroke, OneCharacter, "e1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UserKeystroke, ThreeCharacters, "e12")->Unit(benchmark::kMillisecond);

// The floor: the same rows selected, filtered and sorted by plain SQLite, read into memory.
void plainSqlite(benchmark::State& state, const char* sql, const char* pattern) {
    // Opens a separate read-only connection of its own, not the shared Database. The statement is
    // prepared once, so each iteration times only binding, stepping and copying rows.
    sqlite3* db = nullptr;
    sqlite3_open_v2(installation().keySystemPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
    for (auto _ : state) {
        // Parameter 1 is the system, parameter 2 the LIKE pattern. The patterns are string
        // literals, so SQLITE_STATIC can keep pointing at them.
        sqlite3_bind_int(select, 1, installation().systemID());
        sqlite3_bind_text(select, 2, pattern, -1, SQLITE_STATIC);
        std::vector<std::string> rows;
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        // Reset makes the statement steppable again for the next iteration.
        sqlite3_reset(select);
        // Keeps the copied rows from being optimised away.
        benchmark::DoNotOptimize(rows.data());
        state.counters["lines"] = double(rows.size());
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// Pattern "%" matches every non-null description; descriptions starting with two blanks are left
// out, and the rest are sorted ignoring case.
const char* const DescriptionsSql = "SELECT Description FROM Patterns WHERE SystemNumber = ? AND Description LIKE ? "
                                    "AND Description NOT LIKE '  %' ORDER BY Description COLLATE NOCASE";
const char* const DistinctDescriptionsSql = "SELECT DISTINCT Description FROM Patterns WHERE SystemNumber = ? AND "
                                            "Description LIKE ? ORDER BY Description COLLATE NOCASE";
// The floor of "lab 31": a description matches when it holds "lab" (the bound pattern) or "31".
const char* const TwoWordsSql = "SELECT DISTINCT Description FROM Patterns WHERE SystemNumber = ? AND (Description "
                                "LIKE ? OR Description LIKE '%31%') ORDER BY Description COLLATE NOCASE";
// One text per user: ID, last name, first name and department joined, filtered by an ID prefix
// such as "e1%" and sorted on that text ignoring case.
const char* const UsersSql = "SELECT UserIDNumber || ' ' || Lastname || ' ' || Firstname || ' - ' || Department "
                             "FROM KeyUsers WHERE SystemNumber = ? AND UserIDNumber LIKE ? ORDER BY 1 COLLATE NOCASE";

void DescriptionFloor(benchmark::State& state, const char* sql, const char* pattern) {
    plainSqlite(state, sql, pattern);
}
BENCHMARK_CAPTURE(DescriptionFloor, EveryDescription, DescriptionsSql, "%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DescriptionFloor, OneLetter, DistinctDescriptionsSql, "%o%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DescriptionFloor, TwoWords, TwoWordsSql, "%lab%")->Unit(benchmark::kMillisecond);

void UserFloor(benchmark::State& state, const char* pattern) {
    plainSqlite(state, UsersSql, pattern);
}
BENCHMARK_CAPTURE(UserFloor, EveryUser, "%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UserFloor, OneCharacter, "e1%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UserFloor, ThreeCharacters, "e12%")->Unit(benchmark::kMillisecond);

// Every row's name form, as a search that compares names in their form reads them: the same rows by plain SQLite,
// each text taken through name_form().
void NameFormScan(benchmark::State& state, const char* sql, const char* pattern) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(installation().keySystemPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // name_form must be registered on this connection before the select is prepared, or SQLite
    // cannot resolve the function the SQL calls.
    RegisterNameForm(db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int(select, 1, installation().systemID());
        sqlite3_bind_text(select, 2, pattern, -1, SQLITE_STATIC);
        std::vector<std::string> rows;
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_reset(select);
        benchmark::DoNotOptimize(rows.data());
        state.counters["lines"] = double(rows.size());
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
// Unlike the floors, these selects have no ORDER BY, and both the filter and the result go through
// name_form.
BENCHMARK_CAPTURE(NameFormScan, EveryDescription,
                  "SELECT name_form(Description) FROM Patterns WHERE SystemNumber = ? AND "
                  "name_form(Description) LIKE ?",
                  "%o%")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NameFormScan, EveryUser,
                  "SELECT name_form(UserIDNumber) || ' ' || name_form(Department) FROM KeyUsers WHERE "
                  "SystemNumber = ? AND name_form(UserIDNumber) LIKE ?",
                  "%e1%")
    ->Unit(benchmark::kMillisecond);

// The name form of 20,000 names beyond plain ASCII (an accent typed as one character, an accent pasted as a combining
// mark, a zero-width space, a no-break space at the end): the work a search of a file full of such names does.
void BM_NameFormOfNamesBeyondAscii(benchmark::State& state) {
    QStringList names;
    const QString forms[] = {QStringLiteral("Caf\u00E9 Annex %1"), QStringLiteral("Cafe\u0301 Annex %1"),
                             QStringLiteral("Campus\u200B North %1"), QStringLiteral("D-%1\u00A0")};
    for (int i = 0; i < 20000; ++i)
        names << forms[i % 4].arg(i);
    for (auto _ : state) {
        // The summed sizes go to DoNotOptimize so the NameForm calls are not dropped.
        qsizetype total = 0;
        for (const QString& name : names)
            total += NameForm(name).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_NameFormOfNamesBeyondAscii)->Unit(benchmark::kMillisecond);

// A key search: the system's rows read afresh in page and position order and scanned, for the last key ID.
void BM_FindByLabel(benchmark::State& state) {
    openSystem();
    SharedState& shared = Shared();
    for (auto _ : state) {
        const KeySearchHit hit =
            FindByLabel(ReadSearchRows(*shared.KeySystemDB, shared.CurrentSystemID), QStringLiteral("K256-78"), 7);
        if (!hit.found())
            state.SkipWithError("key not found");
    }
}
BENCHMARK(BM_FindByLabel)->Unit(benchmark::kMillisecond);

// Opening the search window the first time: seven recordsets read and every list filled.
void BM_SearchWindowLoad(benchmark::State& state) {
    openSystem();
    WindowRegistry& registry = WindowRegistry::instance();
    for (auto _ : state) {
        // Unloading the window and running its deferred deletion happen with the clock stopped, so
        // only the load is timed.
        state.PauseTiming();
        registry.unload(QStringLiteral("frmFindKey"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        registry.load(QStringLiteral("frmFindKey"));
    }
}
// Fixed at three iterations.
BENCHMARK(BM_SearchWindowLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// Shown again from the menu after other windows: the rows read afresh.
void BM_SearchWindowShownAgain(benchmark::State& state) {
    // Makes sure the window is loaded and shown once. After that, each iteration hides it untimed
    // and times only showing it again.
    searchWindow();
    WindowRegistry& registry = WindowRegistry::instance();
    for (auto _ : state) {
        state.PauseTiming();
        registry.hide(QStringLiteral("frmFindKey"));
        state.ResumeTiming();
        registry.show(QStringLiteral("frmFindKey"));
    }
}
BENCHMARK(BM_SearchWindowShownAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform when none is set, so the benchmarks run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterMainPageWindows();
    if (!installation().ok())
        return 1;
    BenchReport report;
    if (!report.run(argc, argv))
        return 1;
    // The windows are unloaded after the runs and before the summary is printed.
    WindowRegistry::instance().unloadAll();
    std::printf("\n");
    const struct {
        const char* label;
        const char* name;
        const char* floor;
    } keystrokes[] = {
        {"Description search keystroke, empty box (16,384 lines)", "DescriptionKeystroke/EveryDescription",
         "DescriptionFloor/EveryDescription"},
        {"Description search keystroke, \"o\"", "DescriptionKeystroke/OneLetter", "DescriptionFloor/OneLetter"},
        {"Description search keystroke, \"lab 31\"", "DescriptionKeystroke/TwoWords", "DescriptionFloor/TwoWords"},
        {"Key-user search keystroke, empty box (20,000 lines)", "UserKeystroke/EveryUser", "UserFloor/EveryUser"},
        {"Key-user search keystroke, \"e1\"", "UserKeystroke/OneCharacter", "UserFloor/OneCharacter"},
        {"Key-user search keystroke, \"e12\"", "UserKeystroke/ThreeCharacters", "UserFloor/ThreeCharacters"},
    };
    for (const auto& k : keystrokes)
        report.printUnderWithFloor(k.label, k.name, k.floor, 16);
    // The name-form scans are set against the floors that use the same search letters, "o" and
    // "e1".
    report.printUnderWithFloor("Every description in its name form, \"o\"", "NameFormScan/EveryDescription",
                               "DescriptionFloor/OneLetter", 16);
    report.printUnderWithFloor("Every key user ID and department in its name form, \"e1\"", "NameFormScan/EveryUser",
                               "UserFloor/OneCharacter", 16);
    report.printUnder("20,000 names beyond plain ASCII in their name form", "BM_NameFormOfNamesBeyondAscii", 16);
    report.printUnder("Key search by key ID, rows read afresh", "BM_FindByLabel", 50);
    report.printUnder("Search window load", "BM_SearchWindowLoad", 1000);
    report.printUnder("Search window shown again", "BM_SearchWindowShownAgain", 1000);
    return 0;
}
