#include "app/ProgramWindows.h"
#include "common/SharedState.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpViewer.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "shell/InactivityWatch.h"
#include "shell/ProgramVersion.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Keyloom II"));
    app.setApplicationVersion(ProgramVersion::text());
    // The program ends when its last window unloads, not when Qt sees no visible window (windows hide while
    // another one works).
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&WindowRegistry::instance(), &WindowRegistry::lastWindowUnloaded, &app, &QCoreApplication::quit);
    Messages::setTitleProvider([] { return Shared().AppTitle; });
    FieldNavigation::install();
    InstallHelpViewer();
    InactivityWatch::install();
    RegisterProgramWindows();

    // The start-up window is the program's entry point; it starts once the event loop runs, so that whatever ends
    // the program during start-up ends the loop as well.
    QTimer::singleShot(0, [] {
        if (!WindowRegistry::instance().show(QStringLiteral("frmStart")) &&
            WindowRegistry::instance().loadedInOrder().isEmpty())
            QCoreApplication::exit(1);
    });
    return app.exec();
}
