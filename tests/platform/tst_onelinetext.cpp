#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"
#include "platform/OneLineText.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form with the kinds of field a window holds: a text box, an editable combo box, a spin box and multi-line notes.
class Form : public QWidget {
public:
    Form() {
        auto* layout = new QVBoxLayout(this);
        txtKeyID = new QLineEdit(this);
        cmbDepartment = new QComboBox(this);
        cmbDepartment->setEditable(true);
        spnCopies = new QSpinBox(this);
        txtNotes = new QPlainTextEdit(this);
        for (QWidget* field : {static_cast<QWidget*>(txtKeyID), static_cast<QWidget*>(cmbDepartment),
                               static_cast<QWidget*>(spnCopies), static_cast<QWidget*>(txtNotes)})
            layout->addWidget(field);
    }

    QLineEdit* txtKeyID;
    QComboBox* cmbDepartment;
    QSpinBox* spnCopies;
    QPlainTextEdit* txtNotes;
};

// Text copied elsewhere, pasted with Ctrl+V into the field that has the focus.
void paste(QWidget* field, const QString& copied) {
    QGuiApplication::clipboard()->setText(copied);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestOneLineText : public QObject {
    Q_OBJECT

    Form* m_form = nullptr;

private slots:
    void initTestCase() { FieldNavigation::install(); }

    void init() {
        m_form = new Form;
        m_form->show();
        WindowDriving::activate(m_form);
    }
    void cleanup() { delete m_form; }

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
        QTest::newRow("a tab inside blanks at the end") << "SALES \t"
                                                        << "SALES ";
        QTest::newRow("other line separators") << QString("A") + QChar(0x2028) + "B" + QChar(0x2029) << "A B";
        QTest::newRow("other control characters are left out")
            << QString("A") + QChar(0x01) + "B" + QChar(0x7F) << "AB";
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

    // The operator clicks a field (which selects its text), moves the cursor with the keys, and pastes.
    void aPasteIsOneLine_data() {
        QTest::addColumn<bool>("combo");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("rights"); // the cursor's moves from the start; -1: the text stays selected
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::newRow("text box, empty") << false << "" << -1 << "AB-100\r\n"
                                         << "AB-100" << 6;
        QTest::newRow("text box, replacing its text") << false << "OLD" << -1 << "AB-100\r\n"
                                                      << "AB-100" << 6;
        QTest::newRow("text box, in the middle") << false << "XY" << 1 << "AB\r\n"
                                                 << "XABY" << 3;
        QTest::newRow("text box, two cells") << false << "" << -1 << "A\tB\r\n"
                                             << "A B" << 3;
        QTest::newRow("text box, two lines") << false << "" << -1 << "A\r\nB"
                                             << "A B" << 3;
        QTest::newRow("text box, a line break alone") << false << "AB" << 2 << "\r\n"
                                                      << "AB" << 2;
        QTest::newRow("combo box, empty") << true << "" << -1 << "SALES\r\n"
                                          << "SALES" << 5;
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
        QLineEdit* box = combo ? m_form->cmbDepartment->lineEdit() : m_form->txtKeyID;
        box->setText(before);
        QSignalSpy edited(box, &QLineEdit::textEdited);
        QSignalSpy changed(box, &QLineEdit::textChanged);
        WindowDriving::clickOn(m_form->txtNotes);
        WindowDriving::clickOn(box);
        QCOMPARE(QApplication::focusWidget(), combo ? static_cast<QWidget*>(m_form->cmbDepartment) : box);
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
        if (after != before)
            QCOMPARE(changed.last().at(0).toString(), after);
    }

    // Multi-line notes keep their lines; a spin box keeps its own check of its text.
    void otherFieldsKeepTheirOwnRules() {
        WindowDriving::clickOn(m_form->txtNotes);
        paste(m_form->txtNotes, QStringLiteral("Line 1\nLine 2\n"));
        QCOMPARE(m_form->txtNotes->toPlainText(), QStringLiteral("Line 1\nLine 2\n"));

        QLineEdit* spinText = m_form->spnCopies->findChild<QLineEdit*>();
        QVERIFY(spinText);
        QVERIFY(spinText->validator());
        QVERIFY(!qobject_cast<const OneLineValidator*>(spinText->validator()));
        QVERIFY(qobject_cast<const OneLineValidator*>(m_form->txtKeyID->validator()));
        QVERIFY(qobject_cast<const OneLineValidator*>(m_form->cmbDepartment->lineEdit()->validator()));
    }

    // A text the program sets is one line too; a box with a check of its own keeps it.
    void setTextAndOwnValidators() {
        m_form->txtKeyID->setText(QStringLiteral("AB-100\r\n"));
        QCOMPARE(m_form->txtKeyID->text(), QStringLiteral("AB-100"));

        auto* own = new QLineEdit(m_form);
        auto* digits = new QIntValidator(0, 999, own);
        own->setValidator(digits);
        own->show();
        QCOMPARE(own->validator(), digits);
    }

    void aName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("a pasted tab at the start") << "\tD-102"
                                                   << "D-102";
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

    // A text longer than the box takes, pasted with Ctrl+V or set by the program: the box holds whole characters.
    void aBoxLimitKeepsWholeCharacters_data() {
        QTest::addColumn<bool>("combo");
        QTest::addColumn<bool>("pasted"); // else set by the program
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("after");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString acute = QString(QChar(0x0301));
        QTest::newRow("an emoji at the 12th place, pasted") << false << true << ""
                                                            << "ABCDEFGHIJK" + emoji + "XY"
                                                            << "ABCDEFGHIJK";
        QTest::newRow("an emoji at the 12th place, set") << false << false << ""
                                                         << "ABCDEFGHIJK" + emoji << "ABCDEFGHIJK";
        QTest::newRow("an emoji inside the limit, pasted") << false << true << ""
                                                           << "ABCDEFGHIJ" + emoji + "XY"
                                                           << "ABCDEFGHIJ" + emoji;
        QTest::newRow("an accent across the limit, pasted") << false << true << ""
                                                            << "ABCDEFGHIJKE" + acute << "ABCDEFGHIJK";
        QTest::newRow("after typed text, an emoji at the limit") << false << true << "ABCDEFGHIJ"
                                                                 << "K" + emoji << "ABCDEFGHIJK";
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
        box->setMaxLength(12);
        if (!pasted) {
            box->setText(copied);
        } else {
            WindowDriving::clickOn(box);
            QTest::keyClicks(QApplication::focusWidget(), before);
            paste(box, copied);
        }
        QCOMPARE(box->text(), after);
    }

    // An emoji typed (one key press bringing both halves) is kept; at a full box it is not half taken.
    void aTypedEmojiIsWhole() {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        m_form->txtKeyID->setMaxLength(12);
        WindowDriving::clickOn(m_form->txtKeyID);
        QTest::keyClicks(m_form->txtKeyID, QStringLiteral("ABCDEFGHIJ"));
        QTest::sendKeyEvent(QTest::Click, m_form->txtKeyID, Qt::Key_unknown, emoji, Qt::NoModifier);
        QCOMPARE(m_form->txtKeyID->text(), "ABCDEFGHIJ" + emoji);
        QTest::keyClick(m_form->txtKeyID, Qt::Key_Backspace);
        QTest::keyClicks(m_form->txtKeyID, QStringLiteral("K"));
        QTest::sendKeyEvent(QTest::Click, m_form->txtKeyID, Qt::Key_unknown, emoji, Qt::NoModifier);
        QCOMPARE(m_form->txtKeyID->text(), QStringLiteral("ABCDEFGHIJK"));
    }
};

QTEST_MAIN(TestOneLineText)
#include "tst_onelinetext.moc"
