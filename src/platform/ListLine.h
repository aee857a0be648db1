#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QEvent;
class QListView;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QObject;

// A line of a list built from fields (a location and a door label, a key ID and its description). The line is its
// fields: it sorts and copies as their text joined as the user reads it, and the screen shows it with each free-text
// field isolated where it could move another (IsolatedFields). The marks that isolate a field are drawn as nothing and
// are for the screen only: a line is never sorted by them, and a copied line never carries them into what it is
// pasted into.
struct ListLine {
    QString shown; // as the list shows it
    QString text;  // the fields joined, as the user reads them: what the line sorts and copies by
};

// The line of `head` (a key ID, a door label, read back from the line by its places) followed by `fields`.
ListLine FieldsLine(const QString& head, const QStringList& fields);
// A line of one text, shown as it is.
ListLine PlainLine(const QString& text);
// What the lines show, in their order.
QStringList ShownLines(const QList<ListLine>& lines);

// The item role in which a list's item carries its line's text (ListLine::text).
constexpr int LineTextRole = 0x0100 + 0x4C54; // Qt::UserRole + "LT"

// An item of a list that shows the line and carries its text.
QListWidgetItem* NewListItem(const ListLine& line);
// An item of a list that shows the line, carries its text and the stored identity of the row it stands for
// (StoredIdentityRole, ShownName.h): a pick finds the row by that identity, never by the line's text.
QListWidgetItem* NewListItem(const ListLine& line, const QVariant& identity);
// Adds the lines at the end of the list (NewListItem).
void AddListLines(QListWidget* list, const QList<ListLine>& lines);
// Adds the lines at the end of the list, each carrying in `role` the value of `values` at its place (the row it shows).
void AddListLines(QListWidget* list, const QList<ListLine>& lines, int role, const QVariantList& values);
// The text of a list's line as the user reads it: the text its item carries, else what it shows.
QString LineTextOf(const QModelIndex& line);

// The copy key (Ctrl+C) in a list (a list view or list widget) copies the current line's text (LineTextOf), where the
// list's own copy would copy what it shows. For the application's event filter (FieldNavigation): true when the event
// was a copy from a list and is done.
bool CopyListLine(QObject* watched, QEvent* event);
// Leaves the copy key of the list to its window, whose menu gives the key a command of its own: CopyListLine passes
// the key by in that list.
void LeaveCopyKeyToWindow(QListView* list);
