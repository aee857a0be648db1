/*
 * Stores help context numbers as a dynamic property on each widget, and holds one process-wide
 * viewer callback and the last requested number; showTopic records the number before calling the
 * viewer, so a request is still noted when no viewer is set.
 */
#include "platform/HelpAccess.h"

#include <QVariant>
#include <QWidget>

namespace {
const char* const ContextProperty = "HelpContextID";

HelpAccess::Viewer& viewer() {
    static HelpAccess::Viewer current;
    return current;
}

int& lastShown() {
    static int number = 0;
    return number;
}
} // namespace

void HelpAccess::setContext(QWidget* widget, int contextNumber) {
    if (widget)
        widget->setProperty(ContextProperty, contextNumber);
}

int HelpAccess::context(const QWidget* widget) {
    return widget ? widget->property(ContextProperty).toInt() : 0;
}

int HelpAccess::contextFor(const QWidget* widget) {
    // The search walks up the parent chain, and a stored 0 counts as unset, so a widget given 0
    // defers to its parent.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const int number = context(w))
            return number;
    }
    return 0;
}

void HelpAccess::setViewer(Viewer newViewer) {
    viewer() = std::move(newViewer);
}

void HelpAccess::showTopic(int contextNumber) {
    lastShown() = contextNumber;
    if (viewer())
        viewer()(contextNumber);
}

int HelpAccess::lastTopic() {
    return lastShown();
}
