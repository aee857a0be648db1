/*
 * Finds a department in a system's list by comparing both names in one normalized form. It reads
 * rows as the windows show them and falls back to a plain query when that read fails.
 */
#include "common/ListedDepartment.h"

#include "common/FixedWidthText.h"
#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/OneLineText.h"
#include "platform/StoredValue.h"

#include <QSqlQuery>

QString ComparableDepartment(const QString& department) {
    // Applies the name form, drops outer blanks, upper-cases and then pads or cuts to 34
    // characters, so "sales " and "SALES" compare equal.
    return DepartmentText(TrimBlanks(NameForm(department)).toUpper());
}

ListedDepartment FindListedDepartment(Database& db, int systemNumber, const QString& department) {
    using D = DepartmentTable;
    ListedDepartment listed;
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                               .arg(D::DepartmentField, D::Table, D::SystemNumber);
    // Read as the windows read the list: a name stored as bytes that are not valid UTF-8 compares as it shows.
    QStringList names;
    Database::Rows rows;
    if (db.selectRows(select, {systemNumber}, rows)) {
        for (const QVector<QVariant>& row : std::as_const(rows.values))
            names << StoredValue::shownText(row.value(0));
    } else {
        // This query runs only when selectRows failed; if it fails too, read stays false.
        QSqlQuery query = db.select(select, {systemNumber});
        if (!query.isActive())
            return listed;
        while (query.next())
            names << query.value(0).toString();
    }
    // From here on the list counts as read, even when no row matches.
    listed.read = true;
    const QString wanted = ComparableDepartment(department);
    for (const QString& stored : std::as_const(names)) {
        // The first match in rowid order wins; later duplicates are never looked at.
        if (ComparableDepartment(stored) == wanted) {
            listed.found = true;
            listed.stored = TrimTrailingBlanks(stored);
            break;
        }
    }
    return listed;
}
