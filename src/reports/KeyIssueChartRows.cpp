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

// The texts a select is to match, as a JSON array for json_each(). No value, which matches every row of the system,
// when a text holds a replacement character: it may stand for stored bytes that are not valid UTF-8, which only the
// texts as read match, not the stored bytes.
QVariant listedTexts(const QSet<QString>& texts) {
    QJsonArray list;
    for (const QString& text : texts) {
        if (text.contains(ReplacementCharacter))
            return {};
        list.append(text);
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// A column as the chart compares it: as text (a missing value as empty text), and for key IDs without trailing
// blanks.
QString asText(QLatin1String column) {
    return QStringLiteral("ifnull(CAST(%1 AS TEXT), '')").arg(column);
}
QString withoutTrailingBlanks(QLatin1String column) {
    return QStringLiteral("rtrim(%1, ' ')").arg(asText(column));
}

// The named columns of the system's rows of `table` whose `match` (an expression over a column, written here) is one
// of `listed`, or of every row of the system when `listed` holds no value.
bool selectListed(Database& db, std::initializer_list<QLatin1String> columns, QLatin1String table, const QString& match,
                  const QVariant& listed, const QString& orderBy, int systemNumber, Database::Rows& rows) {
    QStringList names;
    for (QLatin1String column : columns)
        names << QString(column);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE SystemNumber = ?1 AND (?2 IS NULL OR %3 IN "
                                       "(SELECT value FROM json_each(?2))) ORDER BY %4")
                            .arg(names.join(QStringLiteral(", ")), QString(table), match, orderBy);
    return db.selectRows(sql, {systemNumber, listed}, rows);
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
    const QVariant keys = listedTexts(entries);

    using P = PatternsTable;
    Database::Rows rows;
    if (!selectListed(db, {P::Label, P::Description, P::Department}, P::Table, withoutTrailingBlanks(P::Label), keys,
                      QStringLiteral("%1, rowid").arg(P::Serial), system, rows))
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
    if (!selectListed(db, {U::KeyID, U::UnitID, U::UserID, U::KeyUsersID}, U::Table, withoutTrailingBlanks(U::KeyID),
                      keys, QStringLiteral("%1, rowid").arg(U::UnitID), system, rows))
        return failed();
    chart.issued.clear();
    QSet<QString> holders;
    for (const QVector<QVariant>& values : rows.values) {
        chart.issued.push_back({values[0].toString(), values[1].toString(), values[2].toString(), values[3]});
        holders.insert(chart.issued.back().userID);
    }

    using K = KeyUnitTable;
    if (!selectListed(db, {K::KeyID, K::UnitID}, K::Table, withoutTrailingBlanks(K::KeyID), keys,
                      QStringLiteral("%1, rowid").arg(K::UnitIDNumber), system, rows))
        return failed();
    chart.units.clear();
    for (const QVector<QVariant>& values : rows.values)
        chart.units.push_back({values[0].toString(), values[1].toString()});

    using H = KeyUsersTable;
    if (!selectListed(db, {H::UserIDNumber, H::Lastname, H::Firstname, H::Department}, H::Table,
                      asText(H::UserIDNumber), listedTexts(holders), QStringLiteral("rowid"), system, rows))
        return failed();
    chart.keyUsers.clear();
    for (const QVector<QVariant>& values : rows.values)
        chart.keyUsers.push_back(
            {values[0].toString(), values[1].toString(), values[2].toString(), values[3].toString()});

    return ReopenChartSlots(shared, error);
}
