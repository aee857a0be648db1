/*
 * Converts twips to screen pixels by dividing by TwipsPerPixel and rounding to the nearest whole
 * pixel.
 */
#include "platform/ScreenTwips.h"

#include <cmath>

int PixelsOfTwips(int twips) {
    // 22 twips make 1.47 pixels, so 1, and 23 twips make 1.53, so 2; lround sends halves away from
    // zero.
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QRect PixelsOfTwips(const QRect& twips) {
    return QRect(PixelsOfTwips(twips.left()), PixelsOfTwips(twips.top()), PixelsOfTwips(twips.width()),
                 PixelsOfTwips(twips.height()));
}
