#pragma once

#include <QString>

class PrintedPage;
struct ReportContext;

// The title lines the key issue charts and the door chart by hardware open a sheet with: two empty lines at 15 points
// bold, then the program's title after a zone; the print goes on at 11 points bold.
void PrintReportTitle(PrintedPage& doc, const QString& appTitle);

// The heading of the key issue charts by user and by department: the title lines, the chart's title with the system's
// name, the date, a rule and the logo; the print goes on at 10 points.
void PrintKeyIssueHeading(PrintedPage& doc, const ReportContext& context, const QString& chartTitle);
