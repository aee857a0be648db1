#pragma once

// Registers the main page and the search window with the program's window registry.
void RegisterMainPageWindows();
