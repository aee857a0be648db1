/*
 * Registers the pinning print window under frmPrintPinning, and the page, complete-chart and
 * key-list prints as named commands, so menus and windows reach them through the two registries.
 */
#include "charts/ChartWindows.h"

#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "charts/PageChart.h"
#include "charts/frmPrintPinning.h"
#include "platform/CommandRegistry.h"
#include "platform/WindowRegistry.h"

void RegisterChartWindows() {
    WindowRegistry::instance().registerWindow(QStringLiteral("frmPrintPinning"), [] { return new frmPrintPinning; });
    CommandRegistry& commands = CommandRegistry::instance();
    commands.registerCommand(QStringLiteral("cmdPrintPage"), PrintShownPage);
    commands.registerCommand(QStringLiteral("PrintCompleteChart"), PrintCompleteChart);
    commands.registerCommand(QStringLiteral("PrintKeyListChart"), PrintKeyListChart);
}
