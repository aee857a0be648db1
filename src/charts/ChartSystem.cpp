/*
 * Reads what the charts print of one key system in two selects. The first gets the system's row:
 * name, address, brand, pin count and encoded master key. The second gets the control-key pattern
 * at ControlKeyPosition. Both keys are decoded and cut to the pin count, and ok is set only after
 * both reads succeed; every earlier return leaves an error.
 */
#include "charts/ChartSystem.h"

#include "common/PageCellModel.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"
#include "platform/NameForm.h"

#include <QSqlQuery>

ChartSystem ReadChartSystem(Database& keySystemDB, int systemID) {
    ChartSystem system;
    using K = KeySystemTable;
    using P = PatternsTable;
    QSqlQuery row = keySystemDB.select(
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ?")
            .arg(K::SystemName, K::Address, K::LockBrand, K::NumberOfPins, K::MasterKey, K::Table, K::SystemID),
        {systemID});
    if (!row.isActive()) {
        system.error = keySystemDB.lastError();
        return system;
    }
    // An active query without a row means the ID is not in the file, which is reported with the ID
    // itself.
    if (!row.next()) {
        system.error = QStringLiteral("The key system %1 is not in the key-system file.").arg(systemID);
        return system;
    }
    system.name = WithoutDirectionControls(row.value(0).toString()); // as names are shown
    system.address = row.value(1).toString();
    system.brand = row.value(2).toString();
    system.pins = row.value(3).toInt();
    QString master = row.value(4).toString();
    if (!DecodeText(master)) {
        system.error = QStringLiteral("The master key of the system cannot be read.");
        return system;
    }
    // For example, 6 pins and a decoded master of "2345671" give "234567".
    system.masterCuts = master.left(system.pins);

    QSqlQuery control = keySystemDB.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5")
                                               .arg(P::Cuts, P::Table, P::SystemNumber, P::Position, P::Serial),
                                           {systemID, ControlKeyPosition});
    if (!control.isActive()) {
        system.error = keySystemDB.lastError();
        return system;
    }
    // Only the first pattern by serial is used. When there is none, icCore stays false and
    // controlCuts stays empty.
    if (control.next()) {
        QString cuts = control.value(0).toString();
        if (!DecodeText(cuts)) {
            system.error = QStringLiteral("The control key of the system cannot be read.");
            return system;
        }
        system.icCore = true;
        system.controlCuts = cuts.left(system.pins);
    }
    system.ok = true;
    return system;
}
