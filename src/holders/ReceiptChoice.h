#pragma once

#include <QList>
#include <QString>
#include <array>

// Which key receipt Print Receipt offers: the window records a receipt kind at each selection, and the questions come
// in the order of the kinds' most recent recording, the blank receipt last.

enum class ReceiptKind { User = 0, Unit = 1, Key = 2, Issue = 3, Blank = 4 };

using ReceiptHistoryEntries = std::array<int, 12>;

// Records a kind: the older entries move up one place, entry 0 takes the kind, entry 9 the blank receipt.
void RecordReceiptKind(ReceiptHistoryEntries& history, ReceiptKind kind);

// The kinds to offer, in order, each once: the history's entries 0 to 9 (entry 9 set to the blank receipt first),
// without the unit, key and issue receipts when no key is selected and without the user receipt when no user is shown.
QList<ReceiptKind> ReceiptQuestionOrder(ReceiptHistoryEntries& history, bool keySelected, bool userShown);

// The question of a kind. `keyLine` is the selected key line without its outer blanks; `unit` the selected unit
// (unit receipt) or the unit last issued (issue receipt).
QString ReceiptQuestion(ReceiptKind kind, const QString& firstName, const QString& lastName, const QString& keyLine,
                        const QString& unit);
