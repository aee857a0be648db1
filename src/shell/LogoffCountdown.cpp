#include "shell/LogoffCountdown.h"

namespace {
// A non-negative number with the blank that stands in for its sign.
QString signed1(int n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}
} // namespace

QString LogoffCountdown::text() const {
    return signed1(m_minutes) + QLatin1Char(':') + signed1(m_tens) + signed1(m_seconds);
}

LogoffCountdown::Step LogoffCountdown::tick(bool autoLogoff) {
    Step step;
    step.shown = text();
    if (--m_seconds < 0) {
        m_seconds = 9;
        if (--m_tens < 0) {
            m_tens = 5;
            --m_minutes;
        }
    }
    if (!autoLogoff)
        return step;
    // Below zero minutes, not only at -1: the clock keeps running while log-off is off, and switching it on again
    // after the time ran out must still end the program.
    if (m_minutes < 0) {
        step.endProgram = true;
        return step;
    }
    step.shown = text();
    return step;
}
