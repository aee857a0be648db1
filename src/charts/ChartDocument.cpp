/*
 * The frame every chart print shares. StartChartPrint shows the busy pointer, opens a page printer
 * and reads the open system, and BasicsOf copies what the headers print. PrintChartTitle lays out
 * the title block, and FinishChart ends the document. A print starts with StartChartPrint and,
 * after its pages, ends with FinishChart, which restores the normal pointer on success.
 */
#include "charts/ChartDocument.h"

#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "design/WindowImagePrint.h"
#include "platform/PagePrinter.h"
#include "platform/WaitCursor.h"

ChartBasics BasicsOf(const ChartSystem& system, const QImage& logo) {
    ChartBasics basics;
    basics.appTitle = Shared().AppTitle;
    basics.system = system.name;
    basics.pins = system.pins;
    basics.icCore = system.icCore;
    basics.masterCuts = system.masterCuts;
    basics.controlCuts = system.controlCuts;
    basics.date = QDate::currentDate();
    basics.logo = logo;
    return basics;
}

std::unique_ptr<PagePrinter> StartChartPrint(ChartSystem& system) {
    WaitCursor::show();
    std::unique_ptr<PagePrinter> printer = WindowPrintTarget::open();
    SharedState& shared = Shared();
    if (!shared.KeySystemDB) {
        // With no file open the system is reset to its defaults with only an error set, so this
        // case takes the same failure path as a failed read below.
        system = ChartSystem();
        system.error = QStringLiteral("No key-system file is open.");
    } else {
        system = ReadChartSystem(*shared.KeySystemDB, shared.CurrentSystemID);
    }
    if (!system.ok) {
        // The failure is reported on the printer before it is dropped; the caller then gets
        // nullptr.
        ReportReadFailure(*printer, system.error);
        return nullptr;
    }
    return printer;
}

bool FinishChart(PrintedPage& out, PagePrinter& printer) {
    // The underline is switched off before the document ends.
    out.underline(false);
    if (!out.endDocument()) {
        ReportPrintFailure(printer);
        return false;
    }
    WaitCursor::restoreNormal();
    return true;
}

void PrintChartTitle(PrintedPage& out, const QString& appTitle, const QStringList& titleLine, const QDate& date) {
    out.font(ReportFont).bold(true).size(15);
    out.line();
    out.atZone(2).line(QStringLiteral("       ") + appTitle);
    out.line();
    out.atZone(2).fields(titleLine).endLine();
    out.atZone(3).line(DateItem(date));
}

void PrintChartTitle(PrintedPage& out, const QString& appTitle, const QString& titleLine, const QDate& date) {
    PrintChartTitle(out, appTitle, QStringList{titleLine}, date);
}
