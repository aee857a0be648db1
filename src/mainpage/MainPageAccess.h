#pragma once

class QWidget;

// What other windows ask of the main page ("frmMain") while it is loaded, without knowing its class.

// The main page, or nullptr when it is not loaded.
QWidget* MainPage();

// Saves the key being edited on the main page when it has pending changes and a key ID of at least two characters,
// as the main page does before it prints or hands over to another window. Nothing happens when the main page is not
// loaded or nothing is pending.
void SavePendingMainPageKey();
