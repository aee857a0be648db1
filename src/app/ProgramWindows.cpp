/*
 * Calls each module's own registration in turn, from start-up, logon and chooser through design,
 * charts, holders, doors, reports and maps, so the registry knows every window and command by name
 * before any window opens.
 */
#include "app/ProgramWindows.h"

#include "charts/ChartWindows.h"
#include "design/NewSystemWindows.h"
#include "design/PinningWindows.h"
#include "doors/DoorWindows.h"
#include "holders/HolderWindows.h"
#include "mainpage/MainPageWindows.h"
#include "maps/MapWindows.h"
#include "reports/ReportWindows.h"
#include "shell/ChooserWindows.h"
#include "shell/LogonWindows.h"
#include "shell/StartupWindows.h"

void RegisterProgramWindows() {
    RegisterStartupWindows();
    RegisterLogonWindows();
    RegisterChooserWindows();
    RegisterNewSystemWindows();
    RegisterPinningWindows();
    RegisterMainPageWindows();
    RegisterChartWindows();
    RegisterHolderWindows();
    RegisterDoorWindows();
    RegisterReportWindows();
    RegisterMapWindows();
}
