#include "shell/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void PlaceOnFreeScreen(QWidget* window, int divisor) {
    window->adjustSize();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen || divisor <= 0)
        return;
    const QRect free = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(free.left() + (free.width() - size.width()) / divisor,
                 free.top() + (free.height() - size.height()) / divisor);
}
