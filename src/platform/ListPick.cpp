#include "platform/ListPick.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Watches the box, its typing field and its drop-down list. Each event a pick can come from marks the next activation
// as a pick; every event of typing or leaving the box takes the mark away. The watch sees an event before the box or
// its list acts on it, so the mark is set or taken away before Qt reports the activation the event brings.
class ListPickWatch : public QObject {
public:
    explicit ListPickWatch(QComboBox* box)
        : QObject(box), m_box(box), m_list(box->view()), m_listViewport(box->view()->viewport()) {
        // The list lives in a pop-up of its own that the box makes with its view; a filter installed after the
        // pop-up's own sees the list's events first.
        box->view()->installEventFilter(this);
        box->view()->viewport()->installEventFilter(this);
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }

    // Whether the activation now reported is a pick; the mark is used up either way.
    bool takePick() {
        const bool pick = m_picking || !m_box->isEditable();
        m_picking = false;
        return pick;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == m_list || watched == m_listViewport) {
            // A click or a key in the open list: the item under it is picked (or the list closes without a pick,
            // and the next event of the box takes the mark away).
            if (type == QEvent::MouseButtonRelease || type == QEvent::KeyPress)
                m_picking = true;
            return false;
        }
        switch (type) {
        case QEvent::KeyPress:
            m_picking = movesThroughList(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::Wheel:
            m_picking = true;
            break;
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            m_picking = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The keys with which the closed list moves to another item (Ctrl with Up or Down completes the typed text).
    static bool movesThroughList(const QKeyEvent* key) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }

    QComboBox* m_box;
    // The list and its viewport, only compared with the object an event is for: while the box is destroyed, its
    // typing field still sends events after the list is gone.
    const QObject* m_list;
    const QObject* m_listViewport;
    bool m_picking = false;
};

} // namespace

void OnListPick(QComboBox* box, QObject* context, std::function<void(int index)> picked) {
    auto* watch = new ListPickWatch(box);
    QObject::connect(box, qOverload<int>(&QComboBox::activated), context, [watch, picked](int index) {
        if (watch->takePick())
            picked(index);
    });
}
