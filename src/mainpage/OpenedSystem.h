#pragma once

#include <QString>

class Database;

// What the main page shows of the open key system besides its pages: the KeySystem row, the highest page, and the
// special row at the highest position (190: the angle cuts; 200: the control key of interchangeable cores).
struct OpenedSystem {
    bool found = false; // the KeySystem row exists
    bool hasPatterns = false;
    QString name;
    QString address;
    QString brand;
    QString notes;
    QString safetyText;    // the safety factor as shown
    QString incrementText; // the pin increment as shown
    int pins = 0;
    QString masterKey; // decoded
    int highestPage = 0;
    int specialPosition = 0; // the highest Position of the system's rows
    QString specialCuts;     // the decoded cuts of that row
    QString error;           // a failure reading the file
};

OpenedSystem ReadOpenedSystem(Database& db, int systemID);

// The number as the main page shows it: an integer without decimals, otherwise the shortest decimal text.
QString ShownNumber(const QVariant& value);
