#include "design/LockBrands.h"

#include "common/TableNames.h"
#include "platform/Database.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

using M = ManufacturerTable;

QStringList allNames(Database& db) {
    QStringList names;
    QSqlQuery query = db.select(QStringLiteral("SELECT %1 FROM %2").arg(M::Name, M::Table));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

bool containsBrand(const QStringList& names, const QString& brand) {
    return std::any_of(names.cbegin(), names.cend(),
                       [&brand](const QString& name) { return SameLockBrand(name, brand); });
}

} // namespace

QStringList LockBrandNames(Database& db, BrandListing listing) {
    QStringList names = allNames(db);
    if (listing == BrandListing::Offered) {
        names.erase(
            std::remove_if(names.begin(), names.end(),
                           [](const QString& name) { return name.isEmpty() || name.startsWith(QLatin1String("  ")); }),
            names.end());
    }
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
        return byLetters != 0 ? byLetters < 0 : a < b;
    });
    return names;
}

bool SameLockBrand(const QString& a, const QString& b) {
    return a.toUpper() == b.toUpper();
}

bool LockBrandExists(Database& db, const QString& brand) {
    return containsBrand(allNames(db), brand);
}

BrandCheck AddLockBrandWhenNew(Database& db, const QString& brand, QString* error) {
    if (brand.trimmed().isEmpty())
        return BrandCheck::None;

    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return BrandCheck::Failed;
    };
    Transaction transaction(db);
    if (!transaction.started())
        return failed(db.lastError());
    if (LockBrandExists(db, brand))
        return BrandCheck::Known;

    const QStringList sizeFields = {M::Bottom0, M::Bottom1, M::Bottom2, M::Bottom3, M::Bottom4, M::Bottom5, M::Bottom6,
                                    M::Bottom7, M::Bottom8, M::Bottom9, M::Top0,    M::Top1,    M::Top2,    M::Top3,
                                    M::Top4,    M::Top5,    M::Top6,    M::Top7,    M::Top8,    M::Top9};
    QVariantList values{brand};
    for (int i = 0; i < sizeFields.size(); ++i)
        values << QStringLiteral(" ");
    const QString insert = Database::insertStatement(M::Table, QStringList{M::Name} + sizeFields);
    if (!db.exec(insert, values) || !transaction.commit())
        return failed(db.lastError());
    return BrandCheck::Added;
}
