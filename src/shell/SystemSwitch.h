#pragma once

class QWidget;

// A window that shows or writes the rows of the open key system closes when another key system is opened (File - New,
// File - Open), hidden or not, so that none goes on acting on the former system's rows. The window must be one the
// window registry loaded.
void CloseOnSystemSwitch(QWidget* window);
