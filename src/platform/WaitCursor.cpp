/*
 * Shows one application-wide wait cursor tracked by a single flag, so overrides never stack. A
 * guard restores the pointer only if it was normal when the guard began.
 */
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace {
bool s_showing = false;
}

WaitCursor::WaitCursor() : m_wasShowing(s_showing) {
    show();
}

WaitCursor::~WaitCursor() {
    if (!m_wasShowing)
        restoreNormal();
}

void WaitCursor::show() {
    if (s_showing)
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    s_showing = true;
}

void WaitCursor::restoreNormal() {
    if (!s_showing)
        return;
    QApplication::restoreOverrideCursor();
    s_showing = false;
}

bool WaitCursor::showing() {
    return s_showing;
}
