#pragma once

#include "platform/ListLine.h"

#include <QListView>
#include <QStringList>
#include <QVariant>

class LineModel;

// A list box of text lines, filled in one step: the main page's lists hold up to tens of thousands of fixed-width
// lines, and a click hands back the line clicked. A line may carry the row it shows (a value of the filler's own), so
// that a click opens that row and never finds it again by the line's text. A line built from fields shows them as the
// line shows them and carries their text (ListLine), which a copy takes.
class LineList : public QListView {
    Q_OBJECT
public:
    explicit LineList(QWidget* parent = nullptr);

    // The lines, and the row each shows (none: the lines carry no rows).
    void setLines(const QList<ListLine>& lines, const QVariantList& rows = {});
    void setLines(const QStringList& lines, const QVariantList& rows = {});
    // The row the line at `line` shows; invalid when it carries none.
    QVariant rowOf(int line) const;
    // The lines as they are shown.
    QStringList lines() const;
    int count() const;
    QString line(int row) const;
    void clear();
    // The line of the current row; empty when no row is current.
    QString currentLine() const;

signals:
    // A line clicked: its text as shown and its place in the list.
    void lineClicked(const QString& line, int at);

private:
    LineModel* m_model;
    QVariantList m_rows;
};
