#pragma once

#include "platform/WindowRegistry.h"

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

// The folder chooser of the data-location settings: picks the map folder from the folders of the machine's drives,
// and can make a new folder in the one shown. OK hands the folder to the settings window.
class frmDrive : public RegisteredWindow {
    Q_OBJECT
public:
    frmDrive();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void Drive1_Change();
    void cmdNew_Click();
    void cmdOK_Click();

    // The folder shown in the folder list: the chosen one, else the top of the drive.
    QString ShownFolder() const;
    // Shows `folder` in the folder list, switching the drive when needed.
    void ShowFolder(const QString& folder);

    QComboBox* Drive1;
    QTreeView* Dir1;
    QPushButton* cmdNew;
    QPushButton* cmdOK;

private:
    // Opens the folder list down to the folder being shown and brings it into view; run again as the folder list
    // reads each folder on the way (it reads them in the background).
    void revealShownFolder();

    QFileSystemModel* m_folders;
    QString m_revealing; // the folder ShowFolder brings into view, until the user picks another drive or folder
};
