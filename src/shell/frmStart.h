#pragma once

#include "platform/WindowRegistry.h"
#include "shell/SplashFrames.h"

#include <QTimer>

class QLabel;

// The start-up window, the program's entry point. Loading it places it, opens the data files, plays the splash and
// hands over to the first-run welcome (no company information yet) or to the logon window. A data file that cannot be
// opened is a message naming it and saying what to do; a key-system file that is missing or unusable then leads to the
// data-location window, where the operator can point the program at it, and any other failure ends the program. It
// unloads itself once it has handed over; closing it during the splash ends the program.
class frmStart : public RegisteredWindow {
    Q_OBJECT
public:
    frmStart();

    // How long one picture of the splash stays, in milliseconds (tests make it short). The other waits of the splash
    // keep their proportions to it.
    static void setFrameInterval(int milliseconds);
    static int frameInterval();

    // Opens the data files and the external personnel records into the shared state. False when a data file could
    // not be opened; the message has been shown then. A personnel file that fails only gives its message.
    bool openTheDatabase();

    // The picture number showing, and whether the picture box is up (the program's own checks).
    int shownFrame() const { return m_shownFrame; }

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QLabel* picBrassmoor = nullptr;

private:
    void showFrame(int number);
    void nextStep();
    void handOver();

    QVector<SplashStep> m_steps;
    int m_step = 0;
    int m_shownFrame = 0;
    QTimer m_timer;
    bool m_handedOver = false;
    bool m_showDataLocation = false; // the last failed opening leads to the data-location window
};
