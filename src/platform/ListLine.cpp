#include "platform/ListLine.h"

#include "platform/ShownName.h"
#include "platform/TextPlaces.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

static_assert(LineTextRole > Qt::UserRole, "a role of the program's own");

ListLine FieldsLine(const QString& head, const QStringList& fields) {
    ListLine line{IsolatedFields(head, fields), {}};
    // Isolating only adds marks: a shown line no longer than the fields it joins is that text itself, one text shared
    // by both.
    qsizetype joined = head.size();
    for (const QString& field : fields)
        joined += field.size();
    line.text = line.shown.size() == joined ? line.shown : head + fields.join(QString());
    return line;
}

ListLine PlainLine(const QString& text) {
    return {text, text};
}

QStringList ShownLines(const QList<ListLine>& lines) {
    QStringList shown;
    shown.reserve(lines.size());
    for (const ListLine& line : lines)
        shown << line.shown;
    return shown;
}

QListWidgetItem* NewListItem(const ListLine& line) {
    auto* item = new QListWidgetItem(line.shown);
    if (line.text != line.shown)
        item->setData(LineTextRole, line.text);
    return item;
}

QListWidgetItem* NewListItem(const ListLine& line, const QVariant& identity) {
    QListWidgetItem* item = NewListItem(line);
    item->setData(StoredIdentityRole, identity);
    return item;
}

namespace {

// Gives the items from `first` on the values of `role` (and, where a line carries another text than it shows, that
// text) without a notice to the view for each: the values are not drawn, and a notice per line costs a long list more
// than the lines themselves.
void carryQuietly(QListWidget* list, int first, const QList<ListLine>& lines, int role, const QVariantList* values) {
    const QSignalBlocker quiet(list->model());
    const int count = list->count() - first;
    for (int i = 0; i < count; ++i) {
        QListWidgetItem* item = list->item(first + i);
        if (lines.at(i).text != lines.at(i).shown)
            item->setData(LineTextRole, lines.at(i).text);
        if (values && i < values->size())
            item->setData(role, values->at(i));
    }
}

} // namespace

void AddListLines(QListWidget* list, const QList<ListLine>& lines) {
    // The lines go in at once, as a list of texts does: a line added by itself costs the view a notice of its own.
    const int first = list->count();
    list->addItems(ShownLines(lines));
    carryQuietly(list, first, lines, 0, nullptr);
}

void AddListLines(QListWidget* list, const QList<ListLine>& lines, int role, const QVariantList& values) {
    const int first = list->count();
    list->addItems(ShownLines(lines));
    carryQuietly(list, first, lines, role, &values);
}

QString LineTextOf(const QModelIndex& line) {
    const QVariant text = line.data(LineTextRole);
    return text.isValid() ? text.toString() : line.data(Qt::DisplayRole).toString();
}

namespace {

const char* const CopyKeyToWindow = "copyKeyToWindow";

} // namespace

void LeaveCopyKeyToWindow(QListView* list) {
    list->setProperty(CopyKeyToWindow, true);
}

bool CopyListLine(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
        return false;
    auto* list = qobject_cast<QListView*>(watched);
    if (!list || !list->currentIndex().isValid() || list->property(CopyKeyToWindow).toBool())
        return false;
    QGuiApplication::clipboard()->setText(LineTextOf(list->currentIndex()));
    return true;
}
