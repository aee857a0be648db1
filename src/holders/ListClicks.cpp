/*
 * Runs one handler per selection or click of a list. The viewport's event filter notes while a
 * mouse button is down, so a selection made by that press marks itself handled and the click that
 * follows is skipped. A click on the entry already selected changes no selection and runs the
 * handler through itemClicked.
 */
#include "holders/ListClicks.h"

#include <QEvent>
#include <QListWidget>

ListClicks::ListClicks(QListWidget* list, std::function<void()> handler)
    : QObject(list), m_list(list), m_handler(std::move(handler)) {
    list->viewport()->installEventFilter(this);
    QObject::connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_list->selectedItems().isEmpty())
            return;
        // The press that selected this entry also ends in itemClicked on release; the flag keeps
        // that click from running the handler a second time.
        if (m_pressing)
            m_handledByPress = true;
        m_handler();
    });
    QObject::connect(list, &QListWidget::itemClicked, this, [this] {
        if (m_handledByPress) {
            m_handledByPress = false;
            return;
        }
        m_handler();
    });
}

void ListClicks::connect(QListWidget* list, std::function<void()> handler) {
    // The list is the object's parent, so it lives as long as the list and needs no owner here.
    new ListClicks(list, std::move(handler));
}

bool ListClicks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressing = true;
            m_handledByPress = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressing = false;
        }
    }
    return QObject::eventFilter(watched, event);
}
