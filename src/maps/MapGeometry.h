#pragma once

#include "platform/ScreenTwips.h"

#include <QPoint>
#include <QPointF>

// The arithmetic of the map window: the 500 x 400 pixel view onto a map picture of any size, scrolling at the edges,
// the 5 x 5 cells of a parent map and the printed marker. Map points are pixels of the picture, view points pixels of
// the view.
namespace MapGeometry {

constexpr int ViewWidth = 500;
constexpr int ViewHeight = 400;
constexpr int CellWidth = 100;
constexpr int CellHeight = 80;
constexpr int GridSize = 5;

// Whole numbers as the view takes them: nearest, halves to the even neighbour.
int RoundHalfEven(double value);

// The scroll range of one direction: picture size minus view size, negative for a picture smaller than the view.
inline int ViewMaximum(int pictureSize, int viewSize) {
    return pictureSize - viewSize;
}
// A picture no larger than the view in both directions can be the parent of child maps.
inline bool CanBeParent(int width, int height) {
    return width <= ViewWidth && height <= ViewHeight;
}

// Where the view stands after the target is brought into it. A target inside the view (its border included) leaves
// the view where it was; one outside centres the view on it as far as the picture allows. No target (0, 0) counts
// as a target at the picture's top left corner.
struct Centring {
    int viewX = 0;
    int viewY = 0;
    bool moved = false;
};
Centring CenterOnTarget(double targetX, double targetY, int viewX, int viewY, int maxX, int maxY);

// The scroll step of one edge-scroll tick for the pointer at view position `pos` along an axis of `extent` pixels
// (500 across, 400 down): 30, 10 or 5 pixels towards the nearer edge when the pointer rests within 11 pixels of it.
int EdgeStep(int pos, int extent);

// The sibling directions of a map, as its direction buttons number them.
enum Direction { Left = 0, Above = 1, Below = 2, Right = 3, FloorAbove = 4, FloorBelow = 5 };

// Consecutive ticks in which the pointer pushed the view past an edge of the picture. A push held for 36 ticks
// (1.8 seconds) moves on to the neighbouring map. A picture smaller than the view has a range of 0: pushing past
// its edge counts, resting on it does not.
struct EdgePush {
    static constexpr int TicksToMove = 36;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

struct EdgeScrollResult {
    int viewX = 0;
    int viewY = 0;
    int moveTo = -1; // Direction to move on to, -1 for none
};
// One tick of edge scrolling with the pointer at (mouseX, mouseY) over the view. The counter that reaches the move
// starts again from 0, so a map with no neighbour on that side is not asked again at every tick.
EdgeScrollResult EdgeScroll(EdgePush& push, double mouseX, double mouseY, int viewX, int viewY, int maxX, int maxY);

// The cell of a parent map that holds the point: column Int(x / 100), row Int(y / 80).
QPoint CellOf(double x, double y);
// Where inside its cell a view point lies, in percent of the cell's width and height.
QPoint CellEntry(double x, double y);
// The point of a parent map that the point (x, y) of a 500 x 400 child in `cell` stands for.
QPointF ParentPoint(QPoint cell, double x, double y);
// The scroll value at `percent` of a range (0 for a range of 0 or less).
int ScrollAt(int percent, int maximum);

// The printed marker's top left corner, in twips of the page, for the target at (targetX, targetY) with the view
// scrolled to (scrollX, scrollY).
QPointF MarkerPosition(double targetX, double targetY, int scrollX, int scrollY);

} // namespace MapGeometry
