#pragma once

#include "common/NameSearch.h"
#include "platform/ListLine.h"

#include <QString>
#include <QStringList>

// The fixed-width lines of the main page's three lists (all key IDs, the doors a key opens, the holders of a key)
// and how a clicked line is read back by position.

// The key-ID width of the key-ID list: the longest key ID, trailing blanks removed, over the given labels.
int KeyIDColumnWidth(const QStringList& labels);
// Key ID padded or cut to `width`, a blank, department padded or cut to 6 (both names shown without direction
// controls: NameForm.h), two blanks, description on one line (each line break two blanks), a field of its own
// (ListLine).
ListLine KeyIDLine(const QString& label, const QString& department, const QString& description, int width);
// The part of a key-ID line that finds its row again: key ID and department columns (width + 7 characters).
QString KeyIDLineHead(const QString& label, const QString& department, int width);
// Whether a Patterns row is listed: it has a key ID (its first two characters are not blanks), it lies in a page
// cell, and its key ID begins with the search text (letter case ignored, as a reader sees both: NameSearch).
bool ListsKeyID(const QString& label, int position, const NameSearch& search);
bool ListsKeyID(const QString& label, int position, const QString& search);

// A key ID with no key in it: empty, or two blanks at its start.
bool IsBlankKeyID(const QString& keyID);
// Door line: door ID (without direction controls), five blanks, description, a field of its own (ListLine).
ListLine DoorLine(const QString& doorLabel, const QString& description);
// Whether a key ID (of a door or a key unit) is the given one: both compared without trailing blanks, so AA1 is not
// AA12 and a 12-character key ID matches itself.
bool SameKeyID(const QString& a, const QString& b);
// The form under which key IDs are matched as SameKeyID() matches them: the stored 12-character form, found without
// building a new text for the key IDs that are stored so.
QString KeyIDMatchKey(const QString& keyID);
// Whether a cell is a master for the doors list: 79 and above, or every fifth cell of the key columns.
bool IsMasterForDoors(int position);

// The pattern of the keys a master opens: "x" where its cut equals the system master key's, else its own cut.
QString CutMask(const QString& masterCuts, const QString& systemMaster, int numPins);
bool FitsCutMask(const QString& mask, const QString& cuts);

// Holder line: unit, " - ", user ID, three blanks, last name, a blank, first name (the names without direction
// controls: NameForm.h).
QString HoldersListLine(const QString& unitID, const QString& userID, const QString& lastName,
                        const QString& firstName);
// The user ID of a clicked holder line: the 12 characters after its last " - " that starts in the first 12
// positions, up to the first blank; empty when there is none.
QString UserIDOfHolderLine(const QString& line);
