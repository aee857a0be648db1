#pragma once

#include "common/RowAsShown.h"
#include "platform/WindowRegistry.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The legend of the map target colours: one text of at most 50 characters per colour, kept for the open key system
// in one row of table Activity. Opened from the map window, which stays usable. Save stores the texts; Exit (or
// closing the window) leaves without storing.
class frmMapLegend : public RegisteredWindow {
    Q_OBJECT
public:
    static constexpr int TextWidth = 50;

    frmMapLegend();

    void Form_Load() override;

    QLabel* Label1 = nullptr;
    std::array<QLabel*, 8> picColor{};
    std::array<QLineEdit*, 8> txtLegend{};
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void cmdSave_Click();
    void cmdExit_Click();

private:
    void LoadLegendTexts();

    RowAsShown m_systemAsShown; // the key system whose legend the window shows, as read when it opened
};
