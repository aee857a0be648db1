#pragma once

// Registers the printed system charts with the program's window registry (and its commands with the command registry).
void RegisterChartWindows();
