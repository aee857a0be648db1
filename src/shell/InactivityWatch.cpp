/*
 * Watches the events the application dispatches and picks out mouse moves over window-system
 * windows. It maps each one back to the loaded program window it belongs to, and clears the shared
 * inactivity count when that window counts. One filter at a time lives behind a guarded static
 * pointer: install fills it, and uninstall empties it by deleting the filter.
 */
#include "shell/InactivityWatch.h"

#include "common/SharedState.h"
#include "platform/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<InactivityWatch>& installed() {
    // QPointer turns null when the filter is deleted, so install after uninstall builds a new
    // filter instead of returning a dangling one.
    static QPointer<InactivityWatch> filter;
    return filter;
}

// The loaded window of the program shown in `window`, or an empty name.
QString programWindowIn(const QWindow* window) {
    const WindowRegistry& registry = WindowRegistry::instance();
    // Searches the loaded windows in registry order and returns the first whose window handle is
    // this one.
    for (const QString& name : registry.loadedInOrder()) {
        const QWidget* widget = registry.window(name);
        if (widget && widget->windowHandle() == window)
            return name;
    }
    return {};
}

} // namespace

InactivityWatch* InactivityWatch::install() {
    if (!installed()) {
        auto* filter = new InactivityWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
        installed() = filter;
    }
    return installed();
}

void InactivityWatch::uninstall() {
    delete installed().data();
}

bool InactivityWatch::countsAsActivity(const QString& windowName) {
    static const QSet<QString> notCounted = {
        QStringLiteral("frmStart"),      QStringLiteral("frmFirst"),        QStringLiteral("frmExit"),
        QStringLiteral("frmNetwork"),    QStringLiteral("frmDrive"),        QStringLiteral("frmEditHardware"),
        QStringLiteral("frmCrossKeyed"), QStringLiteral("frmCrossKeyedIC"), QStringLiteral("frmDBReturnKey"),
        QStringLiteral("frmDBLostKeys"), QStringLiteral("frmMap"),          QStringLiteral("frmMapFiles"),
        QStringLiteral("frmMapLegend"),
    };
    return !windowName.isEmpty() && !notCounted.contains(windowName);
}

bool InactivityWatch::eventFilter(QObject* watched, QEvent* event) {
    // Every movement over a window reaches its window-system window first, whichever widget it is over and whether
    // or not that widget tracks the mouse.
    if (event->type() == QEvent::MouseMove && watched->isWindowType()) {
        if (countsAsActivity(programWindowIn(static_cast<QWindow*>(watched))))
            Shared().InactivityTicks = 0;
    }
    // Always false: the move still reaches its window, and the filter only observes it.
    return false;
}
