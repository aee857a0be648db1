#pragma once

#include "design/NewSystemRows.h"

#include <QString>

class Database;

// What Create did: the new system's number, or the message that says why nothing was written.
struct CreateOutcome {
    bool created = false;
    int systemID = 0;
    int patternRows = 0;
    QString message; // empty when created, or when the user has no right to create (nothing happens then)
    QString title;   // empty: the program's title
    QString focusField;
};

// Checks the new-system entries and writes the KeySystem row and every Patterns row of the system in one
// transaction: all of it lands or none of it does. The system gets the next free SystemID (at least 1). A name that
// another system has already (SameSystemName) is refused.
CreateOutcome CreateKeySystem(Database& keySystemDB, const NewSystemDefinition& definition);

// Two key-system names that the chooser would show alike: equal as names (OneLineName: in one normal form, without
// invisible characters and the white space at their ends), letter case aside.
bool SameSystemName(const QString& a, const QString& b);

// The writing half of the above, for rows already laid out and accepted.
CreateOutcome WriteNewSystem(Database& keySystemDB, const NewSystemRows& layout);
