/*
 * Adds to a WriteBasis the parts that say what a write done must leave in the file. These are
 * checks read after the write, under the write lock, for each kind of workstation write. Each
 * function takes the basis, the file, and what the window showed or what was typed, and builds
 * count selects with Found, NoneFound or Counted. Besides the row written, most also check a
 * uniqueness the file keeps, such as no other key carrying the key ID or one log row per report,
 * or a side effect such as the department list or the key-ID register. Some checks read through
 * pointers (made, held, number) filled in during the write, so those must stay valid until
 * WriteBasis::watch returns.
 */
#include "WriteLandings.h"

#include "FileInvariants.h"
#include "WriteBases.h"
#include "common/FixedWidthText.h"
#include "common/RowAsShown.h"
#include "holders/DepartmentNames.h"
#include "holders/HolderLines.h"
#include "mainpage/KeyIDRegister.h"
#include "mainpage/KeyRecordSave.h"
#include "platform/Database.h"
#include "platform/StoredValue.h"

#include <QSqlQuery>
#include <memory>

namespace WriteLandings {

using WriteBases::Found;
using WriteBases::NoneFound;

namespace {

// A count select of the caller's finds exactly `count` rows.
WriteBasis::Check Counted(const QString& sql, const QVariantList& values, qint64 count) {
    // A count that cannot be read (an invalid QVariant) never holds. Otherwise the count must
    // match exactly: with a count of 1, finding 0 or 2 rows both fail.
    return [sql, values, count](Database& db) {
        const QVariant found = db.scalar(sql, values);
        return found.isValid() && found.toLongLong() == count;
    };
}

// The first cuts of the key at the cell (as many as the system's pins), which every row of the key shares; three '?':
// the system, the page and the position.
QString cellCuts() {
    // Example: with NumberOfPins 5 and Cuts "123456789", the cell's first cuts are "12345". The
    // three placeholders are bound in the order system, page, position, so callers must put those
    // values in that place in their lists.
    return QStringLiteral("(SELECT substr(c.Cuts, 1, s.NumberOfPins) FROM Patterns c JOIN KeySystem s ON s.SystemID = "
                          "c.SystemNumber WHERE c.SystemNumber = ? AND c.PageNumber = ? AND c.Position = ?)");
}
// The first cuts of a row `p` of the system, compared with cellCuts().
QString rowCuts() {
    // This needs the outer query to alias Patterns as p, and it takes no placeholder. The pin
    // count comes from the row's own system.
    return QStringLiteral("substr(p.Cuts, 1, (SELECT NumberOfPins FROM KeySystem WHERE SystemID = p.SystemNumber))");
}

// A department the list must hold once a write gave it to a key or a user: a name of two characters or more.
void departmentListed(WriteBasis& basis, Database& db, int system, const QString& department) {
    // The name is compared in the form the list stores it. A typed name whose stored form is
    // shorter than two characters adds no part, so a blank department is not looked for.
    const QString stored = DepartmentNames::StoredName(department);
    if (stored.size() < 2)
        return;
    basis.lands(db, QStringLiteral("the department in the list"),
                Found(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND "
                                     "upper_case(name_form(Department)) = upper_case(name_form(?))"),
                      {system, stored}));
}

// A unit ID as stored with a suffix after it.
QVariant withSuffix(const QVariant& unit, const QString& suffix) {
    // The stored value keeps its type: a byte array stays bytes with the suffix appended in UTF-8,
    // and anything else becomes text with the suffix appended.
    if (unit.typeId() == QMetaType::QByteArray)
        return QVariant(unit.toByteArray() + suffix.toUtf8());
    return unit.toString() + suffix;
}

// The key user as listed: found by its stored ID (and its internal number, when read), `what` holding.
QString listedUser(const KeyUserRecord& user, QVariantList& values) {
    // The ID is appended to the caller's values after whatever they already hold (the system), and
    // UserID follows it only when the row as read holds it. The returned condition's placeholders
    // follow that same order.
    const QVariant id = user.asRead.value(QStringLiteral("UserIDNumber"));
    values << id;
    QString where = StoredValue::sameAs(QStringLiteral("UserIDNumber"), id);
    if (user.asRead.holds(QStringLiteral("UserID"))) {
        where += QStringLiteral(" AND UserID = ?");
        values << user.asRead.value(QStringLiteral("UserID"));
    }
    return where;
}

// The map as shown: its number and its name as stored.
QString shownMap(const WorkstationWrites::ShownMap& map, QVariantList& values) {
    // Two values are appended, the map number then the stored name, matching the two placeholders
    // of the returned condition.
    values << map.mapID << map.storedName;
    return QStringLiteral("MapID = ? AND ") + StoredValue::sameAs(QStringLiteral("MapName"), map.storedName);
}

} // namespace

// The cell must carry the typed key ID in name form, with a NULL label read as empty. Unless the
// ID is "no key ID", no key with other first cuts may carry the label the cell now holds, and the
// AllKeys register must list that label for a row of this key.
void keyID(WriteBasis& basis, Database& db, const KeyRecordEdit& shown, const QString& keyID) {
    const int s = shown.key.systemNumber;
    const int page = shown.key.page;
    const int position = shown.key.position;
    basis.lands(db, QStringLiteral("the key carries the key ID"),
                Found(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND PageNumber = ? AND "
                                     "Position = ? AND coalesce(name_form(Label), '') = name_form(?)"),
                      {s, page, position, KeyIDText(keyID)}));
    // A key left with no key ID has nothing to keep unique or to register, so only its label is
    // checked.
    if (IsNoKeyID(keyID))
        return;
    // The key ID as the cell holds it now, in that very form: a twin in another form stays the other key's.
    const QString cellLabel = QStringLiteral("(SELECT rtrim(Label, ' ') FROM Patterns WHERE SystemNumber = ? AND "
                                             "PageNumber = ? AND Position = ?)");
    // A row with the same first cuts is the same key, so only rows whose first cuts differ count
    // as another key. The values bind in this order: s for p.SystemNumber, then page and position
    // for cellLabel, then system, page and position for cellCuts.
    basis.lands(db, QStringLiteral("no other key carries it"),
                NoneFound(QStringLiteral("SELECT count(*) FROM Patterns p WHERE p.SystemNumber = ? AND "
                                         "rtrim(p.Label, ' ') = %1 AND %2 <> %3")
                              .arg(cellLabel, rowCuts(), cellCuts()),
                          {s, s, page, position, s, page, position}));
    // AllKeys is joined to Patterns on the cell and on the label, with trailing blanks trimmed.
    // Only rows of this key that carry the cell's current label are counted, and the values are
    // bound in the same order as above.
    basis.lands(
        db, QStringLiteral("the register holds it for the key"),
        Found(QStringLiteral("SELECT count(*) FROM AllKeys a JOIN Patterns p ON p.SystemNumber = a.SystemNumber "
                             "AND p.PageNumber = a.PageNumber AND p.Position = a.Position AND rtrim(p.Label, "
                             "' ') = rtrim(a.KeyID, ' ') WHERE p.SystemNumber = ? AND rtrim(p.Label, ' ') = %1 "
                             "AND %2 = %3")
                  .arg(cellLabel, rowCuts(), cellCuts()),
              {s, s, page, position, s, page, position}));
}

// The description is always checked. The department is checked only when departmentTyped, and the
// keyway only when the typed one differs from the one shown. When the check fails and held is
// given, the row the file holds is written there for the report.
void keyTexts(WriteBasis& basis, Database& db, const KeyRecordEdit& shown, const KeyRecordEdit& typed,
              bool departmentTyped, QString* held) {
    const int s = shown.key.systemNumber;
    const int page = shown.key.page;
    const int position = shown.key.position;
    QString landed = QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND PageNumber = ? AND "
                                    "Position = ? AND name_form(Description) = name_form(?)");
    QVariantList values{s, page, position, typed.description};
    // The department is compared in name form and without regard to case.
    if (departmentTyped) {
        landed += QStringLiteral(" AND upper_case(name_form(Department)) = upper_case(name_form(?))");
        values << DepartmentText(typed.department);
    }
    // A keyway left as shown keeps what the file holds, another workstation's change included.
    const QString keyWay = TrimTrailingBlanks(typed.key.keyWay);
    // Trailing blanks are trimmed on both sides, so a keyway shown as "AB  " and typed as "AB"
    // adds no condition, and the file keeps whatever keyway it holds.
    if (keyWay != TrimTrailingBlanks(StoredValue::shownText(shown.shown.keyWay))) {
        landed += QStringLiteral(" AND coalesce(name_form(KeyWay), '') = name_form(?)");
        values << KeyWayText(keyWay);
    }
    const WriteBasis::Check found = Found(landed, values);
    // This lambda copies the held pointer. On failure it writes the cell as
    // "[description|department|keyway]", or "no row" when the cell is missing.
    basis.lands(db, QStringLiteral("the key's texts"), [found, held, s, page, position](Database& file) {
        if (found(file))
            return true;
        if (held) {
            QSqlQuery row = file.select(QStringLiteral("SELECT Description, Department, KeyWay FROM Patterns WHERE "
                                                       "SystemNumber = ? AND PageNumber = ? AND Position = ?"),
                                        {s, page, position});
            *held = row.next() ? QStringLiteral("[%1|%2|%3]")
                                     .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString())
                               : QStringLiteral("no row");
        }
        return false;
    });
    // The description must be unique across every system, except on the rows of this key. Those
    // are the rows of this system with the cell's first cuts.
    basis.lands(db, QStringLiteral("no other key holds the description"),
                NoneFound(QStringLiteral("SELECT count(*) FROM Patterns p WHERE name_form(p.Description) = "
                                         "name_form(?) AND NOT (p.SystemNumber = ? AND %1 = %2)")
                              .arg(rowCuts(), cellCuts()),
                          {typed.description, s, s, page, position}));
    if (departmentTyped)
        departmentListed(basis, db, s, typed.department);
}

// Each unit issued must appear exactly once for the key, so a duplicate row fails as well as a
// missing one. An empty list adds no part.
void unitsIssued(WriteBasis& basis, Database& db, int system, const QString& keyID, const QStringList& units) {
    for (const QString& unit : units)
        basis.lands(db, QStringLiteral("unit %1 the key's once").arg(unit),
                    Counted(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = ? AND rtrim(KeyID, ' ') "
                                           "= rtrim(?, ' ') AND UnitID = ?"),
                            {system, KeyIDText(keyID), unit}, 1));
}

void unitAssigned(WriteBasis& basis, Database& db, int system, const WorkstationWrites::ShownUnit& unit,
                  const QVariant& userID) {
    const QVariant keyID = unit.asRead.value(QStringLiteral("KeyID"));
    // The unit ID as read is passed through UnitGivenAgain, and the holder rows and the unit's own
    // row (found by the rowid as read) are matched against that ID.
    const QVariant unitID = WorkstationWrites::UnitGivenAgain(unit.asRead.value(QStringLiteral("UnitID")));
    const QString held = QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = ? AND %1 AND %2")
                             .arg(StoredValue::sameAs(QStringLiteral("KeyID"), keyID),
                                  StoredValue::sameAs(QStringLiteral("UnitID"), unitID));
    // The four values bind to the system, the key ID, the unit ID and the user, in the order the
    // three sameAs conditions appear.
    basis.lands(db, QStringLiteral("the unit's holder"),
                Found(held + QStringLiteral(" AND ") + StoredValue::sameAs(QStringLiteral("UserID"), userID),
                      {system, keyID, unitID, userID}));
    // The count covers assignment rows of the key and unit for any user, so a second holder of the
    // unit fails even when the intended one is found.
    basis.lands(db, QStringLiteral("the unit held once"), Counted(held, {system, keyID, unitID}, 1));
    basis.lands(db, QStringLiteral("the unit's row without a returned unit's suffix"),
                Found(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE rowid = ? AND ") +
                          StoredValue::sameAs(QStringLiteral("UnitID"), unitID),
                      {unit.asRead.value(QStringLiteral("rowid")), unitID}));
}

// The assignment row as read must be gone, and the log row must be in LostKeys when lost and in
// ReturnKey otherwise, with the note as its Report. The unit's own row must carry the matching
// suffix.
void unitEnded(WriteBasis& basis, Database& db, int system, const WorkstationWrites::ShownUnit& held, bool lost,
               const QString& note) {
    QVariantList values;
    const QString assignment = held.heldAsRead.condition(values);
    basis.lands(db, QStringLiteral("the assignment ended"),
                NoneFound(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE ") + assignment, values));
    const QString log = lost ? QStringLiteral("LostKeys") : QStringLiteral("ReturnKey");
    const QVariant keyID = held.heldAsRead.value(QStringLiteral("KeyID"));
    const QVariant unitID = held.heldAsRead.value(QStringLiteral("UnitID"));
    basis.lands(db, QStringLiteral("the log row of the event"),
                Found(QStringLiteral("SELECT count(*) FROM %1 WHERE SystemNumber = ? AND %2 AND %3 AND \"Report\" = ?")
                          .arg(log, StoredValue::sameAs(QStringLiteral("KeyID"), keyID),
                               StoredValue::sameAs(QStringLiteral("UnitID"), unitID)),
                      {system, keyID, unitID, note}));
    // The note is counted in both logs, so a second row of the event fails, in either log. This
    // relies on each event's note being distinct.
    basis.lands(db, QStringLiteral("one log row of the event"),
                Counted(QStringLiteral("SELECT (SELECT count(*) FROM ReturnKey WHERE \"Report\" = ?) + (SELECT "
                                       "count(*) FROM LostKeys WHERE \"Report\" = ?)"),
                        {note, note}, 1));
    // For example, a lost unit "U7" read as text must now read as "U7" followed by LostSuffix.
    const QVariant marked = withSuffix(unitID, lost ? LostSuffix : ReturnedSuffix);
    basis.lands(db, QStringLiteral("the unit's suffix"),
                Found(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE rowid = ? AND ") +
                          StoredValue::sameAs(QStringLiteral("UnitID"), marked),
                      {held.asRead.value(QStringLiteral("rowid")), marked}));
}

// A row added (shown empty) is found by system and report only. A row edited must also keep the
// value its key field was shown with.
void logRowSent(WriteBasis& basis, Database& db, int system, const QString& table, const QString& keyField,
                const RowAsShown& shown, const QString& report) {
    QString where = QStringLiteral("SystemNumber = ? AND \"Report\" = ?");
    QVariantList values{system, report};
    if (!shown.isEmpty()) {
        where += QStringLiteral(" AND \"%1\" = ?").arg(keyField);
        values << shown.value(keyField);
    }
    basis.lands(db, QStringLiteral("the log row"),
                Found(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), values));
    // The report is counted in both logs, so a duplicate written to either one fails the check.
    basis.lands(db, QStringLiteral("one log row of the report"),
                Counted(QStringLiteral("SELECT (SELECT count(*) FROM ReturnKey WHERE \"Report\" = ?) + (SELECT "
                                       "count(*) FROM LostKeys WHERE \"Report\" = ?)"),
                        {report, report}, 1));
}

void logRowDeleted(WriteBasis& basis, Database& db, const QString& table, const QString& keyField,
                   const RowAsShown& shown) {
    // The row is looked up by its key field alone, with no system, so any row still holding that
    // value fails.
    basis.lands(db, QStringLiteral("the log row gone"),
                NoneFound(QStringLiteral("SELECT count(*) FROM %1 WHERE \"%2\" = ?").arg(table, keyField),
                          {shown.value(keyField)}));
}

// The system comes first in the values, and the unit's condition as read appends its own values
// after it.
void unitDeleted(WriteBasis& basis, Database& db, int system, const WorkstationWrites::ShownUnit& unit) {
    QVariantList values{system};
    const QString where = unit.asRead.condition(values);
    basis.lands(db, QStringLiteral("the unit gone"),
                NoneFound(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = ? AND ") + where, values));
}

void keyUserAdded(WriteBasis& basis, Database& db, int system, const QString& userID, const QString& lastname,
                  const QString& department) {
    // The user must exist under the typed ID in this system, with the last name in name form.
    basis.lands(db, QStringLiteral("the key user"),
                Found(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ? AND UserIDNumber = ? AND "
                                     "name_form(Lastname) = name_form(?)"),
                      {system, userID, lastname}));
    // The last name must be unique across all systems, except for this user's own row.
    basis.lands(db, QStringLiteral("no other key user holds the name"),
                NoneFound(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE name_form(Lastname) = name_form(?) AND "
                                         "NOT (SystemNumber = ? AND UserIDNumber = ?)"),
                          {lastname, system, userID}));
    departmentListed(basis, db, system, department);
}

// The phone must land on the user as listed. The values for the first check are system, ID,
// optional UserID, then the phone.
void keyUserEdited(WriteBasis& basis, Database& db, int system, const KeyUserRecord& shown, const QString& workPhone,
                   const QString& department) {
    QVariantList values{system};
    const QString user = listedUser(shown, values);
    basis.lands(db, QStringLiteral("the key user's phone"),
                Found(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ? AND %1 AND "
                                     "name_form(WorkPhone) = name_form(?)")
                          .arg(user),
                      values + QVariantList{workPhone}));
    // Here the phone placeholder comes first, so the phone is put before the listed user's values:
    // the phone, the system, the ID, then the optional UserID.
    basis.lands(db, QStringLiteral("no other key user holds the phone"),
                NoneFound(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE name_form(WorkPhone) = name_form(?) AND "
                                         "NOT (SystemNumber = ? AND %1)")
                              .arg(user),
                          QVariantList{workPhone} + values));
    departmentListed(basis, db, system, department);
}

// The user is looked for as listed, by its stored ID and by its internal number when that was
// read.
void keyUserDeleted(WriteBasis& basis, Database& db, int system, const KeyUserRecord& shown) {
    QVariantList values{system};
    const QString user = listedUser(shown, values);
    basis.lands(db, QStringLiteral("the key user gone"),
                NoneFound(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ? AND ") + user, values));
}

// The new name must be in the list. The old row must be gone only when SameDepartment says the new
// name is not the listed department; otherwise the listed row may stay as it is.
void departmentRenamed(WriteBasis& basis, Database& db, int system, const RowAsShown& listed, const QString& to) {
    const QString stored = DepartmentNames::StoredName(to);
    basis.lands(db, QStringLiteral("the department's new name"),
                Found(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND "
                                     "name_form(Department) = name_form(?)"),
                      {system, stored}));
    if (!DepartmentNames::SameDepartment(stored, listed.text(QStringLiteral("Department"))))
        departmentDeleted(basis, db, system, listed);
}

// The department as listed, byte for byte, must no longer be in this system's list.
void departmentDeleted(WriteBasis& basis, Database& db, int system, const RowAsShown& listed) {
    QVariantList values{system};
    const QString where = listed.condition(values);
    basis.lands(
        db, QStringLiteral("the department as listed gone"),
        NoneFound(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND ") + where, values));
}

void doorAdded(WriteBasis& basis, Database& db, int system, const QString& label) {
    // Exactly one door of the system may carry the label, compared in name form, so a duplicate
    // fails too.
    basis.lands(db, QStringLiteral("one door of the label"),
                Counted(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND name_form(DoorLabel) = "
                                       "name_form(?)"),
                        {system, label}, 1));
}

// what is an SQL condition, and its placeholders bind after the system and the door ID. With kept
// false, the door must no longer meet it.
void doorHolds(WriteBasis& basis, Database& db, int system, double doorID, const QString& what,
               const QVariantList& values, const QString& described, bool kept) {
    const QString sql =
        QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND DoorID = ? AND (%1)").arg(what);
    const QVariantList all = QVariantList{system, doorID} + values;
    basis.lands(db, described, kept ? Found(sql, all) : NoneFound(sql, all));
}

void onDoorOnly(WriteBasis& basis, Database& db, int system, double doorID, const QString& what,
                const QVariantList& values, const QString& described) {
    doorHolds(basis, db, system, doorID, what, values, described);
    // No door except this one, in any system, may meet the condition.
    basis.lands(db, QStringLiteral("no other door holds it"),
                NoneFound(QStringLiteral("SELECT count(*) FROM Doors WHERE NOT (SystemNumber = ? AND DoorID = ?) AND "
                                         "(%1)")
                              .arg(what),
                          QVariantList{system, doorID} + values));
}

// The new map's number is read through made when the check runs, since the write fills it in. A
// number of 0 or less fails the check. A NULL parent compares as 0, so a map made with no parent
// is checked with parent 0.
void mapMade(WriteBasis& basis, Database& maps, const int* made, int system, const QString& storedName, int parent) {
    basis.lands(maps, parent == 0 ? QStringLiteral("the map") : QStringLiteral("the child map"),
                [made, system, storedName, parent](Database& file) {
                    return *made > 0 && file.scalar(QStringLiteral("SELECT count(*) FROM Map WHERE MapID = ? AND "
                                                                   "SystemNumber = ? AND MapName = ? AND "
                                                                   "coalesce(MapParentID, 0) = ?"),
                                                    {*made, system, storedName, parent})
                                                .toLongLong() == 1;
                });
    // The name must not be held by any map other than the new one. When made is still 0, every map
    // of that name counts as another.
    basis.lands(maps, QStringLiteral("no other map of the name"), [made, storedName](Database& file) {
        const QVariant others = file.scalar(QStringLiteral("SELECT count(*) FROM Map WHERE MapName = ? AND MapID <> ?"),
                                            {storedName, *made});
        return others.isValid() && others.toLongLong() == 0;
    });
}

// The map must still be the one shown, by number and stored name, and must now have the given
// parent. A parent of 0 requires a NULL parent or 0.
void mapParent(WriteBasis& basis, Database& maps, const WorkstationWrites::ShownMap& child, int parent) {
    QVariantList values;
    const QString map = shownMap(child, values);
    basis.lands(maps, parent == 0 ? QStringLiteral("the map without a parent") : QStringLiteral("the map's parent"),
                Found(QStringLiteral("SELECT count(*) FROM Map WHERE %1 AND coalesce(MapParentID, 0) = ?").arg(map),
                      values + QVariantList{parent}));
}

// Both directions of the link are checked. The lower map must point up to the upper one, and the
// upper map must point down to the lower one, each still as shown.
void floorsLinked(WriteBasis& basis, Database& maps, const WorkstationWrites::ShownMap& lower,
                  const WorkstationWrites::ShownMap& upper) {
    QVariantList below;
    const QString lowerMap = shownMap(lower, below);
    basis.lands(maps, QStringLiteral("the floor above"),
                Found(QStringLiteral("SELECT count(*) FROM Map WHERE %1 AND MapAbove = ?").arg(lowerMap),
                      below + QVariantList{upper.mapID}));
    QVariantList above;
    const QString upperMap = shownMap(upper, above);
    basis.lands(maps, QStringLiteral("the floor below"),
                Found(QStringLiteral("SELECT count(*) FROM Map WHERE %1 AND MapBelow = ?").arg(upperMap),
                      above + QVariantList{lower.mapID}));
}

// The map must be gone as shown, by its number and stored name.
void mapDeleted(WriteBasis& basis, Database& maps, const WorkstationWrites::ShownMap& map) {
    QVariantList values;
    const QString shown = shownMap(map, values);
    basis.lands(maps, QStringLiteral("the map gone"),
                NoneFound(QStringLiteral("SELECT count(*) FROM Map WHERE ") + shown, values));
}

// The new system's number is read through made. It must not be a number any system read before
// had, since reusing a deleted system's number makes the write misplaced. That second check does
// not read the file.
void systemCreated(WriteBasis& basis, Database& db, const int* made, const QString& name,
                   const QSet<int>& numbersSeen) {
    basis.lands(db, QStringLiteral("the system"), [made, name](Database& file) {
        return file.scalar(QStringLiteral("SELECT count(*) FROM KeySystem WHERE SystemID = ? AND SystemName = ?"),
                           {*made, name})
                   .toLongLong() == 1;
    });
    basis.lands(db, QStringLiteral("a number no key system read before had"),
                [made, numbersSeen](Database&) { return !numbersSeen.contains(*made); });
}

// The two counts are summed, so the check holds only when both the system row and all of its key
// rows are gone.
void systemDeleted(WriteBasis& basis, Database& db, int system) {
    basis.lands(db, QStringLiteral("the system gone"),
                NoneFound(QStringLiteral("SELECT (SELECT count(*) FROM KeySystem WHERE SystemID = ?) + (SELECT "
                                         "count(*) FROM Patterns WHERE SystemNumber = ?)"),
                          {system, system}));
}

// The write is described by the number, when one is given, or else by row. The values stored must
// equal written exactly, in the same order.
void doneWriteRow(WriteBasis& basis, Database& db, const QString& described, const QString& kind, const QString& row,
                  const QStringList& written, const int* number) {
    basis.lands(db, described, [kind, row, written, number](Database& file) {
        const DoneWrite write{kind, number ? QString::number(*number) : row, {}, written, 0, 0};
        QStringList stored;
        // The data-location settings are read in the settings file, the others in the key-system file.
        Database* settings = kind == DoneWrites::DataLocation() ? &file : nullptr;
        return StoredDoneWriteValues(file, settings, write, &stored) && stored == written;
    });
}

} // namespace WriteLandings
