/*
 * Finds the page range of an upper master key by scanning every row once. Each row's leading cuts,
 * completed with the master key's trailing cuts, are compared with the found key. The message
 * function turns the range into text for the operator.
 */
#include "mainpage/MasterKeyLocation.h"

#include <algorithm>

MasterKeyPages LocateMasterKey(const std::vector<PatternRow>& rows, const QString& foundCuts, int position, int numPins,
                               const QString& masterKey) {
    MasterKeyPages pages;
    const int topLevel = 101 + numPins;
    // With 4 pins the top level is cell 105. If no row has a page of 1 or more, found stays false.
    if (position == topLevel) {
        for (const PatternRow& row : rows)
            pages.highest = std::max(pages.highest, row.page);
        pages.found = pages.highest >= 1;
        pages.lowest = 1;
        return pages;
    }
    const QString wanted = foundCuts.left(numPins);
    // Cuts of the master key that complete a row's leading cuts; none above the top level (exact cuts compared).
    const int fromMaster = position < topLevel ? position - 101 : 0;
    const QString masterPart = masterKey.left(numPins).right(fromMaster);
    const int fromRow = numPins - fromMaster;
    for (const PatternRow& row : rows) {
        if (row.cuts.left(fromRow) + masterPart != wanted)
            continue;
        // The first match sets both ends, because the zero defaults would otherwise pull lowest
        // down to 0.
        if (!pages.found) {
            pages.lowest = pages.highest = row.page;
            pages.found = true;
            continue;
        }
        pages.lowest = std::min(pages.lowest, row.page);
        pages.highest = std::max(pages.highest, row.page);
    }
    return pages;
}

QString MasterKeyMessage(const MasterKeyPages& pages) {
    if (!pages.found)
        return QStringLiteral("This key is a Master Key, but no page of this system holds it.");
    return QStringLiteral("This key is a Master Key and can be found on Pages %1 to %2")
        .arg(pages.lowest)
        .arg(pages.highest);
}
