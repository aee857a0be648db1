/*
 * Registers a factory for the main page and for the search window, each under the name that other
 * code uses to look the window up.
 */
#include "mainpage/MainPageWindows.h"

#include "mainpage/frmFindKey.h"
#include "mainpage/frmMain.h"
#include "platform/WindowRegistry.h"

void RegisterMainPageWindows() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("frmMain"), [] { return new frmMain; });
    registry.registerWindow(QStringLiteral("frmFindKey"), [] { return new frmFindKey; });
}
