#include "shell/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint FreeScreenPosition(const QRect& free, const QSize& size, int leftDivisor, int topDivisor) {
    const int left = leftDivisor > 0 ? (free.width() - size.width()) / leftDivisor : 0;
    const int top = topDivisor > 0 ? (free.height() - size.height()) / topDivisor : 0;
    return {free.left() + left, free.top() + top};
}

void PlaceOnFreeScreen(QWidget* window, int divisor) {
    PlaceOnFreeScreen(window, divisor, divisor);
}

void PlaceOnFreeScreen(QWidget* window, int leftDivisor, int topDivisor) {
    window->adjustSize();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen || leftDivisor <= 0 || topDivisor <= 0)
        return;
    window->move(
        FreeScreenPosition(screen->availableGeometry(), window->frameGeometry().size(), leftDivisor, topDivisor));
}
