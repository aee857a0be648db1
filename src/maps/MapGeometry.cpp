/*
 * Stateless arithmetic for the map view: rounding, centring on a target, edge scrolling,
 * conversions between a parent map's 5 x 5 cells and points, and the printed marker's position.
 * EdgeScroll is the one function that changes anything, and it changes only the caller's EdgePush.
 * The caller keeps that EdgePush across ticks and passes the returned view position into the next
 * call.
 */
#include "maps/MapGeometry.h"

#include <algorithm>
#include <cmath>

namespace MapGeometry {

int RoundHalfEven(double value) {
    return int(std::nearbyint(value)); // the default rounding mode rounds halves to the even neighbour
}

Centring CenterOnTarget(double targetX, double targetY, int viewX, int viewY, int maxX, int maxY) {
    Centring result{viewX, viewY, false};
    // The border counts as inside: a target at exactly viewX + 500 leaves the view where it is.
    const bool outside =
        targetX < viewX || targetX > viewX + ViewWidth || targetY < viewY || targetY > viewY + ViewHeight;
    if (!outside)
        return result;
    // ViewWidth / 2 is integer 250. For a target (1200, 300) outside a view at (0, 0) with maxX
    // 800, x becomes 950 and is clamped to 800, and y becomes 100. A negative maximum clamps to 0.
    double x = targetX - ViewWidth / 2;
    double y = targetY - ViewHeight / 2;
    x = std::max(0.0, std::min(x, double(maxX)));
    y = std::max(0.0, std::min(y, double(maxY)));
    result.viewX = RoundHalfEven(x);
    result.viewY = RoundHalfEven(y);
    result.moved = true;
    return result;
}

int EdgeStep(int pos, int extent) {
    // Thresholds of the far edge: across the view 497 / 494 / 490, down it 390 / 387 / 382.
    const bool across = extent == ViewWidth;
    // The near-edge tests come first, so a position below 11 always scrolls back whatever the
    // extent is. Any extent other than ViewWidth uses the down thresholds: 495 gives 10 across but
    // 30 down.
    if (pos < 4)
        return -30;
    if (pos < 8)
        return -10;
    if (pos < 11)
        return -5;
    if (pos > (across ? 497 : 390))
        return 30;
    if (pos > (across ? 494 : 387))
        return 10;
    if (pos > (across ? 490 : 382))
        return 5;
    return 0;
}

namespace {

// Counts a tick of pushing, never past the move.
void count(int& counter, bool pushing) {
    counter = pushing ? std::min(counter + 1, EdgePush::TicksToMove) : 0;
}

} // namespace

EdgeScrollResult EdgeScroll(EdgePush& push, double mouseX, double mouseY, int viewX, int viewY, int maxX, int maxY) {
    // A picture smaller than the view has a negative maximum, which becomes a range of 0.
    const int rangeX = std::max(0, maxX);
    const int rangeY = std::max(0, maxY);
    const int stepX = EdgeStep(RoundHalfEven(mouseX), ViewWidth);
    const int stepY = EdgeStep(RoundHalfEven(mouseY), ViewHeight);
    const int x = viewX + stepX;
    const int y = viewY + stepY;
    // A counter grows only while the step would carry the view past its range. With rangeY 200,
    // viewY 200 and the pointer at the bottom edge, y is 230, which counts; the view is then
    // clamped back to 200.
    count(push.bottom, stepY > 0 && y > rangeY);
    count(push.top, stepY < 0 && y < 0);
    count(push.left, stepX < 0 && x < 0);
    count(push.right, stepX > 0 && x > rangeX);

    EdgeScrollResult result;
    result.viewX = std::clamp(x, 0, rangeX);
    result.viewY = std::clamp(y, 0, rangeY);
    // When several counters are full on the same tick, bottom wins over top, left and right in
    // that order. Only the winner is reset, and the others stay full and fire on later ticks.
    const std::pair<int*, Direction> order[] = {
        {&push.bottom, Below}, {&push.top, Above}, {&push.left, Left}, {&push.right, Right}};
    for (const auto& [counter, direction] : order) {
        if (*counter >= EdgePush::TicksToMove) {
            *counter = 0;
            result.moveTo = direction;
            break;
        }
    }
    return result;
}

QPoint CellOf(double x, double y) {
    // std::floor gives negative cells for negative points, so x = -1 falls in column -1 rather
    // than 0.
    return {int(std::floor(x / CellWidth)), int(std::floor(y / CellHeight))};
}

QPoint CellEntry(double x, double y) {
    const QPoint cell = CellOf(x, y);
    // Across, the pixel offset equals the percent because a cell is 100 wide. Down, the offset is
    // scaled by 1.25 to turn 80 pixels into 100. Point (250, 100) lies in cell (2, 1) at entry
    // (50, 25).
    return {RoundHalfEven(x - CellWidth * cell.x()), RoundHalfEven((y - CellHeight * cell.y()) * 1.25)};
}

QPointF ParentPoint(QPoint cell, double x, double y) {
    // This divides by 5, so a 500 x 400 child fills one 100 x 80 cell: cell (1, 2) and point (250,
    // 200) give (150, 200).
    return {CellWidth * cell.x() + x / GridSize, CellHeight * cell.y() + y / GridSize};
}

int ScrollAt(int percent, int maximum) {
    // For example, 50 % of 801 is 400.5, which rounds to 400 because halves go to the even
    // neighbour.
    return maximum > 0 ? RoundHalfEven(percent * 0.01 * maximum) : 0;
}

QPointF MarkerPosition(double targetX, double targetY, int scrollX, int scrollY) {
    // The offset from the scroll position is turned into twips through TwipsPerPixel and scaled;
    // each coordinate passes through float before being returned.
    const float x = float((targetX - scrollX) * TwipsPerPixel * 1.52 - 120 + 200);
    const float y = float((targetY - scrollY) * TwipsPerPixel * 1.505 - 120 + 4100);
    return {x, y};
}

} // namespace MapGeometry
