#include "doors/CrossKeyPrint.h"

#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "platform/PagePrinter.h"

namespace {

// The title lines and the rule at the top of the print.
constexpr int CrossKeyHeadingLines = 3;

void section(QStringList& lines, const QString& heading, const QStringList& body) {
    lines << QString() << heading;
    if (body.isEmpty())
        lines << QStringLiteral("   (none)");
    for (const QString& line : body)
        lines << QStringLiteral("   ") + line;
}

} // namespace

QStringList CrossKeyPrintLines(const CrossKeyPrintout& p) {
    QStringList lines;
    lines << QStringLiteral("       ") + p.systemTitle;
    lines << QStringLiteral("       Cross Keyed Door ") + p.doorLabel + QStringLiteral("    ") + TodayShortDate();
    lines << QString(83, QLatin1Char('_'));
    lines << QStringLiteral("Door Label       ") + p.doorLabel;
    lines << QStringLiteral("Door Description ") + p.doorDescription;
    lines << QStringLiteral("Door Location    ") + p.doorLocation;
    QStringList keys;
    for (int i = 0; i < CrossKeyBoxes; ++i) {
        const QString& key = p.keys[static_cast<size_t>(i)];
        if (!key.isEmpty())
            keys << QStringLiteral("%1  %2").arg(i + 1).arg(key);
    }
    section(lines, QStringLiteral("Cross Keyed"), keys);

    if (p.showCuts && p.pinned) {
        QStringList rows;
        rows << QStringLiteral("Master        ") + p.pinning.cutRows[0];
        for (int i = 1; i <= CrossKeyBoxes; ++i)
            rows << QStringLiteral("Key %1         ").arg(i) + p.pinning.cutRows[static_cast<size_t>(i)];
        section(lines, QStringLiteral("Cuts"), rows);
        QStringList pins;
        for (int k = WaferRows - 1; k >= 0; --k)
            pins << QStringLiteral("Wafer row %1   ").arg(k + 1) + p.pinning.waferRows[static_cast<size_t>(k)];
        pins << QStringLiteral("Bottom Pins   ") + p.pinning.bottomPins;
        section(lines, QStringLiteral("Master Waffers - Load Bottom to Top"), pins);
        if (!p.chambers.empty()) {
            QStringList chambers;
            QString driver = QStringLiteral("Driver   "), control = QStringLiteral("Control  ");
            QString master = QStringLiteral("Master   "), bottom = QStringLiteral("Bottom   ");
            for (const CrossKeyChamber& c : p.chambers) {
                driver += PadCut(c.driver, 8);
                control += PadCut(c.control, 8);
                master += PadCut(c.master + QLatin1Char(' ') + c.masterSize, 8);
                bottom += PadCut(c.bottom + QLatin1Char(' ') + c.bottomSize, 8);
            }
            chambers << driver << control << master << bottom;
            section(lines, QStringLiteral("Chambers"), chambers);
        }
    }
    if (p.accessRun) {
        section(lines, QStringLiteral("Master Keys With Access"), p.access.masterSort);
        section(lines, QStringLiteral("Change Keys With Access"), p.access.changes);
        if (p.showCuts)
            section(lines, QStringLiteral("%1 Phantom Keys").arg(p.access.phantoms.size()), p.access.phantoms);
    }
    return lines;
}

bool PrintCrossKeyLines(PagePrinter& printer, const QStringList& lines) {
    printer.setFontName(QStringLiteral("Courier New"));
    printer.setFontSize(10);
    // A print longer than a sheet goes on under its title lines and rule on every sheet.
    const QStringList heading = lines.mid(0, CrossKeyHeadingLines);
    // Each column of a line is a field of its own: a label or description written right to left keeps its places.
    const auto printLine = [&printer](const QString& line) {
        return printer.printFieldsThen(ColumnFields(line)) && printer.print();
    };
    printer.setSheetHeading([&printLine, &heading] {
        for (const QString& line : heading)
            printLine(line);
        printLine(QString());
    });
    bool printed = true;
    for (const QString& line : lines) {
        printed = printLine(line);
        if (!printed)
            break;
    }
    printer.setSheetHeading({});
    return printed && printer.EndDoc();
}
