// The door map window on a large installation (1,000 maps, 20,000 doors, 350 doors on a 1500 x 1200 map and on a
// 6000 x 4800 map): opening the window, a search keystroke, a timer tick with 350 dots, a click on the largest map and
// a map print, each against its target or its floor measured in the same run.

#include "BenchReport.h"
#include "LargeInstallation.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "design/WindowImagePrint.h"
#include "maps/MapDrawing.h"
#include "maps/MapViewBox.h"
#include "maps/MapWindows.h"
#include "maps/frmMap.h"
#include "platform/Paths.h"
#include "platform/ScriptedMessages.h"
#include "shell/TickSource.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

LargeInstallation* installation = nullptr;
LargeInstallation::Maps maps;
ScriptedMessages* messages = nullptr;

// Sets the shared current map and clears the shared current door, then shows frmMap through the
// registry and returns that window. The window is shown only after the shared state names the map.
frmMap* openMap(int mapID) {
    SharedState& s = Shared();
    s.CurrentMapID = mapID;
    s.CurrentDoorID = 0;
    return WindowRegistry::instance().show<frmMap>(QStringLiteral("frmMap"));
}

// The window is unloaded, and then posted DeferredDelete events are sent at once. No event loop
// runs between benchmark iterations, so without this step objects queued for deletion would pile
// up across iterations rather than being destroyed before the next open.
void closeMap() {
    WindowRegistry::instance().unload(QStringLiteral("frmMap"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Plain SQLite reading every column of the selected rows.
void readRows(const char* path, const char* sql, int bound, const char* text = nullptr) {
    // The database is opened and closed on each call, so every floor iteration pays its own open
    // cost.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, bound);
    // Parameter 1 always takes the integer. The optional text is bound as parameter 2 only when a
    // query has one, as the second SearchKeystrokeFloor query does.
    if (text)
        sqlite3_bind_text(statement, 2, text, -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Each column of each row is fetched as text, so SQLite has to produce every value of the
        // selected rows, not just step over them.
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Only the show is timed. Closing is paused, so each iteration opens a fresh window rather than
// finding one already loaded.
void OpenMapWindow(benchmark::State& state, bool huge) {
    const int map = huge ? maps.hugeMap : maps.largeMap;
    for (auto _ : state) {
        benchmark::DoNotOptimize(openMap(map));
        state.PauseTiming();
        closeMap();
        state.ResumeTiming();
    }
}
// BENCHMARK_CAPTURE names these OpenMapWindow/Large and OpenMapWindow/Huge, the names main reads
// back from the report.
BENCHMARK_CAPTURE(OpenMapWindow, Large, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenMapWindow, Huge, true)->Unit(benchmark::kMillisecond);

// This is the floor for opening the huge map: a QImage built from maps.hugePicture, plus plain
// SQLite reads of the system's Map rows and Doors rows.
void OpenHugeFloor(benchmark::State& state) {
    // The file paths are converted once, outside the timed loop.
    const QByteArray mapFile = installation->mapPath().toLocal8Bit();
    const QByteArray keyFile = installation->keySystemPath().toLocal8Bit();
    for (auto _ : state) {
        QImage picture(maps.hugePicture);
        benchmark::DoNotOptimize(picture);
        readRows(mapFile.constData(), "SELECT * FROM Map WHERE SystemNumber = ?", installation->systemID());
        readRows(keyFile.constData(), "SELECT * FROM Doors WHERE SystemNumber = ?", installation->systemID());
    }
}
BENCHMARK(OpenHugeFloor)->Unit(benchmark::kMillisecond);

void SearchKeystroke(benchmark::State& state) {
    frmMap* window = openMap(maps.largeMap);
    int i = 0;
    // The text alternates between "D0" and "D00", so each iteration sets a text that differs from
    // the one before it.
    for (auto _ : state)
        window->txtSearch->setText(++i % 2 ? QStringLiteral("D0") : QStringLiteral("D00"));
    closeMap();
}
BENCHMARK(SearchKeystroke)->Unit(benchmark::kMillisecond);

void SearchKeystrokeFloor(benchmark::State& state) {
    const QByteArray mapFile = installation->mapPath().toLocal8Bit();
    const QByteArray keyFile = installation->keySystemPath().toLocal8Bit();
    // The key ID is bound as the text parameter of the second query, which matches doors by
    // CutsLabel.
    const QByteArray key = maps.keyID.toLatin1();
    for (auto _ : state) {
        readRows(mapFile.constData(), "SELECT MapID, MapName FROM Map WHERE SystemNumber = ? AND MapName LIKE 'D0%'",
                 installation->systemID());
        readRows(keyFile.constData(),
                 "SELECT DoorID, DoorLabel FROM Doors WHERE SystemNumber = ? AND CutsLabel = ? AND DoorLabel LIKE "
                 "'D0%'",
                 installation->systemID(), key.constData());
        readRows(keyFile.constData(),
                 "SELECT * FROM Doors WHERE SystemNumber = ? AND LinkMapID = 2 AND DoorLabel LIKE 'D0%'",
                 installation->systemID());
    }
}
BENCHMARK(SearchKeystrokeFloor)->Unit(benchmark::kMillisecond);

void TickWith350Dots(benchmark::State& state) {
    frmMap* window = openMap(maps.largeMap);
    // The target point is put in shared state before the toggle click and the ticks.
    Shared().TargetX = 300;
    Shared().TargetY = 200;
    // The click point is computed from the button's current width, so it stays 4 px inside the
    // right edge whatever width the button has.
    const QPoint right(window->cmdToggle->width() - 4, 6);
    QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, right); // all doors of the map
    window->MouseViewX = window->MouseViewY = 250;
    for (auto _ : state) {
        // The timer slot is called directly on each iteration, and repaint() draws synchronously,
        // so both the tick and its painting fall inside the timed loop.
        window->Timer1_Timer();
        window->picMap->repaint();
    }
    closeMap();
}
BENCHMARK(TickWith350Dots)->Unit(benchmark::kMicrosecond);

// This is the drawing floor: a bare MapViewBox with a 500 x 400 white picture, drawn with the same
// number of circles as the tick.
void TickFloor(benchmark::State& state) {
    MapViewBox view;
    view.resize(500, 400);
    QImage picture(500, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    view.setPicture(picture);
    view.show();
    for (auto _ : state) {
        QImage& image = view.picture();
        // r runs 8, 7, 6, 5, which gives four rings around (300, 200).
        for (int r = 8; r > 4; --r)
            MapDrawing::XorCircle(image, QPointF(300, 200), r, 0xFFFF00);
        for (int i = 0; i < 350; ++i)
            MapDrawing::XorCircle(image, QPointF(20 + (i * 37) % 460, 20 + (i * 53) % 360), 2, 0x00FFFF);
        view.repaint();
    }
}
BENCHMARK(TickFloor)->Unit(benchmark::kMicrosecond);

void ClickOnHugeMap(benchmark::State& state) {
    frmMap* window = openMap(maps.hugeMap);
    int i = 0;
    for (auto _ : state)
        window->picMap_Click(QPoint(100 + (++i % 300), 200));
    closeMap();
}
BENCHMARK(ClickOnHugeMap)->Unit(benchmark::kMillisecond);

void PrintMap(benchmark::State& state) {
    QTemporaryDir out;
    // The print output goes to a PDF in a temporary directory. That directory is removed when out
    // leaves scope.
    WindowPrintTarget::setPdfFile(QDir(out.path()).filePath(QStringLiteral("map.pdf")));
    frmMap* window = openMap(maps.largeMap);
    Shared().TargetX = 300;
    Shared().TargetY = 200;
    for (auto _ : state) {
        // A printer answer is scripted before every click, not once for the whole run.
        messages->printer(0, 0, 1);
        window->cmdPrintMap_Click();
    }
    closeMap();
    // The PDF target is cleared before out, and its directory, go away at the end of the function.
    WindowPrintTarget::setPdfFile({});
}
BENCHMARK(PrintMap)->Unit(benchmark::kMillisecond);

} // namespace

// The order matters here: the installation is built and checked, maps and doors are added, and
// shared state is filled, all before report.run starts any benchmark that reads these globals.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LargeInstallation large;
    if (!large.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(large.error()));
        return 1;
    }
    installation = &large;
    maps = large.addMapsAndDoors();
    if (!large.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(large.error()));
        return 1;
    }
    Paths::setProgramFolder(large.folder());
    // Tick sources created after this point are ManualTickSource objects. The tick benchmark
    // drives the timer slot itself.
    TickSource::setFactory([](QObject* parent) { return new ManualTickSource(parent); });
    ScriptedMessages scripted;
    messages = &scripted;
    SharedState& s = Shared();
    s.KeySystemDB = Database::open(large.keySystemPath());
    s.MapDB = Database::open(large.mapPath());
    s.CurrentSystemID = large.systemID();
    // MapFileSystemID holds the system ID as text, while CurrentSystemID keeps it as a number.
    s.MapFileSystemID = QString::number(large.systemID());
    s.MapFolder = QDir(large.folder()).filePath(QStringLiteral("maps"));
    s.PermIssueKeys = true;
    s.MapDoorKeyID = maps.keyID;
    // Both record sets are opened over this system's rows before the map windows are registered.
    s.MapRS.open(*s.MapDB, MapTable::Table, QStringLiteral("SystemNumber = ?"), {large.systemID()});
    s.DoorsRS.open(*s.KeySystemDB, DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {large.systemID()});
    RegisterMapWindows();

    BenchReport report;
    if (!report.run(argc, argv))
        return 1;
    std::printf("\n");
    report.printUnder("Map window opening, 1500 x 1200 map with 350 doors", "OpenMapWindow/Large", 100);
    const double huge = report.milliseconds("OpenMapWindow/Huge");
    const double floor = report.milliseconds("OpenHugeFloor");
    // Example: with a floor of 120 ms, a huge-map opening of 165 ms prints ok and one of 175 ms
    // prints OVER.
    std::printf("Map window opening, 6000 x 4800 map: %.1f ms, floor: %.1f ms (target: at most the floor + 50 ms) %s\n",
                huge, floor, huge <= floor + 50 ? "ok" : "OVER");
    report.printUnder("Search keystroke (lists refilled)", "SearchKeystroke", 16);
    std::printf("  floor (plain SQLite, same rows): %.2f ms\n", report.milliseconds("SearchKeystrokeFloor"));
    report.printUnder("Timer tick with 350 dots, repaint included", "TickWith350Dots", 5);
    std::printf("  floor (Qt drawing the same circles): %.3f ms\n", report.milliseconds("TickFloor"));
    report.printUnder("Click on the 6000 x 4800 map", "ClickOnHugeMap", 16);
    report.printUnder("Map print to PDF", "PrintMap", 1000);
    // Shared state is reset while large and app are still alive, before both are destroyed at the
    // end of main.
    s.reset();
    return 0;
}
