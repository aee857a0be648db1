#include "holders/KeyUserRecords.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/ListedDepartment.h"
#include "common/RowAsShown.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/Database.h"
#include "platform/NameFormSql.h"
#include "platform/OneLineText.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>

namespace KeyUserRecords {

namespace {

using K = KeyUsersTable;

// The columns a window reads of a user: the fields it shows, and its number, system and row number, which make it the
// row it is.
const QStringList UserFields{
    QStringLiteral("UserID"),     QStringLiteral("UserIDNumber"), QStringLiteral("Firstname"),
    QStringLiteral("Lastname"),   QStringLiteral("Title"),        QStringLiteral("Status"),
    QStringLiteral("WorkPhone"),  QStringLiteral("Extention"),    QStringLiteral("HomePhone"),
    QStringLiteral("Department"), QStringLiteral("Employee"),     QStringLiteral("SystemNumber"),
    QStringLiteral("rowid")};
const QString UserColumns = UserFields.join(QStringLiteral(", "));

KeyUserRecord userOf(const QVector<QVariant>& row);

KeyUserRecord readUser(const QSqlQuery& q) {
    QVector<QVariant> row;
    for (int i = 0; i < UserFields.size(); ++i)
        row << q.value(i);
    return userOf(row);
}

KeyUserRecord userOf(const QVector<QVariant>& row) {
    KeyUserRecord user;
    user.userID = row[0].toLongLong();
    user.userIDNumber = row[1].toString();
    // The names and the title as the window shows them and a save stores them: without the direction controls an older
    // version may have stored (the row as read keeps them).
    user.firstname = WithoutDirectionControls(row[2].toString());
    user.lastname = WithoutDirectionControls(row[3].toString());
    user.title = WithoutDirectionControls(row[4].toString());
    user.status = row[5].toString();
    user.workPhone = row[6].toString();
    user.extention = row[7].toString();
    user.homePhone = row[8].toString();
    // The department as names are shown; a save keeps the department's stored spelling (storedSpellings()).
    user.department = WithoutDirectionControls(row[9].toString());
    user.employee = row[10].toInt() != 0;
    user.asRead = RowAsShown::fromRecord(UserFields, QVariantList(row.begin(), row.end()));
    return user;
}

QString storedDepartment(const QString& typed) {
    return LeftWhole(OneLineName(typed).toUpper(), DepartmentWidth);
}

// The user's one-line fields as stored: each one line; the user ID without blanks, the department as a name.
KeyUserRecord storedFields(KeyUserRecord user) {
    user.userIDNumber = WithoutBlanks(user.userIDNumber);
    user.department = storedDepartment(user.department);
    for (QString* text : {&user.firstname, &user.lastname, &user.title, &user.status, &user.workPhone, &user.extention,
                          &user.homePhone})
        *text = OneLineText(*text);
    // The names and the title are names: no direction control (NameForm.h).
    for (QString* name : {&user.firstname, &user.lastname, &user.title})
        *name = WithoutDirectionControls(*name);
    return user;
}

// Gives the user ID and the department the spelling the file holds them in, where it holds them in another form than
// their name form (written by an older version or another program). Names the program writes are in their name form:
// the user ID is looked up on its index first.
bool storedSpellings(Database& db, int system, KeyUserRecord& user, QString* error) {
    if (!user.userIDNumber.isEmpty() &&
        !db.scalar(QStringLiteral("SELECT 1 FROM KeyUsers WHERE SystemNumber = ? AND UserIDNumber = ? LIMIT 1"),
                   {system, user.userIDNumber})
             .isValid()) {
        if (db.lastFault() != DataFault::None) {
            *error = db.lastError();
            return false;
        }
        const QVariant stored = db.scalar(QStringLiteral("SELECT UserIDNumber FROM KeyUsers WHERE SystemNumber = ? AND "
                                                         "UserIDNumber <> %1 AND %1 = ? ORDER BY rowid LIMIT 1")
                                              .arg(NameFormSql(QStringLiteral("UserIDNumber"))),
                                          {system, user.userIDNumber});
        if (db.lastFault() != DataFault::None) {
            *error = db.lastError();
            return false;
        }
        if (stored.isValid())
            user.userIDNumber = stored.toString();
    }
    if (!TrimBlanks(user.department).isEmpty()) {
        const ListedDepartment listed = FindListedDepartment(db, system, user.department);
        if (!listed.read) {
            *error = db.lastError();
            return false;
        }
        if (listed.found && NameForm(listed.stored) != listed.stored)
            user.department = listed.stored;
    }
    return true;
}

} // namespace

QList<KeyUserRecord> usersOf(Database& db, int system) {
    QList<KeyUserRecord> users;
    const QString select =
        QStringLiteral("SELECT %1 FROM KeyUsers WHERE SystemNumber = ? ORDER BY rowid").arg(UserColumns);
    // Every user of the system: read on the file's own connection, a few times faster than through Qt.
    Database::Rows rows;
    if (db.selectRows(select, {system}, rows)) {
        users.reserve(rows.values.size());
        for (const QVector<QVariant>& row : std::as_const(rows.values))
            users << userOf(row);
        return users;
    }
    QSqlQuery q = db.select(select, {system});
    while (q.next())
        users << readUser(q);
    return users;
}

KeyUserRecord userWithID(Database& db, int system, const QVariant& userIDNumber, bool* found) {
    QSqlQuery q = db.select(QStringLiteral("SELECT %1 FROM KeyUsers WHERE SystemNumber = ? AND %2 ORDER BY rowid")
                                .arg(UserColumns, StoredValue::sameAs(QStringLiteral("UserIDNumber"), userIDNumber)),
                            {system, userIDNumber});
    const bool has = q.next();
    if (found)
        *found = has;
    return has ? readUser(q) : KeyUserRecord();
}

KeyUserRecord holderOfID(Database& db, int system, const QString& typed, bool* found) {
    *found = false;
    KeyUserRecord user;
    user.userIDNumber = WithoutBlanks(typed);
    QString error;
    if (user.userIDNumber.isEmpty() || !storedSpellings(db, system, user, &error))
        return {};
    return userWithID(db, system, user.userIDNumber, found);
}

bool stillStored(WriteChecks& checks, const RowAsShown& asRead, const QString& userID) {
    QStringList fields;
    QVariantList values;
    for (const QString& field :
         {QStringLiteral("rowid"), QString(K::SystemNumber), QString(K::UserID), QString(K::UserIDNumber)}) {
        if (asRead.holds(field)) {
            fields << field;
            values << asRead.value(field);
        }
    }
    QVariantList bound;
    const QString condition = RowAsShown::fromRecord(fields, values).condition(bound);
    return checks.rowStillStored(QStringLiteral("SELECT 1 FROM KeyUsers WHERE %1 LIMIT 1").arg(condition), bound,
                                 ChangedRow::KeyUsers, KeyUserNamed(userID));
}

namespace {

QString changedUser(const KeyUserRecord& shown) {
    return KeyUserNamed(shown.userIDNumber);
}

// The user as the window read it is still stored so (its system and number, and every field it shows); a user no
// longer stored at all is said deleted.
bool stillAsShown(WriteChecks& checks, const KeyUserRecord& shown) {
    if (!stillStored(checks, shown.asRead, shown.userIDNumber))
        return false;
    QVariantList values;
    const QString condition = shown.asRead.condition(values);
    return checks.rowExists(QStringLiteral("SELECT 1 FROM KeyUsers WHERE %1 LIMIT 1").arg(condition), values,
                            ChangedRow::KeyUsers, changedUser(shown));
}

// Adds the user, or rewrites the user `shown`, in one transaction.
SaveOutcome write(Database& db, int system, KeyUserRecord user, const KeyUserRecord* shown) {
    SaveOutcome outcome;
    // The shown user's ID left as shown stays as stored, whatever it reads like: it is no rename, and it is never
    // refused as another user's.
    const bool idKept = shown && user.userIDNumber == shown->userIDNumber;
    // A name or title left as the window showed it (without the direction controls an older version may have stored
    // in it) keeps what the file holds.
    const bool firstnameKept = shown && user.firstname == shown->firstname;
    const bool lastnameKept = shown && user.lastname == shown->lastname;
    const bool titleKept = shown && user.title == shown->title;
    user = storedFields(user);
    if (idKept)
        user.userIDNumber = shown->userIDNumber;
    Transaction transaction(db);
    if (!transaction.started()) {
        outcome.error = db.lastError();
        return outcome;
    }
    WriteChecks checks(db, system);
    if (!checks.systemExists() || (shown && !stillAsShown(checks, *shown))) {
        outcome.changedMeanwhile = checks.refusedAsChanged(&outcome.error);
        outcome.deletedMeanwhile = outcome.changedMeanwhile && checks.deletedMeanwhile();
        if (!outcome.changedMeanwhile)
            outcome.error = db.lastError();
        return outcome;
    }
    // A user ID or department typed in another form than the file holds it (an accent as one character or as a
    // combining one) is the stored one, as the file spells it.
    QString error;
    const QString keptID = user.userIDNumber;
    if (!storedSpellings(db, system, user, &error)) {
        outcome.error = error;
        return outcome;
    }
    if (idKept)
        user.userIDNumber = keptID;
    // A department picked from the list, or left as shown, is stored as the file holds it (a name that shows like
    // another's is never stored as the other's).
    if (user.departmentAsStored.isValid())
        user.department = StoredValue::shownText(user.departmentAsStored);
    // A user ID is one user's: a new user, or a shown user given the ID of another, never takes over that user.
    bool found = false;
    const KeyUserRecord holder = idKept ? KeyUserRecord() : userWithID(db, system, user.userIDNumber, &found);
    if (db.lastFault() != DataFault::None) {
        outcome.error = db.lastError();
        return outcome;
    }
    if (found && (!shown || holder.userID != shown->userID || holder.userIDNumber != shown->userIDNumber)) {
        outcome.idTaken = true;
        outcome.holder = holder;
        return outcome;
    }
    bool ok = false;
    if (shown) {
        user.userID = shown->userID;
        QStringList fields{K::Firstname, K::Lastname,  K::Department, K::Title,   K::Status,
                           K::WorkPhone, K::Extention, K::HomePhone,  K::Employee};
        QVariantList values{user.firstname, user.lastname,  user.department,
                            user.title,     user.status,    user.workPhone,
                            user.extention, user.homePhone, user.employee ? -1 : 0};
        const auto keep = [&](bool kept, const QLatin1String& field, qsizetype at) {
            if (kept)
                values[at] = shown->asRead.text(field);
        };
        keep(firstnameKept, K::Firstname, 0);
        keep(lastnameKept, K::Lastname, 1);
        keep(titleKept, K::Title, 3);
        if (!idKept) {
            fields << K::UserIDNumber;
            values << user.userIDNumber;
        }
        const int written = shown->asRead.updateAsShown(db, K::Table, fields, values);
        ok = written == 1;
        if (written == 0 || written > 1) {
            checks.stillHolds(false, ChangedRow::KeyUsers, changedUser(*shown));
            outcome.changedMeanwhile = checks.refusedAsChanged(&outcome.error);
            return outcome;
        }
    } else {
        const qint64 highest =
            db.scalar(QStringLiteral("SELECT max(UserID) FROM KeyUsers WHERE SystemNumber = ?"), {system}).toLongLong();
        user.userID = highest + 1;
        ok = db.exec(Database::insertStatement(QStringLiteral("KeyUsers"),
                                               {K::SystemNumber, K::UserID, K::UserIDNumber, K::UserIDDouble,
                                                K::Firstname, K::Lastname, K::Title, K::Status, K::WorkPhone,
                                                K::Extention, K::HomePhone, K::Department, K::Employee}),
                     {system, user.userID, user.userIDNumber, double(user.userID), user.firstname, user.lastname,
                      user.title, user.status, user.workPhone, user.extention, user.homePhone, user.department,
                      user.employee ? -1 : 0});
        outcome.added = true;
    }
    // Every department a key user names is in the system's list, checked in this transaction: a department picked
    // from a list read earlier may have been renamed or deleted at another workstation meanwhile, and a typed one of
    // a single character is a department too.
    if (ok && !TrimBlanks(user.department).isEmpty() && !FindListedDepartment(db, system, user.department).found) {
        ok = db.exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                     {system, user.department});
        outcome.departmentAdded = ok;
    }
    if (!ok || !transaction.commit()) {
        outcome.error = db.lastError();
        outcome.added = outcome.departmentAdded = false;
        return outcome;
    }
    outcome.written = true;
    DataChanges::changed(outcome.departmentAdded ? ChangedRow::KeyUsers | ChangedRow::Departments
                                                 : ChangedRows(ChangedRow::KeyUsers),
                         system);
    return outcome;
}

} // namespace

SaveOutcome add(Database& db, int system, const KeyUserRecord& user) {
    return write(db, system, user, nullptr);
}

SaveOutcome save(Database& db, int system, const KeyUserRecord& shown, const KeyUserRecord& typed) {
    if (shown.asRead.isEmpty()) {
        SaveOutcome outcome;
        outcome.error = QStringLiteral("The key user was not read from the file.");
        return outcome;
    }
    return write(db, system, typed, &shown);
}

DeleteOutcome remove(Database& db, int system, const KeyUserRecord& shown, QString* changed) {
    if (shown.asRead.isEmpty())
        return DeleteOutcome::Failed;
    Transaction transaction(db);
    if (!transaction.started())
        return DeleteOutcome::Failed;
    WriteChecks checks(db, system);
    if (!checks.systemExists() || !stillAsShown(checks, shown))
        return checks.refusedAsChanged(changed) ? DeleteOutcome::NotFound : DeleteOutcome::Failed;
    // The units the user holds: assigned to the user ID as it reads, or, for an ID stored with bytes that are not
    // valid UTF-8, to those very bytes.
    QString holderCondition = QStringLiteral("UserID = ?");
    QVariantList values{system, shown.userIDNumber};
    const QVariant storedID = shown.asRead.value(K::UserIDNumber);
    if (storedID.typeId() == QMetaType::QByteArray) {
        holderCondition += QStringLiteral(" OR ") + StoredValue::sameAs(QStringLiteral("UserID"), storedID);
        values << storedID;
    }
    const QVariant held = db.scalar(
        QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = ? AND (%1)").arg(holderCondition), values);
    if (!held.isValid())
        return DeleteOutcome::Failed;
    if (held.toInt() > 0)
        return DeleteOutcome::HoldsKeys;
    const int deleted = shown.asRead.deleteAsShown(db, K::Table);
    if (deleted < 0)
        return DeleteOutcome::Failed;
    if (deleted != 1) {
        checks.stillHolds(false, ChangedRow::KeyUsers, changedUser(shown));
        return checks.refusedAsChanged(changed) ? DeleteOutcome::NotFound : DeleteOutcome::Failed;
    }
    if (!transaction.commit())
        return DeleteOutcome::Failed;
    DataChanges::changed(ChangedRow::KeyUsers, system);
    return DeleteOutcome::Deleted;
}

QString WithoutBlanks(const QString& text) {
    const QString line = NameForm(OneLineText(text));
    QString kept;
    kept.reserve(line.size());
    for (QChar c : line) {
        if (!c.isSpace())
            kept += c;
    }
    return kept;
}

bool PersonnelNumberMatches(const QVariant& tm, const QString& typed) {
    const QString stored = tm.toString().trimmed();
    if (stored == typed)
        return true;
    bool storedWhole = false;
    bool typedWhole = false;
    const qlonglong storedNumber = stored.toLongLong(&storedWhole);
    const qlonglong typedNumber = typed.trimmed().toLongLong(&typedWhole);
    if (!storedWhole) {
        // A number column may hand back a whole number as a real ("1001.0").
        bool real = false;
        const double value = stored.toDouble(&real);
        if (real && value == double(qlonglong(value)))
            return typedWhole && qlonglong(value) == typedNumber;
        return false;
    }
    return typedWhole && storedNumber == typedNumber;
}

void SplitPersonnelName(const QString& name, QString& lastname, QString& firstname) {
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0) {
        lastname = name;
        firstname.clear();
        return;
    }
    lastname = name.left(comma);
    firstname = name.mid(comma + 1);
}

PersonnelDetails personnelFor(Recordset& personnel, const QString& typed) {
    PersonnelDetails details;
    if (!personnel.isOpen() || personnel.recordCount() == 0 || typed.isEmpty())
        return details;
    for (personnel.moveFirst(); !personnel.eof(); personnel.moveNext()) {
        if (!PersonnelNumberMatches(personnel.value(QStringLiteral("TM")), typed))
            continue;
        details.found = true;
        KeyUserRecord& f = details.fields;
        SplitPersonnelName(personnel.text(QStringLiteral("Name")), f.lastname, f.firstname);
        f.department = personnel.text(QStringLiteral("Department"));
        f.title = personnel.text(QStringLiteral("Title"));
        f.status = personnel.text(QStringLiteral("Status"));
        f.workPhone = personnel.text(QStringLiteral("WorkPhone"));
        f.extention = personnel.text(QStringLiteral("Extention"));
        f.homePhone = personnel.text(QStringLiteral("HomePhone"));
        f.employee = true;
    }
    return details;
}

} // namespace KeyUserRecords
