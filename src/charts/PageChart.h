#pragma once

#include "common/CellStates.h"
#include "common/PageCellModel.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>

class PagePrinter;
class PrintedPage;
class QWidget;

// The page chart: the page the main page shows, printed as a chart of its cells (the page view chart), and on request
// the pin stacks of its change keys, four keys across (the page pinning charts). Everything comes from the shown page.

// One cell of the shown page.
struct ShownCell {
    QString tag = EmptyCellTag; // cut digits and the safety mark
    QString label;              // key ID, 20 characters
    int state = EmptyCellState;
};

struct ShownPage {
    QString appTitle;
    QString page;   // the page number as the page shows it
    QString system; // name, lock brand and address of the system
    QString brand;
    QString address;
    QString controlKey;     // the control-key cuts as the page shows them
    QString controlKeyCuts; // the control key's cut digits (interchangeable cores)
    int pins = 0;
    bool icCore = false;
    QDate date;
    QImage logo;
    std::array<ShownCell, CellCount> cells;
};

// Reads the shown page from the main page's controls by their names: lblCurrentPage, lblSystem, lblBrand,
// lblAddress, lblControlKey, lblNumofPins, picCY and the cells ChgKey_<n> with their "tag", "CellLabel" and
// "CellState"; the application title, interchangeable core and control key from the shared state; today's date.
ShownPage ReadShownPage(const QWidget& mainPage);

// A cell as the page view chart prints it, as fields each read in its own order (PrintedPage::fields): the key ID as
// a right field of 8, then a blank and the cut text.
QStringList PageViewCellFields(const ShownCell& cell);

// The page view chart as one document (without its end). The body is printed at `bodySize` points.
void PrintPageViewChart(PrintedPage& page, const ShownPage& shown, double bodySize);
// The body size of the page view chart: 9 points, or 8 with 7 pins or when the chart would not fit one sheet of the
// printer at 9.
double PageViewBodySize(const ShownPage& shown, PagePrinter& printer);

// The page pinning charts as one document (without its end): one sheet, or two ("Part 1", "Part 2") for
// interchangeable cores.
void PrintPagePinningCharts(PrintedPage& page, const ShownPage& shown);

// The print command of the main page: the page view chart, then on Yes the page pinning charts. Needs the rights to
// read and print pinning and to run reports.
void PrintShownPage();
