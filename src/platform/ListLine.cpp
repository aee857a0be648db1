#include "platform/ListLine.h"

#include "platform/ShownName.h"
#include "platform/TextPlaces.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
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

void AddListLines(QListWidget* list, const QList<ListLine>& lines) {
    // The lines go in at once, as a list of texts does: a line added by itself costs the view a notice of its own, and
    // so does a text given to a line already in the list. Only where a good part of the lines carry another text than
    // they show (a file full of right-to-left descriptions) is each line added by itself, carrying its text.
    const auto carriesText = [](const ListLine& line) { return line.text != line.shown; };
    if (std::count_if(lines.begin(), lines.end(), carriesText) * 3 > lines.size()) {
        for (const ListLine& line : lines)
            list->addItem(NewListItem(line));
        return;
    }
    const int first = list->count();
    list->addItems(ShownLines(lines));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (carriesText(lines[i]))
            list->item(first + int(i))->setData(LineTextRole, lines[i].text);
    }
}

void AddListLines(QListWidget* list, const QList<ListLine>& lines, int role, const QVariantList& values) {
    // Each line's value is set before the line is in the list: set after, it costs the view a notice per line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QListWidgetItem* item = NewListItem(lines[i]);
        if (i < values.size())
            item->setData(role, values[i]);
        list->addItem(item);
    }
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
