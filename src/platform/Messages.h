#pragma once

#include <QString>
#include <functional>

class QPrinter;
class MessageResponder;

// Every message box, input box, file dialog and printer dialog of the program goes through these functions. While a
// responder is installed (tests, see ScriptedMessages) no dialog opens: the responder answers and records (or lets a
// message or input box open for real, for a test that answers the real box itself). A message
// box and an input box show their text and title as plain text: a message that quotes a stored or typed name shows
// the name as it is, markup and all.
class Messages {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Question, Exclamation, Critical };
    enum class Answer { Ok, Cancel, Yes, No };

    // The title a message or input box shows when the caller gives none: the application title. Set once at start-up.
    static void setTitleProvider(std::function<QString()> provider);
    // The title used for `title`: itself, or the application title when it is empty.
    static QString resolveTitle(const QString& title);

    // A modal message box; returns the button pressed. Closing the box with Escape answers Cancel (or No when there
    // is no Cancel button). Enter presses the first button (Yes, or OK).
    static Answer show(const QString& text, const QString& title = QString(), Buttons buttons = Buttons::Ok,
                       Icon icon = Icon::None);
    // A Yes/No question whose Yes destroys data: No is the default button, so Enter keeps what is stored.
    static Answer askBeforeDeleting(const QString& text, const QString& title = QString(), Icon icon = Icon::None);
    // The answer Enter gives on a box with these buttons: `preferred` when the box offers it, else the first button.
    static Answer enterAnswer(Buttons buttons, Answer preferred);

    // An input box with a prompt and a proposed answer. Returns the text typed; an emptied box answers an empty,
    // non-null text. Cancel (the button, Escape or the close box) answers a null text (isNull()), and `accepted`
    // (when given) is false: a caller that records the answer checks either and records nothing.
    static QString input(const QString& prompt, const QString& title = QString(), const QString& proposed = QString(),
                         bool* accepted = nullptr);

    // The file-open dialog. `filter` is either the dialog form "Key Databases (*.cy2)" (several joined by ";;") or the
    // older "description|pattern|description|pattern" form. Returns the chosen path, or "" when cancelled: the caller
    // then keeps its old value.
    static QString openFile(const QString& title, const QString& filter, const QString& startFolder = QString());

    // The folder chooser. Returns the chosen folder, or "" when cancelled.
    static QString chooseFolder(const QString& title, const QString& startFolder = QString());

    // The printer dialog on `printer`; the choice (printer, page range, copies) is left in it. A page range is offered
    // when lastPage > 0: pages firstPage..lastPage, preset to that whole range. Returns whether it was accepted.
    static bool choosePrinter(QPrinter& printer, int firstPage = 0, int lastPage = 0);

    // The dialog filter for `filter` (see openFile). Patterns separated by ";" in the older form become one list, and
    // each pattern also matches its upper-case spelling, since files copied from other systems often carry one.
    static QString dialogFilter(const QString& filter);

    // The responder now answering in place of real dialogs (nullptr: real dialogs). Used by ScriptedMessages.
    static MessageResponder* responder();
    static void setResponder(MessageResponder* responder);

private:
    static Answer showMessage(const QString& text, const QString& title, Buttons buttons, Icon icon, Answer enter);
};

// What a dialog was asked to show; a responder receives it and answers.
struct ShownDialog {
    enum class Kind { Message, Input, OpenFile, Folder, Printer };
    Kind kind = Kind::Message;
    QString text; // the message text or the input box's prompt
    // How the text is shown: as plain text, whatever it holds (a name such as "Wing <B> 2" reads as typed).
    Qt::TextFormat textFormat = Qt::PlainText;
    QString title; // as shown: the application title when the caller gave none
    Messages::Buttons buttons = Messages::Buttons::Ok;
    Messages::Icon icon = Messages::Icon::None;
    QString proposed; // the input box's proposed answer, or a file dialog's start folder
    QString filter;   // the file dialog's filter as the caller gave it
    // The button Enter presses (a message box): its first button, or No on a question whose Yes destroys data.
    Messages::Answer defaultAnswer = Messages::Answer::Ok;
    int firstPage = 0;
    int lastPage = 0;
};

// Answers dialogs in place of the user.
class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    // Whether this message or input box opens for real, the responder only recording it (a test that answers the
    // real box itself); asked before message() or input().
    virtual bool opensRealDialog(const ShownDialog& shown) {
        Q_UNUSED(shown);
        return false;
    }
    virtual Messages::Answer message(const ShownDialog& shown) = 0;
    virtual QString input(const ShownDialog& shown, bool& accepted) = 0;
    // OpenFile and Folder; "" is a cancelled dialog.
    virtual QString path(const ShownDialog& shown) = 0;
    virtual bool printer(const ShownDialog& shown, QPrinter& printer) = 0;
};
