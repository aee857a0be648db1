#pragma once

#include "charts/ChartDocument.h"
#include "charts/PageChart.h"
#include "common/PageCellModel.h"
#include "reports/ReportRows.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// The system the print tests print: its title, name, cuts and top master, the heading of its reports and charts, and
// its change keys.
namespace SampleSystemPrints {

inline const QString AppTitle = QStringLiteral("Keyloom II for Test Locksmiths");
inline const QString SystemName = QStringLiteral("North Campus");
inline const QString Cuts = QStringLiteral("246824 ");
inline const QString TopMaster = QStringLiteral("135791 ");

inline ReportContext context() {
    ReportContext c;
    c.appTitle = AppTitle;
    c.systemName = SystemName;
    c.pins = 6;
    c.topMasterTag = TopMaster;
    c.date = QStringLiteral("03/15/2024");
    return c;
}

inline ChartBasics chartBasics() {
    ChartBasics basics;
    basics.appTitle = AppTitle;
    basics.system = SystemName;
    basics.pins = 6;
    basics.masterCuts = TopMaster.left(6);
    basics.date = QDate(2024, 3, 15);
    return basics;
}

// A change key's cell of a page (never a block master's): the n-th from 0.
inline int changeKeyCell(int n) {
    return n + n / 4;
}

// The n-th change key (from 0), labelled `label`, its serial `firstSerial` + n.
inline PatternRow changeKey(int n, const QString& label, int firstSerial) {
    PatternRow key;
    key.page = 1;
    key.position = changeKeyCell(n);
    key.label = label;
    key.cuts = Cuts;
    key.keyWay = QStringLiteral("KW1");
    key.description = QStringLiteral("Office");
    key.department = QStringLiteral("SALES");
    key.serial = firstSerial + n;
    return key;
}

// Page 1 of the sample system as the page view chart shows it: a change key for each label, with the cuts `cutsOf`
// gives it, and the page's top master.
inline ShownPage shownPage(const QStringList& labels, const std::function<QString(int)>& cutsOf) {
    ShownPage shown;
    shown.appTitle = AppTitle;
    shown.page = QStringLiteral("1");
    shown.system = SystemName;
    shown.brand = QStringLiteral("Best");
    shown.address = QStringLiteral("1 Main Street");
    shown.pins = 6;
    shown.date = QDate(2024, 3, 15);
    for (int i = 0; i < labels.size(); ++i)
        shown.cells[size_t(changeKeyCell(i))] = ShownCell{cutsOf(i), labels[i], 0};
    shown.cells[size_t(101 + shown.pins)] = ShownCell{TopMaster, QString(), 0};
    return shown;
}

} // namespace SampleSystemPrints
