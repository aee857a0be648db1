#pragma once

#include "holders/LogGridWindow.h"

// The log of the units handed back in the open key system.
class frmDBReturnKey : public LogGridWindow {
    Q_OBJECT
public:
    frmDBReturnKey();
};
