#pragma once

#include "common/PrintedPage.h"
#include "reports/ReportRows.h"

#include <QStringList>

// The key issue chart: for every key of the print list a signature sheet of its key units in the order of their
// numbers, each issued unit with its holder and issue date, each other unit with its text alone, 28 entries a page and
// the key's last page filled up with empty signature lines. Each key starts on a new page.
struct KeyIssueChartInput {
    QStringList entries; // key IDs as stored, in the print list's order
    std::vector<PatternRow> keys;
    std::vector<ReportKeyUnit> units;     // in unit-number order
    std::vector<ReportIssuedUnit> issued; // in unit-text order
    std::vector<ReportKeyUser> keyUsers;  // in stored order
    ReportContext context;
};

// The key's unit texts in the order the chart prints them: by the number each begins with, equal numbers keeping
// their order.
QStringList UnitsInPrintOrder(QStringList unitTexts);

// Prints one copy (without ending the document); nothing when no key of the print list has units.
void PrintKeyIssueChart(PrintedPage& page, const KeyIssueChartInput& input);
