#pragma once

#include "platform/BoxLimit.h"

#include <QPlainTextEdit>

// A multi-line text box with a limit (a key's description of 250 characters, the key policy of 1000, a system's
// notes of 250), counted as the box's store will hold the text: in the places (UTF-16 units, as QString counts them)
// of its text as every field width of the program is, a line break one place, unless the box is given the store's own
// count (a key's description stores each line break as CR LF, two places; the key policy is stored in pieces that end
// at whole characters). It takes text by the same rule as a one-line box with a limit (BoxLimit.h), on every way text
// comes in: a typed key or Enter, Ctrl+V, Shift+Insert, the Paste of its context menu, a middle click, a drop, an
// input method's commit.
// - What a change brings keeps its line breaks and tabs; other control characters and halves of characters are left
//   out (MultiLineText).
// - What it brings beyond the room the box has left (the limit, less what the box holds outside the selection the
//   change replaces) is composed and cut at the end of a whole character (WhatFits). What the box held is never
//   pushed out: text pasted at the start of a full box is refused, and the box keeps its end.
// - A change that brings nothing that fits (a key typed into a full box) is refused: the box keeps its text and its
//   undo steps, and reports no change.
// A text the program sets (setPlainText) is shown whole, also beyond the limit (an older file's longer text): the box
// then takes changes up to what that text took (a text brought in place of all of it, up to the limit), and never
// cuts what it holds.
// plainTextChanged() tells that the text the box holds is another than before, once the change is held to the limit;
// an input method's uncommitted text or a refused change (a drop, a key on a full box) is no change.
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineBox(int limit, QWidget* parent = nullptr);
    MultiLineBox(int limit, StoredPlaces places, QWidget* parent = nullptr);

    int limit() const { return m_limit; }
    // The text the box holds as it was typed: each line break one LF, a no-break space kept (toPlainText() gives it
    // as a blank).
    QString text() const;

signals:
    void plainTextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // What the box takes of `brought` in place of its selection and of `alsoReplaced` places after it.
    QString fitting(const QString& brought, int alsoReplaced = 0) const;
    // The most places the box holds: its limit, or what a longer text the program set took.
    qsizetype room() const { return qMax(qsizetype(m_limit), m_given); }
    void keepToLimit();
    void tellChange();

    int m_limit;
    StoredPlaces m_places;
    qsizetype m_given = 0; // the places of the text last set whole
    int m_changeFrom = 0;  // where the document's last change starts
    int m_changeAdded = 0; // and how many places it brought
    bool m_keeping = false;
    QString m_toldText; // the text last told as changed
};

// The text a multi-line box holds as it was typed (MultiLineBox::text()), for any QPlainTextEdit.
QString TypedText(const QPlainTextEdit* box);
