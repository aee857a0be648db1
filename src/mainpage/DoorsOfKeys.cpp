/*
 * Finds the doors that a master opens, in two steps. KeyIDsFittingMask() walks the key register
 * and collects the IDs of the keys whose decoded cuts fit a cut mask. DoorLinesOfKeyIDs() then
 * turns those IDs into door lines. Both functions move the shared recordset's cursor and leave it
 * on the first row.
 */
#include "mainpage/DoorsOfKeys.h"

#include "common/FixedWidthText.h"
#include "common/NameSearch.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "mainpage/KeyLists.h"
#include "mainpage/PickedDoor.h"
#include "platform/Recordset.h"

#include <QHash>
#include <QSet>
#include <QVector>

QStringList KeyIDsFittingMask(Recordset& allKeys, const QString& mask) {
    QStringList keyIDs;
    if (!allKeys.isOpen())
        return keyIDs;
    // The system's top master fits every key.
    const bool opensAll = mask == QString(mask.size(), QLatin1Char('x'));
    const int cutsColumn = allKeys.columnOf(AllKeysTable::Cuts);
    const int keyIDColumn = allKeys.columnOf(AllKeysTable::KeyID);
    QSet<QString> seen;
    for (allKeys.moveFirst(); !allKeys.eof(); allKeys.moveNext()) {
        if (!opensAll) {
            QString cuts = allKeys.textAt(cutsColumn);
            // A key whose cuts cannot be decoded is skipped, not reported.
            if (!DecodeText(cuts) || !FitsCutMask(mask, cuts))
                continue;
        }
        const QString keyID = allKeys.textAt(keyIDColumn);
        if (seen.contains(keyID))
            continue;
        seen.insert(keyID);
        keyIDs << keyID;
    }
    // Rewound so that other users of the shared recordset find it on its first row.
    allKeys.moveFirst();
    return keyIDs;
}

QList<ListLine> DoorLinesOfKeyIDs(Recordset& doors, const QStringList& keyIDs, const QString& search,
                                  QVariantList* rows) {
    QList<ListLine> lines;
    if (!doors.isOpen())
        return lines;
    const int cutsLabelColumn = doors.columnOf(DoorsTable::CutsLabel);
    const int doorLabelColumn = doors.columnOf(DoorsTable::DoorLabel);
    const int doorDescriptionColumn = doors.columnOf(DoorsTable::DoorDescription);
    // The doors of each key ID as a chain: its first row, and for each row the next row of the same key ID.
    QHash<QString, int> firstDoorOf;
    firstDoorOf.reserve(doors.recordCount());
    QVector<int> nextDoor(doors.recordCount(), -1);
    QVector<int> lastOfFirst(doors.recordCount(), -1); // for the first row of a key ID: its last row so far
    for (doors.moveFirst(); !doors.eof(); doors.moveNext()) {
        const int row = doors.absolutePosition();
        const QString key = KeyIDMatchKey(doors.textAt(cutsLabelColumn));
        const auto first = firstDoorOf.constFind(key);
        if (first == firstDoorOf.constEnd()) {
            firstDoorOf.insert(key, row);
            lastOfFirst[row] = row;
        } else {
            // Appending at the chain's tail keeps each key ID's doors in recordset order without
            // walking the chain.
            nextDoor[lastOfFirst[*first]] = row;
            lastOfFirst[*first] = row;
        }
    }
    const NameSearch wanted(search);
    // Stops a door from being listed twice when a key ID is given twice, or when two given IDs
    // share one match key.
    QVector<bool> listed(doors.recordCount(), false);
    for (const QString& keyID : keyIDs) {
        const auto found = firstDoorOf.constFind(KeyIDMatchKey(keyID));
        if (found == firstDoorOf.constEnd())
            continue;
        for (int row = *found; row >= 0; row = nextDoor[row]) {
            // Inside this for loop, continue still steps to nextDoor[row], so the rest of the
            // chain is walked.
            if (listed[row])
                continue;
            doors.moveTo(row);
            const QString label = doors.textAt(doorLabelColumn);
            if (!wanted.matches(label))
                continue;
            listed[row] = true;
            lines << DoorLine(label, doors.textAt(doorDescriptionColumn));
            if (rows)
                *rows << PickedDoorOf(doors);
        }
    }
    doors.moveFirst();
    return lines;
}
