#include "common/ReadAgain.h"

#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QWidget>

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
