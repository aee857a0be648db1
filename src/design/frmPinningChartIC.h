#pragma once

#include "design/PinningChartWindow.h"

// The pinning chart of the main page's selected key in a system of interchangeable cores: besides the bottom and top
// pins, the control and driver pins of the 23-unit stack, and the lengths of the tall pins "A" to "J".
class frmPinningChartIC : public PinningChartWindow {
    Q_OBJECT
public:
    frmPinningChartIC();

    // Loading: computes and fills the chart.
    void ShowICPinStacks() { fillChart(); }
};
