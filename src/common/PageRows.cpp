#include "common/PageRows.h"

#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace {

using P = PatternsTable;

QString selectColumns() {
    return QStringLiteral("rowid, ") + PatternRowColumns();
}

// Appends the decoded rows of a select of selectColumns(), skipping row ids seen already.
void readRows(QSqlQuery& query, QSet<qint64>& seen, PageRowsRead& out) {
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
}

} // namespace

QString PatternRowColumns() {
    return QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9")
        .arg(P::PageNumber, P::Position, P::Cuts, P::Label, P::KeyWay, P::Description, P::Department, P::Serial,
             P::Master);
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
    return true;
}

PageRowsRead ReadPageRows(Database& db, int systemNumber, int page, const QString& decodedMasterKey, int numPins) {
    PageRowsRead out;
    const int shownPage = page == 0 ? 1 : page;
    QSet<qint64> seen;

    QSqlQuery pageRows = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                       .arg(selectColumns(), P::Table, P::SystemNumber, P::PageNumber),
                                   {systemNumber, shownPage});
    if (!pageRows.isActive()) {
        out.error = db.failureMessage(QStringLiteral("The key patterns cannot be read"));
        return out;
    }
    readRows(pageRows, seen, out);
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const PatternRow& a, const PatternRow& b) { return a.serial < b.serial; });

    // Encoding works character by character, so a key's encoded cuts are the prefix of every stored cut string that
    // begins with that key: a range on the indexed column finds them.
    const std::array<QString, LevelCount> levelKeys =
        LevelKeys(PageKeyOf(out.rows, shownPage), decodedMasterKey, numPins);
    for (QString key : levelKeys) {
        if (key.size() != numPins || !EncodeText(key))
            continue;
        QSqlQuery levelRows = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 >= ? AND %4 < ?")
                                            .arg(selectColumns(), P::Table, P::SystemNumber, P::Cuts),
                                        {systemNumber, key, key + QChar(0xDBFF) + QChar(0xDFFF)});
        if (!levelRows.isActive()) {
            out.error = db.failureMessage(QStringLiteral("The key patterns cannot be read"));
            return out;
        }
        readRows(levelRows, seen, out);
    }
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const PatternRow& a, const PatternRow& b) { return a.serial < b.serial; });

    using A = AllKeysTable;
    QSqlQuery dates = db.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %1 = ?")
                                    .arg(A::PageNumber, A::Position, A::CustomCuts, A::Table, A::SystemNumber),
                                {systemNumber, shownPage});
    if (!dates.isActive()) {
        out.error = db.failureMessage(QStringLiteral("The key patterns cannot be read"));
        return out;
    }
    while (dates.next())
        out.keyDates.push_back({dates.value(0).toInt(), dates.value(1).toInt(), dates.value(2).toString()});
    out.ok = true;
    return out;
}
