#pragma once

#include "platform/WindowRegistry.h"

class QLabel;
class QPushButton;

// The orderly way out, opened by the main page: OK (or Enter) closes the program down; Cancel goes back to the main
// page.
class frmExit : public RegisteredWindow {
    Q_OBJECT
public:
    frmExit();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QLabel* Label1;
    QLabel* Picture1;
    QPushButton* cmdExit;
    QPushButton* cmdCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdExit_Click();
    void cmdCancel_Click();
};
