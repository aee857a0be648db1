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
// and the hardware type are names, without blanks at their ends, the hardware cut to 50 at whole characters. The texts
// the window showed are taken the same way, so that a text the user left as it was is known as such (and keeps what
// the file holds).
DoorFields oneLine(DoorFields fields) {
    fields.label = OneLineName(fields.label);
    fields.hardware = hardwareText(fields.hardware);
    for (QString* text : {&fields.description, &fields.location, &fields.hardwareDetails})
        *text = OneLineText(*text);
    if (fields.shown) {
        DoorShownTexts& shown = *fields.shown;
        shown.hardware = hardwareText(shown.hardware);
        for (QString* text : {&shown.description, &shown.location, &shown.hardwareDetails})
            *text = OneLineText(*text);
    }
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

// Why a write through the recordset wrote nothing: the door's row no longer holds the door it was read as (deleted,
// its row id taken by another door, or its label changed, at another workstation), which sets `changed`; or the
// file's failure.
QString throughFailure(const Recordset& doors, const QString& doorLabel, bool& changed) {
    changed = doors.lastFault() == DataFault::ChangedMeanwhile;
    if (!changed)
        return doors.failureMessage(QStringLiteral("Nothing was written"));
    return ChangedMeanwhileMessage(TrimBlanks(doorLabel).isEmpty()
                                       ? QStringLiteral("The door")
                                       : QStringLiteral("The door %1").arg(TrimBlanks(doorLabel)));
}

// Writes the named fields of the current row (editing) or of a new row (adding) through the recordset. An edit is
// written only while the row still holds the door it was read as (its system, number and label).
bool writeThrough(Recordset& doors, const QStringList& names, const QVariantList& values, QString* error,
                  bool* changed = nullptr) {
    const QString label = doors.text(D::DoorLabel);
    for (int i = 0; i < names.size(); ++i)
        doors.setValue(names[i], values[i]);
    if (doors.update(DoorKeyFields()))
        return true;
    doors.cancelUpdate();
    bool rowChanged = false;
    *error = throughFailure(doors, label, rowChanged);
    if (changed)
        *changed = rowChanged;
    return false;
}

} // namespace

namespace {

// A door found gone was deleted by another workstation (or a window that sent no notice): the windows showing it read
// the doors again. Called once the write's transaction is over.
void announceGoneDoor(int systemID) {
    DataChanges::changed(ChangedRow::Doors, systemID);
}

// The label of the door in the recordset, empty when it does not hold it.
QString labelInRecordset(Recordset* doors, double doorID) {
    if (!doors)
        return QString();
    for (doors->moveFirst(); !doors->eof(); doors->moveNext()) {
        if (doors->number(D::DoorID) == doorID)
            return TrimTrailingBlanks(doors->text(D::DoorLabel));
    }
    return QString();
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

// Whether the system's door `doorID` is still stored, read in the caller's transaction. When it is not (`gone`), or
// cannot be read, `error` says why (naming the door by `doorLabel`, its label as the window shows it) and nothing may
// be written.
bool doorStillStored(Database& db, int systemID, double doorID, const QString& doorLabel, QString* error, bool& gone) {
    if (!systemStillStored(db, systemID, error, gone))
        return false;
    QSqlQuery door = db.select(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1").arg(D::Table, D::SystemNumber, D::DoorID),
        {systemID, doorID});
    if (!door.isActive())
        return fail(db, error);
    if (door.next())
        return true;
    gone = true;
    if (error)
        *error = GoneDoorMessage(doorLabel);
    return false;
}

// The texts an update of a stored door writes: each one the user changed since the door was shown (every one when the
// window did not say what it showed). The others are left as the file holds them, byte for byte.
void textsToWrite(const DoorFields& fields, QStringList& names, QVariantList& values) {
    const QString typed[] = {fields.description, fields.location, fields.hardware, fields.hardwareDetails};
    const QLatin1String columns[] = {D::DoorDescription, D::DoorLocation, D::Text1, D::Text2};
    const bool all = fields.doorID == 0 || !fields.shown;
    const QString shown[] = {all ? QString() : fields.shown->description, all ? QString() : fields.shown->location,
                             all ? QString() : fields.shown->hardware, all ? QString() : fields.shown->hardwareDetails};
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        if (all || typed[i] != shown[i]) {
            names << columns[i];
            values << typed[i];
        }
    }
}

// The door's texts as the file holds them, read in the write's own transaction by the row id, as the windows show
// them (a text that is not valid UTF-8 with its replacement characters). False when they cannot be read.
bool storedTexts(Database& db, qint64 rowId, DoorShownTexts& stored) {
    Database::Rows row;
    if (!db.selectRows(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE rowid = ?")
                           .arg(D::DoorDescription, D::DoorLocation, D::Text1, D::Text2, D::Table),
                       {rowId}, row) ||
        row.values.size() != 1)
        return false;
    const QVector<QVariant>& texts = row.values.first();
    stored = {StoredValue::shownText(texts[0]),
              StoredValue::shownText(texts[1]),
              StoredValue::shownText(texts[2]),
              StoredValue::shownText(texts[3]),
              {}};
    return true;
}

// Whether a text the user changed no longer holds in the file what the window showed.
bool changedSinceShown(const DoorFields& fields, const DoorShownTexts& stored) {
    if (fields.doorID == 0 || !fields.shown)
        return false;
    const DoorShownTexts& shown = *fields.shown;
    const auto changed = [](const QString& typed, const QString& wasShown, const QString& inFile) {
        return typed != wasShown && inFile != wasShown;
    };
    return changed(fields.description, shown.description, stored.description) ||
           changed(fields.location, shown.location, stored.location) ||
           changed(fields.hardware, shown.hardware, stored.hardware) ||
           changed(fields.hardwareDetails, shown.hardwareDetails, stored.hardwareDetails);
}

// The door's cross-keying rows as its mark says, in the caller's transaction: a door marked cross-keyed has its row
// (six empty key IDs until its keys are saved); one whose mark was taken off keeps none. A new door starts with none:
// rows a deleted door left under the number it took are not its own.
bool keepCrossKeyingInStep(Database& db, int systemID, double doorID, bool marked, bool wasMarked, bool created) {
    const QString id = DoorIDText(doorID);
    if ((created || (wasMarked && !marked)) &&
        !db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(X::Table, X::SystemNumber, X::DoorID),
                 {systemID, id}))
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

DoorSaveOutcome saveDoor(Database& db, int systemID, double& doorSequence, const DoorFields& fields, const QDate& today,
                         Recordset* doors) {
    DoorSaveOutcome outcome;
    if (!IsSavableLabel(fields.label))
        return outcome;
    Transaction transaction(db);
    if (!transaction.started()) {
        outcome.error = writeFailure(db);
        return outcome;
    }
    if (!systemStillStored(db, systemID, &outcome.error, outcome.doorGone)) {
        outcome.doorsStale = doors != nullptr;
        return outcome;
    }
    // The door the fields were read from, else the first stored door (in table order) whose label is the typed one.
    const QString columns =
        QStringLiteral("SELECT rowid, %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9 = ? AND ")
            .arg(D::DoorID, D::Long1, D::DoorDescription, D::DoorLocation, D::Text1, D::Text2, D::Crosskeyed, D::Table)
            .arg(D::SystemNumber);
    // A door number is the shown door only under its label: a door added meanwhile may have taken the number of one
    // deleted. The label as it was read is matched exactly as stored; without it, a label stored in another form (by
    // an older version or another program) is found whichever form is typed.
    const QVariant labelAsRead = fields.doorID != 0 && fields.shown ? fields.shown->labelAsRead : QVariant();
    QSqlQuery found =
        labelAsRead.isValid() ? db.select(columns + QStringLiteral("%1 = ? AND %2 ORDER BY rowid LIMIT 1")
                                                        .arg(D::DoorID, StoredValue::sameAs(D::DoorLabel, labelAsRead)),
                                          {systemID, fields.doorID, labelAsRead})
        : fields.doorID != 0
            ? db.select(columns + QStringLiteral("%1 = ? AND %2 = ? ORDER BY %3 <> ?, rowid LIMIT 1")
                                      .arg(D::DoorID, storedLabel(), D::DoorLabel),
                        {systemID, fields.doorID, fields.label, fields.label})
            : db.select(columns +
                            QStringLiteral("%1 = ? ORDER BY %2 <> ?, rowid LIMIT 1").arg(storedLabel(), D::DoorLabel),
                        {systemID, fields.label, fields.label});
    if (!found.isActive()) {
        outcome.error = writeFailure(db);
        return outcome;
    }
    const int keyedFlag = fields.keyed ? 1 : 0;
    bool read = true;
    const QString hardware = storedHardware(db, fields.hardware, read);
    if (!read) {
        outcome.error = writeFailure(db);
        return outcome;
    }
    qint64 sequence = 0;
    bool marked = fields.crossKeyed; // the cross-key mark written
    bool storedMark = false;
    if (found.next() && fields.typedAsNew && fields.doorID == 0) {
        // Another workstation stored a door of this label after the window read its doors: it is not overwritten.
        outcome.doorID = found.value(1).toDouble();
        outcome.storedMeanwhile = true;
        outcome.doorsStale = doors != nullptr;
        outcome.error = StoredMeanwhileDoorMessage(fields.label);
        return outcome;
    }
    if (found.isValid()) {
        const qint64 rowId = found.value(0).toLongLong();
        outcome.doorID = found.value(1).toDouble();
        const qint64 storedDate = found.value(2).toLongLong();
        const qint64 keyedDate = fields.keyed ? (storedDate != 0 ? storedDate : DateNumber(today)) : 0;
        DoorShownTexts stored;
        if (!storedTexts(db, rowId, stored)) {
            outcome.error = writeFailure(db);
            return outcome;
        }
        if (changedSinceShown(fields, stored)) {
            // A text the user changed was changed at another workstation too: neither is written over the other.
            outcome.changedMeanwhile = true;
            outcome.doorsStale = doors != nullptr;
            outcome.error = ChangedMeanwhileMessage(QStringLiteral("The door %1").arg(TrimBlanks(fields.label)));
            return outcome;
        }
        storedMark = found.value(7).toInt() != 0;
        marked =
            fields.crossKeyedShown && fields.crossKeyed == *fields.crossKeyedShown ? storedMark : fields.crossKeyed;
        found.finish();
        QStringList names;
        QVariantList values;
        textsToWrite(fields, names, values);
        // A hardware type typed in another form than the doors carry it is written as the stored type.
        if (const qsizetype at = names.indexOf(QString(D::Text1)); at >= 0)
            values[at] = hardware;
        names << D::Crosskeyed << D::Sing2 << D::Long1;
        values << (marked ? BooleanTrue : 0) << keyedFlag << keyedDate;
        if (doors && moveToDoor(*doors, outcome.doorID)) {
            doors->edit();
            if (!writeThrough(*doors, names, values, &outcome.error, &outcome.changedMeanwhile)) {
                outcome.doorsStale = true;
                return outcome;
            }
        } else {
            QStringList sets;
            for (const QString& name : names)
                sets << QStringLiteral("\"%1\" = ?").arg(name);
            if (!db.exec(
                    QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(D::Table, sets.join(QStringLiteral(", "))),
                    values + QVariantList{rowId})) {
                outcome.error = writeFailure(db);
                return outcome;
            }
            outcome.doorsStale = doors != nullptr;
        }
    } else if (fields.doorID != 0) {
        // Deleted meanwhile: the edit is not made, and the door is not made again without being asked for.
        found.finish();
        outcome.doorGone = true;
        outcome.doorsStale = doors != nullptr;
        outcome.error = GoneDoorSaveMessage(fields.label);
        return outcome;
    } else {
        found.finish();
        const QVariant highest =
            db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?").arg(D::DoorID, D::Table, D::SystemNumber),
                      {systemID});
        const qint64 highestSequence = highest.isNull() ? 0 : DoorSequenceOf(highest.toDouble(), systemID);
        sequence = NextDoorSequence(doorSequence, highestSequence);
        outcome.doorID = DoorIDOf(systemID, sequence);
        outcome.created = true;
        // A door saved keyed when it is made is keyed from that day.
        const qint64 keyedDate = fields.keyed ? DateNumber(today) : 0;
        const QStringList names{D::SystemNumber, D::DoorID,    D::DoorLabel, D::DoorDescription, D::DoorLocation,
                                D::CutsLabel,    D::Text1,     D::Text2,     D::Sing1,           D::Sing2,
                                D::Crosskeyed,   D::LinkMapID, D::Long1};
        const QVariantList values{systemID,           outcome.doorID,           fields.label,
                                  fields.description, fields.location,          NewDoorCutsLabel(),
                                  hardware,           fields.hardwareDetails,   NewTargetColor,
                                  keyedFlag,          marked ? BooleanTrue : 0, 0,
                                  keyedDate};
        if (doors && doors->isOpen()) {
            doors->addNew();
            if (!writeThrough(*doors, names, values, &outcome.error)) {
                outcome.doorsStale = true;
                return outcome;
            }
        } else if (!db.exec(Database::insertStatement(D::Table, names), values)) {
            outcome.error = writeFailure(db);
            return outcome;
        }
    }
    if (!keepCrossKeyingInStep(db, systemID, outcome.doorID, marked, storedMark, outcome.created)) {
        outcome.error = writeFailure(db);
        outcome.doorsStale = doors != nullptr;
        return outcome;
    }
    if (!transaction.commit()) {
        outcome.error = writeFailure(db);
        outcome.doorsStale = doors != nullptr;
        return outcome;
    }
    if (outcome.created)
        doorSequence = double(sequence);
    outcome.written = true;
    DataChanges::changed(ChangedRow::Doors | ChangedRow::Hardware, systemID);
    return outcome;
}

} // namespace

DoorSaveOutcome SaveDoorRecord(Database& db, int systemID, double& doorSequence, const DoorFields& fields,
                               const QDate& today, Recordset* doors) {
    const DoorSaveOutcome outcome = saveDoor(db, systemID, doorSequence, oneLine(fields), today, doors);
    if (outcome.doorGone || outcome.storedMeanwhile || outcome.changedMeanwhile)
        announceGoneDoor(systemID);
    return outcome;
}

namespace {

// The writes of a door in one transaction; `gone` when the door is no longer stored.
bool deleteDoor(Database& db, int systemID, double doorID, QString* error, Recordset* doors, bool& gone) {
    Transaction transaction(db);
    if (!transaction.started())
        return fail(db, error);
    // A row the recordset still holds for a door deleted meanwhile may now be another door's.
    if (!doorStillStored(db, systemID, doorID, labelInRecordset(doors, doorID), error, gone))
        return false;
    if (doors && moveToDoor(*doors, doorID)) {
        const QString label = doors->text(D::DoorLabel);
        if (!doors->remove(DoorKeyFields())) {
            const QString why = throughFailure(*doors, label, gone);
            if (error)
                *error = why;
            return false;
        }
    } else if (!db.exec(
                   QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(D::Table, D::SystemNumber, D::DoorID),
                   {systemID, doorID})) {
        return fail(db, error);
    }
    if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(X::Table, X::SystemNumber, X::DoorID),
                 {systemID, DoorIDText(doorID)}))
        return fail(db, error);
    if (!transaction.commit())
        return fail(db, error);
    DataChanges::changed(ChangedRow::Doors | ChangedRow::Hardware, systemID);
    return true;
}

bool setDoorKey(Database& db, Recordset& doors, int systemID, double doorID, const QString& cutsLabel, QString* error,
                bool& gone) {
    Transaction transaction(db);
    if (!transaction.started())
        return fail(db, error);
    // The door is keyed only while it is stored: another workstation may have deleted it, and the recordset's row
    // would then match nothing (or another door).
    if (!doorStillStored(db, systemID, doorID, labelInRecordset(&doors, doorID), error, gone))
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
    bool written = false;
    if (moveToDoor(doors, doorID)) {
        doors.edit();
        QString failure;
        if (!writeThrough(doors, {D::CutsLabel}, {label}, &failure, &gone)) {
            if (error)
                *error = failure;
            return false;
        }
        written = true;
    }
    if (!written && !db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                                 .arg(D::Table, D::CutsLabel, D::SystemNumber, D::DoorID),
                             {label, systemID, doorID}))
        return fail(db, error);
    if (!transaction.commit()) {
        if (error)
            *error = writeFailure(db);
        return false;
    }
    DataChanges::changed(ChangedRow::Doors, systemID);
    return true;
}

} // namespace

bool DeleteDoorRecord(Database& db, int systemID, double doorID, QString* error, Recordset* doors) {
    bool gone = false;
    const bool deleted = deleteDoor(db, systemID, doorID, error, doors, gone);
    if (gone)
        announceGoneDoor(systemID);
    return deleted;
}

bool SetDoorKey(Database& db, Recordset& doors, int systemID, double doorID, const QString& cutsLabel, QString* error) {
    bool gone = false;
    const bool written = setDoorKey(db, doors, systemID, doorID, cutsLabel, error, gone);
    if (gone)
        announceGoneDoor(systemID);
    return written;
}

QString UnknownKeyIDMessage(const QString& keyID) {
    return QStringLiteral("The key ID %1 is no longer a key of this system; the door was not keyed to it.")
        .arg(TrimBlanks(keyID));
}

QString GoneDoorMessage(const QString& doorLabel) {
    const QString door = TrimBlanks(doorLabel).isEmpty() ? QStringLiteral("The door")
                                                         : QStringLiteral("The door %1").arg(TrimBlanks(doorLabel));
    return door + QStringLiteral(" is no longer a door of this system: it was deleted meanwhile, here or at another "
                                 "workstation. Nothing was written.");
}

QString StoredMeanwhileDoorMessage(const QString& doorLabel) {
    return QStringLiteral("The door %1 was stored at another workstation meanwhile; the window now shows it. Nothing "
                          "was written.")
        .arg(TrimBlanks(doorLabel));
}

QString GoneDoorSaveMessage(const QString& doorLabel) {
    return GoneDoorMessage(doorLabel) + QStringLiteral(" Click Save again to add it as a new door.");
}

std::vector<HardwareType> HardwareTypes(Database& db, int systemID) {
    std::vector<HardwareType> types;
    QSqlQuery query = db.select(QStringLiteral("SELECT %1, SUM(%2 = ?) FROM %3 WHERE %1 IS NOT NULL AND %1 <> '' "
                                               "GROUP BY %1")
                                    .arg(D::Text1, D::SystemNumber, D::Table),
                                {systemID});
    while (query.next())
        types.push_back({query.value(0).toString(), query.value(1).toInt()});
    return types;
}

int RenameHardware(Database& db, const QString& from, const QString& to, bool allSystems, int systemID,
                   QString* error) {
    Transaction transaction(db);
    if (!transaction.started()) {
        fail(db, error);
        return -1;
    }
    QString scope = QStringLiteral("%1 = ?").arg(D::Text1);
    QVariantList values{from};
    if (!allSystems) {
        scope += QStringLiteral(" AND %1 = ?").arg(D::SystemNumber);
        values << systemID;
    }
    // The hardware text is renamed only while doors still carry it (the list shows every system's hardware), and in
    // the key system only while that is stored.
    WriteChecks checks(db, systemID);
    if ((!allSystems && !checks.systemExists()) ||
        !checks.rowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(D::Table, D::Text1), {from},
                          ChangedRow::Doors | ChangedRow::Hardware, QStringLiteral("The hardware \"%1\"").arg(from))) {
        if (!checks.refusedAsChanged(error))
            fail(db, error);
        return -1;
    }
    // A new name that is a stored type in another form is that type, as the doors carry it.
    bool read = true;
    const QString renamedTo = storedHardware(db, hardwareText(to), read);
    if (!read || !db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(D::Table, D::Text1, scope),
                          QVariantList{renamedTo} + values)) {
        fail(db, error);
        return -1;
    }
    const int renamed = db.scalar(QStringLiteral("SELECT changes()")).toInt();
    if (!transaction.commit()) {
        fail(db, error);
        return -1;
    }
    DataChanges::changed(ChangedRow::Doors | ChangedRow::Hardware, allSystems ? 0 : systemID);
    return renamed;
}

CrossKeyedKeys ReadCrossKeyedKeys(Database& db, int systemID, const QString& doorID) {
    CrossKeyedKeys keys;
    QSqlQuery query = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY rowid")
                                    .arg(keyFieldList(), X::Table, X::SystemNumber, X::DoorID),
                                {systemID, doorID});
    while (query.next()) {
        keys.found = true;
        for (int i = 0; i < 6; ++i)
            keys.keyIDs[static_cast<size_t>(i)] = query.value(i).toString();
    }
    return keys;
}

namespace {

bool saveCrossKeyedKeys(Database& db, int systemID, const QString& doorID, const QString& doorLabel,
                        const std::array<QString, 6>& keyIDs, QString* error, bool& gone) {
    Transaction transaction(db);
    if (!transaction.started())
        return fail(db, error);
    // The keys are kept only for a door that is still stored, and only key IDs that keys of the system carry.
    const QString label = OneLineName(doorLabel);
    if (!doorStillStored(db, systemID, doorID.toDouble(), label, error, gone))
        return false;
    WriteChecks checks(db, systemID);
    // The door number is the shown door only under its label: a door added meanwhile may have taken the number of one
    // deleted.
    checks.rowExists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                         .arg(D::Table, D::SystemNumber, D::DoorID, storedLabel()),
                     {systemID, doorID.toDouble(), label}, ChangedRow::Doors, QStringLiteral("The door %1").arg(label));
    if (!checks.passed())
        return checks.refusedAsChanged(error) ? false : fail(db, error);
    for (const QString& keyID : keyIDs) {
        if (!TrimBlanks(keyID).isEmpty() && !checks.keyIDExists(keyID)) {
            return checks.refusedAsChanged(error) ? false : fail(db, error);
        }
    }
    QVariantList values;
    for (const QString& keyID : keyIDs)
        values << (keyID.isNull() ? QString("") : keyID); // an empty box is an empty text, not a missing one
    if (!db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ?, %7 = ? WHERE %8 = ? AND %9 = ?")
                     .arg(X::Table, X::KeyID1, X::KeyID2, X::KeyID3, X::KeyID4, X::KeyID5, X::KeyID6, X::SystemNumber,
                          X::DoorID),
                 values + QVariantList{systemID, doorID}))
        return fail(db, error);
    if (db.scalar(QStringLiteral("SELECT changes()")).toInt() == 0) {
        const QString insert = Database::insertStatement(
            X::Table, {X::SystemNumber, X::DoorID, X::KeyID1, X::KeyID2, X::KeyID3, X::KeyID4, X::KeyID5, X::KeyID6});
        if (!db.exec(insert, QVariantList{systemID, doorID} + values))
            return fail(db, error);
    }
    // A door whose cross-keying is kept is marked cross-keyed.
    if (!db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ? AND coalesce(%2, 0) = 0")
                     .arg(D::Table, D::Crosskeyed, D::SystemNumber, D::DoorID),
                 {BooleanTrue, systemID, doorID.toDouble()}))
        return fail(db, error);
    if (!transaction.commit())
        return fail(db, error);
    DataChanges::changed(ChangedRow::Doors, systemID);
    return true;
}

} // namespace

bool SaveCrossKeyedKeys(Database& db, int systemID, const QString& doorID, const QString& doorLabel,
                        const std::array<QString, 6>& keyIDs, QString* error) {
    bool gone = false;
    const bool saved = saveCrossKeyedKeys(db, systemID, doorID, doorLabel, keyIDs, error, gone);
    if (gone)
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
