#include "shell/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint FreeScreenPosition(const QRect& free, const QSize& size, int leftDivisor, int topDivisor) {
    const int left = leftDivisor > 0 ? (free.width() - size.width()) / leftDivisor : 0;
    const int top = topDivisor > 0 ? (free.height() - size.height()) / topDivisor : 0;
    return {free.left() + left, free.top() + top};
}

QSize FreeScreenSize(const QRect& free, const QSize& wanted, const QSize& smallest) {
    return wanted.boundedTo(free.size()).expandedTo(smallest);
}

void PlaceOnFreeScreen(QWidget* window, int divisor) {
    PlaceOnFreeScreen(window, divisor, divisor);
}

void PlaceOnFreeScreen(QWidget* window, int leftDivisor, int topDivisor) {
    // Qt marks a window resized once anything set its size: its own build, or an earlier placement.
    const QSize own = window->testAttribute(Qt::WA_Resized) ? window->size() : QSize();
    window->adjustSize();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (own.isValid() && screen) {
        // A window is placed before it is first shown, when its frame is not known yet: made now, its frame is
        // known, so that a window as large as the free area does not put its frame past the screen's edge.
        if (window->isWindow())
            (void)window->winId();
        const QSize frame = window->frameGeometry().size() - window->size();
        const QRect free = screen->availableGeometry().adjusted(0, 0, -frame.width(), -frame.height());
        const QSize smallest = window->minimumSize().expandedTo(window->minimumSizeHint());
        window->resize(FreeScreenSize(free, own.expandedTo(window->size()), smallest));
    }
    if (!screen || leftDivisor <= 0 || topDivisor <= 0)
        return;
    window->move(
        FreeScreenPosition(screen->availableGeometry(), window->frameGeometry().size(), leftDivisor, topDivisor));
}
