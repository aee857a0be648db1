/*
 * Registers a factory for each of the three map windows under its window name, so the registry can
 * create that window by name.
 */
#include "maps/MapWindows.h"

#include "maps/frmMap.h"
#include "maps/frmMapFiles.h"
#include "maps/frmMapLegend.h"
#include "platform/WindowRegistry.h"

void RegisterMapWindows() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("frmMap"), [] { return new frmMap; });
    registry.registerWindow(QStringLiteral("frmMapLegend"), [] { return new frmMapLegend; });
    registry.registerWindow(QStringLiteral("frmMapFiles"), [] { return new frmMapFiles; });
}
