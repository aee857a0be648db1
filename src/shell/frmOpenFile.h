#pragma once

#include "platform/WindowRegistry.h"

class QLabel;
class QListWidget;
class QPushButton;

// The key-system chooser: lists the key systems of the key-system file by name and opens the chosen one on the main
// page, with its map file. New leads to the new key-system window; Delete removes a system after a confirmation.
// Closing the window with its close box ends the program; leaving it by Open or New does not.
class frmOpenFile : public RegisteredWindow {
    Q_OBJECT
public:
    frmOpenFile();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    // Opens the system of the selected list entry (Open, Enter, a double click).
    void OpenKeySystem();
    void cmdNew_Click();
    void cmdDelete_Click();

    QListWidget* lstSystemFiles;
    QPushButton* cmdDelete;
    QPushButton* cmdOpen;
    QPushButton* cmdNew;
    QLabel* Label1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Fills the list from the key-system file; false when the file holds no system. A file that cannot be read is a
    // message (quiet: the list stays as it was, without a message), and the result is true: that is not a file
    // without systems.
    bool FillSystemList(bool quiet = false);
    // Fills the list again, keeping the selected system where it is still listed.
    void RefreshSystemList();
    // Hands over to the new key-system window; false when it could not be shown.
    bool ShowNewSystemWindow();
    // Shows the chooser again after an opening that could not go on.
    void StayOpen();
    int SelectedSystemID() const;

    bool m_listJustFilled = false; // filled by the load: the first activation need not read the systems again
};
