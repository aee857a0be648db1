#pragma once

#include "platform/WindowRegistry.h"
#include "shell/ProgramUserLogon.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The logon window: the gate between start-up and the key systems. Loaded once per run; after a successful logon it
// is hidden and the key-system chooser (or, with no key system yet, the new-system window) takes over. Closing it or
// pressing Exit ends the program, and so does the third failed attempt of the run.
class frmLogon : public RegisteredWindow {
    Q_OBJECT
public:
    frmLogon();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    // Checks the typed name and password (Log On button, Enter in the password box).
    void CheckLogon();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdLogon;
    QPushButton* cmdExit;
    QLabel* Picture1;

private:
    void cmdExit_Click();
    void openFirstWindow();

    ProgramUserLogon m_logon;
};
