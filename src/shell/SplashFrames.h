#pragma once

#include <QPixmap>
#include <QVector>

// The pictures of the start-up splash, numbered 97 to 185, each 515 x 440 pixels: a key slides into the plug of a pin
// tumbler cylinder, its cuts lift the pins to the shear line, and the program's name comes up. Picture 101 is also
// the one shown before the animation starts.
constexpr int FirstSplashFrame = 97;
constexpr int LastSplashFrame = 185;
constexpr int StillSplashFrame = 101;
constexpr int SplashWidth = 515;
constexpr int SplashHeight = 440;

QPixmap SplashFrame(int number);

// One step of the splash: after waiting `wait` (in frame intervals, the time one picture of the animation stays)
// show picture `frame` with the picture box visible or hidden. The last step has frame 0: the splash ends.
struct SplashStep {
    double wait = 0;
    int frame = 0;
    bool pictureVisible = true;
};

// The whole splash in order: picture 97 put up and hidden; a hidden pass over 97, 98, 98, 99, 98, 97, 98 with waits
// of 1, 1, 2, 2, 2, 2 and 2 units (a unit is 132,000 / (316 x 7,500) of a frame interval); the picture box shown;
// pictures 97 to 185 one frame interval apart; the last one held for two waits of 50,000 / 7,500 frame intervals.
QVector<SplashStep> SplashSteps();
