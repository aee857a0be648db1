#pragma once

class QWidget;

// What other windows ask of the main page ("frmMain") while it is loaded, without knowing its class.

// The main page, or nullptr when it is not loaded.
QWidget* MainPage();

// Saves the key being edited on the main page as the page saves a key it leaves (a click on another cell), as it does
// before it prints or hands over to another window. Nothing happens when the main page is not loaded or nothing is
// pending.
void SavePendingMainPageKey();
