#pragma once

#include <QString>
#include <QVariant>

class QComboBox;
class QListWidgetItem;
class QModelIndex;

// A stored name as it is shown (WithoutDirectionControls): for the eye only. It is a type of its own, with no way back
// to a QString but `text()`, so that it is not handed by accident to what finds or compares a stored row. What finds
// the row is the stored identity an item carries beside what it shows (a row id, the stored bytes, a user number):
// AddShownItem and StoredIdentityOf below, or a ListLine's `identity`.
class ShownName {
  public:
    explicit ShownName(const QString& stored);
    // What a list, a box, a tooltip, a message or a print shows. Never a key for a lookup.
    const QString& text() const { return m_text; }
    // Names sort by what they show, letters without regard to case, never by a control.
    bool operator<(const ShownName& other) const;

  private:
    QString m_text;
};

// The item role in which a list's or a box's item carries the stored identity of what it shows.
constexpr int StoredIdentityRole = 0x0100 + 0x5349; // Qt::UserRole + "SI"

// Adds an item that shows `shown` and carries `identity` to a combo box.
void AddShownItem(QComboBox* box, const QString& shown, const QVariant& identity);
void AddShownItem(QComboBox* box, const ShownName& shown, const QVariant& identity);
// The stored identity of a box's item (invalid for no item, or one that carries none).
QVariant StoredIdentityOf(const QComboBox* box, int index);
// The stored identity of a list's line.
QVariant StoredIdentityOf(const QModelIndex& line);
QVariant StoredIdentityOf(const QListWidgetItem* line);
// The index of the box's item that carries `identity`, or -1.
int IndexOfStoredIdentity(const QComboBox* box, const QVariant& identity);
