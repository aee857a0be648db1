#pragma once

#include <QMetaType>
#include <QVariant>

#include <functional>

class Database;
class Recordset;

// A door as a list line shows it: its row (the row id as read: doors of an older file may share a DoorID, or have
// none) and its label as read. A line the user picks carries it, so that the doors window opens that row and never a
// door found again by the line's text ("D-1" and "D-1 " of an older file read alike).
struct PickedDoor {
    qint64 row = 0;
    QVariant labelAsRead;
};
Q_DECLARE_METATYPE(PickedDoor)

// The current door of a set of door rows as a line carries it (a PickedDoor); invalid without a current row.
QVariant PickedDoorOf(const Recordset& doors);

// Whether the file still holds the picked door: the same row, of the system, with its label byte for byte as read.
// `read` is false when the file could not be read (the Database holds the failure).
bool IsStoredDoor(Database& db, int system, const PickedDoor& door, bool* read);

// Opens the doors window at the picked door (a PickedDoor a line carries). A door the file no longer holds is not
// opened (the window would show it blank, and its Save would add it anew): `readAgain` refills the list the line came
// from, and a message says the door was deleted at another workstation. A file that cannot be read is said too.
// True when the doors window shows the door.
bool OpenPickedDoor(const QVariant& picked, const std::function<void()>& readAgain);
