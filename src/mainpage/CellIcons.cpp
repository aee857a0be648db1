/*
 * Draws and caches the picture of each page-cell state code, in two sizes, and supplies the
 * legend's captions and sample codes. CellIcon() is the entry point: it looks a picture up in a
 * cache that lasts for the whole run and calls drawIcon() only on a miss. drawIcon() splits a code
 * into a base state, a key-ID flag and a not-recommended flag, and baseColour() turns the base
 * state into a colour.
 */
#include "mainpage/CellIcons.h"

#include "common/CellStates.h"

#include <QColor>
#include <QHash>
#include <QPainter>

namespace {

// Any base state without a case of its own, the unselected one included, falls to the default
// grey.
QColor baseColour(int baseState) {
    switch (baseState) {
    case SelectedState:
        return QColor(0xd0, 0x1c, 0x1c);
    case SubKeyState:
        return QColor(0x1e, 0x9a, 0x2e);
    case PreMasterState:
        return QColor(0xf0, 0x8c, 0x00);
    case SubMasterState:
        return QColor(0x8a, 0x3f, 0xc0);
    default:
        return QColor(0x70, 0x70, 0x70);
    }
}

QPixmap drawIcon(int state, int iconSet) {
    const QSize size = CellIconSize(iconSet);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Set 0 draws with one-pixel strokes; every other set draws with two-pixel strokes.
    const int scale = iconSet == 0 ? 1 : 2;
    if (state == EmptyCellState) {
        // Centred by integer halving: in set 0 an 11 x 4 mark on 15 x 7 starts at (2, 1), and in
        // set 1 a 22 x 8 mark on 30 x 14 starts at (4, 3).
        const QSize mark(11 * scale, 4 * scale);
        painter.fillRect(QRect(QPoint((size.width() - mark.width()) / 2, (size.height() - mark.height()) / 2), mark),
                         Qt::white);
        return picture;
    }
    // A code is built as flag amounts added to a base state: for example KeyIDAmount +
    // SelectedState gives solid red, and NotRecommendedAmount more adds the blue foot line. The
    // flags are peeled off from the largest amount down.
    const bool notRecommended = state >= NotRecommendedAmount;
    const int withoutFlag = notRecommended ? state - NotRecommendedAmount : state;
    const bool hasKeyID = withoutFlag >= KeyIDAmount;
    const QColor colour = baseColour(hasKeyID ? withoutFlag - KeyIDAmount : withoutFlag);

    const QRect body(0, 0, size.width(), size.height());
    if (hasKeyID) {
        // Solid, with a darker edge that keeps neighbouring cells apart.
        painter.fillRect(body, colour);
        painter.setPen(QPen(colour.darker(170), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(body.adjusted(0, 0, -1, -1));
    } else {
        painter.fillRect(body, colour.lighter(185));
        painter.setPen(QPen(colour, scale));
        painter.setBrush(Qt::NoBrush);
        // A pen centred on the rectangle's edge is kept inside the picture. With scale 2 the inset
        // is 1, and the rectangle shrinks by (1, 1, -1, -1).
        const int inset = scale / 2;
        painter.drawRect(body.adjusted(inset, inset, -scale + inset, -scale + inset));
    }
    if (notRecommended) {
        // The line is 2 pixels high in set 0 and 3 in set 1, and it is painted over the body's
        // edge.
        const int thickness = scale + 1;
        painter.fillRect(QRect(0, size.height() - thickness, size.width(), thickness), QColor(0x00, 0x3c, 0xff));
    }
    return picture;
}

} // namespace

QSize CellIconSize(int iconSet) {
    return iconSet == 0 ? QSize(15, 7) : QSize(30, 14);
}

QPixmap CellIcon(int stateCode, int iconSet) {
    // Key example: state 11 in set 1 becomes 11 * 2 + 1 = 23. Every nonzero set shares bit 1, as
    // it shares the large size.
    static QHash<int, QPixmap> drawn;
    const int key = stateCode * 2 + (iconSet == 0 ? 0 : 1);
    auto found = drawn.constFind(key);
    if (found != drawn.constEnd())
        return *found;
    const QPixmap picture = drawIcon(stateCode, iconSet);
    drawn.insert(key, picture);
    return picture;
}

// The list is built once and then returned by reference on each call.
const QList<LegendEntry>& CellLegendEntries() {
    static const QList<LegendEntry> entries{
        {QStringLiteral("Unselected Key  No ID"), 0},     {QStringLiteral("Unselected Key with ID"), 10},
        {QStringLiteral("Selected Key  No ID"), 1},       {QStringLiteral("Selected Key with ID"), 11},
        {QStringLiteral("Active Sub Key  No ID"), 2},     {QStringLiteral("Active Sub Key with ID "), 12},
        {QStringLiteral("Active Pre-Master  No ID"), 3},  {QStringLiteral("Active Pre-Master with ID"), 13},
        {QStringLiteral("Active Sub-Master  No ID"), 4},  {QStringLiteral("Active Sub-Master with ID"), 14},
        {QStringLiteral("Blue Line-Not Recomended"), 20},
    };
    return entries;
}
