#include "reports/DoorChartByHardware.h"
#include "reports/ReportTitle.h"

#include "common/FixedWidthText.h"

namespace {

constexpr int PageLimit = 52;

const QString TypeRule = QStringLiteral(" ") + QString(93, QLatin1Char('_'));

void header(PrintedPage& doc, const ReportContext& context, int page) {
    doc.font(QStringLiteral("Courier New"));
    PrintReportTitle(doc, context.appTitle);
    doc.nextZone();
    doc.line(QStringLiteral("              Door Chart - ") + context.systemName + QStringLiteral(" - Hardware "));
    doc.nextZone().nextZone().nextZone();
    doc.line(PadCut(QStringLiteral("Page # ") + SignedNumberText(page), 20) + context.date);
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

QString DoorChartDescription(const QString& description) {
    const int lineBreak = FirstLineBreak(description);
    return lineBreak >= 1 ? description.left(lineBreak) : OneLine(description);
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
    for (const QString& type : input.hardwareTypes) {
        if (count > PageLimit) {
            count = 0;
            ++page;
            doc.newPage();
            doc.underline(false);
            header(doc, context, page);
        }
        doc.color(PrintColor::Black);
        doc.line();
        doc.line();
        doc.line(OneLine(type));
        for (const ReportDoor& door : input.doors) {
            if (door.hardware != type)
                continue;
            if (count > PageLimit) {
                doc.newPage();
                count = 0;
                ++page;
                header(doc, context, page);
                doc.line();
                ++count;
                doc.line();
                doc.line(OneLine(type) + QStringLiteral("  continued."));
            }
            doc.color(PrintColor::Black);
            doc.nextZone();
            doc.text(OneLine(door.label));
            doc.nextZone();
            ++count;
            doc.color(PrintColor::Blue);
            doc.line(DoorChartDescription(door.description));
            doc.color(PrintColor::Cyan);
            doc.nextZone().nextZone().nextZone();
            doc.line(OneLine(door.location));
            ++count;
            doc.color(PrintColor::Black);
        }
        doc.line(TypeRule);
        count += 4;
    }
    doc.underline(false);
}
