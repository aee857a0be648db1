#pragma once

#include "common/DataChanges.h"
#include "common/ReadAgain.h"
#include "doors/DoorStore.h"
#include "platform/WindowRegistry.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QResizeEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The doors window: the one editor of the open system's doors. A door is found by its label (typed or picked in the
// label box, or written there by another window), saved, deleted, keyed to a key ID through the three lists, and
// handed to the cross-keying window or to the door map.
//
// The lines of the door lists carry their door's row, so keying and unkeying change exactly the door chosen, and the
// window knows the door it shows by its row as read: doors of an older file may lack a DoorID or share one. Every
// write goes to the file first and the shared DoorsRS is read again (or changed with it), so every window sees it.
class frmDoors : public RegisteredWindow {
    Q_OBJECT
public:
    frmDoors();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    QComboBox* cmbDoorLabel = nullptr;
    QLineEdit* txtDoorID = nullptr;
    QLineEdit* txtDoorDescription = nullptr;
    QLineEdit* txtDoorLocation = nullptr;
    QComboBox* cmbHardware = nullptr;
    QLineEdit* txtNumberofHardware = nullptr;
    QLineEdit* txtHardwareSpecs = nullptr;
    QCheckBox* ckKeyed = nullptr;
    QCheckBox* ckCrossKeyed = nullptr;
    QLabel* txtKeyedTo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdViewXK = nullptr;
    QPushButton* cmdAttachMap = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdDone = nullptr;
    QListWidget* lstKeyIDs = nullptr;
    QLineEdit* txtSearchKey = nullptr;
    QListWidget* lstAllDoors = nullptr;
    QLineEdit* txtSearchDoor = nullptr;
    QListWidget* lstKeyedDoors = nullptr;
    QPushButton* cmdAssignTo = nullptr;
    QPushButton* cmdRemoveFrom = nullptr;

    // The DoorID of the door the window shows (0: none, since the window opened or its fields were emptied, or the
    // door was found deleted on a save; or a door an older file stored without a DoorID).
    double loadedDoorID() const { return m_loadedDoorID; }

    // Shows the door of a row of the system's doors (its row id as read), as a line another window's user picked
    // carries it: that door and no other, whatever its label reads like. False when the file no longer holds the row.
    Q_INVOKABLE bool showDoorOfRow(qlonglong row);

public slots:
    void cmbDoorLabel_Change();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdViewXK_Click();
    void cmdAttachMap_Click();
    void cmdHelp_Click();
    void cmdDone_Click();
    void txtSearchDoor_Change();
    void txtSearchKey_Change();
    void lstKeyIDs_Click();
    void AssignDoorToKey();
    void RemoveDoorFromKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct KeyRow {
        QString label; // as stored
        QString description;
        bool master = false;
    };

    void buildLayout();
    // Shares the lists' width between the all-doors and the assigned-doors list (AllDoorsListShare).
    void shareDoorListRoom();
    // The doors and the key rows of the system read; false (having said so) when the file could not be read.
    bool openDoors();
    bool readKeyRows();
    // The system's key rows read again, and the key list refilled with the selection kept, when key rows changed
    // since they were read (or always, with `always`).
    void refreshKeyList(bool always = false);
    // Another window changed doors or hardware texts: the lists, and the keyed key and map of the shown door, as the
    // file holds them.
    void rowsChanged(ChangedRows rows, int system);
    void refreshDoors();
    // The key IDs and the doors read again after a read the file refused.
    void readAgain();
    // The shown door as the doors recordset holds it now (read again after another window's write): the boxes the user
    // has not changed show the stored values, and the door's row is taken as shown, unless a box the user changed was
    // changed there too (a save is then refused).
    void showStoredTexts();
    // The door's text boxes and marks, each with the field of the door's row it shows.
    std::array<std::pair<QString, QLineEdit*>, 4> textBoxes() const;
    std::array<std::pair<QString, QCheckBox*>, 2> markBoxes() const;
    // What the boxes hold and the row they were filled from, kept across a refusal that shows the file again.
    struct TypedBoxes {
        RowAsShown shown;
        QStringList texts;
        QList<bool> marks;
        QVariant hardware; // the hardware type picked from the list, as stored (pickedHardware)
    };
    TypedBoxes typedBoxes() const;
    // The boxes the user changed from the row they were filled from show the typing again; with `everyBox` (the
    // fields of a new door, all of them its own) every box shows again what it held.
    void keepTypedBoxes(const TypedBoxes& typed, bool everyBox = false);
    // The label box's list as the doors recordset holds it, the typed label kept.
    void refillLabelList();
    void showDoorLinks();
    void showMapLink(double mapID);
    // The shown door's key ID: as stored (handed to the map), shown as names show.
    void showKeyedTo(const QString& cutsLabel);
    void FillDoorFormLists();
    void FillHardwareCombo();
    void CountHardware();
    // The hardware type as stored of the list's line picked, while the box shows it; invalid for a type typed.
    QVariant pickedHardware() const;
    void FillKeyedDoorsList();
    void fillKeyList(const QString& typed);
    void fillDoorList(const QString& typed);
    bool LoadDoor();
    void loadDoorRow();
    // A stored door is shown (its row as read), whether or not it has a DoorID.
    bool showsDoor() const { return !m_shownRow.isEmpty(); }
    // Makes current the doors recordset's row of the shown door; false when it no longer holds it.
    bool moveToLoadedDoor();
    // The window shows no stored door any more.
    void forgetLoadedDoor();
    // Saves the shown door (giving one without a DoorID a DoorID with `needsDoorID`); false (after saying why) when
    // the file refused it. `savedRow` names the door's row.
    bool SaveDoor(qint64* savedRow = nullptr, bool needsDoorID = false);
    // Saves (with the right) and reloads the door the label names; false when no stored door is shown afterwards.
    bool saveAndReloadForHandOver();
    void crossKeyVisibility();
    void raiseDoorSequence(double doorID);
    void writeDoorKey(qint64 row, const QString& cutsLabel);

    std::vector<KeyRow> m_keyRows;        // the system's key rows in page and position order
    quint64 m_keyRowsRead = 0;            // the generation of key rows they were read at
    int m_ownWrites = 0;                  // writes of this window under way: their notices need no refill
    bool m_doorsStale = false;            // doors changed while the window was hidden: refilled when it is shown
    QHash<QString, int> m_hardwareCounts; // doors of the system per hardware type, by its name form
    double m_loadedDoorID = 0;
    qint64 m_loadedDoorRow = 0; // the shown door's row id as read: doors of an older file may share a DoorID
    QString m_loadedDoorLabel;
    QString m_keyedTo;     // the shown door's key ID as stored
    RowAsShown m_shownRow; // the shown door's row as the window read it: what a save of the door rests on
    // The cross-key box shows the mark of the loaded door: a label typed for another door takes it off.
    bool m_boxShowsLoadedMark = false;
    // The label box's list is open: a line activated now is a door picked there.
    bool m_labelListOpen = false;
    ReadAgain m_reads;
    QGridLayout* m_doorLists = nullptr;
    int m_wholeDoorLine = 0; // the width a door list needs for whole lines
    int m_keptDoorLine = 0;  // the width the assigned-doors list keeps before the all-doors list has whole lines
};
