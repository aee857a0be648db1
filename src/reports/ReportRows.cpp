#include "reports/ReportRows.h"

#include "common/DateForms.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "design/FieldValue.h"
#include "mainpage/MainPageAccess.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/Recordset.h"
#include "platform/WaitCursor.h"

#include <QLabel>
#include <QSqlQuery>
#include <QWidget>

namespace {

const QString SystemFilter = QStringLiteral("SystemNumber = ?");

QString decodedCuts(const QString& stored) {
    QString cuts = stored;
    return DecodeText(cuts) ? cuts : QString();
}

template <class Row> ReportRowsRead<Row> failed(const QString& error) {
    ReportRowsRead<Row> read;
    read.ok = false;
    read.error = error;
    return read;
}

// Reopens a shared slot on the system's rows of `table` and notes its select text.
bool reopen(SharedState& shared, Recordset& slot, QString& selectText, QLatin1String table, const QString& orderBy,
            QString* error) {
    if (!shared.KeySystemDB) {
        *error = QStringLiteral("No key-system file is open.");
        return false;
    }
    if (!slot.open(*shared.KeySystemDB, table, SystemFilter, {shared.CurrentSystemID}, orderBy)) {
        *error = slot.lastError();
        return false;
    }
    selectText = slot.selectText();
    return true;
}

ReportKeyUser keyUserOf(const Recordset& rs) {
    using U = KeyUsersTable;
    return {rs.text(U::UserIDNumber), rs.text(U::Lastname), rs.text(U::Firstname), rs.text(U::Department)};
}

QString doorOrder() {
    return QStringLiteral("%1 COLLATE NOCASE, rowid").arg(DoorsTable::DoorLabel);
}

ReportRowsRead<ReportDoor> doorsOf(Recordset& rs) {
    using D = DoorsTable;
    ReportRowsRead<ReportDoor> read;
    read.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ReportDoor door;
        door.label = rs.text(D::DoorLabel);
        door.description = rs.text(D::DoorDescription);
        door.location = rs.text(D::DoorLocation);
        door.hardware = rs.text(D::Text1);
        door.cutsLabel = rs.text(D::CutsLabel);
        door.crosskeyed = rs.boolean(D::Crosskeyed);
        door.keyed = rs.integer(D::Sing2) != 0;
        read.rows.push_back(door);
    }
    return read;
}

} // namespace

ReportRowsRead<ReportDoor> ReadReportDoors(Database& db, int systemNumber) {
    Recordset rs;
    if (!rs.open(db, DoorsTable::Table, SystemFilter, {systemNumber}, doorOrder()))
        return failed<ReportDoor>(rs.lastError());
    return doorsOf(rs);
}

ReportRowsRead<PatternRow> ReadReportKeys(Database& db, int systemNumber) {
    using P = PatternsTable;
    Recordset rs;
    if (!rs.open(db, P::Table, SystemFilter, {systemNumber}, P::Serial))
        return failed<PatternRow>(rs.lastError());
    ReportRowsRead<PatternRow> read;
    read.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        PatternRow row;
        row.page = rs.integer(P::PageNumber);
        row.position = rs.integer(P::Position);
        row.cuts = decodedCuts(rs.text(P::Cuts));
        row.label = rs.text(P::Label);
        row.keyWay = rs.text(P::KeyWay);
        row.description = rs.text(P::Description);
        row.department = rs.text(P::Department);
        row.serial = rs.number(P::Serial);
        row.master = rs.boolean(P::Master);
        read.rows.push_back(row);
    }
    return read;
}

ReportRowsRead<ReportRegisteredKey> ReadRegisteredKeys(Database& db, int systemNumber) {
    using A = AllKeysTable;
    Recordset rs;
    if (!rs.open(db, A::Table, SystemFilter, {systemNumber}))
        return failed<ReportRegisteredKey>(rs.lastError());
    ReportRowsRead<ReportRegisteredKey> read;
    read.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read.rows.push_back({rs.text(A::KeyID), decodedCuts(rs.text(A::Cuts))});
    return read;
}

ReportRowsRead<ReportKeyUser> ReadReportKeyUsers(Database& db, int systemNumber) {
    using U = KeyUsersTable;
    Recordset rs;
    if (!rs.open(db, U::Table, SystemFilter, {systemNumber},
                 QStringLiteral("%1 COLLATE NOCASE, %2 COLLATE NOCASE, rowid").arg(U::Lastname, U::Firstname)))
        return failed<ReportKeyUser>(rs.lastError());
    ReportRowsRead<ReportKeyUser> read;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read.rows.push_back(keyUserOf(rs));
    return read;
}

ReportRowsRead<QString> ReadReportDepartments(Database& db, int systemNumber) {
    using D = DepartmentTable;
    Recordset rs;
    if (!rs.open(db, D::Table, SystemFilter, {systemNumber},
                 QStringLiteral("%1 COLLATE NOCASE").arg(D::DepartmentField)))
        return failed<QString>(rs.lastError());
    ReportRowsRead<QString> read;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read.rows.push_back(rs.text(D::DepartmentField));
    return read;
}

ReportRowsRead<ReportDoor> ReopenDoors(SharedState& shared) {
    using D = DoorsTable;
    QString error;
    if (!reopen(shared, shared.DoorsRS, shared.DoorsSQL, D::Table, doorOrder(), &error) ||
        !reopen(shared, shared.HardwareRS, shared.HardwareSQL, D::Table, doorOrder(), &error))
        return failed<ReportDoor>(error);
    return doorsOf(shared.DoorsRS);
}

ReportRowsRead<ReportIssuedUnit> ReopenIssuedUnits(SharedState& shared, const QString& orderBy) {
    using U = UsertoUnitTable;
    QString error;
    if (!reopen(shared, shared.UsertoUnitRS, shared.UsertoUnitSQL, U::Table, orderBy, &error))
        return failed<ReportIssuedUnit>(error);
    ReportRowsRead<ReportIssuedUnit> read;
    Recordset& rs = shared.UsertoUnitRS;
    read.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read.rows.push_back({rs.text(U::KeyID), rs.text(U::UnitID), rs.text(U::UserID), rs.value(U::KeyUsersID)});
    return read;
}

ReportRowsRead<ReportKeyUnit> ReopenKeyUnits(SharedState& shared) {
    using K = KeyUnitTable;
    QString error;
    if (!reopen(shared, shared.KeyUnitRS, shared.KeyUnitSQL, K::Table, QStringLiteral("%1, rowid").arg(K::UnitIDNumber),
                &error))
        return failed<ReportKeyUnit>(error);
    ReportRowsRead<ReportKeyUnit> read;
    Recordset& rs = shared.KeyUnitRS;
    read.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read.rows.push_back({rs.text(K::KeyID), rs.text(K::UnitID)});
    return read;
}

ReportRowsRead<ReportKeyUser> ReopenKeyUsers(SharedState& shared) {
    QString error;
    if (!reopen(shared, shared.KeyUsersRS, shared.KeyUsersSQL, KeyUsersTable::Table, QString(), &error))
        return failed<ReportKeyUser>(error);
    ReportRowsRead<ReportKeyUser> read;
    Recordset& rs = shared.KeyUsersRS;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read.rows.push_back(keyUserOf(rs));
    return read;
}

ReportContext ReadReportContext() {
    ReportContext context;
    context.appTitle = Shared().AppTitle;
    context.date = TodayShortDate();
    if (QWidget* page = MainPage()) {
        if (auto* label = page->findChild<QLabel*>(QStringLiteral("lblSystem")))
            context.systemName = label->text();
        if (auto* label = page->findChild<QLabel*>(QStringLiteral("lblNumofPins")))
            context.pins = IntegerValue(label->text());
        if (QObject* cell = page->findChild<QObject*>(QStringLiteral("ChgKey_%1").arg(101 + context.pins)))
            context.topMasterTag = cell->property("tag").toString();
    }
    return context;
}
