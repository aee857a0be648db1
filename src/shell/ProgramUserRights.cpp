/*
 * Converts the seven rights between ProgramUsers rows and the struct, and sets out how user names
 * are compared. fromRow() reads each right as a boolean, while writeTo() stores each through
 * stored() as -1 or 0. withImpliedRights() derives the rights before they are written.
 * UserNameAsCompared() gives a name's comparison form, and SameUserName() compares two such forms
 * in upper case.
 */
#include "shell/ProgramUserRights.h"

#include "common/TableNames.h"
#include "platform/OneLineText.h"
#include "platform/Recordset.h"

namespace {
int stored(bool right) {
    // True is written as -1 and false as 0, the stored form that writeTo's header names.
    return right ? -1 : 0;
}
} // namespace

ProgramUserRights ProgramUserRights::fromRow(const Recordset& users) {
    using T = ProgramUsersTable;
    ProgramUserRights r;
    r.CreateSystem = users.boolean(T::CreateSystem);
    r.ReadPrintPinning = users.boolean(T::ReadPrintPinning);
    r.IssueKeys = users.boolean(T::IssueKeys);
    r.AddEditProgramUsers = users.boolean(T::AddEditProgramUsers);
    r.AddEditKeyUsers = users.boolean(T::AddEditKeyUsers);
    r.AlterKeyInformation = users.boolean(T::AlterKeyInformation);
    r.RunReports = users.boolean(T::RunReports);
    return r;
}

void ProgramUserRights::writeTo(Recordset& users) const {
    using T = ProgramUsersTable;
    users.setValue(T::CreateSystem, stored(CreateSystem));
    users.setValue(T::ReadPrintPinning, stored(ReadPrintPinning));
    users.setValue(T::IssueKeys, stored(IssueKeys));
    users.setValue(T::AddEditProgramUsers, stored(AddEditProgramUsers));
    users.setValue(T::AddEditKeyUsers, stored(AddEditKeyUsers));
    users.setValue(T::AlterKeyInformation, stored(AlterKeyInformation));
    users.setValue(T::RunReports, stored(RunReports));
}

ProgramUserRights ProgramUserRights::withImpliedRights() const {
    ProgramUserRights r = *this;
    // Rights with AlterKeyInformation but without ReadPrintPinning come back with both;
    // ReadPrintPinning alone brings nothing with it.
    if (r.AlterKeyInformation)
        r.ReadPrintPinning = true;
    return r;
}

bool ProgramUserRights::operator==(const ProgramUserRights& o) const {
    // All seven rights are compared, and nothing else.
    return CreateSystem == o.CreateSystem && ReadPrintPinning == o.ReadPrintPinning && IssueKeys == o.IssueKeys &&
           AddEditProgramUsers == o.AddEditProgramUsers && AddEditKeyUsers == o.AddEditKeyUsers &&
           AlterKeyInformation == o.AlterKeyInformation && RunReports == o.RunReports;
}

QString UserNameAsCompared(const QString& name) {
    const QString text = OneLineName(name);
    QString compared;
    compared.reserve(text.size());
    // inSpace marks a run of white space: "Jo \t Ann" gives "Jo Ann", as the first space adds one
    // blank and the tab and the next space are dropped.
    bool inSpace = false;
    for (const QChar c : text) {
        // The white space characters are all of one UTF-16 unit.
        if (c.isSpace()) {
            if (!inSpace)
                compared += QLatin1Char(' ');
            inSpace = true;
            continue;
        }
        inSpace = false;
        compared += c;
    }
    return compared;
}

bool SameUserName(const QString& a, const QString& b) {
    // Both names are collapsed before the case is folded: "jo  ann" and "JO ANN" both become "JO
    // ANN".
    return UserNameAsCompared(a).toUpper() == UserNameAsCompared(b).toUpper();
}
