#pragma once

#include <QLabel>

// One cell of the page view: the picture of its state, its cut string in the property "tag" and the key's values in
// "CellLabel", "CellDescription" and "CellState" for the windows that read the page. A click selects it; an empty
// cell is disabled and ignores clicks.
class PageCellImage : public QLabel {
    Q_OBJECT
public:
    PageCellImage(int index, QWidget* parent);
    int index() const { return m_index; }

signals:
    void clicked(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
};

// A picture that acts on a click (the layout switch).
class ClickablePicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
