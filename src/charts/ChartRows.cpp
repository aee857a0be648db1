#include "charts/ChartRows.h"

#include "common/PageRows.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "platform/Database.h"

#include <QLabel>
#include <QPixmap>
#include <QSqlQuery>

PageRange ReadPageRange(Database& keySystemDB, int systemID) {
    PageRange range;
    QSqlQuery query = keySystemDB.select(
        QStringLiteral("SELECT MAX(PageNumber) FROM Patterns WHERE SystemNumber = ? AND Position < ?"),
        {systemID, CellCount});
    if (!query.isActive() || !query.next()) {
        range.error = keySystemDB.lastError();
        return range;
    }
    range.last = query.value(0).isNull() ? 0 : query.value(0).toInt();
    range.ok = true;
    return range;
}

ChartRowsRead ReadChartRows(Database& keySystemDB, int systemID, ChartRowsWanted wanted, int page) {
    QString where = QStringLiteral("SystemNumber = ?");
    QVariantList values{systemID};
    QString order = QStringLiteral("PageNumber, Position, Serial");
    switch (wanted) {
    case ChartRowsWanted::Page:
        where += QStringLiteral(" AND PageNumber = ? AND Position BETWEEN 0 AND ?");
        values << page << CellCount - 1;
        break;
    case ChartRowsWanted::Levels:
        where += QStringLiteral(" AND Position BETWEEN ? AND ?");
        values << FirstLevelCell << CellCount - 1;
        break;
    case ChartRowsWanted::ByLabel:
        order = QStringLiteral("Label COLLATE NOCASE, PageNumber, Position, Serial");
        break;
    case ChartRowsWanted::All:
        break;
    }
    ChartRowsRead read;
    QSqlQuery query =
        keySystemDB.select(QStringLiteral("SELECT ") + PatternRowColumns() + QStringLiteral(" FROM Patterns WHERE ") +
                               where + QStringLiteral(" ORDER BY ") + order,
                           values);
    if (!query.isActive()) {
        read.error = keySystemDB.lastError();
        return read;
    }
    int undecodable = 0;
    while (query.next()) {
        PatternRow row;
        if (PatternRowFromQuery(query, 0, row))
            read.rows.push_back(std::move(row));
        else
            ++undecodable;
    }
    if (undecodable > 0) {
        read.error = QStringLiteral("%1 patterns of the system hold cuts that cannot be read.").arg(undecodable);
        read.rows.clear();
        return read;
    }
    read.ok = true;
    return read;
}

QImage LogoOfWindow(const QWidget* window) {
    if (window) {
        if (const auto* box = window->findChild<const QLabel*>(QStringLiteral("picCY"))) {
            const QPixmap picture = box->pixmap();
            if (!picture.isNull())
                return picture.toImage();
        }
    }
    return ReportLogo(Shared().LogoPath);
}
