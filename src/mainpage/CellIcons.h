#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the page cells, one per state code, each in two sizes: set 0 (15 x 7 pixels, the compact page)
// and set 1 (30 x 14 pixels, the large page). The colour tells the cell's relation to the selection (grey unrelated,
// red selected, green opened by the selected master, orange a master above it, purple a master below it); a key
// without a key ID is drawn pale with a coloured edge, a key with one solid with a darker edge; a blue line along the
// foot marks a pattern that is not recommended; an empty cell shows only a small white mark.
QPixmap CellIcon(int stateCode, int iconSet);
QSize CellIconSize(int iconSet);

// The legend frame's rows, in the order it shows them: the caption and the state code of its sample.
struct LegendEntry {
    QString caption;
    int state;
};
const QList<LegendEntry>& CellLegendEntries();
