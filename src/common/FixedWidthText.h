#pragma once

#include <QString>

// Fixed-width text forms of the stored records and of the list lines that are built from columns and read back by
// position. "Blank" always means the space character; line breaks and tabs are text like any other.

// The text filled with blanks or cut to exactly `width` characters (an empty text for a width below 1). The cut keeps
// characters whole (LeftWhole): a character that does not fit whole is left out and its places filled with blanks.
QString PadCut(const QString& text, int width);
// `count` blanks.
QString Blanks(int count);
// The text without the blanks at its end (line breaks stay).
QString TrimTrailingBlanks(const QString& text);
// The same, looked at in place: for matching many rows' texts without a copy of each.
QStringView WithoutTrailingBlanks(QStringView text);
// The text without the blanks at its start and end.
QString TrimBlanks(const QString& text);

// Widths of the stored fields and of the page's per-cell store.
constexpr int KeyIDWidth = 12;
constexpr int KeyWayWidth = 8;
constexpr int DepartmentWidth = 34;
constexpr int CellLabelWidth = 20;
constexpr int CellDescriptionWidth = 250;

// A key ID as it is stored and compared: blank-padded and cut to 12 characters.
QString KeyIDText(const QString& keyID);
// A keyway as it is stored: blank-padded and cut to 8 characters.
QString KeyWayText(const QString& keyWay);
// A department name as it is stored and compared: blank-padded and cut to 34 characters.
QString DepartmentText(const QString& department);
// A key's description as the page's cell holds it: blank-filled to 250 characters, a longer one (an older file's)
// kept whole, so that the key panel and the cell's tooltip show all the file holds.
QString CellDescriptionText(const QString& description);

// The fields of a key record whose key ID was cleared.
QString ClearedLabel();       // 19 blanks
QString ClearedKeyWay();      // 8 blanks
QString ClearedDepartment();  // 7 blanks
QString ClearedDescription(); // 16 blanks
QString ClearedAlphaCode();   // empty
