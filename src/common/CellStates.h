#pragma once

#include "common/PageCellModel.h"

#include <QString>
#include <array>
#include <vector>

// What a selection on the page shows: which cells the selected cell opens, which masters stand above it and which
// masters it holds, the hierarchy rows beside the page, and the state code (and so the icon) of every cell.

// Base states of a cell relative to the selection; a state code adds the key-ID and not-recommended amounts.
constexpr int UnrelatedState = 0;
constexpr int SelectedState = 1;
constexpr int SubKeyState = 2;    // opened by the selected master
constexpr int PreMasterState = 3; // a master above the selection
constexpr int SubMasterState = 4; // a master below the selected master
constexpr int KeyIDAmount = 10;
constexpr int NotRecommendedAmount = 20;
constexpr int EmptyCellState = 15;

struct RelatedCells {
    std::vector<int> subKeys;      // + 2
    std::vector<int> mastersAbove; // + 3
    std::vector<int> subMasters;   // + 4
};
// The cells related to the selected cell 0..108 (none for another number); the selected cell itself is not among
// them and no cell is named twice.
RelatedCells RelatedCellsOf(int selected);

// The level label highlighted (red and bold) for the kind of the selected cell.
enum class HierarchyLabel { None, Block, Line, Area, Column, Page, Base, Group, System, Grand };

// One of the block, line, area and column rows: the key ID and description of a cell, "N/A" in both labels, or
// "All for this Page" with "N/A".
struct HierarchyRow {
    enum class Kind { Cell, NotApplicable, AllForThisPage };
    Kind kind = Kind::NotApplicable;
    int cell = -1;

    bool operator==(const HierarchyRow& other) const { return kind == other.kind && cell == other.cell; }
};

struct Hierarchy {
    HierarchyRow block;
    HierarchyRow line;
    HierarchyRow area;
    HierarchyRow column;
    HierarchyLabel highlighted = HierarchyLabel::None;
};
Hierarchy HierarchyOf(int selected);

struct HierarchyTexts {
    QString id;
    QString description;
};
// The texts of a hierarchy row's ID and description labels: a cell's stored key ID and description as they are.
HierarchyTexts TextsOfRow(const HierarchyRow& row, const PageCells& cells);

// The base states of all cells: 1 for the selected cell, 2, 3 or 4 for the related ones, 0 for the rest.
std::array<int, CellCount> BaseStates(int selected);

// The not-recommended flag of a cell: its cut string holds "*", or, for the levels 104..108, two adjacent cuts
// differ by more than the safety factor. An empty cell never has it.
bool NotRecommended(int cell, const QString& tag, int numPins, double safetyFactor);

// The final code of a cell from its base state: 15 for an empty cell, otherwise the base state plus 10 when the key
// has a key ID (its label does not begin with a blank) plus 20 once when it is not recommended.
int CompletedState(int cell, int baseState, const PageCell& pageCell, int numPins, double safetyFactor);

// Every cell's state code for a selection on the shown page.
std::array<int, CellCount> ComputeCellStates(int selected, const PageCells& cells, int numPins, double safetyFactor);

// Whether selecting the cell warns that its pattern breaks the safety factor: its mark (the character after the n
// cuts) is "*" and the key-ID box is empty or begins with two blanks.
bool NeedsSafetyWarning(const QString& tag, int numPins, const QString& keyIDText);

// The name of the icon set of a state code ("InactiveKey", "NRUsedPreKey", "BlankKey"...); empty for other numbers.
QString IconNameOfState(int state);
