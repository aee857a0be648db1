#include "platform/MultiLineBox.h"

#include "platform/BoxLimit.h"
#include "platform/OneLineText.h"
#include "platform/WholeCharacters.h"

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

MultiLineBox::MultiLineBox(int limit, QWidget* parent) : QPlainTextEdit(parent), m_limit(qMax(0, limit)) {
    // A text the program sets or inserts, and any change that came in by a way the box does not see, is held to the
    // limit once the document has taken it.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        m_changeFrom = from;
        m_changeAdded = added;
    });
    connect(document(), &QTextDocument::contentsChanged, this, &MultiLineBox::keepToLimit);
    connect(document(), &QTextDocument::contentsChanged, this, &MultiLineBox::tellChange);
}

void MultiLineBox::tellChange() {
    if (m_keeping)
        return; // told once the change is held to the limit
    const QString text = toPlainText();
    if (text == m_toldText)
        return;
    m_toldText = text;
    emit plainTextChanged();
}

int MultiLineBox::heldLength() const {
    return document()->characterCount() - 1;
}

QString MultiLineBox::fitting(const QString& brought, int alsoReplaced) const {
    const QString text = MultiLineText(brought);
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int kept = heldLength() - (cursor.selectionEnd() - start) - qMax(0, alsoReplaced);
    return WhatFits(toPlainText().left(start), text, m_limit - kept);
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
    const int length = heldLength();
    if (m_keeping || length <= m_limit)
        return;
    const QScopedValueRollback<bool> keeping(m_keeping, true);
    const QString text = toPlainText();
    const int from = qBound(0, m_changeFrom, length);
    const int added = qBound(0, m_changeAdded, length - from);
    const QString fits = WhatFits(text.left(from), text.mid(from, added), m_limit - (length - added));
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(from + added, QTextCursor::KeepAnchor);
    cursor.insertText(fits);
    if (heldLength() > m_limit) { // the box held more than its limit already
        cursor.setPosition(int(LeftWhole(toPlainText(), m_limit).size()));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}
