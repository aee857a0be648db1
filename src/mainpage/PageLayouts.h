#pragma once

#include "platform/ScreenTwips.h"

#include <QRect>

// Where the page view draws its 109 cells, in twips (1440 per inch): cells relative to the page frame, the frame
// relative to the window. Two layouts: the compact one every activation of the main page starts with, and the large
// one the layout switch gives.
enum class PageLayout { Compact, Large };

// The page frame frmPage.
QRect PageFrameTwips(PageLayout layout);
// A cell 0..108 of the page; an empty rectangle for another number.
QRect PageCellTwips(PageLayout layout, int cell);
// The layout switch shown in a layout, in the frame's top right corner: in the compact frame the picture that
// enlarges the page, in the large frame the one that switches back.
QRect LayoutSwitchTwips(PageLayout layout);
// The icon size (0: small, 1: large) that goes with a layout's cells.
int IconSetOf(PageLayout layout);
