/*
 * Builds the lines of the six report pickers from rows already read: the left list of what can be
 * chosen, its narrowing by a typed search, the print entry a chosen line becomes, the entries of
 * Add All, and the duplicate test and insertion point for the print list. AvailableLines and
 * AllPrintEntries both end in a stable case-insensitive sort, so SortedPosition can insert into a
 * print list built from them. Key pickers filter keys by listedKey for the left list but by
 * addedByAll for Add All, so the two can hold different keys. Each PickerLine keeps the stored
 * identity that gets printed apart from the text it shows.
 */
#include "reports/PickerLists.h"

#include "common/FixedWidthText.h"
#include "common/NameSearch.h"
#include "common/PrintedPage.h"
#include "platform/NameForm.h"
#include "platform/ShownName.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/ReportText.h"

#include <QSet>
#include <algorithm>

namespace {

// Key labels beginning with ReservedMark, or with the longer ReservedLabel, are left out of some
// pickers by listedKey, addedByAll and PrintEntryFor.
const QString ReservedMark = QStringLiteral("é");
const QString ReservedLabel = QStringLiteral("éZZZ");

bool lessIgnoringCase(const PickerLine& a, const PickerLine& b) {
    return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
}

// Stable, so lines that differ only in case keep their source order, such as keys in Serial order
// or doors in door-label order.
QList<PickerLine> sorted(QList<PickerLine> lines) {
    std::stable_sort(lines.begin(), lines.end(), lessIgnoringCase);
    return lines;
}

bool isKeyPicker(PickerKind kind) {
    return kind == PickerKind::DoorsByKey || kind == PickerKind::UnkeyedDoors || kind == PickerKind::KeyIssueChart;
}

// Left-list rule: never a label that names nothing; Doors by Key drops labels starting with
// ReservedLabel, Unkeyed Doors keeps only non-master keys with position below 101, and the key
// issue chart drops labels starting with ReservedMark.
bool listedKey(PickerKind kind, const PatternRow& key) {
    if (NamesNothing(key.label))
        return false;
    switch (kind) {
    case PickerKind::DoorsByKey:
        return !key.label.startsWith(ReservedLabel);
    case PickerKind::UnkeyedDoors:
        return key.position < 101 && !key.master;
    default:
        return !key.label.startsWith(ReservedMark);
    }
}

// Add All rule, unlike listedKey: Doors by Key drops every label starting with ReservedMark
// (ReservedLabel ones included), Unkeyed Doors drops those and master keys with no position limit,
// and the key issue chart takes every key whose label names something.
bool addedByAll(PickerKind kind, const PatternRow& key) {
    if (NamesNothing(key.label))
        return false;
    switch (kind) {
    case PickerKind::DoorsByKey:
        return !key.label.startsWith(ReservedMark);
    case PickerKind::UnkeyedDoors:
        return !key.label.startsWith(ReservedMark) && !key.master;
    default:
        return true;
    }
}

// The shown key ID goes through PadCut at KeyIDWidth so descriptions line up in the fixed-width
// list; identity and search base are both the label as stored.
PickerLine keyLine(const PatternRow& key) {
    return {PadCut(ShownName(key.label).text(), KeyIDWidth) + OneLine(key.description), key.label, key.label};
}

// A print list's entry for a key: its key ID as names are shown, in the stored ID's width, standing for the key ID as
// stored.
PickerLine keyEntry(const QString& stored) {
    // leftJustified pads to the stored ID's length but never cuts, so a shown name longer than the
    // stored one stays whole.
    return {ShownName(stored).text().leftJustified(stored.size()), stored, stored};
}

} // namespace

QList<PickerLine> AvailableLines(PickerKind kind, const PickerSource& source) {
    QList<PickerLine> lines;
    switch (kind) {
    case PickerKind::Hardware: {
        QSet<QString> listed;
        // Each stored hardware type once; the set compares exact strings, so types differing only
        // in case or blanks stay separate lines.
        for (const ReportDoor& door : source.doors) {
            if (!NamesNothing(door.hardware) && !listed.contains(door.hardware)) {
                listed.insert(door.hardware);
                lines << PickerLine{ShownName(door.hardware).text(), door.hardware, door.hardware};
            }
        }
        break;
    }
    case PickerKind::KeyUsers:
        for (const ReportKeyUser& user : source.keyUsers) {
            // Text is the name in 24 columns plus the department; identity is the UserIDNumber,
            // base the name searches match, and fields the last name and the blank-led first name.
            if (!NamesNothing(user.name()))
                lines << PickerLine{PadCut(user.name(), 24) + ShownName(user.department).text(),
                                    user.idNumber,
                                    user.name(),
                                    {user.lastname, QLatin1Char(' ') + user.firstname}};
        }
        break;
    case PickerKind::Departments:
        // Departments are not made unique here; AllPrintEntries drops repeats and HoldsEntry stops
        // a second Add To.
        for (const QString& department : source.departments) {
            if (!NamesNothing(department))
                lines << PickerLine{ShownName(department).text(), department, department};
        }
        break;
    default:
        for (const PatternRow& key : source.keys) {
            if (listedKey(kind, key))
                lines << keyLine(key);
        }
        // The fixed Unassigned line is sorted in with the keys, not kept first or last.
        if (kind == PickerKind::UnkeyedDoors)
            lines << PickerLine{UnassignedEntry, UnassignedEntry, UnassignedEntry};
        break;
    }
    return sorted(lines);
}

QList<PickerLine> SearchedLines(PickerKind kind, const QList<PickerLine>& lines, const QString& typed) {
    const NameSearch search(typed);
    // An empty search keeps every line.
    if (search.isEmpty())
        return lines;
    QList<PickerLine> shown;
    for (const PickerLine& line : lines) {
        // The Unassigned line of Unkeyed Doors survives every search, so it can always be chosen.
        const bool fixed = kind == PickerKind::UnkeyedDoors && line.identity == UnassignedEntry;
        if (fixed || search.matches(line.base))
            shown << line;
    }
    return shown;
}

std::optional<PickerLine> PrintEntryFor(PickerKind kind, const PickerLine& line) {
    switch (kind) {
    case PickerKind::KeyUsers:
        // A key user's print entry drops the department, its text becoming just the name.
        return PickerLine{line.base, line.identity, line.base, line.fields};
    case PickerKind::DoorsByKey:
    case PickerKind::UnkeyedDoors:
        // Only Unkeyed Doors can reach this with such a key, since Doors by Key's left list
        // already leaves ReservedLabel keys out.
        if (line.identity.startsWith(ReservedLabel))
            return std::nullopt;
        return keyEntry(line.identity);
    case PickerKind::KeyIssueChart:
        return keyEntry(line.identity);
    default:
        return line;
    }
}

QList<PickerLine> AllPrintEntries(PickerKind kind, const PickerSource& source) {
    QList<PickerLine> entries;
    switch (kind) {
    case PickerKind::Hardware:
    case PickerKind::Departments:
        entries = AvailableLines(kind, source);
        // Hardware lines are unique already; departments may repeat, and HoldsEntry keeps the
        // first of equal stored names.
        if (kind == PickerKind::Departments) { // each department once
            QList<PickerLine> once;
            for (const PickerLine& entry : entries) {
                if (!HoldsEntry(kind, once, entry))
                    once << entry;
            }
            entries = once;
        }
        break;
    case PickerKind::KeyUsers: {
        QSet<QString> added;
        // One entry per UserIDNumber: when two user lines share one, the first in sorted order
        // wins.
        for (const PickerLine& line : AvailableLines(kind, source)) {
            if (!added.contains(line.identity)) {
                added.insert(line.identity);
                entries << *PrintEntryFor(kind, line);
            }
        }
        break;
    }
    default: {
        QSet<QString> added;
        // Keys are walked in Serial order, so of labels equal once trailing blanks are trimmed,
        // such as "A1 " and "A1", the first in Serial order is kept in its stored form.
        for (const PatternRow& key : source.keys) {
            if (addedByAll(kind, key) && !added.contains(TrimTrailingBlanks(key.label))) {
                added.insert(TrimTrailingBlanks(key.label));
                entries << keyEntry(key.label);
            }
        }
        if (kind == PickerKind::UnkeyedDoors)
            entries << PickerLine{UnassignedEntry, UnassignedEntry, UnassignedEntry};
        break;
    }
    }
    // Sorted like the left list, so later Add To insertions through SortedPosition keep the order.
    return sorted(entries);
}

bool HoldsEntry(PickerKind kind, const QList<PickerLine>& printList, const PickerLine& entry) {
    return std::any_of(printList.begin(), printList.end(), [&](const PickerLine& held) {
        if (kind == PickerKind::KeyUsers)
            return held.identity == entry.identity;
        if (isKeyPicker(kind))
            return SameKeyID(held.identity, entry.identity);
        // A hardware type or a department as stored: two that read alike are two entries.
        return held.identity == entry.identity;
    });
}

int SortedPosition(const QList<PickerLine>& list, const QString& text) {
    // upper_bound needs the list already in lessIgnoringCase order; with "ABC" and "b", the text
    // "abc" goes at 1, after its equal.
    const auto at = std::upper_bound(list.begin(), list.end(), PickerLine{text, {}, {}}, lessIgnoringCase);
    return int(at - list.begin());
}

HardwareCount CountOfHardware(const std::vector<ReportDoor>& doors, const QString& type) {
    const auto count =
        std::count_if(doors.begin(), doors.end(), [&](const ReportDoor& d) { return d.hardware == type; });
    const QString shown = ShownName(type).text();
    if (count > 1)
        return {QStringLiteral("There are %1").arg(count), shown + QLatin1Char('s')};
    return {QStringLiteral("There is %1").arg(count), shown};
}
