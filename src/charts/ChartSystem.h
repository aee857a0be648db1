#pragma once

#include <QString>

class Database;

// What the charts read of the open key system from the key-system file.
struct ChartSystem {
    bool ok = false;
    QString error; // why it could not be read
    QString name;
    QString address;
    QString brand;
    int pins = 0;
    QString masterCuts;  // the system master key, decoded, its first `pins` cuts
    bool icCore = false; // the system has a control key
    QString controlCuts; // the control key's cuts, decoded, its first `pins` cuts
};

ChartSystem ReadChartSystem(Database& keySystemDB, int systemID);
