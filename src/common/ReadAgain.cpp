#include "common/ReadAgain.h"

#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Watches the user's way back into one window, for the whole program (a press lands on the control under the
// pointer, not on the window).
class ReadAgainWatch : public QObject {
public:
    ReadAgainWatch(QWidget* window, ReadAgain& reads, std::function<void()> readAgain)
        : QObject(window), m_window(window), m_reads(reads), m_readAgain(std::move(readAgain)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            if (m_reads.pending() && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window &&
                m_window->isVisible() && m_reads.takePending()) {
                m_readAgain();
                return true;
            }
            break;
        case QEvent::WindowDeactivate:
            // A message box or dialog of the program over the window is no leaving of it.
            if (watched == m_window)
                m_left = QApplication::activeModalWidget() == nullptr;
            break;
        case QEvent::WindowActivate:
            if (watched == m_window) {
                const bool cameBack = m_left;
                m_left = false;
                // From another window of the program the registry's activate event follows, which reads again.
                if (cameBack && m_reads.pending() && WindowRegistry::instance().activeWindow() == m_window &&
                    m_reads.takePending())
                    m_readAgain();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    ReadAgain& m_reads;
    std::function<void()> m_readAgain;
    bool m_left = false; // the window lost the focus to another program or window since it last had it
};

} // namespace

ReadAgain::Filling::Filling(ReadAgain& reads) : m_reads(reads) {
    if (m_reads.m_depth++ == 0)
        m_reads.m_failing = false;
}

ReadAgain::Filling::~Filling() {
    --m_reads.m_depth;
}

bool ReadAgain::ok(bool read, const QString& message, const QWidget* window) {
    if (read)
        return true;
    if (!failing()) {
        m_pending = true;
        m_skipActivate = window && !window->isVisible();
        WaitCursor::restoreNormal();
        Messages::show(message, QStringLiteral("File Access Error"), Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
    }
    m_failing = true;
    return false;
}

bool ReadAgain::takePending() {
    if (!m_pending)
        return false;
    m_pending = false;
    m_skipActivate = false;
    return true;
}

void ReadAgain::watch(QWidget* window, std::function<void()> readAgain) {
    delete m_watch;
    m_watch = new ReadAgainWatch(window, *this, std::move(readAgain));
}

bool ReadAgain::due() {
    if (!m_pending)
        return false;
    if (m_skipActivate) {
        m_skipActivate = false;
        return false;
    }
    m_pending = false;
    return true;
}
