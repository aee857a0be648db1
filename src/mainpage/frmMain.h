#pragma once

#include "common/DataChanges.h"
#include "common/PageCellModel.h"
#include "mainpage/PageLayouts.h"
#include "platform/MultiLineBox.h"
#include "platform/WindowRegistry.h"

#include <QList>
#include <array>

class ClickablePicture;
class InactivityTimer;
class LineList;
class PageCellImage;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

// The main page: one page of the open key system (109 cells with their masters and states), the system's data, the
// record of the selected key (key ID, keyway, department, description) and its saving, the key lists and the menu
// that leads to every other window. Other windows read and write its controls by object name.
class frmMain : public RegisteredWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    // The page view.
    void ClearPageCells();
    void LoadPage();
    void ShowMasterLevels();
    // Selects a cell 0..108: saves a pending edit, fills the key panel and redraws every cell's state.
    void ChgKey_Click(int index);
    void LayoutPageCompact();
    void LayoutPageLarge();
    void Picture1_Click();
    void scrlPage_Change();
    void scrlPage_Scroll();
    void cmdLegend_Click();

    // The key panel. The save is false when it was refused and said why (the file busy or failing, the key ID another
    // key's, a rename its units, doors or cross-keying forbid): the typed edit stays pending in the panel, every box as
    // typed (a forbidden rename gives the key ID box the key's own key ID back), and the selection stays on its key, so
    // that the user can put it right and try again.
    bool SaveKeyRecord();
    void FillDepartmentCombo();
    // The save of the key being left, the one rule of every way of leaving it (another cell, another page, a line of
    // the key-ID list, a menu command, a print, the page's close): a pending edit is saved when the key-ID box holds a
    // key ID of any length, or when the key had one and the box was emptied (the save clears it). The save may ask,
    // or refuse and say why. False when the save was refused: the key stays chosen with its typed edit.
    bool SaveKeyBeingLeft();
    // The save guard of commands that leave the key, and of the prints of other windows: the key being left is saved.
    // A refused save leaves every box of the panel as typed, the key chosen, for the user to put right.
    Q_INVOKABLE void SaveBeforeLeaving();
    // The save of the page's own leaving (its close box, Exit, File - New and Open, and the exit window's OK): the key
    // being left is saved. False when the save was refused and said why: the page stays, with the typed key, for the
    // user to put right.
    Q_INVOKABLE bool SaveBeforeClosing();
    // The save of the inactivity log-off, when nobody is there to answer: the pending key is saved with the usual
    // checks but without the question; a key the checks refuse stays unsaved, and no message waits for an answer.
    Q_INVOKABLE void SaveBeforeLogoff();

    // The key lists.
    void FillKeyIDList();
    void FillDoorsOpenedList();
    // The door list's lines for the shown key, read again where another window changed doors; the focus stays.
    void fillDoorLines();
    void FillKeyHoldersList();
    void CollapseLists();
    // A line of the key-ID list clicked: the key it shows (its page and cell, which the line carries) is selected.
    void lstAllIDs_Click(int line);
    // A line of the doors list clicked: the doors window opens the door it shows (its row, which the line carries).
    void lstActiveDoors_Click(int line);
    void lstKeyUsers_Click(const QString& clicked, int line);

    // Commands.
    void cmdPinning_Click();
    void cmdPrintPage_Click();
    void cmdExit_Click();
    void mnuFileExit_Click();
    void cmdHelp_Click();
    // The window's close box, as the Exit button: the key being edited is saved first and the exit window shows,
    // the page staying loaded behind it. A save refused (its message said) keeps the page on screen with the typed key.
    void CloseBox_Click();

    bool recordChanged() const { return RecordChanged; }
    int iconSet() const { return IconSet; }
    int cellState(int index) const { return CellState[static_cast<size_t>(index)]; }
    const PageCells& pageCells() const { return m_cells; }

    // System and page.
    QLabel* lblSystem;
    QLabel* lblAddress;
    QLabel* lblBrand;
    QLabel* lblSafety;
    QLabel* lblNumofPins;
    QLabel* lblIncrement;
    QLabel* lblNotes;
    QLabel* lblSysid;
    QLabel* lblControlKeyLabel;
    QLabel* lblControlKey;
    QLabel* lblAngleLabel;
    QLabel* lblAngle;
    QLabel* picCY;
    QLabel* Label41;
    QLabel* lblCurrentPage;
    QLabel* Label43;
    QLabel* lblMaxPage;
    QScrollBar* scrlPage;

    // Page view.
    QGroupBox* frmPage;
    std::array<PageCellImage*, CellCount> ChgKey{};
    std::array<ClickablePicture*, 2> Picture1{};
    QGroupBox* frmLegend;
    QPushButton* cmdLegend;

    // Hierarchy rows: block, line, area, column, page, base, group, system, grand.
    QLabel* Label37;
    QLabel* lblBlockMaster;
    QLabel* lblBlockMasterID;
    QLabel* lblBlockMasterDesc;
    QLabel* lblLineMaster;
    QLabel* lblLineMasterID;
    QLabel* lblLineMasterDesc;
    QLabel* lblAreaMaster;
    QLabel* lblAreaMasterID;
    QLabel* lblAreaMasterDesc;
    QLabel* lblColumnMaster;
    QLabel* lblColumnMasterID;
    QLabel* lblColumnMasterDesc;
    QLabel* lblPageMaster;
    QLabel* lblPageMasterID;
    QLabel* lblPageMasterDesc;
    QLabel* lblBaseMaster;
    QLabel* lblBaseMasterID;
    QLabel* lblBaseMasterDesc;
    QLabel* lblGroupMaster;
    QLabel* lblGroupMasterID;
    QLabel* lblGroupMasterDesc;
    QLabel* lblSystemMaster;
    QLabel* lblSystemMasterID;
    QLabel* lblSystemMasterDesc;
    QLabel* lblGrandMaster;
    QLabel* lblGrandMasterID;
    QLabel* lblGrandMasterDesc;

    // Key panel.
    QLineEdit* txtKeyID;
    QLineEdit* txtKeyway;
    QComboBox* cmbDepartment;
    MultiLineBox* txtDescription;
    QLabel* lblCuts;
    QLabel* lblDate;
    QLabel* lblSerial;

    // Key lists.
    QLabel* Label30;
    LineList* lstAllIDs;
    LineList* lstActiveDoors;
    LineList* lstKeyUsers;
    LineList* lstSubs;
    QLineEdit* txtSearchAll;
    QLineEdit* txtSearchDoor;
    QLineEdit* txtSearchUser;
    QPushButton* cmdKeyList;
    QPushButton* cmdListDoors;
    QPushButton* cmdListUsers;

    // Buttons.
    QPushButton* cmdPinning;
    QPushButton* cmdPrintPage;
    QPushButton* cmdHelp;
    QPushButton* cmdExit;

    // Menu.
    QMenuBar* menuBar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildSystemArea(QWidget* client);
    void buildPageView(QWidget* client);
    void buildHierarchy(QWidget* client);
    void buildKeyPanel(QWidget* client);
    void buildLists(QWidget* client);
    void buildButtons(QWidget* client);
    void buildMenu();
    void connectKeyPanel();
    void connectLists();

    void gateMenu();
    // Whether the key pressed is the shortcut of one of the menu's entries.
    bool menuHasShortcut(const QKeyEvent* key) const;
    void SwitchSystem(bool newSystem);
    void stopInactivityTimer();
    void expandList(LineList* list);
    void showSearchRowBesideHeading(QLineEdit* box, QPushButton* button);
    void focusFilledList(LineList* list);
    bool openSharedRecordsets();
    void openMaps();
    void applyLayout(PageLayout layout);
    // Shows the state of every cell (picture, enabled) and the values other windows read from the cells.
    void showCells();
    void showCell(int index);
    void fillHierarchy(int selected);
    // Refreshes the shared recordsets a save has changed, before another window or list reads them.
    void RefreshSharedRows();
    // Another window changed keys or departments of the open system: the page, the department list and the fields
    // of the shown key the user has not changed are read again from the file.
    void OtherWindowChanged(ChangedRows rows, int system);
    // With `fileShown` (a save was refused and its message says the window shows the file) the key's record as the
    // file now holds it is what the panel rests on, the typed fields standing over it (reloadUnchangedFields). False
    // when the selected cell no longer holds the key shown (its rows were deleted): nothing is left to save onto.
    bool ReloadFromFile(ChangedRows rows, bool fileShown = false);
    // Puts a value the file holds into a panel field the user has not changed since the key was shown. With
    // `fileShown` every field then counts as shown with the file's value, so that the next save writes the typed
    // fields over the record as the file holds it now.
    void reloadUnchangedFields(const QString& keyID, const QString& keyWay, const QString& department,
                               const QString& description, const KeyRecordShown& asRead, bool fileShown = false);
    void rememberShownRecord();
    // The key panel holding an edit not saved yet, with what the record showed before it: a window that had the focus
    // meanwhile and did not save the key gives it back as it was, to be saved as usual.
    struct TypedKey {
        int page = 0;
        int cell = 0;
        QString keyID, keyWay, department, description;
        QString shownKeyID, shownKeyWay, shownDepartment, shownDescription;
        KeyRecordShown shownAsRead;
        QString selectedItemText, sharedShownKeyID;
        bool hadKeyID = false;
        int keyIDLength = 0;
    };
    TypedKey typedKey() const;
    void putBackTypedKey(const TypedKey& typed);
    // A refused save: the key stays chosen with every box as typed, its cell, page and page bar where the typing is,
    // also when the click or the drag of the thumb that asked for the save already named another.
    void keepKeyChosen(const TypedKey& typed);
    // Reads again the key users, units and doors recordsets that another window changed since they were read.
    void RefreshHolderRows();

    void txtKeyID_Change();
    void txtKeyway_Change();
    void cmbDepartment_Change();
    void txtDescription_Change();

    PageCells m_cells;
    std::array<int, CellCount> CellState{};
    int SelectedCell = 0;
    int IconSet = 0;
    bool RecordChanged = false;
    bool KeyIDTyped = false;
    int KeyIDLength = 0;
    int KeyIDPreviousLength = 0;
    bool SwitchingSystem = false;
    bool m_cellsCleared = false;
    // The open system's page was shown: its unload leads on to the exit window or the chooser.
    bool m_systemShown = false;
    bool m_sharedRowsStale = false;
    int m_shownPage = 0;
    int m_pins = 0;
    double m_safety = 0;
    QString m_masterKey;
    bool m_fillingPanel = false;
    // The key panel's fields as the selected key was shown: a save writes only the fields that differ from these.
    QString m_shownKeyID;
    QString m_shownKeyWay;
    QString m_shownDepartment;
    QString m_shownDescription;
    // The selected key's record as read from the file: what a save of the key rests on.
    KeyRecordShown m_shownAsRead;
    bool m_savingKey = false;
    // The last save of the key was refused and said why (units, doors, key ID taken, changed meanwhile, the file).
    bool m_saveRefused = false;
    ChangedRows m_staleHolderRows; // key users, units or doors changed by another window since the lists read them
    bool m_fillingList = false;
    InactivityTimer* m_inactivity = nullptr;
};
