#pragma once

#include "platform/WindowRegistry.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Renames a hardware description: every door whose hardware text is exactly the chosen description gets the new text,
// in every key system of the file or only in the open one. Hardware types have no table: they are the distinct texts
// the doors carry. Save needs the right of the menu that opens the window (program users).
class frmEditHardware : public RegisteredWindow {
    Q_OBJECT
public:
    frmEditHardware();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QListWidget* cmbHardware = nullptr;
    QLabel* lblHardware = nullptr;
    QLineEdit* txtChangeTo = nullptr;
    QRadioButton* opAll = nullptr;
    QRadioButton* opSys = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void cmbHardware_Click();
    void cmdSave_Click();
    void cmdExit_Click();

private:
    void FillHardwareList();
    bool m_selected = false; // a description has been chosen since the window opened
};
