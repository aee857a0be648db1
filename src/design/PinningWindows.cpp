#include "design/PinningWindows.h"

#include "common/SharedState.h"
#include "design/frmManufacturer.h"
#include "design/frmPinningChart.h"
#include "design/frmPinningChartIC.h"
#include "platform/WaitCursor.h"
#include "platform/WindowRegistry.h"

namespace {

const QString MainPage = QStringLiteral("frmMain");

// Loads the chart, or fills it anew when it is still loaded from an earlier request.
PinningChartWindow* computeChart(const QString& name) {
    WindowRegistry& registry = WindowRegistry::instance();
    if (auto* loaded = registry.window<PinningChartWindow>(name)) {
        loaded->fillChart();
        return loaded;
    }
    return registry.load<PinningChartWindow>(name);
}

} // namespace

void RegisterPinningWindows() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("frmManufacturer"), [] { return new frmManufacturer; });
    registry.registerWindow(QStringLiteral("frmPinningChart"), [] { return new frmPinningChart; });
    registry.registerWindow(QStringLiteral("frmPinningChartIC"), [] { return new frmPinningChartIC; });
}

QWidget* ShowPinningChart() {
    WindowRegistry& registry = WindowRegistry::instance();
    SharedState& shared = Shared();
    // Without the right to read pinning no chart is computed or shown, whichever way it is asked for.
    if (!shared.PermReadPrintPinning) {
        WaitCursor::restoreNormal();
        return nullptr;
    }
    // The standard chart first, then for interchangeable cores the IC chart; each may be declined.
    QStringList charts{QStringLiteral("frmPinningChart")};
    if (shared.ICCoreSystem)
        charts << QStringLiteral("frmPinningChartIC");
    for (const QString& name : charts) {
        shared.MasterLevelKey = false;
        computeChart(name);
        if (shared.MasterLevelKey) {
            registry.unload(name);
            WaitCursor::restoreNormal();
            return nullptr;
        }
    }
    QWidget* chart = registry.show(charts.last());
    registry.hide(MainPage);
    WaitCursor::restoreNormal();
    return chart;
}
