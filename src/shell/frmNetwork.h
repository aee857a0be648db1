#pragma once

#include "platform/WindowRegistry.h"
#include "shell/DataLocationStore.h"
#include "shell/WrappedNote.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The data-location settings: where the key-system file lies, the map folder, and the optional external personnel
// file with its table. Save checks every entry and stores them in the settings file; they take effect at the next
// start. It is opened from the main page, and on a new installation from the new key-system window, so that a second
// workstation can use the data files of a shared folder before it has a key system of its own; closing it shows the
// window that opened it again.
class frmNetwork : public RegisteredWindow {
    Q_OBJECT
public:
    frmNetwork();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // The window shown again when this one closes (the main page unless the opener says otherwise).
    void ReturnTo(const QString& window) { m_returnTo = window; }

    void UpdateLocationControls();
    void optLocal_Click();
    void cmdBrowse_Click(int index);
    void cmdBrowsePer_Click();
    void cmdHelp_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    QGroupBox* Frame1;
    QRadioButton* optLocal;
    QRadioButton* optNetwork;
    QLabel* lblNetPath;
    QLineEdit* txtNetPath;
    QPushButton* cmdBrowse[2];
    QLabel* Label3;
    QLineEdit* txtMapPath;
    QLabel* Label2;
    // Shown when the settings call Local files that are not this program folder's own (a copied program folder), or
    // name a key-system file that is missing (a moved one): it says whose files are in use, or which is missing. After
    // a save it says what the settings now name.
    WrappedNote* lblDataInUse;
    QGroupBox* Frame2;
    QRadioButton* optLocalPer;
    QRadioButton* optNetworkPer;
    QLabel* lblPersonelFile;
    QLineEdit* txtPersonelFile;
    QPushButton* cmdBrowsePer;
    QLabel* Label1;
    QLineEdit* txtTable;
    QPushButton* cmdHelp;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

private:
    void FillFromSettings();
    // Neither Local nor Network selected: settings that call Local another folder's files leave the choice to make.
    void ClearLocationChoice();
    void ShowSettingsNote();
    // The boxes, captions and buttons enabled by the options chosen; the path boxes keep their text.
    void EnableLocationControls();
    // A path box widens to show its path, never so far that the window leaves the screen.
    void FitPathBox(QLineEdit* box);
    void FitToScreen();
    // The map folder exists, or is made on the operator's word; false (after saying why) otherwise.
    bool EnsureMapFolder(const QString& folder);
    bool StoreSettings(const QString& dataFile, const QString& mapFolder);
    void refuse(const QString& message, QWidget* field);

    // What the boxes and options hold: as the window filled them from the file, or as the user left them.
    struct Boxes {
        QString dataFile;
        QString mapFolder;
        QString personnelFile;
        QString personnelTable;
        bool local = false;
        bool network = false;
        bool personnel = false;
    };
    Boxes shownBoxes() const;
    // After the window was filled from the file again: each box and option the user had changed from what it was filled
    // with (`filled`) shows the typing (`typed`) again; the others keep the file's value.
    void keepTypedBoxes(const Boxes& typed, const Boxes& filled);

    QString m_returnTo = QStringLiteral("frmMain");
    // The boxes as the window last filled them from the file.
    Boxes m_filled;
    // The settings as the window read them from the file.
    DataLocationStore::Location m_shown;
};
