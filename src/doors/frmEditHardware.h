#pragma once

#include "common/DataChanges.h"
#include "common/ReadAgain.h"
#include "doors/DoorStore.h"
#include "platform/WindowRegistry.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// Renames a hardware description: every door whose hardware text is exactly the chosen description gets the new text,
// in every key system of the file or only in the open one. Hardware types have no table: they are the distinct texts
// the doors carry. Save needs the right of the menu that opens the window (program users).
class frmEditHardware : public RegisteredWindow {
    Q_OBJECT
public:
    frmEditHardware();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    QListWidget* cmbHardware = nullptr;
    QLabel* lblHardware = nullptr;
    QLineEdit* txtChangeTo = nullptr;
    QRadioButton* opAll = nullptr;
    QRadioButton* opSys = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void cmbHardware_Click();
    void cmdSave_Click();
    void cmdExit_Click();

private:
    // The description of that text as the list read it; null when the list holds none.
    const HardwareType* typeOfItem(const QListWidgetItem* item) const;
    // The descriptions as the doors of the file carry them, the highlighted one kept while some door still carries it.
    void FillHardwareList();
    // Another window saved doors or renamed hardware: the list shows the file.
    void rowsChanged(ChangedRows rows, int system);
    bool m_selected = false;           // a description has been chosen since the window opened
    std::vector<HardwareType> m_types; // the descriptions as the list read them
    HardwareType m_chosen;             // the chosen description as the list read it: what a rename rests on
    ReadAgain m_reads;
};
