/*
 * Makes tick sources through a replaceable factory kept in a function-local static, and implements
 * the QTimer-driven source and the hand-fired one used by tests.
 */
#include "shell/TickSource.h"

#include <QPointer>
#include <QTimer>

namespace {
TickSource::Factory& installedFactory() {
    static TickSource::Factory factory;
    return factory;
}
} // namespace

TickSource* TickSource::create(QObject* parent) {
    // An empty std::function tests false, so after setFactory({}) this falls through to
    // TimerTickSource.
    if (installedFactory())
        return installedFactory()(parent);
    return new TimerTickSource(parent);
}

void TickSource::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

TimerTickSource::TimerTickSource(QObject* parent) : TickSource(parent), m_timer(new QTimer(this)) {
    // The timer is a child of the source and is deleted with it; its timeout is passed on as
    // tick().
    connect(m_timer, &QTimer::timeout, this, &TickSource::tick);
}

void TimerTickSource::start(int intervalMs) {
    m_timer->start(intervalMs);
}

void TimerTickSource::stop() {
    m_timer->stop();
}

bool TimerTickSource::isActive() const {
    return m_timer->isActive();
}

int TimerTickSource::interval() const {
    return m_timer->interval();
}

void ManualTickSource::fire(int count) {
    // A tick's handler may stop or delete this source. The QPointer turns null on deletion and is
    // tested before m_active, so the loop never reads a freed member.
    QPointer<ManualTickSource> self(this);
    for (int i = 0; i < count && self && m_active; ++i)
        emit tick();
}
