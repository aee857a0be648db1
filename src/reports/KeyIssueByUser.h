#pragma once

#include "common/PrintedPage.h"
#include "reports/ReportRows.h"

// The key issue by user chart: for the chosen key users every key unit issued to them, one line a unit under a rule
// per user, ordered by TM ID, name, key ID and unit; the key ID bold in the colour of its kind of key.
struct ChosenKeyUser {
    QString name;           // the print entry: last name, a blank, first name
    QString idNumber;       // the user's UserIDNumber
    QStringList nameFields; // the name as it prints, its fields side by side (last name, first name); none: the name
};

struct KeyIssueByUserInput {
    QList<ChosenKeyUser> users; // the print list, in its order
    std::vector<ReportIssuedUnit> issued;
    std::vector<PatternRow> keys;
    ReportContext context;
};

// A work line of the chart: its text (TM ID fitted to 12, name fitted to 36, " ", key ID fitted to 14, " ", the unit
// text), by which the lines are sorted and a holder's lines told apart, and its fields as they are printed.
struct KeyIssueByUserLine {
    QString text;
    QString idNumber;
    QString name;
    QStringList nameFields; // the name's fields, each one line
    QString keyID;
    QString unitID;
};
// The sorted work lines.
std::vector<KeyIssueByUserLine> KeyIssueByUserLines(const KeyIssueByUserInput& input);

// Prints the chart (without ending the document); nothing when the print list is empty.
void PrintKeyIssueByUser(PrintedPage& doc, const KeyIssueByUserInput& input);
