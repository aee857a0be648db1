#include "platform/FieldNavigation.h"

#include "platform/ListLine.h"
#include "platform/OneLineText.h"
#include "platform/PlainText.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const char* const KeepEnterProperty = "keyloomKeepEnter";

QPointer<FieldNavigation>& installed() {
    static QPointer<FieldNavigation> filter;
    return filter;
}

// The field a widget belongs to: the combo box or spin box around its text box, else the widget itself.
QWidget* fieldOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QWidget* parent = edit->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
            return parent;
    }
    return widget;
}

bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Dialogs (message, input, file and printer dialogs) keep their own Enter: it presses their default button.
bool inDialog(const QWidget* widget) {
    return qobject_cast<const QDialog*>(widget->window()) != nullptr;
}

bool keepsEnter(const QWidget* field) {
    return field->property(KeepEnterProperty).toBool();
}

void moveToNextField(QWidget* field) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &tab);
}

QLineEdit* textOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return nullptr;
}

bool hasSelectedText(QWidget* widget) {
    const QLineEdit* edit = textOf(widget);
    return edit && edit->hasSelectedText();
}

void selectAllOf(QWidget* widget) {
    if (QLineEdit* edit = textOf(widget))
        edit->selectAll();
}

// A text box takes the one-line rule unless it checks its text itself (a spin box's text, a box with a validator).
void keepToOneLine(QObject* watched, const QValidator* oneLine) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->validator() || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
        return;
    edit->setValidator(oneLine);
}

} // namespace

FieldNavigation* FieldNavigation::install() {
    if (!installed()) {
        auto* filter = new FieldNavigation(QCoreApplication::instance());
        filter->m_oneLine = new OneLineValidator(filter);
        QCoreApplication::instance()->installEventFilter(filter);
        installed() = filter;
    }
    return installed();
}

void FieldNavigation::uninstall() {
    delete installed().data();
}

void FieldNavigation::keepEnter(QWidget* field) {
    field->setProperty(KeepEnterProperty, true);
}

bool FieldNavigation::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (CopyListLine(watched, event))
        return true;
    // Every text box is polished before it is first shown, and takes the focus before it is typed or pasted into.
    if (type == QEvent::Polish || type == QEvent::FocusIn)
        keepToOneLine(watched, m_oneLine);
    if (type == QEvent::Polish)
        KeepLabelPlain(watched);
    if (type == QEvent::MouseButtonRelease) {
        clickEnded(watched);
        return false;
    }
    if (type == QEvent::FocusOut && watched == m_clickedInto) {
        m_clickedInto = nullptr;
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::FocusIn)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || inDialog(widget))
        return false;

    if (type == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            selectAllOf(widget);
            break;
        case Qt::MouseFocusReason:
            // The press that gave the focus goes on to place the cursor (and clears any selection): the text is
            // selected once the click is over.
            m_clickedInto = fieldOf(widget);
            break;
        default: // a window or popup giving the focus back keeps the selection
            break;
        }
        return false;
    }

    if (!isEnter(static_cast<QKeyEvent*>(event)))
        return false;
    QWidget* field = fieldOf(widget);
    if (keepsEnter(field) || keepsEnter(widget))
        return false;
    if (auto* button = qobject_cast<QPushButton*>(field)) {
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
    if (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) || qobject_cast<QAbstractSpinBox*>(field)) {
        moveToNextField(field);
        return true;
    }
    return false;
}

void FieldNavigation::clickEnded(QObject* watched) {
    if (!m_clickedInto)
        return;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || fieldOf(widget) != m_clickedInto)
        return;
    QWidget* field = m_clickedInto;
    m_clickedInto = nullptr;
    // A stretch of text the operator dragged over stays as chosen.
    if (!hasSelectedText(field))
        selectAllOf(field);
}
