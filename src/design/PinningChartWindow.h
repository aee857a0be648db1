#pragma once

#include "design/PinningChart.h"
#include "platform/WindowRegistry.h"

#include <array>

class QGridLayout;
class QLabel;
class QPushButton;

// What the two pinning charts share: the system and key headings, the key line, the top and bottom pins of seven
// chambers with their lengths, and OK, Print and Help. The chart of an interchangeable core adds the driver and control
// pins and the tall-pin legend.
//
// Loading computes the chart of the main page's selected key. A key that shares a cut with the master key is warned
// about first; when the operator cancels, nothing is filled, the window stays hidden and MasterLevelKey stays true,
// which tells the main page not to show it.
class PinningChartWindow : public RegisteredWindow {
    Q_OBJECT
public:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // Fills the chart anew from the main page's selected key (each request runs it again, loaded or not).
    Q_INVOKABLE void fillChart();

    QLabel* Picture1 = nullptr;
    QLabel* lblSystem = nullptr;
    QLabel* lblAddress = nullptr;
    QLabel* lblDepartment = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* Label1 = nullptr; // "Key ID"
    QLabel* Label2 = nullptr; // "Top Pins"
    QLabel* Label3 = nullptr; // "Bottom Pins"
    QLabel* lblKeyID = nullptr;
    QLabel* lblKeyWay = nullptr;
    QLabel* lblCuts = nullptr;
    std::array<QLabel*, ChartChambers> lblTopPins{};
    std::array<QLabel*, ChartChambers> lblTop{};
    std::array<QLabel*, ChartChambers> lblBottomPins{};
    std::array<QLabel*, ChartChambers> lblBot{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdHelp = nullptr;

    // Interchangeable cores only.
    QLabel* Label4 = nullptr; // "Control Pins"
    QLabel* Label5 = nullptr; // "Driver Pins"
    std::array<QLabel*, ChartChambers> lblControlPins{};
    std::array<QLabel*, ChartChambers + 1> lblDrivePins{}; // the last one is the legend of the tall pins
    std::array<QLabel*, 10> lblTall{};

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();

protected:
    PinningChartWindow(const QString& caption, bool interchangeableCore);

private:
    void buildLayout();
    void clearChart();
    // The width the headings above the chart wrap within.
    int HeadingWidth() const;

    bool m_interchangeableCore = false;
};
