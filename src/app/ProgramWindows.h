#pragma once

// Registers every window of the program with the window registry, under the names the windows open each other by.
void RegisterProgramWindows();
