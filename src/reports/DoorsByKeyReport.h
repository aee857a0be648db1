#pragma once

#include "common/PrintedPage.h"
#include "reports/ReportRows.h"

#include <QStringList>

// The doors-by-key list and the unkeyed-doors list: for every key of the print list the doors keyed to it (a change
// key) or, for a master-level key, the doors of every registered key ID it opens by its wildcard mask against the top
// master. The unkeyed list prints only doors whose cylinder is not keyed yet, and for the entry "Unassigned" the doors
// assigned to no key.
struct DoorsByKeyInput {
    QStringList entries; // the print list, in its order
    std::vector<PatternRow> keys;
    std::vector<ReportRegisteredKey> registeredKeys;
    std::vector<ReportDoor> doors; // the open system's doors
    ReportContext context;
    bool unkeyedOnly = false; // the unkeyed-doors list
};

// The print list entry of the unkeyed-doors picker that stands for the doors assigned to no key.
extern const QString UnassignedEntry;

// The master-level test of the door lists: a key in a master slot of its page.
bool IsMasterLevelPosition(int position);
// The wildcard mask of a master: "x" where its cut equals the top master's, else its own cut (`pins` positions).
QString MasterMask(const QString& masterCuts, const QString& topMasterCuts, int pins);
// Whether the key of `cuts` is opened by the mask.
bool MaskOpens(const QString& mask, const QString& cuts);

// Prints the list (without ending the document); nothing when the print list is empty.
void PrintDoorsByKey(PrintedPage& page, const DoorsByKeyInput& input);
