#include "mainpage/PageLayouts.h"

#include "common/PageCellModel.h"

namespace {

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
    int areaTop[4]; // area masters 84, 89, 94, 99 at Left 60
    int columnMasterTop;
    int columnMasterLeft[4];
    int levelTop[5]; // cells 104..108 at Left 100
    QRect layoutSwitch;
};

const Geometry& geometryOf(PageLayout layout) {
    static const Geometry compact{QRect(3480, 2040, 2175, 3255),
                                  220,
                                  100,
                                  18,
                                  340,
                                  680,
                                  100,
                                  120,
                                  200,
                                  {840, 1440, 2040, 2640},
                                  650,
                                  {360, 720, 1080, 1440},
                                  {660, 550, 440, 330, 220},
                                  QRect(1900, 120, 260, 300)};
    static const Geometry large{QRect(3480, 20, 4350, 6510),
                                450,
                                210,
                                36,
                                550,
                                1280,
                                200,
                                260,
                                400,
                                {1600, 2800, 4000, 5200},
                                1100,
                                {580, 1300, 2000, 2750},
                                {1100, 880, 660, 440, 220},
                                QRect(4080, 120, 260, 300)};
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
        return QRect(QPoint(60, g.areaTop[(cell - 84) / 5]), size);
    default:
        break;
    }
    if (cell >= 100 && cell <= 103)
        return QRect(QPoint(g.columnMasterLeft[cell - 100], g.columnMasterTop), size);
    if (cell >= FirstLevelCell)
        return QRect(QPoint(100, g.levelTop[cell - FirstLevelCell]), size);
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
