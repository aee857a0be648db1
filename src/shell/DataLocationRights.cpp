/*
 * Reads two permission flags and the logon flag from the shared state. Before any logon, no
 * permission is needed to change the location.
 */
#include "shell/DataLocationRights.h"

#include "common/SharedState.h"

bool HasDataLocationRights() {
    const SharedState& s = Shared();
    return s.PermCreateSystem && s.PermAddEditProgramUsers;
}

bool MayChangeDataLocation() {
    return !Shared().LoggedOn || HasDataLocationRights();
}
