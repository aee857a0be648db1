#pragma once

#include "platform/WindowRegistry.h"
#include "shell/LogoffCountdown.h"

class QLabel;
class QPushButton;
class TickSource;

// The countdown of the inactivity log-off: opened by the inactivity tick, it counts two minutes down and ends the
// program at 0:00 while automatic log-off is on. A mouse movement over it, or Cancel, closes it and the main page
// comes back.
class frmLogoff : public RegisteredWindow {
    Q_OBJECT
public:
    static constexpr int TickMs = 980;

    frmLogoff();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QLabel* Label1;
    QLabel* lblTimeout;
    QPushButton* CancelButton;
    TickSource* Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1_Timer();
    void Form_MouseMove();
    void CancelButton_Click();

    LogoffCountdown m_countdown;
};
