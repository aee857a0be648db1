#include "reports/DoorsByKeyReport.h"

#include "common/FixedWidthText.h"
#include "reports/ReportText.h"

#include <QHash>
#include <QSet>
#include <algorithm>

const QString UnassignedEntry = QStringLiteral("Unassigned");

namespace {

// A page holds the header and 62 counted lines (the unkeyed list starts no entry after 61).
constexpr int PageLines = 61;
constexpr int HeaderLines = 7;
constexpr int LinesAfterBreak = 10;

const QString BottomRule = QStringLiteral(" ") + QString(93, QLatin1Char('_'));

// What the list prints for one entry.
struct KeyRecord {
    QString id;      // the key ID without trailing blanks
    QString shownID; // the key ID as the headings show it: with one blank after it, cut to 11 characters unless the
                     // ID fills all 12
    QString description;
    QString department;
    QString cuts;
    bool master = false;
    bool unassigned = false;
};

bool lessIgnoringCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

class DoorsByKey {
public:
    DoorsByKey(PrintedPage& page, const DoorsByKeyInput& input) : doc(page), in(input) {
        for (const PatternRow& row : in.keys) { // the first row of a key ID gives its record
            const QString id = TrimTrailingBlanks(row.label);
            if (!keyRow.contains(id))
                keyRow.insert(id, &row);
        }
        for (const ReportDoor& door : in.doors) {
            if (NamesNothing(door.cutsLabel))
                unassignedDoors.push_back(&door);
            else
                doorsOfKey[TrimTrailingBlanks(door.cutsLabel)].push_back(&door);
        }
    }

    void print() {
        if (in.entries.isEmpty())
            return;
        doc.color(PrintColor::Black);
        header(true);
        count = HeaderLines;
        for (const QString& entry : in.entries) {
            if (count > (in.unkeyedOnly ? PageLines - 1 : PageLines)) {
                pageEnd();
                header(false);
                count = HeaderLines;
            }
            const KeyRecord key = recordOf(entry);
            if (key.master)
                masterKey(key);
            else
                changeKey(key);
        }
        doc.underline(false);
    }

private:
    PrintedPage& doc;
    const DoorsByKeyInput& in;
    QHash<QString, const PatternRow*> keyRow;
    QHash<QString, std::vector<const ReportDoor*>> doorsOfKey; // by key ID without trailing blanks, in row order
    std::vector<const ReportDoor*> unassignedDoors;
    int count = 0;

    void header(bool firstPage) {
        doc.underline(false);
        doc.font(QStringLiteral("Courier New"));
        doc.bold(true);
        doc.italic(false);
        doc.size(15);
        doc.nextZone();
        doc.line(QStringLiteral(" "));
        doc.nextZone();
        doc.line(QStringLiteral("       ") + in.context.appTitle);
        doc.nextZone();
        doc.line(QStringLiteral(" "));
        doc.size(11);
        doc.nextZone().nextZone();
        const QString title = in.unkeyedOnly ? QStringLiteral(" UnKeyed Doors by Key List - ")
                              : firstPage    ? QStringLiteral(" Door List Chart - ")
                                             : QStringLiteral(" Doors by Key List - ");
        doc.line(title + in.context.systemName);
        doc.nextZone().nextZone();
        doc.line(QStringLiteral(" ") + in.context.date);
        doc.size(10);
        doc.bold(false);
        doc.nextZone().nextZone();
        doc.line(QStringLiteral(" ") + QString(77, QLatin1Char('_')));
        doc.logo(in.context.logo);
    }

    void pageEnd() {
        doc.color(PrintColor::Black);
        doc.line(BottomRule);
        doc.newPage();
    }

    KeyRecord recordOf(const QString& entry) const {
        KeyRecord key;
        if (in.unkeyedOnly && entry == UnassignedEntry) {
            key.unassigned = true;
            key.id = UnassignedEntry;
            key.shownID = UnassignedEntry + QLatin1Char(' ');
            key.description = QStringLiteral("Doors not yet assigned to a Key I.D.");
            return key;
        }
        key.id = TrimTrailingBlanks(entry);
        key.shownID = (key.id + QLatin1Char(' ')).left(qMax(11, int(key.id.size())));
        const PatternRow* row = NamesNothing(entry) ? nullptr : keyRow.value(key.id, nullptr);
        if (!row)
            return key; // a key no longer in the system: its ID alone, as a change key
        key.description = HeadingDescription(row->description);
        key.department = row->department;
        key.cuts = row->cuts;
        key.master = IsMasterLevelPosition(row->position);
        return key;
    }

    bool listed(const ReportDoor& door) const { return !in.unkeyedOnly || !door.keyed; }

    // The heading of a change key: a line holding " " and the key line.
    void changeHeading(const KeyRecord& key, bool continued) {
        doc.color(PrintColor::Black);
        doc.bold(true);
        doc.line(QStringLiteral(" "));
        doc.text((in.unkeyedOnly ? QStringLiteral("    UnKeyed Doors - ") : QStringLiteral("    Doors for Key - ")) +
                 key.shownID);
        doc.nextZone();
        doc.text(PadCut(key.description, 40));
        doc.nextZone();
        doc.line(OneLine(key.department) + (continued && in.unkeyedOnly ? QStringLiteral(" Cont") : QString()));
        doc.bold(false);
    }

    void changeKey(const KeyRecord& key) {
        if (in.doors.empty())
            return;
        std::vector<const ReportDoor*> doors;
        for (const ReportDoor* door : key.unassigned ? unassignedDoors : doorsOfKey.value(key.id)) {
            if (listed(*door))
                doors.push_back(door);
        }
        // Door labels in ascending order, case ignored; doors of one label in the order of the rows.
        std::stable_sort(doors.begin(), doors.end(), [](const ReportDoor* a, const ReportDoor* b) {
            const int order = QString::compare(a->label, b->label, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a->label < b->label;
        });
        changeHeading(key, false);
        count += 2;
        for (const ReportDoor* door : doors) {
            doc.color(in.unkeyedOnly ? PrintColor::Blue : PrintColor::Black);
            doc.line(QStringLiteral("    ") + OneLine(door->label) +
                     (door->crosskeyed ? QStringLiteral("*") : QStringLiteral(" ")) + OneLine(door->description) +
                     QLatin1Char(' ') + OneLine(door->location));
            if (++count > PageLines) {
                pageEnd();
                header(false);
                doc.bold(true);
                doc.italic(true);
                doc.line();
                doc.italic(false);
                changeHeading(key, true);
                count = LinesAfterBreak;
            }
        }
    }

    // The key line and the master line of a master's heading, in the master's colour.
    void masterLines(const KeyRecord& key, bool grandMaster, bool continued) {
        doc.color(grandMaster ? PrintColor::Green : PrintColor::Cyan);
        doc.text(QStringLiteral("    ") + key.shownID);
        doc.nextZone();
        doc.text(PadCut(key.description, 50));
        doc.nextZone();
        doc.line(OneLine(key.department).left(20) + (continued ? QStringLiteral("  Continued . . . ") : QString()));
        doc.line(grandMaster ? QStringLiteral("       is the Grand Master and will open all doors. ")
                             : QStringLiteral("       is a Master Level Key and opens the following doors"));
    }

    void masterKey(const KeyRecord& key) {
        const QString topMaster = in.context.topMasterTag;
        const bool grandMaster = !key.cuts.isEmpty() && key.cuts.left(in.context.pins + 1) == topMaster;
        doc.bold(true);
        doc.italic(true);
        doc.line();
        masterLines(key, grandMaster, false);
        doc.color(PrintColor::Black);
        doc.bold(false);
        doc.italic(false);
        count += 3;

        const QString mask = MasterMask(key.cuts, topMaster, in.context.pins);
        QStringList opened;
        for (const ReportRegisteredKey& registered : in.registeredKeys) {
            if (!NamesNothing(registered.keyID) && MaskOpens(mask, registered.cuts))
                opened << registered.keyID;
        }
        std::stable_sort(opened.begin(), opened.end(), lessIgnoringCase);
        QSet<QString> openedIDs;
        QStringList entries;
        QSet<QString> seen;
        for (const QString& openedID : opened) {
            const QString id = TrimTrailingBlanks(openedID);
            if (openedIDs.contains(id))
                continue;
            openedIDs.insert(id);
            for (const ReportDoor* keyed : doorsOfKey.value(id)) {
                const ReportDoor& door = *keyed;
                if (!listed(door) || seen.contains(door.label))
                    continue;
                seen.insert(door.label);
                entries << QStringLiteral("  ") +
                               PadCut(OneLine(door.label) + (door.crosskeyed ? QStringLiteral("* .............*")
                                                                             : QString(16, QLatin1Char('.'))),
                                      16) +
                               QLatin1Char(' ') +
                               (OneLine(door.description) + QLatin1Char(' ') + QString(68, QLatin1Char('.'))).left(40) +
                               QStringLiteral(" assigned to key ") + OneLine(door.cutsLabel);
            }
        }
        std::stable_sort(entries.begin(), entries.end(), lessIgnoringCase);
        for (const QString& entry : entries) {
            doc.line(QStringLiteral("    ") + entry);
            if (++count > PageLines) {
                pageEnd();
                header(false);
                doc.bold(true);
                doc.italic(true);
                doc.line();
                masterLines(key, grandMaster, true);
                doc.color(PrintColor::Black);
                doc.bold(false);
                doc.italic(false);
                if (!in.unkeyedOnly) {
                    doc.bold(true);
                    doc.line(QStringLiteral(" "));
                    doc.bold(false);
                }
                count = LinesAfterBreak;
            }
        }
    }
};

} // namespace

bool IsMasterLevelPosition(int position) {
    return CheckMaster(position);
}

QString MasterMask(const QString& masterCuts, const QString& topMasterCuts, int pins) {
    QString mask;
    for (int i = 0; i < pins; ++i) {
        const QChar cut = i < masterCuts.size() ? masterCuts[i] : QLatin1Char(' ');
        const QChar top = i < topMasterCuts.size() ? topMasterCuts[i] : QLatin1Char(' ');
        mask += cut == top ? QLatin1Char('x') : cut;
    }
    return mask;
}

bool MaskOpens(const QString& mask, const QString& cuts) {
    if (cuts.size() < mask.size())
        return false; // cuts that did not decode open nothing
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] != QLatin1Char('x') && mask[i] != cuts[i])
            return false;
    }
    return true;
}

void PrintDoorsByKey(PrintedPage& page, const DoorsByKeyInput& input) {
    DoorsByKey(page, input).print();
}
