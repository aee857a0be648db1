#pragma once

#include <QObject>
#include <QPointer>

class QValidator;
class QWidget;

// The keyboard habits of the program's forms, for every window at once: Enter (or Return) in a text box or a combo box
// moves the focus to the next field of the window, Enter on a focused push button presses it, and a text box selects
// its whole text when it gets the focus: from the keyboard, from the program, or from a mouse click (once the click is
// over, so that typing replaces the text; a click into a box that has the focus already places the cursor, and text
// dragged over with the mouse stays selected as dragged). Every text box (and the text of an editable combo box) keeps
// its text to one line by OneLineText: a text pasted from a spreadsheet cell loses the line break it ends with. A box
// with a limit has the one-line rule of its own, with the limit (BoxLimit.h); the others share one. Every label of
// the program's windows shows its text as plain text (KeepLabelPlain).
// Multi-line text is left alone. The copy key in a list copies its current line as the user reads it (CopyListLine).
class FieldNavigation : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application (once; later calls return the same filter).
    static FieldNavigation* install();
    static void uninstall();

    // A field whose window acts on Enter itself (a password box that logs on, a button whose Enter differs from its
    // click): the filter leaves Enter to it.
    static void keepEnter(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    void clickEnded(QObject* watched);

    QPointer<QWidget> m_clickedInto; // the field a mouse press has just given the focus to
    QValidator* m_oneLine = nullptr; // the one-line rule, shared by every text box
};
