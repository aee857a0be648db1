#pragma once

#include <QPlainTextEdit>

// A multi-line text box with a limit (a key's description of 250 characters, the key policy of 1000, a system's
// notes of 250), counted in the places (UTF-16 units, as QString counts them) of its plain text as every field width
// of the program is, a line break one place. It takes text by the same rule as a one-line box with a limit
// (BoxLimit.h), on every way text comes in: a typed key or Enter, Ctrl+V, Shift+Insert, the Paste of its context menu,
// a middle click, a drop, an input method's commit.
// - What a change brings keeps its line breaks and tabs; other control characters and halves of characters are left
//   out (MultiLineText).
// - What it brings beyond the room the box has left (the limit, less what the box holds outside the selection the
//   change replaces) is composed and cut at the end of a whole character (WhatFits). What the box held is never
//   pushed out: text pasted at the start of a full box is refused, and the box keeps its end.
// - A change that brings nothing that fits (a key typed into a full box) is refused: the box keeps its text and its
//   undo steps, and reports no change.
// A text the program sets (setPlainText) is shown as it is; only beyond the limit it is cut at the end of a whole
// character, as all of it is brought.
// plainTextChanged() tells that the text the box holds is another than before, once the change is held to the limit;
// an input method's uncommitted text or a refused change (a drop, a key on a full box) is no change.
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineBox(int limit, QWidget* parent = nullptr);

    int limit() const { return m_limit; }

signals:
    void plainTextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // What the box takes of `brought` in place of its selection and of `alsoReplaced` places after it.
    QString fitting(const QString& brought, int alsoReplaced = 0) const;
    int heldLength() const;
    void keepToLimit();
    void tellChange();

    int m_limit;
    int m_changeFrom = 0;  // where the document's last change starts
    int m_changeAdded = 0; // and how many places it brought
    bool m_keeping = false;
    QString m_toldText; // the text last told as changed
};
