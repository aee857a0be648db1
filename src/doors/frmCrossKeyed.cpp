/*
 * Builds the cross-keyed doors window for standard cylinders: its title and false go to the base.
 */
#include "doors/frmCrossKeyed.h"

frmCrossKeyed::frmCrossKeyed() : CrossKeyedWindow(QStringLiteral("Cross Keyed Doors"), false) {}
