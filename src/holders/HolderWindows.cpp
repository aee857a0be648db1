/*
 * Registers the four key-holder windows with the shared window registry, each under its class name
 * with a factory that builds the window when asked.
 */
#include "holders/HolderWindows.h"

#include "holders/frmDBLostKeys.h"
#include "holders/frmDBReturnKey.h"
#include "holders/frmDepartments.h"
#include "holders/frmKeyUsers.h"
#include "platform/WindowRegistry.h"

void RegisterHolderWindows() {
    WindowRegistry& registry = WindowRegistry::instance();
    // Each lambda builds a new window on every call, so no window object is shared between calls.
    registry.registerWindow(QStringLiteral("frmKeyUsers"), [] { return new frmKeyUsers; });
    registry.registerWindow(QStringLiteral("frmDepartments"), [] { return new frmDepartments; });
    registry.registerWindow(QStringLiteral("frmDBReturnKey"), [] { return new frmDBReturnKey; });
    registry.registerWindow(QStringLiteral("frmDBLostKeys"), [] { return new frmDBLostKeys; });
}
