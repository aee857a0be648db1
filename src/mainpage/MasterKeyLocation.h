#pragma once

#include "common/PageCellModel.h"

#include <QString>
#include <vector>

// The pages on which a master key of the levels above the page master (cells 105 to 108) stands. Such a master is
// shared by a run of pages; the search window reports the range before it shows the page it found.
struct MasterKeyPages {
    bool found = false; // some page holds the key
    int lowest = 0;
    int highest = 0;
};

// With n pins and master key M, the level key of cell 104 + j is the first n - 3 - j cuts of the page key followed
// by the last 3 + j cuts of M, so a page carries the found key when one of its rows, cut and completed that way,
// gives the found cuts. The system's top level (cell 101 + n) is the master key itself and stands on every page:
// pages 1 to the highest page of the system. A cell above the top level has no level key: the pages holding rows of
// exactly the found cuts.
MasterKeyPages LocateMasterKey(const std::vector<PatternRow>& rows, const QString& foundCuts, int position, int numPins,
                               const QString& masterKey);

// The message that tells the operator the range, titled MasterKeyMessageTitle.
QString MasterKeyMessage(const MasterKeyPages& pages);
inline const QString MasterKeyMessageTitle = QStringLiteral("Master Key");
