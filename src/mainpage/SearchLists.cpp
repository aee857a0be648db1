/*
 * Reads the shared recordsets of a key system into plain records, then builds from them the text
 * lines of the search window's lists: key users, departments, doors, the keys a user or a
 * department holds, and the key IDs of a unit. Every Read function walks its recordset from the
 * first row and puts the row pointer back, so the other users of the shared recordsets keep their
 * place. User and door lines are gathered in FilteredLines, which sorts them once and keeps each
 * line's searchable field, so filtering on a keystroke only compares. Lines that name a key are
 * returned with a parallel list of the key IDs as stored, which a later pick hands on. The
 * department-mode door list is the one builder that queries the database directly: it groups the
 * system's keys by department and then lists the doors keyed to each.
 */
#include "mainpage/SearchLists.h"

#include "common/FixedWidthText.h"
#include "common/ListOrder.h"
#include "common/ListedDepartment.h"
#include "common/NameSearch.h"
#include "common/TableNames.h"
#include "mainpage/PickedDoor.h"
#include "platform/Database.h"
#include "platform/NameForm.h"
#include "platform/OneLineText.h"
#include "platform/Recordset.h"
#include "platform/TextPlaces.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>

namespace {

// Marks where the status suffix of a unit ID begins; everything from it on is dropped before a
// unit is compared by number.
const QString StatusSuffixMark = QStringLiteral("***");

// Walks a recordset from its first row and puts the current row back afterwards.
template <class Read> void eachRow(Recordset& rs, Read read) {
    // A closed recordset reads as no rows.
    if (!rs.isOpen())
        return;
    // The position is taken first and restored after the walk, because the recordsets are shared
    // and other code relies on their current row.
    const int current = rs.absolutePosition();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read();
    rs.moveTo(current);
}

QString joined(std::initializer_list<QString> parts) {
    QString line;
    for (const QString& part : parts)
        line += part;
    return line;
}

// A unit ID without its status suffix.
QString unitNumberPart(const QString& unitID) {
    // For example "12***LOST!" gives "12", and "12" with no mark comes back unchanged.
    const qsizetype mark = unitID.indexOf(StatusSuffixMark);
    return mark < 0 ? unitID : unitID.left(mark);
}

// A unit ID that is a whole number, as a number.
bool unitNumber(const QString& unitID, qint64* value) {
    // Blanks are trimmed first, so " 07" reads as 7; an empty or non-numeric ID leaves ok false.
    bool ok = false;
    *value = unitID.trimmed().toLongLong(&ok);
    return ok;
}

// True when `candidate` ranks above `highest`. "10" against "9" compares 10 > 9 as numbers; when
// either part is not a whole number the two are compared as text, and any non-empty ID ranks above
// an empty `highest`.
bool unitAbove(const QString& candidate, const QString& highest) {
    const QString a = unitNumberPart(candidate);
    const QString b = unitNumberPart(highest);
    qint64 aValue = 0;
    qint64 bValue = 0;
    if (unitNumber(a, &aValue) && unitNumber(b, &bValue))
        return aValue > bValue;
    // This is the starting case of HighestUnit, where nothing has been chosen yet.
    if (b.isEmpty())
        return !a.isEmpty();
    return a > b;
}

// "07" and "7" match because both parse to 7. "7***LOST!" does not parse, so it is compared as
// text and does not match a typed "7".
bool sameUnit(const QString& unitID, const QString& typed) {
    qint64 unitValue = 0;
    qint64 typedValue = 0;
    if (unitNumber(unitID, &unitValue) && unitNumber(typed, &typedValue))
        return unitValue == typedValue;
    return unitID == typed;
}

} // namespace

std::vector<KeyUserRecord> ReadKeyUsers(Recordset& keyUsers) {
    using K = KeyUsersTable;
    std::vector<KeyUserRecord> users;
    // recordCount() may be negative when the count is unknown; max(0, …) keeps the reserve from
    // getting a huge size_t.
    users.reserve(size_t(std::max(0, keyUsers.recordCount())));
    eachRow(keyUsers, [&] {
        // Names stored by an older version with a direction control are listed without it (NameForm.h).
        users.push_back({keyUsers.text(K::UserIDNumber), WithoutDirectionControls(keyUsers.text(K::Lastname)),
                         WithoutDirectionControls(keyUsers.text(K::Firstname)),
                         WithoutDirectionControls(keyUsers.text(K::Department)), keyUsers.rowId()});
    });
    return users;
}

std::vector<IssuedUnitRecord> ReadIssuedUnits(Recordset& usertoUnit) {
    using U = UsertoUnitTable;
    std::vector<IssuedUnitRecord> units;
    units.reserve(size_t(std::max(0, usertoUnit.recordCount())));
    eachRow(usertoUnit, [&] {
        // Fields are kept exactly as stored, because KeysOfUser compares the user ID byte for
        // byte.
        units.push_back({usertoUnit.text(U::KeyID), usertoUnit.text(U::UnitID), usertoUnit.text(U::UserID)});
    });
    return units;
}

std::vector<KeyUnitRecord> ReadKeyUnits(Recordset& keyUnit) {
    using K = KeyUnitTable;
    std::vector<KeyUnitRecord> units;
    units.reserve(size_t(std::max(0, keyUnit.recordCount())));
    // The order is the recordset's, which the load opens sorted by unit ID number.
    eachRow(keyUnit, [&] { units.push_back({keyUnit.text(K::UnitID), keyUnit.text(K::KeyID)}); });
    return units;
}

std::vector<DoorRecord> ReadDoors(Recordset& doors) {
    using D = DoorsTable;
    std::vector<DoorRecord> read;
    read.reserve(size_t(std::max(0, doors.recordCount())));
    eachRow(doors, [&] {
        // The label as the lists show it: without the direction controls an older version may have stored in it.
        read.push_back({WithoutDirectionControls(doors.text(D::DoorLabel)), doors.text(D::DoorLocation),
                        doors.text(D::DoorDescription), doors.text(D::CutsLabel), PickedDoorOf(doors)});
    });
    return read;
}

QStringList ReadDepartmentNames(Recordset& department) {
    QStringList names;
    // The names stay exactly as stored; DepartmentListLines and DepartmentDoorLines do the
    // trimming and filtering.
    eachRow(department, [&] { names << department.text(DepartmentTable::DepartmentField); });
    return names;
}

namespace {

// The captions of the toggle buttons, in the order a click advances them.
const std::array<QString, 3> UserListCaptions{QStringLiteral("by User ID"), QStringLiteral("by Last Name"),
                                              QStringLiteral("by First Name")};
// The array's order must match the values of DoorListMode, because a mode indexes into it directly
// and NextDoorListMode steps through it.
const std::array<QString, 4> DoorListCaptions{QStringLiteral("by Door ID"), QStringLiteral("by Location"),
                                              QStringLiteral("by Description"), QStringLiteral("by Department")};

template <size_t N> int captionIndex(const std::array<QString, N>& captions, const QString& caption) {
    const auto found = std::find(captions.begin(), captions.end(), caption);
    // A caption found in neither array gives index 0, the first mode.
    return found == captions.end() ? 0 : int(found - captions.begin());
}

} // namespace

QString UserListModeCaption(UserListMode mode) {
    // The mode's value is the index into the caption array, so each enum value must have a
    // caption.
    return UserListCaptions[size_t(mode)];
}

QString DoorListModeCaption(DoorListMode mode) {
    return DoorListCaptions[size_t(mode)];
}

UserListMode NextUserListMode(UserListMode mode) {
    // The modes wrap around: ByFirstName advances to ByUserID.
    return UserListMode((int(mode) + 1) % int(UserListCaptions.size()));
}

DoorListMode NextDoorListMode(DoorListMode mode) {
    return DoorListMode((int(mode) + 1) % int(DoorListCaptions.size()));
}

UserListMode UserListModeOfCaption(const QString& caption) {
    return UserListMode(captionIndex(UserListCaptions, caption));
}

DoorListMode DoorListModeOfCaption(const QString& caption) {
    return DoorListMode(captionIndex(DoorListCaptions, caption));
}

// ByUserID gives "ID Last First - Dept", and the name modes give "ID - Last First Dept" or "ID -
// First Last Dept". Only the ID is stripped of direction controls here, because ReadKeyUsers has
// already stripped the names.
QString KeyUserLine(const KeyUserRecord& u, UserListMode mode) {
    const QString blank = QStringLiteral(" ");
    const QString dash = QStringLiteral(" - ");
    const QString id = WithoutDirectionControls(u.userIDNumber);
    switch (mode) {
    case UserListMode::ByLastName:
        return joined({id, dash, u.lastname, blank, u.firstname, blank, u.department});
    case UserListMode::ByFirstName:
        return joined({id, dash, u.firstname, blank, u.lastname, blank, u.department});
    case UserListMode::ByUserID:
        break;
    }
    return joined({id, blank, u.lastname, blank, u.firstname, dash, u.department});
}

QString KeyUserFilterField(const KeyUserRecord& user, UserListMode mode) {
    switch (mode) {
    case UserListMode::ByLastName:
        return user.lastname;
    case UserListMode::ByFirstName:
        return user.firstname;
    case UserListMode::ByUserID:
        break;
    }
    return user.userIDNumber;
}

// ByDepartment falls back to the under-department form; the department listing itself comes from
// DepartmentDoorLines.
ListLine DoorLine(const DoorRecord& door, DoorListMode mode) {
    const QString gap = QStringLiteral("  ");
    switch (mode) {
    case DoorListMode::ByLocation:
        return FieldsLine(QString(), {door.location, gap, door.label});
    case DoorListMode::ByDescription:
        return FieldsLine(QString(), {door.description, gap, door.label});
    case DoorListMode::ByDepartment:
        return DepartmentDoorLine(door);
    case DoorListMode::ByDoorID:
        break;
    }
    return PlainLine(door.label);
}

// The department mode filters on the label, like the door-ID mode.
QString DoorFilterField(const DoorRecord& door, DoorListMode mode) {
    switch (mode) {
    case DoorListMode::ByLocation:
        return door.location;
    case DoorListMode::ByDescription:
        return door.description;
    case DoorListMode::ByDoorID:
    case DoorListMode::ByDepartment:
        break;
    }
    return door.label;
}

ListLine DepartmentDoorLine(const DoorRecord& door) {
    // The leading two blanks are what mark a door line in the department list; frmFindKey's
    // double-click handler tests for them.
    return FieldsLine(QStringLiteral("  ") + door.label + QStringLiteral("  "), {door.description});
}

void FilteredLines::add(const ListLine& line, const QString& field, const QVariant& row) {
    // The searchable form is computed once per line here, so that matching() on each keystroke
    // only compares.
    m_entries.push_back({line, SearchableName(field), row});
}

void FilteredLines::sort() {
    // The sort is stable, so lines that order equally keep their recordset order.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return ListOrderLess(a.line, b.line); });
}

QList<ListLine> FilteredLines::matching(const QString& typed, QVariantList* rows) const {
    // The typed text is prepared once for all entries; `rows` stays parallel to the returned
    // lines.
    const NameSearch search(typed);
    QList<ListLine> lines;
    for (const Entry& entry : m_entries) {
        if (!search.matchesSearchable(entry.searchableField))
            continue;
        lines << entry.line;
        if (rows)
            *rows << entry.row;
    }
    return lines;
}

FilteredLines UserLines(const std::vector<KeyUserRecord>& users, UserListMode mode) {
    FilteredLines lines;
    for (const KeyUserRecord& user : users)
        lines.add(PlainLine(KeyUserLine(user, mode)), KeyUserFilterField(user, mode), user.row);
    lines.sort();
    return lines;
}

FilteredLines DoorLines(const std::vector<DoorRecord>& doors, DoorListMode mode) {
    // The lines sort by their fields as they read, without the direction controls a location or a description may
    // hold from an older version (a field that begins with one sorts where its letters put it).
    struct Sorted {
        ListLine line;
        QString order;
        const DoorRecord* door;
    };
    // The sort key is computed once per door and not in every comparison. The door pointers point
    // into `doors` and are used only within this call.
    std::vector<Sorted> sorted;
    sorted.reserve(doors.size());
    for (const DoorRecord& door : doors) {
        ListLine line = DoorLine(door, mode);
        // The key is the line's text with direction controls removed, so a field that begins with
        // a control sorts by its letters.
        QString order = WithoutDirectionControls(line.text);
        sorted.push_back({std::move(line), std::move(order), &door});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Sorted& a, const Sorted& b) { return ListOrderLess(a.order, b.order); });
    FilteredLines lines;
    for (const Sorted& entry : sorted)
        lines.add(entry.line, DoorFilterField(*entry.door, mode), entry.door->row);
    return lines;
}

namespace {

// Lines sorted as the lists sort (ListOrderLess), each with what it stands for as stored (a unit's key ID, a
// department); with `keyIDs`, those in the order of the lines.
QStringList sortedLines(std::vector<std::pair<QString, QString>> lines, QStringList* keyIDs) {
    // The sort is stable, so equal lines keep their input order; each stored value travels with
    // its line through the sort.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return ListOrderLess(a.first, b.first); });
    QStringList sorted;
    sorted.reserve(qsizetype(lines.size()));
    for (const auto& [line, keyID] : lines) {
        sorted << line;
        if (keyIDs)
            *keyIDs << keyID;
    }
    return sorted;
}

} // namespace

QStringList DepartmentListLines(const QStringList& departments, QStringList* stored) {
    std::vector<std::pair<QString, QString>> lines;
    for (const QString& name : departments) {
        // Empty names and names that begin with a blank are left out of the list.
        if (!name.isEmpty() && !name.startsWith(QLatin1Char(' ')))
            lines.emplace_back(TrimTrailingBlanks(WithoutDirectionControls(name)), name);
    }
    return sortedLines(std::move(lines), stored);
}

QStringList KeysOfUser(const std::vector<IssuedUnitRecord>& units, const QString& userID, QStringList* keyIDs) {
    std::vector<std::pair<QString, QString>> lines;
    for (const IssuedUnitRecord& unit : units) {
        // The user ID is compared exactly, so "KU-1 " and "KU-1" are different users.
        if (unit.userID == userID)
            lines.emplace_back(WithoutDirectionControls(unit.keyID) + QStringLiteral("  ") + unit.unitID, unit.keyID);
    }
    return sortedLines(std::move(lines), keyIDs);
}

QStringList KeysOfDepartment(const std::vector<KeyUserRecord>& users, const std::vector<IssuedUnitRecord>& units,
                             const QString& department, QStringList* keyIDs) {
    // The units are indexed by user ID once, so each user of the department needs one lookup and
    // not a pass over all units.
    QHash<QString, std::vector<const IssuedUnitRecord*>> unitsOfUser;
    for (const IssuedUnitRecord& unit : units)
        unitsOfUser[unit.userID].push_back(&unit);
    const QString wanted = ComparableDepartment(department);
    std::vector<std::pair<QString, QString>> lines;
    for (const KeyUserRecord& user : users) {
        if (ComparableDepartment(user.department) != wanted)
            continue;
        const QString holder = joined({WithoutDirectionControls(user.userIDNumber), QStringLiteral(" "), user.lastname,
                                       QStringLiteral(" "), user.firstname});
        const auto held = unitsOfUser.constFind(user.userIDNumber);
        if (held == unitsOfUser.constEnd())
            continue;
        for (const IssuedUnitRecord* unit : *held)
            lines.emplace_back(joined({WithoutDirectionControls(unit->keyID), QStringLiteral("  "), unit->unitID,
                                       QStringLiteral(" - "), holder}),
                               unit->keyID);
    }
    return sortedLines(std::move(lines), keyIDs);
}

QString KeyOfKeyLine(const QString& line) {
    // A line "AB-1  3" has its gap at index 4, so left(5) gives "AB-1 ", the key ID with one
    // blank. A line with no double blank is taken whole; either way the result is cut to
    // KeyIDWidth.
    const qsizetype gap = line.indexOf(QLatin1String("  "));
    const QString key = gap < 0 ? line : line.left(gap + 1);
    return key.left(KeyIDWidth);
}

QList<ListLine> DepartmentDoorLines(Database& keySystemDB, int systemNumber, const QStringList& departments,
                                    const std::vector<DoorRecord>& doors, QVariantList* rows) {
    // The keys of every department in one pass, in page and position order: a department stored on a key in another
    // form than the list holds it (by an older version) is the listed department all the same.
    using P = PatternsTable;
    // The system number is bound as a parameter, and the rows come in page and then position
    // order.
    QSqlQuery keys =
        keySystemDB.select(QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" WHERE \"%4\" = ? ORDER BY \"%5\", \"%6\"")
                               .arg(P::Label, P::Department, P::Table, P::SystemNumber, P::PageNumber, P::Position),
                           {systemNumber});
    QHash<QString, QString> departmentOf; // as stored on a key -> as departments are compared
    QHash<QString, QStringList> keysOfDepartment;
    QSet<QString> keyIDs; // every key ID of the system as stored, trailing blanks cut
    while (keys.next()) {
        const QString label = keys.value(0).toString();
        if (label.isEmpty() || label.startsWith(QLatin1Char(' ')))
            continue; // no key ID
        // A label is stored with its trailing blanks trimmed, so that the doors' trimmed cuts
        // labels can match it.
        keyIDs.insert(TrimTrailingBlanks(label));
        const QString stored = keys.value(1).toString();
        // Each stored department form is made comparable once and cached, since many keys share
        // one department.
        auto department = departmentOf.constFind(stored);
        if (department == departmentOf.constEnd())
            department = departmentOf.insert(stored, ComparableDepartment(stored));
        // The untrimmed label is kept, in page and position order, for the department loop below.
        keysOfDepartment[*department] << label;
    }

    // A door belongs to the key whose key ID it carries as stored: twins whose key IDs read alike (one stored with a
    // direction control by an older version) each have their own doors. A door whose key ID no key carries as stored
    // (an older form of it) belongs to the keys whose key ID reads as its does (OneLineName).
    QHash<QString, std::vector<int>> doorsOfKey;
    QHash<QString, std::vector<int>> doorsOfKeyForm;
    for (int i = 0; i < int(doors.size()); ++i) {
        // A cuts label of only blanks trims to empty, which no key ID equals, so such a door goes
        // to the by-form index.
        const QString keyID = TrimTrailingBlanks(doors[size_t(i)].cutsLabel);
        if (keyIDs.contains(keyID))
            doorsOfKey[keyID].push_back(i);
        else
            doorsOfKeyForm[OneLineName(keyID)].push_back(i);
    }

    QList<ListLine> lines;
    for (const QString& department : departments) {
        if (department.isEmpty() || department.startsWith(QLatin1String("  ")))
            continue;
        lines << PlainLine(TrimTrailingBlanks(WithoutDirectionControls(department)));
        if (rows)
            *rows << QVariant();
        // The sets are reset for each department: a door appears once under a department, but it
        // may appear again under another one.
        QSet<QString> listedKeys;
        QSet<int> listedDoors;
        for (const QString& label : keysOfDepartment.value(ComparableDepartment(department))) {
            const QString key = TrimTrailingBlanks(label);
            if (listedKeys.contains(key))
                continue; // the same key on another row
            listedKeys.insert(key);
            // Exact key ID matches come first, then the doors whose key ID only reads like this
            // key's.
            for (const std::vector<int>& keyed : {doorsOfKey.value(key), doorsOfKeyForm.value(OneLineName(key))}) {
                for (int door : keyed) {
                    if (listedDoors.contains(door))
                        continue;
                    listedDoors.insert(door);
                    lines << DepartmentDoorLine(doors[size_t(door)]);
                    if (rows)
                        *rows << doors[size_t(door)].row;
                }
            }
        }
    }
    return lines;
}

QString HighestUnit(const std::vector<KeyUnitRecord>& units) {
    // Starts empty, so an empty `units` gives an empty result, and the tooltip shows only its
    // caption.
    QString highest;
    for (const KeyUnitRecord& unit : units) {
        // The test is strict, so among units that rank equally the first in order is kept.
        if (unitAbove(unit.unitID, highest))
            highest = unit.unitID;
    }
    return highest;
}

QString HighestUnitToolTip(const std::vector<KeyUnitRecord>& units) {
    return QStringLiteral("Highest Unit Found ") + HighestUnit(units);
}

QStringList KeyIDsOfUnit(const std::vector<KeyUnitRecord>& units, const QString& typed, QStringList* keyIDs) {
    QStringList keys;
    for (const KeyUnitRecord& unit : units) {
        if (sameUnit(unit.unitID, typed)) {
            // The shown key ID is stripped of direction controls; the stored form goes into
            // `keyIDs` at the same index.
            keys << WithoutDirectionControls(unit.keyID);
            if (keyIDs)
                *keyIDs << unit.keyID;
        }
    }
    return keys;
}
