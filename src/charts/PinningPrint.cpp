/*
 * Lays out and prints the pinning charts. PrintChosenPinning checks the rights and saves the main
 * page's pending key. It then opens the chart print and fills a PinningPrintSetup with the
 * system's basics and the brand's pin sizes before calling PrintPinningCharts. That prints the
 * header, then the keys three at a time in bands built row by row with bandRow. A new sheet with
 * the header again starts when the SheetCounter is full and keys remain. PinningCutsEntry builds
 * the key-ID-and-cuts text whose last `pins` characters the charts read back as the cuts.
 */
#include "charts/PinningPrint.h"

#include "charts/ChartPinStacks.h"
#include "charts/ChartSystem.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "design/PinSizeTable.h"
#include "design/WindowImagePrint.h"
#include "mainpage/MainPageAccess.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"
#include "platform/TextPlaces.h"
#include "platform/WaitCursor.h"

#include <array>

namespace {

constexpr int RuleWidth = 92;
constexpr int ColumnWidth = 26;
constexpr int KeysPerBand = 3;
constexpr int PinSizeWidth = 7;
const QString TwoBlanks = QStringLiteral("  ");

void printHeader(PrintedPage& out, const PinningPrintSetup& setup) {
    // Both the first sheet and each sheet started for a full counter print this header.
    PrintChartTitle(out, setup.appTitle, {QStringLiteral("     Pinning Chart for "), setup.system}, setup.date);
    out.size(10).bold(false);
    out.line(RuleText(RuleWidth));
    out.atZone(2).line(
        QStringLiteral("_Pins ___0______1______2______3______4______5______6______7______8______9______"));
    out.atZone(2).text(QStringLiteral("__T____"));
    // One seven-place cell per pin size, so the row is as long as setup.sizes.top is.
    for (const QString& size : setup.sizes.top)
        out.text(PinSizeCell(size));
    out.endLine();
    out.atZone(2).text(QStringLiteral("__B____"));
    for (const QString& size : setup.sizes.bottom)
        out.text(PinSizeCell(size));
    out.endLine();
    out.line(RuleText(RuleWidth)).line();
    out.logo(setup.logo);
}

// One row of a band: its caption and the three columns; the last column is padded only in the description row. Each
// column is read in its own order, and in the key row its key ID too (`keyIDPlaces` places at its start).
void bandRow(PrintedPage& out, quint32 color, const QString& caption, const std::array<QString, KeysPerBand>& columns,
             bool padLast, int keyIDPlaces = 0) {
    QStringList fields{caption};
    for (int i = 0; i < KeysPerBand; ++i) {
        // The first two columns are always padded to ColumnWidth plus two blanks. The last is
        // padded only when padLast is set, otherwise cut to ColumnWidth places without padding.
        QString column = i < KeysPerBand - 1 || padLast ? LeftField(columns[size_t(i)], ColumnWidth) + TwoBlanks
                                                        : LeftPlaces(columns[size_t(i)], ColumnWidth);
        // In the key row, the first keyIDPlaces places (the key ID field) become a field of their
        // own, and the rest of the column, starting with "- ", follows it.
        if (keyIDPlaces > 0) {
            const QString keyID = LeftPlaces(column, keyIDPlaces);
            fields << keyID;
            column.remove(0, keyID.size());
        }
        fields << column;
    }
    out.color(color).fields(fields).endLine();
}

} // namespace

QString PinningCutsEntry(const QString& label, const QString& decodedCuts, int pins) {
    // For example, label "AB1", pins 5 and decoded cuts "123456*" give "AB1" padded to KeyIDWidth,
    // then "- 12345". The mark and any cuts past `pins` are dropped.
    return LeftField(WithoutDirectionControls(label), KeyIDWidth) + QStringLiteral("- ") + decodedCuts.left(pins);
}

QString PinSizeCell(const QString& size) {
    // The eight underscores make sure seven places can always be taken, e.g. "0.115" becomes
    // "0.115__".
    const QString kept = LeftPlaces(size + QStringLiteral("________"), PinSizeWidth);
    // Tops the cell up with underscores when the kept text takes fewer than seven places by
    // TextPlaces.
    return kept + QString(PinSizeWidth - TextPlaces(kept), QLatin1Char('_'));
}

void PrintPinningCharts(PrintedPage& out, const PinningPrintSetup& setup, const std::vector<PinningKey>& keys) {
    SheetCounter counter{58, 65, 44, 14};
    printHeader(out, setup);
    // The sheet heading restores the header's font, then prints the same header.
    out.setSheetHeading([&](PrintedPage&) {
        out.font(ReportFont).underline(false).bold(true).size(15);
        printHeader(out, setup);
    });
    const int count = int(keys.size());
    // A last band with fewer than three keys leaves its remaining columns as empty strings.
    for (int first = 0; first < count; first += KeysPerBand) {
        std::array<QString, KeysPerBand> description, key, driver, control, top, bottom;
        for (int i = 0; i < KeysPerBand && first + i < count; ++i) {
            const PinningKey& chosen = keys[size_t(first + i)];
            const ChartPinStack stack =
                ComputePinStacks(chosen.cutsEntry.right(setup.pins), setup.masterCuts, setup.controlCuts, setup.pins);
            description[size_t(i)] = OneLine(chosen.description);
            key[size_t(i)] = chosen.cutsEntry;
            driver[size_t(i)] = SpacedPins(stack.driver);
            control[size_t(i)] = SpacedPins(stack.control);
            top[size_t(i)] = SpacedPins(stack.top);
            bottom[size_t(i)] = SpacedPins(stack.bottom);
        }
        bandRow(out, PrintColor::Red, QStringLiteral("Description  "), description, true);
        bandRow(out, PrintColor::Black, QStringLiteral("Key ID-Cuts  "), key, false, KeyIDWidth);
        // Each band counts 5 lines, or 7 when setup.icCore adds the driver and control rows.
        counter.lines += 2;
        if (setup.icCore) {
            bandRow(out, PrintColor::Magenta, QStringLiteral("Driver Pins  "), driver, false);
            bandRow(out, PrintColor::Cyan, QStringLiteral("Control Pins "), control, false);
            counter.lines += 2;
        }
        bandRow(out, PrintColor::Blue, QStringLiteral("Top Pins     "), top, false);
        bandRow(out, PrintColor::Green, QStringLiteral("Bottom Pins  "), bottom, false);
        out.color(PrintColor::Black).line(RuleText(RuleWidth));
        counter.lines += 3;
        // The sheet is closed only when keys remain, so a full last band does not leave an empty
        // sheet behind it.
        if (counter.full() && first + KeysPerBand < count) {
            CloseSheet(out, counter);
            out.newPage().font(ReportFont).underline(false).bold(true).size(15);
            printHeader(out, setup);
            // The counter restarts at the same value it was created with, the lines the header
            // takes.
            counter.lines = 14;
        }
    }
    // The heading is cleared before the final CloseSheet.
    out.setSheetHeading({});
    CloseSheet(out, counter);
}

void PrintChosenPinning(const std::vector<PinningKey>& keys, const QImage& logo) {
    SharedState& shared = Shared();
    // Without either right, or with nothing chosen, nothing is printed and the wait cursor is put
    // back to normal.
    if (!shared.PermReadPrintPinning || !shared.PermRunReports || keys.empty()) {
        WaitCursor::restoreNormal();
        return;
    }
    // The main page's pending key is saved before the system is read for the chart.
    SavePendingMainPageKey();
    ChartSystem system;
    std::unique_ptr<PagePrinter> printer = StartChartPrint(system);
    if (!printer)
        return;
    PinningPrintSetup setup;
    // Assigns only the ChartBasics part of the setup; the pin sizes are filled on the next line.
    static_cast<ChartBasics&>(setup) = BasicsOf(system, logo);
    setup.sizes = PinSizeTableService::sizesOf(*shared.KeySystemDB, system.brand).sizes;
    PrintedPage out(printer.get());
    PrintPinningCharts(out, setup, keys);
    FinishChart(out, *printer);
}
