#include "holders/DepartmentNames.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/WriteChecks.h"
#include "holders/HolderLines.h"
#include "platform/Database.h"
#include "platform/NameFormSql.h"
#include "platform/OneLineText.h"
#include "platform/ShownName.h"
#include "platform/StoredValue.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>
#include <algorithm>

namespace DepartmentNames {

namespace {

// Department names are compared in SQL as the program compares them: as a reader sees them (a name stored in another
// form by an older version is found too), blanks at their ends dropped, upper case by the program's own rule (a name
// an older version stored with small accented letters is found too).
const QString SameName = QStringLiteral("%1 = ?").arg(
    UpperCaseSql(QStringLiteral("trim(%1, ' ')").arg(NameFormSql(QStringLiteral("Department")))));

QString comparable(const QString& name) {
    return TrimBlanks(NameForm(name)).toUpper();
}

// The rows that hold the department as the list read it. A name read as text is the same department in any stored
// form (name form, blanks at its ends, case); one stored as bytes that are not valid UTF-8 is found by those bytes, as
// no text compares with it (blanks at its ends and the case of its ASCII letters aside, as for a text).
struct SameAsListed {
    QString condition; // one '?'
    QVariant value;
};

QByteArray trimmedBlanks(const QByteArray& bytes) {
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && bytes[from] == ' ')
        ++from;
    while (to > from && bytes[to - 1] == ' ')
        --to;
    return bytes.mid(from, to - from);
}

SameAsListed sameAsListed(const RowAsShown& listed) {
    const QVariant asRead = listed.value(QStringLiteral("Department"));
    if (asRead.typeId() == QMetaType::QByteArray)
        return {QStringLiteral("CAST(upper(trim(Department, ' ')) AS BLOB) = ?"),
                trimmedBlanks(asRead.toByteArray()).toUpper()};
    return {SameName, comparable(StoredValue::shownText(asRead))};
}

// Inside the write's transaction: the key system is still there and the department's row still holds what was
// listed. Otherwise the transaction is rolled back and `changed` holds the message; on a failure of the file too,
// with `changed` left empty.
bool departmentStillListed(Database& db, int system, const RowAsShown& listed, QString* changed) {
    WriteChecks checks(db, system);
    if (checks.systemExists()) {
        QVariantList values{system};
        const QString where = listed.condition(values);
        const QVariant found =
            db.scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND ") + where, values);
        if (!found.isValid())
            return false;
        const QString what =
            QStringLiteral("The department %1")
                .arg(TrimTrailingBlanks(WithoutDirectionControls(listed.text(QStringLiteral("Department")))));
        if (checks.stillHolds(found.toInt() == 1, ChangedRow::Departments, what))
            return true;
    }
    checks.refusedAsChanged(changed);
    return false;
}

// Inside the write's transaction: deletes the department's row as the list read it. A delete that finds no row
// changed nothing: the transaction is rolled back and `changed` says so, as a change at another workstation; false
// with `changed` empty on a failure of the file.
bool listedRowRemoved(Database& db, int system, const RowAsShown& listed, QString* changed) {
    const int deleted = listed.deleteAsShown(db, QStringLiteral("Department"));
    if (deleted < 0)
        return false;
    if (deleted == 1)
        return true;
    WriteChecks checks(db, system);
    checks.stillHolds(
        false, ChangedRow::Departments,
        QStringLiteral("The department %1")
            .arg(TrimTrailingBlanks(WithoutDirectionControls(listed.text(QStringLiteral("Department"))))));
    checks.refusedAsChanged(changed);
    return false;
}

} // namespace

QStringList listOf(Database& db, int system) {
    QStringList names;
    for (const Listed& entry : listedOf(db, system))
        names << entry.name;
    return names;
}

QList<Listed> listedOf(Database& db, int system, bool* read) {
    QList<Listed> listed;
    if (read)
        *read = true;
    const QString select = QStringLiteral("SELECT rowid, Department FROM Department WHERE SystemNumber = ?");
    Database::Rows rows;
    if (!db.selectRows(select, {system}, rows)) {
        QSqlQuery q = db.select(select, {system});
        rows.values.clear();
        while (q.next())
            rows.values << QVector<QVariant>{q.value(0), q.value(1)};
        if (!q.isActive() || db.lastFault() != DataFault::None) {
            if (read)
                *read = false;
            return listed;
        }
    }
    const QStringList fields{QStringLiteral("rowid"), QStringLiteral("Department")};
    struct Sorted {
        ShownName shown;
        Listed entry;
    };
    QList<Sorted> sorted;
    for (const QVector<QVariant>& row : std::as_const(rows.values)) {
        if (row[1].isNull())
            continue;
        const RowAsShown asRead = RowAsShown::fromRecord(fields, {row[0], row[1]});
        const QString name = asRead.text(QStringLiteral("Department"));
        if (name.startsWith(QLatin1String("  ")))
            continue;
        sorted.append({ShownName(name), Listed{name, asRead}});
    }
    // In the order of what the list shows, never of a direction control an older version stored in a name; names
    // that show alike keep the order they are stored in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        return a.shown < b.shown || (!(b.shown < a.shown) && ListOrderLess(a.shown.text(), b.shown.text()));
    });
    listed.reserve(sorted.size());
    for (const Sorted& one : std::as_const(sorted))
        listed << one.entry;
    return listed;
}

RowAsShown listedRow(Database& db, int system, const QString& name) {
    for (const Listed& entry : listedOf(db, system)) {
        if (entry.name == name)
            return entry.asRead;
    }
    return {};
}

QString StoredName(const QString& typed) {
    return LeftWhole(OneLineName(typed).toUpper(), DepartmentWidth);
}

bool SameDepartment(const QString& a, const QString& b) {
    return comparable(a) == comparable(b);
}

bool rename(Database& db, int system, const RowAsShown& listed, const QString& newName, QString* changed) {
    const QString stored = StoredName(newName);
    const SameAsListed old = sameAsListed(listed);
    Transaction transaction(db);
    if (!transaction.started() || !departmentStillListed(db, system, listed, changed))
        return false;
    // The row listed goes, and with it every other row of the same department.
    bool ok = listedRowRemoved(db, system, listed, changed) &&
              db.exec(QStringLiteral("DELETE FROM Department WHERE SystemNumber = ? AND ") + old.condition,
                      {system, old.value});
    if (!ok)
        return false;
    // Read only after a delete that worked, so that a failure keeps its reason in lastError().
    const QVariant existing =
        db.scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND ") + SameName,
                  {system, comparable(stored)});
    ok = existing.isValid();
    if (ok && existing.toInt() > 0)
        ok = db.exec(QStringLiteral("UPDATE Department SET Department = ? WHERE SystemNumber = ? AND ") + SameName,
                     {stored, system, comparable(stored)});
    else if (ok)
        ok = db.exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                     {system, stored});
    for (const char* table : {"Patterns", "KeyUsers"}) {
        if (ok)
            ok = db.exec(
                QStringLiteral("UPDATE %1 SET Department = ? WHERE SystemNumber = ? AND ").arg(QLatin1String(table)) +
                    old.condition,
                {stored, system, old.value});
    }
    if (!ok || !transaction.commit())
        return false;
    DataChanges::changed(ChangedRow::Departments | ChangedRow::KeyRecords | ChangedRow::KeyUsers, system);
    return true;
}

bool remove(Database& db, int system, const RowAsShown& listed, QString* changed) {
    const SameAsListed old = sameAsListed(listed);
    Transaction transaction(db);
    const bool removed =
        transaction.started() && departmentStillListed(db, system, listed, changed) &&
        db.exec(QStringLiteral("UPDATE Patterns SET Department = ? WHERE SystemNumber = ? AND ") + old.condition,
                {Blanks(DepartmentWidth), system, old.value}) &&
        listedRowRemoved(db, system, listed, changed) &&
        db.exec(QStringLiteral("DELETE FROM Department WHERE SystemNumber = ? AND ") + old.condition,
                {system, old.value}) &&
        db.exec(QStringLiteral("UPDATE KeyUsers SET Department = '' WHERE SystemNumber = ? AND ") + old.condition,
                {system, old.value}) &&
        transaction.commit();
    if (removed)
        DataChanges::changed(ChangedRow::Departments | ChangedRow::KeyRecords | ChangedRow::KeyUsers, system);
    return removed;
}

void RenameCells(std::array<QString, 110>& cells, const QString& oldName, const QString& newName) {
    for (QString& cell : cells) {
        if (!TrimTrailingBlanks(cell).isEmpty() && SameDepartment(cell, oldName))
            cell = DepartmentText(OneLineName(newName));
    }
}

} // namespace DepartmentNames
