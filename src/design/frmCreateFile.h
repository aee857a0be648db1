#pragma once

#include "design/FieldClamp.h"
#include "design/RandomMaster.h"
#include "platform/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The new key-system window: the operator enters the name and address of a new master key system, its lock brand,
// the depths, increment and safety factor of its cuts, its type and its theoretical master key. While the master key
// is typed (or drawn at random) the list shows how many usable change keys each page would hold; Create writes the
// system and hands over to the chooser, which opens it.
class frmCreateFile : public RegisteredWindow {
    Q_OBJECT
public:
    static constexpr int TypeStandard = 0;
    static constexpr int TypeAngledCut = 1;
    static constexpr int TypeICCore23 = 2;

    frmCreateFile();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // Shows on the list and the total label how many usable change keys each page of the entered system holds.
    void RecalcChangeKeyPreview();
    // Writes a master key drawn at random within the entered depths into the master-key box.
    void GenerateRandomMaster();
    // Leaving the brand box: a brand the Manufacturer table does not know gets a row with blank pin sizes and the
    // pin-size window opens on it.
    void AddLockBrandIfNew();

    void opType_Click(int index);
    void cmdRandomMaster_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();
    void cmdCreate_Click();
    void cmdNetwork_Click();

    QLineEdit* txtSystemName;
    QLineEdit* txtSystemAddress;
    QComboBox* txtLockBrand;
    QPlainTextEdit* txtNotes;
    QLineEdit* txtMinimumPin;
    QLineEdit* txtMaximumPin;
    QLineEdit* txtSafetyFactor;
    QLineEdit* txtNumberofPins;
    QLineEdit* txtIncrement;
    QRadioButton* opType[3];
    QLabel* lblAngle;
    QLineEdit* txtAngle;
    QLabel* lblControlKey;
    QLineEdit* txtControlKey;
    QLineEdit* txtMasterKey;
    QPushButton* cmdRandomMaster;
    QListWidget* List1;
    QLabel* lblTotalChanges;
    QPushButton* cmdCreate;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    // On a new installation only (no key system yet): the data-location settings, where a second workstation points
    // to the data files of a shared folder.
    QPushButton* cmdNetwork;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void watchClamp(QLineEdit* field, ClampedField rule);
    void txtMinimumPin_GotFocus();
    void txtMasterKey_Change();
    void fillBrandList(bool everyName);
    void focusField(const QString& name);
    int chosenType() const;
    // Whether the key-system file holds a system; true when it cannot be read, so that nothing ends on a guess.
    bool anySystemExists() const;
    // Leaves for the chooser, or ends the program when there is no system to choose.
    void leaveWithoutCreating(bool unloadSelf);
    void handOverToChooser(const QString& systemName);

    RandomMaster m_random;
    bool m_writingMaster = false;
    bool m_closeBox = false;
    bool m_leaving = false;
};
