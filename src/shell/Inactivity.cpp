/*
 * Counts periods without activity in the shared state and opens the log-off window when the count
 * is due; InactivityTimer forwards each tick of its TickSource to that check.
 */
#include "shell/Inactivity.h"

#include "common/SharedState.h"
#include "platform/WindowRegistry.h"
#include "shell/TickSource.h"

void CheckInactivity() {
    SharedState& s = Shared();
    ++s.InactivityTicks;
    if (!s.AutoLogoff)
        s.InactivityTicks = 0;
    if (s.InactivityTicks >= InactivityTimer::TicksToCountdown) {
        s.InactivityTicks = InactivityTimer::TicksAfterCountdown;
        WindowRegistry::instance().show(QStringLiteral("frmLogoff"));
    }
}

InactivityTimer::InactivityTimer(QObject* parent) : QObject(parent), m_source(TickSource::create(this)) {
    connect(m_source, &TickSource::tick, this, [] { CheckInactivity(); });
}

void InactivityTimer::start() {
    // At 50000 ms a tick, fourteen ticks counted up from 0 take 700 seconds.
    m_source->start(IntervalMs);
}

void InactivityTimer::stop() {
    m_source->stop();
}

bool InactivityTimer::isActive() const {
    return m_source->isActive();
}
