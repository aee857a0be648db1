/*
 * Turns the release of the left mouse button inside a label into a clicked signal, which carries
 * the cell's index for page cells.
 */
#include "mainpage/PageCellImage.h"

#include <QMouseEvent>

PageCellImage::PageCellImage(int index, QWidget* parent) : QLabel(parent), m_index(index) {
    setObjectName(QStringLiteral("ChgKey_%1").arg(index));
    setMouseTracking(true);
    setScaledContents(true);
}

void PageCellImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The release must fall inside the label, so pressing on a cell and dragging off it cancels
    // the click. A disabled cell emits nothing.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked(m_index);
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
