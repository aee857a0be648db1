#pragma once

#include "design/PinStack.h"

#include <QString>
#include <array>
#include <vector>

// What a pinning chart shows of a key: the headings, the key line and what its pins are computed from.
struct PinningChartKey {
    QString systemName;
    QString address;
    QString department;
    QString description;
    QString keyID;
    QString keyWay;
    QString cuts;        // the cell's cut string, possibly with the safety-factor mark after the cuts
    int pins = 0;        // 4..7
    QString masterCuts;  // the system master key
    QString controlCuts; // the control key of a system of interchangeable cores
};

// The texts of one chamber, as the chart shows them.
struct ChartChamber {
    QString bottom; // pin numbers in decimal, without a leading blank
    QString top;
    QString bottomSize; // the brand's sizes for those pin numbers, as stored
    QString topSize;
    QString control; // one character each (PinLetter); interchangeable cores only
    QString driver;
};

struct PinningChart {
    bool masterLevel = false;            // the key shares a cut with the master: not to be pinned into a cylinder
    std::vector<ChartChamber> chambers;  // one per pin position, position 1 first (at most 7)
    std::array<QString, 10> tallSizes{}; // tall pins "A".."J" of interchangeable cores
};

// The chambers a chart has room for.
constexpr int ChartChambers = 7;

// The chart of a key: its pins by the pin-stack formulas, their sizes from the brand's table, and for interchangeable
// cores the control and driver pins and the tall-pin sizes.
PinningChart ChartOfKey(const PinningChartKey& key, const PinSizeTable& sizes, bool interchangeableCore);
