/*
 * Brand names and rows come from PinSizeTableService. Listing can drop empty names and names
 * opening with two blanks, then sorts the rest. Adding holds one transaction around the existence
 * check and the insert of a row whose pin sizes are single blanks, so a brand is never added twice
 * by two workstations at once.
 */
#include "design/LockBrands.h"

#include "design/PinSizeTable.h"
#include "platform/Database.h"

#include <algorithm>

QStringList LockBrandNames(Database& db, BrandListing listing) {
    QStringList names = PinSizeTableService::brandNames(db);
    if (listing == BrandListing::Offered) {
        names.erase(
            std::remove_if(names.begin(), names.end(),
                           [](const QString& name) { return name.isEmpty() || name.startsWith(QLatin1String("  ")); }),
            names.end());
    }
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
        // Names equal apart from case keep a fixed order by comparing code units: "ACME" sorts
        // before "Acme".
        return byLetters != 0 ? byLetters < 0 : a < b;
    });
    return names;
}

bool LockBrandExists(Database& db, const QString& brand) {
    return PinSizeTableService::sizesOf(db, brand).found;
}

BrandCheck AddLockBrandWhenNew(Database& db, const QString& brand, QString* error) {
    // Text of only blanks leaves without opening a transaction or touching the table.
    if (brand.trimmed().isEmpty())
        return BrandCheck::None;

    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return BrandCheck::Failed;
    };
    const auto fileFailed = [&] {
        return failed(db.failureMessage(QStringLiteral("The lock brand %1 could not be added").arg(brand)));
    };
    Transaction transaction(db);
    if (!transaction.started())
        return fileFailed();
    // An existing brand returns before anything is written or committed.
    if (LockBrandExists(db, brand))
        return BrandCheck::Known;

    // Each size a single blank: never set.
    PinSizeTable blank;
    // Every bottom and top size gets the same one-blank text.
    blank.bottom.fill(QStringLiteral(" "));
    blank.top.fill(QStringLiteral(" "));
    if (!PinSizeTableService::addRow(db, brand, blank) || !transaction.commit())
        return fileFailed();
    return BrandCheck::Added;
}
