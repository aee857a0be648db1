#pragma once

// Registers the tracking report pickers with the program's window registry (and its commands with the command
// registry).
void RegisterReportWindows();
