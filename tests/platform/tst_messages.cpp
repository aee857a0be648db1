/*
 * Drives the Messages calls through two test helpers. ScriptedMessages answers each box from a
 * queue of replies and records every box it is asked about. RealDialogAnswers lets real dialogs
 * open and presses keys or clicks buttons on them. init installs a title provider and cleanup
 * removes it, so a box shown with an empty title records the provider's text. The tests check the
 * answers returned, the recorded ShownDialog fields (kind, title, buttons, icon, default answer,
 * text format), replies that do not fit their box, nested responder guards, a box with no
 * responder, and how dialogFilter rewrites pipe-separated filters.
 */
#include "fixtures/RealDialogAnswers.h"
#include "platform/Messages.h"
#include "platform/ScriptedMessages.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

// Registered so that QTest::addColumn and QFETCH can carry these enum types as data columns; the
// _data functions below need all three.
Q_DECLARE_METATYPE(Messages::Buttons)
Q_DECLARE_METATYPE(Messages::Answer)
Q_DECLARE_METATYPE(Qt::Key)

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    // Every test starts with this fixed provider, so a box shown with an empty title records this
    // string; a test that needs a changing title installs its own.
    void init() {
        Messages::setTitleProvider([] { return QStringLiteral("Keyloom II for Acme Locks"); });
    }
    // Cleared after every test, so a provider that captures a local by reference, as
    // emptyTitleIsTheApplicationTitleOfTheMoment does, is never called once that local is gone.
    void cleanup() { Messages::setTitleProvider(nullptr); }

    // Scripted answers are used in the order the boxes are shown. The third box comes when the
    // script is empty and still answers Ok, its default.
    void answersInTurnAndRecordsEveryBox() {
        ScriptedMessages script;
        // answer returns the script, so replies are queued in a chain; this queues two replies for
        // three boxes.
        script.answer(Messages::Answer::No).answer(Messages::Answer::Cancel);

        QCOMPARE(Messages::show(QStringLiteral("Are you sure you want to delete Smith?"), QString(),
                                Messages::Buttons::YesNo),
                 Messages::Answer::No);
        QCOMPARE(Messages::show(QStringLiteral(" This Key is a Master Level Key!"), QString(),
                                Messages::Buttons::OkCancel, Messages::Icon::Exclamation),
                 Messages::Answer::Cancel);
        QCOMPARE(
            Messages::show(QStringLiteral("Check Printer Connection and retry."), QStringLiteral("Printer Not Found")),
            Messages::Answer::Ok);

        // The unscripted third box is recorded too, so shown() counts boxes, not replies.
        QCOMPARE(script.shown().size(), 3);
        QCOMPARE(script.texts(), QStringList({QStringLiteral("Are you sure you want to delete Smith?"),
                                              QStringLiteral(" This Key is a Master Level Key!"),
                                              QStringLiteral("Check Printer Connection and retry.")}));
        // Taken by reference into the list shown() returns; nothing is shown while it is in use.
        const ShownDialog& second = script.shown().at(1);
        QCOMPARE(second.title, QStringLiteral("Keyloom II for Acme Locks"));
        QCOMPARE(second.buttons, Messages::Buttons::OkCancel);
        QCOMPARE(second.icon, Messages::Icon::Exclamation);
        // An explicit title is recorded as given, in place of the provider's text.
        QCOMPARE(script.last().title, QStringLiteral("Printer Not Found"));
        // Both queued replies were used and each fitted its box, so nothing is pending and no
        // mismatch is recorded.
        QCOMPARE(script.pending(), 0);
        QVERIFY(script.mismatches().isEmpty());
    }

    // The application title changes while the program runs (the company name is entered on the first run), so
    // it is asked for every box, not kept from the first.
    // A message or an input box that quotes a stored name shows the name as it is, not as markup.
    void boxesShowTheirTextAsPlainText() {
        // A No for the deletion question and a text for the input box; the markup in both texts
        // must reach the record unchanged and marked as plain text.
        ScriptedMessages script;
        script.answer(Messages::Answer::No).text(QStringLiteral("East"));
        Messages::askBeforeDeleting(QStringLiteral("Are you sure you want to delete Wing <B> 2?"));
        Messages::input(QStringLiteral("New name for <h1>Campus</h1>"));
        QCOMPARE(script.shown().size(), 2);
        // Checks every recorded box, the message box and the input box alike.
        for (const ShownDialog& shown : script.shown())
            QCOMPARE(shown.textFormat, Qt::PlainText);
        QCOMPARE(script.texts(), (QStringList{QStringLiteral("Are you sure you want to delete Wing <B> 2?"),
                                              QStringLiteral("New name for <h1>Campus</h1>")}));
    }

    // The provider captures company by reference, so changing it between the two boxes shows that
    // the title is asked for again for each box.
    void emptyTitleIsTheApplicationTitleOfTheMoment() {
        QString company = QStringLiteral("Keyloom II for ");
        Messages::setTitleProvider([&company] { return company; });
        ScriptedMessages script;
        Messages::show(QStringLiteral("first"));
        company = QStringLiteral("Keyloom II for Acme Locks");
        Messages::show(QStringLiteral("second"));
        // The first box keeps the title it had when it was shown; the later change does not
        // rewrite it.
        QCOMPARE(script.shown().at(0).title, QStringLiteral("Keyloom II for "));
        QCOMPARE(script.shown().at(1).title, QStringLiteral("Keyloom II for Acme Locks"));
    }

    // An unscripted box takes the first button of its set: Ok for the OK and OK/Cancel boxes, Yes
    // for the Yes/No and Yes/No/Cancel boxes.
    void unscriptedBoxTakesItsDefaultButton_data() {
        QTest::addColumn<Messages::Buttons>("buttons");
        QTest::addColumn<Messages::Answer>("answer");
        QTest::newRow("OK") << Messages::Buttons::Ok << Messages::Answer::Ok;
        QTest::newRow("OK/Cancel") << Messages::Buttons::OkCancel << Messages::Answer::Ok;
        QTest::newRow("Yes/No") << Messages::Buttons::YesNo << Messages::Answer::Yes;
        QTest::newRow("Yes/No/Cancel") << Messages::Buttons::YesNoCancel << Messages::Answer::Yes;
    }
    // With nothing scripted, show returns the default answer, and the record stores that same
    // answer as defaultAnswer.
    void unscriptedBoxTakesItsDefaultButton() {
        QFETCH(Messages::Buttons, buttons);
        QFETCH(Messages::Answer, answer);
        ScriptedMessages script;
        QCOMPARE(Messages::show(QStringLiteral("question"), QString(), buttons), answer);
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.last().buttons, buttons);
        QCOMPARE(script.last().defaultAnswer, answer);
    }

    // A question whose Yes destroys data: Enter (and an unscripted box) answers No; a scripted Yes still deletes.
    void deletingQuestionDefaultsToNo() {
        // With an empty script the deletion question falls back to its default, so it returns No.
        ScriptedMessages script;
        QCOMPARE(Messages::askBeforeDeleting(QStringLiteral("Delete Map and all References?")), Messages::Answer::No);
        QCOMPARE(script.last().buttons, Messages::Buttons::YesNo);
        QCOMPARE(script.last().defaultAnswer, Messages::Answer::No);
        // A scripted Yes overrides that default, so the second call returns Yes.
        script.answer(Messages::Answer::Yes);
        QCOMPARE(Messages::askBeforeDeleting(QStringLiteral("Delete Map and all References?")), Messages::Answer::Yes);
    }

    // The real box of a question whose Yes deletes: No is its default and its escape button and has the focus, so
    // Enter and Escape both keep what is stored; a click on Yes still deletes.
    void realDeleteQuestionAnswersNo_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Enter") << Qt::Key_Return;
        QTest::newRow("keypad Enter") << Qt::Key_Enter;
        QTest::newRow("Escape") << Qt::Key_Escape;
    }
    // Each row gives a different key for the first box. The steps queued on user are used one per
    // box, in the order given: the key answers the first question and the click on Yes answers the
    // second.
    void realDeleteQuestionAnswersNo() {
        QFETCH(Qt::Key, key);
        ScriptedMessages script;
        RealDialogAnswers user(script);
        // The click on Yes is there to show that the No default does not block a deliberate Yes.
        user.press(key).click(QMessageBox::Yes);
        QCOMPARE(Messages::askBeforeDeleting(QStringLiteral("Are you sure you want to delete D1?")),
                 Messages::Answer::No);
        QCOMPARE(Messages::askBeforeDeleting(QStringLiteral("Are you sure you want to delete D1?")),
                 Messages::Answer::Yes);
        // seen holds one entry per real box shown. unanswered must stay 0.
        QCOMPARE(user.seen.size(), 2);
        QCOMPARE(user.unanswered, 0);
        // The buttons are recorded by their text, so "No" below is the button's label.
        const RealDialogAnswers::Seen& box = user.seen.first();
        QVERIFY(box.messageBox);
        QCOMPARE(box.defaultButton, QStringLiteral("No"));
        QCOMPARE(box.escapeButton, QStringLiteral("No"));
        QCOMPARE(box.focused, QStringLiteral("No"));
        // The question passes no title, so the real box shows the provider's text installed in
        // init.
        QCOMPARE(box.title, QStringLiteral("Keyloom II for Acme Locks"));
    }

    // Every other box: Enter gives the answer the scripted responder gives an unscripted box (the one a test relies
    // on), and Escape answers Cancel, or No on a Yes/No box, or OK on an OK box.
    void realBoxAnswersAsTheResponderSays_data() {
        QTest::addColumn<Messages::Buttons>("buttons");
        QTest::addColumn<Messages::Answer>("escape");
        QTest::newRow("OK") << Messages::Buttons::Ok << Messages::Answer::Ok;
        QTest::newRow("OK/Cancel") << Messages::Buttons::OkCancel << Messages::Answer::Cancel;
        QTest::newRow("Yes/No") << Messages::Buttons::YesNo << Messages::Answer::No;
        QTest::newRow("Yes/No/Cancel") << Messages::Buttons::YesNoCancel << Messages::Answer::Cancel;
    }
    // The Enter answer is not written out here. A throwaway ScriptedMessages in its own scope
    // gives the unscripted default for these buttons, and the real box must return that same
    // answer when Return is pressed.
    void realBoxAnswersAsTheResponderSays() {
        QFETCH(Messages::Buttons, buttons);
        QFETCH(Messages::Answer, escape);
        // Only a starting value; the scoped call below overwrites it before it is compared.
        Messages::Answer enter = Messages::Answer::Ok;
        {
            ScriptedMessages script;
            // Unscripted, so this returns the default answer for the row's buttons.
            enter = Messages::show(QStringLiteral("question"), QString(), buttons);
        }
        // Created after the scoped guard is destroyed, so this guard alone is the responder for
        // the real boxes.
        ScriptedMessages script;
        RealDialogAnswers user(script);
        // Return answers the first box and Escape the second.
        user.press(Qt::Key_Return).press(Qt::Key_Escape);
        QCOMPARE(Messages::show(QStringLiteral("question"), QString(), buttons), enter);
        QCOMPARE(Messages::show(QStringLiteral("question"), QString(), buttons), escape);
        // No scripted replies were queued, so nothing is pending.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(user.seen.size(), 2);
        QCOMPARE(user.unanswered, 0);
    }

    // The real boxes show a message that quotes a stored name as it is: plain text, markup and all.
    void realBoxesShowPlainText() {
        // The same marked-up text goes to all three kinds of real box.
        const QString text = QStringLiteral("Are you sure you want to delete <b>x</b>?");
        ScriptedMessages script;
        RealDialogAnswers user(script);
        // Three Escapes, one for each box: the plain message, the deletion question and the input
        // box.
        user.press(Qt::Key_Escape).press(Qt::Key_Escape).press(Qt::Key_Escape);
        Messages::show(text, QStringLiteral("Title <i>y</i>"));
        Messages::askBeforeDeleting(text);
        // An input box with an empty title and a proposed text; Escape cancels it.
        Messages::input(text, QString(), QStringLiteral("Maps"));
        QCOMPARE(user.seen.size(), 3);
        for (const RealDialogAnswers::Seen& box : std::as_const(user.seen)) {
            QCOMPARE(box.text, text);
            QCOMPARE(box.textFormat, Qt::PlainText);
        }
        // The third box is the input dialog, which is recorded as not being a message box.
        QVERIFY(!user.seen.last().messageBox);
        // The title's markup is kept as given, like the text.
        QCOMPARE(user.seen.first().title, QStringLiteral("Title <i>y</i>"));
    }

    // The real input box: Cancel (the button or Escape) answers a null text and not accepted, whatever the box
    // held; OK on an emptied box answers an empty text that is not null, so a caller tells the two apart either way.
    void realInputBoxTellsCancelFromAnEmptyAnswer_data() {
        // step either names an action (the words cancel, escape or enter) or is the text to type.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("Cancel") << "cancel" << QString() << true;
        QTest::newRow("Escape") << "escape" << QString() << true;
        QTest::newRow("emptied, OK") << ""
                                     << "" << false;
        QTest::newRow("typed, OK") << "Floor 2"
                                   << "Floor 2" << false;
        QTest::newRow("proposed, Enter") << "enter"
                                         << "Maps" << false;
    }
    // Each row gives one step for the single input box and states the text and the accepted flag
    // it should produce.
    void realInputBoxTellsCancelFromAnEmptyAnswer() {
        QFETCH(QString, step);
        QFETCH(QString, answer);
        QFETCH(bool, cancelled);
        ScriptedMessages script;
        RealDialogAnswers user(script);
        // cancel clicks the Cancel button, escape and enter press keys, and any other step is
        // passed to type. This includes the empty step, which the "emptied, OK" row expects to
        // give an empty answer.
        if (step == QLatin1String("cancel"))
            user.clickCancel();
        else if (step == QLatin1String("escape"))
            user.press(Qt::Key_Escape);
        else if (step == QLatin1String("enter"))
            user.press(Qt::Key_Return);
        else
            user.type(step);
        // accepted starts as the opposite of what is expected, so the final check proves that
        // input wrote it and did not just leave it alone.
        bool accepted = cancelled;
        const QString given = Messages::input(QStringLiteral("Type the New Folder Name"),
                                              QStringLiteral("Create New Folder"), QStringLiteral("Maps"), &accepted);
        QCOMPARE(user.seen.size(), 1);
        QCOMPARE(user.unanswered, 0);
        // QCOMPARE with a null QString also matches an empty one, so the isNull check on the next
        // line is what tells a cancel from an emptied answer.
        QCOMPARE(given, answer);
        QCOMPARE(given.isNull(), cancelled);
        QCOMPARE(accepted, !cancelled);
        QCOMPARE(user.seen.first().title, QStringLiteral("Create New Folder"));
        // The input prompt counts among the texts, even though the box is not a message box.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Type the New Folder Name")});
    }

    // Three replies for three boxes. Yes does not fit an OK-only box and a text does not fit a
    // message box; each misfit is used up, warned about and recorded, and the box gets its default
    // (Ok, then Yes).
    void replyThatDoesNotFitIsReported() {
        ScriptedMessages script;
        script.answer(Messages::Answer::Yes).text(QStringLiteral("Maps")).answer(Messages::Answer::No);
        // One expected warning for each misfit. QtTest fails the test if a listed message does not
        // appear, and also if an unlisted warning does.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Scripted reply")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Scripted reply")));
        // Yes is no button of an OK box; a text answers no message box.
        QCOMPARE(Messages::show(QStringLiteral("File Not Found"), QStringLiteral("File Error")), Messages::Answer::Ok);
        QCOMPARE(Messages::show(QStringLiteral("Save?"), QString(), Messages::Buttons::YesNo), Messages::Answer::Yes);
        // Exactly the two misfits are recorded, and the first names the text of the box it failed
        // on.
        QCOMPARE(script.mismatches().size(), 2);
        QVERIFY(script.mismatches().at(0).contains(QStringLiteral("File Not Found")));
        // The replies after them still answer in turn.
        QCOMPARE(Messages::show(QStringLiteral("Save?"), QString(), Messages::Buttons::YesNo), Messages::Answer::No);
    }

    // Queues a typed text, a cancel, and text(QString()), which stands for an emptied field; the
    // checks below show it comes back empty but not null, unlike a cancel.
    void inputBox() {
        ScriptedMessages script;
        script.text(QStringLiteral("Floor 2")).cancel().text(QString());
        // Overwritten by each input call below.
        bool accepted = false;

        QCOMPARE(Messages::input(QStringLiteral("Type the New Folder Name"), QStringLiteral("Create New Folder"),
                                 QStringLiteral("Maps"), &accepted),
                 QStringLiteral("Floor 2"));
        // A scripted text counts as accepted.
        QVERIFY(accepted);
        // Cancelled: a null text, told apart from an emptied answer (empty, not null) either way.
        QString answer =
            Messages::input(QStringLiteral("Type the New Folder Name"), QString(), QStringLiteral("Maps"), &accepted);
        // Like the check below it, this matches null and empty alike, so isNull and accepted are
        // what tell this cancel from the next answer.
        QCOMPARE(answer, QString());
        QVERIFY(answer.isNull());
        QVERIFY(!accepted);
        // The emptied reply gives an empty, non-null string and accepted true.
        answer =
            Messages::input(QStringLiteral("Type the New Folder Name"), QString(), QStringLiteral("Maps"), &accepted);
        QCOMPARE(answer, QString());
        QVERIFY(!answer.isNull());
        QVERIFY(accepted);
        // Unscripted: OK on the proposed answer.
        QCOMPARE(
            Messages::input(QStringLiteral("Type the New Folder Name"), QString(), QStringLiteral("Maps"), &accepted),
            QStringLiteral("Maps"));
        // An unscripted input box accepts the proposed text.
        QVERIFY(accepted);

        // Copied, so the checks below do not depend on the list.
        const ShownDialog first = script.shown().at(0);
        QCOMPARE(first.kind, ShownDialog::Kind::Input);
        QCOMPARE(first.text, QStringLiteral("Type the New Folder Name"));
        // The first call passed an explicit title; the second passed none and so records the
        // provider's text.
        QCOMPARE(first.title, QStringLiteral("Create New Folder"));
        QCOMPARE(first.proposed, QStringLiteral("Maps"));
        QCOMPARE(script.shown().at(1).title, QStringLiteral("Keyloom II for Acme Locks"));
    }

    // One path and then a cancel. The folder dialog, the third dialog shown, has no reply left and
    // gets an empty string.
    void fileAndFolderDialogs() {
        ScriptedMessages script;
        script.text(QStringLiteral("/data/KeySystem.cy2")).cancel();
        // The filter is in the pipe form; the record keeps it exactly as given, not rewritten for
        // the dialog.
        const QString filter = QStringLiteral("Key Databases (*.cy2)|*.cy2");
        QCOMPARE(Messages::openFile(QStringLiteral("Open"), filter, QStringLiteral("/data")),
                 QStringLiteral("/data/KeySystem.cy2"));
        // A cancelled file dialog returns an empty string.
        QCOMPARE(Messages::openFile(QStringLiteral("Open"), filter), QString());
        // An unscripted folder dialog returns an empty string.
        QCOMPARE(Messages::chooseFolder(QStringLiteral("Select Default Map Folder")), QString());
        QCOMPARE(script.shown().size(), 3);
        QCOMPARE(script.shown().at(0).kind, ShownDialog::Kind::OpenFile);
        QCOMPARE(script.shown().at(0).filter, filter);
        // The start directory is recorded as proposed.
        QCOMPARE(script.shown().at(0).proposed, QStringLiteral("/data"));
        QCOMPARE(script.shown().at(2).kind, ShownDialog::Kind::Folder);
        // File dialogs are not message boxes.
        QVERIFY(script.texts().isEmpty());
    }

    // Three replies for three printer dialogs: a plain Ok, then a page range 2 to 3 with 2 copies,
    // then a cancel.
    void printerDialogOffersAndReturnsThePageRange() {
        QPrinter printer;
        ScriptedMessages script;
        script.answer(Messages::Answer::Ok).printer(2, 3, 2).cancel();

        // With a plain Ok, the printer gets a page range that covers all the pages offered, 1 to
        // 7.
        QVERIFY(Messages::choosePrinter(printer, 1, 7));
        QCOMPARE(printer.printRange(), QPrinter::PageRange);
        QCOMPARE(printer.fromPage(), 1);
        QCOMPARE(printer.toPage(), 7);

        // The copy count is set back to 1 first, so the 2 read afterwards comes from the scripted
        // reply.
        printer.setCopyCount(1);
        QVERIFY(Messages::choosePrinter(printer, 1, 7));
        QCOMPARE(printer.fromPage(), 2);
        QCOMPARE(printer.toPage(), 3);
        QCOMPARE(printer.copyCount(), 2);

        // Called with no pages, the printer dialog is cancelled and returns false, yet the range
        // left from the earlier print is reset.
        QVERIFY(!Messages::choosePrinter(printer));
        // Printer Setup offers no range: a range left from an earlier print is not kept.
        QCOMPARE(printer.printRange(), QPrinter::AllPages);
        QCOMPARE(script.shown().at(1).kind, ShownDialog::Kind::Printer);
        // The second dialog records the last page it was offered.
        QCOMPARE(script.shown().at(1).lastPage, 7);
    }

    // The guards nest. The inner one takes over while it lives, destroying it puts the outer one
    // back, and destroying that leaves no responder.
    void responderComesOffWithItsGuard() {
        // No responder is left over from an earlier test.
        QVERIFY(!Messages::responder());
        {
            ScriptedMessages outer;
            {
                ScriptedMessages inner;
                Messages::show(QStringLiteral("to the inner one"));
                QCOMPARE(inner.shown().size(), 1);
            }
            QCOMPARE(Messages::responder(), &outer);
            Messages::show(QStringLiteral("to the outer one"));
            QCOMPARE(outer.texts(), QStringList{QStringLiteral("to the outer one")});
        }
        QVERIFY(!Messages::responder());
    }

    // Without a responder on a headless screen nobody could answer: the box must not wait for ever.
    void headlessBoxWithoutResponderDoesNotWait() {
        // The warning must name the missing responder and quote the box text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("without a responder.*Delete all")));
        // With nobody to answer, the box returns at once with its default, Yes for a Yes/No box.
        QCOMPARE(Messages::show(QStringLiteral("Delete all?"), QString(), Messages::Buttons::YesNo),
                 Messages::Answer::Yes);
    }

    // A description|patterns pair becomes the description followed by its patterns, each extension
    // joined by its upper-case twin. Semicolons between patterns become blanks, and pairs are
    // joined by ";;". Example: "*.bmp;*.jpg;*.gif" gives "*.bmp *.BMP *.jpg *.JPG *.gif *.GIF".
    // The "*.*" pattern has no different upper-case twin and appears once.
    void dialogFilter_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("older form") << "Key Databases (*.cy2)|*.cy2"
                                    << "Key Databases (*.cy2 *.CY2)";
        QTest::newRow("several patterns") << "Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"
                                          << "Images (*.bmp *.BMP *.jpg *.JPG *.gif *.GIF)";
        QTest::newRow("two entries") << "Key Databases (*.cy2)|*.cy2|All Files (*.*)|*.*"
                                     << "Key Databases (*.cy2 *.CY2);;All Files (*.*)";
        QTest::newRow("dialog form") << "Personnel Database (*.db *.sqlite)"
                                     << "Personnel Database (*.db *.DB *.sqlite *.SQLITE)";
        QTest::newRow("description without patterns") << "Maps|*.bmp"
                                                      << "Maps (*.bmp *.BMP)";
    }
    // Only the rewritten string is compared; no dialog is shown.
    void dialogFilter() {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QCOMPARE(Messages::dialogFilter(given), expected);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
