#pragma once

#include "platform/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the program's dialogs in turn from a script and records every dialog shown, so a test can assert the exact
// message. Installed for its lifetime (the previous responder comes back when it ends); no real dialog opens meanwhile
// but the boxes the script lets open for real (real()).
// With the script used up, a message box answers its default (first) button, an input box its proposed answer, a
// printer dialog is accepted as it stands, and a file or folder dialog is cancelled.
class ScriptedMessages : public MessageResponder {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // The script, one reply per dialog in the order they are shown.
    ScriptedMessages& answer(Messages::Answer answer); // a message box's button; Ok/Cancel also close the others
    ScriptedMessages& text(const QString& text);       // an input box's text, or a file or folder dialog's choice
    ScriptedMessages& cancel();                        // the Cancel button of any dialog
    ScriptedMessages& printer(int fromPage = 0, int toPage = 0, int copies = 1); // a printer dialog accepted so
    // A printer dialog accepted with printing into the PDF file `path` chosen (and agreed to replace it).
    ScriptedMessages& printToFile(const QString& path, int copies = 1);
    // A message or input box opened for real (recorded as shown): the test answers the real box itself.
    ScriptedMessages& real();

    const QList<ShownDialog>& shown() const { return m_shown; }
    ShownDialog last() const { return m_shown.isEmpty() ? ShownDialog() : m_shown.last(); }
    // The texts of the message boxes and input boxes shown, in order.
    QStringList texts() const;
    void clearShown() { m_shown.clear(); }
    // Replies not used yet.
    int pending() const { return int(m_script.size()); }
    // Replies that did not fit the dialog they met (an input text for a message box, Yes for an OK box ...); each is
    // used up and the dialog took its default answer.
    const QStringList& mismatches() const { return m_mismatches; }

    bool opensRealDialog(const ShownDialog& shown) override;
    Messages::Answer message(const ShownDialog& shown) override;
    QString input(const ShownDialog& shown, bool& accepted) override;
    QString path(const ShownDialog& shown) override;
    bool printer(const ShownDialog& shown, QPrinter& printer) override;

private:
    struct Reply {
        enum class Kind { Answer, Text, Cancel, Printer, Real };
        Kind kind = Kind::Answer;
        Messages::Answer answer = Messages::Answer::Ok;
        QString text;
        int fromPage = 0;
        int toPage = 0;
        int copies = 1;
        QString file; // a printer dialog: the PDF file chosen
    };

    bool next(const ShownDialog& shown, Reply& reply);
    void mismatch(const ShownDialog& shown, const Reply& reply);

    MessageResponder* m_previous = nullptr;
    QList<Reply> m_script;
    QList<ShownDialog> m_shown;
    QStringList m_mismatches;
};
