#pragma once

#include <QObject>
#include <functional>

class QListWidget;

// A list's click handler as the key holder windows need it: it runs when an entry is selected, whether the operator
// clicks or moves with the keys or the program selects in code, and again when the operator clicks the entry that is
// already selected. One click runs it once; the list getting the focus runs nothing.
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
