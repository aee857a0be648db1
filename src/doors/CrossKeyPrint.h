#pragma once

#include "doors/CrossKeyBoxes.h"
#include "doors/CylinderPinning.h"
#include "doors/KeysWithAccess.h"

#include <QString>
#include <QStringList>
#include <vector>

class PagePrinter;

// What the Print button of a cross-keyed doors window puts on paper: the door, its keys, and the results of the last
// run. Cuts, pins and phantom keys (which are cuts) only for a user who may read pinning.
struct CrossKeyPrintout {
    QString systemTitle;
    QString doorLabel;
    QString doorDescription;
    QString doorLocation;
    KeyBoxes keys;
    bool showCuts = false;
    bool pinned = false;
    CylinderPinning pinning;
    std::vector<CrossKeyChamber> chambers; // interchangeable cores
    bool accessRun = false;
    AccessResult access;
};

QStringList CrossKeyPrintLines(const CrossKeyPrintout& printout);

// Prints the lines, a monospaced font, one document; false when the printer failed.
bool PrintCrossKeyLines(PagePrinter& printer, const QStringList& lines);
