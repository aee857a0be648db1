#include "mainpage/PageLayouts.h"

#include "common/PageCellModel.h"

namespace {

// Every place is a whole number of pixels (15 twips) so that no rounding brings two cells together: each cell keeps
// a gap of at least two pixels to its neighbours, and every cell lies below the frame's title.
struct Geometry {
    QRect frame;
    int cellWidth;
    int cellHeight;
    int columnStep; // Left of column c: columnStep * (20c + 1) + columnStart
    int columnStart;
    int rowStart;   // the running offset each column starts from
    int keyStep;    // a change key is placed at offset + keyStep and advances it by keyStep
    int masterDrop; // the block master is placed at offset + masterDrop
    int masterStep; // and advances the offset by masterStep
    int areaLeft;
    int areaTop[4]; // area masters 84, 89, 94, 99
    int columnMasterTop;
    int columnMasterLeft[4];
    int levelLeft;
    int levelTop[5]; // cells 104..108
    QRect layoutSwitch;
};

const Geometry& geometryOf(PageLayout layout) {
    // Compact: cells of 15 x 7 pixels on rows 9 apart, the levels stacked in the left column above the area masters.
    static const Geometry compact{QRect(3480, 2040, 2175, 3900),
                                  225,
                                  105,
                                  18,
                                  342,
                                  855,
                                  135,
                                  165,
                                  180,
                                  60,
                                  {1260, 1980, 2700, 3420},
                                  840,
                                  {360, 720, 1080, 1440},
                                  105,
                                  {840, 705, 570, 435, 300},
                                  QRect(1900, 120, 260, 300)};
    // Large: cells of 30 x 14 pixels on rows 16 apart, in a frame that covers the whole right side of the window.
    static const Geometry large{QRect(3480, 15, 5220, 6570),
                                450,
                                210,
                                36,
                                1155,
                                1290,
                                240,
                                270,
                                300,
                                660,
                                {2010, 3270, 4530, 5790},
                                1260,
                                {1185, 1905, 2610, 3360},
                                705,
                                {1260, 1020, 780, 540, 300},
                                QRect(4845, 120, 260, 300)};
    return layout == PageLayout::Compact ? compact : large;
}

// Top of grid row r (0..19) by the running offset of the column.
int gridTop(const Geometry& g, int row) {
    int offset = g.rowStart;
    for (int r = 0;; ++r) {
        const bool blockMaster = r % 5 == 4;
        const int top = offset + (blockMaster ? g.masterDrop : g.keyStep);
        if (r == row)
            return top;
        offset += blockMaster ? g.masterStep : g.keyStep;
    }
}

} // namespace

QRect PageFrameTwips(PageLayout layout) {
    return geometryOf(layout).frame;
}

QRect PageCellTwips(PageLayout layout, int cell) {
    if (cell < 0 || cell >= CellCount)
        return {};
    const Geometry& g = geometryOf(layout);
    const QSize size(g.cellWidth, g.cellHeight);
    switch (cell) {
    case 84:
    case 89:
    case 94:
    case 99:
        return QRect(QPoint(g.areaLeft, g.areaTop[(cell - 84) / 5]), size);
    default:
        break;
    }
    if (cell >= 100 && cell <= 103)
        return QRect(QPoint(g.columnMasterLeft[cell - 100], g.columnMasterTop), size);
    if (cell >= FirstLevelCell)
        return QRect(QPoint(g.levelLeft, g.levelTop[cell - FirstLevelCell]), size);
    const int column = cell / 20;
    const int row = cell % 20;
    return QRect(QPoint(g.columnStep * (20 * column + 1) + g.columnStart, gridTop(g, row)), size);
}

QRect LayoutSwitchTwips(PageLayout layout) {
    return geometryOf(layout).layoutSwitch;
}

int IconSetOf(PageLayout layout) {
    return layout == PageLayout::Compact ? 0 : 1;
}
