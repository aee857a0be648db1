#include "platform/FieldNavigation.h"

#include "platform/OneLineText.h"
#include "platform/WholeCharacters.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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

// A box that keeps the one-line rule and takes text: not read-only, without an input mask.
QLineEdit* wholeCharacterBox(QWidget* widget) {
    QLineEdit* edit = textOf(widget);
    if (!edit || edit->isReadOnly() || !edit->inputMask().isEmpty() ||
        !qobject_cast<const OneLineValidator*>(edit->validator()))
        return nullptr;
    return edit;
}

// The text a paste or a drop brings into such a box, when it is longer than the room the box's limit leaves (its
// text less `replaced` places): taken as one line and cut to that room at the end of a whole character (the box's own
// cut counts places and may split a character, or keep a tab it then drops). Null when the box takes it as it would
// anyway.
QString cutToRoom(const QLineEdit* edit, const QString& given, qsizetype replaced) {
    const qsizetype room = edit->maxLength() - (edit->text().size() - replaced);
    if (given.size() <= room)
        return QString();
    const QString kept = LeftWhole(OneLineText(given), room);
    return kept.isNull() ? QStringLiteral("") : kept;
}

// A paste (Ctrl+V, or the context menu's Paste) into a box that keeps the one-line rule, of a text longer than its
// room: the copied text is cut to the room at a whole character and put in place of the selection. False when the box
// pastes as it would anyway.
bool pasteWhole(QWidget* widget) {
    QLineEdit* edit = wholeCharacterBox(widget);
    if (!edit)
        return false;
    const QString kept = cutToRoom(edit, QGuiApplication::clipboard()->text(), edit->selectedText().size());
    if (kept.isNull())
        return false;
    if (!kept.isEmpty() || edit->hasSelectedText())
        edit->insert(kept);
    return true;
}

// The box's own context menu, whose Paste pastes whole characters as Ctrl+V does. False when the box shows no menu of
// its own (another menu policy) or is no such box: the event then goes on as it would.
bool contextMenuPastingWhole(QWidget* widget, QContextMenuEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit || edit->contextMenuPolicy() != Qt::DefaultContextMenu || !wholeCharacterBox(edit))
        return false;
    QMenu* menu = edit->createStandardContextMenu();
    if (!menu)
        return false;
    const QString pasteKeys = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().endsWith(pasteKeys))
            continue;
        QObject::disconnect(action, nullptr, edit, nullptr); // the box's own paste, however the menu connected it
        QObject::connect(action, &QAction::triggered, edit, [edit] {
            if (!pasteWhole(edit))
                edit->paste();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
    return true;
}

// A text dropped into such a box from elsewhere, longer than its room: the box is given the text cut at a whole
// character in its place, dropped where the original would have been. False when the box takes the drop as it is.
bool dropWhole(QWidget* widget, QDropEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(widget);
    const QMimeData* dropped = event->mimeData();
    if (!edit || !wholeCharacterBox(edit) || !dropped || !dropped->hasText() || event->source() == edit)
        return false;
    const QString kept = cutToRoom(edit, dropped->text(), 0);
    if (kept.isNull())
        return false;
    QMimeData cut;
    cut.setText(kept);
    QDropEvent drop(event->position(), event->possibleActions(), &cut, event->buttons(), event->modifiers());
    drop.setDropAction(event->dropAction());
    QCoreApplication::sendEvent(edit, &drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
    return true;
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
    // Every text box is polished before it is first shown, and takes the focus before it is typed or pasted into.
    if (type == QEvent::Polish || type == QEvent::FocusIn)
        keepToOneLine(watched, m_oneLine);
    if (type == QEvent::MouseButtonRelease) {
        clickEnded(watched);
        return false;
    }
    if (type == QEvent::FocusOut && watched == m_clickedInto) {
        m_clickedInto = nullptr;
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::ContextMenu && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && pasteWhole(widget))
        return true;
    if (type == QEvent::ContextMenu && contextMenuPastingWhole(widget, static_cast<QContextMenuEvent*>(event)))
        return true;
    if (type == QEvent::Drop && dropWhole(widget, static_cast<QDropEvent*>(event)))
        return true;
    if (inDialog(widget) || type == QEvent::ContextMenu || type == QEvent::Drop)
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
