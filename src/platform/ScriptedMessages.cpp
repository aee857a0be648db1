/*
 * Answers the program's dialogs for a test: the builder calls queue replies, and each dialog takes
 * the first queued reply through next(), which also records the dialog in shown(). A reply that
 * does not fit the dialog is still used up, logged by mismatch(), and the dialog takes its
 * fallback answer. An empty queue gives that fallback with no mismatch. opensRealDialog() only
 * consumes a real() reply that heads the queue, and records the dialog itself.
 */
#include "platform/ScriptedMessages.h"

#include <QPrinter>

namespace {

// Whether the button set includes the answer's button: YesNoCancel accepts Cancel, Yes or No, that
// is anything but Ok. A value outside the switch offers nothing.
bool offers(Messages::Buttons buttons, Messages::Answer answer) {
    switch (buttons) {
    case Messages::Buttons::Ok:
        return answer == Messages::Answer::Ok;
    case Messages::Buttons::OkCancel:
        return answer == Messages::Answer::Ok || answer == Messages::Answer::Cancel;
    case Messages::Buttons::YesNo:
        return answer == Messages::Answer::Yes || answer == Messages::Answer::No;
    case Messages::Buttons::YesNoCancel:
        return answer != Messages::Answer::Ok;
    }
    return false;
}

QString answerName(Messages::Answer answer) {
    switch (answer) {
    case Messages::Answer::Ok:
        return QStringLiteral("Ok");
    case Messages::Answer::Cancel:
        return QStringLiteral("Cancel");
    case Messages::Answer::Yes:
        return QStringLiteral("Yes");
    case Messages::Answer::No:
        return QStringLiteral("No");
    }
    return QString();
}

} // namespace

// Remembers the responder in place and then replaces it. Nested scripts hand control back in turn
// when they end in the reverse order they began.
ScriptedMessages::ScriptedMessages() : m_previous(Messages::responder()) {
    Messages::setResponder(this);
}

ScriptedMessages::~ScriptedMessages() {
    Messages::setResponder(m_previous);
}

ScriptedMessages& ScriptedMessages::answer(Messages::Answer answer) {
    Reply reply;
    // Cancel gets a kind of its own so that input, path and printer dialogs can treat it as
    // cancelling. A message box still matches it as its Cancel button.
    reply.kind = answer == Messages::Answer::Cancel ? Reply::Kind::Cancel : Reply::Kind::Answer;
    reply.answer = answer;
    m_script << reply;
    return *this;
}

ScriptedMessages& ScriptedMessages::text(const QString& text) {
    Reply reply;
    reply.kind = Reply::Kind::Text;
    reply.text = text;
    m_script << reply;
    return *this;
}

ScriptedMessages& ScriptedMessages::cancel() {
    return answer(Messages::Answer::Cancel);
}

ScriptedMessages& ScriptedMessages::printer(int fromPage, int toPage, int copies) {
    Reply reply;
    reply.kind = Reply::Kind::Printer;
    reply.fromPage = fromPage;
    reply.toPage = toPage;
    reply.copies = copies;
    m_script << reply;
    return *this;
}

ScriptedMessages& ScriptedMessages::printToFile(const QString& path, int copies) {
    // Pages 0 to 0 mean all pages. The path set on the reply just queued makes printer() switch to
    // PDF output.
    printer(0, 0, copies);
    m_script.last().file = path;
    return *this;
}

ScriptedMessages& ScriptedMessages::real() {
    Reply reply;
    reply.kind = Reply::Kind::Real;
    m_script << reply;
    return *this;
}

QStringList ScriptedMessages::texts() const {
    QStringList list;
    for (const ShownDialog& shown : m_shown) {
        if (shown.kind == ShownDialog::Kind::Message || shown.kind == ShownDialog::Kind::Input)
            list << shown.text;
    }
    return list;
}

bool ScriptedMessages::next(const ShownDialog& shown, Reply& reply) {
    // The dialog is recorded before the script is checked, so shown() lists it even after the
    // script has run out.
    m_shown << shown;
    if (m_script.isEmpty())
        return false;
    reply = m_script.takeFirst();
    return true;
}

void ScriptedMessages::mismatch(const ShownDialog& shown, const Reply& reply) {
    QString given;
    switch (reply.kind) {
    case Reply::Kind::Answer:
    case Reply::Kind::Cancel:
        given = answerName(reply.answer);
        break;
    case Reply::Kind::Text:
        given = QStringLiteral("text \"%1\"").arg(reply.text);
        break;
    case Reply::Kind::Printer:
        given = QStringLiteral("printer choice");
        break;
    case Reply::Kind::Real:
        given = QStringLiteral("the real dialog");
        break;
    }
    const QString line = QStringLiteral("%1 does not answer \"%2\" (%3)").arg(given, shown.text, shown.title);
    qWarning("Scripted reply: %s", qPrintable(line));
    m_mismatches << line;
}

bool ScriptedMessages::opensRealDialog(const ShownDialog& shown) {
    // Consumes a reply only when real() heads the script and the dialog is a message or input box;
    // otherwise the script is left untouched and false is returned.
    if (m_script.isEmpty() || m_script.first().kind != Reply::Kind::Real ||
        (shown.kind != ShownDialog::Kind::Message && shown.kind != ShownDialog::Kind::Input))
        return false;
    m_script.removeFirst();
    m_shown << shown;
    return true;
}

Messages::Answer ScriptedMessages::message(const ShownDialog& shown) {
    Reply reply;
    if (!next(shown, reply))
        return shown.defaultAnswer;
    // Answer and Cancel replies both carry a button, which is returned only if the box shows that
    // button.
    if ((reply.kind == Reply::Kind::Answer || reply.kind == Reply::Kind::Cancel) && offers(shown.buttons, reply.answer))
        return reply.answer;
    mismatch(shown, reply);
    return shown.defaultAnswer;
}

QString ScriptedMessages::input(const ShownDialog& shown, bool& accepted) {
    // The dialog stays accepted unless a Cancel reply comes, including when the script is used up
    // or the reply mismatches.
    accepted = true;
    Reply reply;
    if (!next(shown, reply))
        return shown.proposed;
    switch (reply.kind) {
    case Reply::Kind::Text:
        return reply.text;
    case Reply::Kind::Cancel:
        accepted = false;
        return QString();
    case Reply::Kind::Answer:
        // An Ok answer accepts the proposed text unchanged; any other button is a mismatch.
        if (reply.answer == Messages::Answer::Ok)
            return shown.proposed;
        break;
    case Reply::Kind::Printer:
    case Reply::Kind::Real:
        break;
    }
    mismatch(shown, reply);
    return shown.proposed;
}

QString ScriptedMessages::path(const ShownDialog& shown) {
    Reply reply;
    if (!next(shown, reply))
        return QString();
    if (reply.kind == Reply::Kind::Text)
        return reply.text;
    // Cancel gives empty text quietly; any other reply that is not text is a mismatch, which also
    // gives empty text.
    if (reply.kind != Reply::Kind::Cancel)
        mismatch(shown, reply);
    return QString();
}

bool ScriptedMessages::printer(const ShownDialog& shown, QPrinter& printer) {
    Reply reply;
    if (!next(shown, reply))
        return true;
    switch (reply.kind) {
    case Reply::Kind::Printer:
        // A range needs a first page of at least 1 and a last page not before it. printer(2, 5)
        // prints pages 2 to 5, while printer(3, 1) or the default 0, 0 prints all pages.
        if (reply.fromPage > 0 && reply.toPage >= reply.fromPage) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(reply.fromPage, reply.toPage);
        } else {
            printer.setPrintRange(QPrinter::AllPages);
            printer.setFromTo(0, 0);
        }
        // The copy count applies either way. A file name from printToFile sends the output to that
        // PDF file.
        printer.setCopyCount(reply.copies);
        if (!reply.file.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(reply.file);
        }
        return true;
    case Reply::Kind::Cancel:
        return false;
    case Reply::Kind::Answer:
        if (reply.answer == Messages::Answer::Ok)
            return true;
        break;
    case Reply::Kind::Text:
    case Reply::Kind::Real:
        break;
    }
    mismatch(shown, reply);
    // A mismatching reply still accepts the dialog as it stands, the same as an empty script.
    return true;
}
