/*
 * Builds the cross-keyed doors window for interchangeable cores: its title and true go to the
 * base.
 */
#include "doors/frmCrossKeyedIC.h"

frmCrossKeyedIC::frmCrossKeyedIC() : CrossKeyedWindow(QStringLiteral("Cross Keyed Doors for IC Core 23"), true) {}
