/*
 * Ends the program. run unloads every registered window and hides any that stayed loaded. It then
 * closes and resets the shared recordsets and databases, counts the close-down and asks the event
 * loop to quit. A file-scope flag makes a call made while run is active return at once.
 */
#include "shell/CloseDown.h"

#include "common/SharedState.h"
#include "platform/WindowRegistry.h"

#include <QCoreApplication>

namespace {
bool g_running = false;
int g_count = 0;
} // namespace

void CloseDown::run() {
    // Guards against re-entry, for example an unload handler that calls run again while unloadAll
    // is still working.
    if (g_running)
        return;
    g_running = true;
    WindowRegistry& registry = WindowRegistry::instance();
    registry.unloadAll();
    // A window that refused to unload goes anyway: the program is ending.
    for (const QString& name : registry.loadedInOrder()) {
        if (QWidget* window = registry.window(name))
            window->hide();
    }
    Shared().closeRecordsets();
    Shared().reset();
    ++g_count;
    // The flag is cleared before quit is requested, so running() is false from then on.
    g_running = false;
    QCoreApplication::quit();
}

int CloseDown::count() {
    return g_count;
}

bool CloseDown::running() {
    return g_running;
}
