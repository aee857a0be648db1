/*
 * Gives the window registry a factory that builds a fresh frmCreateFile window each time that name
 * is asked for.
 */
#include "design/NewSystemWindows.h"

#include "design/frmCreateFile.h"
#include "platform/WindowRegistry.h"

void RegisterNewSystemWindows() {
    WindowRegistry::instance().registerWindow(QStringLiteral("frmCreateFile"), [] { return new frmCreateFile; });
}
