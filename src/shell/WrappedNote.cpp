/*
 * Paints wrapped plain text in a frame and reports a height for each width. layOut is the single
 * place where lines are built, and both measuring (heightForWidth, sizeHint) and painting use it,
 * so the painted text fits the measured height. A new text or font calls updateGeometry so the
 * enclosing layout asks for sizes again.
 */
#include "shell/WrappedNote.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace {

// The widths the note asks for: about 70 and 25 average characters.
constexpr int PreferredCharacters = 70;
constexpr int SmallestCharacters = 25;

} // namespace

WrappedNote::WrappedNote(QWidget* parent) : QFrame(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the enclosing layout ask heightForWidth once it knows the width,
    // instead of taking a fixed height from sizeHint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedNote::setText(const QString& text) {
    // Unchanged text skips the relayout and repaint.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

int WrappedNote::layOut(QTextLayout& layout, int width) const {
    QString text = m_text;
    // QTextLayout breaks a line at the Unicode line separator, so each '\n' becomes one.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // The frame's margins are taken off the width; the floor of 1 keeps the width positive, e.g.
    // width 4 with margins 3 and 3 gives 1, not -2.
    const int available = std::max(1, width - contentsMargins().left() - contentsMargins().right());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(available);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Rounded up so a fractional last line is not cut: three lines of 15.4 px give 46.2, returned
    // as 47 plus the top and bottom margins.
    return int(std::ceil(y)) + contentsMargins().top() + contentsMargins().bottom();
}

int WrappedNote::heightForWidth(int width) const {
    // Empty text takes no height at all.
    if (m_text.isEmpty())
        return 0;
    QTextLayout layout;
    return layOut(layout, width);
}

QSize WrappedNote::sizeHint() const {
    // E.g. an average character width of 7 px asks for 490 px.
    const int width = fontMetrics().averageCharWidth() * PreferredCharacters;
    return {width, heightForWidth(width)};
}

// Its height at a width is heightForWidth(); the least it asks for is one line of the smallest width.
QSize WrappedNote::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * SmallestCharacters, m_text.isEmpty() ? 0 : fontMetrics().height()};
}

void WrappedNote::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_text.isEmpty())
        return;
    QTextLayout layout;
    // Laid out again at the current width on each paint, matching what heightForWidth gave for
    // that width.
    layOut(layout, width());
    QPainter painter(this);
    // The Disabled colour group greys the text while the widget is disabled.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // Drawn at the top-left margin, matching the width that layOut took off.
    layout.draw(&painter, QPointF(contentsMargins().left(), contentsMargins().top()));
}

void WrappedNote::changeEvent(QEvent* event) {
    // A new font changes line heights and average character widths, so the size hints change too.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QFrame::changeEvent(event);
}
