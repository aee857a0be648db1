/*
 * Reaches the main page through the window registry by its name and calls its SaveBeforeLeaving
 * method by name.
 */
#include "mainpage/MainPageAccess.h"

#include "platform/WindowRegistry.h"

#include <QMetaObject>

QWidget* MainPage() {
    return WindowRegistry::instance().window(QStringLiteral("frmMain"));
}

void SavePendingMainPageKey() {
    if (QWidget* page = MainPage())
        QMetaObject::invokeMethod(page, "SaveBeforeLeaving", Qt::DirectConnection);
}
