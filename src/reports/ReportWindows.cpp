/*
 * Registers one ReportPicker factory for each listed picker kind, under the name PickerWindowName
 * gives that kind. Each factory captures its kind by value and creates a new picker on every call.
 */
#include "reports/ReportWindows.h"

#include "platform/WindowRegistry.h"
#include "reports/ReportPicker.h"

void RegisterReportWindows() {
    for (PickerKind kind : {PickerKind::Hardware, PickerKind::KeyUsers, PickerKind::Departments, PickerKind::DoorsByKey,
                            PickerKind::UnkeyedDoors, PickerKind::KeyIssueChart})
        WindowRegistry::instance().registerWindow(PickerWindowName(kind), [kind] { return new ReportPicker(kind); });
}
