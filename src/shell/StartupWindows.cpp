/*
 * Tells the window registry how to make each start-up window by name: every name is paired with a
 * function that builds a new window of that class when asked.
 */
#include "shell/StartupWindows.h"

#include "platform/WindowRegistry.h"
#include "shell/frmCompanyInfo.h"
#include "shell/frmFirst.h"
#include "shell/frmStart.h"

void RegisterStartupWindows() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("frmStart"), [] { return new frmStart; });
    registry.registerWindow(QStringLiteral("frmFirst"), [] { return new frmFirst; });
    registry.registerWindow(QStringLiteral("frmCompanyInfo"), [] { return new frmCompanyInfo; });
}
