#pragma once

#include "doors/CrossKeyBoxes.h"
#include "doors/CylinderPinning.h"
#include "doors/KeysWithAccess.h"

#include <QList>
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

// The printed lines, each as its fields: a label, a key ID or a description is a field of its own, handed to the
// printer as it is (names without direction controls: NameForm.h), so each keeps its own places in its own reading
// order.
QList<QStringList> CrossKeyPrintLines(const CrossKeyPrintout& printout);

// Prints the lines, field by field, a monospaced font, one document; false when the printer failed.
bool PrintCrossKeyLines(PagePrinter& printer, const QList<QStringList>& lines);
