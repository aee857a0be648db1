#pragma once

#include "holders/LogGridWindow.h"

// The log of the units recorded as lost in the open key system.
class frmDBLostKeys : public LogGridWindow {
    Q_OBJECT
public:
    frmDBLostKeys();
};
