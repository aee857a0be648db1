#include "mainpage/MainPageWindows.h"

#include "mainpage/frmFindKey.h"

void RegisterMainPageWindows() {
    WindowRegistry::instance().registerWindow(QStringLiteral("frmFindKey"), [] { return new frmFindKey; });
}
