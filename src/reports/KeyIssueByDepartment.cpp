#include "reports/KeyIssueByDepartment.h"
#include "reports/ReportTitle.h"

#include "common/FixedWidthText.h"
#include "platform/NameForm.h"
#include "reports/ReportText.h"

#include <QHash>

namespace {

constexpr int PageLimit = 58;
constexpr int BannerLines = 4;
// Key lines start after this many blanks.
constexpr int KeyLineIndent = 12;

const QString Banner = QStringLiteral("    ") + QString(93, QLatin1Char('='));
const QString UserRule = QStringLiteral("     ") + QString(93, QLatin1Char('_'));
const QString PageEndRule = QStringLiteral(" ") + QString(93, QLatin1Char('_'));

void header(PrintedPage& doc, const ReportContext& context) {
    PrintKeyIssueHeading(doc, context, QStringLiteral("  Key Issue by Department Chart for "));
    doc.line(Blanks(6));
}

void departmentBanner(PrintedPage& doc, const QString& department, bool continued) {
    doc.color(PrintColor::Blue);
    doc.line(Banner);
    doc.fields({QStringLiteral("    "), OneLine(WithoutDirectionControls(department)),
                continued ? QStringLiteral(" . . . Continued") : QString()})
        .endLine();
    doc.line(Banner);
    doc.color(PrintColor::Black);
}

} // namespace

QString DepartmentChartDescription(const QString& description) {
    const QString text = OneLine(TrimTrailingBlanks(description));
    return text.startsWith(QLatin1String("   ")) ? QString(63, QLatin1Char('_')) : text;
}

void PrintKeyIssueByDepartment(PrintedPage& doc, const KeyIssueByDepartmentInput& input) {
    if (input.departments.isEmpty())
        return;
    const ReportContext& context = input.context;
    QHash<QString, std::vector<const ReportIssuedUnit*>> unitsOf;
    for (const ReportIssuedUnit& unit : input.issued)
        unitsOf[unit.userID].push_back(&unit);
    QHash<QString, std::vector<const PatternRow*>> keysOf;
    for (const PatternRow& key : input.keys) {
        if (!NamesNothing(key.label))
            keysOf[TrimTrailingBlanks(key.label)].push_back(&key);
    }

    doc.color(PrintColor::Black);
    int count = 0;
    header(doc, context);
    const int columns = doc.lineColumns();
    // A sheet also ends where the next lines and the page-end rule would not fit above its foot, so every sheet
    // starts with the header and nothing runs onto a sheet without one.
    auto fits = [&doc](int lines) { return doc.linesLeft() >= lines + 1; };
    auto pageBreak = [&](const QString& department, bool continued) {
        doc.color(PrintColor::Black);
        doc.line(PageEndRule);
        doc.newPage();
        doc.underline(false);
        header(doc, context);
        count = 0;
        if (continued) {
            departmentBanner(doc, department, true);
            count = BannerLines;
        }
    };
    // The holder's line: the TM ID, the last name and the first name, each a field of its own.
    auto holderText = [](const ReportKeyUser& user, bool continued) {
        return QStringList{QStringLiteral("        "),
                           LeftField(OneLine(user.idNumber), 12),
                           QStringLiteral(" "),
                           OneLine(user.lastname),
                           QStringLiteral(" "),
                           OneLine(user.firstname),
                           continued ? QStringLiteral(" . . . Continued") : QString()};
    };
    auto holderLine = [&](const ReportKeyUser& user, bool continued) {
        doc.color(PrintColor::Black);
        doc.line(UserRule);
        doc.color(PrintColor::Red);
        const QStringList text = holderText(user, continued);
        count += 1 + doc.linesFor(text);
        doc.fields(text).endLine();
    };
    // A sheet the printer has to start (a text longer than a whole sheet) has the header too.
    doc.setSheetHeading([&](PrintedPage& page) {
        header(page, context);
        count = 0;
    });
    for (const QString& department : input.departments) {
        if (count > 0 && !fits(BannerLines))
            pageBreak(department, false);
        departmentBanner(doc, department, false);
        count += BannerLines;
        for (const ReportKeyUser& user : input.keyUsers) {
            if (TrimTrailingBlanks(user.department) != TrimTrailingBlanks(department))
                continue;
            // The holder's key lines, each wrapped at the right edge with its lines going on under the key ID; the
            // key ID, the unit and the description are fields of their own.
            std::vector<std::pair<quint32, QList<QStringList>>> keyLines;
            for (const ReportIssuedUnit* unit : unitsOf.value(user.idNumber)) {
                for (const PatternRow* key : keysOf.value(TrimTrailingBlanks(unit->keyID))) {
                    const QStringList fields{OneLine(WithoutDirectionControls(unit->keyID)), QStringLiteral("  "),
                                             OneLine(unit->unitID), QStringLiteral(" - "),
                                             DepartmentChartDescription(key->description)};
                    QList<QStringList> lines = WrapFields(fields, std::max(1, columns - KeyLineIndent));
                    for (QStringList& line : lines)
                        line.prepend(Blanks(KeyLineIndent));
                    keyLines.emplace_back(KeyColor(key->master, key->cuts, context.topMasterTag, context.pins), lines);
                }
            }
            // A holder line is never left alone at the foot of a sheet: it goes with its first key line.
            if (!fits(1 + doc.linesFor(holderText(user, false)) +
                      (keyLines.empty() ? 0 : int(keyLines.front().second.size()))))
                pageBreak(department, true);
            holderLine(user, false);
            for (const auto& [color, lines] : keyLines) {
                if (!fits(int(lines.size()))) {
                    pageBreak(department, true);
                    holderLine(user, true);
                }
                doc.color(color);
                for (const QStringList& line : lines)
                    doc.fields(line).endLine();
                count += int(lines.size());
            }
            if (count > PageLimit)
                pageBreak(department, true);
        }
    }
    doc.setSheetHeading({});
    doc.color(PrintColor::Black);
    for (int k = 1; k <= 60 - count && doc.linesLeft() >= 2; k += 2) {
        doc.line(UserRule);
        doc.line();
    }
    doc.underline(false);
}
