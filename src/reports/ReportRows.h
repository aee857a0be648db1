#pragma once

#include "common/PageCellModel.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <vector>

class Database;
class Recordset;
struct SharedState;

// The rows of the open key system that the report pickers and reports read, taken from the key-system file at the
// picker's load and again at every print, restricted to the open system by a bound system number.

struct ReportDoor {
    QString label;
    QString description;
    QString location;
    QString hardware; // Text1
    QString cutsLabel;
    bool crosskeyed = false;
    bool keyed = false; // Sing2 holds a value other than 0
};

struct ReportKeyUser {
    QString idNumber; // UserIDNumber, the TM ID
    QString lastname;
    QString firstname;
    QString department;
    QString name() const { return lastname + QLatin1Char(' ') + firstname; }
};

// A key user as the reports list and print it, from its stored UserIDNumber, Lastname, Firstname and Department: the
// names without the direction controls an older version may have stored in them (the department stays as stored: the
// reports match it to the department list).
ReportKeyUser ShownKeyUser(const QVector<QVariant>& values);

struct ReportKeyUnit {
    QString keyID;
    QString unitID; // with its "***Returned!" or "***LOST!" suffix
};

struct ReportIssuedUnit {
    QString keyID;
    QString unitID;
    QString userID;  // the holder's UserIDNumber
    QVariant issued; // KeyUsersID: yyyymmdd, or no value
};

struct ReportRegisteredKey { // an AllKeys row
    QString keyID;
    QString cuts; // decoded; empty when the stored cuts do not decode
};

// Rows of a report's reading; `ok` false with `error` set when the key-system file could not be read.
template <class Row> struct ReportRowsRead {
    std::vector<Row> rows;
    bool ok = true;
    QString error;
};

// Patterns rows in Serial order, cuts decoded (empty when they do not decode).
ReportRowsRead<PatternRow> ReadReportKeys(Database& db, int systemNumber);
// Patterns rows in Serial order with only what a key picker lists: key ID, description, position and master mark.
ReportRowsRead<PatternRow> ReadPickerKeys(Database& db, int systemNumber);
// AllKeys rows in stored order.
ReportRowsRead<ReportRegisteredKey> ReadRegisteredKeys(Database& db, int systemNumber);
// Key users by last name, then first name, case ignored.
ReportRowsRead<ReportKeyUser> ReadReportKeyUsers(Database& db, int systemNumber);
// Department names in the order of their text, case ignored.
ReportRowsRead<QString> ReadReportDepartments(Database& db, int systemNumber);

// Doors in door-label order (case ignored), read without touching the shared door recordset.
ReportRowsRead<ReportDoor> ReadReportDoors(Database& db, int systemNumber);

// The shared recordsets the reports reopen, each with its select text, and the rows read from them.
// DoorsRS and HardwareRS on the system's doors in door-label order (case ignored).
ReportRowsRead<ReportDoor> ReopenDoors(SharedState& shared);
// UsertoUnitRS reopened alone (for the windows that read it after a picker); false with `error` on failure.
bool ReopenIssuedUnitSlot(SharedState& shared, const QString& orderBy, QString* error);
// UsertoUnitRS on the system's issued units in the order given ("UserID", "KeyID, UnitID", ...).
ReportRowsRead<ReportIssuedUnit> ReopenIssuedUnits(SharedState& shared, const QString& orderBy);
// The slots the key issue chart leaves for the windows that read them after the print, each read when first used:
// UsertoUnitRS on the system's issued units by unit text, KeyUnitRS on its key units by unit number and KeyUsersRS on
// its key users in stored order. False with `error` when a slot cannot be opened.
bool ReopenChartSlots(SharedState& shared, QString* error);

// What a report takes from the main page and the shared state: the system's name and pin count, the cut string of
// the top master cell (ChgKey 101 + pins), the application title and today's date.
struct ReportContext {
    QString appTitle;
    QString systemName;
    int pins = 0;
    QString topMasterTag;
    QString date; // mm/dd/yyyy
    QImage logo;  // the picker's picCY
};
ReportContext ReadReportContext();
