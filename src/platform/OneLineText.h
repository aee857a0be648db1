#pragma once

#include "platform/NameForm.h"

#include <QString>
#include <QValidator>

// The rule for every one-line field (a text box, the text of an editable combo box) and for the stores that write
// and compare what such a field held: a text pasted from a spreadsheet cell or a document keeps to one line and to
// whole characters.
// Tabs and line breaks (CR LF, CR, LF, and the other line and paragraph separators) at either end of the text are
// dropped; every other line break and every tab becomes one blank. Other control characters and halves of characters
// (WholeCharacters.h) are left out. "AB-100\r\n" reads "AB-100", "\tD-102" reads "D-102", "A\tB" reads "A B",
// "A\r\nB" reads "A B". Blanks are kept where they are: a key ID typed with a leading blank keeps it.
QString OneLineText(const QString& text);

// The rule for every multi-line box (a key's description, the key policy, a system's notes): what is pasted, dropped,
// typed or committed by an input method keeps its line breaks and tabs, each line break as the box holds it: CR LF,
// CR and the other line and paragraph separators each become one LF. Other control characters and halves of
// characters are left out, as in a one-line box. "Front\r\ndoor" reads "Front\ndoor"; "A\0B\aC\x1B" reads "ABC".
QString MultiLineText(const QString& text);

// A name as it is stored and compared (a key ID, a door label, a department, a hardware type, a key user ID, a
// program user's name, a map's name, a system's name): the one-line text in its name form (NameForm), without white
// space at its ends. "\tD-102 " reads "D-102"; "D-102" with a zero-width space before it reads "D-102".
QString OneLineName(const QString& text);

// Holds a text box to the rule as its text changes, before the box reports the change: a text pasted, dropped or
// set into the box is taken as one line. The part before the cursor and the part after it are each taken by the rule,
// so that a text pasted into the middle of the box loses the line break it ends with. Half a character
// (WholeCharacters.h) is left out. One validator serves any number of boxes; a box with a limit has its own
// (BoxLimit.h).
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
