/*
 * Reads from the key-system file only the Patterns rows a page change needs, plus the AllKeys
 * dates of the shown page, and turns each stored row into a PatternRow. ReadPageRows first selects
 * the page's own rows and sorts them by Serial to find the page key. It then derives the level
 * keys from that key and selects every row whose cuts begin with one of them. readRows runs each
 * select and shares one set of row ids across all of them, so a row met twice is kept once.
 * PatternRowFromValues and PatternRowFromQuery read one row from the same column layout, with the
 * row id before it at index 0.
 */
#include "common/PageRows.h"

#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace {

using P = PatternsTable;

// The rowid comes first so readRows can drop duplicates; the pattern columns then start at index
// 1, the `first` passed to the row readers.
QString selectColumns() {
    return QStringLiteral("rowid, ") + PatternRowColumns();
}

// Appends the decoded rows of a select of selectColumns(), skipping row ids seen already. The rows are read on the
// file's own connection, so that a text stored as bytes that are not valid UTF-8 shows as every window shows it (and
// as a save compares it); a select that cannot run so is read through Qt. False when the select fails.
bool readRows(Database& db, const QString& select, const QVariantList& values, QSet<qint64>& seen, PageRowsRead& out) {
    Database::Rows rows;
    // The file's own connection is tried first; only when it cannot run the select is the same
    // select run through Qt, with the same duplicate and decode handling.
    if (db.selectRows(select, values, rows)) {
        for (const QVector<QVariant>& values : std::as_const(rows.values)) {
            const qint64 rowId = values[0].toLongLong();
            // A row id is marked seen before its cuts are decoded, so an undecodable row met by
            // two selects is counted once.
            if (seen.contains(rowId))
                continue;
            seen.insert(rowId);
            PatternRow row;
            if (!PatternRowFromValues(values, 1, row)) {
                ++out.undecodable;
                continue;
            }
            out.rows.push_back(std::move(row));
        }
        return true;
    }
    QSqlQuery query = db.select(select, values);
    if (!query.isActive())
        return false;
    while (query.next()) {
        const qint64 rowId = query.value(0).toLongLong();
        if (seen.contains(rowId))
            continue;
        seen.insert(rowId);
        PatternRow row;
        if (!PatternRowFromQuery(query, 1, row)) {
            ++out.undecodable;
            continue;
        }
        out.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

QString PatternRowColumns() {
    return QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9")
        .arg(P::PageNumber, P::Position, P::Cuts, P::Label, P::KeyWay, P::Description, P::Department, P::Serial,
             P::Master);
}

bool PatternRowFromValues(const QVector<QVariant>& values, int first, PatternRow& row) {
    // The cuts are decoded before anything else is read: on failure the row holds only the
    // undecoded cuts and the caller drops it.
    row.cuts = values[first + 2].toString();
    if (!DecodeText(row.cuts))
        return false;
    row.page = values[first].toInt();
    row.position = values[first + 1].toInt();
    row.label = values[first + 3].toString();
    row.keyWay = values[first + 4].toString();
    row.description = values[first + 5].toString();
    row.department = values[first + 6].toString();
    row.serial = values[first + 7].toDouble();
    row.master = values[first + 8].toInt() != 0;
    // Department (index 6) comes before description (index 5) because KeyRecordShown lists
    // department first; the raw variants are kept so a save can compare them with the file.
    row.asRead = {values[first + 3], values[first + 4], values[first + 6], values[first + 5], true};
    return true;
}

bool PatternRowFromQuery(const QSqlQuery& query, int first, PatternRow& row) {
    row.cuts = query.value(first + 2).toString();
    if (!DecodeText(row.cuts))
        return false;
    row.page = query.value(first).toInt();
    row.position = query.value(first + 1).toInt();
    row.label = query.value(first + 3).toString();
    row.keyWay = query.value(first + 4).toString();
    row.description = query.value(first + 5).toString();
    row.department = query.value(first + 6).toString();
    row.serial = query.value(first + 7).toDouble();
    row.master = query.value(first + 8).toInt() != 0;
    row.asRead = {query.value(first + 3), query.value(first + 4), query.value(first + 6), query.value(first + 5), true};
    return true;
}

PageRowsRead ReadPageRows(Database& db, int systemNumber, int page, const QString& decodedMasterKey, int numPins) {
    PageRowsRead out;
    // Page 0 reads page 1, the page PlacePage shows for it.
    const int shownPage = page == 0 ? 1 : page;
    QSet<qint64> seen;

    if (!readRows(db,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                      .arg(selectColumns(), P::Table, P::SystemNumber, P::PageNumber),
                  {systemNumber, shownPage}, seen, out)) {
        out.error = db.failureMessage(QStringLiteral("The key patterns cannot be read"));
        return out;
    }
    // PageKeyOf takes the last row at position 0 in Serial order, so the page's rows must be
    // sorted before the level keys are derived.
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const PatternRow& a, const PatternRow& b) { return a.serial < b.serial; });

    // Encoding works character by character, so a key's encoded cuts are the prefix of every stored cut string that
    // begins with that key: a range on the indexed column finds them.
    const std::array<QString, LevelCount> levelKeys =
        LevelKeys(PageKeyOf(out.rows, shownPage), decodedMasterKey, numPins);
    for (QString key : levelKeys) {
        // An empty level, or one cut short by an empty page key, has fewer than numPins cuts and
        // is skipped, as is a key that does not encode.
        if (key.size() != numPins || !EncodeText(key))
            continue;
        // The upper bound is the key followed by U+10FFFF (written as its surrogate pair), the
        // highest code point, so the range holds the stored cuts that begin with the encoded key;
        // rows of the page already read are skipped by row id.
        if (!readRows(db,
                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 >= ? AND %4 < ?")
                          .arg(selectColumns(), P::Table, P::SystemNumber, P::Cuts),
                      {systemNumber, key, key + QChar(0xDBFF) + QChar(0xDFFF)}, seen, out)) {
            out.error = db.failureMessage(QStringLiteral("The key patterns cannot be read"));
            return out;
        }
    }
    // The level rows were appended after the page's rows, so everything is sorted again; the
    // stable sort keeps read order among equal serials, which decides which row PlacePage lets
    // overwrite another.
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const PatternRow& a, const PatternRow& b) { return a.serial < b.serial; });

    using A = AllKeysTable;
    // %1 is the AllKeys page column, used both as the first selected column and in the page
    // condition, so only the shown page's dates are read.
    QSqlQuery dates = db.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %1 = ?")
                                    .arg(A::PageNumber, A::Position, A::CustomCuts, A::Table, A::SystemNumber),
                                {systemNumber, shownPage});
    // Any failed select ends the read with ok left false; rows read so far stay in out.
    if (!dates.isActive()) {
        out.error = db.failureMessage(QStringLiteral("The key patterns cannot be read"));
        return out;
    }
    while (dates.next())
        out.keyDates.push_back({dates.value(0).toInt(), dates.value(1).toInt(), dates.value(2).toString()});
    out.ok = true;
    return out;
}
