#pragma once

// The hourglass pointer while the program works. The pointer is one setting, not a count: showing it twice and
// restoring it once leaves the normal pointer, as every way out of a long operation restores it.
class WaitCursor {
public:
    // Shows the hourglass for the guard's lifetime; at its end the pointer goes back to what it was before.
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    static void show();
    static void restoreNormal();
    static bool showing();

private:
    bool m_wasShowing = false;
};
