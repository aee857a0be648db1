#include "holders/DepartmentNames.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/WriteChecks.h"
#include "holders/HolderLines.h"
#include "platform/Database.h"
#include "platform/NameFormSql.h"
#include "platform/OneLineText.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>

namespace DepartmentNames {

namespace {

// Department names are compared in SQL as the program compares them: as a reader sees them (a name stored in another
// form by an older version is found too), blanks at their ends dropped, upper case.
const QString SameName = QStringLiteral("upper(trim(%1, ' ')) = ?").arg(NameFormSql(QStringLiteral("Department")));

QString comparable(const QString& name) {
    return TrimBlanks(NameForm(name)).toUpper();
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
            QStringLiteral("The department %1").arg(TrimTrailingBlanks(listed.text(QStringLiteral("Department"))));
        if (checks.stillHolds(found.toInt() == 1, ChangedRow::Departments, what))
            return true;
    }
    checks.refusedAsChanged(changed);
    return false;
}

} // namespace

QStringList listOf(Database& db, int system) {
    QStringList names;
    QSqlQuery q = db.select(QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?"), {system});
    while (q.next()) {
        const QVariant value = q.value(0);
        if (value.isNull() || value.toString().startsWith(QLatin1String("  ")))
            continue;
        names << value.toString();
    }
    SortListLines(names);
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
    for (const QVector<QVariant>& row : std::as_const(rows.values)) {
        if (row[1].isNull())
            continue;
        const RowAsShown asRead = RowAsShown::fromRecord(fields, {row[0], row[1]});
        const QString name = asRead.text(QStringLiteral("Department"));
        if (name.startsWith(QLatin1String("  ")))
            continue;
        listed << Listed{name, asRead};
    }
    QStringList names;
    for (const Listed& entry : std::as_const(listed))
        names << entry.name;
    SortListLines(names);
    QList<Listed> sorted;
    for (const QString& name : std::as_const(names)) {
        for (qsizetype i = 0; i < listed.size(); ++i) {
            if (listed[i].name == name) {
                sorted << listed.takeAt(i);
                break;
            }
        }
    }
    return sorted;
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
    const QString oldKey = comparable(listed.text(QStringLiteral("Department")));
    Transaction transaction(db);
    if (!transaction.started() || !departmentStillListed(db, system, listed, changed))
        return false;
    bool ok =
        db.exec(QStringLiteral("DELETE FROM Department WHERE SystemNumber = ? AND ") + SameName, {system, oldKey});
    // Read only after a delete that worked, so that a failure keeps its reason in lastError().
    const QVariant existing =
        ok ? db.scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND ") + SameName,
                       {system, comparable(stored)})
           : QVariant();
    ok = ok && existing.isValid();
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
                    SameName,
                {stored, system, oldKey});
    }
    if (!ok || !transaction.commit())
        return false;
    DataChanges::changed(ChangedRow::Departments | ChangedRow::KeyRecords | ChangedRow::KeyUsers, system);
    return true;
}

bool remove(Database& db, int system, const RowAsShown& listed, QString* changed) {
    const QString key = comparable(listed.text(QStringLiteral("Department")));
    Transaction transaction(db);
    const bool removed =
        transaction.started() && departmentStillListed(db, system, listed, changed) &&
        db.exec(QStringLiteral("UPDATE Patterns SET Department = ? WHERE SystemNumber = ? AND ") + SameName,
                {Blanks(DepartmentWidth), system, key}) &&
        db.exec(QStringLiteral("DELETE FROM Department WHERE SystemNumber = ? AND ") + SameName, {system, key}) &&
        db.exec(QStringLiteral("UPDATE KeyUsers SET Department = '' WHERE SystemNumber = ? AND ") + SameName,
                {system, key}) &&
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
