/*
 * Closes a registry-loaded window when DataChanges reports that another key system was opened.
 */
#include "shell/SystemSwitch.h"

#include "common/DataChanges.h"
#include "platform/WindowRegistry.h"

#include <QWidget>

void CloseOnSystemSwitch(QWidget* window) {
    QObject::connect(&DataChanges::instance(), &DataChanges::systemSwitched, window, [window] {
        WindowRegistry& registry = WindowRegistry::instance();
        const QString name = window->objectName();
        // Unloads only when the registry's window under this name is this very window, so a newer
        // window of the same name stays open.
        if (registry.window(name) == window)
            registry.unload(name);
    });
}
