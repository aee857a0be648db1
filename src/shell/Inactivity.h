#pragma once

#include <QObject>

class TickSource;

// The inactivity tick of the main page's timer. Each tick counts one more period without activity (the count stays 0
// while automatic log-off is off); the fourteenth opens the log-off countdown and sets the count to -4, so a
// cancelled countdown comes back eighteen ticks later when nothing resets the count.
void CheckInactivity();

// Ticks of CheckInactivity from the window that owns the inactivity timer (the main page): created with that window
// as parent, started when it loads and running while it is loaded, also when hidden.
class InactivityTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 50000;
    // Ticks that open the countdown.
    static constexpr int TicksToCountdown = 14;
    static constexpr int TicksAfterCountdown = -4;

    explicit InactivityTimer(QObject* parent = nullptr);
    void start();
    void stop();
    bool isActive() const;
    TickSource* source() const { return m_source; }

private:
    TickSource* m_source;
};
