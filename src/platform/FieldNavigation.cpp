#include "platform/FieldNavigation.h"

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

void selectAllOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (QLineEdit* edit = combo->lineEdit())
            edit->selectAll();
    }
}

} // namespace

FieldNavigation* FieldNavigation::install() {
    if (!installed()) {
        auto* filter = new FieldNavigation(QCoreApplication::instance());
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
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusIn)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || inDialog(widget))
        return false;

    if (event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            selectAllOf(widget);
            break;
        default: // a click places the cursor; a window or popup giving the focus back keeps the selection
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
