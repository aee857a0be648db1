/*
 * Turns one key into the texts of a pinning chart. Pin numbers come from PinOneKey, and their
 * sizes from the brand's table through PinSizeText. Control and driver letters and the tall-pin
 * sizes are filled only for interchangeable cores and stay empty otherwise.
 */
#include "design/PinningChart.h"

#include <algorithm>

PinningChart ChartOfKey(const PinningChartKey& key, const PinSizeTable& sizes, bool interchangeableCore) {
    PinningChart chart;
    // Decided on the unclamped pin count, while the chambers use the count clamped to
    // 0..ChartChambers, so a chart never has more than seven chambers.
    chart.masterLevel = IsMasterLevelPattern(key.cuts, key.masterCuts, key.pins);
    const int pins = std::clamp(key.pins, 0, ChartChambers);
    for (const ICChamber& pinned : PinOneKey(key.cuts, key.masterCuts, key.controlCuts, pins)) {
        ChartChamber chamber;
        chamber.bottom = QString::number(pinned.bottom);
        chamber.top = QString::number(pinned.top);
        chamber.bottomSize = PinSizeText(sizes, PinKind::Bottom, pinned.bottom);
        chamber.topSize = PinSizeText(sizes, PinKind::Top, pinned.top);
        if (interchangeableCore) {
            chamber.control = PinLetter(pinned.control);
            chamber.driver = PinLetter(pinned.driver);
        }
        chart.chambers.push_back(chamber);
    }
    if (interchangeableCore)
        chart.tallSizes = TallPinSizes(sizes.top);
    return chart;
}
