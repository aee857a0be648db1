#include "mainpage/KeyRecordSave.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/ListedDepartment.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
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

// Writes the key's fields into every Patterns row whose first n cuts are the key's. The fields in `keptAsStored` are
// left as the file holds them.
bool writePatternRows(Database& db, const KeyRecordEdit& edit, bool cleared, const QStringList& keptAsStored) {
    QString key = edit.key.cutString.left(edit.numPins);
    if (!EncodeText(key))
        return false;
    const QStringList fields{P::Department, P::Description, P::Label, P::KeyWay, P::AlphaCode};
    QVariantList written;
    if (cleared)
        written << ClearedDepartment() << ClearedDescription() << ClearedLabel() << ClearedKeyWay()
                << ClearedAlphaCode();
    else
        written << LeftWhole(edit.department, DepartmentWidth) << edit.description << KeyIDText(edit.key.keyID)
                << KeyWayText(edit.key.keyWay) << edit.key.today;
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < fields.size(); ++i) {
        if (cleared || !keptAsStored.contains(fields[i])) {
            sets << QStringLiteral("%1 = ?").arg(fields[i]);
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

// Puts the file's values into every field the user left as it was shown; such a field whose stored text is not valid
// UTF-8 goes into `keptAsStored`, to be left as the file holds it (written back as read, it would lose its bytes). A
// field the user changed must still hold in the file what the window showed: otherwise another workstation changed
// it meanwhile and `checks` says so. False when the save must not go on.
bool keepUnchangedFields(Database& db, KeyRecordEdit& edit, WriteChecks& checks, QStringList& keptAsStored) {
    if (!edit.shown)
        return true;
    QString key = edit.key.cutString.left(edit.numPins);
    if (!EncodeText(key))
        return false;
    const QString select =
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %7 >= ? AND %7 < ? "
                       "AND substr(%7, 1, ?) = ? ORDER BY rowid LIMIT 1")
            .arg(P::Label, P::KeyWay, P::Department, P::Description, P::Table, P::SystemNumber, P::Cuts);
    // The texts as the main page reads them (a text stored as bytes that are not valid UTF-8 with replacement
    // characters), to compare with what it showed.
    QVector<QVariant> asStored;
    Database::Rows stored;
    if (db.selectRows(select, keyRowsValues(edit, key), stored)) {
        if (stored.values.isEmpty())
            return true; // the key's rows are gone: the save writes nothing to them
        asStored = stored.values.first();
    } else {
        QSqlQuery row = db.select(select, keyRowsValues(edit, key));
        if (!row.isActive())
            return false;
        if (!row.next())
            return true;
        for (int i = 0; i < 4; ++i)
            asStored << row.value(i);
    }
    const QLatin1String columns[] = {P::Label, P::KeyWay, P::Department, P::Description};
    const auto brokenBytes = [&](int column) { return asStored[column].typeId() == QMetaType::QByteArray; };
    const QString storedKeyID = TrimTrailingBlanks(StoredValue::shownText(asStored[0]));
    const QString storedKeyWay = TrimTrailingBlanks(StoredValue::shownText(asStored[1]));
    const QString storedDepartment = StoredValue::shownText(asStored[2]);
    const QString storedDescription = StoredValue::shownText(asStored[3]);
    const KeyRecordShown& shown = *edit.shown;
    const QString what = TrimBlanks(shown.keyID).isEmpty() ? QStringLiteral("The key")
                                                           : QStringLiteral("The key %1").arg(TrimBlanks(shown.keyID));
    const auto keep = [&](bool unchanged, bool storedAsShown, QString& field, const QString& stored, int column) {
        if (unchanged)
            field = stored;
        if (unchanged && brokenBytes(column))
            keptAsStored << columns[column];
        return unchanged || checks.stillHolds(storedAsShown, ChangedRow::KeyRecords, what);
    };
    const bool keyIDUnchanged = SameKeyIDAsSeen(edit.key.keyID, shown.keyID);
    if (!keep(keyIDUnchanged, KeyIDText(storedKeyID) == KeyIDText(shown.keyID), edit.key.keyID, storedKeyID, 0))
        return false;
    if (keyIDUnchanged)
        edit.oldKeyID = storedKeyID;
    return keep(KeyWayText(edit.key.keyWay.toUpper()) == KeyWayText(shown.keyWay.toUpper()),
                KeyWayText(storedKeyWay.toUpper()) == KeyWayText(shown.keyWay.toUpper()), edit.key.keyWay, storedKeyWay,
                1) &&
           keep(DepartmentText(edit.department.toUpper()) == DepartmentText(NameForm(shown.department).toUpper()),
                DepartmentText(storedDepartment.toUpper()) == DepartmentText(shown.department.toUpper()),
                edit.department, storedDepartment, 2) &&
           keep(TrimTrailingBlanks(edit.description) == TrimTrailingBlanks(shown.description),
                TrimTrailingBlanks(storedDescription) == TrimTrailingBlanks(shown.description), edit.description,
                storedDescription, 3);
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
// The key ID is the 12 (whole) characters it is stored as, as a reader sees them (NameForm), and keeps a leading blank
// (it then names no key ID). The description keeps its line breaks; no field keeps half a character.
KeyRecordEdit OneLineFields(KeyRecordEdit edit) {
    edit.key.keyID = TrimTrailingBlanks(LeftWhole(NameForm(OneLineText(edit.key.keyID)), KeyIDWidth));
    edit.key.keyWay = OneLineText(edit.key.keyWay);
    edit.department = OneLineName(edit.department);
    edit.description = WithoutHalfCharacters(edit.description);
    return edit;
}

bool keyIDCarriedBy(Database& db, const QString& table, const QString& field, int systemNumber, const QString& keyID) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE SystemNumber = ? AND rtrim(%2) = ? LIMIT 1").arg(table, field),
                {systemNumber, TrimTrailingBlanks(keyID)})
        .isValid();
}

} // namespace

KeySaveOutcome SaveKeyRecordRows(Database& db, const KeyRecordEdit& given) {
    if (!db.beginImmediate())
        return failed(db);
    const KeyRecordEdit typed = OneLineFields(given);
    KeyRecordEdit edit = typed;
    WriteChecks checks(db, edit.key.systemNumber);
    QStringList keptAsStored;
    if (!checks.systemExists() || !keepUnchangedFields(db, edit, checks, keptAsStored)) {
        KeySaveOutcome outcome;
        if (!checks.refusedAsChanged(&outcome.error))
            return failed(db);
        outcome.result = KeySaveResult::ChangedMeanwhile;
        return outcome;
    }
    // A key ID typed in another form than the one it is stored in (an accent as one character or as a combining one)
    // is the stored key ID: the key's own, or the register's.
    if (!IsNoKeyID(edit.key.keyID)) {
        bool read = true;
        edit.key.keyID = SameKeyIDAsSeen(edit.key.keyID, edit.oldKeyID)
                             ? TrimTrailingBlanks(edit.oldKeyID)
                             : RegisteredKeyID(db, edit.key.systemNumber, edit.key.keyID, &read);
        if (!read)
            return failed(db);
    }
    // The key ID the key carries is renamed or cleared only while no issued unit, no door and no door's cross-keying
    // carries it.
    const QString carried = TrimTrailingBlanks(edit.oldKeyID);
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
    const bool departmentTyped =
        !typed.shown || ComparableDepartment(typed.department) != ComparableDepartment(typed.shown->department);
    // A department typed in another form than the list holds it is the listed one, as the list spells it.
    if (departmentTyped && edit.department.size() >= 2) {
        const ListedDepartment listed = FindListedDepartment(db, edit.key.systemNumber, edit.department);
        if (!listed.read)
            return failed(db);
        if (listed.found && NameForm(listed.stored) != listed.stored)
            edit.department = listed.stored;
    }
    const bool cleared = IsNoKeyID(edit.key.keyID);
    QString error;
    if (!cleared) {
        const RegisterCheck check = CheckKeyID(db, edit.key, &error);
        if (check == RegisterCheck::Failed)
            return failed(db);
        if (check == RegisterCheck::HeldByOtherKey) {
            db.rollback();
            KeySaveOutcome refused;
            refused.result = KeySaveResult::KeyIDTaken;
            return refused;
        }
        if (edit.key.keyID != edit.oldKeyID && !RenameKeyID(db, edit.key, &error))
            return failed(db);
        if (!RecordKeyID(db, edit.key, &error))
            return failed(db);
    } else if (!ReleaseKeyID(db, edit.key.systemNumber, edit.key.cutString, edit.numPins, &error)) {
        return failed(db);
    }
    if (!writePatternRows(db, edit, cleared, keptAsStored))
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
    const QString wanted = TrimTrailingBlanks(keyID).left(KeyIDWidth);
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
