/*
 * Draws the busy pictures and steps through their numbers. BusyFrame paints a cylinder face and
 * turns its keyway by the frame's place in the 24-frame cycle. NextBusyFrame advances a number and
 * wraps it past 209 back to 186.
 */
#include "doors/BusyFrames.h"

#include <QPainter>
#include <QtMath>

QPixmap BusyFrame(int number) {
    // The place in the cycle. 186 gives 0 and 209 gives 23, so 24 steps of 15 degrees make one
    // full turn.
    const int step = (number - FirstBusyFrame) % (LastBusyFrame - FirstBusyFrame + 1);
    QPixmap pixmap(BusyFrameSize, BusyFrameSize);
    // A transparent fill keeps the square's corners outside the round face from showing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(BusyFrameSize / 2.0, BusyFrameSize / 2.0);
    // The cylinder face.
    painter.setPen(QPen(QColor(70, 70, 70), 2));
    painter.setBrush(QColor(215, 205, 170));
    painter.drawEllipse(centre, BusyFrameSize / 2.0 - 2, BusyFrameSize / 2.0 - 2);
    painter.setBrush(QColor(235, 228, 200));
    painter.drawEllipse(centre, BusyFrameSize / 3.0, BusyFrameSize / 3.0);
    // The keyway turning with the key, 15 degrees a frame.
    painter.translate(centre);
    // The painter is already translated to the centre, so the keyway turns about the middle of the
    // face.
    painter.rotate(step * 15.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRoundedRect(QRectF(-2.5, -BusyFrameSize / 3.0 + 2, 5, 2 * BusyFrameSize / 3.0 - 4), 2, 2);
    painter.setBrush(QColor(200, 40, 40));
    // A red dot near the keyway's upper end shows which way the key points as the frames advance.
    painter.drawEllipse(QPointF(0, -BusyFrameSize / 3.0 + 4), 2.5, 2.5);
    return pixmap;
}

int NextBusyFrame(int frame) {
    const int next = frame + 1;
    // Any frame at or past 209 gives 186, so the cycle stays within 186..209.
    return next > LastBusyFrame ? FirstBusyFrame : next;
}
