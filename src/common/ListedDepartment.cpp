#include "common/ListedDepartment.h"

#include "common/FixedWidthText.h"
#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/OneLineText.h"

#include <QSqlQuery>

QString ComparableDepartment(const QString& department) {
    return DepartmentText(TrimBlanks(NameForm(department)).toUpper());
}

ListedDepartment FindListedDepartment(Database& db, int systemNumber, const QString& department) {
    using D = DepartmentTable;
    ListedDepartment listed;
    QSqlQuery names = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                                    .arg(D::DepartmentField, D::Table, D::SystemNumber),
                                {systemNumber});
    if (!names.isActive())
        return listed;
    listed.read = true;
    const QString wanted = ComparableDepartment(department);
    while (names.next()) {
        const QString stored = names.value(0).toString();
        if (ComparableDepartment(stored) == wanted) {
            listed.found = true;
            listed.stored = TrimTrailingBlanks(stored);
            break;
        }
    }
    return listed;
}
