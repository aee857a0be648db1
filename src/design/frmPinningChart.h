#pragma once

#include "design/PinningChartWindow.h"

// The pinning chart of the main page's selected key in a standard system: the bottom and top pin of each chamber, as
// pin numbers and as lengths of the lock brand. The main page loads it for every key it pins, also in a system of
// interchangeable cores, where its master-level warning decides whether the IC chart is shown.
class frmPinningChart : public PinningChartWindow {
    Q_OBJECT
public:
    frmPinningChart();

    // Loading: computes and fills the chart.
    void ShowPinStacks() { fillChart(); }
};
