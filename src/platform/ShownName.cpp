/*
 * Keeps what a name shows apart from what finds its row. ShownName holds a stored name with
 * direction controls removed and sorts case-insensitively. Combo box and list items carry the
 * stored identity under StoredIdentityRole, so a choice maps back to its row through
 * StoredIdentityOf or IndexOfStoredIdentity.
 */
#include "platform/ShownName.h"

#include "platform/NameForm.h"

#include <QComboBox>
#include <QListWidgetItem>
#include <QModelIndex>

// Keeps the role clear of Qt's own item roles below Qt::UserRole.
static_assert(StoredIdentityRole > Qt::UserRole, "a role of the program's own");

ShownName::ShownName(const QString& stored) : m_text(WithoutDirectionControls(stored)) {}

bool ShownName::operator<(const ShownName& other) const {
    return QString::compare(m_text, other.m_text, Qt::CaseInsensitive) < 0;
}

void AddShownItem(QComboBox* box, const QString& shown, const QVariant& identity) {
    box->addItem(shown);
    box->setItemData(box->count() - 1, identity, StoredIdentityRole);
}

void AddShownItem(QComboBox* box, const ShownName& shown, const QVariant& identity) {
    AddShownItem(box, shown.text(), identity);
}

QVariant StoredIdentityOf(const QComboBox* box, int index) {
    // An index out of range, such as -1 for no current item, gives an invalid QVariant.
    if (index < 0 || index >= box->count())
        return {};
    return box->itemData(index, StoredIdentityRole);
}

QVariant StoredIdentityOf(const QModelIndex& line) {
    return line.isValid() ? line.data(StoredIdentityRole) : QVariant();
}

QVariant StoredIdentityOf(const QListWidgetItem* line) {
    return line ? line->data(StoredIdentityRole) : QVariant();
}

int IndexOfStoredIdentity(const QComboBox* box, const QVariant& identity) {
    // Two invalid QVariants compare equal, so without this return an invalid identity would match
    // the first item that carries none.
    if (!identity.isValid())
        return -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i, StoredIdentityRole) == identity)
            return i;
    return -1;
}
