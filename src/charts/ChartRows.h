#pragma once

#include "common/PageCellModel.h"

#include <QImage>
#include <QString>
#include <vector>

class Database;

// The rows the charts read of the open system, with their own selects and bound values, leaving the shared
// recordsets as they were.

struct PageRange {
    bool ok = false;
    QString error;
    int last = 0; // the highest page number; 0 when the system has no pattern
};
PageRange ReadPageRange(Database& keySystemDB, int systemID);

enum class ChartRowsWanted {
    Page,    // the cells 0..108 of one page, by position and serial
    Levels,  // the cells 104..108 of every page, by page, position and serial
    ByLabel, // every row, by label ignoring case
    All,     // every row, by page, position and serial
};
struct ChartRowsRead {
    bool ok = false;
    QString error; // why the rows could not be read, or which could not be decoded
    std::vector<PatternRow> rows;
};
ChartRowsRead ReadChartRows(Database& keySystemDB, int systemID, ChartRowsWanted wanted, int page = 0);

class QWidget;
// The logo a window prints: the picture of its logo box picCY, or else the company's report logo (ReportLogo).
QImage LogoOfWindow(const QWidget* window);
