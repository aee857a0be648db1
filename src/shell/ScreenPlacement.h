#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of `size` goes on the free part of a screen (without task bars): left = (free width - window width) /
// leftDivisor, top = (free height - window height) / topDivisor, from the free area's corner; 2 centres, 4 puts it at a
// quarter. A divisor of 0 or less keeps the free area's edge.
QPoint FreeScreenPosition(const QRect& free, const QSize& size, int leftDivisor, int topDivisor);

// The size a window opens at on a free area: the size it asks for, no larger than the free area, and never below its
// smallest (a window whose smallest does not fit keeps its smallest).
QSize FreeScreenSize(const QRect& free, const QSize& wanted, const QSize& smallest);

// Places a window on the free part of its screen by FreeScreenPosition, the same divisor across and down. The window
// takes its layout's size first; one given a larger size of its own (when it was built, or by the operator) keeps
// that, within FreeScreenSize.
void PlaceOnFreeScreen(QWidget* window, int divisor);
// The same with a divisor of its own across and down.
void PlaceOnFreeScreen(QWidget* window, int leftDivisor, int topDivisor);
