#pragma once

// Registers the windows of the program's start: frmStart (the entry point), frmFirst and frmCompanyInfo.
void RegisterStartupWindows();
