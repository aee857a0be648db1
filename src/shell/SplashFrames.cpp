#include "shell/SplashFrames.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The cylinder in side section: the shell above the shear line, the plug below it, five pin chambers.
constexpr int HousingLeft = 130;
constexpr int HousingRight = 470;
constexpr int HousingTop = 150;
constexpr double ShearLine = 255;
constexpr int PlugBottom = 335;
constexpr std::array<int, 5> ChamberX = {180, 230, 280, 330, 380};
constexpr int ChamberWidth = 22;
constexpr std::array<int, 5> Depths = {3, 7, 1, 5, 8}; // the key's cuts, one per chamber

// The key blade: its uncut top edge, its bottom edge, the depth of one cut step, its length from bow to tip.
constexpr double BladeTop = 292;
constexpr double BladeBottom = 322;
constexpr double DepthStep = 2.6;
constexpr double BladeLength = 330;
constexpr double TipBevel = 26;
constexpr double FinalTip = 418; // the tip when the key is home: cut i then lies under chamber i

// Where a loose key pin rests without a key.
constexpr double PinRest = 327;
constexpr double DriverLength = 34;

constexpr int InsertEnd = 152; // the key is home at this picture
constexpr int TitleStart = 150;

double clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}

// The tip of the blade in picture `number`, easing to a stop.
double tipAt(int number) {
    const double t = clamp01(double(number - FirstSplashFrame) / (InsertEnd - FirstSplashFrame));
    const double eased = 1 - (1 - t) * (1 - t);
    return 96 + (FinalTip - 96) * eased;
}

// The y of the blade's top edge at key coordinate u (0 at the bow, BladeLength at the tip); cut i lies where
// chamber i is when the key is home.
double bladeTopAt(double u) {
    const double bow = FinalTip - BladeLength;
    double y = BladeTop;
    for (size_t i = 0; i < ChamberX.size(); ++i) {
        const double centre = ChamberX[i] - bow;
        const double d = std::abs(u - centre);
        const double bottom = BladeTop + Depths[i] * DepthStep;
        // A flat of 6 pixels at the cut's depth, flanks of 45 degrees.
        y = std::max(y, bottom - std::max(0.0, d - 3));
    }
    const double fromTip = BladeLength - u;
    if (fromTip < TipBevel)
        y = std::max(y, BladeBottom - 4 - fromTip * (BladeBottom - 4 - BladeTop) / TipBevel);
    return std::min(y, BladeBottom - 4);
}

double keyPinLength(size_t i) {
    return BladeTop + Depths[i] * DepthStep - ShearLine;
}

QColor brass(int lighter = 100) {
    return QColor(196, 160, 72).lighter(lighter);
}

void paintBackground(QPainter& p) {
    QLinearGradient sky(0, 0, 0, SplashHeight);
    sky.setColorAt(0, QColor(22, 34, 62));
    sky.setColorAt(1, QColor(8, 14, 30));
    p.fillRect(0, 0, SplashWidth, SplashHeight, sky);
}

void paintHousing(QPainter& p, double glow) {
    // The shell, then the plug turning on the shear line.
    QLinearGradient shell(0, HousingTop, 0, ShearLine);
    shell.setColorAt(0, brass(125));
    shell.setColorAt(1, brass(95));
    p.setPen(QPen(QColor(90, 70, 30), 2));
    p.setBrush(shell);
    p.drawRoundedRect(QRectF(HousingLeft, HousingTop, HousingRight - HousingLeft, ShearLine - HousingTop), 10, 10);
    QLinearGradient plug(0, ShearLine, 0, PlugBottom);
    plug.setColorAt(0, brass(110));
    plug.setColorAt(1, brass(80));
    p.setBrush(plug);
    p.drawRoundedRect(QRectF(HousingLeft, ShearLine, HousingRight - HousingLeft - 18, PlugBottom - ShearLine), 6, 6);
    // The keyway.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 32, 18));
    p.drawRect(QRectF(HousingLeft, BladeTop - 4, HousingRight - HousingLeft - 40, BladeBottom - BladeTop + 8));
    // The chambers.
    for (int x : ChamberX) {
        p.setBrush(QColor(60, 48, 24));
        p.drawRect(QRectF(x - ChamberWidth / 2.0, HousingTop + 12, ChamberWidth, BladeTop - 4 - HousingTop - 12));
    }
    // The shear line, glowing once every pin meets it.
    QColor line = glow > 0 ? QColor(120, 255, 160) : QColor(70, 55, 25);
    line.setAlphaF(0.4 + 0.6 * glow);
    p.setPen(QPen(line, 1.5 + 2.5 * glow));
    p.drawLine(QPointF(HousingLeft + 4, ShearLine), QPointF(HousingRight - 22, ShearLine));
}

void paintPins(QPainter& p, double tip) {
    const double bow = tip - BladeLength;
    for (size_t i = 0; i < ChamberX.size(); ++i) {
        const double x = ChamberX[i];
        double bottom = PinRest;
        if (x <= tip && x >= bow)
            bottom = std::min(PinRest, bladeTopAt(x - bow));
        const double keyPinTop = bottom - keyPinLength(i);
        const double driverTop = keyPinTop - DriverLength;
        const double w = ChamberWidth - 6;
        // The spring from the chamber's top to the driver pin.
        p.setPen(QPen(QColor(200, 200, 210), 1.4));
        const double springTop = HousingTop + 14;
        const int turns = 6;
        QPainterPath spring;
        spring.moveTo(x, springTop);
        for (int k = 1; k <= turns * 2; ++k) {
            const double y = springTop + (driverTop - springTop) * k / (turns * 2);
            spring.lineTo(x + ((k % 2) ? w / 2 : -w / 2), y);
        }
        p.setBrush(Qt::NoBrush);
        p.drawPath(spring);
        // The driver pin, then the key pin with its pointed bottom.
        p.setPen(QPen(QColor(70, 70, 80), 1));
        p.setBrush(QColor(170, 176, 190));
        p.drawRoundedRect(QRectF(x - w / 2, driverTop, w, DriverLength - 1), 3, 3);
        QPainterPath keyPin;
        keyPin.moveTo(x - w / 2, keyPinTop);
        keyPin.lineTo(x + w / 2, keyPinTop);
        keyPin.lineTo(x + w / 2, bottom - 6);
        keyPin.lineTo(x, bottom);
        keyPin.lineTo(x - w / 2, bottom - 6);
        keyPin.closeSubpath();
        p.setBrush(brass(140));
        p.drawPath(keyPin);
    }
}

void paintKey(QPainter& p, double tip) {
    const double bow = tip - BladeLength;
    QPainterPath blade;
    blade.moveTo(bow, BladeBottom);
    for (double u = 0; u <= BladeLength; u += 1)
        blade.lineTo(bow + u, bladeTopAt(u));
    blade.lineTo(tip, BladeBottom - 4);
    blade.lineTo(tip - 4, BladeBottom);
    blade.closeSubpath();
    QLinearGradient steel(0, BladeTop, 0, BladeBottom);
    steel.setColorAt(0, QColor(225, 228, 235));
    steel.setColorAt(1, QColor(150, 155, 168));
    p.setPen(QPen(QColor(80, 84, 96), 1));
    p.setBrush(steel);
    p.drawPath(blade);
    // The bow, with its hole.
    const QRectF bowRect(bow - 78, BladeTop - 38, 84, BladeBottom - BladeTop + 76);
    QPainterPath head;
    head.addRoundedRect(bowRect, 26, 26);
    QPainterPath hole;
    hole.addEllipse(QPointF(bowRect.left() + 24, bowRect.center().y()), 10, 10);
    p.drawPath(head.subtracted(hole));
}

void paintTitle(QPainter& p, double fade) {
    if (fade <= 0)
        return;
    QColor gold(236, 196, 92);
    gold.setAlphaF(fade);
    QFont title(QStringLiteral("Times New Roman"));
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(gold);
    p.drawText(QRectF(0, 36, SplashWidth, 70), Qt::AlignCenter, QStringLiteral("Keyloom II"));
    QColor pale(220, 226, 240);
    pale.setAlphaF(fade);
    QFont line(QStringLiteral("Arial"));
    line.setPixelSize(15);
    p.setFont(line);
    p.setPen(pale);
    p.drawText(QRectF(0, 372, SplashWidth, 24), Qt::AlignCenter,
               QStringLiteral("Master key systems  \u2022  pinning  \u2022  key control"));
}

} // namespace

QPixmap SplashFrame(int number) {
    number = std::clamp(number, FirstSplashFrame, LastSplashFrame);
    QPixmap picture(SplashWidth, SplashHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    const double tip = tipAt(number);
    const double glow = clamp01(double(number - InsertEnd) / 8);
    paintHousing(p, glow);
    paintPins(p, tip);
    paintKey(p, tip);
    paintTitle(p, clamp01(double(number - TitleStart) / (LastSplashFrame - TitleStart - 8)));
    p.end();
    return picture;
}

QVector<SplashStep> SplashSteps() {
    // The pacing of a fast machine: one frame interval is 316 units of 7,500 counts.
    constexpr double Pace = 316;
    constexpr double FrameCounts = Pace * 7500;
    constexpr double CalibrationUnit = 132000 / FrameCounts;
    constexpr double FinalHold = Pace * 50000 / FrameCounts;

    QVector<SplashStep> steps;
    steps.append({0, FirstSplashFrame, false});
    const int calibration[] = {97, 98, 98, 99, 98, 97, 98};
    const int waits[] = {1, 1, 2, 2, 2, 2, 2};
    // Each picture of the hidden pass is followed by its waits; the last wait runs before the box is shown again.
    double pending = 0;
    for (int i = 0; i < 7; ++i) {
        steps.append({pending, calibration[i], false});
        pending = waits[i] * CalibrationUnit;
    }
    steps.append({pending, calibration[6], true});
    for (int frame = FirstSplashFrame; frame <= LastSplashFrame; ++frame)
        steps.append({1, frame, true});
    steps.append({FinalHold, LastSplashFrame, true});
    steps.append({FinalHold, 0, true});
    return steps;
}
