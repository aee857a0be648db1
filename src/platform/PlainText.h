#pragma once

#include <QString>

class QObject;

// Stored and typed text (a system's name, a door's label, a description, the company's name) is shown as the text it
// is: "Wing <B> 2" reads "Wing <B> 2", never "Wing 2" with the 2 in bold. Qt takes any text that looks like HTML as
// HTML where a widget's text format is left to it (message boxes, labels, tooltips) and "[*]" in a window title as
// the place of its changed mark; these helpers keep such text plain.
//
// Every message box and input box shows its text as plain text (Messages). The labels of the program's windows do too:
// a label whose format was left to Qt is set to plain text as it is polished (FieldNavigation sees every label then),
// so no window decides it label by label. Labels of Qt's own dialogs and tooltips are left as they are.
void KeepLabelPlain(QObject* label);

// A tooltip that shows `text` as it is. A text Qt would take as HTML (Qt::mightBeRichText) is given as HTML with the
// text escaped, its blanks and line breaks kept, its lines wrapped at blanks only (never inside "<b>Z9</b>"); any other
// text is returned as it is.
QString PlainToolTip(const QString& text);

// A window title that shows `text` as it is: "[*]" in the text stays, instead of marking where a changed window
// shows its star.
QString PlainTitle(const QString& text);
