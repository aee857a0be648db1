#include "reports/ReportTitle.h"

#include "common/PrintedPage.h"

void PrintReportTitle(PrintedPage& doc, const QString& appTitle) {
    doc.bold(true);
    doc.size(15);
    doc.line();
    doc.line();
    doc.nextZone();
    doc.line(QStringLiteral("       ") + appTitle);
    doc.size(11);
}
