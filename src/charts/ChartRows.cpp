/*
 * Reads the rows the charts need with their own parameterized selects. ReadPageRange finds the
 * last page holding a cell below CellCount. ReadChartRows selects a system's patterns with a
 * filter and order chosen by ChartRowsWanted, then decodes each row. A failed select returns ok
 * false with the database's error, and a read where any row fails to decode returns no rows at
 * all. LogoOfWindow picks the image a print shows.
 */
#include "charts/ChartRows.h"

#include "common/PageRows.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/Database.h"

#include <QLabel>
#include <QPixmap>
#include <QSqlQuery>

namespace {
using P = PatternsTable;
}

PageRange ReadPageRange(Database& keySystemDB, int systemID) {
    PageRange range;
    // MAX over no rows still yields one NULL row, so a system without patterns gives last 0 rather
    // than a failure.
    QSqlQuery query = keySystemDB.select(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 < ?")
                                             .arg(P::PageNumber, P::Table, P::SystemNumber, P::Position),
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
    QString where = QStringLiteral("%1 = ?").arg(P::SystemNumber);
    QVariantList values{systemID};
    const QString pageOrder = QStringLiteral("%1, %2, %3").arg(P::PageNumber, P::Position, P::Serial);
    QString order = pageOrder;
    // Page adds the page and positions 0..CellCount-1. Levels takes positions
    // FirstLevelCell..CellCount-1 on every page. ByLabel only puts the label, ignoring case, ahead
    // of the page order, and All keeps every row.
    switch (wanted) {
    case ChartRowsWanted::Page:
        where += QStringLiteral(" AND %1 = ? AND %2 BETWEEN 0 AND ?").arg(P::PageNumber, P::Position);
        values << page << CellCount - 1;
        break;
    case ChartRowsWanted::Levels:
        where += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(P::Position);
        values << FirstLevelCell << CellCount - 1;
        break;
    case ChartRowsWanted::ByLabel:
        order = QStringLiteral("%1 COLLATE NOCASE, ").arg(P::Label) + pageOrder;
        break;
    case ChartRowsWanted::All:
        break;
    }
    ChartRowsRead read;
    QSqlQuery query = keySystemDB.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(PatternRowColumns(), P::Table, where, order),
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
    // One undecodable row discards every row, so a chart never prints part of a system; for
    // example, three bad rows give "3 patterns of the system hold cuts that cannot be read.".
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
        // A missing picCY label or an empty pixmap falls through to the report logo at LogoPath.
        if (const auto* box = window->findChild<const QLabel*>(QStringLiteral("picCY"))) {
            const QPixmap picture = box->pixmap();
            if (!picture.isNull())
                return picture.toImage();
        }
    }
    return ReportLogo(Shared().LogoPath);
}
