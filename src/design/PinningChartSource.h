#pragma once

#include "design/PinningChart.h"

class QWidget;
struct SharedState;

// Where a pinning chart takes its key from.
//
// The main page shows the selected key; the chart reads its controls by name: the captions of lblSystem, lblAddress,
// lblCuts and lblNumofPins, the texts of cmbDepartment, txtDescription, txtKeyID and txtKeyway, and the master key
// from the cut string its cell ChgKey_<101 + pins> carries as its "tag" property. The control key is the shared
// ControlKeyCuts.
PinningChartKey ChartKeyFromMainPage(const QWidget& mainPage, const SharedState& shared);

// Without the main page the same values come from the key-system file: the cell CurrentPosition of the page
// CurrentPage of the open system CurrentSystemID, placed as the main page places it, and the system's master key
// (which the main page's top master-level cell holds).
// The control key is the shared ControlKeyCuts, else the system's control-key row.
PinningChartKey ChartKeyFromKeySystem(SharedState& shared);

// The key of the chart: from the main page ("frmMain") while it is loaded, else from the key-system file.
PinningChartKey ReadPinningChartKey();
