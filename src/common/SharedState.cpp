#include "common/SharedState.h"

#include <QCoreApplication>

void SharedState::clearPermissionFlags() {
    PermCreateSystem = false;
    PermReadPrintPinning = false;
    PermIssueKeys = false;
    PermAddEditProgramUsers = false;
    PermAddEditKeyUsers = false;
    PermAlterKeyInformation = false;
    PermRunReports = false;
}

void SharedState::closeRecordsets() {
    for (Recordset* rs : {&SystemInfoRS, &PersonnelRS, &CompanyInfoRS, &PatternsRS, &DepartmentRS, &DoorsRS,
                          &KeyUsersRS, &UsertoUnitRS, &AllKeysRS, &KeyUnitRS, &KeySystemRS, &MapRS, &SystemListRS,
                          &ReturnKeyRS, &LostKeysRS, &CrossKeyedRS, &HardwareRS, &ActivityRS})
        rs->close();
}

void SharedState::reset() {
    closeRecordsets();
    // Databases go after the recordsets that point at them, and before anything else is replaced.
    PersonnelDB.reset();
    MapDB.reset();
    KeySystemDB.reset();
    SettingsDB.reset();
    *this = SharedState();
}

namespace {
void closeSharedState() {
    Shared().reset();
}
} // namespace

SharedState& Shared() {
    static SharedState state;
    // The database connections must close while the SQL layer still exists: when the application object ends,
    // not at the end of the process.
    static const bool closesWithApplication = [] {
        qAddPostRoutine(closeSharedState);
        return true;
    }();
    Q_UNUSED(closesWithApplication);
    return state;
}
