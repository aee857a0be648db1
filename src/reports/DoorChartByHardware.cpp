/*
 * Prints the door chart by hardware. For each hardware type of the print list it prints two blank
 * lines, the type wrapped to the sheet, then each door whose hardware equals that type, laid out
 * by DoorChartLines as pieces placed at zone columns, then a rule. The line count and page number
 * are shared by the header, newSheet and the sheet-heading callback. A sheet ends when the count
 * passes PageLimit or the next block would not fit; a door moved to a new sheet repeats its type
 * marked continued.
 */
#include "reports/DoorChartByHardware.h"
#include "reports/ReportTitle.h"

#include "common/FixedWidthText.h"
#include "platform/NameForm.h"
#include "platform/TextPlaces.h"

namespace {

// Checked before each type and each door; door lines add one each to the count, and each finished
// type adds a flat 4.
constexpr int PageLimit = 52;
constexpr int LabelColumn = 15;
constexpr int DescriptionColumn = 29;
constexpr int LocationColumn = 43;
// A description starts on its door's label line only where it has this many columns before the right edge.
constexpr int MinimumDescriptionRoom = 28;

const QString TypeRule = QStringLiteral(" ") + QString(93, QLatin1Char('_'));

// Prints the title block and the column headings, with Description in blue and Location in cyan as
// the door pieces are, and leaves size 10, black ink and underline off for the lines that follow.
void header(PrintedPage& doc, const ReportContext& context, int page) {
    doc.font(QStringLiteral("Courier New"));
    PrintReportTitle(doc, context.appTitle);
    doc.nextZone();
    doc.fields({QStringLiteral("              Door Chart - "), context.systemName, QStringLiteral(" - Hardware ")})
        .endLine();
    doc.nextZone().nextZone().nextZone();
    doc.line(LeftField(QStringLiteral("Page # ") + SignedNumberText(page), 20) + context.date);
    doc.nextZone().nextZone();
    doc.size(10);
    doc.bold(false);
    doc.nextZone();
    doc.line(QStringLiteral(" ") + QString(82, QLatin1Char('_')));
    doc.logo(context.logo);
    doc.line();
    doc.underline(true);
    doc.text(QStringLiteral(" Hardware     Door(s)       "));
    doc.color(PrintColor::Blue);
    doc.text(QStringLiteral("Description   "));
    doc.color(PrintColor::Cyan);
    doc.line(QStringLiteral("Location    "));
    doc.color(PrintColor::Black);
    doc.underline(false);
}

} // namespace

// "Oak\nleft" gives "Oak"; "\nOak", with its break first, gives the whole text joined onto one
// line by OneLine.
QString DoorChartDescription(const QString& description) {
    const int lineBreak = FirstLineBreak(description);
    return lineBreak >= 1 ? description.left(lineBreak) : OneLine(description);
}

std::vector<DoorChartLine> DoorChartLines(const ReportDoor& door, int columns) {
    std::vector<DoorChartLine> lines;
    // The text's lines from `column` to the right edge.
    const auto wrapped = [columns](const QString& text, int column) {
        // The width counts both ends: on a 94-column sheet, text from column 43 wraps at 52
        // places; the floor of 1 keeps the width positive when the column lies past the edge.
        return WrapLines(text, std::max(1, columns - column + 1));
    };
    for (const QString& piece : wrapped(OneLine(WithoutDirectionControls(door.label)), LabelColumn))
        lines.push_back({{LabelColumn, piece, PrintColor::Black}});
    const QString description = DoorChartDescription(door.description);
    // The description's column is the zone after the end of the label's last line.
    int column = NextZoneColumn(LabelColumn + TextPlaces(lines.back().front().text));
    // With 94 columns and the description at column 57, a description too long for the line still
    // starts there, since 38 columns remain; from column 71 only 24 remain, so it moves to column
    // 29 on lines of its own.
    bool onLabelLine = column - 1 + TextPlaces(description) <= columns;
    if (!onLabelLine && columns - column + 1 >= MinimumDescriptionRoom)
        onLabelLine = true;
    else if (!onLabelLine)
        column = DescriptionColumn;
    bool first = true;
    // Only the first piece can join the label line; the rest go under it at the same column.
    for (const QString& piece : wrapped(description, column)) {
        if (first && onLabelLine)
            lines.back().push_back({column, piece, PrintColor::Blue});
        else
            lines.push_back({{column, piece, PrintColor::Blue}});
        first = false;
    }
    // The location always starts on a line of its own, below the description.
    for (const QString& piece : wrapped(OneLine(door.location), LocationColumn))
        lines.push_back({{LocationColumn, piece, PrintColor::Cyan}});
    return lines;
}

void PrintDoorChart(PrintedPage& doc, const DoorChartInput& input) {
    if (input.hardwareTypes.isEmpty())
        return;
    const ReportContext& context = input.context;
    int page = 1;
    doc.color(PrintColor::Black);
    header(doc, context, page);
    int count = 0;
    doc.underline(false);
    doc.bold(false);
    const int columns = doc.lineColumns();
    // A sheet also ends where the next lines would not fit above its foot, so every sheet starts with the header.
    const auto fits = [&doc](int lines) { return doc.linesLeft() >= lines; };
    // Used for breaks this code decides; it starts the page itself, unlike the sheet heading
    // below.
    const auto newSheet = [&] {
        count = 0;
        ++page;
        doc.newPage();
        doc.underline(false);
        header(doc, context, page);
    };
    // Runs when PrintedPage starts a sheet by itself, so the page number and count follow that
    // sheet too.
    doc.setSheetHeading([&](PrintedPage&) {
        count = 0;
        ++page;
        doc.underline(false);
        header(doc, context, page);
    });
    for (const QString& type : input.hardwareTypes) {
        const QStringList typeLines = WrapLines(OneLine(WithoutDirectionControls(type)), columns);
        std::vector<std::vector<DoorChartLine>> doors;
        for (const ReportDoor& door : input.doors) {
            if (door.hardware == type)
                doors.push_back(DoorChartLines(door, columns));
        }
        // The type's heading stays with its first door (or its rule).
        const int firstLines = doors.empty() ? 1 : int(doors.front().size()) + (doors.size() == 1 ? 1 : 0);
        if (count > PageLimit || !fits(2 + int(typeLines.size()) + firstLines))
            newSheet();
        doc.color(PrintColor::Black);
        doc.line();
        doc.line();
        for (const QString& line : typeLines)
            doc.line(line);
        for (size_t i = 0; i < doors.size(); ++i) {
            const std::vector<DoorChartLine>& door = doors[i];
            // The last door keeps the type's rule with it.
            const int needed = int(door.size()) + (i + 1 == doors.size() ? 1 : 0);
            if (count > PageLimit || !fits(needed)) {
                newSheet();
                doc.line();
                ++count;
                doc.line();
                for (const QStringList& line : WrapFields({OneLine(type), QStringLiteral("  continued.")}, columns))
                    doc.fields(line).endLine();
            }
            for (const DoorChartLine& line : door) {
                for (const DoorChartPiece& piece : line) {
                    // A piece whose column is already passed is printed where the line stands.
                    while (doc.column() < piece.column)
                        doc.nextZone();
                    doc.color(piece.color).text(piece.text);
                }
                doc.endLine();
                ++count;
            }
            doc.color(PrintColor::Black);
        }
        doc.line(TypeRule);
        count += 4;
    }
    // The callback holds references to this function's locals, which end when it returns.
    doc.setSheetHeading({});
    doc.underline(false);
}
