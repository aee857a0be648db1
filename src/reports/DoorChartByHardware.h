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

// Prints one copy (without ending the document); nothing when the print list is empty.
void PrintDoorChart(PrintedPage& doc, const DoorChartInput& input);
