#pragma once

#include "platform/ListLine.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class Recordset;

// The doors a key opens, from the shared recordsets of the open system.

// The key IDs of the register whose cuts fit a master's cut mask (CutMask()), each once, in the register's order.
QStringList KeyIDsFittingMask(Recordset& allKeys, const QString& mask);

// The door lines (DoorLine()) of the doors keyed to the key IDs, key ID by key ID in the order given and the doors of
// each in the recordset's order; a door is listed once, and only when its door ID begins with the search text (letter
// case ignored, as a reader sees both: NameSearch). Key IDs match as SameKeyID() matches them. With `rows`, each
// line's door as the line carries it (PickedDoorOf), in the order of the lines.
QList<ListLine> DoorLinesOfKeyIDs(Recordset& doors, const QStringList& keyIDs, const QString& search,
                                  QVariantList* rows = nullptr);
