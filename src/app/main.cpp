#include "common/SharedState.h"
#include "platform/FieldNavigation.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "shell/DataFiles.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Keyloom II"));
    // The program ends when its last window unloads, not when Qt sees no visible window (windows hide while
    // another one works).
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&WindowRegistry::instance(), &WindowRegistry::lastWindowUnloaded, &app, &QCoreApplication::quit);
    Messages::setTitleProvider([] { return Shared().AppTitle; });
    FieldNavigation::install();

    QString error;
    if (!OpenDataFiles(&error)) {
        QTextStream(stderr) << error << "\n";
        // Without a screen nobody could close the box.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            Messages::show(error, QStringLiteral("Keyloom II"), Messages::Buttons::Ok, Messages::Icon::Critical);
        return 1;
    }
    QTextStream(stdout) << "Opened " << QDir::toNativeSeparators(Shared().KeySystemPath) << "\n";
    Shared().reset();
    return 0;
}
