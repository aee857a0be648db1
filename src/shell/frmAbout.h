#pragma once

#include "platform/WindowRegistry.h"

class QLabel;
class QPushButton;

// The about box of the Help menu: the program's title, version and description, and a button that starts the
// machine's system information program.
class frmAbout : public RegisteredWindow {
    Q_OBJECT
public:
    frmAbout();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void StartSysInfo();

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QPushButton* cmdSysInfo;
    QPushButton* cmdOK;
};
