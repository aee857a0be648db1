/*
 * Keeps a short history of receipt kinds and turns it into the order and wording of the Print
 * Receipt questions.
 */
#include "holders/ReceiptChoice.h"

void RecordReceiptKind(ReceiptHistoryEntries& history, ReceiptKind kind) {
    // Runs downward so each entry is copied before it is overwritten; entries 0 to 9 move to 1 to
    // 10, and entry 11 is untouched.
    for (int i = 10; i >= 1; --i)
        history[static_cast<size_t>(i)] = history[static_cast<size_t>(i - 1)];
    history[0] = static_cast<int>(kind);
    // Entry 9 would otherwise hold the ninth most recent kind; resetting it keeps the blank
    // receipt inside the scanned range.
    history[9] = static_cast<int>(ReceiptKind::Blank);
}

QList<ReceiptKind> ReceiptQuestionOrder(ReceiptHistoryEntries& history, bool keySelected, bool userShown) {
    history[9] = static_cast<int>(ReceiptKind::Blank);
    std::array<bool, 5> asked{};
    if (!keySelected) {
        asked[static_cast<size_t>(ReceiptKind::Unit)] = true;
        asked[static_cast<size_t>(ReceiptKind::Key)] = true;
        asked[static_cast<size_t>(ReceiptKind::Issue)] = true;
    }
    if (!userShown)
        asked[static_cast<size_t>(ReceiptKind::User)] = true;
    QList<ReceiptKind> order;
    for (int i = 0; i <= 9; ++i) {
        const int kind = history[static_cast<size_t>(i)];
        // A kind already offered, barred above, or outside 0 to 4 is skipped. For example, entries
        // Unit, Unit, User with no key selected give User, then Blank from entry 9.
        if (kind < 0 || kind > 4 || asked[static_cast<size_t>(kind)])
            continue;
        asked[static_cast<size_t>(kind)] = true;
        order << static_cast<ReceiptKind>(kind);
    }
    return order;
}

QString ReceiptQuestion(ReceiptKind kind, const QString& firstName, const QString& lastName, const QString& keyLine,
                        const QString& unit) {
    const QString start = QStringLiteral("Would you like to print a receipt for ");
    switch (kind) {
    case ReceiptKind::User:
        return start + QStringLiteral("all keys assigned to ") + firstName + QStringLiteral(", ") + lastName +
               QStringLiteral(" ?");
    case ReceiptKind::Unit:
    case ReceiptKind::Issue:
        return start + keyLine + QStringLiteral("  Unit ") + unit + QStringLiteral(" ?");
    case ReceiptKind::Key:
        return start + keyLine + QStringLiteral("'s all unassigned Units?");
    case ReceiptKind::Blank:
        break;
    }
    return QStringLiteral("Would you like to print BLANK key receipts?");
}
