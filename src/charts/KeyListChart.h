#pragma once

#include "charts/ChartDocument.h"
#include "common/PageCellModel.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QString>
#include <vector>

class Database;
class PrintedPage;

// The key list chart: one entry for every labelled pattern of the system in label order, with the number of key
// units made of it, its page, department and the first line of its description; 26 entries a sheet under the
// standard header, each sheet closed with its "Page #" footer.

// The units made of each key ID of the system (returned and lost units included), by the key ID without its trailing
// blanks.
struct UnitsMade {
    bool ok = false;
    QString error;
    QHash<QString, qint64> byKeyID;
};
UnitsMade CountUnitsMade(Database& keySystemDB, int systemID);

// The description as the entry prints it: up to its first line break, at most 40 characters.
QString KeyListDescription(const QString& description);

// The whole chart as one document (without its end). `rows` in label order.
void PrintKeyList(PrintedPage& out, const ChartBasics& setup, const std::vector<PatternRow>& rows,
                  const UnitsMade& units);

// The menu command. Needs the right to run reports.
void PrintKeyListChart();
