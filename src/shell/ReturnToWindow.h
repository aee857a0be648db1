#pragma once

#include <QString>

// A window that another window opened hands back to it when it closes: the window named is shown again when it is
// still loaded. Nothing happens while the program closes down (the window is on its way out too) or when the window
// is not loaded (a closing window never brings up one that was not there).
void ReturnToWindow(const QString& name);

// The usual case: back to the main page.
inline void ReturnToMainPage() {
    ReturnToWindow(QStringLiteral("frmMain"));
}
