#pragma once

#include "platform/ListLine.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

class Database;
class Recordset;

// The lists of the search window's lower half: key users, departments, the keys they hold, doors, and key units. Lines
// are built from the stored fields and read back by position.

struct KeyUserRecord {
    QString userIDNumber;
    QString lastname;
    QString firstname;
    QString department;
    qint64 row = 0; // the row id as read, which a line of the user carries
};

// A unit issued to a key user (UsertoUnit).
struct IssuedUnitRecord {
    QString keyID;
    QString unitID;
    QString userID;
};

struct KeyUnitRecord {
    QString unitID;
    QString keyID;
};

struct DoorRecord {
    QString label;
    QString location;
    QString description;
    QString cutsLabel; // the key ID the door is keyed to, blanks when none
    QVariant row;      // the door as a line of it carries it (PickedDoor)
};

// The rows of the shared recordsets, from the first, in their order.
std::vector<KeyUserRecord> ReadKeyUsers(Recordset& keyUsers);
std::vector<IssuedUnitRecord> ReadIssuedUnits(Recordset& usertoUnit);
std::vector<KeyUnitRecord> ReadKeyUnits(Recordset& keyUnit);
std::vector<DoorRecord> ReadDoors(Recordset& doors);
QStringList ReadDepartmentNames(Recordset& department);

// The modes of the two toggle buttons, named by their captions, in the order a click advances them.
enum class UserListMode { ByUserID, ByLastName, ByFirstName };
enum class DoorListMode { ByDoorID, ByLocation, ByDescription, ByDepartment };
QString UserListModeCaption(UserListMode mode);
QString DoorListModeCaption(DoorListMode mode);
UserListMode NextUserListMode(UserListMode mode);
DoorListMode NextDoorListMode(DoorListMode mode);
UserListMode UserListModeOfCaption(const QString& caption);
DoorListMode DoorListModeOfCaption(const QString& caption);

// The line of a key user in a mode, beginning with the user ID and a blank.
QString KeyUserLine(const KeyUserRecord& user, UserListMode mode);
// The field of a key user the filter of a mode compares.
QString KeyUserFilterField(const KeyUserRecord& user, UserListMode mode);

// The line of a door in a mode (not the department mode): the label alone, or the location or description, two
// blanks and the label, each a field of its own (ListLine).
ListLine DoorLine(const DoorRecord& door, DoorListMode mode);
QString DoorFilterField(const DoorRecord& door, DoorListMode mode);
// A door line under its department: two blanks, the door ID, two blanks, the description (a field of its own).
ListLine DepartmentDoorLine(const DoorRecord& door);

// Lines kept in list order with the text their filter compares, so that each keystroke of a search box only filters:
// the lines whose field begins with the typed text as a reader sees both, in any letter case (NameSearch; every line
// for an empty text).
class FilteredLines {
public:
    // A line, the field its filter compares, and the row it shows (none for a line that shows no row).
    void add(const ListLine& line, const QString& field, const QVariant& row = {});
    // Puts the lines in list order by their fields' text (ListOrderLess); call once after the last add().
    void sort();
    // The lines that match, and with `rows` the row of each.
    QList<ListLine> matching(const QString& typed, QVariantList* rows = nullptr) const;
    int size() const { return int(m_entries.size()); }

private:
    struct Entry {
        ListLine line;
        QString searchableField; // SearchableName of the field
        QVariant row;
    };
    std::vector<Entry> m_entries;
};

FilteredLines UserLines(const std::vector<KeyUserRecord>& users, UserListMode mode);
FilteredLines DoorLines(const std::vector<DoorRecord>& doors, DoorListMode mode);

// The department list: every name neither empty nor beginning with a blank, as names are shown, sorted; with `stored`,
// each line's department as stored, in the order of the lines.
QStringList DepartmentListLines(const QStringList& departments, QStringList* stored = nullptr);

// The keys a user holds: key ID, two blanks, unit ID, for each unit issued to that user ID as stored (byte for byte:
// "KU-1 " of an older file is another user than "KU-1"); sorted. The key IDs are shown without direction controls;
// with `keyIDs`, the key ID as stored of each line, in the order of the lines (what a pick of the line hands on).
QStringList KeysOfUser(const std::vector<IssuedUnitRecord>& units, const QString& userID,
                       QStringList* keyIDs = nullptr);
// The keys the users of a department hold, each line naming its holder; sorted. Department names are compared as
// departments are (ComparableDepartment), so a stored padded name, one stored by an older version in another form
// and the listed one are the same department; user IDs as stored, and `keyIDs` as KeysOfUser gives them.
QStringList KeysOfDepartment(const std::vector<KeyUserRecord>& users, const std::vector<IssuedUnitRecord>& units,
                             const QString& department, QStringList* keyIDs = nullptr);
// The key a key line names, as the key-users window's key search takes it: the key ID followed by one blank, or the
// key ID alone when it fills all 12 characters.
QString KeyOfKeyLine(const QString& line);

// The door list in the department mode: each department listed (neither empty nor beginning with two blanks), then
// a line for each door keyed to a key ID of that department, keys in page and position order. Departments are compared
// as departments are (ComparableDepartment), so keys stored with a department in an older form are listed under their
// department. A door is listed under the key whose key ID it carries as stored (twins whose key IDs read alike each
// have their own doors); a door whose key ID no key carries as stored is listed under the keys whose key ID reads as
// its does (OneLineName). Keys without a key ID key no door. With `rows`, the row of each line: the
// door's (DoorRecord::row) for a door line, none for a department.
QList<ListLine> DepartmentDoorLines(Database& keySystemDB, int systemNumber, const QStringList& departments,
                                    const std::vector<DoorRecord>& doors, QVariantList* rows = nullptr);

// The highest unit ID of the system for the key-unit box's tooltip, status suffix ("***Returned!", "***LOST!")
// included. The parts before the suffix are compared as numbers when both are whole numbers (unit 10 above unit 9),
// else as text.
QString HighestUnit(const std::vector<KeyUnitRecord>& units);
QString HighestUnitToolTip(const std::vector<KeyUnitRecord>& units);
// The key IDs of the units whose ID is the typed text, in the recordset's order: the same number (7 and 07 name one
// unit) or else the same text. A returned or lost unit does not match its plain number.
// The key IDs are shown without direction controls; with `keyIDs`, each as stored, in the same order.
QStringList KeyIDsOfUnit(const std::vector<KeyUnitRecord>& units, const QString& typed, QStringList* keyIDs = nullptr);
