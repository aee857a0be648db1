#pragma once

#include <QString>

class PrintedPage;

// The title lines the key issue charts and the door chart by hardware open a sheet with: two empty lines at 15 points
// bold, then the program's title after a zone; the print goes on at 11 points bold.
void PrintReportTitle(PrintedPage& doc, const QString& appTitle);
