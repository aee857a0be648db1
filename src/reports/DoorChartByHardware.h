#pragma once

#include "common/PrintedPage.h"
#include "reports/ReportRows.h"

#include <QStringList>

// The door chart by hardware type: for every hardware type of the print list the doors that carry it, in door-label
// order, each with its description and location; the page number stands in the header.
struct DoorChartInput {
    QStringList hardwareTypes;     // the print list, in its order
    std::vector<ReportDoor> doors; // the open system's doors in door-label order
    ReportContext context;
};

// The description a door line shows: the text before the first line break when the break is not the first character,
// else the whole text (on one line).
QString DoorChartDescription(const QString& description);

// One text of a printed door: where it starts (a zone start, from 1), the text and its colour.
struct DoorChartPiece {
    int column = 1;
    QString text;
    quint32 color = PrintColor::Black;
};
using DoorChartLine = std::vector<DoorChartPiece>;

// The lines a door takes on a sheet `columns` character columns wide: the label from column 15 and the description
// from the zone after it, then the location from column 43. What does not fit before the right edge goes on under
// itself on the next line; a description with too little room left after a long label starts under "Description"
// (column 29) on the next line.
std::vector<DoorChartLine> DoorChartLines(const ReportDoor& door, int columns);

// Prints one copy (without ending the document); nothing when the print list is empty.
void PrintDoorChart(PrintedPage& doc, const DoorChartInput& input);
