#include "reports/KeyIssueChartRows.h"

#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

constexpr QChar ReplacementCharacter{0xFFFD};

// The key IDs or holder IDs a select is to find, as a JSON array for json_each(); with `emptyAsMissing`, an empty text
// also finds a missing value, as a missing value reads as empty text. No value, which finds every row of the system,
// when a text holds a replacement character: it may stand for stored bytes that are not valid UTF-8, which only the
// texts as read find, not the stored bytes.
QVariant listedTexts(const QSet<QString>& texts, bool emptyAsMissing = false) {
    QJsonArray list;
    for (const QString& text : texts) {
        if (text.contains(ReplacementCharacter))
            return {};
        list.append(text);
        if (emptyAsMissing && text.isEmpty())
            list.append(QJsonValue::Null);
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// The listed keys' rows are looked up key by key while the keys are at most this share of the system's keys; more are
// read with the whole system's rows, one scan being quicker than that many lookups.
constexpr int LookedUpShare = 4; // a quarter

// The number of the system's key rows; -1 when the file cannot be read.
int keyRowsOf(Database& db, int systemNumber) {
    Database::Rows rows;
    if (!db.selectRows(QStringLiteral("SELECT count(*) FROM %1 WHERE SystemNumber = ?").arg(PatternsTable::Table),
                       {systemNumber}, rows) ||
        rows.values.size() != 1)
        return -1;
    return rows.values.first().first().toInt();
}

// How a row's column finds a listed text: a key ID stored with any number of trailing blanks finds the key ID without
// them (looked up on the column's index as the range of texts that begin with the key ID followed by blanks); a holder
// ID finds its very text.
enum class Find { KeyID, Exact };

// The named columns of the system's rows of `table` whose `column` finds one of `listed`, or of every row of the
// system when `listed` holds no value; in the order of `orderBy`, a list of columns.
bool selectListed(Database& db, std::initializer_list<QLatin1String> columns, QLatin1String table, QLatin1String column,
                  Find find, const QVariant& listed, const QStringList& orderBy, int systemNumber,
                  Database::Rows& rows) {
    QStringList names;
    for (QLatin1String name : columns)
        names << QStringLiteral("t.") + name;
    QStringList order;
    for (const QString& name : orderBy)
        order << QStringLiteral("t.") + name;
    const QString select = QStringLiteral("SELECT %1 FROM ").arg(names.join(QStringLiteral(", ")));
    const QString ordered = QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (listed.isNull())
        return db.selectRows(select + QStringLiteral("%1 AS t WHERE t.SystemNumber = ?1").arg(table) + ordered,
                             {systemNumber}, rows);
    const QString found =
        find == Find::KeyID
            ? QStringLiteral("t.%1 >= k.id AND t.%1 < k.id || ' ' || char(1114111) AND rtrim(t.%1, ' ') = k.id")
                  .arg(column)
            : QStringLiteral("t.%1 IS k.id").arg(column);
    // The listed texts lead, so that each is looked up on the column's index.
    return db.selectRows(select +
                             QStringLiteral("(SELECT DISTINCT value AS id FROM json_each(?2)) AS k CROSS JOIN %1 AS t "
                                            "ON t.SystemNumber = ?1 AND %2")
                                 .arg(table, found) +
                             ordered,
                         {systemNumber, listed}, rows);
}

} // namespace

bool ReadKeyIssueChartRows(SharedState& shared, KeyIssueChartInput& chart, QString* error) {
    if (!shared.KeySystemDB) {
        *error = QStringLiteral("No key-system file is open.");
        return false;
    }
    Database& db = *shared.KeySystemDB;
    const int system = shared.CurrentSystemID;
    const auto failed = [&] {
        *error = db.lastError();
        return false;
    };
    QSet<QString> entries;
    for (const QString& entry : chart.entries)
        entries.insert(TrimTrailingBlanks(entry));
    const int keyRows = keyRowsOf(db, system);
    if (keyRows < 0)
        return failed();
    const bool lookedUp = entries.size() * LookedUpShare <= keyRows;
    const QVariant keys = lookedUp ? listedTexts(entries) : QVariant();

    using P = PatternsTable;
    Database::Rows rows;
    if (!selectListed(db, {P::Label, P::Description, P::Department}, P::Table, P::Label, Find::KeyID, keys,
                      {P::Serial, QStringLiteral("rowid")}, system, rows))
        return failed();
    chart.keys.clear();
    for (const QVector<QVariant>& values : rows.values) {
        PatternRow row;
        row.label = values[0].toString();
        row.description = values[1].toString();
        row.department = values[2].toString();
        chart.keys.push_back(std::move(row));
    }

    using U = UsertoUnitTable;
    if (!selectListed(db, {U::KeyID, U::UnitID, U::UserID, U::KeyUsersID}, U::Table, U::KeyID, Find::KeyID, keys,
                      {U::UnitID, QStringLiteral("rowid")}, system, rows))
        return failed();
    chart.issued.clear();
    QSet<QString> holders;
    for (const QVector<QVariant>& values : rows.values) {
        chart.issued.push_back({values[0].toString(), values[1].toString(), values[2].toString(), values[3]});
        holders.insert(chart.issued.back().userID);
    }

    using K = KeyUnitTable;
    if (!selectListed(db, {K::KeyID, K::UnitID}, K::Table, K::KeyID, Find::KeyID, keys,
                      {K::UnitIDNumber, QStringLiteral("rowid")}, system, rows))
        return failed();
    chart.units.clear();
    for (const QVector<QVariant>& values : rows.values)
        chart.units.push_back({values[0].toString(), values[1].toString()});

    using H = KeyUsersTable;
    if (!selectListed(db, {H::UserIDNumber, H::Lastname, H::Firstname, H::Department}, H::Table, H::UserIDNumber,
                      Find::Exact, keys.isNull() ? QVariant() : listedTexts(holders, true), {QStringLiteral("rowid")},
                      system, rows))
        return failed();
    chart.keyUsers.clear();
    for (const QVector<QVariant>& values : rows.values)
        chart.keyUsers.push_back(ShownKeyUser(values));

    return ReopenChartSlots(shared, error);
}
