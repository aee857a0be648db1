#pragma once

#include <QImage>
#include <QWidget>

// The view of the map window: shows a picture (the part of the map in view with what is drawn on it) at its top left
// corner, reports the pointer in view pixels and shows its tooltip at once when it changes.
class MapViewBox : public QWidget {
    Q_OBJECT
public:
    explicit MapViewBox(QWidget* parent = nullptr);

    QImage& picture() { return m_picture; }
    void setPicture(const QImage& picture);
    // Sets the tooltip and, while the pointer is over the view, shows the new one at once.
    void showTip(const QString& text);

signals:
    void pointerMoved(QPoint position);
    void clicked(QPoint position);
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage m_picture;
};
