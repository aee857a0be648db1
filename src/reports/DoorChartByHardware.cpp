#include "reports/DoorChartByHardware.h"

#include "common/FixedWidthText.h"

namespace {

constexpr int PageLimit = 52;

const QString TypeRule = QStringLiteral(" ") + QString(93, QLatin1Char('_'));

void header(ReportDocument& doc, const ReportContext& context, int page) {
    doc.fontName(QStringLiteral("Courier New"));
    doc.bold(true);
    doc.size(15);
    doc.line();
    doc.line();
    doc.zone();
    doc.line(QStringLiteral("       ") + context.appTitle);
    doc.size(11);
    doc.zone();
    doc.line(QStringLiteral("              Door Chart - ") + context.systemName + QStringLiteral(" - Hardware "));
    doc.zone(3);
    doc.line(PadCut(QStringLiteral("Page #  ") + QString::number(page), 20) + context.date);
    doc.zone(2);
    doc.size(10);
    doc.bold(false);
    doc.zone();
    doc.line(QStringLiteral(" ") + QString(82, QLatin1Char('_')));
    doc.logo();
    doc.line();
    doc.underline(true);
    doc.then(QStringLiteral(" Hardware     Door(s)       "));
    doc.color(ReportColor::Blue);
    doc.then(QStringLiteral("Description   "));
    doc.color(ReportColor::Cyan);
    doc.line(QStringLiteral("Location    "));
    doc.color(ReportColor::Black);
    doc.underline(false);
}

} // namespace

QString DoorChartDescription(const QString& description) {
    const int lineBreak = int(description.indexOf(QLatin1Char('\r')));
    return lineBreak >= 1 ? description.left(lineBreak) : description;
}

ReportDocument DoorChartDocument(const DoorChartInput& input) {
    ReportDocument doc;
    if (input.hardwareTypes.isEmpty())
        return doc;
    const ReportContext& context = input.context;
    int page = 1;
    doc.color(ReportColor::Black);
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
        doc.color(ReportColor::Black);
        doc.line();
        doc.line();
        doc.line(type);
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
                doc.line(type + QStringLiteral("  continued."));
            }
            doc.color(ReportColor::Black);
            doc.zone();
            doc.then(door.label);
            doc.zone();
            ++count;
            doc.color(ReportColor::Blue);
            doc.line(DoorChartDescription(door.description));
            doc.color(ReportColor::Cyan);
            doc.zone(3);
            doc.line(door.location);
            ++count;
            doc.color(ReportColor::Black);
        }
        doc.line(TypeRule);
        count += 4;
    }
    doc.underline(false);
    return doc;
}
