#pragma once

#include "platform/WindowRegistry.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The map files window: which map file holds the open key system's maps and under which system's number its map
// rows are kept, so that a system can use another file or the maps of another system; and the rewriting of the
// stored folders of map pictures that were moved. Opened from the main page, which it shows again when it closes.
class frmMapFiles : public RegisteredWindow {
    Q_OBJECT
public:
    frmMapFiles();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QLabel* Label1 = nullptr;
    QLineEdit* txtMapFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstSystems = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtMapFileID = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdImportMaps = nullptr;
    QPushButton* cmdConvertPath = nullptr;
    QGroupBox* frmPath = nullptr;
    QListWidget* lstPaths = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtNewPath = nullptr;
    QPushButton* cmdConvert = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdBrowse_Click();
    void cmdSave_Click();
    void cmdHelp_Click();
    void cmdDone_Click();
    void FillMapFolderList();
    void cmdConvert_Click();
    void cmdCancel_Click();

private:
    void FillSystemList();
};
