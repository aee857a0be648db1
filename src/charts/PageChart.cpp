/*
 * Prints the page shown in the main window as a page view chart, and on request as pinning charts.
 * ReadShownPage copies the labels, cells and shared settings into a ShownPage, and every printing
 * function reads only that copy. PageViewBodySize lays the view chart out once without a printer
 * to measure its height and choose the body size. PrintShownPage runs the whole sequence in order:
 * rights check, pending key saved, page read, view chart printed and its document ended, the
 * question asked, and on Yes the pinning charts added to the same PrintedPage.
 */
#include "charts/PageChart.h"

#include "charts/ChartDocument.h"
#include "charts/ChartPinStacks.h"
#include "charts/ChartRows.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "design/WindowImagePrint.h"
#include "mainpage/MainPageAccess.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"
#include "platform/WaitCursor.h"

#include <QLabel>
#include <QPixmap>
#include <QVariant>
#include <optional>

namespace {

const QString Spacer = QStringLiteral("   ");
const QString LeadingBlanks = QString(19, QLatin1Char(' '));
constexpr double PageBodySize = 9;
constexpr double SmallBodySize = 8;
// Column 3, row 18 is the highest change-key cell the pinning charts use: 20 * 3 + 18 = 78.
constexpr int LastChangeKeyCell = 78;

QString labelText(const QWidget& mainPage, const char* name) {
    const auto* label = mainPage.findChild<const QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

// Rows 4, 9, 14 and 19 are block rows. The view chart prints their change keys in cyan with no row
// master, and the pinning charts print two blank lines in their place.
bool isBlockRow(int row) {
    return row % 5 == 4;
}

// Emptiness is decided by the cell's state, not by its tag text.
bool isEmpty(const ShownPage& shown, int cell) {
    return shown.cells[size_t(cell)].state == EmptyCellState;
}

// The header shared by the page view chart and the pinning charts: the title, the system line and the address line
// (with the control key when asked), the rule and the logo.
void printPageHeader(PrintedPage& page, const ShownPage& shown, const QString& title, bool controlKey) {
    PageHeader header;
    header.appTitle = shown.appTitle;
    header.title = QStringList{title};
    header.dateSize = 12;
    // The system, the brand, the address and the control key are fields of their own.
    header.dateLines << QStringList{QStringLiteral("  "), shown.system, QStringLiteral("    "), shown.brand,
                                    QLatin1Char(' ') + DateItem(shown.date)}
                     << QStringList{QStringLiteral(" "), shown.address, QStringLiteral(" ")} +
                            (controlKey ? QStringList{QStringLiteral("  Control Key "), shown.controlKey}
                                        : QStringList{QStringLiteral(" ")});
    header.logo = shown.logo;
    PrintPageHeader(page, header);
}

// What the pinning charts print of a change key.
struct PinningRecord {
    QString keyID; // right field of 9
    QString cuts;  // left field of 8
    QString bottom;
    QString top;
    QString control;
    QString driver;
};

// The top master sits at cell 101 + pins, so 6 pins read cell 107 and 7 pins read cell 108. When
// that index reaches CellCount the master is an empty string. Empty change-key cells stay without
// a value, and pinningLine prints nothing in their place.
std::array<std::optional<PinningRecord>, LastChangeKeyCell + 1> pinningRecords(const ShownPage& shown) {
    std::array<std::optional<PinningRecord>, LastChangeKeyCell + 1> records;
    const int masterCell = 101 + shown.pins;
    const QString master = masterCell < CellCount ? shown.cells[size_t(masterCell)].tag.left(shown.pins) : QString();
    for (int cell = 0; cell <= LastChangeKeyCell; ++cell) {
        const ShownCell& shownCell = shown.cells[size_t(cell)];
        // The state tells an empty cell: the cuts 0000000 of a key read like the empty-cell marker.
        if (shownCell.state == EmptyCellState)
            continue;
        const ChartPinStack stack = ComputePinStacks(shownCell.tag, master, shown.controlKeyCuts, shown.pins);
        records[size_t(cell)] =
            PinningRecord{RightField(shownCell.label, 9), LeftField(shownCell.tag, 8), SpacedPins(stack.bottom),
                          SpacedPins(stack.top),          SpacedPins(stack.control),   SpacedPins(stack.driver)};
    }
    return records;
}

// One line of the pinning charts: the four keys of the row across, separated by zone moves; an empty cell prints
// nothing in its place.
template <typename Text>
void pinningLine(PrintedPage& page, const std::array<std::optional<PinningRecord>, LastChangeKeyCell + 1>& records,
                 int row, Text text) {
    // For row 3 the four keys are cells 3, 23, 43 and 63. The zone move still happens for empty
    // cells, so later columns keep their positions.
    for (int column = 0; column < 4; ++column) {
        if (column > 0)
            page.nextZone();
        if (const auto& record = records[size_t(20 * column + row)])
            page.fields(text(*record));
    }
    page.endLine();
}

// "Part n" appears only on interchangeable cores, and the control key shows only on Part 1 of
// those. Three blank lines separate the header from the body.
void pinningHeader(PrintedPage& page, const ShownPage& shown, int part) {
    QString title = QStringLiteral("Pinning Chart for Page ") + shown.page;
    if (shown.icCore)
        title += QStringLiteral("    Part %1").arg(part);
    printPageHeader(page, shown, title, shown.icCore && part == 1);
    page.size(PageBodySize);
    page.line().line().line();
}

} // namespace

ShownPage ReadShownPage(const QWidget& mainPage) {
    const SharedState& shared = Shared();
    ShownPage shown;
    shown.appTitle = shared.AppTitle;
    shown.page = labelText(mainPage, "lblCurrentPage");
    shown.system = labelText(mainPage, "lblSystem");
    shown.brand = labelText(mainPage, "lblBrand");
    shown.address = labelText(mainPage, "lblAddress");
    shown.controlKey = labelText(mainPage, "lblControlKey");
    // Label text that is not a number reads as 0 pins.
    shown.pins = labelText(mainPage, "lblNumofPins").trimmed().toInt();
    shown.icCore = shared.ICCoreSystem;
    shown.controlKeyCuts = shared.ControlKeyCuts;
    shown.date = QDate::currentDate();
    shown.logo = LogoOfWindow(&mainPage);
    for (int i = 0; i < CellCount; ++i) {
        const QObject* cell = mainPage.findChild<const QObject*>(QStringLiteral("ChgKey_%1").arg(i));
        // A cell with no control keeps its default empty tag and state.
        if (!cell)
            continue;
        ShownCell& shownCell = shown.cells[size_t(i)];
        shownCell.tag = cell->property("tag").toString();
        shownCell.label = WithoutDirectionControls(cell->property("CellLabel").toString()); // as names are shown
        const QVariant state = cell->property("CellState");
        // A cell without a CellState property counts as empty.
        shownCell.state = state.isValid() ? state.toInt() : EmptyCellState;
    }
    return shown;
}

QStringList PageViewCellFields(const ShownCell& cell) {
    return {RightField(cell.label, 8), QLatin1Char(' ') + cell.tag};
}

void PrintPageViewChart(PrintedPage& page, const ShownPage& shown, double bodySize) {
    // A cell's entry after `before`: its key ID and cuts, each read in its own order.
    const auto entry = [&](const QString& before, int cell) -> PrintedPage& {
        QStringList fields = PageViewCellFields(shown.cells[size_t(cell)]);
        fields.front().prepend(before);
        return page.fields(fields);
    };
    const QString title = QStringLiteral("Page View for Page ") + shown.page;
    printPageHeader(page, shown, title, shown.icCore);
    page.size(bodySize);
    // When the chart overflows a sheet, the header is printed again on the new sheet.
    page.setSheetHeading([&](PrintedPage& again) { printPageHeader(again, shown, title, shown.icCore); });
    page.line(Spacer).line(Spacer).line(Spacer);
    page.color(PrintColor::Green).line(Spacer);

    // The master levels above the page, the highest first.
    for (int cell = 108; cell >= FirstLevelCell; --cell) {
        // Empty levels are skipped. A spacer follows every level except FirstLevelCell, so none
        // comes after the lowest level.
        if (isEmpty(shown, cell))
            continue;
        entry(QStringLiteral(" "), cell).endLine();
        if (cell > FirstLevelCell)
            page.line(Spacer);
    }

    // The column masters on one line; it ends after cell 103 (or with the next line when 103 is empty).
    page.color(PrintColor::Cyan);
    for (int cell = 100; cell <= 103; ++cell) {
        if (isEmpty(shown, cell))
            continue;
        // Only cell 100 gets the 19-blank indent, so when 100 is empty the first printed column
        // master starts without it.
        entry(cell == 100 ? LeadingBlanks : QString(), cell);
        if (cell == 103)
            page.endLine();
    }
    page.line(Spacer);

    for (int row = 0; row < 20; ++row) {
        page.color(PrintColor::Cyan);
        // Block masters are cells 84, 89, 94 and 99, printed above rows 0, 5, 10 and 15. Those
        // same cells are 80 + row for block rows 4, 9, 14 and 19, which is why block rows print no
        // row master.
        if (row % 5 == 0 && !isEmpty(shown, 84 + row))
            entry(QStringLiteral("  "), 84 + row).endLine();
        // Block rows keep the cyan color for their change keys.
        if (!isBlockRow(row))
            page.color(PrintColor::Black);
        for (int column = 0; column < 4; ++column) {
            const int cell = 20 * column + row;
            if (!isEmpty(shown, cell))
                entry(column == 0 ? LeadingBlanks : QString(), cell);
        }
        page.color(PrintColor::Blue);
        if (!isBlockRow(row) && !isEmpty(shown, 80 + row))
            entry(QStringLiteral("    "), 80 + row).endLine();
        else
            page.endLine();
        page.line(Spacer);
        // Each five-row group gets one extra spacer after its fourth row. Two more spacers follow
        // every block row except the last one.
        if (row % 5 == 3)
            page.line(Spacer);
        if (isBlockRow(row) && row < 19)
            page.line(Spacer).line(Spacer);
    }
    page.setSheetHeading({});
}

double PageViewBodySize(const ShownPage& shown, PagePrinter& printer) {
    // With 7 or more pins the smaller size is chosen without measuring.
    if (shown.pins >= 7)
        return SmallBodySize;
    // A trial page built with no printer collects the chart's lines. Their heights are summed at
    // each line's own size, and the printer's font size is restored afterward, before the total is
    // compared with the sheet height.
    PrintedPage trial(nullptr, true);
    PrintPageViewChart(trial, shown, PageBodySize);
    const double fontSize = printer.FontSize();
    double height = 0;
    for (const PrintedLine& line : trial.lines()) {
        printer.setFontSize(line.size);
        height += printer.TextHeight();
    }
    printer.setFontSize(fontSize);
    return height > printer.ScaleHeight() ? SmallBodySize : PageBodySize;
}

void PrintPagePinningCharts(PrintedPage& page, const ShownPage& shown) {
    const auto records = pinningRecords(shown);
    const QString eightBlanks(8, QLatin1Char(' '));
    pinningHeader(page, shown, 1);
    int part = 1;
    // The heading reads `part` by reference, so sheets started after the switch to Part 2 repeat
    // the Part 2 header.
    page.setSheetHeading([&](PrintedPage& again) { pinningHeader(again, shown, part); });
    // Rows 0 to 18 match the cells up to LastChangeKeyCell. On interchangeable cores the driver
    // and control lines come before the key ID/top and cuts/bottom lines, and a blank line follows
    // each row.
    for (int row = 0; row <= 18; ++row) {
        if (isBlockRow(row)) {
            page.line().line();
            continue;
        }
        page.line();
        if (shown.icCore) {
            page.color(PrintColor::Blue);
            pinningLine(page, records, row,
                        [&](const PinningRecord& r) { return QStringList{eightBlanks + r.driver}; });
            page.color(PrintColor::Red);
            pinningLine(page, records, row,
                        [&](const PinningRecord& r) { return QStringList{eightBlanks + r.control}; });
        }
        page.color(PrintColor::Green);
        pinningLine(page, records, row, [](const PinningRecord& r) { return QStringList{r.keyID, r.top}; });
        page.color(PrintColor::Black);
        pinningLine(page, records, row, [](const PinningRecord& r) { return QStringList{r.cuts, r.bottom}; });
        if (shown.icCore)
            page.line();
        // Interchangeable cores print rows 0 to 8 as Part 1 and rows 9 to 18 on a new sheet as
        // Part 2.
        if (shown.icCore && row == 8) {
            page.line().newPage();
            page.color(PrintColor::Black);
            pinningHeader(page, shown, 2);
            part = 2;
        }
    }
    page.setSheetHeading({});
}

void PrintShownPage() {
    const SharedState& shared = Shared();
    if (!shared.PermReadPrintPinning || !shared.PermRunReports)
        return;
    QWidget* mainPage = MainPage();
    if (!mainPage)
        return;
    SavePendingMainPageKey();
    WaitCursor::show();
    const ShownPage shown = ReadShownPage(*mainPage);
    std::unique_ptr<PagePrinter> printer = WindowPrintTarget::open();
    PrintedPage page(printer.get());
    PrintPageViewChart(page, shown, PageViewBodySize(shown, *printer));
    // If the view chart fails to print, the pinning charts are not offered.
    if (!page.endDocument()) {
        ReportPrintFailure(*printer);
        return;
    }
    const Messages::Answer answer = Messages::show(QStringLiteral("Do you wish to print pinning charts?"),
                                                   QStringLiteral("Pinning Charts"), Messages::Buttons::YesNo);
    // The answer is stored in the shared state as "7" for No and "6" otherwise.
    Shared().MsgAnswerText = answer == Messages::Answer::No ? QStringLiteral("7") : QStringLiteral("6");
    if (answer == Messages::Answer::No) {
        WaitCursor::restoreNormal();
        return;
    }
    WaitCursor::show();
    // The pinning charts continue on the same PrintedPage after the view chart's document was
    // ended.
    PrintPagePinningCharts(page, shown);
    FinishChart(page, *printer);
}
