/*
 * Hands control back to a named window by asking the window registry to show it, if still loaded.
 */
#include "shell/ReturnToWindow.h"

#include "platform/WindowRegistry.h"
#include "shell/CloseDown.h"

void ReturnToWindow(const QString& name) {
    WindowRegistry& registry = WindowRegistry::instance();
    if (!CloseDown::running() && registry.isLoaded(name))
        registry.show(name);
}
