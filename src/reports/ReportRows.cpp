/*
 * Reads the open key system's doors, patterns, registered keys, key users and departments for the
 * report pickers and reports, each query bound to one system number. The Read functions run their
 * own SELECT on the file's connection through readRows and turn each row into a plain struct,
 * leaving the shared recordsets as they were. The Reopen functions instead reopen slots in
 * SharedState, storing each slot's select text beside it, and some then scan the reopened slot
 * into rows. Every reader reports failure through ReportRowsRead's ok and error. ReadReportContext
 * gathers the title, date and system facts a printed page heads with.
 */
#include "reports/ReportRows.h"

#include "common/DateForms.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "design/FieldValue.h"
#include "mainpage/MainPageAccess.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/Recordset.h"
#include "platform/WaitCursor.h"

#include <QLabel>
#include <QWidget>

namespace {

// The one filter every reopened slot uses; the `?` is bound to CurrentSystemID in reopen.
const QString SystemFilter = QStringLiteral("SystemNumber = ?");

// DecodeText works on its argument in place and reports success, so a copy is decoded and an empty
// text stands for cuts that do not decode.
QString decodedCuts(const QString& stored) {
    QString cuts = stored;
    return DecodeText(cuts) ? cuts : QString();
}

// A read that failed has no rows, ok false and error set, so callers test ok before using rows.
template <class Row> ReportRowsRead<Row> failed(const QString& error) {
    ReportRowsRead<Row> read;
    read.ok = false;
    read.error = error;
    return read;
}

// Now opens the slot at once; WhenUsed hands the same filter and order to openWhenUsed, which the
// chart slots use.
enum ReadRows { Now, WhenUsed };

// Reopens a shared slot on the system's rows of `table` and notes its select text.
bool reopen(SharedState& shared, Recordset& slot, QString& selectText, QLatin1String table, const QString& orderBy,
            QString* error, ReadRows read = Now) {
    // Without an open key-system file no slot is touched and the error says why.
    if (!shared.KeySystemDB) {
        *error = QStringLiteral("No key-system file is open.");
        return false;
    }
    Database& db = *shared.KeySystemDB;
    const QVariantList system{shared.CurrentSystemID};
    // On a failed open the slot's own error is passed on and selectText keeps its old text, so the
    // stored select text only changes with a slot that opened.
    if (!(read == Now ? slot.open(db, table, SystemFilter, system, orderBy)
                      : slot.openWhenUsed(db, table, SystemFilter, system, orderBy))) {
        *error = slot.lastError();
        return false;
    }
    selectText = slot.selectText();
    return true;
}

// The named columns of the system's rows of a table (names and order text written by the program), read on the file's
// own connection, each row made into a report row by `fill`.
template <class Row, class Fill>
ReportRowsRead<Row> readRows(Database& db, std::initializer_list<QLatin1String> columns, QLatin1String table,
                             int systemNumber, const QString& orderBy, Fill fill) {
    // The column names and order text go into the SQL text directly; only the system number is
    // bound. Each fill reads values by position, so values[0] is the first name in `columns`, and
    // the two lists must be changed together.
    QStringList names;
    for (QLatin1String column : columns)
        names << QString(column);
    Database::Rows rows;
    if (!db.selectRows(QStringLiteral("SELECT %1 FROM %2 WHERE SystemNumber = ? ORDER BY %3")
                           .arg(names.join(QStringLiteral(", ")), QString(table), orderBy),
                       {systemNumber}, rows))
        return failed<Row>(db.lastError());
    // Rows keep the ORDER BY order; a system with no rows gives ok true and an empty list.
    ReportRowsRead<Row> read;
    read.rows.reserve(size_t(rows.values.size()));
    for (const QVector<QVariant>& values : rows.values)
        read.rows.push_back(fill(values));
    return read;
}

// Door labels compare without case and rowid breaks ties, so "a1" and "A1" keep their rowid order.
QString doorOrder() {
    return QStringLiteral("%1 COLLATE NOCASE, rowid").arg(DoorsTable::DoorLabel);
}

// The scans below look each field's column up once, not on every row.
ReportRowsRead<ReportDoor> doorsOf(Recordset& rs) {
    using D = DoorsTable;
    const int label = rs.columnOf(D::DoorLabel);
    const int description = rs.columnOf(D::DoorDescription);
    const int location = rs.columnOf(D::DoorLocation);
    const int hardware = rs.columnOf(D::Text1);
    const int cutsLabel = rs.columnOf(D::CutsLabel);
    const int crosskeyed = rs.columnOf(D::Crosskeyed);
    const int keyed = rs.columnOf(D::Sing2);
    // recordCount only sizes the reservation; the loop itself ends on eof.
    ReportRowsRead<ReportDoor> read;
    read.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ReportDoor door;
        door.label = rs.textAt(label);
        door.description = rs.textAt(description);
        door.location = rs.textAt(location);
        door.hardware = rs.textAt(hardware);
        door.cutsLabel = rs.textAt(cutsLabel);
        // Crosskeyed and Sing2 become true for any stored value other than 0; a null converts to 0
        // and so to false.
        door.crosskeyed = rs.valueAt(crosskeyed).toInt() != 0;
        door.keyed = rs.valueAt(keyed).toInt() != 0;
        read.rows.push_back(std::move(door));
    }
    return read;
}

} // namespace

// Same fields and door order as ReopenDoors, but on a statement of its own, so DoorsRS and
// HardwareRS keep their position and select text.
ReportRowsRead<ReportDoor> ReadReportDoors(Database& db, int systemNumber) {
    using D = DoorsTable;
    return readRows<ReportDoor>(
        db, {D::DoorLabel, D::DoorDescription, D::DoorLocation, D::Text1, D::CutsLabel, D::Crosskeyed, D::Sing2},
        D::Table, systemNumber, doorOrder(), [](const QVector<QVariant>& values) {
            ReportDoor door;
            door.label = values[0].toString();
            door.description = values[1].toString();
            door.location = values[2].toString();
            door.hardware = values[3].toString();
            door.cutsLabel = values[4].toString();
            door.crosskeyed = values[5].toInt() != 0;
            door.keyed = values[6].toInt() != 0;
            return door;
        });
}

ReportRowsRead<PatternRow> ReadReportKeys(Database& db, int systemNumber) {
    using P = PatternsTable;
    return readRows<PatternRow>(
        db,
        {P::PageNumber, P::Position, P::Cuts, P::Label, P::KeyWay, P::Description, P::Department, P::Serial, P::Master},
        P::Table, systemNumber, QStringLiteral("%1, rowid").arg(P::Serial), [](const QVector<QVariant>& values) {
            PatternRow row;
            row.page = values[0].toInt();
            row.position = values[1].toInt();
            // Cuts are stored encoded; when decoding fails the row carries empty cuts.
            row.cuts = decodedCuts(values[2].toString());
            row.label = values[3].toString();
            row.keyWay = values[4].toString();
            row.description = values[5].toString();
            row.department = values[6].toString();
            row.serial = values[7].toDouble();
            row.master = values[8].toInt() != 0;
            return row;
        });
}

// A lighter read for the key pickers: page, cuts, keyway, department and serial stay at
// PatternRow's defaults.
ReportRowsRead<PatternRow> ReadPickerKeys(Database& db, int systemNumber) {
    using P = PatternsTable;
    return readRows<PatternRow>(db, {P::Label, P::Description, P::Position, P::Master}, P::Table, systemNumber,
                                QStringLiteral("%1, rowid").arg(P::Serial), [](const QVector<QVariant>& values) {
                                    PatternRow row;
                                    row.label = values[0].toString();
                                    row.description = values[1].toString();
                                    row.position = values[2].toInt();
                                    row.master = values[3].toInt() != 0;
                                    return row;
                                });
}

ReportRowsRead<ReportRegisteredKey> ReadRegisteredKeys(Database& db, int systemNumber) {
    using A = AllKeysTable;
    return readRows<ReportRegisteredKey>(
        db, {A::KeyID, A::Cuts}, A::Table, systemNumber, QStringLiteral("rowid"), [](const QVector<QVariant>& values) {
            // Ordering by rowid alone keeps the rows in the order they were stored.
            return ReportRegisteredKey{values[0].toString(), decodedCuts(values[1].toString())};
        });
}

// values must hold UserIDNumber, Lastname, Firstname and Department in that order, as
// ReadReportKeyUsers selects them; only the two names pass through WithoutDirectionControls.
ReportKeyUser ShownKeyUser(const QVector<QVariant>& values) {
    return ReportKeyUser{values[0].toString(), WithoutDirectionControls(values[1].toString()),
                         WithoutDirectionControls(values[2].toString()), values[3].toString()};
}

ReportRowsRead<ReportKeyUser> ReadReportKeyUsers(Database& db, int systemNumber) {
    using U = KeyUsersTable;
    return readRows<ReportKeyUser>(
        db, {U::UserIDNumber, U::Lastname, U::Firstname, U::Department}, U::Table, systemNumber,
        QStringLiteral("%1 COLLATE NOCASE, %2 COLLATE NOCASE, rowid").arg(U::Lastname, U::Firstname),
        [](const QVector<QVariant>& values) { return ShownKeyUser(values); });
}

ReportRowsRead<QString> ReadReportDepartments(Database& db, int systemNumber) {
    using D = DepartmentTable;
    return readRows<QString>(db, {D::DepartmentField}, D::Table, systemNumber,
                             QStringLiteral("%1 COLLATE NOCASE, rowid").arg(D::DepartmentField),
                             [](const QVector<QVariant>& values) { return values[0].toString(); });
}

ReportRowsRead<ReportDoor> ReopenDoors(SharedState& shared) {
    using D = DoorsTable;
    QString error;
    // Both slots are opened on the Doors table with the same order; if DoorsRS fails, HardwareRS
    // is not reopened, and the returned rows come from DoorsRS only.
    if (!reopen(shared, shared.DoorsRS, shared.DoorsSQL, D::Table, doorOrder(), &error) ||
        !reopen(shared, shared.HardwareRS, shared.HardwareSQL, D::Table, doorOrder(), &error))
        return failed<ReportDoor>(error);
    return doorsOf(shared.DoorsRS);
}

bool ReopenIssuedUnitSlot(SharedState& shared, const QString& orderBy, QString* error) {
    return reopen(shared, shared.UsertoUnitRS, shared.UsertoUnitSQL, UsertoUnitTable::Table, orderBy, error);
}

ReportRowsRead<ReportIssuedUnit> ReopenIssuedUnits(SharedState& shared, const QString& orderBy) {
    using U = UsertoUnitTable;
    QString error;
    if (!ReopenIssuedUnitSlot(shared, orderBy, &error))
        return failed<ReportIssuedUnit>(error);
    ReportRowsRead<ReportIssuedUnit> read;
    Recordset& rs = shared.UsertoUnitRS;
    const int keyID = rs.columnOf(U::KeyID);
    const int unitID = rs.columnOf(U::UnitID);
    const int userID = rs.columnOf(U::UserID);
    const int issued = rs.columnOf(U::KeyUsersID);
    read.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read.rows.push_back({rs.textAt(keyID), rs.textAt(unitID), rs.textAt(userID), rs.valueAt(issued)});
    return read;
}

bool ReopenChartSlots(SharedState& shared, QString* error) {
    // The three slots open in order and && stops at the first failure, leaving the later slots as
    // they were and that failure's text in *error. KeyUsersRS is given an empty order text.
    return reopen(shared, shared.UsertoUnitRS, shared.UsertoUnitSQL, UsertoUnitTable::Table,
                  QStringLiteral("%1, rowid").arg(UsertoUnitTable::UnitID), error, WhenUsed) &&
           reopen(shared, shared.KeyUnitRS, shared.KeyUnitSQL, KeyUnitTable::Table,
                  QStringLiteral("%1, rowid").arg(KeyUnitTable::UnitIDNumber), error, WhenUsed) &&
           reopen(shared, shared.KeyUsersRS, shared.KeyUsersSQL, KeyUsersTable::Table, QString(), error, WhenUsed);
}

// Without the main page only the title and date are set and pins stays 0; the logo is never set
// here.
ReportContext ReadReportContext() {
    ReportContext context;
    context.appTitle = Shared().AppTitle;
    context.date = TodayShortDate();
    if (QWidget* page = MainPage()) {
        if (auto* label = page->findChild<QLabel*>(QStringLiteral("lblSystem")))
            context.systemName = label->text();
        if (auto* label = page->findChild<QLabel*>(QStringLiteral("lblNumofPins")))
            context.pins = IntegerValue(label->text());
        // The top master cell is found by number: with 6 pins the name is ChgKey_107, and its tag
        // is the cut string KeyColor compares against.
        if (QObject* cell = page->findChild<QObject*>(QStringLiteral("ChgKey_%1").arg(101 + context.pins)))
            context.topMasterTag = cell->property("tag").toString();
    }
    return context;
}
