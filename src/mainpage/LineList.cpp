/*
 * Backs the LineList view with a read-only list model. setLines stores the row value of each line
 * and then resets the model in one step, so the view redraws once however many lines there are.
 * The model gives each line's shown text for display and its carried text under LineTextRole. A
 * click on the view becomes lineClicked with the shown text and the line's index, and rowOf turns
 * that index back into the row value the filler passed.
 */
#include "mainpage/LineList.h"

#include <QAbstractListModel>

// The lines of a LineList: each shows its line and carries its text (LineTextRole).
class LineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A reset instead of row insertions keeps a fill of tens of thousands of lines to a single
    // view update.
    void setLines(QList<ListLine> lines) {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    const QList<ListLine>& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A flat list has no children, so only the invalid root index reports rows.
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        // Guards against an index that points past the current lines, such as one kept from before
        // the last reset.
        if (!index.isValid() || index.row() >= m_lines.size())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return m_lines.at(index.row()).shown;
        case LineTextRole:
            return m_lines.at(index.row()).text;
        default:
            return QVariant();
        }
    }

private:
    QList<ListLine> m_lines;
};

LineList::LineList(QWidget* parent) : QListView(parent), m_model(new LineModel(this)) {
    setModel(m_model);
    // With uniform sizes the view measures one line instead of every line, which matters for long
    // lists of fixed-width lines.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit lineClicked(m_model->data(index).toString(), index.row()); });
}

void LineList::setLines(const QList<ListLine>& lines, const QVariantList& rows) {
    // m_rows is replaced before the model resets, so rowOf already answers for the new lines when
    // the view shows them.
    m_rows = rows;
    m_model->setLines(lines);
}

void LineList::setLines(const QStringList& lines, const QVariantList& rows) {
    QList<ListLine> plain;
    plain.reserve(lines.size());
    for (const QString& line : lines)
        plain << PlainLine(line);
    setLines(plain, rows);
}

QVariant LineList::rowOf(int line) const {
    // Past the end of the rows given, or with none given, the result is invalid: three lines with
    // an empty rows list give an invalid value for 0, 1 and 2.
    return line >= 0 && line < m_rows.size() ? m_rows.at(line) : QVariant();
}

QStringList LineList::lines() const {
    return ShownLines(m_model->lines());
}

int LineList::count() const {
    return m_model->rowCount();
}

QString LineList::line(int row) const {
    return row >= 0 && row < m_model->lines().size() ? m_model->lines().at(row).shown : QString();
}

void LineList::clear() {
    m_rows.clear();
    m_model->setLines({});
}

QString LineList::currentLine() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->data(current).toString() : QString();
}
