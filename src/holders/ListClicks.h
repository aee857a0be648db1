#pragma once

#include <QObject>
#include <functional>

class QListWidget;

// A list's click handler as the key holder windows need it: it runs when the current entry changes, whether the
// operator clicks or moves with the keys or the program selects in code, and again when the operator clicks the entry
// that is already current. One click runs it once.
class ListClicks : public QObject {
    Q_OBJECT
public:
    static void connect(QListWidget* list, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListClicks(QListWidget* list, std::function<void()> handler);

    QListWidget* m_list;
    std::function<void()> m_handler;
    bool m_pressing = false;
    bool m_handledByPress = false;
};
