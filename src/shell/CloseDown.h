#pragma once

// The one way the program ends, whatever ends it (the exit window, the countdown of the inactivity log-off, the third
// failed logon, a close box with nothing left to show): every window is unloaded, the shared recordsets and databases
// are closed and the event loop is told to finish. A second call while the first runs does nothing.
class CloseDown {
public:
    static void run();
    // How many times the program closed down since it started (the program's own checks).
    static int count();
    // True while the windows are being unloaded: an unload handler that would otherwise end the program lets it be.
    static bool running();
};
