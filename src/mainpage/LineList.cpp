#include "mainpage/LineList.h"

#include <QStringListModel>

LineList::LineList(QWidget* parent) : QListView(parent), m_model(new QStringListModel(this)) {
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit lineClicked(m_model->data(index).toString()); });
}

void LineList::setLines(const QStringList& lines) {
    m_model->setStringList(lines);
}

void LineList::addLine(const QString& line) {
    const int row = m_model->rowCount();
    m_model->insertRows(row, 1);
    m_model->setData(m_model->index(row), line);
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
    m_model->setStringList({});
}

QString LineList::currentLine() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->data(current).toString() : QString();
}
