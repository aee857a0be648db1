#pragma once

#include "common/ReadAgain.h"

#include "common/PageCellModel.h"
#include "mainpage/KeySearch.h"
#include "mainpage/SearchLists.h"
#include "platform/WindowRegistry.h"

#include <array>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The search window: finds a key of the open system by its key ID, cuts, serial number or description and shows it on
// the main page (first telling the pages a shared master stands on), and lists key users, departments, doors and key
// units, leading to the key-users or doors window. A hand-over only hides the window, so it keeps what was typed and
// listed; Exit and the close box unload it and go back to the main page.
class frmFindKey : public RegisteredWindow {
    Q_OBJECT
public:
    frmFindKey();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    // The key searches.
    void FindByLabel();
    void FindByCuts();
    void FindBySerial();
    void FindByDescription();
    void FillDescriptionList();

    // The user, department, door and key-unit lists.
    void FillUserList();
    void FillDoorList();
    void ShowDoorKeys();
    void ShowKeyUnits();
    void cmdSearch_Click();
    void cmdDoorList_Click();
    void lstUserList_Click();
    void lstDepartment_Click();
    void lstKeys_Click();
    void Command2_Click();
    void lstDoors_DblClick();
    void lstDDoors_DblClick();

    QLabel* Label1;
    QLineEdit* txtLabel;
    QPushButton* cmdFindLable;
    QLabel* Label6;
    QLineEdit* txtCuts;
    QPushButton* cmdFindCuts;
    QLabel* Label7;
    QLineEdit* txtSerial;
    QPushButton* cmdFindSerial;
    QLabel* Label8;
    QLineEdit* txtKeyUnit;
    QPushButton* Command2;
    QLabel* Label4;
    QLineEdit* txtDescSearch;
    QListWidget* lstDescriptions;
    QListWidget* lstKeyID;
    QPushButton* Command1;
    QFrame* Line1;
    QLabel* Label2;
    QPushButton* cmdSearch;
    QLineEdit* txtUserSearch;
    QListWidget* lstUserList;
    QLabel* Label3;
    QListWidget* lstDepartment;
    QLabel* lblListLabel;
    QListWidget* lstKeys;
    QLabel* Label5;
    QPushButton* cmdDoorList;
    QLineEdit* txtDoorSearch;
    QListWidget* lstDoors;
    QListWidget* lstDDoors;
    QPushButton* Command3;
    QPushButton* cmdExit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int numPins() const;
    // Reopens the shared recordsets of the open system for this window.
    // The shared rows the search reads; false (said once) when the file could not be read.
    bool OpenRecordsets();
    // Everything the window shows, read and filled as at its load.
    void ReadEverything();
    // Reopens the shared Patterns rows in page and position order, the order of every key search.
    void ReopenPatterns();
    // Reads the system's keys afresh in that order, from the file: the shared rows stay as other windows left them.
    std::vector<PatternRow> ReadPatterns();
    // Reads the descriptions, users and doors afresh for the next keystroke of their search boxes.
    void ReadListSources();
    void ShowHit(const KeySearchHit& hit, const QString& notFoundMessage);
    void LocateMasterKey(const QString& foundCuts);
    void HideMainPage();
    // Shows the key-users window with `keyText` in its key search, at the line of the key `storedKeyID` (as stored).
    void ShowKeyUsersWindow(const QString& keyText, const QString& storedKeyID);
    void ShowDoorsWindow();
    // The door of the selected line of the shown door list, as the window read it; nullptr when none is picked.
    const DoorRecord* pickedDoor() const;
    const FilteredLines& userLines(UserListMode mode);
    const FilteredLines& doorLines(DoorListMode mode);

    DescriptionIndex m_descriptions;
    std::vector<KeyUserRecord> m_users;
    std::vector<DoorRecord> m_doors;
    std::array<std::optional<FilteredLines>, 3> m_userLines;
    std::array<std::optional<FilteredLines>, 3> m_doorLines;
    bool m_justLoaded = false;
    ReadAgain m_reads; // a read that failed is made again at the next activation
};
