/*
 * Draws the held picture at the widget's top left over the window colour, and turns pointer moves,
 * left-button releases inside the widget and focus loss into signals that carry view-pixel
 * positions. showTip changes the tooltip only when its plain text differs, and updates the visible
 * tip while the pointer is over the widget.
 */
#include "maps/MapViewBox.h"

#include "platform/PlainText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

MapViewBox::MapViewBox(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills the whole rect before drawing, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapViewBox::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void MapViewBox::showTip(const QString& shown) {
    const QString text = PlainToolTip(shown);
    // An unchanged text returns at once, so a caller may pass the same tip on every tick without
    // the tip being shown again.
    if (text == toolTip())
        return;
    setToolTip(text);
    if (underMouse()) {
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(mapToGlobal(mapFromGlobal(QCursor::pos())), text, this);
    }
}

void MapViewBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
}

void MapViewBox::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->position().toPoint());
}

void MapViewBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(event->position().toPoint());
}

void MapViewBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit pointerLeft();
}
