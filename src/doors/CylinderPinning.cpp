/*
 * Derives a cross-keyed cylinder's pinning from the master's cuts and the cuts of up to six keys.
 * PinCylinder gathers each position's accepted cuts, then derives the bottom pins and wafer rows
 * from them; CrossKeyICChambers reads only the pins and accepted lists of that result to build
 * interchangeable-core chambers.
 */
#include "doors/CylinderPinning.h"

#include "common/FixedWidthText.h"

#include <algorithm>

CylinderPinning PinCylinder(const QString& masterCuts, const std::array<QString, CrossKeyBoxes>& keyCuts, int pins) {
    CylinderPinning pinning;
    pinning.pins = pins;
    pinning.cutRows[0] = masterCuts;
    for (int i = 0; i < CrossKeyBoxes; ++i) {
        const QString& cuts = keyCuts[static_cast<size_t>(i)];
        // An empty box becomes a blank row that adds no cut; other keys keep only their first
        // `pins` cuts, while the master row relies on the position bound below.
        pinning.cutRows[static_cast<size_t>(i + 1)] = cuts.isEmpty() ? Blanks(PinRowWidth) : cuts.left(pins);
    }
    pinning.accepted.assign(static_cast<size_t>(std::max(pins, 0)), QString());
    for (const QString& row : pinning.cutRows) {
        for (int p = 0; p < pins && p < row.size(); ++p) {
            const QChar cut = row.at(p);
            QString& list = pinning.accepted[static_cast<size_t>(p)];
            // Blanks and repeats are skipped: master 3 and keys 5, 3 and 2 at one position give
            // "352", sorted to "235" below.
            if (cut != QLatin1Char(' ') && !list.contains(cut))
                list.append(cut);
        }
    }
    for (QString& list : pinning.accepted)
        std::sort(list.begin(), list.end());

    for (QString& row : pinning.waferRows)
        row = Blanks(PinRowWidth);
    for (int p = 0; p < pins; ++p) {
        const QString& list = pinning.accepted[static_cast<size_t>(p)];
        pinning.bottomPins.append(list.isEmpty() ? QChar(QLatin1Char(' ')) : list.at(0));
        for (int j = 1; j < list.size() && j <= WaferRows; ++j) {
            // For "235" the bottom pin is '2', and wafer rows 0 and 1 get the steps '1' and '2';
            // only a step's last digit is kept.
            const int wafer = list.at(j).unicode() - list.at(j - 1).unicode();
            pinning.waferRows[static_cast<size_t>(j - 1)][p] = QChar(QLatin1Char('0' + wafer % 10));
        }
    }
    return pinning;
}

std::vector<CrossKeyChamber> CrossKeyICChambers(const CylinderPinning& pinning, const QString& controlCuts,
                                                const PinSizeTable& sizes) {
    std::vector<CrossKeyChamber> chambers;
    for (int p = 0; p < pinning.pins; ++p) {
        const QString& list = pinning.accepted[static_cast<size_t>(p)];
        // The list is ascending, so lo and hi are its smallest and largest cuts.
        const int lo = CutDepth(list, 1);
        const int hi = CutDepth(list, int(list.size()));
        const ICChamber stack = ICPinStack(lo, hi, CutDepth(controlCuts, p + 1));
        CrossKeyChamber chamber;
        chamber.bottom = QString::number(stack.bottom);
        chamber.master = QString::number(stack.top);
        chamber.control = PinLetter(stack.control);
        chamber.driver = PinLetter(stack.driver);
        chamber.bottomSize = PinSizeText(sizes, PinKind::Bottom, stack.bottom);
        chamber.masterSize = PinSizeText(sizes, PinKind::Top, stack.top);
        chambers.push_back(chamber);
    }
    return chambers;
}
