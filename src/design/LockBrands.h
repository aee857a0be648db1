#pragma once

#include <QString>
#include <QStringList>

class Database;

// The lock brands of the Manufacturer table, as the new-system window lists and adds them. A brand is one name; two
// names are the same brand by PinSizeTableService::sameBrand (equal once both are upper-cased: blanks count, a prefix
// is not a match).

// Which names the brand list offers.
enum class BrandListing {
    Offered, // neither empty nor beginning with two blanks (such rows are kept out of the list a new system offers)
    Every,   // every name of the table
};

// The brand names of the table, sorted without regard to letter case.
QStringList LockBrandNames(Database& keySystemDB, BrandListing listing);

bool LockBrandExists(Database& keySystemDB, const QString& brand);

enum class BrandCheck {
    Known, // a row of that brand exists
    Added, // a row was added with a blank for each of the twenty pin sizes
    None,  // the text names no brand (empty or only blanks): nothing is added
    Failed // the row could not be written; the error is the message to show
};

// Adds the brand with blank pin sizes when the table has no row of that brand. The check and the addition run in one
// transaction, so two workstations typing the same new brand add one row.
BrandCheck AddLockBrandWhenNew(Database& keySystemDB, const QString& brand, QString* error = nullptr);
