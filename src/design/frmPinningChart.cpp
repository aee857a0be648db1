/*
 * Constructs the standard pinning chart window with its caption, passing false where the IC chart
 * passes true.
 */
#include "design/frmPinningChart.h"

frmPinningChart::frmPinningChart() : PinningChartWindow(QStringLiteral("Keyloom II - Pinning Pattern"), false) {}
