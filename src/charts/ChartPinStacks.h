#pragma once

#include <QString>

// The pins a cylinder keyed to one key needs, as the printed charts show them: per pin position one character each
// for the bottom pin, the top (master) pin, and on interchangeable cores the control and driver pins ("A" for 10 up
// to "J" for 19). Computed against the system master key and the control key; a blank, a non-digit or a missing
// character of any of the three counts as cut 0.
struct ChartPinStack {
    QString bottom;
    QString top;
    QString control; // printed only for interchangeable cores
    QString driver;
};

ChartPinStack ComputePinStacks(const QString& keyCuts, const QString& masterCuts, const QString& controlCuts, int pins);

// A pin string as the pinning prints show it: a blank before each character (" 1 3 2 2").
QString SpacedPins(const QString& pins);
