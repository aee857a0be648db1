#pragma once

#include "platform/WindowRegistry.h"

class QLabel;
class QPushButton;

// The welcome of a first run (an installation without company information yet): how the program starts, the
// built-in account to log on with, where help is. Its OK button asks whether the logon information was read; Yes
// goes on to the company information. Closing it ends the program.
class frmFirst : public RegisteredWindow {
    Q_OBJECT
public:
    frmFirst();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // The welcome paragraph: it names the built-in administrator's first password of this build and the manual in
    // the program folder.
    static QString welcomeText();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;

public slots:
    void Command1_Click();

private:
    bool m_handedOver = false;
};
