/*
 * Paints a brass key with a dark outline onto a transparent square pixmap of any size.
 */
#include "shell/LogonPicture.h"

#include <QPainter>
#include <QPainterPath>

QPixmap LogonPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Coordinates below are on a 64-unit grid scaled to the pixmap: at size 32, every point and
    // pen width is halved.
    p.scale(size / 64.0, size / 64.0);

    const QColor brass(196, 154, 60);
    const QColor edge(110, 80, 20);
    p.setPen(QPen(edge, 2));
    p.setBrush(brass);

    // Bow with its hole, then the blade with its cuts, drawn as one outline.
    QPainterPath key;
    key.addEllipse(QRectF(4, 18, 26, 26));
    QPainterPath blade;
    blade.moveTo(28, 27);
    blade.lineTo(60, 27);
    blade.lineTo(60, 37);
    blade.lineTo(56, 37);
    blade.lineTo(54, 42);
    blade.lineTo(51, 37);
    blade.lineTo(47, 37);
    blade.lineTo(45, 44);
    blade.lineTo(42, 37);
    blade.lineTo(38, 37);
    blade.lineTo(36, 41);
    blade.lineTo(34, 37);
    blade.lineTo(28, 37);
    blade.closeSubpath();
    key = key.united(blade);
    QPainterPath hole;
    hole.addEllipse(QRectF(10, 26, 10, 10));
    // Bow and blade are merged first so that no outline is stroked where they meet, and the hole
    // is cut out so it stays transparent.
    p.drawPath(key.subtracted(hole));

    // The groove along the blade.
    p.setPen(QPen(edge, 1.5));
    p.drawLine(QPointF(32, 31), QPointF(58, 31));
    return picture;
}
