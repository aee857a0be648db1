/*
 * Runs the door map window. It shows one map record's picture through a fixed-size view cut from
 * the full picture, moves between linked maps (parent, child cells, a sibling grid, floors above
 * and below), places a door's target where the user clicks and saves that target to the current
 * door. Shared() state carries the current map, door, target point and colour between this window
 * and others, while txtMapID holds the map actually shown. ShowCurrentMap finds the map row and
 * resolves its picture, RedrawMap scrolls and marks it, and RefreshMapLists refills the lists. A
 * repeating tick edge-scrolls, enters adjacent maps and redraws target rings and door dots on the
 * view, and writes that find the file changed meanwhile fall back to showFileAgain.
 */
#include "maps/frmMap.h"

#include "common/DateForms.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "design/WindowImagePrint.h"
#include "doors/DoorStore.h"
#include "maps/MapDrawing.h"
#include "maps/MapPrint.h"
#include "maps/MapText.h"
#include "maps/MapViewBox.h"
#include "maps/frmMapParts.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"
#include "platform/Paths.h"
#include "platform/PlainText.h"
#include "platform/WaitCursor.h"
#include "shell/ProgramFolderFiles.h"
#include "shell/ReturnToWindow.h"
#include "shell/SystemSwitch.h"
#include "shell/TickSource.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace {

using namespace MapGeometry;
using namespace frmMapParts;

// Help context handed to HelpAccess when the window loads.
constexpr int MapHelpContext = 340;
// Title shared by the missing-picture messages of ShowCurrentMap and RedrawMap.
const QString MissingTitle = QStringLiteral("Map - Map Path Unavailable");

// Refills a list with its signals blocked, so clearing and adding lines does not fire
// itemSelectionChanged and re-enter SelectMapFromList or chooseDoor. Each item keeps the line's id
// under Qt::UserRole and, only when nonzero, its row under LineRowRole, which selectLine can
// match.
void fillList(QListWidget* list, const QVector<MapLists::Line>& lines) {
    const QSignalBlocker blocker(list);
    list->clear();
    for (const MapLists::Line& line : lines) {
        auto* item = new QListWidgetItem(line.text, list);
        item->setData(Qt::UserRole, line.id);
        if (line.row != 0)
            item->setData(LineRowRole, line.row);
    }
}

int asID(double value) {
    return int(std::llround(value));
}

} // namespace

// Builds the widgets, starts the repeating tick and wires each control. The scroll bars' handlers
// copy their value into ViewX/ViewY and recut the view, while setScrollValues blocks those signals
// so that it does the single recut itself.
frmMap::frmMap() {
    CloseOnSystemSwitch(this); // it shows the open system's rows
    setWindowTitle(QStringLiteral("Keyloom II - Door Map"));
    buildLayout();

    Timer1 = TickSource::create(this);
    connect(Timer1, &TickSource::tick, this, &frmMap::Timer1_Timer);
    Timer1->start(TickInterval);

    connect(picMap, &MapViewBox::clicked, this, &frmMap::picMap_Click);
    connect(picMap, &MapViewBox::pointerMoved, this, &frmMap::picMap_MouseMove);
    // Losing focus marks the pointer as off the map, which stops the tick's edge scrolling.
    connect(picMap, &MapViewBox::pointerLeft, this, [this] { MouseOffMap = true; });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        ViewX = value;
        recutView();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        ViewY = value;
        recutView();
    });
    // Any edit of the path disables Commit, and cmdCommit_Click also checks that the path still
    // equals the one that was edited.
    connect(txtMapPath, &QLineEdit::textChanged, this, [this](const QString& text) {
        cmdCommit->setEnabled(false);
        txtMapPath->setToolTip(PlainToolTip(text));
    });
    connect(txtSearch, &QLineEdit::textChanged, this, &frmMap::RefreshMapLists);
    connect(cmdToggle, &QPushButton::clicked, this, &frmMap::cmdToggle_Click);
    // SelectMapFromList stops the tick while the map loads, and the tick is restarted here once
    // the map is shown.
    connect(lstAllMaps, &QListWidget::itemSelectionChanged, this, [this] {
        SelectMapFromList();
        Timer1->start(TickInterval);
    });
    connect(lstAllDoors, &QListWidget::itemSelectionChanged, this,
            [this] { chooseDoor(lstAllDoors->currentItem(), false); });
    connect(lstKeyedAlike, &QListWidget::itemSelectionChanged, this,
            [this] { chooseDoor(lstKeyedAlike->currentItem(), true); });
    // A single click on a link line only checks the fifth map-type option; a double click also
    // applies the choice through ApplyMapChoice.
    connect(lstLink, &QListWidget::itemClicked, this, [this] { optMapType[4]->setChecked(true); });
    connect(lstLink, &QListWidget::itemDoubleClicked, this, [this] {
        optMapType[4]->setChecked(true);
        ApplyMapChoice();
    });
    connect(Command2, &QPushButton::clicked, this, &frmMap::ApplyMapChoice);
    connect(cmdLoadMap, &QPushButton::clicked, this, &frmMap::cmdLoadMap_Click);
    connect(cmdLinktoMap, &QPushButton::clicked, this, &frmMap::cmdLinktoMap_Click);
    connect(cmdLinkAbove, &QPushButton::clicked, this, &frmMap::cmdLinkAbove_Click);
    connect(cmdLinkBelow, &QPushButton::clicked, this, &frmMap::cmdLinkBelow_Click);
    connect(cmdRemoveLink, &QPushButton::clicked, this, &frmMap::cmdRemoveLink_Click);
    connect(cmdDeleteMap, &QPushButton::clicked, this, &frmMap::DeleteMap);
    // Both save buttons run the same save of the target to the door.
    connect(cmdSave, &QPushButton::clicked, this, &frmMap::SaveTargetToDoor);
    connect(Command3, &QPushButton::clicked, this, &frmMap::SaveTargetToDoor);
    connect(cmdLegend, &QPushButton::clicked, this, &frmMap::cmdLegend_Click);
    connect(cmdPrintMap, &QPushButton::clicked, this, &frmMap::cmdPrintMap_Click);
    connect(cmdEditinPaint, &QPushButton::clicked, this, &frmMap::cmdEditinPaint_Click);
    connect(cmdCommit, &QPushButton::clicked, this, &frmMap::cmdCommit_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmMap::cmdDone_Click);
    connect(cmdParentMap, &QPushButton::clicked, this, &frmMap::cmdParentMap_Click);
    // The index goes to MoveToAdjacentMap; ShowCurrentMap enables buttons 4 and 5 only when the
    // map has a floor above or below.
    for (int i = 0; i < 6; ++i)
        connect(cmdDirection[i], &QPushButton::clicked, this, [this, i] { MoveToAdjacentMap(i); });
}

void frmMap::Form_Load() {
    HelpAccess::setContext(this, MapHelpContext);
}

// Runs on every activation. It reads the settings, the handed-over door label and the key again,
// then loads the current door before showing the map. LoadCurrentDoor can set the target and
// txtMapID and then copies txtMapID into the shared current map, so ShowCurrentMap shows the
// door's map.
void frmMap::Form_Activate() {
    SharedState& s = Shared();
    MouseOffMap = true;
    cmdToggle->setToolTip(QString::fromLatin1(ListTips[int(m_listState)]));
    picMap->setToolTip(QString::fromLatin1(ViewTip));

    // The map folder is read again at every activation: row 2 of the settings.
    if (s.SystemInfoRS.isOpen() && s.SystemInfoRS.recordCount() >= 2) {
        // moveTo(1) is the second row, as the count check of 2 implies. The recordset is put back
        // on its first row afterwards.
        s.SystemInfoRS.moveTo(1);
        s.MapFolder = s.SystemInfoRS.text(SystemInfoTable::NetworkPath);
        s.SystemInfoRS.moveFirst();
    }

    enableEditing();
    txtDoorLabel->setText(WithoutDirectionControls(s.MapDoorLabel));
    txtKeyID->setText(WithoutDirectionControls(s.MapDoorKeyID));
    LoadCurrentDoor();
    ShowCurrentMap();
}

// Every editing command follows the key-issuing permission. Link to Map is only ever disabled
// here, because RedrawMap enables it only when the picture can also be a parent.
void frmMap::enableEditing() {
    const bool rights = Shared().PermIssueKeys;
    for (QPushButton* command :
         {cmdLoadMap, cmdLinkAbove, cmdLinkBelow, cmdDeleteMap, cmdRemoveLink, cmdSave, Command3})
        command->setEnabled(rights);
    if (!rights)
        cmdLinktoMap->setEnabled(false);
}

// Stops the tick first so that no tick runs on the closing window, leaves all-doors mode and hands
// control back to the doors window.
void frmMap::Form_Unload(bool& cancel) {
    (void)cancel;
    Timer1->stop();
    AllDoorsMode = false;
    ReturnToWindow(QStringLiteral("frmDoors"));
}

void frmMap::cmdDone_Click() {
    AllDoorsMode = false;
    WindowRegistry::instance().unload(objectName());
}

// The shown map is whatever number txtMapID holds. An empty or non-numeric text gives 0, which
// every caller here treats as no map.
int frmMap::shownMapID() const {
    return txtMapID->text().toInt();
}

// --- the map shown

void frmMap::clearShownMap() {
    // Resets the window to no map: the shared current map, the fields, both pictures, the scroll
    // range and the links. Afterwards the tick, clicks and hierarchy buttons all see a
    // shownMapID() of 0.
    SharedState& s = Shared();
    s.CurrentMapID = 0;
    txtMapID->clear();
    txtMapPath->clear();
    txtMapName->clear();
    m_picture = QImage();
    m_viewPicture = QImage();
    picMap->setPicture({});
    ViewMaxX = ViewMaxY = 0;
    setScrollValues(0, 0);
    m_shownParentID = m_shownAbove = m_shownBelow = 0;
    m_siblings = {};
    cmdParentMap->setEnabled(false);
    cmdDirection[4]->setEnabled(false);
    cmdDirection[5]->setEnabled(false);
    cmdLinktoMap->setEnabled(false);
    Frame1->hide();
    lblParent->clear();
}

// Finds the row of the shared current map, reading the file again once if the row is absent. It
// fills the fields and the parent and floor controls, resolves the picture file and draws it. On
// failure the view is cleared, but the lists are still refreshed.
void frmMap::ShowCurrentMap() {
    SharedState& s = Shared();
    MouseOffMap = true;
    MapRecords::MapRow row;
    const int wanted = asID(s.CurrentMapID);
    bool found = s.MapRS.isOpen() && MapRecords::Find(s.MapRS, wanted, &row);
    bool missing = false;
    if (!found && wanted > 0 && s.MapRS.isOpen()) {
        // A map this window has not read (added at another workstation) is looked for again in the file; one the
        // file no longer holds is said to be gone, never shown as a blank map without a word.
        const bool readAgain = s.MapRS.requery();
        found = readAgain && MapRecords::Find(s.MapRS, wanted, &row);
        // missing stays false when requery itself fails, so a failed read is not reported as a
        // deleted map.
        missing = readAgain && !found;
    }
    // Without a row no map is shown. Only a map confirmed gone after a requery is reported, and
    // reportMissingMap says so once per map ID.
    if (!found) {
        clearShownMap();
        RefreshMapLists();
        if (missing)
            reportMissingMap(wanted);
        return;
    }
    txtMapID->setText(QString::number(row.mapID));
    txtMapPath->setText(row.path);
    txtMapName->setText(MapText::ShownName(row.name));
    txtMapPath->setCursorPosition(0);
    txtMapName->setCursorPosition(0);
    // The shared ID takes the row's own ID, replacing a rounded shared value with the stored one.
    s.CurrentMapID = row.mapID;
    m_shownParentID = row.parentID;
    m_shownAbove = row.above;
    m_shownBelow = row.below;
    cmdParentMap->setEnabled(row.parentID > 0);
    Frame1->setVisible(row.parentID > 0);
    cmdDirection[4]->setEnabled(row.above > 0);
    cmdDirection[5]->setEnabled(row.below > 0);

    // Data copied or moved to another folder keeps its maps' old paths: the picture that came with it is the one shown,
    // edited and committed, never the original installation's.
    const QString own = MapPictureFiles::OwnPicture(row.path, mapFoldersInUse(), pictureFolders(),
                                                    ProgramFolderFiles::FormerProgramFolders());
    // An empty result means no copy of the picture in this installation's folders was found, and
    // the stored path is loaded as it is.
    if (!own.isEmpty()) {
        txtMapPath->setText(QDir::toNativeSeparators(own));
        txtMapPath->setCursorPosition(0);
    }
    m_pictures.load(Paths::join(own.isEmpty() ? row.path : own, {}));
    // A picture that did not load blanks the view. An unreadable file is reported and its map
    // kept, while a missing file can lead to the question about deleting the map.
    if (m_pictures.state() != MapPictureFiles::PictureCache::State::Loaded) {
        m_picture = QImage();
        m_viewPicture = QImage();
        picMap->setPicture({});
        if (m_pictures.state() == MapPictureFiles::PictureCache::State::Unreadable) {
            reportUnreadablePicture(txtMapPath->text());
            RefreshMapLists();
            return;
        }
        // A marker of "NoMap" means RedrawMap has already said a blank screen is shown, so the
        // deletion question is skipped. Only users who may issue keys are asked.
        if (m_missingMarker != QLatin1String("NoMap") && s.PermIssueKeys &&
            Messages::askBeforeDeleting(MissingMapQuestion(row.path), MissingTitle) == Messages::Answer::Yes)
            DeleteMap();
        txtMapPath->clear();
        // Setting the marker back to "Map" lets the next missing picture ask again.
        m_missingMarker = QStringLiteral("Map");
        // The map kept (No, or No to the deletion's own questions) stays chosen in filled lists: another map can be
        // chosen, or its path changed under Map Files.
        RefreshMapLists();
        return;
    }
    // RedrawMap loads the picture again by txtMapPath, which now holds the relocated path if one
    // was found.
    RedrawMap();
    RefreshMapLists();
}

namespace {

// Appends a folder unless an equal one, compared as QFileInfo rather than as text, is already
// listed, so the first order is kept.
void addFolder(QStringList& folders, const QString& folder) {
    if (std::none_of(folders.cbegin(), folders.cend(),
                     [&](const QString& taken) { return QFileInfo(taken) == QFileInfo(folder); }))
        folders << folder;
}

} // namespace

// The map folder in use, where the data's pictures are kept: the folder of the map file in use, then the folder the
// map folder setting names.
QStringList frmMap::mapFoldersInUse() const {
    const SharedState& s = Shared();
    QStringList folders;
    // A blank map file path adds nothing, so the list can hold only the setting's folder.
    if (!s.MapFilePath.trimmed().isEmpty())
        addFolder(folders, QFileInfo(Paths::join(s.MapFilePath, {})).absolutePath());
    addFolder(folders, MapPictureFiles::PictureFolder(s.MapFolder));
    return folders;
}

// The folders of this installation's map pictures: the map folder in use and the program folder.
QStringList frmMap::pictureFolders() const {
    QStringList folders = mapFoldersInUse();
    addFolder(folders, Paths::programFolder());
    return folders;
}

// The question asked when a map's picture is found nowhere: deleting the map deletes it from the shared map file,
// for every workstation, while the picture may only be out of this workstation's reach.
QString frmMap::MissingMapQuestion(const QString& storedPath) const {
    // mapFoldersInUse() always adds the setting's folder to a list that may be empty, so first()
    // has an element.
    return QStringLiteral("Map Not Found: its picture is neither at %1 nor in the map folder %2.\n"
                          "Do you wish to delete this map for every workstation sharing this data?\n"
                          "No keeps the map: Map Files - Change Map Path can point it to where its picture is now.")
        .arg(QDir::toNativeSeparators(storedPath), QDir::toNativeSeparators(mapFoldersInUse().first()));
}

// Reports each missing map once in a row: m_saidMissingMap keeps the last ID reported, and
// showFileAgain presets it when its own message has explained already. The door wording is used
// only when the missing map is the current door's map and a door label is shown.
void frmMap::reportMissingMap(int mapID) {
    if (m_saidMissingMap == mapID)
        return;
    m_saidMissingMap = mapID;
    const QString door = txtDoorLabel->text().trimmed();
    const QString text =
        mapID == m_doorMapID && !door.isEmpty()
            ? QStringLiteral("The door %1 is placed on a map that is no longer in the map file: it was deleted, here "
                             "or at another workstation. Choose a map in the list of maps, click the door's place and "
                             "Save to Door.")
                  .arg(door)
            : QStringLiteral("The map is no longer in the map file: it was deleted, here or at another workstation.");
    Messages::show(text, {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
}

// A picture file that is there but cannot be decoded: said once for that file, and the map is kept.
void frmMap::reportUnreadablePicture(const QString& path) {
    if (m_unreadablePath == path)
        return;
    // RedrawMap clears this path after a successful load, so a file that becomes unreadable again
    // is reported again.
    m_unreadablePath = path;
    Messages::show(QStringLiteral("The map picture %1 is there but cannot be shown. %2\nThe map and its doors are "
                                  "kept.")
                       .arg(QDir::toNativeSeparators(path), m_pictures.readError()),
                   QStringLiteral("Map - Map Picture Unreadable"));
}

// Loads the picture named by txtMapPath and sets the scroll ranges. It then centres on the target,
// tints the child cells and colours the sibling grid, in that order, because MarkChildCells draws
// on the view picture that CenterOnTarget's setScrollValues has just cut.
void frmMap::RedrawMap() {
    if (shownMapID() <= 0) {
        m_picture = QImage();
        recutView();
        return;
    }
    const QString path = txtMapPath->text();
    const QImage& picture = path.isEmpty() ? QImage() : m_pictures.load(Paths::join(path, {}));
    if (picture.isNull() && !path.isEmpty() && m_pictures.state() == MapPictureFiles::PictureCache::State::Unreadable) {
        reportUnreadablePicture(path);
        m_picture = QImage();
        recutView();
        return;
    }
    // A missing picture leaves a blank view. The message is shown only until the marker reads
    // "NoMap", and clearing the path makes Edit in Paint return at once and Commit refuse.
    if (picture.isNull()) {
        if (m_missingMarker != QLatin1String("NoMap"))
            Messages::show(QStringLiteral("Map Not Found, Keyloom II will load a Blank Screen"), MissingTitle);
        m_missingMarker = QStringLiteral("NoMap");
        txtMapPath->clear();
        m_picture = QImage();
        recutView();
        return;
    }
    m_picture = picture;
    m_unreadablePath.clear();
    // The ranges and setScrollValues clamp these maxima to at least 0.
    ViewMaxX = ViewMaximum(m_picture.width(), ViewWidth);
    ViewMaxY = ViewMaximum(m_picture.height(), ViewHeight);
    {
        // The signals are blocked so that a range change, which can move a bar's value, does not
        // recut the view before it is centred.
        const QSignalBlocker h(HScroll1);
        const QSignalBlocker v(VScroll1);
        HScroll1->setRange(0, std::max(0, ViewMaxX));
        VScroll1->setRange(0, std::max(0, ViewMaxY));
    }
    // Link to Map needs both a picture that CanBeParent accepts and the key-issuing permission.
    cmdLinktoMap->setEnabled(CanBeParent(m_picture.width(), m_picture.height()) && Shared().PermIssueKeys);
    CenterOnTarget();
    MarkChildCells();
    ShowSiblingGrid();
}

// Clamps the offsets to 0..max, moves the bars silently and recuts once. For example, x=900 with
// ViewMaxX 640 gives 640, and x=-5 gives 0.
void frmMap::setScrollValues(int x, int y) {
    ViewX = std::clamp(x, 0, std::max(0, ViewMaxX));
    ViewY = std::clamp(y, 0, std::max(0, ViewMaxY));
    {
        const QSignalBlocker h(HScroll1);
        const QSignalBlocker v(VScroll1);
        HScroll1->setValue(ViewX);
        VScroll1->setValue(ViewY);
    }
    recutView();
}

// Cuts the visible part of the full picture at the scroll offset, at most ViewWidth by ViewHeight.
// A picture narrower than the view is cut at its own width and drawn at the left. The cut is
// converted to RGB32 whatever the file's format.
void frmMap::recutView() {
    if (m_picture.isNull()) {
        m_viewPicture = QImage();
    } else {
        const QRect part(ViewX, ViewY, std::min(m_picture.width(), ViewWidth),
                         std::min(m_picture.height(), ViewHeight));
        m_viewPicture = m_picture.copy(part).convertToFormat(QImage::Format_RGB32);
    }
    picMap->setPicture(m_viewPicture);
}

void frmMap::CenterOnTarget() {
    const SharedState& s = Shared();
    // A view left beyond this picture's range (from a larger map) starts again at its corner.
    const int x = ViewX > std::max(0, ViewMaxX) ? 0 : ViewX;
    const int y = ViewY > std::max(0, ViewMaxY) ? 0 : ViewY;
    const Centring centring = MapGeometry::CenterOnTarget(s.TargetX, s.TargetY, x, y, ViewMaxX, ViewMaxY);
    // When the helper reports that the view moved, the pointer position is set to the target's
    // place in the new view, so the next tick's edge scrolling works from there.
    if (centring.moved) {
        MouseViewX = s.TargetX - centring.viewX;
        MouseViewY = s.TargetY - centring.viewY;
    }
    setScrollValues(centring.viewX, centring.viewY);
}

// Tints each child's cell once on the view picture, shifting the child's cell by the scroll offset
// counted in whole cells. A cell shared by several children is drawn only for the first.
void frmMap::MarkChildCells() {
    QVector<QPoint> tinted;
    for (const MapRecords::ChildLink& child : MapRecords::Children(Shared().MapRS, shownMapID())) {
        if (tinted.contains(child.cell))
            continue;
        tinted << child.cell;
        MapDrawing::XorCell(picMap->picture(), child.cell - QPoint(ViewX / CellWidth, ViewY / CellHeight));
    }
    // The view is repainted because the tint is drawn straight into the picture picMap holds.
    picMap->update();
}

// Colours the grid panels PGrid[1..25] row by row from the sibling grid: panel i is column
// (i-1)%GridSize, row (i-1)/GridSize, so with a GridSize of 5 panel 7 is column 1, row 1. Occupied
// cells, empty cells and the shown map's own cell each get their own colour. Without a parent the
// panels keep their last colours and Frame1 stays hidden.
void frmMap::ShowSiblingGrid() {
    m_siblings = MapRecords::SiblingsOf(Shared().MapRS, shownMapID(), m_shownParentID);
    lblParent->setText(m_siblings.parentName.isEmpty() ? QString()
                                                       : QStringLiteral("Parent: ") + m_siblings.parentName);
    if (m_shownParentID <= 0)
        return;
    for (int i = 1; i <= 25; ++i) {
        const int column = (i - 1) % GridSize;
        const int row = (i - 1) / GridSize;
        qint32 color = m_siblings.grid[column][row] != 0 ? 0xFFFF00 : 0xFFFFFF;
        if (QPoint(column, row) == m_siblings.shownCell)
            color = 0xFF0000;
        QPalette palette = PGrid[i]->palette();
        palette.setColor(QPalette::Window, MapDrawing::FromBGR(color));
        PGrid[i]->setPalette(palette);
    }
}

// Every change of map goes through the shared ID and ShowCurrentMap. Callers check shownMapID()
// afterwards to learn whether the map was actually shown.
void frmMap::showMap(int mapID) {
    Shared().CurrentMapID = mapID;
    ShowCurrentMap();
}

// --- the timer, the pointer and the target

void frmMap::Timer1_Timer() {
    SharedState& s = Shared();
    if (!MouseOffMap) {
        const EdgeScrollResult step =
            MapGeometry::EdgeScroll(m_push, MouseViewX, MouseViewY, ViewX, ViewY, ViewMaxX, ViewMaxY);
        if (step.viewX != ViewX || step.viewY != ViewY)
            setScrollValues(step.viewX, step.viewY);
        if (step.moveTo >= 0) {
            const int before = shownMapID();
            MoveToAdjacentMap(step.moveTo);
            if (shownMapID() != before) {
                // The new map is entered from the opposite edge.
                int x = step.viewX;
                int y = step.viewY;
                switch (step.moveTo) {
                case Below:
                    y = 1;
                    break;
                case Above:
                    y = ViewMaxY - 1;
                    break;
                case Left:
                    x = ViewMaxX - 1;
                    break;
                // Any other direction, Right included, starts at x=1. The other coordinate keeps
                // the step's scroll, which setScrollValues clamps to the new map's range.
                default:
                    x = 1;
                    break;
                }
                setScrollValues(x, y);
            }
        }
    }

    // The flashing: rings at the target and, for all doors of the map, dots at the doors.
    if (s.TargetX == 0 && s.TargetY == 0)
        return;
    QImage& view = picMap->picture();
    const QPointF target(s.TargetX - ViewX, s.TargetY - ViewY);
    if (TargetRadius > 0)
        MapDrawing::XorCircle(view, target, TargetRadius, s.TargetColor);
    QString tip = picMap->toolTip();
    // This branch runs only when at least one coordinate is positive. A radius under 4 becomes 8
    // first, and the rings then go inward from TargetRadius: with 8 they are 8, 7, 6 and 5.
    if (!(s.TargetX <= 0 && s.TargetY <= 0)) {
        if (TargetRadius < 4)
            TargetRadius = 8;
        for (int r = TargetRadius; r > TargetRadius - 4; --r)
            MapDrawing::XorCircle(view, target, r, s.TargetColor);
        // The hover hint is offered only while the list shows the map's doors. Otherwise the tip
        // becomes empty, which hides it.
        tip = m_listState == ListState::DoorsOnMap ? QStringLiteral("Mouse Over a flashing dot to see detail")
                                                   : QString();
    }
    if (AllDoorsMode) {
        // At most MapLists::DrawnDots dots are handled, however many doors were listed. A dot with
        // either coordinate 0 has no place and is skipped.
        const int count = std::min<int>(m_dots.size(), MapLists::DrawnDots);
        for (int i = 0; i < count; ++i) {
            const MapLists::DoorDot& dot = m_dots[i];
            if (dot.x == 0 || dot.y == 0)
                continue;
            const double dx = dot.x - ViewX;
            const double dy = dot.y - ViewY;
            // Dots are drawn only strictly inside the view, but the hover test runs for every dot.
            // The last dot within 10 pixels of the pointer on both axes supplies the tip, with its
            // trailing spaces removed.
            if (dx > 0 && dx < ViewWidth && dy > 0 && dy < ViewHeight)
                MapDrawing::XorCircle(view, QPointF(dx, dy), 2, 0x00FFFF);
            if (MouseViewX > dx - 10 && MouseViewX < dx + 10 && MouseViewY > dy - 10 && MouseViewY < dy + 10) {
                QString text = dot.text;
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
                tip = text;
            }
        }
    }
    picMap->showTip(tip);
    picMap->update();
}

// Only moves over the view clear MouseOffMap, and eventFilter sets it again on moves over the
// other widgets it watches.
void frmMap::picMap_MouseMove(QPoint position) {
    MouseOffMap = false;
    MouseViewX = position.x();
    MouseViewY = position.y();
}

// Stores the click in view pixels as the door coordinates, which cmdParentMap_Click turns into a
// point on the parent. The click plus the scroll offset becomes the target in picture pixels: a
// click at (40,30) with the view at (200,100) gives a target of (240,130). With no map shown only
// the door coordinates change. The redraw recuts the view, and then a click inside a child's cell
// opens that child.
void frmMap::picMap_Click(QPoint position) {
    SharedState& s = Shared();
    Timer1->start(TickInterval);
    MouseViewX = position.x();
    MouseViewY = position.y();
    s.DoorCoordX = position.x();
    s.DoorCoordY = position.y();
    if (shownMapID() <= 0)
        return;
    s.TargetX = ViewX + position.x();
    s.TargetY = ViewY + position.y();
    RedrawMap();
    openChildAt(position);
}

// Takes the first child link whose cell equals CellOf the clicked point. It shows that child and,
// only if the child is now shown, scrolls to the part matching where in the cell the click fell.
// It returns true on a hit even when the child could not be shown.
bool frmMap::openChildAt(QPoint viewPoint) {
    const QPoint cell = CellOf(viewPoint.x(), viewPoint.y());
    for (const MapRecords::ChildLink& child : MapRecords::Children(Shared().MapRS, shownMapID())) {
        if (child.cell != cell)
            continue;
        const QPoint entry = CellEntry(viewPoint.x(), viewPoint.y());
        showMap(child.mapID);
        if (shownMapID() == child.mapID)
            setScrollValues(ScrollAt(entry.x(), ViewMaxX), ScrollAt(entry.y(), ViewMaxY));
        return true;
    }
    return false;
}

// Sets the shared target colour from one of the 8 swatches and redraws. The colour reaches the
// door only through a later Save to Door.
void frmMap::picColor_Click(int index) {
    Shared().TargetColor = MapDrawing::SwatchColor(index);
    RedrawMap();
}

// Resolves the shared door ID to its row. With no door or no row, m_doorMapID stays 0, so
// reportMissingMap uses its general text. A door with a placed target sets the shared target and
// colour, and a door without a stored colour gets the default written back. The shared current map
// then follows txtMapID.
void frmMap::LoadCurrentDoor() {
    SharedState& s = Shared();
    MapLists::Door door;
    m_doorMapID = 0;
    m_shownDoor = RowAsShown();
    if (s.CurrentDoorID <= 0 ||
        !MapLists::FindDoor(s.DoorsRS, qint64(std::llround(s.CurrentDoorID)), &door, m_doorRow)) {
        m_doorRow = 0;
        return;
    }
    m_shownDoor = door.row;
    m_doorRow = door.rowID;
    m_doorMapID = int(door.mapID);
    showDoorDetails(door);
    if (door.x != 0) {
        s.TargetX = door.x;
        s.TargetY = door.y;
        // While the doors-on-map list is shown, the map is not switched to the door's map.
        if (m_listState != ListState::DoorsOnMap)
            txtMapID->setText(QString::number(door.mapID));
        if (!door.storedColor && s.KeySystemDB) {
            QString error;
            MapLists::StoreDefaultColor(*s.KeySystemDB, s.DoorsRS, door.row, &error);
        }
        s.TargetColor = door.color;
    }
    // The door's key is the one its row holds, byte for byte: the doors keyed alike are those of that key, never of a
    // key whose ID only reads the same as what was handed over.
    s.MapDoorLabel = door.label;
    s.MapDoorKeyID = door.keyID;
    txtKeyID->setText(WithoutDirectionControls(door.keyID));
    s.CurrentMapID = shownMapID();
}

// Fills the four detail labels; a default Door clears them.
void frmMap::showDoorDetails(const MapLists::Door& door) {
    lblDescription->setText(door.description);
    lblLocation->setText(door.location);
    lblHardware->setText(WithoutDirectionControls(door.hardware));
    lblSpecialHardware->setText(door.hardwareDetails);
}

// Works only with the key-issuing permission. It refuses with a message when there is no door, no
// map or no target. Otherwise it writes the map, point and colour through SaveTarget together with
// the door row as the window read it, which lets SaveTarget report a change made meanwhile.
void frmMap::SaveTargetToDoor() {
    SharedState& s = Shared();
    if (!s.PermIssueKeys)
        return;
    QString refusal;
    if (s.CurrentDoorID <= 0)
        refusal = QStringLiteral("No door is chosen. Choose a door in the list of doors before saving a target.");
    else if (shownMapID() <= 0)
        refusal = QStringLiteral("No map is shown. Show the door's map before saving its target.");
    else if (s.TargetX == 0 && s.TargetY == 0)
        refusal = QStringLiteral("The door has no target yet. Click the map where the door is, then save.");
    if (!refusal.isEmpty()) {
        Messages::show(refusal, {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    }
    QString error;
    bool changedMeanwhile = false;
    MapLists::Target target;
    // The double-held door ID is rounded, as asID does for maps.
    target.doorID = qint64(std::llround(s.CurrentDoorID));
    target.mapID = shownMapID();
    target.mapName = txtMapName->text();
    target.door = m_shownDoor;
    target.x = s.TargetX;
    target.y = s.TargetY;
    target.color = s.TargetColor;
    // A missing key system database counts as a plain failure with an empty error, because
    // changedMeanwhile stays false.
    if (!s.KeySystemDB ||
        !MapLists::SaveTarget(*s.KeySystemDB, s.DoorsRS, s.MapDB.get(), target, &error, &changedMeanwhile)) {
        if (!changedMeanwhile) {
            reportFailure(QStringLiteral("The target was not saved to the door."), error);
            return;
        }
        // The map or the door was deleted, or the door's row taken by another door, at another workstation: the
        // window shows the file.
        Messages::show(error, {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        showFileAgain();
        return;
    }
    // After a save the lists are refilled, so the door appears among the shown map's doors.
    s.CurrentMapID = shownMapID();
    RefreshMapLists();
}

// After a write refused because its map or door changed meanwhile: the maps and doors are read again, and the window
// shows the current door and map as the file now holds them; a door no longer stored is no longer current.
void frmMap::showFileAgain() {
    SharedState& s = Shared();
    m_saidMissingMap = shownMapID(); // the message said why already
    s.MapRS.requery();
    s.DoorsRS.requery();
    // The door shown is found again by what identifies it as stored: its row, the one the window read, holding its
    // DoorID and its label byte for byte as read. A door deleted and replaced in its row by another, even one whose
    // label reads the same (an older label with a direction control, or without it), is no longer the door shown.
    MapLists::Door door;
    const qint64 doorID = qint64(std::llround(s.CurrentDoorID));
    // A shown row without a label value falls back to the label handed to the window, and an empty
    // label skips the label check.
    const QString readLabel =
        m_shownDoor.holds(DoorsTable::DoorLabel) ? m_shownDoor.value(DoorsTable::DoorLabel).toString() : s.MapDoorLabel;
    // With a known row, the door must still sit in that row with the same DoorID; without a row it
    // is looked up by ID alone.
    const bool stillShown = (m_doorRow > 0 ? MapLists::FindDoorRow(s.DoorsRS, m_doorRow, &door) && door.doorID == doorID
                                           : MapLists::FindDoor(s.DoorsRS, doorID, &door)) &&
                            (readLabel.isEmpty() || door.label == readLabel);
    if (stillShown) {
        // The door as the file now holds it is what the window shows, and what its next write rests on.
        m_shownDoor = door.row;
        m_doorRow = door.rowID;
        showDoorDetails(door);
    }
    // A door no longer found is dropped everywhere (shared ID, label, key, fields and details), so
    // no later write rests on it.
    if (s.CurrentDoorID > 0 && !stillShown) {
        m_shownDoor = RowAsShown();
        m_doorRow = 0;
        s.CurrentDoorID = 0;
        s.MapDoorLabel.clear();
        s.MapDoorKeyID.clear();
        txtDoorLabel->clear();
        txtKeyID->clear();
        showDoorDetails(MapLists::Door());
    }
    s.CurrentMapID = shownMapID();
    ShowCurrentMap();
}

// --- the lists

void frmMap::RefreshMapLists() {
    // Refills all four lists with the search text, collects the dots of the shown map's doors for
    // the tick, and reselects the shown map and the current door's row without firing selection
    // handlers. Nothing happens while maps are unavailable, and a negative shown ID is stored as
    // 0.
    SharedState& s = Shared();
    if (s.MapsUnavailable)
        return;
    const QString search = txtSearch->text();
    const QVector<MapLists::Line> maps = MapLists::MapLines(s.MapRS, search);
    fillList(lstAllMaps, maps);
    fillList(lstLink, maps);
    fillList(lstKeyedAlike, MapLists::KeyedAlikeLines(s.DoorsRS, s.MapDoorKeyID, search));
    // The dots are rebuilt by DoorsOnMapLines together with the doors list, so they match the
    // doors listed for the shown map.
    m_dots.clear();
    const int mapID = shownMapID();
    s.CurrentMapID = std::max(0, mapID);
    fillList(lstAllDoors, MapLists::DoorsOnMapLines(s.DoorsRS, mapID, search, &m_dots));
    selectLine(lstAllMaps, mapID);
    // The current door's line is the line of its row: twins of an older file share a DoorID.
    const qint64 doorRow = s.CurrentDoorID > 0 ? m_doorRow : 0;
    selectLine(lstAllDoors, doorRow, LineRowRole);
    selectLine(lstKeyedAlike, doorRow, LineRowRole);
}

// Clears the selection and makes current the first line whose role value equals id. An id of 0 or
// less, or no match, leaves nothing selected. Signals are blocked so this does not reopen a map or
// door.
void frmMap::selectLine(QListWidget* list, qint64 id, int role) {
    const QSignalBlocker blocker(list);
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i) {
        if (id > 0 && list->item(i)->data(role).toLongLong() == id) {
            list->setCurrentRow(i);
            return;
        }
    }
}

void frmMap::SelectMapFromList() {
    const qint64 mapID = LineID(lstAllMaps->currentItem());
    // A line without a positive ID, or no current line, changes nothing and leaves the tick
    // running.
    if (mapID <= 0)
        return;
    Timer1->stop();
    showMap(int(mapID));
}

// Finds the door by the line's row, not its ID, so twins are told apart, then makes it the current
// door and shows it. Its map is opened from the line only for the keyed-alike list.
void frmMap::chooseDoor(QListWidgetItem* item, bool openItsMap) {
    SharedState& s = Shared();
    MapLists::Door door;
    if (!item || !MapLists::FindDoorRow(s.DoorsRS, LineRow(item), &door))
        return;
    // The row is taken as the window read it before any write, and that is what GiveDoorIDOfItsOwn
    // receives.
    const RowAsShown asRead = DoorRowAsShown(std::as_const(s.DoorsRS));
    // A twin of an older file sharing its DoorID with another door gets a DoorID of its own, as a door handed to this
    // window does, so that the window, and every window after it, names this door and not its twin.
    if (s.PermIssueKeys && s.KeySystemDB && MapLists::HasTwin(s.DoorsRS, door)) {
        const DoorSaveOutcome own =
            GiveDoorIDOfItsOwn(*s.KeySystemDB, s.CurrentSystemID, s.DoorSequence, asRead, &s.DoorsRS);
        if (!own.error.isEmpty()) {
            Messages::show(own.error, {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
            showFileAgain();
            return;
        }
        // After a new ID is given, the door is read again by its row, so the following steps see
        // its new DoorID.
        if (!MapLists::FindDoorRow(s.DoorsRS, door.rowID, &door))
            return;
    }
    s.MapDoorLabel = door.label;
    s.MapDoorKeyID = door.keyID;
    showDoorDetails(door);
    if (!door.storedColor && s.KeySystemDB) {
        QString error;
        MapLists::StoreDefaultColor(*s.KeySystemDB, s.DoorsRS, door.row, &error);
    }
    s.TargetColor = door.color;
    txtDoorLabel->setText(WithoutDirectionControls(door.label));
    txtKeyID->setText(WithoutDirectionControls(door.keyID));
    // The ID is set before LoadCurrentDoor, which resolves the door again and sets the target,
    // colour and map.
    s.CurrentDoorID = double(door.doorID);
    m_doorRow = door.rowID;
    if (openItsMap && door.mapID > 0)
        txtMapID->setText(QString::number(door.mapID));
    LoadCurrentDoor();
    ShowCurrentMap();
}

// Shows only the list of the state, and takes the toggle's caption and tip from tables indexed by
// the state's value.
void frmMap::setListState(ListState state) {
    m_listState = state;
    const int index = int(state);
    cmdToggle->setText(QString::fromLatin1(ListCaptions[index]));
    cmdToggle->setToolTip(QString::fromLatin1(ListTips[index]));
    lstAllMaps->setVisible(state == ListState::AllMaps);
    lstKeyedAlike->setVisible(state == ListState::KeyedAlike);
    lstAllDoors->setVisible(state == ListState::DoorsOnMap);
}

// The left half of the toggle steps one state forward and the right half two, modulo 3, which is
// one back. From state 0, left gives 1 and right gives 2; from 2, left gives 0 and right gives 1.
// The x comes from eventFilter's record of the last press or move over the button.
void frmMap::cmdToggle_Click() {
    AllDoorsMode = false;
    const bool leftHalf = m_toggleMouseX < cmdToggle->width() / 2;
    const int next = (int(m_listState) + (leftHalf ? 1 : 2)) % 3;
    setListState(ListState(next));
    if (m_listState == ListState::DoorsOnMap) {
        // No door is current while every door of the map flashes.
        const QSignalBlocker blocker(lstAllDoors);
        lstAllDoors->clearSelection();
        txtDoorLabel->clear();
        Shared().CurrentDoorID = 0;
        AllDoorsMode = true;
    }
}

// --- the hierarchy

void frmMap::MoveToAdjacentMap(int direction) {
    const int shown = shownMapID();
    if (direction == FloorAbove || direction == FloorBelow) {
        const int floor = direction == FloorAbove ? m_shownAbove : m_shownBelow;
        if (floor <= 0)
            return;
        m_previousMapID = shown;
        showMap(floor);
        return;
    }
    if (m_shownParentID <= 0)
        return;
    static const QPoint steps[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    const QPoint cell = m_siblings.shownCell + steps[direction];
    if (cell.x() < 0 || cell.y() < 0 || cell.x() >= GridSize || cell.y() >= GridSize)
        return;
    const int sibling = m_siblings.grid[cell.x()][cell.y()];
    if (sibling == 0 || sibling == shown)
        return;
    Shared().DoorCoordX = 0;
    Shared().DoorCoordY = 0;
    showMap(sibling);
}

// The panel index maps to the grid as in ShowSiblingGrid. An empty cell shows the current map
// again; a filled one shows that map, the shown map's own cell included.
void frmMap::PGrid_Click(int index) {
    if (index < 1 || index > 25 || m_shownParentID <= 0)
        return;
    const int sibling = m_siblings.grid[(index - 1) % GridSize][(index - 1) / GridSize];
    if (sibling == 0) {
        ShowCurrentMap();
        return;
    }
    Shared().DoorCoordX = 0;
    Shared().DoorCoordY = 0;
    showMap(sibling);
}

// Converts the last click on the child, in view pixels, together with the child's cell into a
// point on the parent through ParentPoint, and keeps that point in the door coordinates for the
// parent.
void frmMap::cmdParentMap_Click() {
    SharedState& s = Shared();
    if (m_shownParentID <= 0)
        return;
    const QPointF point = ParentPoint(m_siblings.shownCell, s.DoorCoordX, s.DoorCoordY);
    AllDoorsMode = false;
    // The door of the child map stops being the current door: it is no longer shown as chosen, and the window shows
    // neither its label nor its key, now or when it is activated again.
    s.CurrentDoorID = 0;
    {
        const QSignalBlocker blocker(lstAllDoors);
        lstAllDoors->clearSelection();
    }
    s.MapDoorLabel.clear();
    s.MapDoorKeyID.clear();
    txtDoorLabel->clear();
    txtKeyID->clear();
    showDoorDetails(MapLists::Door());
    s.DoorCoordX = point.x();
    s.DoorCoordY = point.y();
    showMap(m_shownParentID);
}

// --- legend, print and paint program

void frmMap::cmdLegend_Click() {
    WindowRegistry::instance().show(QStringLiteral("frmMapLegend"));
}

// Asks for a printer and then prints the page as many times as copies were requested, each as its
// own document. Setting the printer's copy count to 1 keeps the copies from being multiplied
// again. m_printedCopies counts the copies done and is 0 after a cancel.
void frmMap::cmdPrintMap_Click() {
    SharedState& s = Shared();
    QPrinter chosen(QPrinter::HighResolution);
    PagePrinter::setDefaultPage(chosen);
    m_printedCopies = 0;
    if (!Messages::choosePrinter(chosen))
        return;
    const int copies = std::max(1, chosen.copyCount());
    chosen.setCopyCount(1);

    MapPrintPage page;
    page.appTitle = s.AppTitle;
    // The system name comes from the main window's label only when that window and label exist;
    // otherwise it stays empty.
    if (QWidget* mainPage = WindowRegistry::instance().window(QStringLiteral("frmMain"))) {
        if (auto* system = mainPage->findChild<QLabel*>(QStringLiteral("lblSystem")))
            page.systemName = system->text();
    }
    page.doorLabel = txtDoorLabel->text();
    page.keyID = txtKeyID->text();
    page.mapName = txtMapName->text();
    page.date = TodayShortDate();
    page.location = lblLocation->text();
    page.description = lblDescription->text();
    page.hardware = lblHardware->text();
    page.hardwareDetails = lblSpecialHardware->text();
    page.view = m_viewPicture;
    page.viewTwips = QSizeF(picMap->width() * TwipsPerPixel, picMap->height() * TwipsPerPixel);
    page.targetX = s.TargetX;
    page.targetY = s.TargetY;
    page.scrollX = ViewX;
    page.scrollY = ViewY;

    WaitCursor wait;
    // One page printer for all copies: each copy is its own document, and into files each its own file.
    std::unique_ptr<PagePrinter> printer =
        WindowPrintTarget::pdfFile().isEmpty() ? std::make_unique<PagePrinter>(chosen) : WindowPrintTarget::open();
    for (int copy = 0; copy < copies; ++copy) {
        if (!PrintMapPage(*printer, page)) {
            printer->reportFailure();
            return;
        }
        ++m_printedCopies;
    }
}

// Copies the picture to a work copy, puts the picture's path on the clipboard and opens the work
// copy in the paint program. The edited map and path are remembered, and Commit is enabled only
// if, after the map is shown again, both are still the ones edited.
void frmMap::cmdEditinPaint_Click() {
    const QString mapPath = txtMapPath->text();
    const int shown = shownMapID();
    if (mapPath.isEmpty() || shown <= 0)
        return;
    // A picture of another installation that this one has no copy of is shown, never changed from here: its work copy
    // and its commit would write into that installation's folder.
    const ProgramFolderFiles::OtherInstallationFile other =
        ProgramFolderFiles::InAnotherInstallation(mapPath, pictureFolders());
    if (!other.installation.isEmpty()) {
        const QString copy =
            Paths::join(Paths::programFolder(), QDir(other.installation).relativeFilePath(Paths::join(mapPath, {})));
        reportFailure(QStringLiteral("The map cannot be edited."),
                      QStringLiteral("Its picture %1 is in the program folder %2 of another installation, which this "
                                     "one does not change. Copy the picture to %3 to edit this map here.")
                          .arg(QDir::toNativeSeparators(Paths::join(mapPath, {})),
                               QDir::toNativeSeparators(other.installation), QDir::toNativeSeparators(copy)));
        return;
    }
    const QString workCopy = MapPictureFiles::WorkCopyPath(mapPath);
    QString error;
    if (!MapPictureFiles::MakeWorkCopy(mapPath, workCopy, &error)) {
        reportFailure(QStringLiteral("The map cannot be edited."), error);
        return;
    }
    QGuiApplication::clipboard()->setText(mapPath);
    if (!MapPictureFiles::StartPaintProgram(workCopy, &error)) {
        cmdCommit->setEnabled(false);
        reportFailure(QStringLiteral("The map cannot be edited."), error);
        return;
    }
    m_editedMapPath = mapPath;
    m_editedMapID = shown;
    showMap(shown);
    cmdCommit->setEnabled(shownMapID() == shown && txtMapPath->text() == mapPath);
}

// Refuses and disables itself unless the shown map and its path still match those recorded by Edit
// in Paint. After a commit the picture cache is cleared, so the map is read from the file again.
void frmMap::cmdCommit_Click() {
    const int shown = shownMapID();
    if (!cmdCommit->isEnabled() || shown != m_editedMapID || txtMapPath->text() != m_editedMapPath) {
        cmdCommit->setEnabled(false);
        return;
    }
    QString error;
    if (!MapPictureFiles::CommitWorkCopy(MapPictureFiles::WorkCopyPath(m_editedMapPath), m_editedMapPath, &error)) {
        reportFailure(QStringLiteral("The edited map was not saved."), error);
        return;
    }
    m_pictures.clear();
    showMap(shown);
    cmdCommit->setEnabled(false);
}

// --- events

bool frmMap::eventFilter(QObject* watched, QEvent* event) {
    // Records the x of presses and moves on the toggle for cmdToggle_Click without consuming them.
    // Releases on a swatch or a grid panel are consumed and routed by index, any other mouse move
    // marks the pointer off the map, and everything else goes to the base filter.
    if (watched == cmdToggle) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)
            m_toggleMouseX = int(static_cast<QMouseEvent*>(event)->position().x());
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 8; ++i) {
            if (watched == picColor[i]) {
                picColor_Click(i);
                return true;
            }
        }
        for (int i = 1; i <= 25; ++i) {
            if (watched == PGrid[i]) {
                PGrid_Click(i);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseMove)
        MouseOffMap = true;
    return RegisteredWindow::eventFilter(watched, event);
}
