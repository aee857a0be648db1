#include "mainpage/LineList.h"

#include <QStringListModel>

LineList::LineList(QWidget* parent) : QListView(parent), m_model(new QStringListModel(this)) {
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit lineClicked(m_model->data(index).toString(), index.row()); });
}

void LineList::setLines(const QStringList& lines, const QVariantList& rows) {
    m_rows = rows;
    m_model->setStringList(lines);
}

QVariant LineList::rowOf(int line) const {
    return line >= 0 && line < m_rows.size() ? m_rows.at(line) : QVariant();
}

QStringList LineList::lines() const {
    return m_model->stringList();
}

int LineList::count() const {
    return m_model->rowCount();
}

QString LineList::line(int row) const {
    return m_model->data(m_model->index(row)).toString();
}

void LineList::clear() {
    m_rows.clear();
    m_model->setStringList({});
}

QString LineList::currentLine() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->data(current).toString() : QString();
}
