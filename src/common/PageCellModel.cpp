/*
 * Builds the model of one shown page of key cells from Patterns and AllKeys rows. The readers copy
 * each recordset into plain rows and leave it on the row it was on. PlacePage finds, for each
 * cell, the last qualifying row in serial order and fills the cell from it. Cells take rows by
 * their page position; the level cells also take rows whose first cuts match keys derived from the
 * page key and the decoded master key. ShareCellValues then copies each cell's department, serial
 * and master flag into the shared state.
 */
#include "common/PageCellModel.h"

#include "common/DescriptionText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/NameForm.h"
#include "platform/Recordset.h"

#include <QStringView>

bool IsEmptyCellTag(const QString& tag) {
    return tag == EmptyCellTag;
}

CellRole RoleOfCell(int cell) {
    if (cell < 0 || cell >= CellCount)
        return CellRole::NoCell;
    // Within 0..79 every fifth cell (4, 9, 14...) is a block master and the rest are change keys;
    // 80..99 split the same way between area masters and line masters.
    if (cell < 80)
        return cell % 5 == 4 ? CellRole::BlockMaster : CellRole::ChangeKey;
    if (cell < 100)
        return cell % 5 == 4 ? CellRole::AreaMaster : CellRole::LineMaster;
    // Cells from 100 up to FirstLevelCell are column masters; the cells after that map onto the
    // five levels in the order page, base, group, system, grand.
    if (cell < FirstLevelCell)
        return CellRole::ColumnMaster;
    static constexpr CellRole levels[LevelCount] = {CellRole::PageMaster, CellRole::BaseMaster, CellRole::GroupMaster,
                                                    CellRole::SystemMaster, CellRole::GrandMaster};
    return levels[cell - FirstLevelCell];
}

bool CheckMaster(int row) {
    // Row 79 gives (79 + 1) % 5 == 0, so it is a master; every row from 80 on is a master.
    return row > 79 || (row + 1) % 5 == 0;
}

std::array<QString, 5> LevelKeys(const QString& pageKey, const QString& masterKey, int numPins) {
    std::array<QString, 5> keys;
    const int n = numPins;
    // With four pins only two level keys exist: the page key's first two cuts over the master key,
    // then the master key itself.
    if (n == 4) {
        keys[0] = pageKey.left(2) + masterKey.mid(2);
        keys[1] = masterKey;
    } else if (n >= 5 && n <= 7) {
        // Level j keeps n - 3 - j cuts of the page key and takes the master key's cuts from there on.
        for (int j = 0; j <= n - 4; ++j)
            keys[static_cast<size_t>(j)] = pageKey.left(n - 3 - j) + masterKey.mid(n - 3 - j);
        keys[static_cast<size_t>(n - 3)] = masterKey;
    }
    return keys;
}

QString PageKeyOf(const std::vector<PatternRow>& rowsInSerialOrder, int page) {
    // Scans from the end, so the last position-0 row of the page gives the page key; the result is
    // empty when the page has no such row.
    for (auto row = rowsInSerialOrder.rbegin(); row != rowsInSerialOrder.rend(); ++row)
        if (row->position == 0 && row->page == page)
            return row->cuts;
    return QString();
}

QString CellToolTip(const QString& keyID, const QString& tag, const QString& description, bool showCuts) {
    // The key ID as names are shown: a direction control stored in it would turn the whole tip around.
    QString tip = TrimTrailingBlanks(WithoutDirectionControls(keyID)) + QLatin1Char(' ');
    if (showCuts)
        tip += tag + QLatin1Char(' ');
    return tip + TrimTrailingBlanks(ShownDescription(description));
}

PageCells PlacePage(const std::vector<PatternRow>& rowsInSerialOrder, const std::vector<KeyDateRow>& keyDates,
                    int shownPage, const QString& decodedMasterKey, int numPins, bool showCuts) {
    PageCells result;
    // Page 0 is shown as page 1.
    result.page = shownPage == 0 ? 1 : shownPage;
    result.pageKey = PageKeyOf(rowsInSerialOrder, result.page);
    result.levelKeys = LevelKeys(result.pageKey, decodedMasterKey, numPins);

    const int n = numPins;
    // Only a level key of at least n cuts can match a key; the rest stay empty.
    int matchable[LevelCount];
    int matchableCount = 0;
    // When n is 0 or below, no level is matchable and the level cells fill only from placed rows.
    for (int level = 0; level < LevelCount; ++level)
        if (n > 0 && result.levelKeys[static_cast<size_t>(level)].size() >= n)
            matchable[matchableCount++] = level;

    // First find the row each cell shows (the last that qualifies), then fill each cell once.
    std::array<int, CellCount> shownRow;
    shownRow.fill(-1);
    const int rowCount = static_cast<int>(rowsInSerialOrder.size());
    for (int i = 0; i < rowCount; ++i) {
        const PatternRow& row = rowsInSerialOrder[static_cast<size_t>(i)];
        // Rows at FirstUnplacedPosition or beyond are neither placed on the page nor matched to a
        // level.
        if (row.position >= FirstUnplacedPosition)
            continue;
        // A row serves at most one level, the first matchable one whose first n cuts equal the
        // row's. Later rows override earlier ones, so the last matching row in serial order is
        // shown.
        if (matchableCount > 0 && row.cuts.size() >= n) {
            const QStringView key(row.cuts.constData(), n);
            for (int m = 0; m < matchableCount; ++m) {
                const int level = matchable[m];
                if (key == QStringView(result.levelKeys[static_cast<size_t>(level)]).left(n)) {
                    shownRow[static_cast<size_t>(FirstLevelCell + level)] = i;
                    break;
                }
            }
        }
        if (row.page == result.page && row.position >= 0 && row.position < CellCount)
            shownRow[static_cast<size_t>(row.position)] = i;
    }

    for (int index = 0; index < CellCount; ++index) {
        const int i = shownRow[static_cast<size_t>(index)];
        if (i < 0)
            continue;
        const PatternRow& row = rowsInSerialOrder[static_cast<size_t>(i)];
        PageCell& cell = result[index];
        // The tag holds the n cuts plus the one character after them, the mark that the safety
        // check reads.
        cell.tag = row.cuts.left(n + 1);
        cell.filled = true;
        cell.label = PadCut(row.label, CellLabelWidth);
        cell.keyWay = PadCut(row.keyWay, KeyWayWidth);
        cell.description = CellDescriptionText(row.description);
        cell.department = PadCut(row.department, DepartmentWidth);
        cell.serial = row.serial;
        cell.master = row.master;
        cell.asRead = row.asRead;
        // The tooltip uses the unpadded label and description from the row, not the padded cell
        // fields.
        cell.toolTip = CellToolTip(row.label, cell.tag, row.description, showCuts);
    }

    for (const KeyDateRow& keyDate : keyDates)
        if (keyDate.page == result.page && keyDate.position >= 0 && keyDate.position < CellCount)
            result[keyDate.position].date = keyDate.date;
    return result;
}

namespace {

// Puts the recordset back on the row it was on when the guard ends.
class KeepCurrentRow {
public:
    // Records the position at construction; the destructor restores it on every return path.
    explicit KeepCurrentRow(Recordset& rs) : m_rs(rs), m_row(rs.absolutePosition()) {}
    ~KeepCurrentRow() { m_rs.moveTo(m_row); }

private:
    Recordset& m_rs;
    int m_row;
};

} // namespace

std::vector<PatternRow> ReadPatternRows(Recordset& patterns, int* undecodable) {
    using P = PatternsTable;
    std::vector<PatternRow> rows;
    int skipped = 0;
    if (patterns.isOpen()) {
        // The loop below moves the recordset, so the guard puts it back on the caller's row.
        KeepCurrentRow keep(patterns);
        rows.reserve(static_cast<size_t>(patterns.recordCount()));
        for (patterns.moveFirst(); !patterns.eof(); patterns.moveNext()) {
            PatternRow row;
            row.cuts = patterns.text(P::Cuts);
            // A row whose cuts fail to decode is counted and skipped, and none of its other fields
            // are read.
            if (!DecodeText(row.cuts)) {
                ++skipped;
                continue;
            }
            row.page = patterns.integer(P::PageNumber);
            row.position = patterns.integer(P::Position);
            row.label = patterns.text(P::Label);
            row.keyWay = patterns.text(P::KeyWay);
            row.description = patterns.text(P::Description);
            row.department = patterns.text(P::Department);
            row.serial = patterns.number(P::Serial);
            row.master = patterns.boolean(P::Master);
            // Keeps the stored values as they were read, before any padding is applied to the
            // cell.
            row.asRead = {patterns.value(P::Label), patterns.value(P::KeyWay), patterns.value(P::Department),
                          patterns.value(P::Description), true};
            rows.push_back(std::move(row));
        }
    }
    // The counter pointer may be null, and then the count is simply dropped.
    if (undecodable)
        *undecodable = skipped;
    return rows;
}

std::vector<KeyDateRow> ReadKeyDateRows(Recordset& allKeys) {
    using A = AllKeysTable;
    std::vector<KeyDateRow> rows;
    if (!allKeys.isOpen())
        return rows;
    KeepCurrentRow keep(allKeys);
    rows.reserve(static_cast<size_t>(allKeys.recordCount()));
    for (allKeys.moveFirst(); !allKeys.eof(); allKeys.moveNext())
        rows.push_back({allKeys.integer(A::PageNumber), allKeys.integer(A::Position), allKeys.text(A::CustomCuts)});
    return rows;
}

void ShareCellValues(const PageCells& cells, SharedState& shared) {
    for (int index = 0; index < CellCount; ++index) {
        // Copies every cell, so cells left unfilled pass on their default values.
        shared.CellDepartment[static_cast<size_t>(index)] = cells[index].department;
        shared.CellSerial[static_cast<size_t>(index)] = cells[index].serial;
        shared.CellMaster[static_cast<size_t>(index)] = cells[index].master;
    }
}
