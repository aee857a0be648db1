#pragma once

#include <QString>
#include <QStringList>

// The order of a sorted list box: alphabetical without regard to letter case; lines that differ only in case keep a
// fixed order between them (upper case first).
bool ListOrderLess(const QString& a, const QString& b);
void SortListLines(QStringList& lines);
