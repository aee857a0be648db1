#pragma once

#include "common/FixedWidthText.h"

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

class Recordset;
struct SharedState;

// A page of a key system has 109 cells. Columns c = 0..3 of rows r = 0..19 hold cells 20c + r: change keys, with a
// block master in every fifth row (r = 4, 9, 14, 19). Cells 80..99 are the line masters of rows 0..19, except 84,
// 89, 94 and 99, the area masters of the four block rows. 100..103 are the column masters, and 104..108 the page,
// base, group, system and grand masters above the page.
constexpr int CellCount = 109;
constexpr int FirstLevelCell = 104; // the page master; the levels run up to 108
constexpr int LevelCount = 5;
// Reserved Patterns positions, one row each per system; rows at 189 and above are never placed in a cell.
constexpr int AngleCutsPosition = 190;
constexpr int ControlKeyPosition = 200;
constexpr int FirstUnplacedPosition = 189;

// The cut string of a cell that holds no key, whatever the number of pins.
inline const QString EmptyCellTag = QStringLiteral("0000000 ");
bool IsEmptyCellTag(const QString& tag);

enum class CellRole {
    ChangeKey,
    BlockMaster,
    LineMaster,
    AreaMaster,
    ColumnMaster,
    PageMaster,
    BaseMaster,
    GroupMaster,
    SystemMaster,
    GrandMaster,
    NoCell, // not a cell number
};
CellRole RoleOfCell(int cell);

// True when the cell is a master slot: above 79, or one short of a multiple of 5 (45 of the 109 cells).
bool CheckMaster(int row);

// The keys of cells 104..108 (element 0 = cell 104), derived from the page key (the cuts of the page's cell 0) and
// the system master key. An empty text where the level has no key for that number of pins. From 5 pins up the
// page master keeps the first n - 3 cuts of the page key and each level above takes one more cut of the master key;
// the top level (cell 101 + n) is the master key. A 4-pin page master keeps two cuts of the page key. With an
// empty page key the levels below the top are shorter than n cuts and match no key.
std::array<QString, 5> LevelKeys(const QString& pageKey, const QString& masterKey, int numPins);

// The key fields of a Patterns row exactly as a window read them from the file (StoredValue: a text stored as bytes
// that are not valid UTF-8 is those bytes), so that a save of the key compares with the file byte for byte. A cell
// without a key ID is a row as read too: its blanks (or missing values) are what was shown.
struct KeyRecordShown {
    QVariant keyID; // the Label column
    QVariant keyWay;
    QVariant department;
    QVariant description;
    bool read = false; // false: nothing was read, and nothing can be saved onto it
};

// One Patterns row of the system, with its cuts already decoded.
struct PatternRow {
    int page = 0;
    int position = 0;
    QString cuts; // decoded: one digit per pin and the mark ("*" when the pattern breaks the safety factor)
    QString label;
    QString keyWay;
    QString description;
    QString department;
    double serial = 0;
    bool master = false;
    KeyRecordShown asRead; // label, keyway, department and description as read
};

// One AllKeys row: the date its key ID was given (CustomCuts), by page and position.
struct KeyDateRow {
    int page = 0;
    int position = 0;
    QString date;
};

// What the page view keeps for one cell of the shown page.
struct PageCell {
    QString tag = EmptyCellTag;                         // the first n + 1 characters of the decoded cuts
    QString toolTip;                                    // key ID, cuts (for a reader of pinning), description
    QString label = Blanks(CellLabelWidth);             // key ID, 20 characters
    QString keyWay = Blanks(KeyWayWidth);               // 8 characters
    QString description = Blanks(CellDescriptionWidth); // 250 characters or more (CellDescriptionText)
    QString department = Blanks(DepartmentWidth);       // 34 characters
    double serial = 0;
    bool master = false;
    QString date;          // the date the key ID was given
    KeyRecordShown asRead; // the key fields of the row shown, as read
    // A row of the system fills the cell. The key of cuts 0000000 with a blank mark reads like the empty-cell
    // marker; this tells it apart.
    bool filled = false;

    bool isEmpty() const { return !filled && IsEmptyCellTag(tag); }
};

struct PageCells {
    int page = 1;    // the page shown (a requested page 0 shows page 1)
    QString pageKey; // decoded cuts of the page's cell 0, empty when the page has none
    std::array<QString, 5> levelKeys;
    std::array<PageCell, CellCount> cell;

    const PageCell& operator[](int index) const { return cell[static_cast<size_t>(index)]; }
    PageCell& operator[](int index) { return cell[static_cast<size_t>(index)]; }
};

// The page key of a page: the cuts of its last row (in the given Serial order) at position 0; empty when none.
QString PageKeyOf(const std::vector<PatternRow>& rowsInSerialOrder, int page);

// Places the system's rows on the shown page. Every cell starts empty. Each row, in Serial order, fills the first
// level cell 104..108 whose key has its first n cuts, and, when it lies on the shown page, the cell of its position;
// a later row overwrites an earlier one. Then the AllKeys rows of the page give the cells their dates.
PageCells PlacePage(const std::vector<PatternRow>& rowsInSerialOrder, const std::vector<KeyDateRow>& keyDates,
                    int shownPage, const QString& decodedMasterKey, int numPins, bool showCuts);

// The tooltip of a cell: key ID (as names are shown, without direction controls), a blank, the cut string and a blank
// (only when the user may read cuts), the description with its line breaks of any stored form as the description box
// shows them (ShownDescription); key ID and description without trailing blanks.
QString CellToolTip(const QString& keyID, const QString& tag, const QString& description, bool showCuts);

// Reads the Patterns rows of a recordset from its first row, in its order, decoding the cuts. A row whose stored cuts
// do not decode cannot be shown truthfully: it is left out and counted in *undecodable. The current row is kept.
std::vector<PatternRow> ReadPatternRows(Recordset& patterns, int* undecodable = nullptr);
// Reads the AllKeys rows of a recordset (page, position, CustomCuts). The current row is kept.
std::vector<KeyDateRow> ReadKeyDateRows(Recordset& allKeys);

// Copies each cell's department, serial and master flag into the shared arrays that other windows read and edit.
void ShareCellValues(const PageCells& cells, SharedState& shared);
