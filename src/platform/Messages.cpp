/*
 * Sends every message, input, file, folder and printer dialog through one path. Each call first
 * describes its dialog in a ShownDialog. It then passes that to the installed MessageResponder
 * when one is set; for messages and inputs the responder may ask for the real dialog instead.
 * Without a responder on the offscreen platform, the default answer is taken; otherwise a Qt
 * dialog opens on the active window. An empty title is taken from the title provider, or else from
 * the application's display name. Filters given as "description|patterns" pairs or in Qt's ";;"
 * form both come out in Qt's form, with uppercase copies of the patterns added.
 */
#include "platform/Messages.h"

#include "platform/PagePrinter.h"
#include "platform/PlainText.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>

namespace {

std::function<QString()>& titleProvider() {
    static std::function<QString()> provider;
    return provider;
}

// The responder is a raw pointer that is only stored and never owned; whoever sets it must keep it
// alive until it is cleared.
MessageResponder*& currentResponder() {
    static MessageResponder* responder = nullptr;
    return responder;
}

QWidget* dialogParent() {
    return QApplication::activeWindow();
}

// Without a screen a modal dialog could never be answered: a test that forgot its responder would hang until the
// runner kills it. Say so and take the default answer instead.
bool headless(const ShownDialog& shown) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return false;
    qWarning("Dialog shown without a responder on a headless screen: \"%s\" (%s)", qPrintable(shown.text),
             qPrintable(shown.title));
    return true;
}

// This gives Yes for the Yes/No button sets and Ok for the Ok sets: the first button shown.
Messages::Answer defaultAnswer(Messages::Buttons buttons) {
    switch (buttons) {
    case Messages::Buttons::YesNo:
    case Messages::Buttons::YesNoCancel:
        return Messages::Answer::Yes;
    case Messages::Buttons::Ok:
    case Messages::Buttons::OkCancel:
        break;
    }
    return Messages::Answer::Ok;
}

QMessageBox::Icon boxIcon(Messages::Icon icon) {
    switch (icon) {
    case Messages::Icon::Information:
        return QMessageBox::Information;
    case Messages::Icon::Question:
        return QMessageBox::Question;
    case Messages::Icon::Exclamation:
        return QMessageBox::Warning;
    case Messages::Icon::Critical:
        return QMessageBox::Critical;
    case Messages::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The input box: the prompt shown as plain text, the proposed answer in its box.
QString askInDialog(const ShownDialog& shown, bool& ok) {
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(PlainTitle(shown.title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(shown.text);
    // Every label inside the input dialog takes shown.textFormat, so the prompt is drawn in the
    // format the caller chose.
    for (QLabel* prompt : dialog.findChildren<QLabel*>())
        prompt->setTextFormat(shown.textFormat);
    dialog.setTextValue(shown.proposed);
    ok = dialog.exec() == QDialog::Accepted;
    return ok ? dialog.textValue() : QString();
}

// One dialog filter entry: the description without any pattern list of its own, then the patterns in parentheses.
QString filterEntry(QString description, const QString& patternText) {
    // For example, patterns "*.txt;*.csv" give *.txt, *.TXT, *.csv and *.CSV; a pattern with no
    // lowercase letters, such as "*", is not doubled.
    QStringList patterns;
    for (const QString& pattern :
         patternText.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts)) {
        patterns << pattern;
        const QString upper = pattern.toUpper();
        if (upper != pattern)
            patterns << upper;
    }
    // Only a final parenthesised group without nested parentheses is removed, so "Text files
    // (*.txt)" becomes "Text files" before the new list is added.
    description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
    description = description.trimmed();
    // When no patterns are given, the bare description is the whole entry.
    if (patterns.isEmpty())
        return description;
    return QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
}

} // namespace

void Messages::setTitleProvider(std::function<QString()> provider) {
    titleProvider() = std::move(provider);
}

QString Messages::resolveTitle(const QString& title) {
    if (!title.isEmpty())
        return title;
    // The order is the explicit title, then the provider's title, then the application display
    // name.
    if (titleProvider())
        return titleProvider()();
    return QGuiApplication::applicationDisplayName();
}

MessageResponder* Messages::responder() {
    return currentResponder();
}

void Messages::setResponder(MessageResponder* responder) {
    currentResponder() = responder;
}

// For the Yes/No sets, any preferred answer except Ok is kept; for Ok only Ok is kept, and for
// OkCancel Ok or Cancel is kept. Anything else falls back to the first button; for example, YesNo
// with Ok gives Yes.
Messages::Answer Messages::enterAnswer(Buttons buttons, Answer preferred) {
    const Answer first = defaultAnswer(buttons);
    const bool offered = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel
                             ? preferred != Answer::Ok
                             : preferred == Answer::Ok || (buttons == Buttons::OkCancel && preferred == Answer::Cancel);
    return offered ? preferred : first;
}

Messages::Answer Messages::show(const QString& text, const QString& title, Buttons buttons, Icon icon) {
    return showMessage(text, title, buttons, icon, defaultAnswer(buttons));
}

Messages::Answer Messages::askBeforeDeleting(const QString& text, const QString& title, Icon icon) {
    // No is the preferred answer here, so a stray Enter does not confirm a deletion.
    return showMessage(text, title, Buttons::YesNo, icon, Answer::No);
}

Messages::Answer Messages::showMessage(const QString& text, const QString& title, Buttons buttons, Icon icon,
                                       Answer enter) {
    ShownDialog shown;
    shown.kind = ShownDialog::Kind::Message;
    shown.text = text;
    shown.title = resolveTitle(title);
    shown.buttons = buttons;
    shown.icon = icon;
    shown.defaultAnswer = enterAnswer(buttons, enter);
    // A responder answers for itself unless opensRealDialog asks for the real box, and then the
    // code falls through to the QMessageBox below.
    if (MessageResponder* r = responder()) {
        if (!r->opensRealDialog(shown))
            return r->message(shown);
    } else if (headless(shown)) {
        return shown.defaultAnswer;
    }

    QMessageBox box(boxIcon(icon), PlainTitle(shown.title), QString(), QMessageBox::NoButton, dialogParent());
    box.setTextFormat(shown.textFormat);
    box.setText(text);
    QMessageBox::StandardButton first = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        escape = QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        first = QMessageBox::Yes;
        escape = QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        first = QMessageBox::Yes;
        escape = QMessageBox::Cancel;
        break;
    }
    // Only No is singled out as the default; any other Enter answer makes the first button (Yes or
    // Ok) the default.
    box.setDefaultButton(shown.defaultAnswer == Answer::No ? QMessageBox::No : first);
    box.setEscapeButton(escape);
    box.exec();
    // clickedButton maps to an answer; a button that is none of the four falls through to the
    // escape button's answer below.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    return escape == QMessageBox::No ? Answer::No : escape == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

QString Messages::input(const QString& prompt, const QString& title, const QString& proposed, bool* accepted) {
    ShownDialog shown;
    shown.kind = ShownDialog::Kind::Input;
    shown.text = prompt;
    shown.title = resolveTitle(title);
    shown.buttons = Buttons::OkCancel;
    shown.proposed = proposed;
    bool ok = true;
    QString answer;
    MessageResponder* r = responder();
    if (r && !r->opensRealDialog(shown)) {
        answer = r->input(shown, ok);
    } else if (!r && headless(shown)) {
        answer = proposed;
    } else {
        answer = askInDialog(shown, ok);
    }
    // A rejected input yields a null string, and an accepted one is never null even when empty, so
    // callers can tell Cancel from an empty answer with isNull.
    if (!ok)
        answer = QString();
    else if (answer.isNull())
        answer = QStringLiteral("");
    if (accepted)
        *accepted = ok;
    return answer;
}

QString Messages::openFile(const QString& title, const QString& filter, const QString& startFolder) {
    ShownDialog shown;
    shown.kind = ShownDialog::Kind::OpenFile;
    shown.text = title;
    shown.title = title;
    shown.buttons = Buttons::OkCancel;
    shown.proposed = startFolder;
    shown.filter = filter;
    // A responder always answers path requests itself; there is no opensRealDialog check here,
    // unlike messages.
    if (MessageResponder* r = responder())
        return r->path(shown);
    // Headless without a responder, an empty path is returned, the same as a cancelled dialog.
    if (headless(shown))
        return QString();
    return QFileDialog::getOpenFileName(dialogParent(), title, startFolder, dialogFilter(filter));
}

QString Messages::chooseFolder(const QString& title, const QString& startFolder) {
    ShownDialog shown;
    shown.kind = ShownDialog::Kind::Folder;
    shown.text = title;
    shown.title = title;
    shown.buttons = Buttons::OkCancel;
    shown.proposed = startFolder;
    if (MessageResponder* r = responder())
        return r->path(shown);
    if (headless(shown))
        return QString();
    return QFileDialog::getExistingDirectory(dialogParent(), title, startFolder);
}

bool Messages::choosePrinter(QPrinter& printer, int firstPage, int lastPage) {
    ShownDialog shown;
    shown.kind = ShownDialog::Kind::Printer;
    shown.buttons = Buttons::OkCancel;
    shown.firstPage = firstPage;
    shown.lastPage = lastPage;
    // A positive lastPage selects the range firstPage..lastPage (for example 1..5); otherwise all
    // pages are printed and from/to are reset to 0.
    if (lastPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(firstPage, lastPage);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    // An accepted dialog has asked before its file is replaced (the scripted answers stand in for it in tests).
    auto accepted = [&printer](bool ok) {
        if (ok)
            PagePrinter::fileChosen(printer);
        return ok;
    };
    if (MessageResponder* r = responder())
        return accepted(r->printer(shown, printer));
    // Headless without a responder counts as accepted with the settings made above, and fileChosen
    // is not called.
    if (headless(shown))
        return true;

    QPrintDialog dialog(&printer, dialogParent());
    if (lastPage > 0) {
        dialog.setMinMax(firstPage, lastPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    return accepted(dialog.exec() == QDialog::Accepted);
}

QString Messages::dialogFilter(const QString& filter) {
    QStringList entries;
    // For example, "Text|*.txt|All|*.*" pairs up into "Text (*.txt *.TXT);;All (*.*)"; the i + 1
    // bound drops a final part that has no pair.
    if (filter.contains(QLatin1Char('|'))) {
        const QStringList parts = filter.split(QLatin1Char('|'));
        for (int i = 0; i + 1 < parts.size(); i += 2)
            entries << filterEntry(parts[i], parts[i + 1]);
    } else {
        // In the ";;" form, an entry ending in parenthesised patterns is rebuilt by filterEntry;
        // any other entry is only trimmed.
        static const QRegularExpression patternsInParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
        for (const QString& entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = patternsInParentheses.match(entry);
            entries << (m.hasMatch() ? filterEntry(entry, m.captured(1)) : entry.trimmed());
        }
    }
    return entries.join(QStringLiteral(";;"));
}
