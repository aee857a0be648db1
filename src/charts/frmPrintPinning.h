#pragma once

#include "charts/PinningPicker.h"
#include "common/ReadAgain.h"
#include "platform/WindowRegistry.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The pinning chart window: the keyable patterns of the open system on the left (narrowed by a key-ID prefix), the
// keys chosen for printing on the right, and Print for their pinning charts in the order they were chosen.
class frmPrintPinning : public RegisteredWindow {
    Q_OBJECT
public:
    frmPrintPinning();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    QLabel* Label1 = nullptr; // "All Keyable Patterns with Labels"
    QLabel* Label2 = nullptr; // "Print Pinning"
    QListWidget* lstAllKeys = nullptr;
    QListWidget* lstPrintKeys = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdAddTo = nullptr;
    QPushButton* cmdAddAll = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr; // "&Done"
    QPushButton* cmdHelp = nullptr;
    QLabel* picCY = nullptr; // the logo of the printed pages

    const PinningPicker& picker() const { return m_picker; }

public slots:
    void FillAvailableList();
    void AddSelectedToPrintList();
    void cmdAddAll_Click();
    void cmdRemove_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    void readKeys();
    // The keys read again when key rows changed since they were read.
    void refreshKeys();
    void showPrintList();
    void enableChoiceButtons(bool enabled);

    PinningPicker m_picker;
    quint64 m_keysRead = 0;   // the generation of key rows the keys were read at
    ReadAgain m_reads;        // keys the file refused are read again when the user comes back to the window
    std::vector<int> m_shown; // the key of each line of the left list
};
