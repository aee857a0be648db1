#include "doors/DoorStore.h"

#include "common/DataChanges.h"
#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
#include "doors/DoorLines.h"
#include "doors/KeysWithAccess.h"
#include "platform/Database.h"
#include "platform/NameFormSql.h"
#include "platform/OneLineText.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>

namespace {

using D = DoorsTable;
using X = CrossKeyedTable;

constexpr int HardwareWidth = 50;
constexpr qint32 NewTargetColor = 0xFFFF00;
constexpr int BooleanTrue = -1;

// A write the file refused, in the program's wording of a failure (a file busy at another workstation says so).
QString writeFailure(const Database& db) {
    return db.failureMessage(QStringLiteral("Nothing was written"));
}

bool fail(Database& db, QString* error) {
    if (error)
        *error = writeFailure(db);
    return false;
}

// A hardware type as it is stored: a name, cut to 50 at whole characters.
QString hardwareText(const QString& typed) {
    return LeftWhole(OneLineName(typed), HardwareWidth);
}

// The door's fields as one line each: a label pasted with a line break or a tab names the door it reads as. The label
// and the hardware type are names, without blanks at their ends, the hardware cut to 50 at whole characters.
DoorFields oneLine(DoorFields fields) {
    fields.label = OneLineName(fields.label);
    fields.hardware = hardwareText(fields.hardware);
    for (QString* text : {&fields.description, &fields.location, &fields.hardwareDetails})
        *text = OneLineText(*text);
    return fields;
}

// The stored label of a door as a name, in SQL: as a reader sees it, without the blanks, tabs and line breaks at its
// ends.
QString storedLabel() {
    return QStringLiteral("trim(%1, char(32, 9, 10, 13))").arg(NameFormSql(D::DoorLabel));
}

// The hardware type as the file spells it: a type typed in another form than the doors carry it (an accent as one
// character or as a combining one) is the stored type, so that the hardware list holds it once. `ok` is false when
// the file could not be read.
QString storedHardware(Database& db, const QString& hardware, bool& ok) {
    ok = true;
    if (hardware.isEmpty())
        return hardware;
    const QVariant exact =
        db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(D::Table, D::Text1), {hardware});
    if (exact.isValid())
        return hardware;
    const QVariant stored =
        db.lastFault() != DataFault::None
            ? QVariant()
            : db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 <> %3 AND trim(%3, ' ') = ? ORDER BY rowid LIMIT 1")
                            .arg(D::Text1, D::Table, NameFormSql(D::Text1)),
                        {hardware});
    ok = db.lastFault() == DataFault::None;
    return stored.isValid() ? stored.toString() : hardware;
}

QString keyFieldList() {
    return QStringList{X::KeyID1, X::KeyID2, X::KeyID3, X::KeyID4, X::KeyID5, X::KeyID6}.join(QLatin1Char(','));
}

} // namespace

namespace {

// The row of the door in the recordset, made current; false when it does not hold it.
bool moveToDoor(Recordset& doors, double doorID) {
    for (doors.moveFirst(); !doors.eof(); doors.moveNext()) {
        if (doors.number(D::DoorID) == doorID)
            return true;
    }
    return false;
}

} // namespace

RowAsShown DoorRowAsShown(const Recordset& doors) {
    const RowAsShown read = RowAsShown::fromRecordset(doors);
    if (read.isEmpty())
        return read;
    QStringList fields = read.fields();
    QVariantList values;
    for (const QString& field : std::as_const(fields))
        values << read.value(field);
    fields << QStringLiteral("rowid");
    values << doors.rowId();
    return RowAsShown::fromRecord(fields, values);
}

bool MoveToDoorRow(Recordset& doors, qint64 row) {
    for (doors.moveFirst(); !doors.eof(); doors.moveNext()) {
        if (doors.rowId() == row)
            return true;
    }
    return false;
}

RowAsShown DoorRowAsShown(Recordset& doors, double doorID) {
    return moveToDoor(doors, doorID) ? DoorRowAsShown(std::as_const(doors)) : RowAsShown();
}

namespace {

// A door found gone was deleted by another workstation (or a window that sent no notice): the windows showing it read
// the doors again. Called once the write's transaction is over.
void announceGoneDoor(int systemID) {
    DataChanges::changed(ChangedRow::Doors, systemID);
}

// Whether the key system is still stored, read in the caller's transaction: a write into a system another workstation
// deleted would leave rows no window shows. `gone` (with the message in `error`) when it is not.
bool systemStillStored(Database& db, int systemID, QString* error, bool& gone) {
    WriteChecks checks(db, systemID);
    if (checks.systemExists())
        return true;
    if (!checks.changedMeanwhile())
        return fail(db, error);
    gone = true;
    if (error)
        *error = checks.message();
    return false;
}

// The label of a door as the window showed it, for a message.
QString shownLabel(const RowAsShown& door) {
    return TrimBlanks(door.text(D::DoorLabel));
}

// An older file's door may carry no DoorID (none, or 0): no cross-keying or map names it.
bool numbered(const QVariant& doorID) {
    return doorID.toDouble() != 0;
}

// The row id of a door as the window showed it (0 when it was not shown with one).
qint64 shownRow(const RowAsShown& door) {
    return door.value(QStringLiteral("rowid")).toLongLong();
}

// The doors recordset read again after a write on the door whose DoorID is `doorID`: only that door's rows, unless it
// has no DoorID to find them by.
bool readDoorAgain(Recordset& doors, const QVariant& doorID) {
    return numbered(doorID) ? doors.readRowsAgain(D::DoorID, doorID) : doors.requery();
}

// The next DoorID of the system, in the caller's transaction: one above the larger of `doorSequence` and the system's
// highest stored sequence (`sequence`, which the caller keeps once the write is done). 0 when the file could not be
// read.
double nextDoorID(Database& db, int systemID, double doorSequence, qint64& sequence) {
    const QVariant highest = db.scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?").arg(D::DoorID, D::Table, D::SystemNumber), {systemID});
    if (!highest.isValid())
        return 0;
    const qint64 highestSequence = highest.isNull() ? 0 : DoorSequenceOf(highest.toDouble(), systemID);
    sequence = NextDoorSequence(doorSequence, highestSequence);
    return DoorIDOf(systemID, sequence);
}

// The rows of the doors `doors` holds as read that share the door's DoorID besides the door itself (an older file's
// twins): rows read before a write, which another door found under that DoorID afterwards may be.
QList<qint64> twinRowsOf(Recordset* doors, const RowAsShown& door) {
    QList<qint64> twins;
    const QVariant doorID = door.value(D::DoorID);
    if (!doors || !doors->isOpen() || door.isEmpty() || !numbered(doorID))
        return twins;
    for (doors->moveFirst(); !doors->eof(); doors->moveNext()) {
        if (doors->number(D::DoorID) == doorID.toDouble() && doors->rowId() != shownRow(door))
            twins << doors->rowId();
    }
    return twins;
}

// After a write resting on the door's row as shown found it no longer so, in the write's transaction: the message
// naming the door. The door was changed while the row the window read still holds a door of the label shown (a twin
// of an older file given a DoorID of its own at another workstation is that door, changed). Otherwise `gone` when the
// door's number (its row, for a door without a DoorID) names no door any more (`byLabel`: no door of the label shown,
// its number perhaps taken by another door) but its twins as the window read them (`twins`, twinRowsOf): a twin is
// never taken for the door stored again; otherwise the door was changed. False when the file could not be read.
bool refusalOfShownDoor(Database& db, int systemID, const RowAsShown& door, QString& message, bool& gone,
                        bool byLabel = false, const QList<qint64>& twins = {}) {
    const QVariant label = door.value(D::DoorLabel);
    if (shownRow(door) != 0) {
        const QVariant row = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND rowid = ? AND %3")
                                           .arg(D::Table, D::SystemNumber, StoredValue::sameAs(D::DoorLabel, label)),
                                       {systemID, shownRow(door), label});
        if (!row.isValid())
            return false;
        if (row.toInt() > 0) {
            gone = false;
            message = ChangedDoorMessage(shownLabel(door));
            return true;
        }
    }
    const bool byNumber = numbered(door.value(D::DoorID));
    QVariantList values{systemID, byNumber ? door.value(D::DoorID) : QVariant(shownRow(door))};
    if (byLabel)
        values << label;
    QStringList twinMarks;
    for (const qint64 twin : twins) {
        twinMarks << QStringLiteral("?");
        values << twin;
    }
    const QString notATwin =
        twins.isEmpty() ? QString() : QStringLiteral(" AND rowid NOT IN (%1)").arg(twinMarks.join(QLatin1Char(',')));
    const QVariant found =
        door.isEmpty()
            ? QVariant(0)
            : db.scalar(
                  QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 IS ?%4%5")
                      .arg(D::Table, D::SystemNumber, byNumber ? QString(D::DoorID) : QStringLiteral("rowid"),
                           byLabel ? QStringLiteral(" AND ") + StoredValue::sameAs(D::DoorLabel, label) : QString(),
                           notATwin),
                  values);
    if (!found.isValid())
        return false;
    gone = found.toInt() == 0;
    message = gone ? GoneDoorMessage(shownLabel(door)) : ChangedDoorMessage(shownLabel(door));
    return true;
}

// The door's row as shown is of this system (a row shown for another system's door names no door here).
bool shownInSystem(const RowAsShown& door, int systemID) {
    return !door.isEmpty() && door.value(D::SystemNumber).toInt() == systemID;
}

// The cross-keying rows kept under the DoorID `doorID`, in the caller's transaction, removed unless a door of the
// system carrying that DoorID is still marked cross-keyed: twins of an older file share a DoorID, and one twin's
// mark taken off, or one twin deleted, leaves the cross-keying the other still carries.
bool dropCrossKeyingNoDoorCarries(Database& db, int systemID, const QVariant& doorID) {
    const QVariant carried = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 <> 0")
                                           .arg(D::Table, D::SystemNumber, D::DoorID, D::Crosskeyed),
                                       {systemID, doorID});
    if (!carried.isValid())
        return false;
    return carried.toInt() > 0 ||
           db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(X::Table, X::SystemNumber, X::DoorID),
                   {systemID, DoorIDText(doorID.toDouble())});
}

// The door's cross-keying rows as its mark says, in the caller's transaction: a door marked cross-keyed has its row
// (six empty key IDs until its keys are saved); one whose mark was taken off keeps none, unless a twin sharing its
// DoorID is still marked. A new door starts with none: rows a deleted door left under the number it took are not its
// own.
bool keepCrossKeyingInStep(Database& db, int systemID, double doorID, bool marked, bool wasMarked, bool created) {
    if (doorID == 0)
        return true; // a door without a DoorID (an older file's, not marked) has no cross-keying to name it
    const QString id = DoorIDText(doorID);
    if (created &&
        !db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(X::Table, X::SystemNumber, X::DoorID),
                 {systemID, id}))
        return false;
    if (!created && wasMarked && !marked && !dropCrossKeyingNoDoorCarries(db, systemID, doorID))
        return false;
    if (!marked)
        return true;
    QSqlQuery kept = db.select(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1").arg(X::Table, X::SystemNumber, X::DoorID),
        {systemID, id});
    if (!kept.isActive())
        return false;
    if (kept.next())
        return true;
    kept.finish();
    const QString empty(QLatin1String(""));
    return db.exec(Database::insertStatement(X::Table, {X::SystemNumber, X::DoorID, X::KeyID1, X::KeyID2, X::KeyID3,
                                                        X::KeyID4, X::KeyID5, X::KeyID6}),
                   {systemID, id, empty, empty, empty, empty, empty, empty});
}

// A door that has left the DoorID `left` it shared with a twin for `doorID`, in the caller's transaction: marked
// cross-keyed, it takes a copy of the cross-keying kept under the shared DoorID (and none a deleted door left under its
// new one); the shared rows stay while a twin still marked carries them.
bool crossKeyingOfItsOwn(Database& db, int systemID, double left, double doorID, bool marked) {
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(X::Table, X::SystemNumber, X::DoorID),
                   {systemID, DoorIDText(doorID)}) &&
           (!marked || db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %2, ?, %4 FROM %1 WHERE %2 = ? AND "
                                              "%3 = ? ORDER BY rowid")
                                   .arg(X::Table, X::SystemNumber, X::DoorID, keyFieldList()),
                               {DoorIDText(doorID), systemID, DoorIDText(left)})) &&
           dropCrossKeyingNoDoorCarries(db, systemID, left);
}

// The number of other doors of the system stored under the DoorID of the door shown (twins of an older file), read in
// the caller's transaction; invalid when the file could not be read.
QVariant twinsStoredWith(Database& db, int systemID, const RowAsShown& shown) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ? AND rowid <> ?")
                         .arg(D::Table, D::SystemNumber, D::DoorID),
                     {systemID, shown.value(D::DoorID), shownRow(shown)});
}

// The update of a door the window showed, in the caller's transaction: written only while the file holds the door's
// row as shown. A text shown from bytes that are not valid UTF-8 and left as it was keeps its bytes.
bool updateShownDoor(Database& db, int systemID, double doorSequence, const DoorFields& fields, const QString& hardware,
                     const QDate& today, const QList<qint64>& twins, DoorSaveOutcome& outcome, bool& wasMarked,
                     qint64& sequence, double& leftDoorID) {
    const RowAsShown& shown = fields.shown;
    outcome.doorID = fields.doorID;
    outcome.doorRow = shownRow(shown);
    int changed = 0;
    if (shownInSystem(shown, systemID) && shown.value(D::DoorID).toDouble() == fields.doorID) {
        const qint64 storedDate = shown.value(D::Long1).toLongLong();
        const qint64 keyedDate = fields.keyed ? (storedDate != 0 ? storedDate : DateNumber(today)) : 0;
        wasMarked = shown.value(D::Crosskeyed).toInt() != 0;
        // A text the user left as it was shown (read as one line, as it is written) keeps what the file holds: its
        // blanks and line breaks, and bytes that are not valid UTF-8.
        const auto kept = [&shown](const QString& field, const QString& typed, QString (*form)(const QString&)) {
            const QString stored = shown.text(field);
            return form(stored) == typed ? stored : typed;
        };
        const auto line = [](const QString& text) { return OneLineText(text); };
        const auto name = [](const QString& text) { return OneLineName(text); };
        QStringList names{D::DoorLabel, D::DoorDescription, D::DoorLocation, D::Text1,
                          D::Text2,     D::Crosskeyed,      D::Sing2,        D::Long1};
        QVariantList values{kept(D::DoorLabel, fields.label, name),
                            kept(D::DoorDescription, fields.description, line),
                            kept(D::DoorLocation, fields.location, line),
                            kept(D::Text1, hardware, hardwareText),
                            kept(D::Text2, fields.hardwareDetails, line),
                            fields.crossKeyed ? BooleanTrue : 0,
                            fields.keyed ? 1 : 0,
                            keyedDate};
        // A door without a DoorID keeps none until its cross-keying or a map needs one to name it. A door sharing its
        // DoorID with a twin of an older file keeps it until a window that names a door by its DoorID needs it: it then
        // gets one of its own, the twin keeping the shared one.
        bool ownNumber = false;
        if (numbered(shown.value(D::DoorID))) {
            const QVariant twinsStored = fields.needsDoorID ? twinsStoredWith(db, systemID, shown) : QVariant(0);
            if (!twinsStored.isValid()) {
                outcome.error = writeFailure(db);
                return false;
            }
            ownNumber = twinsStored.toInt() > 0;
            if (ownNumber)
                leftDoorID = shown.value(D::DoorID).toDouble();
        } else {
            ownNumber = fields.crossKeyed || fields.needsDoorID;
        }
        if (ownNumber) {
            outcome.doorID = nextDoorID(db, systemID, doorSequence, sequence);
            if (outcome.doorID == 0) {
                outcome.error = writeFailure(db);
                return false;
            }
            names << D::DoorID;
            values << outcome.doorID;
        }
        changed = shown.updateAsShown(db, D::Table, names, values);
        if (changed < 0) {
            outcome.error = writeFailure(db);
            return false;
        }
    }
    if (changed == 1)
        return true;
    bool gone = false;
    QString message;
    if (!refusalOfShownDoor(db, systemID, shown, message, gone, true, twins)) {
        outcome.error = writeFailure(db);
        return false;
    }
    outcome.doorGone = gone;
    outcome.changedMeanwhile = !gone;
    // A save again adds a door under the label, which a twin still carrying it keeps from being added.
    outcome.error = gone ? (twins.isEmpty() ? GoneDoorSaveMessage(shownLabel(shown)) : message) : message;
    return false;
}

DoorSaveOutcome saveDoor(Database& db, int systemID, double& doorSequence, const DoorFields& fields, const QDate& today,
                         const QList<qint64>& twins) {
    DoorSaveOutcome outcome;
    if (!IsSavableLabel(fields.label))
        return outcome;
    Transaction transaction(db);
    if (!transaction.started()) {
        outcome.error = writeFailure(db);
        return outcome;
    }
    if (!systemStillStored(db, systemID, &outcome.error, outcome.doorGone))
        return outcome;
    bool read = true;
    const QString hardware =
        fields.hardwareAsStored.isEmpty() ? storedHardware(db, fields.hardware, read) : fields.hardwareAsStored;
    if (!read) {
        outcome.error = writeFailure(db);
        return outcome;
    }
    const int keyedFlag = fields.keyed ? 1 : 0;
    qint64 sequence = 0;
    bool wasMarked = false;
    bool numberedNow = false;
    double leftDoorID = 0; // the DoorID the door shared with a twin, when it got one of its own
    if (!fields.shown.isEmpty()) {
        if (!updateShownDoor(db, systemID, doorSequence, fields, hardware, today, twins, outcome, wasMarked, sequence,
                             leftDoorID))
            return outcome;
        numberedNow = sequence != 0;
    } else {
        // A new door: none of the system may carry its label (the first such door in table order is named).
        QSqlQuery found =
            db.select(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5 <> ?, rowid LIMIT 1")
                          .arg(D::DoorID, D::Table, D::SystemNumber, storedLabel(), D::DoorLabel),
                      {systemID, fields.label, fields.label});
        if (!found.isActive()) {
            outcome.error = writeFailure(db);
            return outcome;
        }
        if (found.next()) {
            // A door of this label is stored (another workstation stored it after the window read its doors, or the
            // window did not show it): it is written only from its row as shown, never over.
            outcome.doorRow = found.value(0).toLongLong();
            outcome.doorID = found.value(1).toDouble();
            outcome.storedMeanwhile = true;
            outcome.error = StoredMeanwhileDoorMessage(fields.label);
            return outcome;
        } else {
            found.finish();
            outcome.doorID = nextDoorID(db, systemID, doorSequence, sequence);
            if (outcome.doorID == 0) {
                outcome.error = writeFailure(db);
                return outcome;
            }
            outcome.created = true;
            // A door saved keyed when it is made is keyed from that day.
            const qint64 keyedDate = fields.keyed ? DateNumber(today) : 0;
            const QStringList names{D::SystemNumber, D::DoorID,    D::DoorLabel, D::DoorDescription, D::DoorLocation,
                                    D::CutsLabel,    D::Text1,     D::Text2,     D::Sing1,           D::Sing2,
                                    D::Crosskeyed,   D::LinkMapID, D::Long1};
            const QVariantList values{systemID,
                                      outcome.doorID,
                                      fields.label,
                                      fields.description,
                                      fields.location,
                                      NewDoorCutsLabel(),
                                      hardware,
                                      fields.hardwareDetails,
                                      NewTargetColor,
                                      keyedFlag,
                                      fields.crossKeyed ? BooleanTrue : 0,
                                      0,
                                      keyedDate};
            const QVariant row = db.exec(Database::insertStatement(D::Table, names), values)
                                     ? db.scalar(QStringLiteral("SELECT last_insert_rowid()"))
                                     : QVariant();
            if (!row.isValid()) {
                outcome.error = writeFailure(db);
                return outcome;
            }
            outcome.doorRow = row.toLongLong();
        }
    }
    // A door that left the DoorID it shared takes a copy of the cross-keying only when it carried it: a door ticked now
    // starts with none of its own, not its twin's.
    if (leftDoorID != 0 &&
        !crossKeyingOfItsOwn(db, systemID, leftDoorID, outcome.doorID, fields.crossKeyed && wasMarked)) {
        outcome.error = writeFailure(db);
        return outcome;
    }
    if (!keepCrossKeyingInStep(db, systemID, outcome.doorID, fields.crossKeyed, wasMarked && leftDoorID == 0,
                               (outcome.created || numberedNow) && leftDoorID == 0) ||
        !transaction.commit()) {
        outcome.error = writeFailure(db);
        return outcome;
    }
    if (sequence != 0)
        doorSequence = double(sequence);
    outcome.written = true;
    DataChanges::changed(ChangedRow::Doors | ChangedRow::Hardware, systemID);
    return outcome;
}

} // namespace

DoorSaveOutcome SaveDoorRecord(Database& db, int systemID, double& doorSequence, const DoorFields& fields,
                               const QDate& today, Recordset* doors) {
    DoorSaveOutcome outcome =
        saveDoor(db, systemID, doorSequence, oneLine(fields), today, twinRowsOf(doors, fields.shown));
    // A door of the label that the window's doors held already (the twin of an older file's door deleted meanwhile)
    // was not stored meanwhile: what stands against the new door is that its label is that door's.
    if (outcome.storedMeanwhile && doors && doors->isOpen() && MoveToDoorRow(*doors, outcome.doorRow))
        outcome.error = LabelHeldDoorMessage(fields.label);
    if (outcome.doorGone || outcome.storedMeanwhile || outcome.changedMeanwhile)
        announceGoneDoor(systemID);
    if (doors && doors->isOpen() && (outcome.written || !outcome.error.isEmpty()) &&
        !(outcome.written ? readDoorAgain(*doors, outcome.doorID) : doors->requery()))
        outcome.doorsStale = true;
    return outcome;
}

namespace {

// After a write resting on the door's row as shown wrote no row: the message naming the door (see refusalOfShownDoor),
// `changed` set; false all the same.
bool refuseShownDoor(Database& db, int systemID, const RowAsShown& door, QString* error, bool& changed,
                     const QList<qint64>& twins = {}) {
    bool gone = false;
    QString message;
    if (!refusalOfShownDoor(db, systemID, door, message, gone, false, twins))
        return fail(db, error);
    changed = true;
    if (error)
        *error = message;
    return false;
}

bool deleteDoor(Database& db, int systemID, const RowAsShown& door, const QList<qint64>& twins, QString* error,
                bool& changed) {
    Transaction transaction(db);
    if (!transaction.started())
        return fail(db, error);
    if (!systemStillStored(db, systemID, error, changed))
        return false;
    const int deleted = shownInSystem(door, systemID) ? door.deleteAsShown(db, D::Table) : 0;
    if (deleted < 0)
        return fail(db, error);
    if (deleted != 1)
        return refuseShownDoor(db, systemID, door, error, changed, twins);
    // The cross-keying kept under the door's DoorID goes with the last door marked cross-keyed that carries it (an
    // older file's twins may share one); a door without a DoorID has none.
    const QVariant doorID = door.value(D::DoorID);
    if (numbered(doorID) && !dropCrossKeyingNoDoorCarries(db, systemID, doorID))
        return fail(db, error);
    if (!transaction.commit())
        return fail(db, error);
    DataChanges::changed(ChangedRow::Doors | ChangedRow::Hardware, systemID);
    return true;
}

bool setDoorKey(Database& db, int systemID, const RowAsShown& door, const QList<qint64>& twins,
                const QString& cutsLabel, QString* error, bool& changed) {
    Transaction transaction(db);
    if (!transaction.started())
        return fail(db, error);
    if (!systemStillStored(db, systemID, error, changed))
        return false;
    // A key ID is written only while the system's key rows hold it, read here in the write's own transaction: the key
    // may have been renamed or removed meanwhile, here or at another workstation. Taking a door off its key needs no
    // key.
    QString label = cutsLabel;
    if (!TrimBlanks(cutsLabel).isEmpty()) {
        using P = PatternsTable;
        QSqlQuery key = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND rtrim(%1, ' ') = ? "
                                                 "ORDER BY rowid LIMIT 1")
                                      .arg(P::Label, P::Table, P::SystemNumber),
                                  {systemID, TrimTrailingBlanks(cutsLabel)});
        if (!key.isActive())
            return fail(db, error);
        if (!key.next()) {
            if (error)
                *error = UnknownKeyIDMessage(cutsLabel);
            return false;
        }
        label = key.value(0).toString();
    }
    // The door is keyed only while the file holds its row as the window showed it.
    const int written = shownInSystem(door, systemID) ? door.updateAsShown(db, D::Table, {D::CutsLabel}, {label}) : 0;
    if (written < 0)
        return fail(db, error);
    if (written != 1)
        return refuseShownDoor(db, systemID, door, error, changed, twins);
    if (!transaction.commit())
        return fail(db, error);
    DataChanges::changed(ChangedRow::Doors, systemID);
    return true;
}

} // namespace

DoorSaveOutcome GiveDoorIDOfItsOwn(Database& db, int systemID, double& doorSequence, const RowAsShown& door,
                                   Recordset* doors) {
    DoorSaveOutcome outcome;
    outcome.doorID = door.value(D::DoorID).toDouble();
    outcome.doorRow = shownRow(door);
    if (!numbered(door.value(D::DoorID)) || outcome.doorRow == 0)
        return outcome;
    const QList<qint64> twins = twinRowsOf(doors, door);
    qint64 sequence = 0;
    {
        Transaction transaction(db);
        if (!transaction.started()) {
            outcome.error = writeFailure(db);
            return outcome;
        }
        if (!systemStillStored(db, systemID, &outcome.error, outcome.doorGone)) {
            announceGoneDoor(systemID);
            return outcome;
        }
        const QVariant twinsStored = twinsStoredWith(db, systemID, door);
        if (!twinsStored.isValid()) {
            outcome.error = writeFailure(db);
            return outcome;
        }
        if (twinsStored.toInt() == 0)
            return outcome; // a DoorID of its own already
        const double doorID = nextDoorID(db, systemID, doorSequence, sequence);
        const int changed = doorID == 0                     ? -1
                            : shownInSystem(door, systemID) ? door.updateAsShown(db, D::Table, {D::DoorID}, {doorID})
                                                            : 0;
        if (changed < 0) {
            outcome.error = writeFailure(db);
            return outcome;
        }
        if (changed != 1) {
            bool gone = false;
            if (!refusalOfShownDoor(db, systemID, door, outcome.error, gone, false, twins)) {
                outcome.error = writeFailure(db);
                return outcome;
            }
            outcome.doorGone = gone;
            outcome.changedMeanwhile = !gone;
        } else {
            const QVariant marked = db.scalar(
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(D::Crosskeyed, D::Table), {outcome.doorRow});
            if (!marked.isValid() || !crossKeyingOfItsOwn(db, systemID, outcome.doorID, doorID, marked.toInt() != 0) ||
                !transaction.commit()) {
                outcome.error = writeFailure(db);
                return outcome;
            }
            outcome.doorID = doorID;
            outcome.written = true;
            doorSequence = double(sequence);
        }
    }
    if (outcome.written)
        DataChanges::changed(ChangedRow::Doors, systemID);
    else
        announceGoneDoor(systemID);
    if (doors && doors->isOpen() && !doors->requery())
        outcome.doorsStale = true;
    return outcome;
}

bool DeleteDoorRecord(Database& db, int systemID, const RowAsShown& door, QString* error, Recordset* doors) {
    bool changed = false;
    const bool deleted = deleteDoor(db, systemID, door, twinRowsOf(doors, door), error, changed);
    if (changed)
        announceGoneDoor(systemID);
    if (doors && doors->isOpen())
        deleted ? readDoorAgain(*doors, door.value(D::DoorID)) : doors->requery();
    return deleted;
}

bool SetDoorKey(Database& db, Recordset& doors, int systemID, const RowAsShown& door, const QString& cutsLabel,
                QString* error) {
    bool changed = false;
    const bool written = setDoorKey(db, systemID, door, twinRowsOf(&doors, door), cutsLabel, error, changed);
    if (changed)
        announceGoneDoor(systemID);
    if (doors.isOpen())
        written ? readDoorAgain(doors, door.value(D::DoorID)) : doors.requery();
    return written;
}

QString UnknownKeyIDMessage(const QString& keyID) {
    return QStringLiteral("The key ID %1 is no longer a key of this system; the door was not keyed to it.")
        .arg(TrimBlanks(WithoutDirectionControls(keyID)));
}

QString ShownDoorRefusal(Database& db, int systemID, const RowAsShown& door) {
    QString message;
    bool gone = false;
    return refusalOfShownDoor(db, systemID, door, message, gone) ? message : QString();
}

QString GoneDoorMessage(const QString& doorLabel) {
    const QString door = TrimBlanks(doorLabel).isEmpty()
                             ? QStringLiteral("The door")
                             : QStringLiteral("The door %1").arg(TrimBlanks(WithoutDirectionControls(doorLabel)));
    return door + QStringLiteral(" is no longer a door of this system: it was deleted meanwhile, here or at another "
                                 "workstation. Nothing was written.");
}

QString StoredMeanwhileDoorMessage(const QString& doorLabel) {
    return QStringLiteral("The door %1 was stored at another workstation meanwhile. Nothing was written: a new door "
                          "needs a label of its own.")
        .arg(TrimBlanks(WithoutDirectionControls(doorLabel)));
}

QString LabelHeldDoorMessage(const QString& doorLabel) {
    return QStringLiteral("The label %1 is held by another door of this system. Nothing was written: a new door needs "
                          "a label of its own.")
        .arg(TrimBlanks(WithoutDirectionControls(doorLabel)));
}

QString ChangedDoorMessage(const QString& doorLabel) {
    return ChangedMeanwhileMessage(
        TrimBlanks(doorLabel).isEmpty()
            ? QStringLiteral("The door")
            : QStringLiteral("The door %1").arg(TrimBlanks(WithoutDirectionControls(doorLabel))));
}

QString GoneDoorSaveMessage(const QString& doorLabel) {
    return GoneDoorMessage(doorLabel) + QStringLiteral(" Click Save again to add it as a new door.");
}

std::vector<HardwareType> HardwareTypes(Database& db, int systemID) {
    std::vector<HardwareType> types;
    Database::Rows rows;
    if (!db.selectRows(QStringLiteral("SELECT %1, SUM(%2 = ?), group_concat(%2 || ':' || rowid) FROM %3 "
                                      "WHERE %1 IS NOT NULL AND %1 <> '' GROUP BY %1")
                           .arg(D::Text1, D::SystemNumber, D::Table),
                       {systemID}, rows))
        return types;
    for (const QVector<QVariant>& row : std::as_const(rows.values)) {
        HardwareType type;
        type.asRead = row.value(0);
        type.text = StoredValue::shownText(type.asRead);
        type.doorsOfSystem = row.value(1).toInt();
        type.doors = row.value(2).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        type.doors.sort();
        types.push_back(type);
    }
    return types;
}

namespace {

// The doors carrying the type as the list read it, in the caller's transaction ("system:row", sorted); `ok` false when
// the file could not be read.
QStringList doorsCarrying(Database& db, const QVariant& asRead, bool& ok) {
    Database::Rows rows;
    ok = db.selectRows(QStringLiteral("SELECT %1 || ':' || rowid FROM %2 WHERE %3")
                           .arg(D::SystemNumber, D::Table, StoredValue::sameAs(D::Text1, asRead)),
                       {asRead}, rows);
    QStringList doors;
    for (const QVector<QVariant>& row : std::as_const(rows.values))
        doors << row.value(0).toString();
    doors.sort();
    return doors;
}

} // namespace

int RenameHardware(Database& db, const HardwareType& shown, const QString& to, bool allSystems, int systemID,
                   QString* error) {
    Transaction transaction(db);
    if (!transaction.started()) {
        fail(db, error);
        return -1;
    }
    // The hardware type is renamed only while the doors the list read carry it, byte for byte, and in the key system
    // only while that is stored.
    WriteChecks checks(db, systemID);
    bool read = true;
    const bool asShown = shown.asRead.isValid() && doorsCarrying(db, shown.asRead, read) == shown.doors;
    if (!read || (!allSystems && !checks.systemExists()) ||
        !checks.stillHolds(asShown, ChangedRow::Doors | ChangedRow::Hardware,
                           QStringLiteral("The hardware \"%1\"").arg(WithoutDirectionControls(shown.text)))) {
        if (!checks.refusedAsChanged(error))
            fail(db, error);
        return -1;
    }
    QString scope = StoredValue::sameAs(D::Text1, shown.asRead);
    QVariantList values{shown.asRead};
    if (!allSystems) {
        scope += QStringLiteral(" AND %1 = ?").arg(D::SystemNumber);
        values << systemID;
    }
    // A new name that is a stored type in another form is that type, as the doors carry it.
    const QString renamedTo = storedHardware(db, hardwareText(to), read);
    int renamed = 0;
    if (!read || !db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(D::Table, D::Text1, scope),
                          QVariantList{renamedTo} + values, &renamed)) {
        fail(db, error);
        return -1;
    }
    if (!transaction.commit()) {
        fail(db, error);
        return -1;
    }
    DataChanges::changed(ChangedRow::Doors | ChangedRow::Hardware, allSystems ? 0 : systemID);
    return renamed;
}

CrossKeyedKeys ReadCrossKeyedKeys(Database& db, int systemID, const QString& doorID) {
    CrossKeyedKeys keys;
    Database::Rows rows;
    if (!db.selectRows(QStringLiteral("SELECT rowid, %1, %2, %3 FROM %4 WHERE %1 = ? AND %2 = ? ORDER BY rowid")
                           .arg(X::SystemNumber, X::DoorID, keyFieldList(), X::Table),
                       {systemID, doorID}, rows) ||
        rows.values.isEmpty())
        return keys;
    const QVector<QVariant>& last = rows.values.last();
    keys.found = true;
    for (int i = 0; i < 6; ++i)
        keys.keyIDs[static_cast<size_t>(i)] = StoredValue::shownText(last.value(i + 3));
    keys.row = RowAsShown::fromRecord({QStringLiteral("rowid"), X::SystemNumber, X::DoorID, X::KeyID1, X::KeyID2,
                                       X::KeyID3, X::KeyID4, X::KeyID5, X::KeyID6},
                                      QVariantList(last.begin(), last.end()));
    return keys;
}

namespace {

// Whether the file holds the door's cross-keying as the window read it: the row read, or none when it read none.
bool crossKeyingAsShown(Database& db, int systemID, const QString& doorID, const CrossKeyedKeys& shown, bool& ok) {
    QVariantList values;
    const QVariant found =
        shown.found
            ? db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(X::Table, shown.row.condition(values)),
                        values)
            : db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                            .arg(X::Table, X::SystemNumber, X::DoorID),
                        {systemID, doorID});
    ok = found.isValid();
    return shown.found ? found.toInt() == 1 : found.toInt() == 0;
}

bool saveCrossKeyedKeys(Database& db, int systemID, const RowAsShown& door, const CrossKeyedKeys& shownKeys,
                        const std::array<QString, 6>& keyIDs, QString* error, bool& changed) {
    Transaction transaction(db);
    if (!transaction.started())
        return fail(db, error);
    if (!systemStillStored(db, systemID, error, changed))
        return false;
    const double number = door.value(D::DoorID).toDouble();
    const QString doorID = DoorIDText(number);
    // The door is marked cross-keyed while the file holds its row as the window showed it.
    const int marked =
        shownInSystem(door, systemID) ? door.updateAsShown(db, D::Table, {D::Crosskeyed}, {BooleanTrue}) : 0;
    if (marked < 0)
        return fail(db, error);
    if (marked != 1)
        return refuseShownDoor(db, systemID, door, error, changed);
    // The cross-keying is written over only as the window read it: keys saved, cleared, or cleared and saved again
    // meanwhile are not.
    bool read = true;
    WriteChecks checks(db, systemID);
    checks.stillHolds(crossKeyingAsShown(db, systemID, doorID, shownKeys, read), ChangedRow::Doors,
                      QStringLiteral("The cross-keying of the door %1").arg(shownLabel(door)));
    if (!read)
        return fail(db, error);
    // Only key IDs that keys of the system carry.
    for (const QString& keyID : keyIDs) {
        if (!checks.passed())
            break;
        if (!TrimBlanks(keyID).isEmpty())
            checks.keyIDExists(keyID);
    }
    if (!checks.passed()) {
        if (!checks.refusedAsChanged(error))
            return fail(db, error);
        return false;
    }
    QVariantList values;
    for (const QString& keyID : keyIDs)
        values << (keyID.isNull() ? QString("") : keyID); // an empty box is an empty text, not a missing one
    int updated = 0;
    if (!db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ?, %7 = ? WHERE %8 = ? AND %9 = ?")
                     .arg(X::Table, X::KeyID1, X::KeyID2, X::KeyID3, X::KeyID4, X::KeyID5, X::KeyID6, X::SystemNumber,
                          X::DoorID),
                 values + QVariantList{systemID, doorID}, &updated))
        return fail(db, error);
    if (updated == 0) {
        const QString insert = Database::insertStatement(
            X::Table, {X::SystemNumber, X::DoorID, X::KeyID1, X::KeyID2, X::KeyID3, X::KeyID4, X::KeyID5, X::KeyID6});
        if (!db.exec(insert, QVariantList{systemID, doorID} + values))
            return fail(db, error);
    }
    if (!transaction.commit())
        return fail(db, error);
    DataChanges::changed(ChangedRow::Doors, systemID);
    return true;
}

} // namespace

bool SaveCrossKeyedKeys(Database& db, int systemID, const RowAsShown& door, const CrossKeyedKeys& shownKeys,
                        const std::array<QString, 6>& keyIDs, QString* error) {
    bool changed = false;
    const bool saved = saveCrossKeyedKeys(db, systemID, door, shownKeys, keyIDs, error, changed);
    if (changed)
        announceGoneDoor(systemID);
    return saved;
}

std::vector<AccessKey> ReadSystemKeys(Database& db, int systemID) {
    using P = PatternsTable;
    std::vector<AccessKey> keys;
    QSqlQuery query =
        db.select(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? ORDER BY %1, rowid")
                      .arg(P::Serial, P::Label, P::Description, P::Master, P::Cuts, P::Table, P::SystemNumber),
                  {systemID});
    while (query.next()) {
        AccessKey key;
        key.serial = query.value(0).toLongLong();
        key.label = query.value(1).toString();
        key.description = query.value(2).toString();
        key.master = query.value(3).toInt() != 0;
        QString cuts = query.value(4).toString();
        if (DecodeText(cuts))
            key.cuts = cuts;
        keys.push_back(key);
    }
    return keys;
}

const AccessKey* KeyOfKeyID(const std::vector<AccessKey>& keys, const QString& keyID) {
    if (TrimBlanks(keyID).isEmpty())
        return nullptr;
    const QString wanted = KeyIDText(keyID);
    const AccessKey* found = nullptr;
    // The key ID as stored: a key an older version stored with a direction control is named by its stored ID (the
    // windows hold it beside what they show), never by another key that reads alike.
    for (const AccessKey& key : keys) {
        if (KeyIDText(key.label) == wanted)
            found = &key;
    }
    return found;
}

QString CutsOfKeyID(const std::vector<AccessKey>& keys, const QString& keyID) {
    const AccessKey* key = KeyOfKeyID(keys, keyID);
    return key ? key->cuts : QString();
}
