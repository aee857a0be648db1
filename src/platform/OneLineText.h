#pragma once

#include <QString>
#include <QValidator>

// The rule for every one-line field (a text box, the text of an editable combo box) and for the stores that write
// and compare what such a field held: a text pasted from a spreadsheet cell or a document keeps to one line.
// Line breaks (CR LF, CR or LF) at the end of the text are dropped; every other line break and every tab becomes one
// blank. "AB-100\r\n" reads "AB-100", "A\tB" reads "A B", "A\r\nB" reads "A B". Any other text is left as it is.
QString OneLineText(const QString& text);

// Holds a text box to the rule as its text changes, before the box reports the change: a text pasted, dropped or
// set into the box is taken as one line. The part before the cursor and the part after it are each taken by the rule,
// so that a text pasted into the middle of the box loses the line break it ends with. One validator serves any
// number of boxes.
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
