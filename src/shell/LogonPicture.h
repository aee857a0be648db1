#pragma once

#include <QPixmap>

// The picture of the logon and exit windows: a key drawn at `size` pixels square.
QPixmap LogonPicture(int size = 64);
