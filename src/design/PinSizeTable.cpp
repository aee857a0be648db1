/*
 * Reads and writes the Manufacturer rows that hold each lock brand's twenty pin sizes, and finds
 * the key systems that use a brand. Every lookup reads the whole table in rowid order through
 * readRows and filters in code with sameBrand, so rows whose names differ only in letter case are
 * all treated as the one brand. save and remove open a Transaction, collect the brand's rowids,
 * update or delete each row by rowid, then commit. Any failed step returns before the commit, with
 * a message built by failed from the database's failure text.
 */
#include "design/PinSizeTable.h"

#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>
#include <vector>

namespace {

using M = ManufacturerTable;

struct BrandRow {
    qint64 rowId = 0;
    QString name;
    PinSizeTable sizes;
};

// The column names are Bottom0..Bottom9 and Top0..Top9, matching the indexes of PinSizeTable's two
// arrays.
QString bottomField(int pin) {
    return QStringLiteral("Bottom%1").arg(pin);
}

QString topField(int pin) {
    return QStringLiteral("Top%1").arg(pin);
}

// The order here fixes both the SELECT columns in readRows and the bound values in sizeValues: ten
// bottoms, then ten tops.
QStringList sizeFields() {
    QStringList fields;
    for (int pin = 0; pin < 10; ++pin)
        fields << bottomField(pin);
    for (int pin = 0; pin < 10; ++pin)
        fields << topField(pin);
    return fields;
}

// Every row in table order.
std::vector<BrandRow> readRows(Database& db) {
    std::vector<BrandRow> rows;
    QSqlQuery query = db.select(QStringLiteral("SELECT rowid, \"%1\", %2 FROM \"%3\" ORDER BY rowid")
                                    .arg(M::Name, sizeFields().join(QLatin1Char(',')), M::Table));
    // Result columns: 0 is rowid, 1 the name, 2..11 Bottom0..Bottom9 and 12..21 Top0..Top9, as
    // built by sizeFields.
    while (query.next()) {
        BrandRow row;
        row.rowId = query.value(0).toLongLong();
        row.name = query.value(1).toString();
        for (int pin = 0; pin < 10; ++pin) {
            row.sizes.bottom[static_cast<size_t>(pin)] = query.value(2 + pin).toString();
            row.sizes.top[static_cast<size_t>(pin)] = query.value(12 + pin).toString();
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<qint64> rowsOfBrand(Database& db, const QString& brand) {
    std::vector<qint64> ids;
    for (const BrandRow& row : readRows(db)) {
        if (PinSizeTableService::sameBrand(row.name, brand))
            ids.push_back(row.rowId);
    }
    return ids;
}

// The twenty sizes in field order, each cut to the width of a size box.
QVariantList sizeValues(const PinSizeTable& sizes) {
    QVariantList values;
    for (const QString& size : sizes.bottom)
        values << LeftWhole(size, PinSizeTableService::SizeWidth);
    for (const QString& size : sizes.top)
        values << LeftWhole(size, PinSizeTableService::SizeWidth);
    return values;
}

// Example: what "saved" and brand "Arrow" give the text "The pin sizes of Arrow could not be
// saved", which is handed to the database's failureMessage.
QString failed(const QString& what, const QString& brand, const Database& db) {
    return db.failureMessage(QStringLiteral("The pin sizes of %1 could not be %2").arg(brand, what));
}

} // namespace

QStringList PinSizeTableService::brandNames(Database& keySystemDB) {
    QStringList names;
    for (const BrandRow& row : readRows(keySystemDB))
        names << row.name;
    return names;
}

bool PinSizeTableService::sameBrand(const QString& a, const QString& b) {
    return a.toUpper() == b.toUpper();
}

// Every matching row is counted. With Match::Last each match overwrites sizes; with Match::First
// only the first match is kept. Example: rows "Arrow" then "ARROW" give rows = 2 and the sizes of
// "ARROW" for Last, those of "Arrow" for First.
BrandPinSizes PinSizeTableService::sizesOf(Database& keySystemDB, const QString& brand, Match which) {
    BrandPinSizes result;
    for (const BrandRow& row : readRows(keySystemDB)) {
        if (!sameBrand(row.name, brand))
            continue;
        ++result.rows;
        if (!result.found || which == Match::Last)
            result.sizes = row.sizes;
        result.found = true;
    }
    return result;
}

PinSizeChange PinSizeTableService::save(Database& keySystemDB, const QString& brand, const PinSizeTable& sizes) {
    PinSizeChange change;
    // Checked before the transaction starts, so a blank name touches nothing.
    if (brand.trimmed().isEmpty()) {
        change.message = QStringLiteral("Enter the Lock Brand before saving its pin sizes.");
        return change;
    }
    Transaction transaction(keySystemDB);
    if (!transaction.started()) {
        change.message = failed(QStringLiteral("saved"), brand, keySystemDB);
        return change;
    }
    // The rowids are read inside the transaction, so the rows written are the ones present once it
    // has begun.
    const std::vector<qint64> ids = rowsOfBrand(keySystemDB, brand);
    if (ids.empty()) {
        if (!addRow(keySystemDB, brand, sizes)) {
            change.message = failed(QStringLiteral("saved"), brand, keySystemDB);
            return change;
        }
        change.added = true;
        change.rows = 1;
    } else {
        // One UPDATE with twenty "?" placeholders for the sizes and a last one for the rowid; each
        // execution binds the twenty sizes followed by the id.
        QStringList assignments;
        for (const QString& field : sizeFields())
            assignments << QStringLiteral("\"%1\" = ?").arg(field);
        const QString sql =
            QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(M::Table, assignments.join(QLatin1Char(',')));
        for (qint64 id : ids) {
            QVariantList values = sizeValues(sizes);
            values << id;
            if (!keySystemDB.exec(sql, values)) {
                change.message = failed(QStringLiteral("saved"), brand, keySystemDB);
                return change;
            }
        }
        change.rows = int(ids.size());
    }
    // A failed commit clears added and rows, so the result reports nothing written, as for the
    // other failures.
    if (!transaction.commit()) {
        change.message = failed(QStringLiteral("saved"), brand, keySystemDB);
        change.added = false;
        change.rows = 0;
        return change;
    }
    change.done = true;
    return change;
}

bool PinSizeTableService::addRow(Database& keySystemDB, const QString& brand, const PinSizeTable& sizes) {
    QVariantList values{brand};
    values << sizeValues(sizes);
    return keySystemDB.exec(
        Database::insertStatement(QStringLiteral("\"%1\"").arg(M::Table), QStringList{M::Name} + sizeFields()), values);
}

// Unlike save, the name is not checked for blanks here; an empty brand matches only rows whose
// name is empty.
PinSizeChange PinSizeTableService::remove(Database& keySystemDB, const QString& brand) {
    PinSizeChange change;
    Transaction transaction(keySystemDB);
    if (!transaction.started()) {
        change.message = failed(QStringLiteral("deleted"), brand, keySystemDB);
        return change;
    }
    const std::vector<qint64> ids = rowsOfBrand(keySystemDB, brand);
    // Returns without committing, and rows stays 0.
    if (ids.empty()) {
        change.message = QStringLiteral("No pin sizes are stored for %1.").arg(brand);
        return change;
    }
    const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(M::Table);
    for (qint64 id : ids) {
        if (!keySystemDB.exec(sql, {id})) {
            change.message = failed(QStringLiteral("deleted"), brand, keySystemDB);
            return change;
        }
    }
    if (!transaction.commit()) {
        change.message = failed(QStringLiteral("deleted"), brand, keySystemDB);
        return change;
    }
    change.rows = int(ids.size());
    change.done = true;
    return change;
}

// Every KeySystem row is read in SystemID order and filtered here with sameBrand, so the brand
// matches regardless of letter case.
QStringList PinSizeTableService::systemsUsing(Database& keySystemDB, const QString& brand) {
    using K = KeySystemTable;
    QStringList names;
    QSqlQuery query = keySystemDB.select(QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" ORDER BY \"%4\"")
                                             .arg(K::SystemName, K::LockBrand, K::Table, K::SystemID));
    while (query.next()) {
        if (sameBrand(query.value(1).toString(), brand))
            names << query.value(0).toString();
    }
    return names;
}
