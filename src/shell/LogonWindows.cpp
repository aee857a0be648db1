/*
 * Gives the window registry one factory per window name; each call of a factory builds a new
 * window of the matching class, so the registry decides when windows are made.
 */
#include "shell/LogonWindows.h"

#include "platform/WindowRegistry.h"
#include "shell/frmExit.h"
#include "shell/frmLogoff.h"
#include "shell/frmLogon.h"
#include "shell/frmPermissions.h"

void RegisterLogonWindows() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("frmLogon"), [] { return new frmLogon; });
    registry.registerWindow(QStringLiteral("frmLogoff"), [] { return new frmLogoff; });
    registry.registerWindow(QStringLiteral("frmExit"), [] { return new frmExit; });
    registry.registerWindow(QStringLiteral("frmPermissions"), [] { return new frmPermissions; });
}
