#include "charts/ChartWindows.h"

#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "charts/PageChart.h"
#include "platform/CommandRegistry.h"

void RegisterChartWindows() {
    CommandRegistry& commands = CommandRegistry::instance();
    commands.registerCommand(QStringLiteral("cmdPrintPage"), PrintShownPage);
    commands.registerCommand(QStringLiteral("PrintCompleteChart"), PrintCompleteChart);
    commands.registerCommand(QStringLiteral("PrintKeyListChart"), PrintKeyListChart);
}
