#include "charts/ChartSystem.h"

#include "common/PageCellModel.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"

#include <QSqlQuery>

ChartSystem ReadChartSystem(Database& keySystemDB, int systemID) {
    ChartSystem system;
    QSqlQuery row = keySystemDB.select(QStringLiteral("SELECT SystemName, Address, LockBrand, NumberOfPins, MasterKey "
                                                      "FROM KeySystem WHERE SystemID = ?"),
                                       {systemID});
    if (!row.isActive()) {
        system.error = keySystemDB.lastError();
        return system;
    }
    if (!row.next()) {
        system.error = QStringLiteral("The key system %1 is not in the key-system file.").arg(systemID);
        return system;
    }
    system.name = row.value(0).toString();
    system.address = row.value(1).toString();
    system.brand = row.value(2).toString();
    system.pins = row.value(3).toInt();
    QString master = row.value(4).toString();
    if (!DecodeText(master)) {
        system.error = QStringLiteral("The master key of the system cannot be read.");
        return system;
    }
    system.masterCuts = master.left(system.pins);

    QSqlQuery control = keySystemDB.select(
        QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND Position = ? ORDER BY Serial"),
        {systemID, ControlKeyPosition});
    if (!control.isActive()) {
        system.error = keySystemDB.lastError();
        return system;
    }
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
