#include "reports/DoorsByKeyReport.h"

#include "common/FixedWidthText.h"
#include "platform/NameForm.h"
#include "platform/ShownName.h"
#include "platform/TextPlaces.h"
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
        header(doc, true);
        count = HeaderLines;
        // A sheet the printer has to start (a line longer than the whole sheet) has the heading too.
        doc.setSheetHeading([this](PrintedPage& page) {
            header(page, false);
            count = HeaderLines;
        });
        for (const QString& entry : in.entries) {
            const KeyRecord key = recordOf(entry);
            // The entry's heading lines, as the sheet lays them out (a long department goes on under itself).
            const int headingLines = doc.linesTaken([&](PrintedPage& page) {
                if (key.master)
                    masterHeading(page, key, false);
                else
                    changeHeading(page, key, false);
            });
            if (count > (in.unkeyedOnly ? PageLines - 1 : PageLines) || !fits(headingLines)) {
                pageEnd();
                header(doc, false);
                count = HeaderLines;
            }
            if (key.master)
                masterKey(key, headingLines);
            else
                changeKey(key, headingLines);
        }
        doc.setSheetHeading({});
        doc.underline(false);
    }

private:
    PrintedPage& doc;
    const DoorsByKeyInput& in;
    QHash<QString, const PatternRow*> keyRow;
    QHash<QString, std::vector<const ReportDoor*>> doorsOfKey; // by key ID without trailing blanks, in row order
    std::vector<const ReportDoor*> unassignedDoors;
    int count = 0;

    // Whether `lines` more lines and the bottom rule under them still fit on the sheet.
    bool fits(int lines) const { return doc.linesLeft() >= lines + 1; }

    void header(PrintedPage& page, bool firstPage) {
        page.underline(false);
        page.font(QStringLiteral("Courier New"));
        page.bold(true);
        page.italic(false);
        page.size(15);
        page.nextZone();
        page.line(QStringLiteral(" "));
        page.nextZone();
        page.line(QStringLiteral("       ") + in.context.appTitle);
        page.nextZone();
        page.line(QStringLiteral(" "));
        page.size(11);
        page.nextZone().nextZone();
        const QString title = in.unkeyedOnly ? QStringLiteral(" UnKeyed Doors by Key List - ")
                              : firstPage    ? QStringLiteral(" Door List Chart - ")
                                             : QStringLiteral(" Doors by Key List - ");
        page.fields({title, in.context.systemName}).endLine();
        page.nextZone().nextZone();
        page.line(QStringLiteral(" ") + in.context.date);
        page.size(10);
        page.bold(false);
        page.nextZone().nextZone();
        page.line(QStringLiteral(" ") + QString(77, QLatin1Char('_')));
        page.logo(in.context.logo);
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
        // The heading shows the key ID as names are shown; the record and the doors are found by the ID as stored.
        const QString shown = ShownName(key.id).text();
        key.shownID = (shown + QLatin1Char(' ')).left(qMax(11, int(shown.size())));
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
    void changeHeading(PrintedPage& page, const KeyRecord& key, bool continued) const {
        page.color(PrintColor::Black);
        page.bold(true);
        page.line(QStringLiteral(" "));
        page.fields({in.unkeyedOnly ? QStringLiteral("    UnKeyed Doors - ") : QStringLiteral("    Doors for Key - "),
                     key.shownID});
        page.nextZone();
        page.text(LeftField(key.description, 40));
        page.nextZone();
        page.fields({OneLine(ShownName(key.department).text()),
                     continued && in.unkeyedOnly ? QStringLiteral(" Cont") : QString()});
        page.endLine();
        page.bold(false);
    }

    // What a door-list page break prints after the bottom rule and the new page: the header, then the key's heading
    // again, continued.
    void changeContinuation(PrintedPage& page, const KeyRecord& key) {
        header(page, false);
        page.bold(true);
        page.italic(true);
        page.line();
        page.italic(false);
        changeHeading(page, key, true);
        count = LinesAfterBreak - 2 + doc.linesTaken([&](PrintedPage& probe) { changeHeading(probe, key, true); });
    }

    void changeKey(const KeyRecord& key, int headingLines) {
        if (in.doors.empty())
            return;
        std::vector<const ReportDoor*> doors;
        for (const ReportDoor* door : key.unassigned ? unassignedDoors : doorsOfKey.value(key.id)) {
            if (listed(*door))
                doors.push_back(door);
        }
        // Door labels in ascending order as they are shown, case ignored; doors of one label in the order of the rows.
        std::vector<std::pair<QString, const ReportDoor*>> byLabel;
        byLabel.reserve(doors.size());
        for (const ReportDoor* door : doors)
            byLabel.emplace_back(ShownName(door->label).text(), door);
        std::stable_sort(byLabel.begin(), byLabel.end(), [](const auto& a, const auto& b) {
            const int order = QString::compare(a.first, b.first, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a.first < b.first;
        });
        for (size_t i = 0; i < doors.size(); ++i)
            doors[i] = byLabel[i].second;
        changeHeading(doc, key, false);
        count += headingLines;
        // Within the key's list, a sheet the printer has to start goes on under the key's heading too.
        doc.setSheetHeading([this, &key](PrintedPage& page) { changeContinuation(page, key); });
        for (const ReportDoor* door : doors) {
            doc.color(in.unkeyedOnly ? PrintColor::Blue : PrintColor::Black);
            // The label, the description and the location are fields of their own: none takes another's places.
            const QStringList line{QStringLiteral("    "),
                                   OneLine(ShownName(door->label).text()),
                                   door->crosskeyed ? QStringLiteral("*") : QStringLiteral(" "),
                                   OneLine(door->description),
                                   QStringLiteral(" "),
                                   OneLine(door->location)};
            // A door line that goes on under itself is counted by the lines it takes, and starts the next sheet
            // whole when it would not fit above the bottom rule.
            const int lines = doc.linesFor(line);
            if (!fits(lines)) {
                pageEnd();
                changeContinuation(doc, key);
                doc.color(in.unkeyedOnly ? PrintColor::Blue : PrintColor::Black);
            }
            doc.fields(line).endLine();
            count += lines;
            if (count > PageLines) {
                pageEnd();
                changeContinuation(doc, key);
            }
        }
        doc.setSheetHeading([this](PrintedPage& page) {
            header(page, false);
            count = HeaderLines;
        });
    }

    bool isGrandMaster(const KeyRecord& key) const {
        return !key.cuts.isEmpty() && key.cuts.left(in.context.pins + 1) == in.context.topMasterTag;
    }

    // The key line and the master line of a master's heading, in the master's colour.
    void masterLines(PrintedPage& page, const KeyRecord& key, bool continued) const {
        const bool grandMaster = isGrandMaster(key);
        page.color(grandMaster ? PrintColor::Green : PrintColor::Cyan);
        page.text(QStringLiteral("    ") + key.shownID);
        page.nextZone();
        page.text(LeftField(key.description, 50));
        page.nextZone();
        page.fields({LeftPlaces(OneLine(ShownName(key.department).text()), 20),
                     continued ? QStringLiteral("  Continued . . . ") : QString()});
        page.endLine();
        page.line(grandMaster ? QStringLiteral("       is the Grand Master and will open all doors. ")
                              : QStringLiteral("       is a Master Level Key and opens the following doors"));
    }

    // A master's heading: an empty line, the key line and the master line.
    void masterHeading(PrintedPage& page, const KeyRecord& key, bool continued) const {
        page.bold(true);
        page.italic(true);
        page.line();
        masterLines(page, key, continued);
        page.color(PrintColor::Black);
        page.bold(false);
        page.italic(false);
    }

    // What a door-list page break prints after the bottom rule and the new page: the header, then the master's key
    // line marked continued and its master line.
    void masterContinuation(PrintedPage& page, const KeyRecord& key) {
        header(page, false);
        masterHeading(page, key, true);
        if (!in.unkeyedOnly) {
            page.bold(true);
            page.line(QStringLiteral(" "));
            page.bold(false);
        }
        count = LinesAfterBreak - 2 + doc.linesTaken([&](PrintedPage& probe) { masterLines(probe, key, true); });
    }

    void masterKey(const KeyRecord& key, int headingLines) {
        const QString topMaster = in.context.topMasterTag;
        masterHeading(doc, key, false);
        count += headingLines;

        const QString mask = MasterMask(key.cuts, topMaster, in.context.pins);
        QStringList opened;
        for (const ReportRegisteredKey& registered : in.registeredKeys) {
            if (!NamesNothing(registered.keyID) && MaskOpens(mask, registered.cuts))
                opened << registered.keyID;
        }
        std::stable_sort(opened.begin(), opened.end(), lessIgnoringCase);
        QSet<QString> openedIDs;
        // Each entry as its text (by which the entries are sorted) and its fields: the label and the description, each
        // with its row of dots, and the key it is assigned to.
        std::vector<std::pair<QString, QStringList>> entries;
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
                const QStringList label =
                    LeftFields({OneLine(ShownName(door.label).text()),
                                door.crosskeyed ? QStringLiteral("* .............*") : QString(16, QLatin1Char('.'))},
                               16);
                const QStringList description =
                    LeftFields({OneLine(door.description), QLatin1Char(' ') + QString(68, QLatin1Char('.'))}, 40);
                const QStringList fields =
                    QStringList{QStringLiteral("      ")} + label + QStringList{QStringLiteral(" ")} + description +
                    QStringList{QStringLiteral(" assigned to key "), OneLine(ShownName(door.cutsLabel).text())};
                entries.emplace_back(fields.mid(1).join(QString()), fields);
            }
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return lessIgnoringCase(a.first, b.first); });
        doc.setSheetHeading([this, &key](PrintedPage& page) { masterContinuation(page, key); });
        for (const auto& [text, line] : entries) {
            const int lines = doc.linesFor(line);
            if (!fits(lines)) {
                pageEnd();
                masterContinuation(doc, key);
            }
            doc.fields(line).endLine();
            count += lines;
            if (count > PageLines) {
                pageEnd();
                masterContinuation(doc, key);
            }
        }
        doc.setSheetHeading([this](PrintedPage& page) {
            header(page, false);
            count = HeaderLines;
        });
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
