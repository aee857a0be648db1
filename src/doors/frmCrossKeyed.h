#pragma once

#include "doors/CrossKeyedWindow.h"

// The cross-keyed doors window of systems with standard cylinders.
class frmCrossKeyed : public CrossKeyedWindow {
    Q_OBJECT
public:
    frmCrossKeyed();
};
