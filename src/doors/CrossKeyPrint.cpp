/*
 * Turns a cross-keyed door and its computed results into printed lines, then sends them to a
 * printer. CrossKeyPrintLines builds a list of lines in which each line is a list of fields: three
 * heading lines, the door's details, then sections built by section(). PrintCrossKeyLines prints
 * those lines in a monospaced font and repeats the first three on every sheet. Pinning and access
 * sections appear only when the printout says they were computed and may be shown.
 */
#include "doors/CrossKeyPrint.h"

#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"

namespace {

using PrintLines = QList<QStringList>;

// The title lines and the rule at the top of the print.
constexpr int CrossKeyHeadingLines = 3;

// Each section starts with a blank line and its heading. The body lines get a leading three-blank
// field. An empty body prints "(none)" so the heading never stands alone.
void section(PrintLines& lines, const QString& heading, const PrintLines& body) {
    lines << QStringList() << QStringList{heading};
    if (body.isEmpty())
        lines << QStringList{QStringLiteral("   (none)")};
    for (const QStringList& line : body)
        lines << QStringList{QStringLiteral("   ")} + line;
}

// Wraps each prepared string as a one-field line, for bodies that were assembled as whole rows.
PrintLines oneFieldEach(const QStringList& texts) {
    PrintLines lines;
    lines.reserve(texts.size());
    for (const QString& text : texts)
        lines << QStringList{text};
    return lines;
}

} // namespace

PrintLines CrossKeyPrintLines(const CrossKeyPrintout& p) {
    // Direction controls are stripped once, and the label is reused in the title line and in the
    // details.
    const QString doorLabel = WithoutDirectionControls(p.doorLabel);
    PrintLines lines;
    // The first three lines form the sheet heading (CrossKeyHeadingLines): the system title, the
    // door with today's date, and a rule of 83 underscores.
    lines << QStringList{QStringLiteral("       "), WithoutDirectionControls(p.systemTitle)};
    lines << QStringList{QStringLiteral("       Cross Keyed Door "), doorLabel,
                         QStringLiteral("    ") + TodayShortDate()};
    lines << QStringList{QString(83, QLatin1Char('_'))};
    lines << QStringList{QStringLiteral("Door Label       "), doorLabel};
    lines << QStringList{QStringLiteral("Door Description "), p.doorDescription};
    lines << QStringList{QStringLiteral("Door Location    "), p.doorLocation};
    PrintLines keys;
    for (int i = 0; i < CrossKeyBoxes; ++i) {
        const QString& key = p.keys[static_cast<size_t>(i)];
        // Boxes keep their numbers on paper. A key in box 4 prints as "4" even when boxes before
        // it are empty.
        if (!key.isEmpty())
            keys << QStringList{QStringLiteral("%1  ").arg(i + 1), WithoutDirectionControls(key)};
    }
    section(lines, QStringLiteral("Cross Keyed"), keys);

    // The whole pinning block is left out, not printed as "(none)", unless pinning was computed
    // and the user may read it.
    if (p.showCuts && p.pinned) {
        QStringList rows;
        // cutRows[0] is the master row; entries 1..6 follow the six key boxes in order.
        rows << QStringLiteral("Master        ") + p.pinning.cutRows[0];
        for (int i = 1; i <= CrossKeyBoxes; ++i)
            rows << QStringLiteral("Key %1         ").arg(i) + p.pinning.cutRows[static_cast<size_t>(i)];
        section(lines, QStringLiteral("Cuts"), oneFieldEach(rows));
        QStringList pins;
        // Wafer rows go from the highest down to row 1, then the bottom pins. This is the window's
        // order, so reading upward follows "Load Bottom to Top".
        for (int k = WaferRows - 1; k >= 0; --k)
            pins << QStringLiteral("Wafer row %1   ").arg(k + 1) + p.pinning.waferRows[static_cast<size_t>(k)];
        pins << QStringLiteral("Bottom Pins   ") + p.pinning.bottomPins;
        section(lines, QStringLiteral("Master Waffers - Load Bottom to Top"), oneFieldEach(pins));
        // Chambers exist only for an interchangeable core; for a standard core this section is
        // skipped.
        if (!p.chambers.empty()) {
            QStringList chambers;
            QString driver = QStringLiteral("Driver   "), control = QStringLiteral("Control  ");
            QString master = QStringLiteral("Master   "), bottom = QStringLiteral("Bottom   ");
            for (const CrossKeyChamber& c : p.chambers) {
                // Each chamber adds an 8-wide column to all four rows, so the columns line up
                // chamber by chamber. The master and bottom pins carry their size after a blank.
                driver += PadCut(c.driver, 8);
                control += PadCut(c.control, 8);
                master += PadCut(c.master + QLatin1Char(' ') + c.masterSize, 8);
                bottom += PadCut(c.bottom + QLatin1Char(' ') + c.bottomSize, 8);
            }
            chambers << driver << control << master << bottom;
            section(lines, QStringLiteral("Chambers"), oneFieldEach(chambers));
        }
    }
    // Access results print only after a run. Their order is master keys by sort order, then change
    // keys, then phantoms.
    if (p.accessRun) {
        section(lines, QStringLiteral("Master Keys With Access"), p.access.masterSortFields);
        section(lines, QStringLiteral("Change Keys With Access"), p.access.changeFields);
        // Phantom keys are cuts, so they follow the pinning right. The heading carries their
        // count, for example "3 Phantom Keys".
        if (p.showCuts)
            section(lines, QStringLiteral("%1 Phantom Keys").arg(p.access.phantoms.size()),
                    oneFieldEach(p.access.phantoms));
    }
    return lines;
}

bool PrintCrossKeyLines(PagePrinter& printer, const PrintLines& lines) {
    // A monospaced font keeps the padded columns, such as the chamber rows, aligned on paper.
    printer.setFontName(QStringLiteral("Courier New"));
    printer.setFontSize(10);
    // A print longer than a sheet goes on under its title lines and rule on every sheet.
    const PrintLines heading = lines.mid(0, CrossKeyHeadingLines);
    // Each field keeps its own places: a label or description written right to left reads in its own order.
    const auto printLine = [&printer](const QStringList& fields) {
        // A line counts as printed only when its fields and the line end both printed.
        return printer.printFieldsThen(fields) && printer.print();
    };
    // The heading callback prints the three title lines and a blank line whenever the printer
    // starts a further sheet.
    printer.setSheetHeading([&printLine, &heading] {
        for (const QStringList& line : heading)
            printLine(line);
        printLine({});
    });
    // An empty list prints nothing and still ends the document.
    bool printed = true;
    // Printing stops at the first line that fails.
    for (const QStringList& line : lines) {
        printed = printLine(line);
        if (!printed)
            break;
    }
    // The callback captures printLine and heading by reference, so it is cleared before they go
    // out of scope.
    printer.setSheetHeading({});
    // EndDoc runs only when every line printed, because of the short-circuit.
    return printed && printer.EndDoc();
}
