#pragma once

#include <QFrame>
#include <QString>

class QTextLayout;

// A note in a window: plain text broken into lines at word ends where it can be and anywhere in a word (a long path)
// where it cannot, so that however long its paths it never widens its window; a line break in the text starts a new
// line. It grows in height to show the whole text at the width its window gives it.
class WrappedNote : public QFrame {
    Q_OBJECT
public:
    explicit WrappedNote(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays the text out in lines of `width` pixels; returns the height the lines take.
    int layOut(QTextLayout& layout, int width) const;

    QString m_text;
};
