#pragma once

// Registers the door windows with the program's window registry (and its commands with the command registry).
void RegisterDoorWindows();
