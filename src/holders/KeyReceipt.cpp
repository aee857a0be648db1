#include "holders/KeyReceipt.h"

#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "platform/TextPlaces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int RuleWidth = 96;
constexpr int RowWidth = 30;
// An issued-key line holds the key ID, the unit and its date: 41 characters keep the date of a unit of up to 11
// characters, and the initials column still starts at column 57.
constexpr int IssuedKeyRowWidth = 41;

} // namespace

int ReceiptLastRow(const QString& keyPolicy) {
    const int lineFeeds = int(keyPolicy.count(QLatin1Char('\n')));
    return 18 - int(std::floor((lineFeeds - 1) / 2.0));
}

QStringList ReceiptPolicyLines(const QString& keyPolicy, int columns) {
    if (FirstLineBreak(keyPolicy) < 0 && TextPlaces(keyPolicy) <= columns)
        return {keyPolicy};
    return WrapLines(keyPolicy, columns);
}

QString UnitReceiptRow(const QString& keyID, const QString& unit) {
    return LeftField(LeftField(keyID, KeyIDWidth) + Blanks(4) + unit, RowWidth);
}

QString KeyReceiptRow(const QString& keyID, const QString& unit) {
    return LeftField(keyID, KeyIDWidth) + Blanks(2) + LeftField(unit, 16);
}

QStringList ReceiptRowFields(const QString& row) {
    const QString keyID = LeftPlaces(row, KeyIDWidth);
    QString unit = row.mid(keyID.size());
    // An issued-key line's date: the last " - " and the digits, slashes and blanks after it.
    QString date;
    const qsizetype dash = unit.lastIndexOf(QLatin1String(" - "));
    if (dash > 0 && std::all_of(unit.begin() + dash + 3, unit.end(), [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('/') || c == QLatin1Char(' ');
        })) {
        date = unit.mid(dash);
        unit.truncate(dash);
    }
    return {keyID, unit, date};
}

namespace {

// The top of every sheet of a receipt: the title block, the holder and the rule under it.
void receiptHeading(PrintedPage& page, const KeyReceiptSheet& sheet) {
    const bool user = sheet.kind == ReceiptKind::User;
    const auto holder = [user](const QString& value) { return user ? value : Blanks(22); };
    page.font(ReportFont).bold(true).size(15);
    page.line();
    page.atZone(2).text(Blanks(7) + sheet.appTitle).endLine();
    page.line();
    page.atZone(2).fields({QStringLiteral("       Key Receipt for "), sheet.systemName}).endLine();
    page.atZone(3);
    if (sheet.kind == ReceiptKind::Blank)
        page.text(QStringLiteral("Date:___/___/_____"));
    else
        page.date(sheet.date);
    page.endLine();
    page.size(10).bold(false);
    page.line(RuleText(RuleWidth));
    page.line();
    page.logo(sheet.logo);
    page.bold(true);
    // Each caption and each of the holder's fields is a field of its own: none takes another's places.
    page.fields({QStringLiteral("Name - "), LeftField(holder(sheet.firstName), 24), QStringLiteral(" "),
                 LeftField(holder(sheet.lastName), 24)})
        .nextZone()
        .fields({QStringLiteral("User ID - "), holder(sheet.userID)})
        .endLine();
    page.line();
    page.fields({QStringLiteral("Title   - "), LeftField(holder(sheet.title), 24), QStringLiteral("  Department - "),
                 LeftField(holder(sheet.department), 24)})
        .endLine();
    page.size(10).bold(false);
    page.line(RuleText(RuleWidth));
}

// The column heads of the table, underlined (the underline stays on), and the empty line under them.
void columnHeads(PrintedPage& page) {
    page.underline(true);
    page.atZone(2)
        .text(LeftField(QStringLiteral("Key ID        Unit              "), RowWidth))
        .nextZone()
        .text(QStringLiteral("Initial Reciept of Key"))
        .endLine();
    page.line();
}

// The signature lines at the foot of the receipt.
void signatureLines(PrintedPage& page, const QString& firstName, const QString& lastName) {
    page.line();
    page.fields({QStringLiteral("Signed by: "), firstName, QStringLiteral(" "), lastName + Blanks(88)}).endLine();
    page.line();
    page.line();
    page.line(QStringLiteral("Locksmith") + Blanks(88));
}

} // namespace

void PrintKeyReceiptSheet(PrintedPage& page, const KeyReceiptSheet& sheet) {
    const bool user = sheet.kind == ReceiptKind::User;
    const auto holder = [user](const QString& value) { return user ? value : Blanks(22); };

    receiptHeading(page, sheet);
    // The policy wraps at the width of the sheet, keeping its own line breaks; the table gives up rows for the lines
    // that wrapping adds, so the receipt stays on one sheet.
    const QString policy = ReceiptPolicyLines(sheet.keyPolicy, page.lineColumns()).join(QLatin1Char('\n'));
    page.line(policy);
    page.line(RuleText(RuleWidth));
    page.line(Blanks(7));
    page.atZone(2).text(QStringLiteral("    ___ Issuing Key(s)               ___Returning Key(s)")).endLine();
    page.line(Blanks(7));
    columnHeads(page);

    // The table's rows: the receipt's own, then the blank rows that fill it.
    struct Row {
        QString field;
        int fieldWidth;
        int initials;
    };
    std::vector<Row> rows;
    for (const QString& row : sheet.rows)
        rows.push_back(user ? Row{row, IssuedKeyRowWidth, 26} : Row{row, RowWidth, 28});
    const int last = ReceiptLastRow(policy);
    const int firstBlank = user ? int(sheet.rows.size()) : 1;
    for (int row = firstBlank; row <= last; ++row)
        rows.push_back(Row{RuleText(RowWidth), RowWidth, 28});
    // A table longer than the sheet goes on on the next sheet under the receipt's heading and the column heads; the
    // last row stays with the signature lines.
    const auto nextSheetHeading = [&](PrintedPage& next) {
        next.underline(false);
        receiptHeading(next, sheet);
        next.line();
        columnHeads(next);
    };
    page.setSheetHeading(nextSheetHeading);
    const int signature = page.linesTaken(
        [&](PrintedPage& probe) { signatureLines(probe, holder(sheet.firstName), holder(sheet.lastName)); });
    for (size_t i = 0; i < rows.size(); ++i) {
        const int needed = 2 + (i + 1 == rows.size() ? signature : 0);
        if (page.linesLeft() < needed) {
            page.underline(false).newPage();
            nextSheetHeading(page);
        }
        const Row& row = rows[i];
        page.atZone(2)
            .fields(ReceiptRowFields(LeftField(row.field, row.fieldWidth)))
            .nextZone()
            .text(RuleText(row.initials))
            .endLine();
        page.line();
    }
    signatureLines(page, holder(sheet.firstName), holder(sheet.lastName));
    page.setSheetHeading({});
    page.underline(false);
    page.newPage();
    page.underline(false);
}
