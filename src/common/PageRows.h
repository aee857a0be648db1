#pragma once

#include "common/PageCellModel.h"

#include <QVariant>
#include <QVector>

class Database;
class QSqlQuery;

// The rows a page change needs, read from the key-system file without reading the whole system: the rows of the
// page, and the rows anywhere in the system whose cuts are one of the page's master-level keys, in Serial order.
// Placing these gives the same cells as placing every row of the system, since no other row can reach the page.
struct PageRowsRead {
    std::vector<PatternRow> rows; // in Serial order
    std::vector<KeyDateRow> keyDates;
    int undecodable = 0; // rows whose stored cuts do not decode (left out)
    bool ok = false;
    QString error; // the message to show when not ok (Database::failureMessage: a file in use says so)
};

PageRowsRead ReadPageRows(Database& keySystemDB, int systemNumber, int page, const QString& decodedMasterKey,
                          int numPins);

// The Patterns columns a reader of whole pattern rows selects, in the order PatternRowFromQuery reads them.
QString PatternRowColumns();
// Reads the query's current row from the columns of PatternRowColumns(), the first of them at index `first`, decoding
// the cuts. False when the stored cuts do not decode: the row cannot be shown truthfully.
bool PatternRowFromQuery(const QSqlQuery& query, int first, PatternRow& row);
// The same from the values of a row read with Database::selectRows: a text stored as bytes that are not valid UTF-8
// reads with replacement characters, as every window shows it.
bool PatternRowFromValues(const QVector<QVariant>& values, int first, PatternRow& row);
