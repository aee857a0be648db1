#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPoint>

// What the map window draws: exclusive-or figures on the view (drawing one twice restores the picture), and the
// window's own pictures (the printed marker, the logo, the button pad).
namespace MapDrawing {

// A colour written 0xBBGGRR (blue in the high byte, red in the low byte).
QColor FromBGR(qint32 bgr);
qint32 ToBGR(const QColor& color);

// The eight target colours of the swatches and the legend.
qint32 SwatchColor(int index);

// A circle of the radius around the view point, exclusive-or with the pen colour.
void XorCircle(QImage& view, QPointF centre, int radius, qint32 bgr);
// Tints a 100 x 80 cell of a parent map (exclusive-or with 0x000021).
void XorCell(QImage& view, QPoint cell);

// The printed marker: a red bull's-eye on white, 21 x 19 pixels.
QImage MarkerPicture();
// The program's logo for the printed map.
QImage LogoPicture();

// The pictures of the button pad: an arrow (0 left, 1 up, 2 down, 3 right), stairs up / down (4, 5), the parent
// (6), the save target (7) and the unlink (8) sign.
QIcon PadIcon(int kind);

} // namespace MapDrawing
