#pragma once

#include <QString>

// The clock of the log-off countdown: two minutes counted down one second per tick, shown as minutes, a colon, tens
// of seconds and seconds, each number with the blank of its sign in front (" 2: 0 0", " 1: 5 9").
class LogoffCountdown {
public:
    struct Step {
        QString shown;           // what the remaining-time label shows after the tick
        bool endProgram = false; // the time ran out
    };

    // One tick. With log-off on, the label shows the time left after the tick, and the tick after 0:00 ends the
    // program. With log-off off the clock still runs, but the label keeps the time from before the tick and nothing
    // ends.
    Step tick(bool autoLogoff);

    QString text() const;

private:
    int m_minutes = 2;
    int m_tens = 0;
    int m_seconds = 0;
};
