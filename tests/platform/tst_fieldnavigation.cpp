/*
 * Checks the application-wide field navigation set up by FieldNavigation::install: Enter moves
 * focus to the next field of the focus chain, except in widgets that keep their own use of Enter,
 * and a text field selects its whole text when it gains focus. Each case runs on a fresh Form that
 * init builds, shows and waits to make active, and cleanup deletes, so focus and text never carry
 * over between cases. Data rows name widgets by object name for findChild, and WindowDriving
 * supplies the mouse clicks for the click cases.
 */
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form in the order of its focus chain: text box, editable combo, list combo, multi-line notes, button, text box.
class Form : public QWidget {
public:
    // Widgets are added in focus-chain order, which the Enter cases depend on; the two line edits
    // start with text so the selection cases have something to select.
    Form() {
        auto* layout = new QVBoxLayout(this);
        txtKeyID = add<QLineEdit>(layout, "txtKeyID");
        cmbDepartment = add<QComboBox>(layout, "cmbDepartment");
        // Editable, so the combo box has a line edit of its own, which the selection and click
        // cases reach through lineEdit().
        cmbDepartment->setEditable(true);
        cmbDepartment->addItems({QStringLiteral("MAINTENANCE"), QStringLiteral("OFFICE")});
        cmbBrand = add<QComboBox>(layout, "cmbBrand");
        cmbBrand->addItems({QStringLiteral("Best"), QStringLiteral("Schlage")});
        txtNotes = add<QPlainTextEdit>(layout, "txtNotes");
        cmdSave = add<QPushButton>(layout, "cmdSave");
        txtDescription = add<QLineEdit>(layout, "txtDescription");
        txtKeyID->setText(QStringLiteral("AA1"));
        txtDescription->setText(QStringLiteral("Front door"));
    }
    // Parents the widget to the form so that deleting the form in cleanup frees it, and sets the
    // object name that the data rows look up.
    template <class T> T* add(QVBoxLayout* layout, const char* name) {
        auto* widget = new T(this);
        widget->setObjectName(QLatin1String(name));
        layout->addWidget(widget);
        return widget;
    }

    QLineEdit* txtKeyID;
    QComboBox* cmbDepartment;
    QComboBox* cmbBrand;
    QPlainTextEdit* txtNotes;
    QPushButton* cmdSave;
    QLineEdit* txtDescription;
};

} // namespace

class TestFieldNavigation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FieldNavigation::install(); }

    void init() {
        // A new form per case: a focus or edit left by one case would otherwise change where the
        // next one starts.
        m_form = new Form;
        m_form->show();
        // setFocus and focusWidget act on the active window, so each case waits until the form is
        // active before it starts.
        QVERIFY(QTest::qWaitForWindowActive(m_form));
    }
    void cleanup() { delete m_form; }

    void enterMovesToTheNextField_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("text box") << "txtKeyID"
                                  << "cmbDepartment";
        QTest::newRow("editable combo box") << "cmbDepartment"
                                            << "cmbBrand";
        QTest::newRow("list combo box") << "cmbBrand"
                                        << "txtNotes";
        // txtDescription is last in the chain, so Enter there wraps round to txtKeyID.
        QTest::newRow("last field wraps to the first") << "txtDescription"
                                                       << "txtKeyID";
    }
    void enterMovesToTheNextField() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        auto* field = m_form->findChild<QWidget*>(from);
        field->setFocus();
        // Sent to the focus widget rather than to the field, so the key arrives where a user's key
        // would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // The Enter key of the keypad does the same.
        field->setFocus();
        // The keypad key is Key_Enter with the keypad modifier, a different code from Key_Return,
        // so both are checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    // Enter in an editable combo box would add its text to the list; here it only moves on.
    void enterAddsNothingToAComboBox() {
        m_form->cmbDepartment->setFocus();
        m_form->cmbDepartment->setEditText(QStringLiteral("SECURITY"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Still two items: Enter did not add SECURITY as a third, yet the typed text stays in the
        // box.
        QCOMPARE(m_form->cmbDepartment->count(), 2);
        QCOMPARE(m_form->cmbDepartment->currentText(), QStringLiteral("SECURITY"));
    }

    void multiLineTextKeepsItsEnter() {
        m_form->txtNotes->setFocus();
        QTest::keyClicks(m_form->txtNotes, QStringLiteral("line one"));
        QTest::keyClick(m_form->txtNotes, Qt::Key_Return);
        QTest::keyClicks(m_form->txtNotes, QStringLiteral("line two"));
        // Focus stays in the notes and Return became a newline between the two lines, so the
        // multi-line field is left out of the navigation.
        QCOMPARE(QApplication::focusWidget(), m_form->txtNotes);
        QCOMPARE(m_form->txtNotes->toPlainText(), QStringLiteral("line one\nline two"));
    }

    void enterPressesAButton() {
        QSignalSpy clicked(m_form->cmdSave, &QPushButton::clicked);
        m_form->cmdSave->setFocus();
        QTest::keyClick(m_form->cmdSave, Qt::Key_Return);
        // One click and focus kept: on a button Enter presses it instead of moving on.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), m_form->cmdSave);
    }

    void fieldThatHandlesEnterItselfKeepsIt() {
        // Marks txtKeyID as handling Enter itself, so the key reaches it, returnPressed fires once
        // and focus stays.
        FieldNavigation::keepEnter(m_form->txtKeyID);
        QSignalSpy returned(m_form->txtKeyID, &QLineEdit::returnPressed);
        m_form->txtKeyID->setFocus();
        QTest::keyClick(m_form->txtKeyID, Qt::Key_Return);
        QCOMPARE(returned.count(), 1);
        QCOMPARE(QApplication::focusWidget(), m_form->txtKeyID);
    }

    // In a dialog Enter presses the default button, as everywhere.
    void dialogsKeepTheirDefaultButton() {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* edit = new QLineEdit(&dialog);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // Accepted shows that Enter reached the dialog's default button instead of moving focus
        // from the edit to the buttons.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void textBoxSelectsItsTextOnFocus_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("by the program") << "program"
                                        << "txtDescription"
                                        << "Front door";
        QTest::newRow("by Tab") << "tab"
                                << "txtDescription"
                                << "Front door";
        QTest::newRow("by Enter in the field before") << "enter"
                                                      << "txtKeyID"
                                                      << "AA1";
    }
    void textBoxSelectsItsTextOnFocus() {
        QFETCH(QString, how);
        QFETCH(QString, field);
        QFETCH(QString, text);
        auto* edit = m_form->findChild<QLineEdit*>(field);
        // Cursor at 1 with nothing selected, so a full selection afterwards can only come from
        // gaining focus.
        edit->setCursorPosition(1);
        if (how == QLatin1String("program")) {
            edit->setFocus();
        } else if (how == QLatin1String("tab")) {
            m_form->cmdSave->setFocus();
            // Tab from cmdSave reaches txtDescription, the next widget in the chain.
            QTest::keyClick(m_form->cmdSave, Qt::Key_Tab);
        } else {
            m_form->txtDescription->setFocus();
            m_form->txtDescription->deselect();
            // Enter in the last field wraps to txtKeyID, the field these rows expect to gain
            // focus.
            QTest::keyClick(m_form->txtDescription, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), text);
    }

    void comboBoxSelectsItsTextOnFocus() {
        m_form->cmbDepartment->setEditText(QStringLiteral("MAINTENANCE"));
        // Cursor at 2 inside MAINTENANCE; after setFocus the whole text must be selected.
        m_form->cmbDepartment->lineEdit()->setCursorPosition(2);
        m_form->cmbDepartment->setFocus();
        QCOMPARE(m_form->cmbDepartment->lineEdit()->selectedText(), QStringLiteral("MAINTENANCE"));
    }

    // A click into a field that does not have the focus selects its text once the click is over, so that typing
    // replaces it; a further click into the field that has the focus places the cursor.
    void clickIntoAFieldSelectsItsText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text box") << "txtDescription"
                                  << "Front door";
        QTest::newRow("editable combo box") << "cmbDepartment"
                                            << "MAINTENANCE";
    }
    void clickIntoAFieldSelectsItsText() {
        QFETCH(QString, field);
        QFETCH(QString, shown);
        auto* widget = m_form->findChild<QWidget*>(field);
        auto* combo = qobject_cast<QComboBox*>(widget);
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget);
        // Focus starts elsewhere, so the first click is into a field that does not have it.
        m_form->txtKeyID->setFocus();
        WindowDriving::clickOn(edit);
        QCOMPARE(QApplication::focusWidget(), widget);
        QCOMPARE(edit->selectedText(), shown);
        // Typing replaces the selected text, leaving only Store.
        QTest::keyClicks(edit, QStringLiteral("Store"));
        QCOMPARE(edit->text(), QStringLiteral("Store"));

        // A second click while the field has focus only places the cursor, so X is inserted and
        // Store's five characters become six.
        WindowDriving::clickOn(edit);
        QVERIFY(!edit->hasSelectedText());
        QTest::keyClicks(edit, QStringLiteral("X"));
        QCOMPARE(edit->text().size(), 6);
    }

private:
    Form* m_form = nullptr;
};

QTEST_MAIN(TestFieldNavigation)
#include "tst_fieldnavigation.moc"
