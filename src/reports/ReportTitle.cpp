/*
 * Prints the opening lines of report sheets on a PrintedPage. PrintReportTitle sets bold 15-point
 * text, prints two empty lines, moves one zone on and prints the indented title, then drops to 11
 * points. PrintKeyIssueHeading switches to Courier New, calls it, and adds the chart title with
 * the system name, the date, a rule and the logo.
 */
#include "reports/ReportTitle.h"

#include "common/PrintedPage.h"
#include "reports/ReportRows.h"

void PrintReportTitle(PrintedPage& doc, const QString& appTitle) {
    doc.bold(true);
    doc.size(15);
    doc.line();
    doc.line();
    doc.nextZone();
    doc.line(QStringLiteral("       ") + appTitle);
    doc.size(11);
}

void PrintKeyIssueHeading(PrintedPage& doc, const ReportContext& context, const QString& chartTitle) {
    doc.font(QStringLiteral("Courier New"));
    PrintReportTitle(doc, context.appTitle);
    doc.nextZone().nextZone();
    doc.fields({chartTitle, context.systemName}).endLine();
    doc.nextZone().nextZone();
    doc.line(context.date);
    doc.size(10);
    doc.bold(false);
    doc.nextZone().nextZone();
    // One blank, then 77 underscores: a rule printed in the fixed-width font set at the start of
    // the heading.
    doc.line(QStringLiteral(" ") + QString(77, QLatin1Char('_')));
    doc.logo(context.logo);
}
