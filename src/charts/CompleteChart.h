#pragma once

#include "charts/ChartDocument.h"
#include "common/PageCellModel.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <vector>

class PagePrinter;
class PrintedPage;

// The complete system chart: every page of the system as two sheets (Part II with cells 50..103, then Part I with
// cells 0..49) listing each pattern with its keyway, key ID or master designation, serial, cuts, mark, pin stack,
// description and department; then, on request, the masters listing of the five levels above every page.

struct CompleteChartSetup : ChartBasics {
    double size = 10; // the body size: the rows must fit across the sheet
};

// The per-page counters of unnamed line, area and column masters.
struct DesignationCounters {
    int line = 1;
    int area = 1;
    int column = 1;
};

// One data row as printed.
struct CompleteChartRow {
    QString text;
    QStringList fields; // the text's fields, each read in its own order (PrintedPage::fields)
    bool bold = false;
    bool underline = false;
    quint32 color = 0;
    bool blankAfter = false; // a block master is followed by an empty line
};
CompleteChartRow CompleteChartRowOf(const PatternRow& row, const CompleteChartSetup& setup,
                                    DesignationCounters& counters);

// The characters of a data row: 131 columns, 147 on interchangeable cores (department of 34 included).
int CompleteChartColumns(bool icCore);
// The largest size up to 10 points at which that many columns fit across the printer's sheet.
double SizeToFit(PagePrinter& printer, int columns);

// The two sheets of page `page` from its rows (in position and serial order). Each sheet ends with a new page.
void PrintCompleteChartPage(PrintedPage& out, const CompleteChartSetup& setup, int page,
                            const std::vector<PatternRow>& rowsOfPage);
// The masters listing of pages 1..maxPage from the rows of cells 104..108 (in page, position and serial order).
void PrintMastersListing(PrintedPage& out, const CompleteChartSetup& setup, int maxPage,
                         const std::vector<PatternRow>& masterRows);

// The menu command: asks for the masters listing, offers pages 1..last page and copies in the printer dialog and
// prints each copy as its own document. Needs the rights to read and print pinning and to run reports.
void PrintCompleteChart();
