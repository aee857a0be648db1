/*
 * Prints the key issue chart. The constructor indexes the input rows, keeping only those of the
 * print list's key IDs. `print` then handles each entry in turn: a key with units gets a header,
 * its units in number order, and each unit's holders or a blank signature line. Pages hold 28
 * entries, the last page is filled with empty signature lines, and each key ends with a new page.
 * `entries`, `keyID`, `description` and `department` hold per-key state that `header` reads,
 * including when the printer starts a sheet.
 */
#include "reports/KeyIssueChart.h"
#include "reports/ReportTitle.h"

#include "common/FixedWidthText.h"
#include "platform/NameForm.h"
#include "reports/ReportText.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <unordered_set>

namespace {

// A holder line and an unheld unit's line each count as one entry.
constexpr int EntriesPerPage = 28;

const QString ClosingRule = QStringLiteral(" ") + QString(93, QLatin1Char('_'));
const QString SignatureBlanks = Blanks(96);

// Lets `listed` hold views into `in.entries`, which stay valid for the chart's life.
struct ViewHash {
    size_t operator()(QStringView text) const { return qHash(text); }
};

// An issued unit is found by its key ID and unit text, both without trailing blanks.
QString issueKey(const QString& keyID, const QString& unitID) {
    // The NUL separator keeps a key ID and unit text from merging ambiguously, so "12" + "3" and
    // "1" + "23" stay distinct keys.
    return TrimTrailingBlanks(keyID) + QChar(0) + TrimTrailingBlanks(unitID);
}

class KeyIssueChart {
public:
    // Only the rows of the keys of the print list are looked up: a chart of one key is given a whole system's rows.
    KeyIssueChart(PrintedPage& page, const KeyIssueChartInput& input) : doc(page), in(input) {
        std::unordered_set<QStringView, ViewHash> listed; // the print list's key IDs without trailing blanks
        for (const QString& entry : in.entries)
            listed.insert(WithoutTrailingBlanks(entry));
        QSet<QString> holders;
        for (const ReportIssuedUnit& unit : in.issued) {
            if (listed.count(WithoutTrailingBlanks(unit.keyID))) {
                issuedOf[issueKey(unit.keyID, unit.unitID)].push_back(&unit);
                holders.insert(unit.userID);
            }
        }
        for (const ReportKeyUser& user : in.keyUsers) {
            // Keeps the first stored key-user row per holder ID; later rows with the same ID are
            // ignored.
            if (holders.contains(user.idNumber) && !firstUser.contains(user.idNumber))
                firstUser.insert(user.idNumber, &user);
        }
        for (const PatternRow& row : in.keys) { // the last row of a key decides
            const QStringView id = WithoutTrailingBlanks(row.label);
            if (listed.count(id))
                keyRow.insert(id.toString(), &row);
        }
        for (const ReportKeyUnit& unit : in.units) {
            const QStringView id = WithoutTrailingBlanks(unit.keyID);
            if (!NamesNothing(unit.keyID) && listed.count(id))
                unitsOf[id.toString()] << unit.unitID;
        }
    }

    void print() {
        doc.color(PrintColor::Black);
        doc.underline(false);
        for (const QString& entry : in.entries)
            key(entry);
        doc.underline(false);
    }

private:
    PrintedPage& doc;
    const KeyIssueChartInput& in;
    QHash<QString, const ReportKeyUser*> firstUser;
    QHash<QString, std::vector<const ReportIssuedUnit*>> issuedOf; // by issueKey(), in the rows' order
    QHash<QString, const PatternRow*> keyRow;
    QHash<QString, QStringList> unitsOf; // unit texts of each key ID in unit-number order
    int entries = 0;                     // entries on the current page
    QString keyID;                       // the key ID as the header prints it
    QString description;
    QString department;

    // The continuation header keeps the current font, indents 8 instead of 13, draws an 82-wide
    // rule and drops the Date Issued column.
    void header(bool continued) {
        if (!continued)
            doc.font(QStringLiteral("Courier New"));
        PrintReportTitle(doc, in.context.appTitle);
        doc.nextZone();
        doc.fields({Blanks(continued ? 8 : 13) + QStringLiteral("Key Issue Chart - "), in.context.systemName,
                    QStringLiteral(" - Key "), LeftField(keyID, KeyIDWidth)})
            .endLine();
        doc.nextZone();
        doc.fields({Blanks(13) + LeftField(description, 30), QLatin1Char(' ') + LeftField(department, 17),
                    QLatin1Char(' ') + in.context.date})
            .endLine();
        doc.size(10);
        doc.bold(false);
        doc.nextZone();
        doc.line(QStringLiteral(" ") + QString(continued ? 82 : 80, QLatin1Char('_')));
        doc.logo(in.context.logo);
        doc.line();
        doc.underline(true);
        doc.line(continued ? QStringLiteral(" Key Unit      TM ID       Print Name                         Signature") +
                                 Blanks(45)
                           : QStringLiteral(" Key Unit      TM ID       Print Name             Date Issued        "
                                            "Signature") +
                                 Blanks(45));
        doc.underline(false);
    }

    // A full page ends with the closing rule; the key goes on under the continuation header.
    void pageFull() {
        // Called before each unit and after each holder, so a unit's several holders may run onto
        // the next page.
        if (entries < EntriesPerPage)
            return;
        doc.line(ClosingRule);
        doc.underline(false);
        entries = 0;
        doc.newPage();
        doc.underline(false);
        header(true);
    }

    void key(const QString& entry) {
        const QString id = TrimTrailingBlanks(entry);
        const PatternRow* row = keyRow.value(id, nullptr);
        // The key ID, the department and the holders' IDs as names are shown: without direction controls.
        keyID = WithoutDirectionControls(entry);
        description = row ? OneLine(row->description) : QString();
        department = row ? OneLine(WithoutDirectionControls(row->department)) : QString();
        // An empty description, or one starting with three blanks, becomes a 63-character blank
        // line to write on.
        if (description.isEmpty() || description.startsWith(QLatin1String("   ")))
            description = QString(63, QLatin1Char('_'));

        // A blank entry or a key without units prints nothing and starts no page.
        if (NamesNothing(entry) || !unitsOf.contains(id))
            return;
        const QStringList units = UnitsInPrintOrder(unitsOf.value(id));

        entries = 0;
        header(false);
        // When the printer starts a sheet itself, it gets the continuation header and the entry
        // count restarts.
        doc.setSheetHeading([this](PrintedPage&) {
            header(true);
            entries = 0;
        });
        for (const QString& unit : units) {
            pageFull();
            bool holderPrinted = false;
            const auto assignments = issuedOf.constFind(issueKey(id, unit));
            if (assignments != issuedOf.cend()) {
                for (const ReportIssuedUnit* assignment : *assignments) {
                    holder(*assignment);
                    holderPrinted = true;
                    pageFull();
                }
            }
            // An unheld unit takes one entry: a blank signature line, then the underlined unit
            // text.
            if (!holderPrinted) {
                doc.underline(false);
                doc.nextZone();
                doc.line(SignatureBlanks);
                doc.underline(true);
                doc.line(QStringLiteral(" ") + OneLine(unit) + SignatureBlanks);
                ++entries;
            }
        }
        // Pads the last page to 28 entries, for example 18 blank-and-signature pairs after 10
        // entries.
        for (int i = entries; i < EntriesPerPage; ++i) {
            doc.line();
            doc.line(SignatureBlanks);
        }
        // The heading is cleared before the page break so the next key's page does not get this
        // key's continuation header.
        doc.setSheetHeading({});
        doc.newPage();
        doc.underline(false);
    }

    void holder(const ReportIssuedUnit& assignment) {
        doc.line();
        QString tmID;
        // A holder absent from the key users prints an empty TM ID and one empty name field.
        QStringList name{QString()}; // the last name and the first name, each a field of its own
        if (const ReportKeyUser* user = firstUser.value(assignment.userID, nullptr)) {
            tmID = OneLine(WithoutDirectionControls(user->idNumber));
            name = QStringList{OneLine(user->lastname), QLatin1Char(' ') + OneLine(user->firstname)};
        }
        doc.underline(true);
        doc.fields(QStringList{QStringLiteral("     ") + LeftField(OneLine(assignment.unitID), 8),
                               QStringLiteral("   ") + LeftField(tmID, 8), QStringLiteral("   ")} +
                   LeftFields(name, 20) + QStringList{IssueDateText(assignment.issued) + Blanks(64)})
            .endLine();
        ++entries;
    }
};

} // namespace

// Sorts by `UnitNumberValue` with a stable sort, so texts of equal value keep their given order.
QStringList UnitsInPrintOrder(QStringList unitTexts) {
    std::vector<std::pair<double, int>> order;
    order.reserve(size_t(unitTexts.size()));
    for (int i = 0; i < unitTexts.size(); ++i)
        order.push_back({UnitNumberValue(unitTexts[i]), i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(unitTexts.size());
    for (const auto& [value, index] : order)
        sorted << unitTexts[index];
    return sorted;
}

void PrintKeyIssueChart(PrintedPage& page, const KeyIssueChartInput& input) {
    KeyIssueChart(page, input).print();
}
