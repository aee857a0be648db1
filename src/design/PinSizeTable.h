#pragma once

#include "design/PinStack.h"

#include <QString>
#include <QStringList>

class Database;

// A brand's pin sizes as the Manufacturer table holds them.
struct BrandPinSizes {
    bool found = false; // some row carries the brand's name
    int rows = 0;       // how many rows carry it
    PinSizeTable sizes; // empty texts when no row carries it
};

// What a save or a delete did. A refusal or a failure says why in `message`; nothing was written then.
struct PinSizeChange {
    bool done = false;
    bool added = false; // the save added the brand's row
    int rows = 0;       // rows written or deleted
    QString message;
};

// The pin sizes of the lock brands: one Manufacturer row per brand (the whole key-system file shares them), ten bottom
// and ten top sizes each, kept as the operator typed them (at most four characters, ".145"). Every window that shows
// or prints pinning asks here for a brand's sizes; the pin-size window edits them.
//
// Brand names are compared whole and case-insensitively: blanks count, so "Arrow " is another brand than "Arrow".
// Nothing keeps two rows from carrying the same name in different letter cases; they are one brand: a save writes
// them all and a delete removes them all.
class PinSizeTableService {
public:
    enum class Match { First, Last };

    static constexpr int SizeWidth = 4;

    // The names of every row, in table order, as stored.
    static QStringList brandNames(Database& keySystemDB);

    static bool sameBrand(const QString& a, const QString& b);

    // The sizes of the brand: those of its last row in table order (or its first one), or empty texts when no row
    // carries its name.
    static BrandPinSizes sizesOf(Database& keySystemDB, const QString& brand, Match which = Match::Last);

    // Writes the sizes, each cut to four characters, into every row of the brand in one transaction; a brand without
    // a row gets one. A name that is empty or only blanks is refused.
    static PinSizeChange save(Database& keySystemDB, const QString& brand, const PinSizeTable& sizes);

    // Adds one row for the brand with the sizes, each cut to four characters, within the caller's transaction; the
    // caller has made sure no row carries the brand yet. False with the reason in keySystemDB.lastError().
    static bool addRow(Database& keySystemDB, const QString& brand, const PinSizeTable& sizes);

    // Deletes every row of the brand.
    static PinSizeChange remove(Database& keySystemDB, const QString& brand);

    // The names of the key systems whose lock brand it is, in SystemID order.
    static QStringList systemsUsing(Database& keySystemDB, const QString& brand);
};
