#pragma once

#include "common/PrintedPage.h"
#include "reports/ReportRows.h"

// The key issue by user chart: for the chosen key users every key unit issued to them, one line a unit under a rule
// per user, ordered by TM ID, name, key ID and unit; the key ID bold in the colour of its kind of key.
struct ChosenKeyUser {
    QString name;     // the print entry: last name, a blank, first name
    QString idNumber; // the user's UserIDNumber
};

struct KeyIssueByUserInput {
    QList<ChosenKeyUser> users; // the print list, in its order
    std::vector<ReportIssuedUnit> issued;
    std::vector<PatternRow> keys;
    ReportContext context;
};

// The sorted work lines: TM ID fitted to 12, name fitted to 36, " ", key ID fitted to 14, " ", the unit text.
QStringList KeyIssueByUserLines(const KeyIssueByUserInput& input);

// Prints the chart (without ending the document); nothing when the print list is empty.
void PrintKeyIssueByUser(PrintedPage& doc, const KeyIssueByUserInput& input);
