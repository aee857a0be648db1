#pragma once

#include <QString>

class Recordset;

// The seven rights of a program user, as the ProgramUsers table keeps them. At logon they become the permission flags
// of the shared state, which every window tests (never the table):
//   CreateSystem         create and delete key systems, installation-wide settings
//   ReadPrintPinning     see and print key cuts and pinning; also decides whether logon offers the auto log-off
//   IssueKeys            door and key assignment information (also the flag's second copy, PermIssueKeys2)
//   AddEditProgramUsers  the program users and their rights (Edit menu, this folder's permissions window)
//   AddEditKeyUsers      add and delete key users and key units
//   AlterKeyInformation  change the key records of a system
//   RunReports           print reports
struct ProgramUserRights {
    bool CreateSystem = false;
    bool ReadPrintPinning = false;
    bool IssueKeys = false;
    bool AddEditProgramUsers = false;
    bool AddEditKeyUsers = false;
    bool AlterKeyInformation = false;
    bool RunReports = false;

    // The rights of the recordset's current row.
    static ProgramUserRights fromRow(const Recordset& users);
    // Writes the rights into the row being added or edited (true as -1, false as 0).
    void writeTo(Recordset& users) const;

    // The right to alter key information brings the right to read the cuts with it.
    ProgramUserRights withImpliedRights() const;

    bool operator==(const ProgramUserRights& other) const;
    bool operator!=(const ProgramUserRights& other) const { return !(*this == other); }
};

// The built-in administrator: its row can never be deleted and its rights never changed.
constexpr int AdministratorUserID = 1;

// A user name as names are compared: one line in its name form, without white space at its ends (OneLineName), and
// every run of white space inside it (blanks, tabs, no-break, em and ideographic spaces...) as one blank: "Jo  Ann"
// and "Jo" + an ideographic space + "Ann" read as "Jo Ann". Letter case is kept.
QString UserNameAsCompared(const QString& name);

// User names are compared as UserNameAsCompared takes them, without regard to letter case.
bool SameUserName(const QString& a, const QString& b);
