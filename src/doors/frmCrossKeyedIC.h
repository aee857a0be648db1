#pragma once

#include "doors/CrossKeyedWindow.h"

// The cross-keyed doors window of systems with interchangeable cores: the pinning adds the control and driver pins and
// the pin sizes of each chamber.
class frmCrossKeyedIC : public CrossKeyedWindow {
    Q_OBJECT
public:
    frmCrossKeyedIC();
};
