#include "design/ChangeKeyPreview.h"

#include "common/PageCellModel.h"
#include "design/FieldValue.h"

#include <algorithm>
#include <cstdlib>

static const QString PinVarianceText =
    QStringLiteral("Keyloom II is limited to a pin variance of 5 when creating a Single Increment System");
static const QString PinVarianceTitle = QStringLiteral("Pin Variance Error");

ChangeKeyLayout ChangeKeyLayout::FromFields(const ChangeKeyPreviewFields& fields) {
    ChangeKeyLayout layout;
    layout.minimumCut = IntegerValue(fields.minimumPin);
    layout.maximumCut = IntegerValue(fields.maximumPin);
    layout.increment = IntegerValue(fields.increment);
    layout.pins = IntegerValue(fields.numberOfPins);
    layout.safetyFactor = IntegerValue(fields.safetyFactor);
    for (int p = 0; p < 8; ++p) {
        const QChar c = p < fields.masterKey.size() ? fields.masterKey.at(p) : QLatin1Char(' ');
        layout.masterCuts[p] = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
    }
    return layout;
}

QString ChangeKeyCell::CutString() const {
    QString text;
    for (int p = 0; p < pins; ++p) {
        text += QChar('0' + cuts[p]);
    }
    return text + mark;
}

bool ChangeKeyPreviewResult::tooManyPages() const {
    return pageCount > ChangeKeyPreview::MaxPages;
}

// The cuts one position runs through, from its start depth by the increment up to the largest cut.
struct PositionCuts {
    int count = 0;
    int cut[10] = {};
    bool atMaster[10] = {};
    int counter[10] = {}; // the row counter of a row position at each cut
};

// Page positions are 1..pins-3: each combination of their cuts without a master cut is one page, numbered in order
// with position 1 changing slowest. The last three positions A, B, C place a combination in a cell of the page.
template <typename Visit> static int EnumerateCells(const ChangeKeyLayout& layout, Visit&& visit, int lastPage) {
    const int pins = layout.pins;
    const int minimum = layout.minimumCut;
    const int maximum = layout.maximumCut;
    const int step = layout.increment;
    if (pins < 4 || pins > 7 || step < 1 || minimum < 0 || maximum > 9) {
        return 0;
    }

    // Each position starts on the parity of its master cut, except in a single-increment system. A cut at the
    // master's leaves the row counter as it is; any other advances it, 0..3 and round again.
    PositionCuts positions[7];
    for (int p = 0; p < pins; ++p) {
        const int master = layout.masterCuts[p];
        const int start = (step == 1 || minimum % 2 == master % 2) ? minimum : minimum + 1;
        PositionCuts& values = positions[p];
        int counter = -1;
        for (int cut = start; cut <= maximum; cut += step) {
            const bool atMaster = cut == master;
            if (!atMaster && ++counter == 4) {
                counter = 0;
            }
            values.cut[values.count] = cut;
            values.atMaster[values.count] = atMaster;
            values.counter[values.count] = counter;
            ++values.count;
        }
    }

    const int pagePositions = pins - 3;
    const PositionCuts& a = positions[pins - 3];
    const PositionCuts& b = positions[pins - 2];
    const PositionCuts& c = positions[pins - 1];
    auto skipped = [](bool fA, bool fB, bool fC) { return fB && (fA || !fC); };

    // A page whose page positions hold a master cut is given up at its first combination that is not skipped; when
    // every combination is skipped it is never given up and counts as a page.
    bool anyPlaced = false;
    for (int i = 0; i < a.count; ++i) {
        for (int j = 0; j < b.count; ++j) {
            for (int k = 0; k < c.count; ++k) {
                anyPlaced = anyPlaced || !skipped(a.atMaster[i], b.atMaster[j], c.atMaster[k]);
            }
        }
    }

    for (int p = 0; p < pagePositions; ++p) {
        if (positions[p].count == 0) {
            return 0;
        }
    }

    const int safety = layout.safetyFactor;
    auto breaks = [safety](int x, int y) { return std::abs(x - y) > safety; };

    int pages = 0;
    int index[4] = {0, 0, 0, 0};
    ChangeKeyCell cell;
    cell.pins = pins;
    for (;;) {
        bool pageAtMaster = false;
        bool pageBreaks = false;
        for (int p = 0; p < pagePositions; ++p) {
            cell.cuts[p] = positions[p].cut[index[p]];
            pageAtMaster = pageAtMaster || positions[p].atMaster[index[p]];
            pageBreaks = pageBreaks || (p > 0 && breaks(cell.cuts[p - 1], cell.cuts[p]));
        }
        if (!(pageAtMaster && anyPlaced)) {
            ++pages;
            if (pages <= lastPage) {
                cell.page = pages;
                for (int i = 0; i < a.count; ++i) {
                    cell.cuts[pins - 3] = a.cut[i];
                    const bool breaksA = pageBreaks || breaks(cell.cuts[pins - 4], a.cut[i]);
                    for (int j = 0; j < b.count; ++j) {
                        cell.cuts[pins - 2] = b.cut[j];
                        const bool breaksB = breaksA || breaks(a.cut[i], b.cut[j]);
                        for (int k = 0; k < c.count; ++k) {
                            const bool fA = a.atMaster[i];
                            const bool fB = b.atMaster[j];
                            const bool fC = c.atMaster[k];
                            if (skipped(fA, fB, fC)) {
                                continue;
                            }
                            cell.cuts[pins - 1] = c.cut[k];
                            const bool breaksC = breaksB || breaks(b.cut[j], c.cut[k]);
                            if (fB && fC) {
                                cell.row = a.counter[i] + 100;
                            } else {
                                cell.row = (fA ? 80 : 20 * a.counter[i]) + (fB ? 20 : 5 * b.counter[j]) +
                                           (fC ? 4 : c.counter[k]);
                            }
                            cell.mark = breaksC ? QLatin1Char('*') : QLatin1Char(' ');
                            cell.counted = !breaksC && !CheckMaster(cell.row);
                            visit(cell);
                        }
                    }
                }
            }
        }
        int p = pagePositions - 1;
        while (p >= 0 && ++index[p] == positions[p].count) {
            index[p] = 0;
            --p;
        }
        if (p < 0) {
            return pages;
        }
    }
}

int ChangeKeyPreview::Enumerate(const ChangeKeyLayout& layout, const std::function<void(const ChangeKeyCell&)>& visit,
                                int lastPage) {
    return EnumerateCells(layout, visit, lastPage);
}

ChangeKeyPreviewResult ChangeKeyPreview::Run(const ChangeKeyPreviewFields& fields) {
    ChangeKeyPreviewResult result;
    const ChangeKeyLayout layout = ChangeKeyLayout::FromFields(fields);

    if (NumericValue(fields.increment) == 1.0 && layout.maximumCut - layout.minimumCut > 4) {
        result.messages.append({PinVarianceText, PinVarianceTitle, QStringLiteral("txtMinimumPin")});
        result.stopped = true;
        return result;
    }
    if (NumericValue(fields.numberOfPins) != fields.masterKey.size()) {
        result.messages.append(
            {QStringLiteral("You need ") + fields.numberOfPins + QStringLiteral(" Cuts for Master Key"), QString(),
             QStringLiteral("txtMasterKey")});
    }

    QVector<int> tallies(MaxPages, 0);
    result.pageCount = EnumerateCells(
        layout,
        [&tallies](const ChangeKeyCell& cell) {
            if (cell.counted) {
                ++tallies[cell.page - 1];
            }
        },
        MaxPages);
    tallies.resize(std::min(result.pageCount, static_cast<int>(MaxPages)));

    for (int page = 1; page <= tallies.size(); ++page) {
        const int tally = tallies[page - 1];
        result.listLines.append(QStringLiteral("Page ") + (QString::number(page) + QStringLiteral("     ")).left(4) +
                                QStringLiteral(" = ") + QString::number(tally));
        result.total += tally;
    }
    result.pageTallies = tallies;
    result.totalLine = QStringLiteral("Total Usable Change Keys = ") + QString::number(result.total);
    // Past the pages the list holds, the total is theirs only: the label says so.
    if (result.pageCount > MaxPages)
        result.totalLine += QStringLiteral(" (first %1 of %2 pages)").arg(MaxPages).arg(result.pageCount);
    return result;
}
