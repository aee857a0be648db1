/*
 * Constructs the interchangeable-core pinning chart window with its caption, passing true where
 * the standard chart passes false.
 */
#include "design/frmPinningChartIC.h"

frmPinningChartIC::frmPinningChartIC()
    : PinningChartWindow(QStringLiteral("Keyloom - Pinning Pattern for IC Core"), true) {}
