#include "holders/KeyReceipt.h"

#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"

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
    if (FirstLineBreak(keyPolicy) < 0 && keyPolicy.size() <= columns)
        return {keyPolicy};
    return WrapLines(keyPolicy, columns);
}

QString UnitReceiptRow(const QString& keyID, const QString& unit) {
    return LeftField(KeyIDText(keyID) + Blanks(4) + unit, RowWidth);
}

QString KeyReceiptRow(const QString& keyID, const QString& unit) {
    return KeyIDText(keyID) + Blanks(2) + LeftField(unit, 16);
}

void PrintKeyReceiptSheet(PrintedPage& page, const KeyReceiptSheet& sheet) {
    const bool user = sheet.kind == ReceiptKind::User;
    const auto holder = [user](const QString& value) { return user ? value : Blanks(22); };

    page.font(ReportFont).bold(true).size(15);
    page.line();
    page.atZone(2).text(Blanks(7) + sheet.appTitle).endLine();
    page.line();
    page.atZone(2).text(QStringLiteral("       Key Receipt for ") + sheet.systemName).endLine();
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
    page.text(QStringLiteral("Name - ") + LeftField(holder(sheet.firstName), 24) + QLatin1Char(' ') +
              LeftField(holder(sheet.lastName), 24))
        .nextZone()
        .text(QStringLiteral("User ID - ") + holder(sheet.userID))
        .endLine();
    page.line();
    page.line(QStringLiteral("Title   - ") + LeftField(holder(sheet.title), 24) + QStringLiteral("  Department - ") +
              LeftField(holder(sheet.department), 24));
    page.size(10).bold(false);
    page.line(RuleText(RuleWidth));
    // The policy wraps at the width of the sheet, keeping its own line breaks; the table gives up rows for the lines
    // that wrapping adds, so the receipt stays on one sheet.
    const QString policy = ReceiptPolicyLines(sheet.keyPolicy, page.lineColumns()).join(QLatin1Char('\n'));
    page.line(policy);
    page.line(RuleText(RuleWidth));
    page.line(Blanks(7));
    page.atZone(2).text(QStringLiteral("    ___ Issuing Key(s)               ___Returning Key(s)")).endLine();
    page.line(Blanks(7));
    page.underline(true);
    page.atZone(2)
        .text(LeftField(QStringLiteral("Key ID        Unit              "), RowWidth))
        .nextZone()
        .text(QStringLiteral("Initial Reciept of Key"))
        .endLine();
    page.line();

    for (const QString& row : sheet.rows) {
        if (user)
            page.atZone(2).text(LeftField(row, IssuedKeyRowWidth)).nextZone().text(RuleText(26)).endLine();
        else
            page.atZone(2).text(LeftField(row, RowWidth)).nextZone().text(RuleText(28)).endLine();
        page.line();
    }
    const int last = ReceiptLastRow(policy);
    const int firstBlank = user ? int(sheet.rows.size()) : 1;
    for (int row = firstBlank; row <= last; ++row) {
        page.atZone(2).text(RuleText(RowWidth)).nextZone().text(RuleText(28)).endLine();
        page.line();
    }
    page.line();
    page.line(QStringLiteral("Signed by: ") + holder(sheet.firstName) + QLatin1Char(' ') + holder(sheet.lastName) +
              Blanks(88));
    page.line();
    page.line();
    page.line(QStringLiteral("Locksmith") + Blanks(88));
    page.underline(false);
    page.newPage();
    page.underline(false);
}
