// What the main page does with focus, keys and mouse movement over its fields, lists and page.
#include "mainpage/frmMain.h"

#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "mainpage/KeyPanelTexts.h"
#include "shell/CloseDown.h"

#include "mainpage/LineList.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// The keys a text box keeps although the menu has them too: copy, cut and paste work on the text being typed.
bool textEditingKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste);
}

} // namespace

bool frmMain::menuHasShortcut(const QKeyEvent* key) const {
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : actions())
        if (action->shortcut() == pressed)
            return true;
    return false;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    SharedState& shared = Shared();
    const QEvent::Type type = event->type();
    if (watched == this) {
        // The close box of the shown page; while the program closes down, or the page gives way to another system,
        // the page unloads as usual.
        if (type == QEvent::Close && m_systemShown && !SwitchingSystem && !CloseDown::running()) {
            event->ignore();
            CloseBox_Click();
            return true;
        }
        return RegisteredWindow::eventFilter(watched, event);
    }
    // The copy key has one meaning in the lists, the one the menu gives it (File - Print - Complete System), whether or
    // not a line is current: a list never copies a line in its place, and with the menu entry off the key does nothing.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        (watched == lstAllIDs || watched == lstActiveDoors || watched == lstKeyUsers) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (type == QEvent::ShortcutOverride)
            event->ignore(); // the menu's shortcut takes the key
        else
            event->accept(); // the menu entry is off: the key is spent
        return true;
    }
    // A text box would take some of the menu's shortcuts as editing keys (Ctrl+U empties a line, Ctrl+K cuts its
    // end): they go to the menu instead, and only copy, cut and paste stay with the box.
    if (type == QEvent::ShortcutOverride &&
        (qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched) ||
         qobject_cast<QComboBox*>(watched))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!textEditingKey(key) && menuHasShortcut(key)) {
            event->ignore();
            return true;
        }
    }
    if (type == QEvent::MouseMove) {
        if (watched == frmPage) {
            shared.MouseActivity = true;
            shared.InactivityTicks = 0;
            CollapseLists();
            shared.ListExpanded = false;
        } else if (watched->objectName() == QLatin1String("frmMainClient")) {
            CollapseLists();
            shared.ListExpanded = false;
            shared.InactivityTicks = 0;
        }
        return RegisteredWindow::eventFilter(watched, event);
    }

    if (watched == txtKeyID && type == QEvent::KeyPress)
        KeyIDTyped = true;

    if (type == QEvent::FocusOut) {
        if (watched == txtKeyID) {
            const QString normal = KeyIDBoxText(txtKeyID->text(), m_shownKeyID);
            if (normal != txtKeyID->text())
                txtKeyID->setText(normal);
        } else if (watched == txtKeyway) {
            if (txtKeyway->text() != txtKeyway->text().toUpper())
                txtKeyway->setText(txtKeyway->text().toUpper());
        } else if (watched == cmbDepartment) {
            if (cmbDepartment->currentText() != cmbDepartment->currentText().toUpper())
                cmbDepartment->setEditText(cmbDepartment->currentText().toUpper());
        } else if (watched == lstAllIDs || watched == lstActiveDoors || watched == lstKeyUsers) {
            CollapseLists();
        } else if (watched == txtSearchAll) {
            FillKeyIDList();
        } else if (watched == txtSearchDoor) {
            FillDoorsOpenedList();
        } else if (watched == txtSearchUser) {
            FillKeyHoldersList();
        }
    }

    if (type == QEvent::FocusIn) {
        if (watched == lstAllIDs || watched == lstActiveDoors || watched == lstKeyUsers) {
            expandList(static_cast<LineList*>(watched));
        } else if (watched == txtDescription) {
            // The description is selected from its start to its last character that is not a blank or line end.
            QPointer<MultiLineBox> box(txtDescription);
            QTimer::singleShot(0, this, [box] {
                if (!box || !box->hasFocus())
                    return;
                const QString text = box->text();
                int end = text.size();
                while (end > 0 && (text.at(end - 1) == QLatin1Char(' ') || text.at(end - 1) == QLatin1Char('\n')))
                    --end;
                QTextCursor cursor = box->textCursor();
                cursor.setPosition(0);
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                box->setTextCursor(cursor);
            });
        }
    }
    return RegisteredWindow::eventFilter(watched, event);
}

void frmMain::mouseMoveEvent(QMouseEvent* event) {
    SharedState& shared = Shared();
    CollapseLists();
    shared.ListExpanded = false;
    shared.InactivityTicks = 0;
    RegisteredWindow::mouseMoveEvent(event);
}
