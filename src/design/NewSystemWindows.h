#pragma once

// Registers the new key-system window ("frmCreateFile") with the window registry.
void RegisterNewSystemWindows();
