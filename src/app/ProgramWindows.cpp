#include "app/ProgramWindows.h"

#include "design/NewSystemWindows.h"
#include "design/PinningWindows.h"
#include "shell/ChooserWindows.h"
#include "shell/LogonWindows.h"
#include "shell/StartupWindows.h"

void RegisterProgramWindows() {
    RegisterStartupWindows();
    RegisterLogonWindows();
    RegisterChooserWindows();
    RegisterNewSystemWindows();
    RegisterPinningWindows();
}
