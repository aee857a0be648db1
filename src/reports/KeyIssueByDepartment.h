#pragma once

#include "common/PrintedPage.h"
#include "reports/ReportRows.h"

#include <QStringList>

// The key issue by department chart: for every department of the print list its key users and, under each, the key
// units issued to them with the key's description, master keys standing out by colour.
struct KeyIssueByDepartmentInput {
    QStringList departments; // the print list, in its order
    std::vector<ReportKeyUser> keyUsers;
    std::vector<ReportIssuedUnit> issued; // in holder order
    std::vector<PatternRow> keys;
    ReportContext context;
};

// The description of a key line: trailing blanks dropped, CR LF as two blanks, 63 "_" for one that begins with three
// blanks.
QString DepartmentChartDescription(const QString& description);

// Prints the chart (without ending the document); nothing when the print list is empty.
void PrintKeyIssueByDepartment(PrintedPage& doc, const KeyIssueByDepartmentInput& input);
