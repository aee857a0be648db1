#pragma once

// Registers the key-holder windows with the program's window registry (and its commands with the command registry).
void RegisterHolderWindows();
