/*
 * Works out how each cell of a page relates to a selected cell, which state number each cell gets,
 * and the icon name for that state. Cells below 80 form columns of 20 rows, cell = 20 * column +
 * row. Cells whose row % 5 is 4 count as sub masters in the lists built here. RelatedCellsOf lists
 * the sub keys, sub masters and masters above of the selected cell. BaseStates turns those lists
 * into states, CompletedState adds the key-ID and not-recommended amounts, and IconNameOfState
 * maps the result to a name. HierarchyOf and TextsOfRow give the hierarchy rows shown for the
 * selection.
 */
#include "common/CellStates.h"

#include <cstdlib>

namespace {

int columnOf(int cell) {
    return cell / 20;
}
int rowOf(int cell) {
    return cell % 20;
}
// Rows 0-4 give block row 0, rows 5-9 give 1, and so on.
int blockRowOf(int cell) {
    return rowOf(cell) / 5;
}

void addLevels(std::vector<int>& cells, int from, int to) {
    for (int level = from; level <= to; ++level)
        cells.push_back(level);
}

// The numeric value of one cut character: its digit, 0 for anything else.
int cutValue(const QString& tag, int index) {
    // A position past the tag's end counts as cut 0.
    if (index < 0 || index >= tag.size())
        return 0;
    const QChar c = tag.at(index);
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

RelatedCells RelatedCellsOf(int selected) {
    RelatedCells related;
    const int p = selected;
    switch (RoleOfCell(p)) {
    case CellRole::ChangeKey: {
        const int c = columnOf(p), r = rowOf(p), b = blockRowOf(p);
        // For example, cell 27 is column 1, row 7 and block row 1, which gives masters 29, 87, 89
        // and 101, followed by every level cell.
        related.mastersAbove = {20 * c + 5 * b + 4, 80 + r, 84 + 5 * b, 100 + c};
        addLevels(related.mastersAbove, FirstLevelCell, 108);
        break;
    }
    case CellRole::BlockMaster: {
        // The four cells just before a block master, in the same column.
        related.subKeys = {p - 1, p - 2, p - 3, p - 4};
        related.mastersAbove = {80 + rowOf(p), 100 + columnOf(p)};
        addLevels(related.mastersAbove, FirstLevelCell, 108);
        break;
    }
    case CellRole::LineMaster:
        // The same row in each of the four columns before the line master.
        related.subKeys = {p - 80, p - 60, p - 40, p - 20};
        related.mastersAbove = {84 + 5 * ((p - 80) / 5)};
        addLevels(related.mastersAbove, FirstLevelCell, 108);
        break;
    case CellRole::AreaMaster:
        // Takes the 16 cells of the four line masters p - 4 to p - 1, each in the four columns
        // below it.
        for (int k = p - 4; k <= p - 1; ++k)
            for (int offset : {80, 60, 40, 20})
                related.subKeys.push_back(k - offset);
        related.subMasters = {p - 80, p - 60, p - 40, p - 20, p - 4, p - 3, p - 2, p - 1};
        addLevels(related.mastersAbove, FirstLevelCell, 108);
        break;
    case CellRole::ColumnMaster: {
        // Every cell of column p - 100, e.g. cell 101 covers cells 20 to 39.
        const int first = 20 * (p - 100);
        for (int k = 0; k < 20; ++k)
            (k % 5 == 4 ? related.subMasters : related.subKeys).push_back(first + k);
        addLevels(related.mastersAbove, FirstLevelCell, 108);
        break;
    }
    case CellRole::PageMaster:
    case CellRole::BaseMaster:
    case CellRole::GroupMaster:
    case CellRole::SystemMaster:
    case CellRole::GrandMaster:
        for (int cell = 0; cell < 80; ++cell)
            (cell % 5 == 4 ? related.subMasters : related.subKeys).push_back(cell);
        // Every cell from 80 up to the level below p counts as a sub master, and every higher
        // level cell up to 108 as a master above.
        addLevels(related.subMasters, 80, p - 1);
        addLevels(related.mastersAbove, p + 1, 108);
        break;
    case CellRole::NoCell:
        break;
    }
    return related;
}

Hierarchy HierarchyOf(int selected) {
    using Kind = HierarchyRow::Kind;
    const auto cellRow = [](int cell) { return HierarchyRow{Kind::Cell, cell}; };
    const HierarchyRow notApplicable{Kind::NotApplicable, -1};
    const HierarchyRow allForPage{Kind::AllForThisPage, -1};

    const int p = selected;
    Hierarchy h{notApplicable, notApplicable, notApplicable, notApplicable, HierarchyLabel::None};
    switch (RoleOfCell(p)) {
    case CellRole::ChangeKey:
        // The same arithmetic as RelatedCellsOf for a change key, so both functions agree on a
        // cell's block, line, area and column.
        h.block = cellRow(20 * columnOf(p) + 5 * blockRowOf(p) + 4);
        h.line = cellRow(80 + rowOf(p));
        h.area = cellRow(84 + 5 * blockRowOf(p));
        h.column = cellRow(100 + columnOf(p));
        break;
    case CellRole::BlockMaster:
        h.block = cellRow(p);
        h.area = cellRow(80 + rowOf(p));
        h.column = cellRow(100 + columnOf(p));
        h.highlighted = HierarchyLabel::Block;
        break;
    case CellRole::LineMaster:
        h.line = cellRow(p);
        h.area = cellRow(84 + 5 * ((p - 80) / 5));
        h.highlighted = HierarchyLabel::Line;
        break;
    case CellRole::AreaMaster:
        h.area = cellRow(p);
        h.highlighted = HierarchyLabel::Area;
        break;
    case CellRole::ColumnMaster:
        h.column = cellRow(p);
        h.highlighted = HierarchyLabel::Column;
        break;
    case CellRole::PageMaster:
    case CellRole::BaseMaster:
    case CellRole::GroupMaster:
    case CellRole::SystemMaster:
    case CellRole::GrandMaster: {
        static constexpr HierarchyLabel levels[LevelCount] = {HierarchyLabel::Page, HierarchyLabel::Base,
                                                              HierarchyLabel::Group, HierarchyLabel::System,
                                                              HierarchyLabel::Grand};
        h.block = h.line = h.area = h.column = allForPage;
        // The label is picked by distance from FirstLevelCell: the first level cell gives Page,
        // the next Base, and so on to Grand.
        h.highlighted = levels[p - FirstLevelCell];
        break;
    }
    case CellRole::NoCell:
        break;
    }
    return h;
}

HierarchyTexts TextsOfRow(const HierarchyRow& row, const PageCells& cells) {
    const QString notApplicable = QStringLiteral("N/A");
    switch (row.kind) {
    case HierarchyRow::Kind::Cell:
        // A cell number outside the page gives two empty texts rather than "N/A".
        if (row.cell >= 0 && row.cell < CellCount)
            return {cells[row.cell].label, cells[row.cell].description};
        return {QString(), QString()};
    case HierarchyRow::Kind::AllForThisPage:
        return {QStringLiteral("All for this Page"), notApplicable};
    case HierarchyRow::Kind::NotApplicable:
        break;
    }
    return {notApplicable, notApplicable};
}

std::array<int, CellCount> BaseStates(int selected) {
    std::array<int, CellCount> states;
    states.fill(UnrelatedState);
    // A selection outside the page leaves every cell unrelated.
    if (selected < 0 || selected >= CellCount)
        return states;
    states[static_cast<size_t>(selected)] = SelectedState;
    const RelatedCells related = RelatedCellsOf(selected);
    // Amounts are added, not assigned, so a cell named in more than one list carries the sum.
    for (int cell : related.subKeys)
        states[static_cast<size_t>(cell)] += SubKeyState;
    for (int cell : related.mastersAbove)
        states[static_cast<size_t>(cell)] += PreMasterState;
    for (int cell : related.subMasters)
        states[static_cast<size_t>(cell)] += SubMasterState;
    return states;
}

bool NotRecommended(int cell, const QString& tag, int numPins, double safetyFactor) {
    if (IsEmptyCellTag(tag))
        return false;
    // An asterisk anywhere in the tag marks the cell not recommended, whatever the cell.
    if (tag.contains(QLatin1Char('*')))
        return true;
    // Only cells from FirstLevelCell up to CellCount go on to the cut check.
    if (cell < FirstLevelCell || cell >= CellCount)
        return false;
    // For example, tag "3729" with 4 pins and safety factor 4: |3-7| is 4, not above the factor,
    // but |7-2| is 5, so the tag is not recommended.
    for (int j = 0; j + 1 < numPins; ++j)
        if (std::abs(cutValue(tag, j) - cutValue(tag, j + 1)) > safetyFactor)
            return true;
    return false;
}

int CompletedState(int cell, int baseState, const PageCell& pageCell, int numPins, double safetyFactor) {
    // An empty cell gets EmptyCellState whatever its relation to the selection.
    if (pageCell.isEmpty())
        return EmptyCellState;
    int state = baseState;
    // A key ID that is not empty and does not begin with a blank adds KeyIDAmount.
    if (!pageCell.label.isEmpty() && pageCell.label.at(0) != QLatin1Char(' '))
        state += KeyIDAmount;
    if (NotRecommended(cell, pageCell.tag, numPins, safetyFactor))
        state += NotRecommendedAmount;
    return state;
}

std::array<int, CellCount> ComputeCellStates(int selected, const PageCells& cells, int numPins, double safetyFactor) {
    std::array<int, CellCount> states = BaseStates(selected);
    for (int cell = 0; cell < CellCount; ++cell)
        states[static_cast<size_t>(cell)] =
            CompletedState(cell, states[static_cast<size_t>(cell)], cells[cell], numPins, safetyFactor);
    return states;
}

bool NeedsSafetyWarning(const QString& tag, int numPins, const QString& keyIDText) {
    // Only the character right after the first numPins cuts is checked; a tag too short to have
    // one never warns.
    if (numPins < 0 || numPins >= tag.size() || tag.at(numPins) != QLatin1Char('*'))
        return false;
    // Warns when the key ID is empty or begins with two blanks.
    return keyIDText.isEmpty() || keyIDText.startsWith(QLatin1String("  "));
}

QString IconNameOfState(int state) {
    if (state == EmptyCellState)
        return QStringLiteral("BlankKey");
    static const char* const bases[] = {"InactiveKey", "ActiveKey", "SubKey", "PreKey", "SubMaster"};
    // The units digit picks the base name and the tens digit the prefix; for example, state 32
    // gives "NRUsed" followed by the name at index 2.
    const int base = state % 10;
    const int tens = state / 10;
    // Negative states, unknown units digits and tens above 3 give an empty name.
    if (state < 0 || base > SubMasterState || tens > 3)
        return QString();
    static const char* const prefixes[] = {"", "Used", "NR", "NRUsed"};
    return QString::fromLatin1(prefixes[tens]) + QString::fromLatin1(bases[base]);
}
