#pragma once

#include "platform/OneLineText.h"

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;

// The most places a one-line box takes (a key ID's 12, a hardware type's 50), counted in the places of a QString as
// every field width of the program is.
//
// The limit is held by the box's one-line rule (its validator), which the box consults on every change of its text,
// whatever brought it: a typed key, Ctrl+V, the Paste of the box's context menu, a drop, an input method, undo and
// redo, a text the program sets. A change that brings more than the room the box has left keeps what fits of it
// (WhatFits), composed and cut at the end of a whole character: never a flag's first regional letter, part of a
// family, an emoji without its skin tone or a letter without its accent. A change that brings nothing that fits (a key
// typed into a full box) is refused, and the box keeps its text and its undo steps. The box's own maxLength is left
// unset: it would cut through a character before the rule saw the text.
void SetBoxLimit(QLineEdit* box, int limit);
// The same for the text of an editable combo box.
void SetBoxLimit(QComboBox* box, int limit);

// What a box takes of a text brought into it (typed, pasted, dropped, committed by an input method) after the text
// `before`, where `room` places are left: all of it when it fits; otherwise the text composed first (Unicode's NFC: a
// letter pasted with its separate accent takes one place, as the letter typed does), and of that the whole
// characters that fit (LeftWhole), read with what stands before them (a regional letter brought after a lone one
// makes a flag with it). "ABCDEFGHIJK" and an "e" with its accent apart, brought into an empty box of 12, is
// "ABCDEFGHIJK" followed by the composed letter. Nothing, when not even the first character fits.
QString WhatFits(const QString& before, const QString& brought, qsizetype room);

// How many places a text takes as its store holds it: a key's description stores each line break as CR LF (two
// places), the key policy is stored in pieces that each end at a whole character.
using StoredPlaces = std::function<qsizetype(const QString& text)>;

// The same rule for a box whose store counts a text its own way: what the box takes of `brought` between the texts
// `before` and `after`, so that the whole text takes at most `limit` places as `places` counts them (which grow with
// the text). All of it when it fits; otherwise the text composed first, and of that the longest run of whole
// characters, read with what stands before them, that fits. Nothing, when not even the first character fits.
QString WhatFits(const QString& before, const QString& brought, const QString& after, qsizetype limit,
                 const StoredPlaces& places);

// The limit SetBoxLimit gave the box, or the box's maxLength when it has none.
int BoxLimit(const QLineEdit* box);

// The one-line rule of one box with its limit (see above). It remembers the text the box holds, so that it can tell
// what a change brought.
class BoxLimitValidator : public OneLineValidator {
    Q_OBJECT
public:
    BoxLimitValidator(QLineEdit* box, int limit);
    int limit() const { return m_limit; }
    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* m_box;
    int m_limit;
    mutable QString m_held; // the text the box holds before the change being checked
};
