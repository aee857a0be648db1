/*
 * Tests the rules that turn text into one line (OneLineText), into lines (MultiLineText) or into a
 * name (OneLineName), first as plain functions over table rows and then through a live form whose
 * boxes get real clicks, keys, context-menu actions and drops. initTestCase installs
 * FieldNavigation once. Before every test function and data row, init builds and activates a fresh
 * Form, and cleanup deletes it, so no text, focus or limit carries over. The helpers paste,
 * pasteFromMenu and dropOn each deliver text along one route, and the tests then compare the box's
 * text, cursor, signals or validator with the row.
 */
#include "fixtures/WindowDriving.h"
#include "platform/BoxLimit.h"
#include "platform/FieldNavigation.h"
#include "platform/OneLineText.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form with the kinds of field a window holds: a text box, an editable combo box, a spin box and multi-line notes.
class Form : public QWidget {
public:
    // Each field is parented to the form, so deleting the form in cleanup deletes all four. The
    // combo box is made editable so that lineEdit() gives the tests a box to reach.
    Form() {
        auto* layout = new QVBoxLayout(this);
        txtKeyID = new QLineEdit(this);
        cmbDepartment = new QComboBox(this);
        cmbDepartment->setEditable(true);
        spnCopies = new QSpinBox(this);
        txtNotes = new QPlainTextEdit(this);
        // The casts give the braced list the single element type QWidget*, which four different
        // pointer types would not deduce.
        for (QWidget* field : {static_cast<QWidget*>(txtKeyID), static_cast<QWidget*>(cmbDepartment),
                               static_cast<QWidget*>(spnCopies), static_cast<QWidget*>(txtNotes)})
            layout->addWidget(field);
    }

    // The fields are public so the tests reach them directly. They are owned by the form through
    // their parent.
    QLineEdit* txtKeyID;
    QComboBox* cmbDepartment;
    QSpinBox* spnCopies;
    QPlainTextEdit* txtNotes;
};

// Text copied elsewhere, pasted with Ctrl+V into the field that has the focus.
void paste(QWidget* field, const QString& copied) {
    // The clipboard is shared by the whole application, so each call replaces what the previous
    // paste left there.
    QGuiApplication::clipboard()->setText(copied);
    // For an editable combo box the focus sits on the combo rather than on its line edit, so the
    // keys go to whatever has focus. The field is used only when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_V, Qt::ControlModifier);
}

// Text copied elsewhere, pasted with Paste of the box's own context menu (a right click on the box).
void pasteFromMenu(QLineEdit* box, const QString& copied) {
    QGuiApplication::clipboard()->setText(copied);
    // The right click lands on the centre of the box, so the menu that opens is the box's own.
    const QPoint at(box->width() / 2, box->height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &rightClick);
    // The test expects the menu to be the active popup once sendEvent returns. QVERIFY2 records a
    // failure and returns from this helper only, so the caller goes on and its own text comparison
    // fails as well.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no context menu");
    // The standard menu labels each action with its shortcut after a tab. Matching that ending
    // finds Paste whatever the wording of its label.
    const QString pasteKeys = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* pasteAction = nullptr;
    for (QAction* action : menu->actions()) {
        // If several actions matched, the last one would be taken.
        if (action->text().endsWith(pasteKeys))
            pasteAction = action;
    }
    // A Paste that is present but disabled counts as a failure, rather than silently pasting
    // nothing.
    QVERIFY2(pasteAction && pasteAction->isEnabled(), "no Paste in the context menu");
    pasteAction->trigger();
    // The menu is closed after the trigger, so no popup is left open to take the next row's input.
    menu->close();
}

// Text dragged from another program and dropped at the end of the box's text.
void dropOn(QLineEdit* box, const QString& dragged) {
    // The mime data stays alive on the stack through both the enter event and the drop event,
    // which point to it.
    QMimeData data;
    data.setText(dragged);
    // The drop point is four pixels in from the right edge on the middle line, past the end of the
    // short texts typed here, so the drop goes to the end of the text.
    const QPointF at(box->width() - 4, box->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    // The drop is sent only after the enter has been accepted, as in a real drag.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

// QtTest runs each private slot as a test, and a slot with a _data twin runs once per row added
// there.
class TestOneLineText : public QObject {
    Q_OBJECT

    Form* m_form = nullptr;

private slots:
    // Runs once before all tests, so FieldNavigation is installed for every form that init builds.
    void initTestCase() { FieldNavigation::install(); }

    // QtTest calls init before every test function and every data row, so each starts from a new,
    // visible form.
    void init() {
        m_form = new Form;
        m_form->show();
        // Activating the window gives it focus, so the clicks and key presses reach its fields.
        WindowDriving::activate(m_form);
    }
    // Deleting the form deletes its fields too, including the extra box added in
    // setTextAndOwnValidators.
    void cleanup() { delete m_form; }

    // Tabs and line breaks at either end are dropped, and each one between becomes one blank. CR
    // LF counts as one break, so "A\r\n\r\nB" gives "A" + two blanks + "B". Other controls and a
    // lone surrogate are left out, while blanks, whole emoji and accents stay.
    void theRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("a spreadsheet cell: CR LF at the end") << "AB-100\r\n"
                                                              << "AB-100";
        QTest::newRow("LF at the end") << "AB-100\n"
                                       << "AB-100";
        QTest::newRow("CR at the end") << "AB-100\r"
                                       << "AB-100";
        QTest::newRow("several line breaks at the end") << "AB-100\r\n\r\n\n"
                                                        << "AB-100";
        QTest::newRow("a line break alone") << "\r\n"
                                            << "";
        QTest::newRow("a tab between") << "A\tB"
                                       << "A B";
        QTest::newRow("CR LF between") << "A\r\nB"
                                       << "A B";
        QTest::newRow("LF between and at the end") << "A\nB\r\n"
                                                   << "A B";
        QTest::newRow("CR between") << "A\rB"
                                    << "A B";
        QTest::newRow("an empty line between") << "A\r\n\r\nB"
                                               << "A  B";
        QTest::newRow("a row of cells") << "D-101\tFront door\tLever\r\n"
                                        << "D-101 Front door Lever";
        QTest::newRow("a tab at the end is dropped") << "A\t"
                                                     << "A";
        QTest::newRow("a line break at the start is dropped") << "\r\nAB"
                                                              << "AB";
        QTest::newRow("blanks are kept") << "  A  B  "
                                         << "  A  B  ";
        QTest::newRow("one line already") << "AB-100"
                                          << "AB-100";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("a tab at the start is dropped") << "\tD-102"
                                                       << "D-102";
        QTest::newRow("tabs and line breaks at both ends") << "\t\r\nD-102\t\r\n"
                                                           << "D-102";
        QTest::newRow("a blank at the start stays") << " AB-100\t"
                                                    << " AB-100";
        // Only the tab goes. The blank before it stays, where OneLineName trims it.
        QTest::newRow("a tab inside blanks at the end") << "SALES \t"
                                                        << "SALES ";
        QTest::newRow("other line separators") << QString("A") + QChar(0x2028) + "B" + QChar(0x2029) << "A B";
        QTest::newRow("other control characters are left out")
            << QString("A") + QChar(0x01) + "B" + QChar(0x7F) << "AB";
        // 0xD83D is a high surrogate with no low one after it.
        QTest::newRow("half a character is left out") << QString("AB") + QChar(0xD83D) << "AB";
        QTest::newRow("a whole emoji stays")
            << QString::fromUtf8("D-\xF0\x9F\x98\x80") << QString::fromUtf8("D-\xF0\x9F\x98\x80");
        QTest::newRow("an accent stays") << QString("E") + QChar(0x0301) << QString("E") + QChar(0x0301);
    }
    void theRule() {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(OneLineText(text), line);
    }

    // The multi-line rule keeps the lines and the tabs, each line break as the box holds it, and leaves out the rest.
    void theMultiLineRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines");
        QTest::newRow("plain lines") << "Front\ndoor\n"
                                     << "Front\ndoor\n";
        // CR LF and a lone CR each become one LF, the break that the plain-text box holds.
        QTest::newRow("CR LF and CR") << "Front\r\ndoor\rside\r\n"
                                      << "Front\ndoor\nside\n";
        // Each of these six other kinds of break becomes an LF as well.
        QTest::newRow("the other line breaks") << QString("A") + QChar(0x0B) + "B" + QChar(0x0C) + "C" + QChar(0x85) +
                                                      "D" + QChar(0x2028) + "E" + QChar(0x2029) + "F"
                                               << "A\nB\nC\nD\nE\nF";
        QTest::newRow("tabs stay") << "\tA\tB\t"
                                   << "\tA\tB\t";
        QTest::newRow("NUL, BEL and ESC are left out")
            << QString("Front") + QChar(0) + "door" + QChar(0x07) + QChar(0x1B) + "!"
            << "Frontdoor!";
        QTest::newRow("DEL and the C1 controls are left out")
            << QString("A") + QChar(0x7F) + "B" + QChar(0x80) + QChar(0x9F) + "C"
            << "ABC";
        // 0xDE00 is a low surrogate with no high one before it.
        QTest::newRow("half a character is left out") << QString("AB") + QChar(0xDE00) << "AB";
        QTest::newRow("a whole emoji and an accent stay")
            << QString::fromUtf8("D-\xF0\x9F\x98\x80") + "E" + QChar(0x0301)
            << QString::fromUtf8("D-\xF0\x9F\x98\x80") + "E" + QChar(0x0301);
    }
    void theMultiLineRule() {
        QFETCH(QString, text);
        QFETCH(QString, lines);
        QCOMPARE(MultiLineText(text), lines);
    }

    // The operator clicks a field (which selects its text), moves the cursor with the keys, and pastes.
    void aPasteIsOneLine_data() {
        QTest::addColumn<bool>("combo");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("rights"); // the cursor's moves from the start; -1: the text stays selected
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        // The click selects "OLD" or nothing, so the paste replaces it. The CR LF is dropped and
        // the cursor ends after the 6 characters.
        QTest::newRow("text box, empty") << false << "" << -1 << "AB-100\r\n"
                                         << "AB-100" << 6;
        QTest::newRow("text box, replacing its text") << false << "OLD" << -1 << "AB-100\r\n"
                                                      << "AB-100" << 6;
        // Home and then one Right put the cursor between X and Y. AB goes there, giving XABY with
        // the cursor after B, at 3.
        QTest::newRow("text box, in the middle") << false << "XY" << 1 << "AB\r\n"
                                                 << "XABY" << 3;
        QTest::newRow("text box, two cells") << false << "" << -1 << "A\tB\r\n"
                                             << "A B" << 3;
        QTest::newRow("text box, two lines") << false << "" << -1 << "A\r\nB"
                                             << "A B" << 3;
        // The line break alone becomes an empty line, so the text is unchanged and the cursor
        // stays at 2.
        QTest::newRow("text box, a line break alone") << false << "AB" << 2 << "\r\n"
                                                      << "AB" << 2;
        QTest::newRow("combo box, empty") << true << "" << -1 << "SALES\r\n"
                                          << "SALES" << 5;
        // Five Rights put the cursor after SALES. The pasted " OFFICE" is 7 characters, so the
        // cursor ends at 5 + 7 = 12.
        QTest::newRow("combo box, in the middle") << true << "SALES" << 5 << " OFFICE\r\n"
                                                  << "SALES OFFICE" << 12;
    }
    void aPasteIsOneLine() {
        QFETCH(bool, combo);
        QFETCH(QString, before);
        QFETCH(int, rights);
        QFETCH(QString, copied);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        // An editable combo box is driven through its line edit, which holds the text being
        // checked.
        QLineEdit* box = combo ? m_form->cmbDepartment->lineEdit() : m_form->txtKeyID;
        box->setText(before);
        // The spies start after setText, so they record only the signals from the click, the keys
        // and the paste.
        QSignalSpy edited(box, &QLineEdit::textEdited);
        QSignalSpy changed(box, &QLineEdit::textChanged);
        // Clicking the notes first takes the focus away, so the click on the box brings focus in
        // from another field.
        WindowDriving::clickOn(m_form->txtNotes);
        WindowDriving::clickOn(box);
        // For the combo row the focus is on the combo itself, not on its line edit.
        QCOMPARE(QApplication::focusWidget(), combo ? static_cast<QWidget*>(m_form->cmbDepartment) : box);
        // With rights -1 no key is pressed, and the text stays selected from the click.
        if (rights >= 0) {
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < rights; ++i)
                QTest::keyClick(box, Qt::Key_Right);
        }
        paste(box, copied);
        QCOMPARE(box->text(), after);
        QCOMPARE(box->cursorPosition(), cursor);
        if (combo)
            QCOMPARE(m_form->cmbDepartment->currentText(), after);
        // The window hears of the pasted text only as the one line it is.
        for (const QSignalSpy* spy : {&edited, &changed})
            for (const QList<QVariant>& signal : *spy)
                QVERIFY2(!signal.at(0).toString().contains(QRegularExpression(QStringLiteral("[\r\n\t]"))),
                         qPrintable(signal.at(0).toString()));
        // When the text is unchanged, as with the lone line break, there may be no textChanged at
        // all, and last() on an empty spy must not be called.
        if (after != before)
            QCOMPARE(changed.last().at(0).toString(), after);
    }

    // Multi-line notes keep their lines; a spin box keeps its own check of its text.
    void otherFieldsKeepTheirOwnRules() {
        // The notes keep the pasted text with its line breaks.
        WindowDriving::clickOn(m_form->txtNotes);
        paste(m_form->txtNotes, QStringLiteral("Line 1\nLine 2\n"));
        QCOMPARE(m_form->txtNotes->toPlainText(), QStringLiteral("Line 1\nLine 2\n"));

        // The spin box's editor is a child QLineEdit. It must have a validator, and that validator
        // must not be a OneLineValidator, while the text box and the combo's line edit must have
        // one.
        QLineEdit* spinText = m_form->spnCopies->findChild<QLineEdit*>();
        QVERIFY(spinText);
        QVERIFY(spinText->validator());
        QVERIFY(!qobject_cast<const OneLineValidator*>(spinText->validator()));
        QVERIFY(qobject_cast<const OneLineValidator*>(m_form->txtKeyID->validator()));
        QVERIFY(qobject_cast<const OneLineValidator*>(m_form->cmbDepartment->lineEdit()->validator()));
    }

    // A text the program sets is one line too; a box with a check of its own keeps it.
    void setTextAndOwnValidators() {
        // Text set by the program also loses its trailing CR LF.
        m_form->txtKeyID->setText(QStringLiteral("AB-100\r\n"));
        QCOMPARE(m_form->txtKeyID->text(), QStringLiteral("AB-100"));

        // The validator is set before show(), and the test checks that the box still has that same
        // validator after show().
        auto* own = new QLineEdit(m_form);
        auto* digits = new QIntValidator(0, 999, own);
        own->setValidator(digits);
        own->show();
        QCOMPARE(own->validator(), digits);
    }

    // Unlike OneLineText, a name also loses the blanks at both ends, so " \t " becomes empty.
    void aName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("a pasted tab at the start") << "\tD-102"
                                                   << "D-102";
        // Both the blank and the tab go, where OneLineText keeps "SALES ".
        QTest::newRow("blanks and a tab at the end") << "SALES \t"
                                                     << "SALES";
        QTest::newRow("blanks at both ends") << "  SALES OFFICE  "
                                             << "SALES OFFICE";
        QTest::newRow("a spreadsheet cell") << "Lever\r\n"
                                            << "Lever";
        QTest::newRow("blanks only") << " \t "
                                     << "";
    }
    void aName() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(OneLineName(text), name);
    }

    // Two names a reader cannot tell apart are one name: one normal form, without the invisible characters.
    void aNameAsAReaderSeesIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        const QString cafe = QStringLiteral("CAF\u00C9-1");
        const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                                 "\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6");
        const QString rainbowFlag = QString::fromUtf8("\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88");
        QTest::newRow("an accent typed as one character") << cafe << cafe;
        // E followed by a combining accent must give the same single character as cafe.
        QTest::newRow("an accent pasted as a letter and a combining accent") << "CAFE\u0301-1" << cafe;
        QTest::newRow("a zero-width space before") << "\u200BD-102"
                                                   << "D-102";
        QTest::newRow("a zero-width space after") << "AB-100\u200B"
                                                  << "AB-100";
        QTest::newRow("a zero-width space inside") << "AB-\u200B100"
                                                   << "AB-100";
        QTest::newRow("a word joiner") << "\u2060D-102\u2060"
                                       << "D-102";
        QTest::newRow("a byte-order mark") << "\uFEFFSALES"
                                           << "SALES";
        QTest::newRow("a soft hyphen inside") << "SAL\u00ADES"
                                              << "SALES";
        // The soft hyphen is removed, and E and the accent then meet and compose into cafe.
        QTest::newRow("a soft hyphen between a letter and its accent") << "CAFE\u00AD\u0301-1" << cafe;
        QTest::newRow("an invisible character before a blank at the end") << "D-102 \u200B"
                                                                          << "D-102";
        // Zero-width joiners that bind emoji together stay. Only joiners beside plain letters or
        // at the start are removed, as the rows below show.
        QTest::newRow("a family joined by zero-width joiners stays whole") << family << family;
        QTest::newRow("a rainbow flag stays whole") << "\u200B" + rainbowFlag << rainbowFlag;
        QTest::newRow("a zero-width joiner beside plain letters") << "D-\u200D102\u200D"
                                                                  << "D-102";
        QTest::newRow("a zero-width joiner at the start") << "\u200D" + family << family;
        // A non-joiner between two letters of the word is kept, but beside a blank it goes.
        QTest::newRow("a zero-width non-joiner inside a Persian word keeps its letters apart")
            << "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"
            << "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645";
        QTest::newRow("a zero-width non-joiner beside a blank") << "SALES \u200COFFICE"
                                                                << "SALES OFFICE";
    }
    void aNameAsAReaderSeesIt() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(OneLineName(text), name);
        // A name already in its form must map to itself, so applying the rule twice gives the same
        // result.
        QCOMPARE(OneLineName(name), name);
    }

    // A text longer than the box takes, pasted with Ctrl+V or set by the program: the box holds whole characters.
    void aBoxLimitKeepsWholeCharacters_data() {
        QTest::addColumn<bool>("combo");
        QTest::addColumn<bool>("pasted"); // else set by the program
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("after");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString acute = QString(QChar(0x0301));
        // With a limit of 12, eleven letters leave one unit. The emoji needs two, so it is dropped
        // whole along with everything after it, and no half of it is kept.
        QTest::newRow("an emoji at the 12th place, pasted") << false << true << ""
                                                            << "ABCDEFGHIJK" + emoji + "XY"
                                                            << "ABCDEFGHIJK";
        QTest::newRow("an emoji at the 12th place, set") << false << false << ""
                                                         << "ABCDEFGHIJK" + emoji << "ABCDEFGHIJK";
        // Ten letters plus the emoji's two units fill exactly 12, so only XY is cut.
        QTest::newRow("an emoji inside the limit, pasted") << false << true << ""
                                                           << "ABCDEFGHIJ" + emoji + "XY"
                                                           << "ABCDEFGHIJ" + emoji;
        // E plus the accent would be 13 units, but composed into one character it fits in the 12th
        // place.
        QTest::newRow("an accent across the limit, pasted, composed to fit")
            << false << true << ""
            << "ABCDEFGHIJKE" + acute << "ABCDEFGHIJK\u00C9";
        // Q with the accent has no single composed character, so both are cut at the limit.
        QTest::newRow("an accent with no single character across the limit, pasted")
            << false << true << ""
            << "ABCDEFGHIJKQ" + acute << "ABCDEFGHIJK";
        // The ten typed letters leave two units. K takes one, and the emoji cannot fit into the
        // last one.
        QTest::newRow("after typed text, an emoji at the limit") << false << true << "ABCDEFGHIJ"
                                                                 << "K" + emoji << "ABCDEFGHIJK";
        // The tab is dropped before the limit counts, so all twelve letters fit.
        QTest::newRow("a pasted tab at the start leaves room") << false << true << ""
                                                               << "\tABCDEFGHIJKL"
                                                               << "ABCDEFGHIJKL";
        QTest::newRow("combo box, an emoji at the limit") << true << true << ""
                                                          << "ABCDEFGHIJK" + emoji << "ABCDEFGHIJK";
    }
    void aBoxLimitKeepsWholeCharacters() {
        QFETCH(bool, combo);
        QFETCH(bool, pasted);
        QFETCH(QString, before);
        QFETCH(QString, copied);
        QFETCH(QString, after);
        QLineEdit* box = combo ? m_form->cmbDepartment->lineEdit() : m_form->txtKeyID;
        SetBoxLimit(box, 12);
        if (!pasted) {
            box->setText(copied);
        } else {
            WindowDriving::clickOn(box);
            // The letters go to the focus widget, which is the combo itself in the combo row.
            QTest::keyClicks(QApplication::focusWidget(), before);
            paste(box, copied);
        }
        QCOMPARE(box->text(), after);
    }

    // A flag or a family pasted (Ctrl+V or the context menu's Paste) or dropped into a box with too little room is
    // cut before it, never into another character (a lone regional letter, a family of three), whatever the route.
    void everyPasteKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("before"); // typed first
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("after");
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); // D and E regional letters
        const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                                 "\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6");
        // These counts underlie the limit arithmetic in the rows: a flag is 4 UTF-16 units and the
        // family is 11.
        QCOMPARE(flag.size(), 4);
        QCOMPARE(family.size(), 11);
        // Every row is added once per route, giving fifteen rows, and addRow puts the route into
        // each row's name.
        for (const QString route : {QStringLiteral("Ctrl+V"), QStringLiteral("menu"), QStringLiteral("drop")}) {
            const QByteArray r = route.toUtf8();
            // Ten letters leave two units. The 4-unit flag does not fit, so none of it is taken
            // rather than one regional letter.
            QTest::addRow("%s: a flag across the limit", r.constData()) << route << "ABCDEFGHIJ" << flag + "X"
                                                                        << "ABCDEFGHIJ";
            // Eight letters plus the 4-unit flag fill 12 exactly, so XY is cut.
            QTest::addRow("%s: a flag at the limit", r.constData()) << route << "ABCDEFGH" << flag + "XY"
                                                                    << "ABCDEFGH" + flag;
            // AB leaves 10 units, one short of the 11-unit family, so the whole family is cut
            // rather than shortened to a family of three.
            QTest::addRow("%s: a family across the limit", r.constData()) << route << "AB" << family << "AB";
            // A plus the 11-unit family is 12, so Z is cut.
            QTest::addRow("%s: a family at the limit", r.constData()) << route << "A" << family + "Z"
                                                                      << "A" + family;
            QTest::addRow("%s: a family that fits", r.constData()) << route << "" << family << family;
        }
    }
    void everyPasteKeepsWholeCharacters() {
        QFETCH(QString, route);
        QFETCH(QString, before);
        QFETCH(QString, copied);
        QFETCH(QString, after);
        QLineEdit* box = m_form->txtKeyID;
        SetBoxLimit(box, 12);
        WindowDriving::clickOn(box);
        QTest::keyClicks(box, before);
        // The typed part must already be in place, so a wrong result below comes from the paste or
        // the drop.
        QCOMPARE(box->text(), before);
        if (route == QLatin1String("Ctrl+V"))
            paste(box, copied);
        else if (route == QLatin1String("menu"))
            pasteFromMenu(box, copied);
        else
            dropOn(box, copied);
        QCOMPARE(box->text(), after);
    }

    // An emoji typed (one key press bringing both halves) is kept; at a full box it is not half taken.
    void aTypedEmojiIsWhole() {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        SetBoxLimit(m_form->txtKeyID, 12);
        WindowDriving::clickOn(m_form->txtKeyID);
        QTest::keyClicks(m_form->txtKeyID, QStringLiteral("ABCDEFGHIJ"));
        // One key event carries the emoji's two units as its text, so the box receives both halves
        // at once.
        QTest::sendKeyEvent(QTest::Click, m_form->txtKeyID, Qt::Key_unknown, emoji, Qt::NoModifier);
        // Ten letters plus two units fit the limit of 12.
        QCOMPARE(m_form->txtKeyID->text(), "ABCDEFGHIJ" + emoji);
        // Backspace must remove the whole emoji, leaving ten letters. Then K makes eleven, and the
        // next emoji has only one unit of room, so none of it is taken.
        QTest::keyClick(m_form->txtKeyID, Qt::Key_Backspace);
        QTest::keyClicks(m_form->txtKeyID, QStringLiteral("K"));
        QTest::sendKeyEvent(QTest::Click, m_form->txtKeyID, Qt::Key_unknown, emoji, Qt::NoModifier);
        QCOMPARE(m_form->txtKeyID->text(), QStringLiteral("ABCDEFGHIJK"));
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs every test slot.
QTEST_MAIN(TestOneLineText)
#include "tst_onelinetext.moc"
