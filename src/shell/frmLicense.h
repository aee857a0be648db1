#pragma once

#include "platform/WindowRegistry.h"

class QLabel;
class QPlainTextEdit;

// The licence agreement of the Help menu, with the lines on ownership that go with it. Closed by its close box.
class frmLicense : public RegisteredWindow {
    Q_OBJECT
public:
    frmLicense();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QPlainTextEdit* Text1;
    QLabel* Picture1;
    QLabel* Picture2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
};
