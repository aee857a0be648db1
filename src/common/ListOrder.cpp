/*
 * Orders list lines without regard to case; equal lines are broken by the case-sensitive compare,
 * so "ABC" comes before "abc".
 */
#include "common/ListOrder.h"

#include <algorithm>

bool ListOrderLess(const QString& a, const QString& b) {
    const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
    return byLetters != 0 ? byLetters < 0 : a < b;
}

void SortListLines(QStringList& lines) {
    // The sort is stable, so fully equal lines keep their given order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return ListOrderLess(a, b); });
}

bool ListOrderLess(const ListLine& a, const ListLine& b) {
    return ListOrderLess(a.text, b.text);
}
