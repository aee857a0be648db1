#pragma once

#include <QPixmap>

// The busy picture of the keys-with-access computation: 24 pictures numbered 186 to 209, a key turning once round in
// a cylinder face. The computation starts at 186 and steps through 187..209, then 186 again.
constexpr int FirstBusyFrame = 186;
constexpr int LastBusyFrame = 209;
constexpr int BusyFrameSize = 40;

QPixmap BusyFrame(int number);

// The frame after `frame`: one on, from 209 back to 186.
int NextBusyFrame(int frame);
