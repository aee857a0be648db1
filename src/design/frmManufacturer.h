#pragma once

#include "design/PinStack.h"
#include "platform/WindowRegistry.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The pin-size window: the lengths of the bottom pins 0..9 and top pins 0..9 of one lock brand, to view, add, change
// and delete. It opens on the brand CurrentLockBrand names. A brand without stored sizes shows empty boxes (never the
// sizes of the brand shown before); leaving the brand field with a brand the table does not hold adds its row (a
// blank for each size, which the boxes then show) and moves on to the first size; Save stores what the boxes show and
// hides the window; Delete removes the brand after the operator confirms it. Adding, Save and Delete need the right to
// create key systems.
class frmManufacturer : public RegisteredWindow {
    Q_OBJECT
public:
    frmManufacturer();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    QLabel* Label1 = nullptr; // "Pin Details for"
    QComboBox* cmbLockBrand = nullptr;
    QLabel* Label5 = nullptr;         // how to type a size
    QLabel* Label2 = nullptr;         // "Bottom Pin"
    QLabel* Label3 = nullptr;         // "Top Pin"
    std::array<QLabel*, 20> Label4{}; // pin numbers beside the bottom boxes (0..9) and the top boxes (10..19)
    std::array<QLineEdit*, 10> txtBottom{};
    std::array<QLineEdit*, 10> txtTop{};
    QPushButton* cmdRecord = nullptr; // "&Save"
    QPushButton* Command1 = nullptr;  // "&Delete"
    QPushButton* cmdHelp = nullptr;

public slots:
    // A brand chosen in the list: the sizes of its first row.
    void LoadPinSizes(int index);
    // Leaving the brand field: the typed brand becomes the current one and its sizes are shown; a new brand is added.
    void AddBrandIfNew();
    void SavePinSizes();
    void DeleteBrand();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillBrandList();
    void setBrandText(const QString& brand);
    void showSizesOf(const QString& brand, bool firstRow);
    PinSizeTable typedSizes() const;
    void sizeEntered(QLineEdit* box);
    void sizeEdited(QLineEdit* box);
    // The brand typed becomes the current one; moving on within the window adds it when it is new.
    void leaveBrandField(bool movingOn);

    QString m_shownBrand; // the brand whose stored sizes the boxes were filled with
    bool m_sizesShown = false;
};
