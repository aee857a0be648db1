/*
 * Opens the shared log grid on the LostKeys table, help context 320.
 */
#include "holders/frmDBLostKeys.h"

frmDBLostKeys::frmDBLostKeys() : LogGridWindow(QStringLiteral("Lost Keys Recorded"), QStringLiteral("LostKeys"), 320) {}
