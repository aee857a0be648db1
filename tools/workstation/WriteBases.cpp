/*
 * Builds, for each kind of workstation write, the WriteBasis its store is handed: a set of
 * labelled checks, each a lambda that takes a Database and answers true or false. Each check is
 * registered as something the write rests on, may refuse on, is refused when, or lands on. Every
 * check captures its SQL and values by copy, so it can be run against the file after the builder
 * has returned. Most builders start from inSystem, so the key system's existence is checked first,
 * then add checks on the rows as the window read them (RowAsShown), compared byte for byte through
 * StoredValue::sameAs. The map builders put their map checks on the map file and any system check
 * on the key-system file.
 */
#include "WriteBases.h"

#include "common/FixedWidthText.h"
#include "common/ListedDepartment.h"
#include "common/RowAsShown.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "design/CreateKeySystem.h"
#include "doors/DoorStore.h"
#include "holders/HolderLines.h"
#include "mainpage/KeyIDRegister.h"
#include "mainpage/KeyRecordSave.h"
#include "platform/ConfusableNames.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"
#include "shell/ProgramUserRights.h"
#include "shell/ProgramUserStore.h"

#include <QSqlQuery>

namespace WriteBases {

// Holds when the count query returns more than zero; a failed query gives an invalid value, which
// reads as 0, so it fails this check too.
WriteBasis::Check Found(const QString& sql, const QVariantList& values) {
    return [sql, values](Database& db) { return db.scalar(sql, values).toLongLong() > 0; };
}

// A failed query gives an invalid value, which does not pass here: only a real count of 0 does,
// unlike a plain toLongLong of the result.
WriteBasis::Check NoneFound(const QString& sql, const QVariantList& values) {
    return [sql, values](Database& db) {
        const QVariant count = db.scalar(sql, values);
        return count.isValid() && count.toLongLong() == 0;
    };
}

namespace {

// The key ID the key showed, as text without trailing blanks; keySave compares it with the typed
// ID to decide whether the save changes the key ID.
QString keyIDShown(const KeyRecordEdit& key) {
    return TrimTrailingBlanks(StoredValue::shownText(key.shown.keyID));
}

WriteBasis::Check found(const QString& sql, const QVariantList& values) {
    return Found(sql, values);
}

WriteBasis::Check systemStored(int system) {
    return [system](Database& db) { return WriteChecks(db, system).systemExists(); };
}

WriteBasis::Check keyIDStored(int system, const QString& keyID) {
    return [system, keyID](Database& db) { return WriteChecks(db, system).keyIDExists(keyID); };
}

WriteBasis::Check keyUserStored(int system, const QVariant& userID) {
    return [system, userID](Database& db) { return WriteChecks(db, system).keyUserExists(userID); };
}

// Only the map's number is compared, so a map renamed or moved meanwhile still passes.
WriteBasis::Check mapStored(int mapID) {
    return found(QStringLiteral("SELECT count(*) FROM Map WHERE MapID = ?"), {mapID});
}

// The unit as its list read it is held by no one: no assignment names its key ID and unit ID (a returned unit's
// without its suffix, as it is given again), byte for byte as its row stores them.
void restsOnUnitFree(WriteBasis& basis, Database& db, int system, const WorkstationWrites::ShownUnit& unit) {
    const QVariant keyID = unit.asRead.value(QStringLiteral("KeyID"));
    // The suffix is dropped because an assignment of a returned unit stores the unit ID as given
    // again, without it.
    const QVariant unitID = WorkstationWrites::UnitGivenAgain(unit.asRead.value(QStringLiteral("UnitID")));
    // The values follow the placeholders in order: the system, then what each sameAs condition
    // binds for the key ID and the unit ID.
    basis.restsOnNoRow(db, QStringLiteral("the unit free"), QStringLiteral("UsertoUnit"),
                       QStringLiteral("SystemNumber = ? AND %1 AND %2")
                           .arg(StoredValue::sameAs(QStringLiteral("KeyID"), keyID),
                                StoredValue::sameAs(QStringLiteral("UnitID"), unitID)),
                       {system, keyID, unitID});
}

// The common start of most builders: the write may be refused when the system is no longer in the
// file.
WriteBasis inSystem(Database& db, int system) {
    WriteBasis basis;
    basis.mayRefuseOn(db, QStringLiteral("the key system"), systemStored(system));
    return basis;
}

} // namespace

void shownSystem(WriteBasis& basis, Database& db, const RowAsShown& system) {
    QVariantList values;
    // The condition is built from the row as the window read it and appends its placeholders'
    // values to `values`.
    const QString where = system.condition(values);
    const WriteBasis::Check asShown = found(QStringLiteral("SELECT count(*) FROM KeySystem WHERE ") + where, values);
    // The same check is registered twice: as a refusal when the system no longer reads as shown,
    // and through lands as the row the write must land on.
    basis.mayRefuseOn(db, QStringLiteral("the key system as shown"), asShown);
    basis.lands(db, QStringLiteral("the key system the window showed"), asShown);
}

WriteBasis keySave(Database& db, const KeyRecordEdit& shown, const KeyRecordEdit& typed) {
    const int system = shown.key.systemNumber;
    WriteBasis basis = inSystem(db, system);
    // The key's row at its cell, carrying the key ID it showed, and each field the save changes as shown.
    QString where = QStringLiteral("SystemNumber = ? AND PageNumber = ? AND Position = ? AND ") +
                    StoredValue::sameAs(QStringLiteral("Label"), shown.shown.keyID);
    QVariantList values{system, shown.key.page, shown.key.position, shown.shown.keyID};
    // A field the save changes joins the key's own condition, so a change made meanwhile elsewhere
    // makes the key itself no longer as shown. A field the save leaves alone is checked on its
    // own, under its name, as a reason to refuse. Example: with only the description typed
    // differently, Description enters `where`, while KeyWay and Department each become a separate
    // check.
    const auto field = [&](const QString& name, const QVariant& asRead, bool changed) {
        const QString same = StoredValue::sameAs(name, asRead);
        if (changed) {
            where += QStringLiteral(" AND ") + same;
            values << asRead;
        } else {
            basis.mayRefuseOn(db, QStringLiteral("the key's %1").arg(name),
                              found(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND "
                                                   "PageNumber = ? AND Position = ? AND %1")
                                        .arg(same),
                                    {system, shown.key.page, shown.key.position, asRead}));
        }
    };
    field(QStringLiteral("Description"), shown.shown.description,
          typed.description != StoredValue::shownText(shown.shown.description));
    // Key ways compare without trailing blanks, so padding alone is no change; departments compare
    // through ComparableDepartment.
    field(QStringLiteral("KeyWay"), shown.shown.keyWay,
          TrimTrailingBlanks(typed.key.keyWay) != TrimTrailingBlanks(StoredValue::shownText(shown.shown.keyWay)));
    field(QStringLiteral("Department"), shown.shown.department,
          ComparableDepartment(typed.department) !=
              ComparableDepartment(StoredValue::shownText(shown.shown.department)));
    // The key's cell, the key ID it showed and each changed field, all in one query.
    basis.rests(db, QStringLiteral("the key"),
                found(QStringLiteral("SELECT count(*) FROM Patterns WHERE ") + where, values));
    const QString from = keyIDShown(shown);
    const QString to = TrimTrailingBlanks(typed.key.keyID);
    // A key ID typed in another form of the one the key carries (letter case, an accent's form) is the key's own: the
    // store checks no register for it, so no twin another key carries stands against it.
    if (!IsNoKeyID(to) && !SameKeyIDAsSeen(to, from)) {
        // Copied so the check holds its own request when it runs after this function has returned.
        KeyIDRequest request = typed.key;
        basis.refusedWhen(db, QStringLiteral("the key ID held by another key"), [request](Database& file) {
            return CheckKeyID(file, request) == RegisterCheck::HeldByOtherKey;
        });
    }
    // The key ID typed in another form of the one the key carries is the key's own: not a rename.
    if (!IsNoKeyID(from) && !SameKeyIDAsSeen(to, from)) {
        // Renaming or clearing a key ID is refused while it has issued units, doors or
        // cross-keying; a key that showed no key ID has nothing to move and gets no such check.
        basis.refusedWhen(db, QStringLiteral("the key ID in use"), [system, from](Database& file) {
            return KeyIDHasIssuedUnits(file, system, from) || KeyIDHasDoors(file, system, from) ||
                   KeyIDIsCrossKeyed(file, system, from);
        });
    }
    return basis;
}

WriteBasis unitIssue(Database& db, int system, const QString& keyID, const QString& unit,
                     const QList<RowAsShown>& shownUnits) {
    WriteBasis basis = inSystem(db, system);
    const QString key = TrimTrailingBlanks(keyID);
    basis.mayRefuseOn(db, QStringLiteral("the key ID"), keyIDStored(system, key));
    bool unitShown = false;
    // Each listed unit row must still read as listed, and unitShown records whether the typed
    // unit, plain or followed by '*', was among them. Example: typing 3 with a listed ID starting
    // "3*" sets it; a listed 30 does not.
    for (const RowAsShown& row : shownUnits) {
        basis.mayRefuseOnRow(db, QStringLiteral("a unit of the key"), QStringLiteral("KeyUnit"), row);
        const QString shownID = row.text(QStringLiteral("UnitID"));
        unitShown = unitShown || shownID == unit || shownID.startsWith(unit + QLatin1Char('*'));
    }
    const QString ofKey = QStringLiteral("SystemNumber = ? AND rtrim(KeyID, ' ') = ?");
    // The key's stored unit count, key ID compared without trailing blanks, must equal the number
    // listed, so a unit added or removed meanwhile is caught even when every listed row still
    // reads as shown.
    basis.mayRefuseOn(db, QStringLiteral("the key's units as listed"),
                      [ofKey, system, key, count = shownUnits.size()](Database& file) {
                          return file.scalar(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE ") + ofKey,
                                             {system, key})
                                     .toLongLong() == count;
                      });
    // The unit in any state: as issued, or returned or lost (marked after its number).
    const QString theUnit = ofKey + QStringLiteral(" AND (UnitID = ? OR UnitID LIKE ?)");
    // The LIKE pattern is the unit, then '*', then anything: the same marked forms the loop above
    // counts as shown.
    const QVariantList values{system, key, unit, unit + QStringLiteral("*%")};
    // A unit the list showed is refused with a reason; one it did not show must still be absent,
    // so a unit issued meanwhile elsewhere stops the write through restsOnNoRow.
    if (unitShown)
        basis.refusedWhen(db, QStringLiteral("the key has the unit"),
                          found(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE ") + theUnit, values));
    else
        basis.restsOnNoRow(db, QStringLiteral("no such unit"), QStringLiteral("KeyUnit"), theUnit, values);
    return basis;
}

WriteBasis unitAssign(Database& db, int system, const WorkstationWrites::ShownUnit& unit, const QVariant& userID,
                      const RowAsShown& holder) {
    WriteBasis basis = inSystem(db, system);
    basis.mayRefuseOn(db, QStringLiteral("the key ID"), keyIDStored(system, unit.keyID));
    basis.mayRefuseOn(db, QStringLiteral("the key user"), keyUserStored(system, userID));
    // A user picked from the list is also checked as that row read; a typed ID (empty `holder`) is
    // only checked to exist.
    if (!holder.isEmpty())
        basis.mayRefuseOnRow(db, QStringLiteral("the key user as shown"), QStringLiteral("KeyUsers"), holder);
    // The unit row as read and no assignment of it: a unit changed or assigned meanwhile is no
    // longer the one offered.
    basis.restsOnRow(db, QStringLiteral("the unit"), QStringLiteral("KeyUnit"), unit.asRead);
    restsOnUnitFree(basis, db, system, unit);
    return basis;
}

WriteBasis unitReturn(Database& db, int system, const WorkstationWrites::ShownUnit& held) {
    WriteBasis basis = inSystem(db, system);
    basis.mayRefuseOn(db, QStringLiteral("the holder"),
                      keyUserStored(system, held.heldAsRead.value(QStringLiteral("UserID"))));
    // The assignment as the holder list read it, byte for byte.
    basis.restsOnRow(db, QStringLiteral("the unit's assignment"), QStringLiteral("UsertoUnit"), held.heldAsRead);
    return basis;
}

WriteBasis unitDelete(Database& db, int system, const WorkstationWrites::ShownUnit& unit) {
    WriteBasis basis = inSystem(db, system);
    // The unit must be unchanged byte for byte and still free before it is deleted.
    basis.restsOnRow(db, QStringLiteral("the unit"), QStringLiteral("KeyUnit"), unit.asRead);
    // The unit list offers a unit to delete only while no one holds it.
    restsOnUnitFree(basis, db, system, unit);
    return basis;
}

WriteBasis keyUserAdd(Database& db, int system, const QString& userID) {
    WriteBasis basis = inSystem(db, system);
    // A user ID stored in another form of the one typed is that user's.
    basis.restsOnNoRow(db, QStringLiteral("no user of the ID"), QStringLiteral("KeyUsers"),
                       QStringLiteral("SystemNumber = ? AND name_form(UserIDNumber) = name_form(?)"), {system, userID});
    return basis;
}

WriteBasis keyUserSave(Database& db, int system, const KeyUserRecord& shown) {
    WriteBasis basis = inSystem(db, system);
    basis.restsOnRow(db, QStringLiteral("the key user"), QStringLiteral("KeyUsers"), shown.asRead);
    return basis;
}

WriteBasis keyUserDelete(Database& db, int system, const KeyUserRecord& shown) {
    // Builds on the save's checks, so the user's row must still read as shown before the user's
    // holdings are counted.
    WriteBasis basis = keyUserSave(db, system, shown);
    // Units assigned to the user ID as it reads, or to its stored bytes (an ID stored with bytes that are not valid
    // UTF-8, given a unit as read).
    const QVariant stored = shown.asRead.value(QStringLiteral("UserIDNumber"));
    basis.refusedWhen(db, QStringLiteral("the user holds keys"),
                      found(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = ? AND (UserID = ? OR "
                                           "%1)")
                                .arg(StoredValue::sameAs(QStringLiteral("UserID"), stored)),
                            {system, shown.userIDNumber, stored}));
    return basis;
}

WriteBasis department(Database& db, int system, const RowAsShown& listed) {
    WriteBasis basis = inSystem(db, system);
    // The department list is read with the row number and the name: the row must still be in the system too, as a
    // row deleted and its number taken by the same name in another system is not the row listed.
    QVariantList values{system};
    const QString where = QStringLiteral("SystemNumber = ? AND ") + listed.condition(values);
    basis.rests(db, QStringLiteral("the department"),
                found(QStringLiteral("SELECT count(*) FROM Department WHERE ") + where, values));
    return basis;
}

WriteBasis doorAdd(Database& db, int system, const QString& label) {
    WriteBasis basis = inSystem(db, system);
    // Labels compare without trailing blanks and through name_form on both sides, so a stored
    // label that name_form gives the same form as the typed one counts as already there.
    basis.restsOnNoRow(db, QStringLiteral("no door of the label"), QStringLiteral("Doors"),
                       QStringLiteral("SystemNumber = ? AND name_form(rtrim(DoorLabel, ' ')) = name_form(?)"),
                       {system, label});
    return basis;
}

WriteBasis door(Database& db, int system, const RowAsShown& door, const QString& keyID) {
    WriteBasis basis = inSystem(db, system);
    basis.restsOnRow(db, QStringLiteral("the door"), QStringLiteral("Doors"), door);
    // A blank key ID (the door left without a key) needs no key check; any other must be a key ID
    // of the system.
    if (!TrimBlanks(keyID).isEmpty())
        basis.mayRefuseOn(db, QStringLiteral("the key ID"), keyIDStored(system, keyID));
    return basis;
}

WriteBasis crossKeying(Database& db, int system, const RowAsShown& door, const CrossKeyedKeys& shown,
                       const std::array<QString, 6>& keyIDs) {
    // The door row as read comes first; blank slots among the six key IDs are skipped below.
    WriteBasis basis = WriteBases::door(db, system, door);
    for (const QString& keyID : keyIDs) {
        if (!TrimBlanks(keyID).isEmpty())
            basis.mayRefuseOn(db, QStringLiteral("a key ID"), keyIDStored(system, keyID));
    }
    // The door's cross-keying row is checked only when the window found one; a door shown without
    // one gets no such check.
    if (shown.found)
        basis.mayRefuseOnRow(db, QStringLiteral("the door's cross-keying"), QStringLiteral("CrossKeyed"), shown.row);
    return basis;
}

WriteBasis hardwareRename(Database& db, int system, const HardwareType& shown) {
    WriteBasis basis = inSystem(db, system);
    // Exactly the doors the list read carry the type, byte for byte as read ("system:row" of each).
    basis.rests(db, QStringLiteral("the hardware's doors"), [shown](Database& file) {
        QSqlQuery doors = file.select(QStringLiteral("SELECT SystemNumber || ':' || rowid FROM Doors WHERE ") +
                                          StoredValue::sameAs(QStringLiteral("Text1"), shown.asRead),
                                      {shown.asRead});
        // A failed select fails the check rather than reading as a door list.
        if (!doors.isActive())
            return false;
        QStringList carrying;
        while (doors.next())
            carrying << doors.value(0).toString();
        // Sorted as text, so shown.doors must be sorted the same way for equal sets to match
        // ("1:10" sorts before "1:2").
        carrying.sort();
        return carrying == shown.doors;
    });
    return basis;
}

WriteBasis logRow(Database& db, int system, const QString& table, const RowAsShown& row) {
    WriteBasis basis = inSystem(db, system);
    // An empty row is one added in the grid or never read, so only the system is checked.
    if (!row.isEmpty())
        basis.restsOnRow(db, QStringLiteral("the log row as shown"), table, row);
    return basis;
}

WriteBasis mapMade(Database& mapDB, Database& db, int system, int parentID) {
    WriteBasis basis = inSystem(db, system);
    // Parent 0 means no parent; any other parent must be in the map file, while the system is
    // checked in the key-system file.
    if (parentID != 0)
        basis.mayRefuseOn(mapDB, QStringLiteral("the parent map"), mapStored(parentID));
    return basis;
}

WriteBasis childLink(Database& mapDB, int child, int parent) {
    // No system check: only the map file is consulted.
    WriteBasis basis;
    basis.rests(mapDB, QStringLiteral("the child map"), mapStored(child));
    basis.mayRefuseOn(mapDB, QStringLiteral("the parent map"), mapStored(parent));
    // A map is never linked under one of its own children.
    basis.refusedWhen(mapDB, QStringLiteral("the parent under the child"), [child, parent](Database& file) {
        // Walks up from the new parent through MapParentID; reaching the child means the link
        // would make a loop. A missing map reads as 0 and ends the walk, and the 10000-step cap
        // ends a loop already stored that does not pass through the child. Example: child 4,
        // parent 7 whose parent is 4: the walk visits 7, then 4, and refuses.
        int map = parent;
        for (int steps = 0; map != 0 && steps < 10000; ++steps) {
            if (map == child)
                return true;
            map = file.scalar(QStringLiteral("SELECT MapParentID FROM Map WHERE MapID = ?"), {map}).toInt();
        }
        return false;
    });
    return basis;
}

void restsOnMap(WriteBasis& basis, Database& mapDB, const WorkstationWrites::ShownMap& map, bool changed) {
    // The map must still carry its number with its name as stored byte for byte.
    const WriteBasis::Check asShown = found(QStringLiteral("SELECT count(*) FROM Map WHERE MapID = ? AND ") +
                                                StoredValue::sameAs(QStringLiteral("MapName"), map.storedName),
                                            {map.mapID, map.storedName});
    // A map the write changes is what it rests on; one it only refers to is a reason to refuse.
    if (changed)
        basis.rests(mapDB, QStringLiteral("the map as shown"), asShown);
    else
        basis.mayRefuseOn(mapDB, QStringLiteral("a map as shown"), asShown);
}

WriteBasis floorLink(Database& mapDB, const WorkstationWrites::ShownMap& lower,
                     const WorkstationWrites::ShownMap& upper) {
    // Only the two maps as shown are checked, in the same way for each; no system check is made.
    WriteBasis basis;
    restsOnMap(basis, mapDB, lower);
    restsOnMap(basis, mapDB, upper);
    return basis;
}

WriteBasis mapDeleted(Database& mapDB, Database& db, int system, int mapID) {
    WriteBasis basis = inSystem(db, system);
    // The system in the key-system file, and the map by number in the map file.
    basis.rests(mapDB, QStringLiteral("the map"), mapStored(mapID));
    return basis;
}

WriteBasis doorTarget(Database& db, Database& mapDB, int system, const RowAsShown& door, int mapID) {
    // The door row as read, its key ID not checked, and the target map by number.
    WriteBasis basis = WriteBases::door(db, system, door);
    basis.mayRefuseOn(mapDB, QStringLiteral("the map"), mapStored(mapID));
    return basis;
}

WriteBasis programUser(Database& db, const RowAsShown& asRead) {
    WriteBasis basis;
    basis.restsOnRow(db, QStringLiteral("the program user"), QStringLiteral("ProgramUsers"), asRead);
    return basis;
}

WriteBasis programUserNamed(Database& db, const RowAsShown& asRead, const QString& name) {
    WriteBasis basis;
    if (!asRead.isEmpty())
        basis = programUser(db, asRead);
    // An added user has no row, so -1 stands in as its number in the scan below.
    const qint64 id = asRead.isEmpty() ? -1 : asRead.value(QStringLiteral("ProgramUserID")).toLongLong();
    // A name left as the window showed it is never checked against the others, whatever twins the file holds.
    if (!asRead.isEmpty() && ProgramUserStore::nameKept(name, asRead.text(QStringLiteral("UserName"))))
        return basis;
    // Every other stored user is compared through both SameUserName and ConfusableNames, so a
    // look-alike name is refused as well as an equal one.
    basis.refusedWhen(db, QStringLiteral("the name is another user's"), [id, name](Database& file) {
        QSqlQuery users = file.select(QStringLiteral("SELECT ProgramUserID, UserName FROM ProgramUsers"));
        while (users.next()) {
            const QString stored = users.value(1).toString();
            if (users.value(0).toLongLong() != id && (SameUserName(stored, name) || ConfusableNames(stored, name)))
                return true;
        }
        return false;
    });
    return basis;
}

WriteBasis company(Database& db, const RowAsShown& asRead) {
    WriteBasis basis;
    // On a first run the window read no row; the condition 1 matches every row, so any CompanyInfo
    // row stored meanwhile stops the save.
    if (asRead.isEmpty())
        basis.restsOnNoRow(db, QStringLiteral("no company information"), QStringLiteral("CompanyInfo"),
                           QStringLiteral("1"), {});
    else
        basis.restsOnRow(db, QStringLiteral("the company information"), QStringLiteral("CompanyInfo"), asRead);
    return basis;
}

WriteBasis legendOpened(Database& db, int system) {
    return inSystem(db, system);
}

// With no legend row read the basis is empty; otherwise the system row and the recordset's first
// row must read as shown, and moveFirst leaves the recordset on that first row.
WriteBasis legend(Database& db, Recordset& legend, const RowAsShown& system) {
    WriteBasis basis;
    if (legend.recordCount() < 1)
        return basis;
    basis.restsOnRow(db, QStringLiteral("the key system"), KeySystemTable::Table, system);
    legend.moveFirst();
    basis.restsOnRow(db, QStringLiteral("the legend"), legend.table(), RowAsShown::fromRecordset(legend));
    return basis;
}

WriteBasis dataLocation(Database& settings, Recordset& rows) {
    WriteBasis basis;
    // The rows the window read and no others: a row it did not find is added, never one stored meanwhile.
    const QString table = rows.table();
    const qint64 shown = rows.recordCount();
    basis.rests(settings, QStringLiteral("the settings rows"), [table, shown](Database& file) {
        // The table name is quoted, as taken from the recordset; the count must equal the number
        // of rows the window read.
        return file.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong() == shown;
    });
    // With no rows read, the count of zero is the whole check, so any row stored meanwhile stops
    // the save.
    if (shown < 1)
        return basis;
    // Each row read must be unchanged; the cursor is put back on the first row afterwards for the
    // caller.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        basis.restsOnRow(settings, QStringLiteral("a setting"), rows.table(), RowAsShown::fromRecordset(rows));
    rows.moveFirst();
    return basis;
}

WriteBasis systemDeleted(Database& db, int system) {
    WriteBasis basis;
    // The system must still be there to delete; this builds no refusal with a reason.
    basis.rests(db, QStringLiteral("the key system"), systemStored(system));
    return basis;
}

WriteBasis systemCreated(Database& db, const QString& name) {
    WriteBasis basis;
    // Every stored system name is compared through SameSystemName; one match refuses the new
    // system.
    basis.refusedWhen(db, QStringLiteral("the name is another system's"), [name](Database& file) {
        QSqlQuery systems = file.select(QStringLiteral("SELECT SystemName FROM KeySystem"));
        while (systems.next()) {
            if (SameSystemName(systems.value(0).toString(), name))
                return true;
        }
        return false;
    });
    return basis;
}

} // namespace WriteBases
