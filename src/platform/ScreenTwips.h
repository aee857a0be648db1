#pragma once

#include <QRect>

// Positions and sizes given in twips (1440 per inch) on the screen: 15 twips per pixel, the screen's 96 dots per inch.
constexpr int TwipsPerPixel = 15;
int PixelsOfTwips(int twips);
QRect PixelsOfTwips(const QRect& twips);
