/*
 * Prints the complete chart. PrintCompleteChart checks permissions, asks whether the masters pages
 * go with it, starts the print, reads the page range and asks for pages and copies. For each copy
 * it prints each chosen page through PrintCompleteChartPage and, when asked, the masters listing
 * through PrintMastersListing. A page prints cells 50..103 as Part II before cells 0..49 as Part
 * I, and CompleteChartRowOf builds each line from the pattern, its pin stacks and its description.
 * The designation counters restart on every page, while the listing's base, group and system
 * numbers run across all pages.
 */
#include "charts/CompleteChart.h"

#include "charts/ChartPinStacks.h"
#include "charts/ChartRows.h"
#include "charts/ChartSystem.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "design/WindowImagePrint.h"
#include "mainpage/MainPageAccess.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"
#include "platform/TextPlaces.h"
#include "platform/WaitCursor.h"

#include <QtMath>
#include <algorithm>
#include <functional>

namespace {

const QString EightBlanks(8, QLatin1Char(' '));
// Both heads are padded with 36 blanks; the core head adds the Control and Driver columns.
const QString StandardHead =
    QStringLiteral(" Keyway  Label      Serial Cuts    Bottom  Top     Description") + QString(36, ' ');
const QString CoreHead =
    QStringLiteral(" Keyway  Label      Serial Cuts    Bottom  Top     Control Driver Description") + QString(36, ' ');
constexpr int FirstPartTwoCell = 50;
constexpr int LastPartTwoCell = 103;
constexpr int MastersNewSheetPage = 33;
constexpr int DepartmentColumns = 34;

// Only the first three characters count, so "   7" is blank while "AB " is not.
bool labelIsBlank(const QString& label) {
    return label.left(3).trimmed().isEmpty();
}

// The letter of a master kind that carries a designation when it has no key ID; 0 for other cells.
char designationLetter(int position) {
    switch (RoleOfCell(position)) {
    case CellRole::BlockMaster:
        return 'B';
    case CellRole::LineMaster:
        return 'L';
    case CellRole::AreaMaster:
        return 'A';
    case CellRole::ColumnMaster:
        return 'C';
    default:
        return 0;
    }
}

// A description that starts with three blanks once on one line prints as a 63-place rule instead.
QString descriptionText(const QString& description) {
    const QString oneLine = OneLine(description);
    return oneLine.startsWith(QLatin1String("   ")) ? RuleText(63) : oneLine;
}

void pageHeading(PrintedPage& out, const CompleteChartSetup& setup, int page, const QString& part) {
    out.bold(true);
    out.line(QStringLiteral(" "));
    out.line(EightBlanks + setup.appTitle);
    out.fields({EightBlanks, setup.system, QStringLiteral(" - System Page Number ")}).number(page).line(part);
    out.line();
    // The column head is underlined, and the underline is switched off again for the rows.
    out.underline(true).line(setup.icCore ? CoreHead : StandardHead).underline(false);
    out.line();
}

// Prints the rows of the page's cells firstCell..lastCell. A sheet too short for them goes on on a new sheet under
// the same heading (`heading`).
void printRows(PrintedPage& out, const CompleteChartSetup& setup, const std::vector<PatternRow>& rows, int firstCell,
               int lastCell, DesignationCounters& counters, const std::function<void()>& heading) {
    // Rows outside firstCell..lastCell are skipped, so both parts can be handed the whole page's
    // rows.
    for (const PatternRow& row : rows) {
        if (row.position < firstCell || row.position > lastCell)
            continue;
        const CompleteChartRow printed = CompleteChartRowOf(row, setup, counters);
        // A row wider than the sheet goes on under itself: it starts a new sheet whole when its lines do not fit.
        const int lines = out.linesFor(printed.text) + (printed.blankAfter ? 1 : 0);
        if (out.linesLeft() < lines) {
            out.newPage().underline(false);
            heading();
        }
        out.bold(printed.bold).color(printed.color).underline(printed.underline);
        out.fields(printed.fields).endLine();
        // The style is reset after each row, so the next row starts plain.
        out.bold(false).color(PrintColor::Black).underline(false);
        if (printed.blankAfter)
            out.line();
    }
}

void mastersHeading(PrintedPage& out, const CompleteChartSetup& setup) {
    PrintChartTitle(out, setup.appTitle, {QStringLiteral("       Complete Chart for "), setup.system}, setup.date);
    out.size(setup.size).bold(false);
    out.logo(setup.logo);
}

// The designation of a master level above a page; the counters go up as they are used.
QString levelDesignation(int position, int page, int pins, int& base, int& group, int& system) {
    // 104 is the page master. 105 is a base numbered in turn. 106 is a group only with 6 or more
    // pins, and 107 is a system only with exactly 7 pins; otherwise, and for any other position,
    // it is "Grand Master". With 5 pins, for example, 106 and 107 both print "Grand Master".
    switch (position) {
    case 104:
        return QStringLiteral("Pg%1 Mstr ").arg(page);
    case 105:
        return QStringLiteral("Base %1").arg(base++);
    case 106:
        return pins >= 6 ? QStringLiteral("Group %1").arg(group++) : QStringLiteral("Grand Master");
    case 107:
        return pins == 7 ? QStringLiteral("System %1").arg(system++) : QStringLiteral("Grand Master");
    default:
        return QStringLiteral("Grand Master");
    }
}

} // namespace

int CompleteChartColumns(bool icCore) {
    // 131 columns for a standard system and 147 with an interchangeable core.
    return 1 + 8 + 26 + 16 + (icCore ? 16 : 0) + 45 + 1 + DepartmentColumns;
}

double SizeToFit(PagePrinter& printer, int columns) {
    // Measures the width of "0" at 10 points, then restores the caller's size before computing the
    // result.
    const double before = printer.FontSize();
    printer.setFontSize(10);
    const double columnWidth = printer.TextWidth(QStringLiteral("0"));
    printer.setFontSize(before);
    if (columnWidth <= 0 || columns <= 0)
        return 10;
    // Scales 10 points by how many columns fit, floors to a tenth and caps at 10: a scale width of
    // 10000 with a "0" 80 wide and 131 columns gives 9.54, so 9.5.
    const double size = 10 * printer.ScaleWidth() / (columnWidth * columns);
    return std::min(10.0, std::floor(size * 10) / 10);
}

CompleteChartRow CompleteChartRowOf(const PatternRow& row, const CompleteChartSetup& setup,
                                    DesignationCounters& counters) {
    const QString cuts = row.cuts.left(setup.pins);
    // Masters are marked "-"; a "*" just after the cuts overrides the mark with "*".
    QString mark = row.master ? QStringLiteral("-") : QStringLiteral(" ");
    if (row.cuts.mid(setup.pins, 1) == QLatin1String("*"))
        mark = QStringLiteral("*");
    // The key ID and the department as names are shown: without direction controls.
    const QString label = WithoutDirectionControls(row.label);
    const bool blank = labelIsBlank(label);
    const QString labelText = blank ? RuleText(12) : label;

    QString lineText;
    const char letter = designationLetter(row.position);
    // A master without a key ID in a lettered cell gets a designation. A block's number comes from
    // its position (position 9 gives 2); lines, areas and columns take their next counter value.
    // The text keeps its last ten places, ending in the letter, the number padded to two digits
    // and a dash, as in "L03-".
    if (row.master && blank && letter) {
        int number = 0;
        switch (letter) {
        case 'B':
            number = (row.position + 1) / 5;
            break;
        case 'L':
            number = counters.line++;
            break;
        case 'A':
            number = counters.area++;
            break;
        default:
            number = counters.column++;
            break;
        }
        lineText = (labelText + QLatin1Char(letter)).right(12) + QStringLiteral("%1-").arg(number, 2, 10, QChar('0'));
        lineText = lineText.right(10);
    } else {
        lineText = LeftField(labelText, 10);
    }
    // The key ID and what follows it are fields of their own: a key ID written right to left keeps its place.
    const QString serialText = LeftField(SignedNumberText(qint64(row.serial)), 8) + cuts + mark;

    const ChartPinStack stack = ComputePinStacks(cuts, setup.masterCuts, setup.controlCuts, setup.pins);
    QString stacks = LeftField(stack.bottom, 8) + LeftField(stack.top, 8);
    if (setup.icCore)
        stacks += LeftField(stack.control, 8) + LeftField(stack.driver, 8);

    CompleteChartRow printed;
    printed.fields = QStringList{QLatin1Char(' ') + LeftField(row.keyWay, 8),
                                 lineText,
                                 LeftField(serialText + mark, 26 - TextPlaces(lineText)),
                                 stacks,
                                 LeftField(descriptionText(row.description), 45),
                                 QLatin1Char(' ') + WithoutDirectionControls(row.department)};
    printed.text = printed.fields.join(QString());
    printed.bold = row.master;
    printed.color = row.master ? PrintColor::Cyan : PrintColor::Black;
    // A "*" row prints blue and underlined, not bold, overriding a master's bold cyan.
    if (mark == QLatin1String("*")) {
        printed.bold = false;
        printed.color = PrintColor::Blue;
        printed.underline = true;
    }
    // Each block master is followed by a blank line.
    printed.blankAfter = RoleOfCell(row.position) == CellRole::BlockMaster;
    return printed;
}

void PrintCompleteChartPage(PrintedPage& out, const CompleteChartSetup& setup, int page,
                            const std::vector<PatternRow>& rowsOfPage) {
    // The counters are fresh for each page and shared by its two parts, Part II first.
    DesignationCounters counters;
    out.font(ReportFont).size(setup.size);
    const auto partTwo = [&] { pageHeading(out, setup, page, QStringLiteral("  Part II")); };
    const auto partOne = [&] { pageHeading(out, setup, page, QStringLiteral("  Part I")); };
    partTwo();
    // The same heading is set for sheet breaks the printed page makes on its own within this part.
    out.setSheetHeading([&](PrintedPage&) { partTwo(); });
    printRows(out, setup, rowsOfPage, FirstPartTwoCell, LastPartTwoCell, counters, partTwo);
    out.newPage().underline(false).bold(true);
    partOne();
    out.setSheetHeading([&](PrintedPage&) { partOne(); });
    printRows(out, setup, rowsOfPage, 0, FirstPartTwoCell - 1, counters, partOne);
    // The sheet heading is cleared so it does not carry over, and the page ends on a fresh sheet.
    out.setSheetHeading({});
    out.newPage().underline(false);
}

void PrintMastersListing(PrintedPage& out, const CompleteChartSetup& setup, int maxPage,
                         const std::vector<PatternRow>& masterRows) {
    // These numbers start at 1 and run across every page of the listing.
    int base = 1;
    int group = 1;
    int system = 1;
    mastersHeading(out, setup);
    out.setSheetHeading([&](PrintedPage&) {
        mastersHeading(out, setup);
        out.line();
    });
    // The rows come in page order, so one iterator walks them once, skipping any row of a page
    // below the current one.
    auto row = masterRows.begin();
    for (int page = 1; page <= maxPage; ++page) {
        while (row != masterRows.end() && row->page < page)
            ++row;
        struct Level {
            QString text;
            QStringList fields;
            bool grand = false;
            bool blankAfter = false;
        };
        std::vector<Level> levels;
        int lines = 0;
        for (; row != masterRows.end() && row->page == page; ++row) {
            // Only the level cells FirstLevelCell..CellCount-1 are listed.
            if (row->position < FirstLevelCell || row->position >= CellCount)
                continue;
            const QString designation = levelDesignation(row->position, page, setup.pins, base, group, system);
            const QString keyID = WithoutDirectionControls(row->label);
            const QString label = labelIsBlank(keyID) ? designation : keyID;
            Level level;
            level.fields = QStringList{QStringLiteral("    ") + LeftField(row->keyWay, 8), LeftField(label, 10),
                                       LeftField(row->cuts.left(setup.pins + 1), 12),
                                       LeftField(descriptionText(row->description), 45),
                                       QLatin1Char(' ') + WithoutDirectionControls(row->department)};
            level.text = level.fields.join(QString());
            level.grand = designation == QLatin1String("Grand Master");
            // Every level except the first cell is followed by a blank line.
            level.blankAfter = row->position > FirstLevelCell;
            // A line wider than the sheet goes on under itself: it counts the lines it takes.
            lines += out.linesFor(level.text) + (level.blankAfter ? 1 : 0);
            levels.push_back(level);
        }
        // A new sheet with the heading again before page 33, and wherever the levels of a page would not fit on the
        // sheet: a page's levels stay together.
        if (page == MastersNewSheetPage || (lines > 0 && out.linesLeft() < lines)) {
            out.bold(false).color(PrintColor::Black).newPage().underline(false);
            mastersHeading(out, setup);
            out.line();
        }
        // Grand masters print green and the other levels cyan, each bold, with plain black
        // restored after each line.
        out.bold(true).color(PrintColor::Cyan);
        for (const Level& level : levels) {
            out.bold(true).color(level.grand ? PrintColor::Green : PrintColor::Cyan);
            out.fields(level.fields).endLine();
            if (level.blankAfter)
                out.line();
            out.bold(false).color(PrintColor::Black);
        }
    }
    out.setSheetHeading({});
}

void PrintCompleteChart() {
    SharedState& shared = Shared();
    // Both permissions are needed; without them nothing is asked or printed.
    if (!shared.PermReadPrintPinning || !shared.PermRunReports)
        return;
    SavePendingMainPageKey();
    const Messages::Answer answer = Messages::show(QStringLiteral("Would you like to print the Masters Pages? Y/N"),
                                                   QStringLiteral("Print Partial System"), Messages::Buttons::YesNo);
    // Records the answer in the shared state; any answer other than No counts as yes.
    shared.MsgAnswerText = answer == Messages::Answer::No ? QStringLiteral("7") : QStringLiteral("6");
    const bool withMasters = answer != Messages::Answer::No;
    ChartSystem system;
    std::unique_ptr<PagePrinter> printer = StartChartPrint(system);
    if (!printer)
        return;
    Database& db = *shared.KeySystemDB;
    const PageRange pages = ReadPageRange(db, shared.CurrentSystemID);
    if (!pages.ok) {
        ReportReadFailure(*printer, pages.error);
        return;
    }
    // With no pages, the pointer is restored and nothing is printed.
    if (pages.last < 1) {
        WaitCursor::restoreNormal();
        return;
    }
    const PrinterChoice choice = AskPrinter(*printer, 1, pages.last);
    if (!choice.accepted) {
        WaitCursor::restoreNormal();
        return;
    }
    // The busy pointer comes back after the printer dialog.
    WaitCursor::show();

    CompleteChartSetup setup;
    // The ChartBasics part of the setup is filled from the system, with the logo taken from the
    // main page.
    static_cast<ChartBasics&>(setup) = BasicsOf(system, LogoOfWindow(MainPage()));
    setup.size = SizeToFit(*printer, CompleteChartColumns(system.icCore));

    // The level rows are read once, before the copies, and reused by each copy.
    ChartRowsRead masters;
    if (withMasters) {
        masters = ReadChartRows(db, shared.CurrentSystemID, ChartRowsWanted::Levels);
        if (!masters.ok) {
            ReportReadFailure(*printer, masters.error);
            return;
        }
    }
    for (int copy = 1; copy <= choice.copies; ++copy) {
        PrintedPage out(printer.get());
        for (int page = choice.fromPage; page <= choice.toPage; ++page) {
            // Each page is read afresh for each copy; any failed read ends the whole print.
            const ChartRowsRead rows = ReadChartRows(db, shared.CurrentSystemID, ChartRowsWanted::Page, page);
            if (!rows.ok) {
                ReportReadFailure(*printer, rows.error);
                return;
            }
            PrintCompleteChartPage(out, setup, page, rows.rows);
            // A printing failure stops the pages, but the listing and FinishChart still run, and
            // FinishChart reports the failure.
            if (!out.ok())
                break;
        }
        if (withMasters)
            PrintMastersListing(out, setup, pages.last, masters.rows);
        if (!FinishChart(out, *printer))
            return;
    }
}
