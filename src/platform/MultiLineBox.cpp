#include "platform/MultiLineBox.h"

#include "platform/BoxLimit.h"
#include "platform/OneLineText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Whether a key press types its text into a text box (the keys a text box takes as text rather than as a command):
// a printable character, a formatting character, a private-use character or a tab, without Ctrl (AltGr, which
// types characters on many keyboards, is Ctrl with Alt).
bool typesText(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c.isHighSurrogate() || c == QLatin1Char('\t');
}

bool breaksLine(const QKeyEvent* key) {
    return key->matches(QKeySequence::InsertParagraphSeparator) || key->matches(QKeySequence::InsertLineSeparator);
}

} // namespace

MultiLineBox::MultiLineBox(int limit, QWidget* parent)
    : MultiLineBox(
          limit, [](const QString& text) { return text.size(); }, parent) {}

MultiLineBox::MultiLineBox(int limit, StoredPlaces places, QWidget* parent)
    : QPlainTextEdit(parent), m_limit(qMax(0, limit)), m_places(std::move(places)) {
    // A text the program inserts, and any change that came in by a way the box does not see, is held to the limit once
    // the document has taken it; a text the program sets is held whole.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        m_changeFrom = from;
        m_changeAdded = added;
    });
    connect(document(), &QTextDocument::contentsChanged, this, &MultiLineBox::keepToLimit);
    connect(document(), &QTextDocument::contentsChanged, this, &MultiLineBox::tellChange);
}

QString MultiLineBox::text() const {
    return TypedText(this);
}

QString TypedText(const QPlainTextEdit* box) {
    // The document's own text: blocks end in paragraph separators, Shift+Enter's line breaks are line separators.
    QString text = box->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

void MultiLineBox::tellChange() {
    if (m_keeping)
        return; // told once the change is held to the limit
    const QString held = text();
    if (held == m_toldText)
        return;
    m_toldText = held;
    emit plainTextChanged();
}

QString MultiLineBox::fitting(const QString& brought, int alsoReplaced) const {
    const QString held = text();
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = qBound(start, cursor.selectionEnd() + qMax(0, alsoReplaced), int(held.size()));
    // A text brought in place of all the box holds takes the limit, also where a longer text was set.
    const qsizetype most = start == 0 && end == held.size() ? qsizetype(m_limit) : room();
    return WhatFits(held.left(start), MultiLineText(brought), held.mid(end), most, m_places);
}

void MultiLineBox::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (breaksLine(event)) {
        if (fitting(QStringLiteral("\n")).isEmpty()) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (!typesText(event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const QString kept = fitting(typed);
    if (kept == typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (kept.isEmpty())
        return;
    QKeyEvent fitted(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                     event->nativeVirtualKey(), event->nativeModifiers(), kept, event->isAutoRepeat(),
                     quint16(event->count()));
    QPlainTextEdit::keyPressEvent(&fitted);
}

void MultiLineBox::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (isReadOnly() || committed.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString kept = fitting(committed, event->replacementLength());
    if (kept == committed) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    if (!kept.isEmpty())
        fitted.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
    event->accept();
}

void MultiLineBox::insertFromMimeData(const QMimeData* source) {
    const QString text = source ? source->text() : QString();
    if (isReadOnly() || text.isEmpty()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString kept = fitting(text);
    if (kept.isEmpty())
        return;
    QMimeData plain;
    plain.setText(kept);
    QPlainTextEdit::insertFromMimeData(&plain);
}

void MultiLineBox::keepToLimit() {
    if (m_keeping)
        return;
    const QString held = text();
    // A text the program set (setPlainText and clear() keep no undo step while they change the text) is held whole,
    // and the box takes changes up to what it takes.
    if (!document()->isUndoRedoEnabled()) {
        m_given = m_places(held);
        return;
    }
    if (m_places(held) <= room())
        return;
    const int from = qBound(0, m_changeFrom, int(held.size()));
    const int added = qBound(0, m_changeAdded, int(held.size()) - from);
    // A change that came by a way the box does not see brought more than fits: what fits of it is kept.
    const QScopedValueRollback<bool> keeping(m_keeping, true);
    const QString fits = WhatFits(held.left(from), held.mid(from, added), held.mid(from + added), room(), m_places);
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(from + added, QTextCursor::KeepAnchor);
    cursor.insertText(fits);
    cursor.endEditBlock();
}
