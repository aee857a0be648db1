#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <array>

class Database;
class Recordset;
class RowAsShown;

// The legend of the map target colours: one text of at most 50 characters per colour, kept for a key system in one row
// of table Activity. The legend window reads the system's rows into a set of rows when it opens, and saves over the
// first of them as it read it.
namespace MapLegendStore {

constexpr int Colours = 8;
using Texts = std::array<QString, Colours>;

// The field of each colour, top to bottom.
const std::array<QLatin1String, Colours>& Fields();

// Opens `legend` on the system's legend rows.
bool Open(Database& db, int system, Recordset& legend);
// What the window does when it opens: under the write lock, the system's legend rows as the file holds them, a
// missing row added (a blank in each text) and any further row removed, while the system is still in the file. False
// when nothing could be written, with why in `error` (DeletedSystemMessage for a system deleted meanwhile).
bool EnsureRow(Database& db, int system, Recordset& legend, QString* error = nullptr);
// The texts of the first legend row, top to bottom; none without a row.
QStringList ShownTexts(Recordset& legend);

enum class SaveResult {
    Saved,
    NoRow,            // the window read no legend row: nothing to save over
    ChangedMeanwhile, // the row is no longer as the window read it; `legend` now holds the file's rows
    SystemDeleted, // the key system the window read is gone (perhaps another made under its number): nothing read again
    Failed,        // the file refused; the message says why
};
// The legend window's Save: the texts are written over the first row of `legend` as the window read it, in one
// transaction, only while the file holds that row byte for byte as read (a text stored with a broken character and
// not retyped keeps its bytes) and still holds the key system the window read when it opened (`system`,
// SystemAsShown): a blank legend of another system made under a deleted one's number reads the same as a blank one
// the window read. `message`: ChangedMeanwhileMessage naming the legend, DeletedSystemMessage, or the file's reason.
SaveResult Save(Database& db, Recordset& legend, const RowAsShown& system, const Texts& texts, QString* message);

} // namespace MapLegendStore
