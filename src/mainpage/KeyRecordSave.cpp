#include "mainpage/KeyRecordSave.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/ListedDepartment.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
#include "mainpage/KeyDescriptionText.h"
#include "mainpage/KeyPanelTexts.h"
#include "platform/Database.h"
#include "platform/OneLineText.h"
#include "platform/StoredValue.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>

namespace {

using P = PatternsTable;

// A failure: the message says what failed on the file, and nothing of the save stays written.
KeySaveOutcome failed(Database& db) {
    KeySaveOutcome outcome;
    outcome.result = KeySaveResult::Failed;
    outcome.error = db.failureMessage(QStringLiteral("The key could not be saved; nothing of it was written"));
    if (db.inTransaction())
        db.rollback();
    return outcome;
}

// The first n cuts of a key as the WHERE of its Patterns rows binds them: system, range start and end, n, cuts.
QVariantList keyRowsValues(const KeyRecordEdit& edit, const QString& key) {
    return {edit.key.systemNumber, key, key + QChar(0xDBFF) + QChar(0xDFFF), edit.numPins, key};
}

// The key's fields as the save writes them: the edit's, or blanks when the key ID is cleared.
QVariantList writtenValues(const KeyRecordEdit& edit, bool cleared) {
    if (cleared)
        return {ClearedLabel(), ClearedKeyWay(), ClearedDepartment(), ClearedDescription(), ClearedAlphaCode()};
    return {KeyIDText(edit.key.keyID), KeyWayText(edit.key.keyWay), LeftWhole(edit.department, DepartmentWidth),
            edit.description, edit.key.today};
}

// The columns of writtenValues(), in its order.
const QLatin1String WrittenColumns[] = {P::Label, P::KeyWay, P::Department, P::Description, P::AlphaCode};

// Writes the key's fields into every Patterns row whose first n cuts are the key's. The fields in `kept` are not
// written: the file keeps what it holds.
bool writePatternRows(Database& db, const KeyRecordEdit& edit, const QVariantList& written, const QStringList& kept) {
    QString key = edit.key.cutString.left(edit.numPins);
    if (!EncodeText(key))
        return false;
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < written.size(); ++i) {
        if (!kept.contains(WrittenColumns[i])) {
            sets << QStringLiteral("%1 = ?").arg(WrittenColumns[i]);
            values << written[i];
        }
    }
    values << keyRowsValues(edit, key);
    return db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 >= ? AND %4 < ? AND substr(%4, 1, ?) = ?")
                       .arg(P::Table, sets.join(QStringLiteral(", ")), P::SystemNumber, P::Cuts),
                   values);
}

// Adds a department of two or more characters that the system's list does not hold yet (names compared as 34
// blank-padded characters, upper case). Sets the stored name in the outcome.
bool addDepartment(Database& db, const KeyRecordEdit& edit, KeySaveOutcome& outcome) {
    using D = DepartmentTable;
    outcome.storedDepartment = edit.department;
    if (edit.department.size() < 2)
        return true;
    const ListedDepartment listed = FindListedDepartment(db, edit.key.systemNumber, edit.department);
    if (!listed.read)
        return false;
    if (listed.found)
        return true;
    const QString stored = LeftWhole(edit.department.toUpper(), DepartmentWidth);
    if (!db.exec(Database::insertStatement(D::Table, {D::DepartmentField, D::SystemNumber}),
                 {stored, edit.key.systemNumber}))
        return false;
    outcome.departmentAdded = true;
    outcome.storedDepartment = stored;
    return true;
}

// The texts a record as read shows in the key panel.
struct ShownTexts {
    QString keyID;
    QString keyWay;
    QString department;
    QString description;
};
ShownTexts shownTexts(const KeyRecordShown& shown) {
    return {TrimTrailingBlanks(StoredValue::shownText(shown.keyID)),
            TrimTrailingBlanks(StoredValue::shownText(shown.keyWay)),
            TrimTrailingBlanks(StoredValue::shownText(shown.department)).toUpper(),
            StoredValue::shownText(shown.description)};
}

// Which fields of the edit the user changed from the record as shown, compared as the panel's boxes show them: a
// keyway longer than its box takes counts as unchanged while the box holds the start it showed (the description box
// shows all the file holds).
// Clearing the key ID blanks every field: each counts as changed.
struct ChangedFields {
    bool keyID = false;
    bool keyWay = false;
    bool department = false;
    bool description = false;
};
ChangedFields changedFields(const KeyRecordEdit& edit, const ShownTexts& shown) {
    ChangedFields changed;
    changed.keyID = !SameKeyIDAsSeen(edit.key.keyID, shown.keyID);
    if (IsNoKeyID(edit.key.keyID))
        return {changed.keyID, true, true, true};
    changed.keyWay = KeyWayText(edit.key.keyWay.toUpper()) != KeyWayText(PanelKeyWay(shown.keyWay).toUpper());
    changed.department =
        DepartmentText(edit.department.toUpper()) != DepartmentText(NameForm(shown.department).toUpper());
    changed.description = TrimTrailingBlanks(StoredDescription(edit.description)) !=
                          TrimTrailingBlanks(StoredDescription(PanelDescription(shown.description)));
    return changed;
}

// Inside the save's transaction: whether a row of the key still carries the key ID the window showed and, in every
// field the user changed, the value shown, each compared byte for byte as stored. Such a row's values go into
// `asStored` (Label, KeyWay, Department, Description): a field the user left keeps them. Otherwise `checks` says the
// key was changed meanwhile (the key's rows gone included). False when the save must not go on.
bool holdsShownRecord(Database& db, const KeyRecordEdit& edit, const ChangedFields& changed, WriteChecks& checks,
                      QVector<QVariant>& asStored) {
    const QString shownKeyID = TrimBlanks(WithoutDirectionControls(shownTexts(edit.shown).keyID));
    const QString what =
        shownKeyID.isEmpty() ? QStringLiteral("The key") : QStringLiteral("The key %1").arg(shownKeyID);
    if (!edit.shown.read)
        return checks.stillHolds(false, ChangedRow::KeyRecords, what);
    QString key = edit.key.cutString.left(edit.numPins);
    if (!EncodeText(key))
        return false;
    QVariantList values = keyRowsValues(edit, key);
    QStringList asShown{StoredValue::sameAs(P::Label, edit.shown.keyID)};
    values << edit.shown.keyID;
    const std::pair<bool, std::pair<QLatin1String, QVariant>> fields[] = {
        {changed.keyWay, {P::KeyWay, edit.shown.keyWay}},
        {changed.department, {P::Department, edit.shown.department}},
        {changed.description, {P::Description, edit.shown.description}}};
    for (const auto& [isChanged, field] : fields) {
        if (!isChanged)
            continue;
        asShown << StoredValue::sameAs(field.first, field.second);
        values << field.second;
    }
    const QString select = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %7 >= ? AND %7 < ? "
                                          "AND substr(%7, 1, ?) = ? AND %8 ORDER BY rowid LIMIT 1")
                               .arg(P::Label, P::KeyWay, P::Department, P::Description, P::Table, P::SystemNumber,
                                    P::Cuts, asShown.join(QStringLiteral(" AND ")));
    Database::Rows stored;
    if (db.selectRows(select, values, stored)) {
        if (!stored.values.isEmpty())
            asStored = stored.values.first();
    } else {
        QSqlQuery row = db.select(select, values);
        if (!row.isActive())
            return false;
        if (row.next()) {
            for (int i = 0; i < 4; ++i)
                asStored << row.value(i);
        }
    }
    return checks.stillHolds(!asStored.isEmpty(), ChangedRow::KeyRecords, what);
}

// Nothing was written: the file no longer holds what the window showed.
KeySaveOutcome refused(Database& db, KeySaveResult result, const QString& message) {
    db.rollback();
    KeySaveOutcome outcome;
    outcome.result = result;
    outcome.error = message;
    return outcome;
}

// The edit with its one-line fields taken as one line, so that a key ID or department pasted with a line break or a
// tab is checked, stored and listed as the one line it names; the department is a name, without blanks at its ends.
// The key ID is the 12 (whole) characters it is stored as, as a reader sees them (NameForm), but keeps a leading blank
// (it then names no key ID). The description keeps its line breaks; no field keeps half a character.
KeyRecordEdit OneLineFields(KeyRecordEdit edit) {
    const QString keyID = OneLineText(edit.key.keyID);
    edit.key.keyID = TrimTrailingBlanks(LeftWhole(IsNoKeyID(keyID) ? keyID : NameForm(keyID), KeyIDWidth));
    edit.key.keyWay = OneLineText(edit.key.keyWay);
    edit.department = OneLineName(edit.department);
    edit.description = WithoutHalfCharacters(edit.description);
    return edit;
}

// Whether a row of the table carries the key ID, trailing blanks ignored. A stored key ID that is the wanted one with
// blanks after it begins with it, so the rows are found on the table's (SystemNumber, key ID) index by that beginning
// (the columns hold text) and the comparison without blanks then decides.
bool keyIDCarriedBy(Database& db, const QString& table, const QString& field, int systemNumber, const QString& keyID) {
    const QString wanted = TrimTrailingBlanks(keyID);
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE SystemNumber = ? AND %2 >= ? AND %2 < ? AND rtrim(%2) = ? "
                               "LIMIT 1")
                    .arg(table, field),
                {systemNumber, wanted, wanted + QChar(0xDBFF) + QChar(0xDFFF), wanted})
        .isValid();
}

} // namespace

KeyRecordShown ReadKeyRecordShown(Database& db, int systemNumber, const QString& cutString, int numPins) {
    KeyRecordShown shown;
    QString key = cutString.left(numPins);
    if (!EncodeText(key))
        return shown;
    const QString select =
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %7 >= ? AND %7 < ? "
                       "AND substr(%7, 1, ?) = ? ORDER BY rowid LIMIT 1")
            .arg(P::Label, P::KeyWay, P::Department, P::Description, P::Table, P::SystemNumber, P::Cuts);
    const QVariantList values{systemNumber, key, key + QChar(0xDBFF) + QChar(0xDFFF), numPins, key};
    Database::Rows rows;
    if (db.selectRows(select, values, rows)) {
        if (!rows.values.isEmpty()) {
            const QVector<QVariant>& row = rows.values.first();
            shown = {row[0], row[1], row[2], row[3], true};
        }
        return shown;
    }
    QSqlQuery row = db.select(select, values);
    if (row.isActive() && row.next())
        shown = {row.value(0), row.value(1), row.value(2), row.value(3), true};
    return shown;
}

KeySaveOutcome SaveKeyRecordRows(Database& db, const KeyRecordEdit& given) {
    if (!db.beginImmediate())
        return failed(db);
    const KeyRecordEdit typed = OneLineFields(given);
    KeyRecordEdit edit = typed;
    const ShownTexts shown = shownTexts(edit.shown);
    const ChangedFields changed = changedFields(edit, shown);
    WriteChecks checks(db, edit.key.systemNumber);
    QVector<QVariant> asStored;
    if (!checks.systemExists() || !holdsShownRecord(db, edit, changed, checks, asStored)) {
        KeySaveOutcome outcome;
        if (!checks.refusedAsChanged(&outcome.error))
            return failed(db);
        outcome.result = KeySaveResult::ChangedMeanwhile;
        outcome.systemDeleted = checks.changedRows().testFlag(ChangedRow::Systems);
        return outcome;
    }
    // A field the user left as it was shown is not written: it keeps what the file holds, which the save reports.
    QStringList kept;
    const auto keep = [&](bool isChanged, int column, QString& field) {
        if (isChanged)
            return;
        kept << WrittenColumns[column];
        field = TrimTrailingBlanks(StoredValue::shownText(asStored[column]));
    };
    keep(changed.keyID, 0, edit.key.keyID);
    keep(changed.keyWay, 1, edit.key.keyWay);
    keep(changed.department, 2, edit.department);
    if (!changed.description) {
        kept << WrittenColumns[3];
        edit.description = StoredValue::shownText(asStored[3]);
    }
    // The key ID the key carries: the one the window showed, which the file still holds.
    const QString carried = TrimTrailingBlanks(shown.keyID);
    // A key ID typed in another form than the one it is stored in (an accent as one character or as a combining one)
    // is the stored key ID: the key's own, or the register's.
    if (!IsNoKeyID(edit.key.keyID)) {
        bool read = true;
        edit.key.keyID = SameKeyIDAsSeen(edit.key.keyID, carried)
                             ? carried
                             : RegisteredKeyID(db, edit.key.systemNumber, edit.key.keyID, edit.key.cutString, &read);
        if (!read)
            return failed(db);
    }
    // The key ID the key carries is renamed or cleared only while no issued unit, no door and no door's cross-keying
    // carries it.
    if (!IsNoKeyID(carried) && KeyIDText(edit.key.keyID) != KeyIDText(carried)) {
        if (KeyIDHasIssuedUnits(db, edit.key.systemNumber, carried))
            return refused(db, KeySaveResult::KeyIDInUse, IssuedUnitsMessage(carried));
        if (KeyIDHasDoors(db, edit.key.systemNumber, carried))
            return refused(db, KeySaveResult::KeyIDInUse, AssignedDoorsMessage(carried));
        if (KeyIDIsCrossKeyed(db, edit.key.systemNumber, carried))
            return refused(db, KeySaveResult::KeyIDInUse, CrossKeyedDoorsMessage(carried));
        if (db.lastFault() != DataFault::None)
            return failed(db);
    }
    // Only a department the user typed or chose joins the department list.
    const bool departmentTyped = ComparableDepartment(typed.department) != ComparableDepartment(shown.department);
    // A department typed in another form than the list holds it is the listed one, as the list spells it.
    if (departmentTyped && edit.department.size() >= 2) {
        const ListedDepartment listed = FindListedDepartment(db, edit.key.systemNumber, edit.department);
        if (!listed.read)
            return failed(db);
        if (listed.found && NameForm(listed.stored) != listed.stored)
            edit.department = listed.stored;
    }
    const bool cleared = IsNoKeyID(edit.key.keyID);
    if (cleared)
        kept.clear();
    QString error;
    if (!cleared) {
        // A key ID left as the window showed it is the key's own and is never refused for its name: a key of another
        // form that reads the same (an older version stored both) does not make it taken.
        const RegisterCheck check = changed.keyID ? CheckKeyID(db, edit.key, &error) : RegisterCheck::HeldByThisKey;
        if (check == RegisterCheck::Failed)
            return failed(db);
        if (check == RegisterCheck::HeldByOtherKey) {
            db.rollback();
            KeySaveOutcome refused;
            refused.result = KeySaveResult::KeyIDTaken;
            return refused;
        }
        if (edit.key.keyID != carried && !RenameKeyID(db, edit.key, &error))
            return failed(db);
        if (!RecordKeyID(db, edit.key, &error))
            return failed(db);
    } else if (!ReleaseKeyID(db, edit.key.systemNumber, edit.key.cutString, edit.numPins, &error)) {
        return failed(db);
    }
    const QVariantList written = writtenValues(edit, cleared);
    if (!writePatternRows(db, edit, written, kept))
        return failed(db);
    KeySaveOutcome outcome;
    if (departmentTyped && !addDepartment(db, edit, outcome))
        return failed(db);
    if (!departmentTyped)
        outcome.storedDepartment = TrimTrailingBlanks(edit.department);
    if (!db.commit())
        return failed(db);
    DataChanges::changed(outcome.departmentAdded ? ChangedRow::KeyRecords | ChangedRow::Departments
                                                 : ChangedRows(ChangedRow::KeyRecords),
                         edit.key.systemNumber);
    outcome.result = KeySaveResult::Saved;
    outcome.cleared = cleared;
    QVariant stored[4];
    for (int i = 0; i < 4; ++i)
        stored[i] = kept.contains(WrittenColumns[i]) ? asStored[i] : written[i];
    outcome.stored = {stored[0], stored[1], stored[2], stored[3], true};
    if (!cleared) {
        outcome.keyID = TrimTrailingBlanks(edit.key.keyID);
        outcome.keyWay = TrimTrailingBlanks(edit.key.keyWay);
        outcome.department = TrimTrailingBlanks(LeftWhole(edit.department, DepartmentWidth));
        outcome.description = edit.description;
    }
    return outcome;
}

bool KeyIDHasIssuedUnits(Database& db, int systemNumber, const QString& keyID) {
    // Units issued and not yet assigned count too: the unit list finds them by the key ID alone.
    using U = UsertoUnitTable;
    return keyIDCarriedBy(db, U::Table, U::KeyID, systemNumber, keyID) ||
           keyIDCarriedBy(db, KeyUnitTable::Table, KeyUnitTable::KeyID, systemNumber, keyID);
}

bool KeyIDHasDoors(Database& db, int systemNumber, const QString& keyID) {
    using D = DoorsTable;
    return keyIDCarriedBy(db, D::Table, D::CutsLabel, systemNumber, keyID);
}

bool KeyIDIsCrossKeyed(Database& db, int systemNumber, const QString& keyID) {
    using X = CrossKeyedTable;
    const QString wanted = LeftWhole(TrimTrailingBlanks(keyID), KeyIDWidth);
    QStringList named;
    QVariantList values{systemNumber};
    for (const QLatin1String& field : {X::KeyID1, X::KeyID2, X::KeyID3, X::KeyID4, X::KeyID5, X::KeyID6}) {
        named << QStringLiteral("rtrim(substr(%1, 1, %2)) = ?").arg(field).arg(KeyIDWidth);
        values << wanted;
    }
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND (%3) LIMIT 1")
                    .arg(X::Table, X::SystemNumber, named.join(QStringLiteral(" OR "))),
                values)
        .isValid();
}

QString IssuedUnitsMessage(const QString& keyID) {
    return QStringLiteral("There are Key Units Issued for ") + keyID +
           QStringLiteral(" - Delete all Key Units before renaming!");
}

QString AssignedDoorsMessage(const QString& keyID) {
    return QStringLiteral("There are Doors Assigned to ") + keyID +
           QStringLiteral(" - Delete all Assignments before renaming!");
}

QString CrossKeyedDoorsMessage(const QString& keyID) {
    return QStringLiteral("There are Doors Cross-keyed to ") + keyID +
           QStringLiteral(" - Delete all Cross-keying before renaming!");
}
