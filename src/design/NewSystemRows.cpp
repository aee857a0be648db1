/*
 * New-system entries are checked and the Patterns rows of an accepted system are laid out.
 * CheckEntries stops at the first rule broken and names the message and the field to focus.
 * BuildNewSystemRows then runs the change-key enumeration, writes a row for each placed cell and
 * the level-key rows of each page whose first cell holds a key, and refuses a layout with no page,
 * too many pages, two keys in one cell or a page lacking its first cell. Angle values or a control
 * key follow as page-1 rows, serials run from 1, and the KeySystem row is filled last.
 */
#include "design/NewSystemRows.h"

#include "common/PageCellModel.h"
#include "common/TextEncoder.h"
#include "design/ChangeKeyPreview.h"
#include "design/FieldValue.h"
#include "platform/OneLineText.h"

#include <QSet>
#include <bitset>
#include <cstdlib>

static NewSystemVerdict Refusal(const QString& message, const QString& focusField, const QString& title = QString()) {
    NewSystemVerdict verdict;
    verdict.message = message;
    verdict.title = title;
    verdict.focusField = focusField;
    return verdict;
}

// An empty text passes; callers check the length first, so the keys tested here always have 4 to 7
// characters.
static bool AllDigits(const QString& text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// "*" when two adjacent cuts of a digit string differ by more than the safety factor, a blank otherwise.
static QChar SafetyMark(const QString& digits, int safetyFactor) {
    // Cuts are compared by character code, which for digits equals the cut difference: "1729" with
    // safety factor 4 is marked, since 1 and 7 differ by 6.
    for (int p = 0; p + 1 < digits.size(); ++p) {
        if (std::abs(digits.at(p).unicode() - digits.at(p + 1).unicode()) > safetyFactor) {
            return QLatin1Char('*');
        }
    }
    return QLatin1Char(' ');
}

static NewSystemVerdict CheckEntries(const NewSystemDefinition& d) {
    // A refusal with an empty message: the caller shows nothing.
    if (!d.permCreateSystem) {
        return Refusal(QString(), QString());
    }
    // The length is taken after OneLineName, so blanks at the ends do not count towards the 50;
    // the address and notes count as typed.
    if (OneLineName(d.systemName).isEmpty()) {
        return Refusal(QStringLiteral("The Name of Key System is required"), QStringLiteral("txtSystemName"));
    }
    if (OneLineName(d.systemName).size() > 50) {
        return Refusal(QStringLiteral("The Name of Key System may hold at most 50 characters"),
                       QStringLiteral("txtSystemName"));
    }
    if (d.systemAddress.size() > 50) {
        return Refusal(QStringLiteral("The System Address may hold at most 50 characters"),
                       QStringLiteral("txtSystemAddress"));
    }
    if (d.notes.size() > 250) {
        return Refusal(QStringLiteral("The Notes may hold at most 250 characters"), QStringLiteral("txtNotes"));
    }

    // Values are rounded first, so "6.4" passes as 6 pins while "7.5" rounds to 8 and is refused.
    const int pins = IntegerValue(d.numberOfPins);
    const int minimum = IntegerValue(d.minimumPin);
    const int maximum = IntegerValue(d.maximumPin);
    const int increment = IntegerValue(d.increment);
    const int safetyFactor = IntegerValue(d.safetyFactor);
    if (pins < 4 || pins > 7) {
        return Refusal(QStringLiteral("The Number of Pins must be 4, 5, 6 or 7"), QStringLiteral("txtNumberofPins"));
    }
    if (minimum < 0 || minimum > 4) {
        return Refusal(QStringLiteral("The smallest cut (Min.) must be 0 to 4"), QStringLiteral("txtMinimumPin"));
    }
    if (maximum < 5 || maximum > 9) {
        return Refusal(QStringLiteral("The largest cut (Max.) must be 5 to 9"), QStringLiteral("txtMaximumPin"));
    }
    if (increment < 1 || increment > 4) {
        return Refusal(QStringLiteral("The Increment must be 1, 2, 3 or 4"), QStringLiteral("txtIncrement"));
    }
    if (safetyFactor < 2 || safetyFactor > 9) {
        return Refusal(QStringLiteral("The Safety Factor must be 2 to 9"), QStringLiteral("txtSafetyFactor"));
    }
    // With increment 1 the span may be at most 4, so cuts 1..5 pass while 0..5 is refused.
    if (increment == 1 && maximum - minimum > 4) {
        return Refusal(
            QStringLiteral("Keyloom II is limited to a pin variance of 5 when creating a Single Increment System"),
            QStringLiteral("txtMinimumPin"), QStringLiteral("Pin Variance Error"));
    }
    if (d.masterKey.size() != pins) {
        return Refusal(QStringLiteral("You need %1 Cuts for Master Key").arg(pins), QStringLiteral("txtMasterKey"));
    }
    // Master cuts outside the smallest and largest cut are not refused here; their effect shows in
    // the page checks further down, which add the in-range hint.
    if (!AllDigits(d.masterKey)) {
        return Refusal(QStringLiteral("The Master Key may hold only the digits 0 to 9"),
                       QStringLiteral("txtMasterKey"));
    }

    if (d.type == SystemType::AngledCut) {
        if (d.angleValues.trimmed().isEmpty()) {
            return Refusal(QStringLiteral("An Angled Cut system needs its Angle Values"), QStringLiteral("txtAngle"));
        }
        // The trailing blank matches the text the angle row stores, so the exact stored text is
        // what gets tested.
        QString stored = d.angleValues + QLatin1Char(' ');
        if (!EncodeText(stored)) {
            return Refusal(QStringLiteral("The Angle Values hold characters that cannot be stored"),
                           QStringLiteral("txtAngle"));
        }
    }
    if (d.type == SystemType::ICCore23) {
        const QString& control = d.controlKey;
        const QString focus = QStringLiteral("txtControlKey");
        if (control.trimmed().isEmpty()) {
            return Refusal(QStringLiteral("An IC Core 23 system needs its Control Key"), focus);
        }
        if (control.size() != pins) {
            return Refusal(QStringLiteral("You need %1 Cuts for Control Key").arg(pins), focus);
        }
        if (!AllDigits(control)) {
            return Refusal(QStringLiteral("The Control Key may hold only the digits 0 to 9"), focus);
        }
        for (const QChar c : control) {
            // The digit test above makes this subtraction always give 0..9.
            const int cut = c.unicode() - '0';
            if (cut < minimum || cut > maximum) {
                return Refusal(
                    QStringLiteral("Each cut of the Control Key must lie between %1 and %2").arg(minimum).arg(maximum),
                    focus);
            }
        }
        if (SafetyMark(control, safetyFactor) == QLatin1Char('*')) {
            return Refusal(QStringLiteral("Adjacent cuts of the Control Key may differ by at most the Safety Factor"),
                           focus);
        }
        if (control == d.masterKey) {
            return Refusal(
                QStringLiteral(
                    "The Control Key must differ from the Master Key, or the Master Key would remove the cores"),
                focus);
        }
    }

    NewSystemVerdict accepted;
    accepted.accepted = true;
    return accepted;
}

NewSystemRows BuildNewSystemRows(const NewSystemDefinition& d) {
    NewSystemRows result;
    result.verdict = CheckEntries(d);
    if (!result.verdict.accepted) {
        return result;
    }

    ChangeKeyPreviewFields fields;
    fields.minimumPin = d.minimumPin;
    fields.maximumPin = d.maximumPin;
    fields.increment = d.increment;
    fields.numberOfPins = d.numberOfPins;
    fields.safetyFactor = d.safetyFactor;
    fields.masterKey = d.masterKey;
    // The layout reads the same texts as whole numbers, so its pins, increment and safety factor
    // match the values just checked.
    const ChangeKeyLayout layout = ChangeKeyLayout::FromFields(fields);
    const int pins = layout.pins;

    std::vector<NewPatternRow> rows;
    // One set per level, shared by all pages, so each level key is written only once in the whole
    // system.
    QSet<QString> levelsWritten[LevelCount];
    // One bit per cell of a page (cells 0..103), cleared at each new page.
    std::bitset<104> cellsUsed;
    int currentPage = 0;
    QString pageKey;
    // Each stays 0 until a first offending page is found; pages count from 1, so 0 means none.
    int pagesWithFirstCell = 0;
    int pageWithoutFirstCell = 0;
    int pageWithTwoInOneCell = 0;

    // Runs when the enumeration moves to another page and once after it ends. A page with no key
    // in cell 0 only records itself; otherwise its level keys, derived from cell 0's cuts and the
    // master key, are added at cells FirstLevelCell onwards as master rows, skipping empty keys
    // and keys already written.
    auto finishPage = [&]() {
        if (currentPage == 0) {
            return;
        }
        if (pageKey.isEmpty()) {
            if (pageWithoutFirstCell == 0) {
                pageWithoutFirstCell = currentPage;
            }
            return;
        }
        ++pagesWithFirstCell;
        const std::array<QString, 5> levels = LevelKeys(pageKey, d.masterKey, pins);
        for (int level = 0; level < LevelCount; ++level) {
            const QString& key = levels[static_cast<size_t>(level)];
            if (key.isEmpty() || levelsWritten[level].contains(key)) {
                continue;
            }
            levelsWritten[level].insert(key);
            rows.push_back({currentPage, FirstLevelCell + level, 0, key + SafetyMark(key, layout.safetyFactor), true});
        }
    };

    result.pageCount = ChangeKeyPreview::Enumerate(layout, [&](const ChangeKeyCell& cell) {
        // Pages arrive in increasing order, so a jump from page 3 to page 5 means page 4 received
        // no combination at all.
        if (cell.page != currentPage) {
            finishPage();
            if (cell.page != currentPage + 1 && pageWithoutFirstCell == 0) {
                pageWithoutFirstCell = currentPage + 1; // a page on which nothing was placed
            }
            currentPage = cell.page;
            pageKey.clear();
            cellsUsed.reset();
        }
        // A second combination landing in a cell already used on this page records the page once.
        if (cellsUsed.test(static_cast<size_t>(cell.row)) && pageWithTwoInOneCell == 0) {
            pageWithTwoInOneCell = cell.page;
        }
        cellsUsed.set(static_cast<size_t>(cell.row));
        const QString cuts = cell.CutString();
        if (cell.row == 0) {
            // The cuts without the trailing mark become the page's key.
            pageKey = cuts.left(pins);
        }
        // Serials stay 0 here and are numbered once every row is known.
        rows.push_back({cell.page, cell.row, 0, cuts, CheckMaster(cell.row)});
    });
    finishPage();
    // Pages left at the end with nothing placed: with 12 pages and page 10 last visited, page 11
    // is named. Pages past MaxPages are never visited, so they are not reported here.
    if (currentPage < result.pageCount && currentPage < ChangeKeyPreview::MaxPages && pageWithoutFirstCell == 0) {
        pageWithoutFirstCell = currentPage + 1;
    }

    const QString masterFocus = QStringLiteral("txtMasterKey");
    const QString inRangeHint =
        QStringLiteral("Every cut of the Master Key should lie between the smallest and the largest cut.");
    // The checks run in this order, so a system over 300 pages is refused for its size before any
    // cell or first-cell problem.
    if (result.pageCount == 0) {
        result.verdict =
            Refusal(QStringLiteral("These cuts and this Master Key give no page of change keys"), masterFocus);
        return result;
    }
    // Enumerate visits only pages up to MaxPages yet counts every page, so the count can exceed
    // the rows built.
    if (result.pageCount > ChangeKeyPreview::MaxPages) {
        result.verdict = Refusal(
            QStringLiteral("These cuts and this Master Key give %1 pages; a key system holds at most %2 pages. ")
                    .arg(result.pageCount)
                    .arg(ChangeKeyPreview::MaxPages) +
                inRangeHint,
            masterFocus);
        return result;
    }
    if (pageWithTwoInOneCell != 0) {
        result.verdict =
            Refusal(QStringLiteral("These cuts and this Master Key place two keys in one cell of page %1. ")
                            .arg(pageWithTwoInOneCell) +
                        inRangeHint,
                    masterFocus);
        return result;
    }
    // Every page counted must have run through finishPage with a key in its first cell, or it was
    // skipped by the enumeration entirely.
    if (pagesWithFirstCell != result.pageCount) {
        result.verdict =
            Refusal(QStringLiteral("These cuts and this Master Key leave page %1 without a key in its first cell")
                        .arg(pageWithoutFirstCell),
                    masterFocus);
        return result;
    }

    if (d.type == SystemType::AngledCut) {
        // Appended after every page row, so this row takes the last serial.
        rows.push_back({1, AngleCutsPosition, 0, d.angleValues + QLatin1Char(' '), false});
    } else if (d.type == SystemType::ICCore23) {
        rows.push_back({1, ControlKeyPosition, 0, d.controlKey + QLatin1Char(' '), false});
    }
    // Serials follow row order from 1: page rows, then level rows page by page, then any extra
    // row.
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].serial = static_cast<int>(i) + 1;
    }
    result.rows = std::move(rows);

    NewKeySystemRow& system = result.system;
    // The name is kept in the one-line form that SameSystemName compares; address, notes and brand
    // stay as typed.
    system.systemName = OneLineName(d.systemName);
    system.address = d.systemAddress;
    system.lockBrand = d.lockBrand;
    system.numberOfPins = pins;
    system.pinIncrement = layout.increment;
    system.safetyFactor = layout.safetyFactor;
    system.masterKey = d.masterKey;
    system.notes = d.notes;
    system.mapFileID = 0;
    return result;
}
