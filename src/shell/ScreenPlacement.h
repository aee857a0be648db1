#pragma once

class QWidget;

// Places a window on the free part of its screen (without task bars): left = (free width - window width) / divisor,
// top = (free height - window height) / divisor; 2 centres it, 4 puts it at a quarter. The window takes its
// layout's size first.
void PlaceOnFreeScreen(QWidget* window, int divisor);
