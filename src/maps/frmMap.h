#pragma once

#include "maps/MapGeometry.h"
#include "maps/MapLists.h"
#include "maps/MapPictureFiles.h"
#include "maps/MapRecords.h"
#include "platform/WindowRegistry.h"

#include <QImage>
#include <array>

class MapViewBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QScrollBar;
class TickSource;

// The door map window: one floor map of the key system at a time in a 500 x 400 pixel view, the current door as a
// flashing target placed with a click and stored with the door, the lists of maps and doors, the new-map frame with
// its links, the hierarchy of child maps, siblings and floors, the legend, the print and the paint program.
//
// The map on the screen is always the map acted on: txtMapID and CurrentMapID name it (0 and an empty view when there
// is none).
class frmMap : public RegisteredWindow {
    Q_OBJECT
public:
    frmMap();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    // The view and its scroll bars.
    MapViewBox* picMap = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    TickSource* Timer1 = nullptr;

    // The door and the map shown.
    QLabel* Label1 = nullptr; // "Door Label"
    QLineEdit* txtDoorLabel = nullptr;
    QLabel* Label2 = nullptr; // "Key ID"
    QLineEdit* txtKeyID = nullptr;
    QLabel* Label3 = nullptr; // "Map Name"
    QLineEdit* txtMapName = nullptr;
    QLabel* Label4 = nullptr; // "Map File"
    QLineEdit* txtMapPath = nullptr;
    QLineEdit* txtMapID = nullptr; // hidden
    QLabel* lblLocation = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblHardware = nullptr;
    QLabel* lblSpecialHardware = nullptr;
    QLabel* Label5 = nullptr; // "Target Color"
    std::array<QLabel*, 8> picColor{};

    // The lists.
    QPushButton* cmdToggle = nullptr;
    QLineEdit* txtSearch = nullptr;
    QListWidget* lstAllMaps = nullptr;
    QListWidget* lstKeyedAlike = nullptr;
    QListWidget* lstAllDoors = nullptr;

    // The buttons.
    QPushButton* cmdLoadMap = nullptr;
    QPushButton* cmdLinktoMap = nullptr;
    QPushButton* cmdLinkAbove = nullptr;
    QPushButton* cmdLinkBelow = nullptr;
    QPushButton* cmdDeleteMap = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdLegend = nullptr;
    QPushButton* cmdPrintMap = nullptr;
    QPushButton* cmdEditinPaint = nullptr;
    QPushButton* cmdCommit = nullptr;
    QPushButton* cmdDone = nullptr;

    // The hierarchy: the pad, the mini-map of the siblings and the parent's name.
    std::array<QPushButton*, 6> cmdDirection{};
    QPushButton* cmdParentMap = nullptr;
    QPushButton* cmdRemoveLink = nullptr;
    QPushButton* Command3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 26> PGrid{}; // 1..25
    QLabel* lblParent = nullptr;

    // The new-map frame.
    QGroupBox* frNewMap = nullptr;
    std::array<QRadioButton*, 5> optMapType{};
    QListWidget* lstLink = nullptr;
    QPushButton* Command2 = nullptr;

    // State the tests and the print read.
    int ViewX = 0;
    int ViewY = 0;
    int ViewMaxX = 0;
    int ViewMaxY = 0;
    double MouseViewX = 0;
    double MouseViewY = 0;
    bool MouseOffMap = true;
    bool AllDoorsMode = false;
    int TargetRadius = 0;
    const QVector<MapLists::DoorDot>& DoorDots() const { return m_dots; }
    const MapRecords::Siblings& SiblingGrid() const { return m_siblings; }
    // The part of the map in view as it is, without what is drawn on it.
    const QImage& ViewPicture() const { return m_viewPicture; }
    // The number of documents the last print ended.
    int PrintedCopies() const { return m_printedCopies; }

public slots:
    void ShowCurrentMap();
    void RedrawMap();
    void RefreshMapLists();
    // One 50 ms tick: edge scrolling, then the flashing of the target and the door dots.
    void Timer1_Timer();
    void picMap_Click(QPoint position);
    void picMap_MouseMove(QPoint position);
    void picColor_Click(int index);
    void MoveToAdjacentMap(int direction);
    void PGrid_Click(int index);
    void cmdParentMap_Click();
    void SaveTargetToDoor();
    void cmdToggle_Click();
    void cmdLoadMap_Click();
    void cmdLinktoMap_Click();
    void cmdLinkAbove_Click();
    void cmdLinkBelow_Click();
    void ApplyMapChoice();
    void cmdRemoveLink_Click();
    void DeleteMap();
    void cmdLegend_Click();
    void cmdPrintMap_Click();
    void cmdEditinPaint_Click();
    void cmdCommit_Click();
    void cmdDone_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class ListState { AllMaps, KeyedAlike, DoorsOnMap };

    void buildLayout();
    int shownMapID() const;
    void LoadCurrentDoor();
    void showDoorDetails(const MapLists::Door& door);
    void chooseDoor(QListWidgetItem* item, bool openItsMap);
    void SelectMapFromList();
    void setListState(ListState state);
    void clearShownMap();
    void recutView();
    void setScrollValues(int x, int y);
    void CenterOnTarget();
    void MarkChildCells();
    void ShowSiblingGrid();
    bool openChildAt(QPoint viewPoint);
    void showMap(int mapID);
    void openLinkFrame(const QString& mode);
    void removeShownFromLinkList();
    bool askNewMapName(const QString& proposed, QString* name);
    void reportFailure(const QString& what, const QString& error);
    // Selects the line whose `role` (the MapID or DoorID, or LineRowRole: a door's row) is `id`; none for 0.
    void selectLine(QListWidget* list, qint64 id, int role = Qt::UserRole);
    void enableEditing();
    void reportUnreadablePicture(const QString& path);
    QStringList mapFoldersInUse() const;
    QStringList pictureFolders() const;
    QString MissingMapQuestion(const QString& storedPath) const;
    void showFileAgain();
    // A map to show that the map file no longer holds: said once for that map while the window is open.
    void reportMissingMap(int mapID);

    QImage m_picture; // the whole map picture shown
    QImage m_viewPicture;
    MapPictureFiles::PictureCache m_pictures;
    MapGeometry::EdgePush m_push;
    MapRecords::Siblings m_siblings;
    QVector<MapLists::DoorDot> m_dots;
    ListState m_listState = ListState::AllMaps;
    int m_toggleMouseX = 0;
    int m_shownParentID = 0;
    int m_shownAbove = 0;
    int m_shownBelow = 0;
    int m_previousMapID = 0;
    double m_childLinkX = 0; // the point of the last child link made
    double m_childLinkY = 0;
    QString m_linkMode;
    QString m_missingMarker;  // "Map" after the delete question, "NoMap" after the blank-screen message
    QString m_unreadablePath; // the picture last said to be unreadable
    QString m_editedMapPath;  // the map the work copy was taken from
    int m_editedMapID = 0;
    int m_printedCopies = 0;
    int m_doorMapID = 0;      // the map the current door is placed on, as its row holds it
    int m_saidMissingMap = 0; // the map last said to be missing from the map file
    // The current door as the window shows it (MapLists::ShownDoorRow): what a target saved to it rests on.
    RowAsShown m_shownDoor;
    qint64 m_doorRow = 0; // the row of the current door (its row id as read)
};
