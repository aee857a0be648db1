#include "holders/KeyUnits.h"

#include "common/DataChanges.h"
#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "common/WriteChecks.h"
#include "holders/HolderLines.h"
#include "holders/KeyUserRecords.h"
#include "platform/Database.h"
#include "platform/StoredValue.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace KeyUnits {

namespace {

// Key IDs are stored blank-padded to 12 characters by every writer of these tables. A key's units are found by the
// key-ID index and then put in unit-number order ("+UnitIDNumber" keeps SQLite from walking the system's units in
// number order instead).
QString stored(const QString& keyID) {
    return KeyIDText(keyID);
}

// Whether the key already holds the unit `typed` in any state: the same unit text over 12 characters, or the same
// whole number.
bool keyHoldsUnit(const QStringList& units, const QString& typed) {
    const QString wanted = PadCut(typed, 12);
    const bool typedNumber = IsWholeNumberText(typed);
    for (const QString& unit : units) {
        const QString bare = BareUnit(unit);
        if (PadCut(unit, 12) == wanted || PadCut(bare, 12) == wanted)
            return true;
        if (typedNumber && IsWholeNumberText(bare) && bare.toDouble() == typed.toDouble())
            return true;
    }
    return false;
}

// The key's unit rows exactly as stored (StoredValue), in issue order: what a window lists and what an issue or an
// assignment compares with. False when they could not be read.
bool readUnitRows(Database& db, int system, const QString& keyID, QList<RowAsShown>& units) {
    const QString select =
        QStringLiteral("SELECT rowid, UnitIDNumber, UnitID, KeyID FROM KeyUnit WHERE SystemNumber = ? "
                       "AND KeyID = ? ORDER BY +UnitIDNumber, rowid");
    static const QStringList fields{QStringLiteral("rowid"), QStringLiteral("UnitIDNumber"), QStringLiteral("UnitID"),
                                    QStringLiteral("KeyID")};
    Database::Rows rows;
    if (!db.selectRows(select, {system, stored(keyID)}, rows)) {
        QSqlQuery q = db.select(select, {system, stored(keyID)});
        if (!q.isActive())
            return false;
        while (q.next())
            rows.values << QVector<QVariant>{q.value(0), q.value(1), q.value(2), q.value(3)};
        if (db.lastFault() != DataFault::None)
            return false;
    }
    units.reserve(rows.values.size());
    for (const QVector<QVariant>& row : std::as_const(rows.values))
        units << RowAsShown::fromRecord(fields, QVariantList(row.begin(), row.end()));
    return true;
}

// Whether two unit rows hold the same values, each of the same kind (stored bytes are not text).
bool sameUnitRow(const RowAsShown& a, const RowAsShown& b) {
    for (const QString& field : a.fields()) {
        const QVariant x = a.value(field);
        const QVariant y = b.value(field);
        if (x.typeId() != y.typeId() || x != y)
            return false;
    }
    return true;
}

// The unit rows of `units` that `other` does not hold as they are (matched by row number), as the units they name.
QStringList unitsNotIn(const QList<RowAsShown>& units, const QList<RowAsShown>& other) {
    QHash<qint64, const RowAsShown*> byRow;
    byRow.reserve(other.size());
    for (const RowAsShown& row : other)
        byRow.insert(row.value(QStringLiteral("rowid")).toLongLong(), &row);
    QStringList missing;
    for (const RowAsShown& row : units) {
        const RowAsShown* match = byRow.value(row.value(QStringLiteral("rowid")).toLongLong());
        if (!match || !sameUnitRow(row, *match))
            missing << row.text(QStringLiteral("UnitID"));
    }
    return missing;
}

// Of the units the window did not show, those that stop the issue: one that is the unit `first`, or one whose number
// a range skips.
QStringList unitsInTheWay(const QStringList& notShown, const QString& first, bool range, double from, double to) {
    QStringList inTheWay;
    for (const QString& unit : notShown) {
        const double number = LeadingNumber(unit);
        if (keyHoldsUnit({unit}, first) || (range && number >= from && number <= to && number == qint64(number)))
            inTheWay << unit;
    }
    return inTheWay;
}

// The leading numbers of the key's units, looked up once per unit of a range.
QSet<double> leadingNumbersOf(const QStringList& units) {
    QSet<double> numbers;
    numbers.reserve(units.size());
    for (const QString& unit : units)
        numbers.insert(LeadingNumber(unit));
    return numbers;
}

} // namespace

QList<IssuableKey> issuableKeys(Database& db, int system) {
    const QString select = QStringLiteral("SELECT Label, Description, Position FROM Patterns WHERE SystemNumber = ? "
                                          "AND Label <> '' AND Position < 150 ORDER BY PageNumber, Position");
    // Read on the file's own connection, a few times faster than through Qt for a system's thousands of keys.
    Database::Rows rows;
    QList<QVector<QVariant>> read;
    if (db.selectRows(select, {system}, rows)) {
        read = std::move(rows.values);
    } else {
        QSqlQuery q = db.select(select, {system});
        while (q.next())
            read << QVector<QVariant>{q.value(0), q.value(1), q.value(2)};
    }
    QList<IssuableKey> keys;
    keys.reserve(read.size());
    for (const QVector<QVariant>& row : std::as_const(read)) {
        const QString label = row[0].toString();
        if (label.isEmpty() || label.startsWith(QLatin1Char(' ')) || row[2].toInt() >= 150)
            continue;
        keys << IssuableKey{label, row[1].toString()};
    }
    return keys;
}

QStringList unitsOfKey(Database& db, int system, const QString& keyID) {
    QStringList units;
    QSqlQuery q = db.select(QStringLiteral("SELECT UnitID FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? "
                                           "ORDER BY +UnitIDNumber, rowid"),
                            {system, stored(keyID)});
    while (q.next())
        units << q.value(0).toString();
    return units;
}

namespace {

// Unit IDs as stored: texts, and bytes that are not valid UTF-8 (as read: StoredValue), each compared exactly with its
// own kind (no text is such bytes).
struct StoredUnitIDs {
    QSet<QString> texts;
    QSet<QByteArray> bytes;
    void insert(const QVariant& unit) {
        if (unit.typeId() == QMetaType::QByteArray)
            bytes.insert(unit.toByteArray());
        else
            texts.insert(unit.toString());
    }
    bool contains(const QVariant& unit) const {
        return unit.typeId() == QMetaType::QByteArray ? bytes.contains(unit.toByteArray())
                                                      : texts.contains(unit.toString());
    }
};

} // namespace

UnitLists unitListsOf(Database& db, int system, const QString& keyID) {
    UnitLists lists;
    // The held units by their stored bytes: a unit is held when an assignment holds exactly its unit ID, also one
    // stored with bytes that are not valid UTF-8 (which no text read of it tells from another such unit).
    StoredUnitIDs held;
    const QString heldSelect = QStringLiteral("SELECT UnitID FROM UsertoUnit WHERE SystemNumber = ? AND KeyID = ?");
    Database::Rows heldRows;
    // When the file does not tell which units are held (busy at another workstation), none is listed as free.
    const bool heldRead = db.selectRows(heldSelect, {system, stored(keyID)}, heldRows);
    for (const QVector<QVariant>& row : std::as_const(heldRows.values))
        held.insert(row.value(0));
    // The unit rows as stored, so that an issue or an assignment compares with what was listed byte for byte.
    readUnitRows(db, system, keyID, lists.rows);
    QList<std::pair<QString, qsizetype>> entries;
    for (qsizetype i = 0; i < lists.rows.size(); ++i) {
        const RowAsShown& row = lists.rows.at(i);
        const QString unit = row.text(QStringLiteral("UnitID"));
        lists.inIssueOrder << unit;
        if (heldRead && !unit.isEmpty() && !held.contains(row.value(QStringLiteral("UnitID"))))
            entries.append({unit, i});
    }
    for (const auto& [unit, row] :
         SortedByUnit(entries, [](const std::pair<QString, qsizetype>& e) { return e.first; })) {
        lists.unassigned << unit;
        lists.unassignedRows << row;
    }
    return lists;
}

QStringList unassignedUnits(Database& db, int system, const QString& keyID) {
    return unitListsOf(db, system, keyID).unassigned;
}

RowAsShown listedUnit(const UnitLists& lists, const QString& entry) {
    for (const RowAsShown& row : lists.rows) {
        if (row.text(QStringLiteral("UnitID")) == entry)
            return row;
    }
    return {};
}

qint64 NextUnitNumber(qint64 highest, int system) {
    const qint64 base = qint64(system) * 100000;
    return (highest < base ? highest + base : highest) + 1;
}

namespace {

// The units named in a changed-meanwhile message, the first ten named.
QString namedUnits(const QStringList& units) {
    constexpr int Named = 10;
    QStringList named = units.mid(0, Named);
    if (units.size() > Named)
        named << QStringLiteral("%1 more").arg(units.size() - Named);
    const QString list = named.size() == 1 ? named.first()
                                           : named.mid(0, named.size() - 1).join(QStringLiteral(", ")) +
                                                 QStringLiteral(" and ") + named.last();
    return QStringLiteral("unit%1 %2").arg(units.size() == 1 ? QString() : QStringLiteral("s"), list);
}

// What changed: units the window showed that are no longer stored as shown.
QString unitsChangedWhat(const QString& keyID, const QStringList& units) {
    return QStringLiteral("The unit list of %1 (%2 changed)").arg(KeyIDNamed(keyID), namedUnits(units));
}

// What changed: the units issued meanwhile, the first ten named.
QString unitsIssuedWhat(const QString& keyID, const QStringList& units) {
    return QStringLiteral("The unit list of %1 (%2 issued)").arg(KeyIDNamed(keyID), namedUnits(units));
}

} // namespace

QString UnitsIssuedMeanwhileMessage(const QString& keyID, const QStringList& units) {
    return ChangedMeanwhileMessage(unitsIssuedWhat(keyID, units));
}

IssueOutcome issue(Database& db, int system, const QString& keyID, const QString& first, const QString& last,
                   const QList<RowAsShown>& shownUnits) {
    IssueOutcome outcome;
    const auto failed = [&] {
        outcome.kind = IssueOutcome::Kind::Failed;
        outcome.error = db.failureMessage(QStringLiteral("The key units could not be issued"));
        return outcome;
    };
    if (first.isEmpty())
        return outcome;
    const bool range = !last.isEmpty();
    if (range && !IsWholeNumberText(first))
        return outcome;
    if (range) {
        const double from = first.toDouble();
        const double to = LeadingNumber(last);
        if (from > double(HighestUnitNumber) || to > double(HighestUnitNumber)) {
            outcome.kind = IssueOutcome::Kind::NumberTooHigh;
            return outcome;
        }
        if (to - from + 1 > double(MostUnitsAtOnce)) {
            outcome.kind = IssueOutcome::Kind::TooMany;
            return outcome;
        }
    }

    Transaction transaction(db);
    if (!transaction.started())
        return failed();
    WriteChecks checks(db, system);
    if (!checks.systemExists() || !checks.keyIDExists(keyID)) {
        if (!checks.refusedAsChanged(&outcome.error))
            return failed();
        outcome.kind = IssueOutcome::Kind::ChangedMeanwhile;
        return outcome;
    }
    const QVariant highestRead =
        db.scalar(QStringLiteral("SELECT max(UnitIDNumber) FROM KeyUnit WHERE SystemNumber = ?"), {system});
    if (db.lastFault() != DataFault::None)
        return failed();
    const qint64 highest = highestRead.toLongLong();
    QList<RowAsShown> unitRows;
    if (!readUnitRows(db, system, keyID, unitRows))
        return failed();
    QStringList units;
    units.reserve(unitRows.size());
    for (const RowAsShown& row : std::as_const(unitRows))
        units << row.text(QStringLiteral("UnitID"));
    {
        // A unit the window did not show (issued meanwhile), or one it showed that is no longer stored as shown
        // (changed, deleted, or deleted and issued anew), that stops the issue or lies in its range: the window shows
        // the key's units again before anything is issued around them.
        const double from = range ? first.toDouble() : 0;
        const double to = range ? LeadingNumber(last) : -1;
        const QStringList issued = unitsInTheWay(unitsNotIn(unitRows, shownUnits), first, range, from, to);
        const QStringList changed = unitsInTheWay(unitsNotIn(shownUnits, unitRows), first, range, from, to);
        if (!issued.isEmpty() || !changed.isEmpty()) {
            checks.stillHolds(false, ChangedRow::KeyUnits,
                              issued.isEmpty() ? unitsChangedWhat(keyID, changed) : unitsIssuedWhat(keyID, issued));
            checks.refusedAsChanged(&outcome.error);
            outcome.kind = IssueOutcome::Kind::ChangedMeanwhile;
            return outcome;
        }
    }
    if (keyHoldsUnit(units, first)) {
        outcome.kind = IssueOutcome::Kind::UnitExists;
        return outcome;
    }

    QStringList toAdd;
    if (!range) {
        toAdd << first;
    } else {
        const double from = first.toDouble();
        const double to = LeadingNumber(last);
        const QSet<double> held = leadingNumbersOf(units);
        for (double n = from; n <= to; n += 1) {
            if (!held.contains(n))
                toAdd << QString::number(qint64(n));
        }
    }
    qint64 number = highest;
    QSqlQuery insert(db.connection());
    insert.prepare(
        QStringLiteral("INSERT INTO KeyUnit (UnitIDNumber, UnitID, KeyID, SystemNumber) VALUES (?, ?, ?, ?)"));
    for (const QString& unit : std::as_const(toAdd)) {
        number = NextUnitNumber(number, system);
        insert.bindValue(0, number);
        insert.bindValue(1, unit);
        insert.bindValue(2, stored(keyID));
        insert.bindValue(3, system);
        if (!insert.exec()) {
            outcome.kind = IssueOutcome::Kind::Failed;
            outcome.error =
                Database::failureText(Database::faultOf(insert.lastError()), db.path(),
                                      QStringLiteral("The key units could not be issued"), insert.lastError().text());
            return outcome;
        }
    }
    if (!transaction.commit())
        return failed();
    DataChanges::changed(ChangedRow::KeyUnits, system);
    outcome.added = toAdd;
    outcome.kind = toAdd.isEmpty() ? IssueOutcome::Kind::NothingToIssue : IssueOutcome::Kind::Issued;
    return outcome;
}

namespace {

// The fields of a key user's row that make it the person the window showed: its row number, system, internal number,
// user ID and names, as read.
RowAsShown holderIdentity(const RowAsShown& holder) {
    QStringList fields;
    QVariantList values;
    for (const char* field : {"rowid", "SystemNumber", "UserID", "UserIDNumber", "Firstname", "Lastname"}) {
        const QString name = QLatin1String(field);
        if (holder.holds(name)) {
            fields << name;
            values << holder.value(name);
        }
    }
    return RowAsShown::fromRecord(fields, values);
}

} // namespace

AssignOutcome assign(Database& db, int system, const QString& keyID, const RowAsShown& listed,
                     const QVariant& userIDNumber, const QDate& today, QString* why, const RowAsShown& holder) {
    const QString entry = listed.text(QStringLiteral("UnitID"));
    const QString unit = WithoutReturnedSuffix(entry);
    // The unit as stored, without the suffix of a returned unit: bytes as read stay bytes.
    QVariant storedUnit = listed.value(QStringLiteral("UnitID"));
    if (storedUnit.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = storedUnit.toByteArray();
        const QByteArray suffix = ReturnedSuffix.toUtf8();
        storedUnit = bytes.endsWith(suffix) ? bytes.chopped(suffix.size()) : bytes;
    } else {
        storedUnit = unit;
    }
    Transaction transaction(db);
    if (!transaction.started())
        return AssignOutcome::Failed;
    WriteChecks checks(db, system);
    if (!checks.systemExists() || !checks.keyIDExists(keyID)) {
        return checks.refusedAsChanged(why) ? AssignOutcome::ChangedMeanwhile : AssignOutcome::Failed;
    }
    if (StoredValue::shownText(userIDNumber).isEmpty())
        return AssignOutcome::NoSuchUser;
    // The user the window showed, the unit entry it listed and its being unassigned: each must still hold.
    if (!checks.keyUserExists(userIDNumber))
        return checks.refusedAsChanged(why) ? AssignOutcome::NoSuchUser : AssignOutcome::Failed;
    if (!holder.isEmpty()) {
        // The person shown, by the row the window read: deleted (even with another user under the ID since), or
        // renamed meanwhile.
        if (!KeyUserRecords::stillStored(checks, holder, StoredValue::shownText(userIDNumber)))
            return checks.refusedAsChanged(why) ? AssignOutcome::NoSuchUser : AssignOutcome::Failed;
        QVariantList values;
        const QString asShown = holderIdentity(holder).condition(values);
        if (!checks.rowExists(QStringLiteral("SELECT 1 FROM KeyUsers WHERE %1 LIMIT 1").arg(asShown), values,
                              ChangedRow::KeyUsers, KeyUserNamed(userIDNumber)))
            return checks.refusedAsChanged(why) ? AssignOutcome::NoSuchUser : AssignOutcome::Failed;
    }
    const QVariant user = db.scalar(QStringLiteral("SELECT UserID FROM KeyUsers WHERE SystemNumber = ? AND %1 ORDER BY "
                                                   "rowid")
                                        .arg(StoredValue::sameAs(QStringLiteral("UserIDNumber"), userIDNumber)),
                                    {system, userIDNumber});
    if (!user.isValid())
        return AssignOutcome::Failed;
    // The unit's row as the list showed it.
    QVariantList unitValues{system, stored(keyID)};
    const QString asListed = listed.condition(unitValues);
    const QVariant unitRow = db.scalar(
        QStringLiteral("SELECT rowid FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? AND %1 LIMIT 1").arg(asListed),
        unitValues);
    if (!unitRow.isValid() && db.lastFault() != DataFault::None)
        return AssignOutcome::Failed;
    if (!checks.stillHolds(unitRow.isValid(), ChangedRow::KeyUnits,
                           QStringLiteral("Unit %1 of %2").arg(entry, KeyIDNamed(keyID))))
        return checks.refusedAsChanged(why) ? AssignOutcome::UnitGone : AssignOutcome::Failed;
    const QVariant held = db.scalar(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = ? AND "
                                                   "KeyID = ? AND %1")
                                        .arg(StoredValue::sameAs(QStringLiteral("UnitID"), storedUnit)),
                                    {system, stored(keyID), storedUnit});
    if (!held.isValid())
        return AssignOutcome::Failed;
    if (!checks.stillHolds(held.toInt() == 0, ChangedRow::KeyUnits,
                           QStringLiteral("Unit %1 of %2").arg(unit, KeyIDNamed(keyID))))
        return checks.refusedAsChanged(why) ? AssignOutcome::AlreadyHeld : AssignOutcome::Failed;
    const qint64 highest =
        db.scalar(QStringLiteral("SELECT max(UTUID) FROM UsertoUnit WHERE SystemNumber = ?"), {system}).toLongLong();
    // CAST keeps bytes read as bytes a text, as they were stored.
    const bool ok =
        db.exec(QStringLiteral("INSERT INTO UsertoUnit (KeyID, UnitID, UserID, UTUID, SystemNumber, UserIDDouble, "
                               "KeyUsersID) VALUES (?, CAST(? AS TEXT), CAST(? AS TEXT), ?, ?, ?, ?)"),
                {stored(keyID), storedUnit, userIDNumber, highest + 1, system, user.toDouble(), DateNumber(today)}) &&
        db.exec(QStringLiteral("UPDATE KeyUnit SET UnitID = CAST(? AS TEXT) WHERE rowid = ?"), {storedUnit, unitRow});
    if (!ok || !transaction.commit())
        return AssignOutcome::Failed;
    DataChanges::changed(ChangedRow::KeyUnits, system);
    return AssignOutcome::Assigned;
}

namespace {

// A delete of a unit the file refused: `why` holds the file's failure.
bool unitNotDeleted(Database& db, QString* why) {
    if (why)
        *why = db.failureMessage(QStringLiteral("The unit could not be deleted"));
    return false;
}

// Inside the delete's transaction: the unit is still free, as the unit list showed it (no assignment holds its stored
// unit ID, compared as the list compares: the whole unit ID, byte for byte). A unit assigned at another workstation
// since is changed meanwhile, and neither it nor its assignment is deleted.
bool unitStillFree(WriteChecks& checks, int system, const QString& keyID, const QVariant& unit) {
    return checks.rowExists(QStringLiteral("SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM UsertoUnit WHERE SystemNumber = ? "
                                           "AND KeyID = ? AND %1)")
                                .arg(StoredValue::sameAs(QStringLiteral("UnitID"), unit)),
                            {system, stored(keyID), unit}, ChangedRow::KeyUnits,
                            QStringLiteral("Unit %1 of %2").arg(StoredValue::shownText(unit), KeyIDNamed(keyID)));
}

} // namespace

bool removeUnit(Database& db, int system, const QString& keyID, const QString& entry, QString* why) {
    const auto failed = [&] { return unitNotDeleted(db, why); };
    Transaction transaction(db);
    if (!transaction.started())
        return failed();
    WriteChecks checks(db, system);
    if (!checks.systemExists() || !checks.unitExists(keyID, entry) || !unitStillFree(checks, system, keyID, entry)) {
        return checks.refusedAsChanged(why) ? false : failed();
    }
    // A free unit has no assignment to delete with it.
    const QVariantList where{system, stored(keyID), entry};
    const bool removed =
        db.exec(QStringLiteral("DELETE FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? AND UnitID = ?"), where) &&
        transaction.commit();
    if (!removed)
        return failed();
    DataChanges::changed(ChangedRow::KeyUnits, system);
    return true;
}

bool removeUnit(Database& db, int system, const QString& keyID, const RowAsShown& listed, QString* why) {
    const auto failed = [&] { return unitNotDeleted(db, why); };
    Transaction transaction(db);
    if (!transaction.started())
        return failed();
    WriteChecks checks(db, system);
    const QVariant unit = listed.value(QStringLiteral("UnitID"));
    if (checks.systemExists()) {
        QVariantList values{system, stored(keyID)};
        const QVariant found =
            db.scalar(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? AND ") +
                          listed.condition(values),
                      values);
        if (!found.isValid())
            return failed();
        if (checks.stillHolds(found.toInt() == 1, ChangedRow::KeyUnits,
                              QStringLiteral("Unit %1 of %2").arg(StoredValue::shownText(unit), KeyIDNamed(keyID))))
            unitStillFree(checks, system, keyID, unit);
    }
    if (!checks.passed())
        return checks.refusedAsChanged(why) ? false : failed();
    // Every row of the unit, its stored bytes compared; a free unit has no assignment to delete with it.
    const QString sameUnit = StoredValue::sameAs(QStringLiteral("UnitID"), unit);
    const QVariantList where{system, stored(keyID), unit};
    int deleted = 0;
    const bool removed =
        db.exec(QStringLiteral("DELETE FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? AND ") + sameUnit, where,
                &deleted) &&
        deleted > 0 && transaction.commit();
    if (!removed)
        return failed();
    DataChanges::changed(ChangedRow::KeyUnits, system);
    return true;
}

namespace {

const QStringList BrokenAssignmentFields{QStringLiteral("rowid"), QStringLiteral("KeyID"), QStringLiteral("UnitID")};

} // namespace

QList<RowAsShown> brokenAssignmentsOf(Database& db, int system, bool* read) {
    // Two searches by user ID, so that the user-ID index finds the few broken rows.
    Database::Rows rows;
    const bool ok = db.selectRows(QStringLiteral("SELECT rowid, KeyID, UnitID FROM UsertoUnit WHERE SystemNumber = ? "
                                                 "AND UserID = '' UNION ALL SELECT rowid, KeyID, UnitID FROM "
                                                 "UsertoUnit WHERE SystemNumber = ? AND UserID IS NULL"),
                                  {system, system}, rows);
    if (read)
        *read = ok;
    QList<RowAsShown> found;
    for (const QVector<QVariant>& values : std::as_const(rows.values))
        found << RowAsShown::fromRecord(BrokenAssignmentFields, QVariantList(values.begin(), values.end()));
    return found;
}

QStringList removeBrokenAssignments(Database& db, int system, const QList<RowAsShown>& found) {
    if (found.isEmpty())
        return {};
    Transaction transaction(db);
    if (!transaction.started())
        return {};
    // Each row only while it is still the broken one read, its row number, key ID and unit ID byte for byte: another
    // workstation may have removed it meanwhile and stored another row under its row number.
    QList<QStringList> broken;
    for (const RowAsShown& row : found) {
        QVariantList values{system};
        const QString asRead = row.condition(values);
        int deleted = 0;
        if (!db.exec(QStringLiteral("DELETE FROM UsertoUnit WHERE SystemNumber = ? AND (UserID = '' OR UserID IS NULL) "
                                    "AND %1")
                         .arg(asRead),
                     values, &deleted))
            return {};
        if (deleted > 0)
            broken << QStringList{row.text(QStringLiteral("KeyID")), row.text(QStringLiteral("UnitID"))};
    }
    if (broken.isEmpty() || !transaction.commit())
        return {};
    DataChanges::changed(ChangedRow::KeyUnits, system);
    std::sort(broken.begin(), broken.end());
    QStringList reports;
    for (const QStringList& row : std::as_const(broken))
        reports << QStringLiteral(" Error found for Key ") + row[0] + QStringLiteral(" - Unit ") + row[1] +
                       QStringLiteral(" - Record Deleted.");
    return reports;
}

const QStringList AssignmentFields{QStringLiteral("rowid"), QStringLiteral("KeyID"), QStringLiteral("UnitID"),
                                   QStringLiteral("UserID")};

QList<Holding> holdersOfKey(Database& db, int system, const QString& keyID) {
    QList<Holding> holdings;
    const QString select =
        QStringLiteral("SELECT a.rowid, a.KeyID, a.UnitID, a.UserID, u.Lastname, u.Firstname FROM UsertoUnit a "
                       "JOIN KeyUsers u ON u.SystemNumber = a.SystemNumber AND u.UserIDNumber = a.UserID "
                       "WHERE a.SystemNumber = ? AND a.KeyID = ? ORDER BY a.KeyID, a.UnitID, a.rowid, u.rowid");
    Database::Rows rows;
    if (!db.selectRows(select, {system, stored(keyID)}, rows))
        return holdings;
    holdings.reserve(rows.values.size());
    for (const QVector<QVariant>& row : std::as_const(rows.values)) {
        Holding h;
        h.asRead = RowAsShown::fromRecord(AssignmentFields, {row[0], row[1], row[2], row[3]});
        h.unitID = StoredValue::shownText(row[2]);
        h.userID = StoredValue::shownText(row[3]);
        h.line = HolderLine(h.unitID, h.userID, StoredValue::shownText(row[4]), StoredValue::shownText(row[5]));
        holdings << std::move(h);
    }
    return SortedByUnit(holdings, [](const Holding& h) { return h.unitID; });
}

QList<IssuedKey> keysIssuedTo(Database& db, int system, const QVariant& userIDNumber) {
    QList<IssuedKey> lines;
    QSqlQuery q = db.select(QStringLiteral("SELECT KeyID, UnitID, KeyUsersID FROM UsertoUnit WHERE SystemNumber = ? "
                                           "AND %1 ORDER BY KeyID, UnitID, rowid")
                                .arg(StoredValue::sameAs(QStringLiteral("UserID"), userIDNumber)),
                            {system, userIDNumber});
    while (q.next())
        lines << IssuedKey{IssuedKeyLine(q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()),
                           KeyIDText(q.value(0).toString())};
    return lines;
}

} // namespace KeyUnits
