/*
 * Opens the shared log grid on the ReturnKey table, help context 510.
 */
#include "holders/frmDBReturnKey.h"

frmDBReturnKey::frmDBReturnKey()
    : LogGridWindow(QStringLiteral("Returned Keys Recorded"), QStringLiteral("ReturnKey"), 510) {}
