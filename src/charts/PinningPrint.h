#pragma once

#include "charts/ChartDocument.h"
#include "design/PinStack.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <vector>

class PrintedPage;

// The pinning charts of chosen keys: per key its description, key ID and cuts, top and bottom pins (and on
// interchangeable cores the driver and control pins), three keys side by side in a band, under a header with the lock
// brand's pin sizes; 27 keys a sheet (21 on interchangeable cores).

struct PinningKey {
    QString cutsEntry;   // the key ID as a field of 12, "- " and the cuts
    QString description; // as stored, line breaks kept
};

// The entry of a chosen key: the key ID padded or cut to 12, "- ", the first `pins` cuts.
QString PinningCutsEntry(const QString& label, const QString& decodedCuts, int pins);

struct PinningPrintSetup : ChartBasics {
    PinSizeTable sizes;
};

// A pin size as the header's table shows it: the size followed by "_", seven characters.
QString PinSizeCell(const QString& size);

// The whole print as one document (without its end), the keys in the order given.
void PrintPinningCharts(PrintedPage& out, const PinningPrintSetup& setup, const std::vector<PinningKey>& keys);

// Prints the chosen keys on the current target, reading the system and its pin sizes from the key-system file. Needs
// the rights to read and print pinning and to run reports; an empty choice prints nothing.
void PrintChosenPinning(const std::vector<PinningKey>& keys, const QImage& logo);
