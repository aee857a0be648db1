#pragma once

#include <QListWidget>
#include <QString>

// What the parts of the map window share: the texts of the list states and the id a list line carries.
namespace frmMapParts {

constexpr int TickInterval = 50;
constexpr const char* ViewTip = "Click to assign a door to this image.";
// Captions and tooltips of the list toggle: all maps, the doors of the key, the doors of the map.
constexpr const char* ListCaptions[] = {"All Maps", "All Doors to This Key", "All Doors on this Map"};
constexpr const char* ListTips[] = {"<<  All To Key     -     All Doors     >>",
                                    "<<  All Doors     -       All Maps   >>",
                                    "<<  All Maps     -       All To Key   >>"};

// The MapID or DoorID of a list line; 0 for none.
inline qint64 LineID(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// The row a door line carries (its row id as read; twins of an older file share a DoorID); 0 for none.
constexpr int LineRowRole = Qt::UserRole + 1;
inline qint64 LineRow(const QListWidgetItem* item) {
    return item ? item->data(LineRowRole).toLongLong() : 0;
}

} // namespace frmMapParts
