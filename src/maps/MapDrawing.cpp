/*
 * Converts colours between QColor and integers written 0xBBGGRR, draws exclusive-or figures onto
 * the map view, and paints the window's fixed pictures. XorCircle and XorCell both set up their
 * painter through xorPainter: no antialiasing, the raster exclusive-or mode, a one-pixel cosmetic
 * pen and no brush. With those settings, drawing the same figure twice in the same colour puts
 * every pixel back as it was. MarkerPicture, LogoPicture and PadIcon build a new picture on each
 * call and share nothing.
 */
#include "maps/MapDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace MapDrawing {

QColor FromBGR(qint32 bgr) {
    // The low byte is red, the next byte green and the third byte blue, and any fourth byte is
    // ignored: 0x0080FF gives red 255, green 128 and blue 0.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

qint32 ToBGR(const QColor& color) {
    // This is the inverse of FromBGR and drops alpha: red 255, green 128, blue 0 gives back
    // 0x0080FF.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

qint32 SwatchColor(int index) {
    static const qint32 colors[] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x404040};
    // The index is clamped to 0..7, so -3 gives the first colour and 12 gives the last;
    // out-of-range input never reads past the table.
    return colors[qBound(0, index, 7)];
}

namespace {

void xorPainter(QPainter& painter, qint32 bgr) {
    // With antialiasing off, edges cover whole pixels, so a second draw flips exactly the pixels
    // the first one flipped.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(FromBGR(bgr), 0));
    painter.setBrush(Qt::NoBrush);
}

} // namespace

void XorCircle(QImage& view, QPointF centre, int radius, qint32 bgr) {
    if (view.isNull() || radius <= 0)
        return;
    QPainter painter(&view);
    xorPainter(painter, bgr);
    // The centre is rounded to whole pixels, so two calls with the same centre land on the same
    // pixels and cancel out.
    const QPoint c = centre.toPoint();
    painter.drawEllipse(c, radius, radius);
}

void XorCell(QImage& view, QPoint cell) {
    if (view.isNull())
        return;
    QPainter painter(&view);
    xorPainter(painter, 0x000021);
    // The cell's rectangle is 100 x 80 pixels at (column * 100, row * 80), so cell (2, 1) covers x
    // 200..299 and y 80..159; a second call on the same cell undoes the tint.
    painter.fillRect(QRect(cell.x() * 100, cell.y() * 80, 100, 80), FromBGR(0x000021));
}

QImage MarkerPicture() {
    // The picture is 21 x 19 pixels on white with its centre at (10.5, 9.5), the middle of the
    // pixel grid. Each disc is drawn over the larger one before it (red 9, white 6.5, red 4, white
    // 1.5), which leaves alternating rings.
    QImage marker(21, 19, QImage::Format_RGB32);
    marker.fill(Qt::white);
    QPainter painter(&marker);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(10.5, 9.5);
    painter.setPen(Qt::NoPen);
    for (const auto& [radius, color] :
         {std::pair<double, QColor>{9, Qt::red}, {6.5, Qt::white}, {4, Qt::red}, {1.5, Qt::white}}) {
        painter.setBrush(color);
        painter.drawEllipse(centre, radius, radius);
    }
    return marker;
}

QImage LogoPicture() {
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A key: round bow with a hole, a blade with three cuts.
    painter.setPen(QPen(QColor(40, 60, 110), 3));
    painter.setBrush(QColor(200, 170, 60));
    painter.drawEllipse(QPointF(18, 32), 12, 12);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(14, 32), 3, 3);
    QPolygonF blade;
    blade << QPointF(30, 28) << QPointF(60, 28) << QPointF(60, 34) << QPointF(56, 34) << QPointF(54, 39)
          << QPointF(50, 34) << QPointF(46, 38) << QPointF(42, 34) << QPointF(38, 40) << QPointF(34, 34)
          << QPointF(30, 34);
    painter.setBrush(QColor(200, 170, 60));
    painter.drawPolygon(blade);
    return logo;
}

// Each icon is painted on a 13 x 13 transparent pixmap.
QIcon PadIcon(int kind) {
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 40, 120));
    // At angle 0 the tip of the head points left at (-5.5, 0) and the shaft runs right. Qt rotates
    // clockwise on screen, so 90 points up, -90 down and 180 right. save/restore keeps each
    // rotation from carrying over.
    const auto arrow = [&](double angle) {
        painter.save();
        painter.translate(6.5, 6.5);
        painter.rotate(angle);
        QPolygonF head;
        head << QPointF(-5.5, 0) << QPointF(0, -5) << QPointF(0, 5);
        painter.drawPolygon(head);
        painter.drawRect(QRectF(0, -2, 5.5, 4));
        painter.restore();
    };
    switch (kind) {
    case 0:
        arrow(0);
        break;
    case 1:
        arrow(90);
        break;
    case 2:
        arrow(-90);
        break;
    case 3:
        arrow(180);
        break;
    case 4:
    case 5: {
        QPolygonF stairs;
        stairs << QPointF(1, 12) << QPointF(1, 9) << QPointF(4, 9) << QPointF(4, 6) << QPointF(7, 6) << QPointF(7, 3)
               << QPointF(10, 3) << QPointF(10, 0) << QPointF(12, 0) << QPointF(12, 12);
        // Both kinds use the same rising steps. Kind 5 is green-free brown and mirrored:
        // translate(13, 0) followed by scale(-1, 1) maps x to 13 - x.
        painter.setBrush(kind == 4 ? QColor(0, 120, 0) : QColor(150, 60, 0));
        if (kind == 5) {
            painter.translate(13, 0);
            painter.scale(-1, 1);
        }
        painter.drawPolygon(stairs);
        break;
    }
    case 6: { // a small map over a larger one
        painter.setPen(QPen(QColor(20, 40, 120), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(1, 1, 11, 11));
        painter.setBrush(QColor(0, 160, 220));
        painter.drawRect(QRectF(1, 1, 5, 5));
        break;
    }
    case 7: // the target
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(200, 0, 0), 1.5));
        painter.drawEllipse(QPointF(6.5, 6.5), 5, 5);
        painter.drawEllipse(QPointF(6.5, 6.5), 2, 2);
        break;
    // Every kind outside 0..7, negative values included, draws the red cross.
    default: // broken link
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        painter.drawLine(QPointF(2, 2), QPointF(11, 11));
        painter.drawLine(QPointF(11, 2), QPointF(2, 11));
        break;
    }
    return QIcon(pixmap);
}

} // namespace MapDrawing
