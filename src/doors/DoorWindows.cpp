/*
 * Makes each of the four door windows creatable by name: each is registered with the program's
 * window registry under its class name, with a factory that builds a new window each time.
 */
#include "doors/DoorWindows.h"

#include "doors/frmCrossKeyed.h"
#include "doors/frmCrossKeyedIC.h"
#include "doors/frmDoors.h"
#include "doors/frmEditHardware.h"
#include "platform/WindowRegistry.h"

void RegisterDoorWindows() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("frmDoors"), [] { return new frmDoors; });
    registry.registerWindow(QStringLiteral("frmEditHardware"), [] { return new frmEditHardware; });
    registry.registerWindow(QStringLiteral("frmCrossKeyed"), [] { return new frmCrossKeyed; });
    registry.registerWindow(QStringLiteral("frmCrossKeyedIC"), [] { return new frmCrossKeyedIC; });
}
