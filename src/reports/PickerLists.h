#pragma once

#include "reports/ReportRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the six report pickers list and what they put into their print lists, without widgets.
enum class PickerKind { Hardware, KeyUsers, Departments, DoorsByKey, UnkeyedDoors, KeyIssueChart };

// A line of a picker list: the text shown and what it stands for (the hardware type, the key user's UserIDNumber, the
// department, the stored key ID, or the fixed entry "Unassigned").
struct PickerLine {
    QString text;
    QString identity;
    QString base; // what a search matches: hardware type, last and first name, department, key ID
    // A key user's print entry as the fields it prints side by side: the last name and the first name.
    QStringList fields;
};

// The rows a picker reads from the open system at its load.
struct PickerSource {
    std::vector<ReportDoor> doors; // door-label order
    std::vector<ReportKeyUser> keyUsers;
    std::vector<QString> departments;
    std::vector<PatternRow> keys; // Serial order
};

// Every line of the left list, in the list's order (case ignored); a search keeps the lines whose base text (hardware
// type, last and first name, department, key ID) begins with it, case ignored, as a reader sees both (NameSearch: a
// key ID or department stored by an older version in another form is found as it shows).
QList<PickerLine> AvailableLines(PickerKind kind, const PickerSource& source);
QList<PickerLine> SearchedLines(PickerKind kind, const QList<PickerLine>& lines, const QString& typed);

// The print entry for a left-list line, or none when the line's key is not one the picker prints.
std::optional<PickerLine> PrintEntryFor(PickerKind kind, const PickerLine& line);
// The print entries of Add All (the search plays no part), in the print list's order.
QList<PickerLine> AllPrintEntries(PickerKind kind, const PickerSource& source);
// Whether the print list already holds the entry (the same hardware type or department, the same key user, the same
// key ID without trailing blanks).
bool HoldsEntry(PickerKind kind, const QList<PickerLine>& printList, const PickerLine& entry);

// Where a line goes in a list kept in ascending order of its text, case ignored (after the lines it equals).
int SortedPosition(const QList<PickerLine>& list, const QString& text);

// The count labels of the hardware picker for a selected type: "There are 3" and "Levers", or "There is 1" and the
// type.
struct HardwareCount {
    QString number;
    QString type;
};
HardwareCount CountOfHardware(const std::vector<ReportDoor>& doors, const QString& type);
