#pragma once

#include "charts/ChartSystem.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <memory>

class PagePrinter;
class PrintedPage;

// The frame every chart print shares: what it prints of the open system, how it starts from the key-system file and
// how it ends its document.

struct ChartBasics {
    QString appTitle;
    QString system;
    int pins = 0;
    bool icCore = false;
    QString masterCuts;
    QString controlCuts;
    QDate date;
    QImage logo;
};
// The basics of the system with the application title, today's date and the logo.
ChartBasics BasicsOf(const ChartSystem& system, const QImage& logo);

// Starts a chart print: the busy pointer, a page printer on the print target (WindowPrintTarget) and the open system
// (CurrentSystemID) read from the key-system file. When the system cannot be read the reason is shown
// (ReportReadFailure) and the result is nullptr.
std::unique_ptr<PagePrinter> StartChartPrint(ChartSystem& system);

// Ends the chart's document with the underline off. A failure cancels it and tells the operator to check the printer;
// the normal pointer is back either way. False when it failed.
bool FinishChart(PrintedPage& out, PagePrinter& printer);

// The title block of the charts' own headers: bold 15 points, an empty line, at zone 2 seven blanks and the application
// title, an empty line, at zone 2 the title line, at zone 3 the date.
// The title line as fields side by side (a caption, the system's name), each read in its own order.
void PrintChartTitle(PrintedPage& out, const QString& appTitle, const QStringList& titleLine, const QDate& date);
void PrintChartTitle(PrintedPage& out, const QString& appTitle, const QString& titleLine, const QDate& date);
