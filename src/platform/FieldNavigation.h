#pragma once

#include <QObject>

class QWidget;

// The keyboard habits of the program's forms, for every window at once: Enter (or Return) in a text box or a combo box
// moves the focus to the next field of the window, Enter on a focused push button presses it, and a text box selects
// its whole text when it gets the focus from the keyboard or the program. Multi-line text is left alone.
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
};
