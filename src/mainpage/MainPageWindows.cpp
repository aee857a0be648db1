#include "mainpage/MainPageWindows.h"

void RegisterMainPageWindows() {}
