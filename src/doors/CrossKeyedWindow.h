#pragma once

#include "doors/DoorStore.h"

#include "common/ReadAgain.h"
#include "doors/CrossKeyBoxes.h"
#include "doors/CylinderPinning.h"
#include "doors/KeysWithAccess.h"
#include "platform/WindowRegistry.h"

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QStringListModel;

// What the two cross-keyed doors windows share: the door handed over by the doors window, the change keys of the
// system, six key boxes, Save, and the two computations: the pinning of the door's cylinder and every key that opens
// it, phantom keys included. The window of interchangeable cores adds the control and driver pins and the pin sizes of
// each chamber.
//
// The key boxes hold 12-character key IDs. A key picked from the list, or read from the file, is held as stored (two
// keys may read alike, one stored with a direction control) and shown as names show; a key ID typed into a box is
// that key ID. Add To keys the door to the key of box 1 when it is a key of the system.
// A change of any key box empties the results of the last run, which described another cylinder.
class CrossKeyedWindow : public RegisteredWindow {
    Q_OBJECT
public:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    QLineEdit* txtDoorLabel = nullptr;
    QLineEdit* txtDoorLocation = nullptr;
    QLineEdit* txtDoorDescription = nullptr;
    QLineEdit* txtDoorID = nullptr;
    QListWidget* lstKeyIDs = nullptr;
    std::array<QLineEdit*, CrossKeyBoxes> txtKeyID{}; // boxes 1..6, named txtKeyID_1 .. txtKeyID_6
    QPushButton* cmdAssignTo = nullptr;
    QPushButton* cmdRemoveFrom = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPinning = nullptr;
    QPushButton* cmdAccess = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdHelp = nullptr;
    QListView* lstChanges = nullptr;
    QListView* lstMasterSort = nullptr;
    QListView* lstMasters = nullptr; // the working list behind lstMasterSort, not shown
    QListView* lstAllCuts = nullptr;
    QLabel* Label7 = nullptr; // phantom keys caption
    std::array<QLabel*, 1 + CrossKeyBoxes> lblCuts{};
    QLabel* lblBottomPins = nullptr;
    std::array<QLabel*, WaferRows> lblTopPins{};
    QLabel* Picture1 = nullptr;
    QLabel* picCY = nullptr;
    QLabel* Label9 = nullptr;

    // Interchangeable cores only: one label per chamber (0..6).
    std::array<QLabel*, 7> XlblDrivePins{};
    std::array<QLabel*, 7> XlblControlPins{};
    std::array<QLabel*, 7> XlblTopPins{};
    std::array<QLabel*, 7> XlblTop{};
    std::array<QLabel*, 7> XlblBottomPins{};
    std::array<QLabel*, 7> XlblBot{};

    bool interchangeableCore() const { return m_interchangeableCore; }
    // The key IDs of the boxes as stored (a box's typed text when the box shows no stored key ID).
    KeyBoxes keyBoxes() const;

public slots:
    void AddKeyToDoor();
    void RemoveKeyFromDoor();
    void cmdSave_Click();
    void cmdPinning_Click();
    void cmdAccess_Click();
    void cmdPrint_Click();
    void cmdDone_Click();
    void cmdHelp_Click();

protected:
    CrossKeyedWindow(const QString& caption, bool interchangeableCore);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    // The system's keys read again and the change keys listed, the selection kept; without `always` only when key
    // rows changed since they were read. False (having said so) when the file refused the read: the keys read before
    // stay.
    bool readKeys(bool always);
    // The door's cross-keying read into the key boxes, and the door's row and cross-keying taken as the window shows
    // them, which its writes rest on.
    void loadCrossKeyedRow();
    // After a write refused because the door or its cross-keying changed meanwhile: both as the file holds them.
    void showFileAgain();
    // After a write refused on a door deleted meanwhile (or whose number another door took): no door shown.
    void showDoorGone();
    // The keys, and the door's cross-keying when it was not read yet, read again after a read the file refused.
    void readAgain();
    void clearResults();
    void CalculatePinning();
    void CalculateAccess();
    void showPinning();
    // Shows the first `count` chamber columns of the core (interchangeable cores only), hides the rest.
    void showChamberColumns(int count);
    void setListLines(QListView* list, const QStringList& lines);
    // The key ID as stored of the key line chosen in the list; empty when none is.
    QString chosenKeyID() const;
    // Box `box` (0..5) holds the key ID `stored`, showing `shown`.
    void setBoxKey(int box, const QString& stored, const QString& shown);
    // Whether box `box` still shows the key ID it was given (not typed over), and its key ID.
    bool boxShowsItsKey(int box) const;
    QString boxKeyID(int box) const;

    bool m_interchangeableCore = false;
    std::vector<AccessKey> m_keys; // the system's keys in serial order, read when the window loads
    quint64 m_keysRead = 0;        // the generation of key rows they were read at
    AccessKeyIndex m_index;        // the same by their cuts, built at the first Access
    CylinderPinning m_pinning;
    bool m_pinned = false;
    AccessResult m_access;
    bool m_accessRun = false;
    std::vector<CrossKeyChamber> m_chambers;
    bool m_rowRead = false;     // the door's cross-keying was read into the key boxes
    RowAsShown m_shownDoor;     // the door's row as the window shows it
    CrossKeyedKeys m_shownKeys; // the door's cross-keying as it was read
    ReadAgain m_reads;
    // Each key box's key ID as stored, and what the box was given to show for it.
    struct BoxKey {
        QString stored;
        QString shown;
    };
    std::array<BoxKey, CrossKeyBoxes> m_boxKeys{};
};
