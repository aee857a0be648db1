#pragma once

class QWidget;

// Registers the pin-size window and the two pinning charts with the window registry.
void RegisterPinningWindows();

// The pinning chart of the main page's selected key, as the main page's Pinning command asks for it after its own
// checks: the standard chart is computed first (its master-level warning may be declined); a system of
// interchangeable cores then gets the IC chart, which asks again. The chart shown replaces the main page on screen.
// Returns it, or nullptr when the operator declined or may not read pinning (the main page stays as it was).
QWidget* ShowPinningChart();
