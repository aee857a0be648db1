/*
 * Registers five shell windows with the window registry, each under its own class name. Each
 * registration supplies a factory that creates a new instance of that window when the registry
 * calls it.
 */
#include "shell/ChooserWindows.h"

#include "platform/WindowRegistry.h"
#include "shell/frmAbout.h"
#include "shell/frmDrive.h"
#include "shell/frmLicense.h"
#include "shell/frmNetwork.h"
#include "shell/frmOpenFile.h"

void RegisterChooserWindows() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("frmOpenFile"), [] { return new frmOpenFile; });
    registry.registerWindow(QStringLiteral("frmNetwork"), [] { return new frmNetwork; });
    registry.registerWindow(QStringLiteral("frmDrive"), [] { return new frmDrive; });
    registry.registerWindow(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    registry.registerWindow(QStringLiteral("frmLicense"), [] { return new frmLicense; });
}
