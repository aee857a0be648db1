#pragma once

#include <QListView>
#include <QStringList>

class QStringListModel;

// A list box of text lines, filled in one step: the main page's lists hold up to tens of thousands of fixed-width
// lines, and a click hands back the line clicked.
class LineList : public QListView {
    Q_OBJECT
public:
    explicit LineList(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    void addLine(const QString& line);
    QStringList lines() const;
    int count() const;
    QString line(int row) const;
    void clear();
    // The line of the current row; empty when no row is current.
    QString currentLine() const;

signals:
    void lineClicked(const QString& line);

private:
    QStringListModel* m_model;
};
