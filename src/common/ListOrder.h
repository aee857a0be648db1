#pragma once

#include "platform/ListLine.h"

#include <QString>
#include <QStringList>

// The order of a sorted list box: alphabetical without regard to letter case; lines that differ only in case keep a
// fixed order between them (upper case first).
bool ListOrderLess(const QString& a, const QString& b);
void SortListLines(QStringList& lines);

// Lines built from fields sort by their fields' text (ListLine::text) under the same rule, never by the marks that
// isolate a field on the screen.
bool ListOrderLess(const ListLine& a, const ListLine& b);
