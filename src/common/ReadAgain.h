#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// The reading a window does to fill its lists from the shared data file. While another workstation holds the file
// for longer than the busy wait a read fails: the window says so, in the program's one wording of a failure
// (Database::failureMessage), reads nothing more in that filling (each further read would wait again and say the same),
// and reads again at its next activate event, so that it does not stay empty once the file is free. A window that may
// be the only one on screen (it hides the main page) also reads again at the user's next click or key press into it,
// or when it becomes the active window again after another program had the focus (watch()).
//
//     void Form_Activate() { const ReadAgain::Filling filling(m_reads); if (m_reads.due()) fillLists(); }
//     void fillLists() { if (!m_reads.failing()) { QSqlQuery q = db.select(...);
//                            if (m_reads.ok(q.isActive(), db.failureMessage(QStringLiteral("... could not be read")),
//                                           this)) ... } }
class ReadAgain {
public:
    ReadAgain() = default;
    ~ReadAgain() { delete m_watch; } // the window's watch goes with the reads it makes again
    ReadAgain(const ReadAgain&) = delete;
    ReadAgain& operator=(const ReadAgain&) = delete;

    // One filling of the window (an event it handles): reads after the first failed one are left out. Fillings may
    // nest; the outermost one counts. A read outside any filling stands on its own.
    class Filling {
    public:
        explicit Filling(ReadAgain& reads);
        ~Filling();
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        ReadAgain& m_reads;
    };

    // The outcome of one read. A failed read is told (`message`; once a filling) and the window is to read again;
    // `window` is the one reading: while it is not on screen yet (its load), the activate event that shows it is no
    // new attempt, as the user has just been told.
    bool ok(bool read, const QString& message, const QWidget* window);
    // Whether a read of the filling under way failed already: the window reads nothing more in it.
    bool failing() const { return m_failing && m_depth > 0; }
    // In the window's activate event: whether a read failed since the window last read everything, and it is to read
    // again now.
    bool due();
    // Whether a failed read waits to be made again (at an activate event after the one due() let pass).
    bool pending() const { return m_pending; }
    // A read that waits is made now, at the user's own action in the window: whether one was waiting.
    bool takePending();

    // Reads the window again (`readAgain`, which makes its own Filling) while a read waits to be made again, as soon
    // as the user comes back to it: at a mouse press or a key press into it, and when it becomes the active window
    // again after another program had the focus. The window's activate event stays the place for a return from
    // another window of the program (due()), and closing a message box over the window is no return to it. The press
    // that reads again does nothing more: the lines under the pointer may just have changed.
    void watch(QWidget* window, std::function<void()> readAgain);

private:
    int m_depth = 0;
    bool m_failing = false;
    bool m_pending = false;
    bool m_skipActivate = false;
    QPointer<QObject> m_watch;
};
