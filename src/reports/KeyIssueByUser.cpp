/*
 * Lays out the key issue by user chart: `KeyIssueByUserLines` turns each chosen user's issued
 * units into work lines with a fixed-width sort text, and `PrintKeyIssueByUser` prints them in
 * that order. A rule and the holder's ID and name open each new holder; later lines of the same
 * holder are indented instead. The key ID takes the colour of its key kind from the Patterns rows.
 * `count` tracks lines on the current sheet and is reset by the header, whether the loop or the
 * printer starts the sheet.
 */
#include "reports/KeyIssueByUser.h"
#include "reports/ReportTitle.h"

#include "common/FixedWidthText.h"
#include "platform/NameForm.h"
#include "platform/WholeCharacters.h"
#include "reports/ReportText.h"

#include <QHash>
#include <algorithm>

namespace {

// Lines the header accounts for; `count` restarts at this after each header.
constexpr int HeaderLines = 7;
constexpr int PageLimit = 58;
constexpr int FillTo = 61;

const QString UserRule = QStringLiteral(" ") + QString(93, QLatin1Char('_'));

void header(PrintedPage& doc, const ReportContext& context) {
    doc.color(PrintColor::Black);
    PrintKeyIssueHeading(doc, context, QStringLiteral("  Key Issue by User Chart for "));
    doc.color(PrintColor::Red);
    doc.line();
    doc.text(QStringLiteral("    TMID        "));
    doc.text(QStringLiteral("TM Name                            "));
    doc.color(PrintColor::Cyan);
    doc.text(QStringLiteral("Key ID               "));
    doc.color(PrintColor::Blue);
    doc.line(QStringLiteral("Unit ID "));
    doc.color(PrintColor::Black);
}

} // namespace

// Lines follow the print list's users and, for each, their units in `issued` order; a user without
// issued units yields no line.
std::vector<KeyIssueByUserLine> KeyIssueByUserLines(const KeyIssueByUserInput& input) {
    QHash<QString, std::vector<const ReportIssuedUnit*>> unitsOf;
    for (const ReportIssuedUnit& unit : input.issued)
        unitsOf[unit.userID].push_back(&unit);
    std::vector<KeyIssueByUserLine> lines;
    for (const ChosenKeyUser& user : input.users) {
        for (const ReportIssuedUnit* unit : unitsOf.value(user.idNumber)) {
            KeyIssueByUserLine line{QString(),
                                    OneLine(user.idNumber),
                                    OneLine(user.name),
                                    {},
                                    OneLine(WithoutDirectionControls(unit->keyID)),
                                    OneLine(unit->unitID)};
            // With no name fields the whole name prints as a single field.
            for (const QString& field : user.nameFields.isEmpty() ? QStringList{user.name} : user.nameFields)
                line.nameFields << OneLine(field);
            // The first 48 characters (12 for the ID, 36 for the name) are what the printer
            // compares to tell one holder from the next.
            line.text = PadCut(line.idNumber, 12) + PadCut(line.name, 36) + QLatin1Char(' ') + PadCut(line.keyID, 14) +
                        QLatin1Char(' ') + line.unitID;
            lines.push_back(std::move(line));
        }
    }
    // Stable, so lines whose texts compare equal ignoring case keep their build order.
    std::stable_sort(lines.begin(), lines.end(), [](const KeyIssueByUserLine& a, const KeyIssueByUserLine& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return lines;
}

void PrintKeyIssueByUser(PrintedPage& doc, const KeyIssueByUserInput& input) {
    if (input.users.isEmpty())
        return;
    const ReportContext& context = input.context;
    // The kind of each key ID: the last Patterns row of the ID decides.
    QHash<QString, quint32> colorOf;
    // `insert` replaces earlier values, so when a key ID has several rows the last one sets its
    // colour.
    for (const PatternRow& key : input.keys)
        colorOf.insert(TrimTrailingBlanks(key.label),
                       KeyColor(key.master, key.cuts, context.topMasterTag, context.pins));

    header(doc, context);
    int count = HeaderLines;
    doc.setSheetHeading([&](PrintedPage& page) {
        header(page, context);
        count = HeaderLines;
    });
    QString previousUser;
    for (const KeyIssueByUserLine& line : KeyIssueByUserLines(input)) {
        doc.color(PrintColor::Black);
        // Matches the 12 + 36 padding of `text`, so two users differing only past those widths
        // share a block.
        const QString user = line.text.left(48); // TM ID and name
        if (user == previousUser) {
            // 51 blanks line up with the key column: 4 + 12 for the ID plus 35 for the name.
            doc.text(Blanks(51));
        } else {
            doc.line(UserRule);
            ++count;
            doc.color(PrintColor::Red);
            doc.text(QStringLiteral("    ") + LeftField(line.idNumber, 12));
            doc.fields(LeftFields(line.nameFields, 35)); // the name field but its last place
        }
        previousUser = user;
        doc.bold(true);
        // The lookup uses the key ID cut to 14 whole characters without trailing blanks; an ID
        // with no Patterns row prints cyan.
        doc.color(colorOf.value(TrimTrailingBlanks(LeftWhole(line.keyID, 14)), PrintColor::Cyan));
        doc.fields({LeftField(line.keyID, 14), Blanks(7) + line.unitID}).endLine();
        doc.bold(false);
        // The line is counted first; once the count passes 58 a new page with its header starts
        // before the next line.
        if (++count > PageLimit) {
            doc.newPage();
            header(doc, context);
            count = HeaderLines;
        }
    }
    doc.setSheetHeading({});
    doc.color(PrintColor::Black);
    // Fills with rule and blank pairs up to 61 lines, for example from 55: at 55, 57 and 59,
    // giving three pairs.
    for (; count < FillTo; count += 2) {
        doc.line(UserRule);
        doc.line();
    }
    doc.underline(false);
}
