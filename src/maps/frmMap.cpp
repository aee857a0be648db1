#include "maps/frmMap.h"

#include "common/DateForms.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "design/WindowImagePrint.h"
#include "maps/MapDrawing.h"
#include "maps/MapPrint.h"
#include "maps/MapText.h"
#include "maps/MapViewBox.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/PagePrinter.h"
#include "platform/Paths.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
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
#include <cmath>

namespace {

using namespace MapGeometry;

constexpr int MapHelpContext = 340;
constexpr int TickInterval = 50;
const QString MissingTitle = QStringLiteral("Map - Map Path Unavailable");
const QString ViewTip = QStringLiteral("Click to assign a door to this image.");

const char* const ListCaptions[] = {"All Maps", "All Doors to This Key", "All Doors on this Map"};
const char* const ListTips[] = {"<<  All To Key     -     All Doors     >>", "<<  All Doors     -       All Maps   >>",
                                "<<  All Maps     -       All To Key   >>"};

template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QString arrayName(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

qint64 lineID(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void fillList(QListWidget* list, const QVector<MapLists::Line>& lines) {
    const QSignalBlocker blocker(list);
    list->clear();
    for (const MapLists::Line& line : lines) {
        auto* item = new QListWidgetItem(line.text, list);
        item->setData(Qt::UserRole, line.id);
    }
}

int asID(double value) {
    return int(std::llround(value));
}

} // namespace

frmMap::frmMap() {
    setWindowTitle(QStringLiteral("Keyloom II - Door Map"));
    buildLayout();

    Timer1 = TickSource::create(this);
    connect(Timer1, &TickSource::tick, this, &frmMap::Timer1_Timer);
    Timer1->start(TickInterval);

    connect(picMap, &MapViewBox::clicked, this, &frmMap::picMap_Click);
    connect(picMap, &MapViewBox::pointerMoved, this, &frmMap::picMap_MouseMove);
    connect(picMap, &MapViewBox::pointerLeft, this, [this] { MouseOffMap = true; });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        ViewX = value;
        recutView();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        ViewY = value;
        recutView();
    });
    connect(txtMapPath, &QLineEdit::textChanged, this, [this](const QString& text) {
        cmdCommit->setEnabled(false);
        txtMapPath->setToolTip(text);
    });
    connect(txtSearch, &QLineEdit::textChanged, this, &frmMap::RefreshMapLists);
    connect(cmdToggle, &QPushButton::clicked, this, &frmMap::cmdToggle_Click);
    connect(lstAllMaps, &QListWidget::itemSelectionChanged, this, [this] {
        SelectMapFromList();
        Timer1->start(TickInterval);
    });
    connect(lstAllDoors, &QListWidget::itemSelectionChanged, this,
            [this] { chooseDoor(lstAllDoors->currentItem(), false); });
    connect(lstKeyedAlike, &QListWidget::itemSelectionChanged, this,
            [this] { chooseDoor(lstKeyedAlike->currentItem(), true); });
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
    connect(cmdSave, &QPushButton::clicked, this, &frmMap::SaveTargetToDoor);
    connect(Command3, &QPushButton::clicked, this, &frmMap::SaveTargetToDoor);
    connect(cmdLegend, &QPushButton::clicked, this, &frmMap::cmdLegend_Click);
    connect(cmdPrintMap, &QPushButton::clicked, this, &frmMap::cmdPrintMap_Click);
    connect(cmdEditinPaint, &QPushButton::clicked, this, &frmMap::cmdEditinPaint_Click);
    connect(cmdCommit, &QPushButton::clicked, this, &frmMap::cmdCommit_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmMap::cmdDone_Click);
    connect(cmdParentMap, &QPushButton::clicked, this, &frmMap::cmdParentMap_Click);
    for (int i = 0; i < 6; ++i)
        connect(cmdDirection[i], &QPushButton::clicked, this, [this, i] { MoveToAdjacentMap(i); });
}

void frmMap::buildLayout() {
    // Positions from the window's design in twips, 15 to a pixel.
    const auto place = [](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(left, top, width, height);
    };
    setFixedSize(708, 576);

    picMap = named(new MapViewBox(this), QStringLiteral("picMap"));
    place(picMap, 8, 8, ViewWidth, ViewHeight);
    picMap->setToolTip(ViewTip);
    HScroll1 = named(new QScrollBar(Qt::Horizontal, this), QStringLiteral("HScroll1"));
    place(HScroll1, 8, 410, ViewWidth, 16);
    VScroll1 = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll1"));
    place(VScroll1, 510, 8, 16, ViewHeight);
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setRange(0, 0);
        bar->setSingleStep(10);
        bar->setPageStep(50);
    }
    HScroll1->setCursor(Qt::SizeHorCursor);
    VScroll1->setCursor(Qt::SizeVerCursor);

    // The lists at the right.
    cmdToggle = named(new QPushButton(QString::fromLatin1(ListCaptions[0]), this), QStringLiteral("cmdToggle"));
    place(cmdToggle, 534, 8, 166, 26);
    cmdToggle->setToolTip(QString::fromLatin1(ListTips[0]));
    txtSearch = named(new QLineEdit(this), QStringLiteral("txtSearch"));
    place(txtSearch, 534, 38, 166, 22);
    txtSearch->setPlaceholderText(QStringLiteral("Search"));
    lstAllMaps = named(new QListWidget(this), QStringLiteral("lstAllMaps"));
    lstAllMaps->setToolTip(QStringLiteral("Click on Map to load"));
    lstKeyedAlike = named(new QListWidget(this), QStringLiteral("lstKeyedAlike"));
    lstAllDoors = named(new QListWidget(this), QStringLiteral("lstAllDoors"));
    for (QListWidget* list : {lstAllMaps, lstKeyedAlike, lstAllDoors})
        place(list, 534, 64, 166, 186);
    for (QListWidget* list : {lstKeyedAlike, lstAllDoors}) {
        list->setToolTip(QStringLiteral("Click on Door to Center Map"));
        list->hide();
    }

    const auto button = [this, &place](const char* name, const char* caption, const char* tip, int top) {
        auto* created = named(new QPushButton(QString::fromLatin1(caption), this), QString::fromLatin1(name));
        created->setToolTip(QString::fromLatin1(tip));
        place(created, 534, top, 166, 26);
        return created;
    };
    cmdLoadMap = button("cmdLoadMap", "&Load New Map", "Create or load a map.", 256);
    cmdLinktoMap = button("cmdLinktoMap", "Create Link to Child Map", "Create a jump to a more detailed map.", 284);
    cmdLinkAbove = button("cmdLinkAbove", "Link to map Above", "Link multiple floors of a building.", 312);
    cmdLinkBelow = button("cmdLinkBelow", "Link to Map Below", "Link multiple floors of a building.", 340);
    cmdDeleteMap = button("cmdDeleteMap", "&Delete Name", "Delete the listed name (file still exists).", 368);
    cmdSave = button("cmdSave", "&Save to Door", "Save the target to the current door.", 396);
    cmdLegend = button("cmdLegend", "Legend", "Assign descritions for colored targets.", 432);
    cmdPrintMap = button("cmdPrintMap", "Print Map", "Prints the current view and info.", 460);
    cmdEditinPaint = button("cmdEditinPaint", "Edit This Map", "Allows you to edit the current map.", 488);
    cmdCommit = button("cmdCommit", "Commit Changes", "Saves the changes made using Edit Map.", 516);
    cmdDone = button("cmdDone", "&Done", "Close Mapping Page", 544);
    cmdCommit->setEnabled(false);
    cmdLinktoMap->setEnabled(false);

    // The door and the map shown, under the view.
    const auto label = [this, &place](const char* name, const QString& text, int left, int top, int width) {
        auto* created = named(new QLabel(text, this), QString::fromLatin1(name));
        place(created, left, top, width, 16);
        return created;
    };
    const auto box = [this, &place](const char* name, const char* tip, int left, int top, int width) {
        auto* created = named(new QLineEdit(this), QString::fromLatin1(name));
        created->setReadOnly(true);
        created->setToolTip(QString::fromLatin1(tip));
        place(created, left, top, width, 22);
        return created;
    };
    Label1 = label("Label1", QStringLiteral("Door Label"), 184, 430, 110);
    txtDoorLabel = box("txtDoorLabel", "The Label for this door.", 184, 446, 110);
    Label2 = label("Label2", QStringLiteral("Key ID"), 300, 430, 110);
    txtKeyID = box("txtKeyID", "The Key ID this door is associated to.", 300, 446, 110);
    Label5 = label("Label5", QStringLiteral("Target Color"), 416, 430, 110);
    for (int i = 0; i < 8; ++i) {
        picColor[i] = named(new QLabel(this), arrayName("picColor", i));
        place(picColor[i], 416 + 14 * i, 449, 13, 17);
        picColor[i]->setAutoFillBackground(true);
        QPalette palette = picColor[i]->palette();
        palette.setColor(QPalette::Window, MapDrawing::FromBGR(MapDrawing::SwatchColor(i)));
        picColor[i]->setPalette(palette);
        picColor[i]->setFrameShape(QFrame::Box);
        picColor[i]->setToolTip(QStringLiteral("Change the color of the targeting circle."));
        picColor[i]->installEventFilter(this);
    }
    lblLocation = label("lblLocation", {}, 184, 474, 344);
    lblLocation->setToolTip(QStringLiteral("Location for Current Door"));
    lblDescription = label("lblDescription", {}, 184, 490, 344);
    lblDescription->setToolTip(QStringLiteral("Description of Current Door"));
    lblHardware = label("lblHardware", {}, 184, 506, 344);
    lblHardware->setToolTip(QStringLiteral("Hardware for Current Door"));
    lblSpecialHardware = label("lblSpecialHardware", {}, 184, 522, 344);
    lblSpecialHardware->setToolTip(QStringLiteral("Special Hardware information for the Current Door"));
    Label3 = label("Label3", QStringLiteral("Map"), 184, 549, 30);
    txtMapName = box("txtMapName", "", 214, 546, 150);
    Label4 = label("Label4", QStringLiteral("File"), 370, 549, 26);
    txtMapPath = box("txtMapPath", "", 396, 546, 132);
    txtMapID = named(new QLineEdit(this), QStringLiteral("txtMapID"));
    txtMapID->hide();

    // The pad, the mini-map and the parent.
    const auto pad = [this, &place](const QString& name, const char* tip, int kind, int column, int row) {
        auto* created = named(new QPushButton(this), name);
        created->setIcon(MapDrawing::PadIcon(kind));
        created->setToolTip(QString::fromLatin1(tip));
        place(created, 16 + 18 * column, 450 + 18 * row, 18, 18);
        return created;
    };
    cmdDirection[4] = pad(arrayName("cmdDirection", 4), "Floor Above", 4, 0, 0);
    cmdDirection[1] = pad(arrayName("cmdDirection", 1), "Map Above", 1, 1, 0);
    cmdParentMap = pad(QStringLiteral("cmdParentMap"), "Back to Parent Map", 6, 2, 0);
    cmdDirection[0] = pad(arrayName("cmdDirection", 0), "Map Left", 0, 0, 1);
    Command3 = pad(QStringLiteral("Command3"), "", 7, 1, 1);
    cmdDirection[3] = pad(arrayName("cmdDirection", 3), "Map Right", 3, 2, 1);
    cmdDirection[5] = pad(arrayName("cmdDirection", 5), "Floor Below", 5, 0, 2);
    cmdDirection[2] = pad(arrayName("cmdDirection", 2), "Map Below", 2, 1, 2);
    cmdRemoveLink = pad(QStringLiteral("cmdRemoveLink"), "Eliminate Link to Parent Map", 8, 2, 2);
    cmdDirection[4]->setEnabled(false);
    cmdDirection[5]->setEnabled(false);
    cmdParentMap->setEnabled(false);

    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    Frame1->setToolTip(QStringLiteral("Blue Represents the Launch point from the Parrent Map."));
    place(Frame1, 86, 436, 90, 76);
    for (int i = 1; i <= 25; ++i) {
        const int column = (i - 1) % GridSize;
        const int row = (i - 1) / GridSize;
        PGrid[i] = named(new QLabel(Frame1), arrayName("PGrid", i));
        place(PGrid[i], 5 + 16 * column, 8 + 12 * row, 16, 12);
        PGrid[i]->setAutoFillBackground(true);
        PGrid[i]->setFrameShape(QFrame::Box);
        PGrid[i]->installEventFilter(this);
    }
    PGrid[1]->setToolTip(QStringLiteral("Click on Blue to load sibling map."));
    Frame1->hide();
    lblParent = label("lblParent", {}, 4, 520, 176);
    lblParent->setWordWrap(true);
    lblParent->setFixedHeight(40);

    // The new-map frame, over the view.
    frNewMap = named(new QGroupBox(QStringLiteral("Load New Map"), this), QStringLiteral("frNewMap"));
    place(frNewMap, 8, 40, 500, 300);
    frNewMap->setAutoFillBackground(true);
    auto* group = new QButtonGroup(frNewMap);
    const char* const captions[] = {
        "Small Map   400 Pixles High by 500 Pixles Wide", "Medium Map   800 Pixles High by 1000 Pixles Wide",
        "Large Map   1200 Pixles High by 1500 Pixles Wide", "Custom Created Map (Browse this system for existing file)",
        "Custom Created Map (Browse this system for existing file)"};
    const char* const tips[] = {"smallest practical map size.", "Should accomodate most businesses and homes.",
                                "For Large complexes.", "Load existing bitmaped drawing.", ""};
    for (int i = 0; i < 5; ++i) {
        optMapType[i] = named(new QRadioButton(QString::fromLatin1(captions[i]), frNewMap), arrayName("optMapType", i));
        optMapType[i]->setToolTip(QString::fromLatin1(tips[i]));
        place(optMapType[i], 10, 24 + 26 * qMin(i, 3), 480, 22);
        group->addButton(optMapType[i], i);
    }
    optMapType[4]->hide(); // chosen by a click in the list of maps
    optMapType[0]->setChecked(true);
    lstLink = named(new QListWidget(frNewMap), QStringLiteral("lstLink"));
    lstLink->setToolTip(QStringLiteral("Double Click to link with existing map."));
    place(lstLink, 10, 134, 360, 156);
    Command2 = named(new QPushButton(QStringLiteral("OK"), frNewMap), QStringLiteral("Command2"));
    place(Command2, 390, 264, 100, 26);
    frNewMap->hide();

    // Moving the pointer over these ends edge scrolling; the scroll bars and buttons let it go on.
    setMouseTracking(true);
    installEventFilter(this);
    QList<QWidget*> offMap{
        txtDoorLabel, txtKeyID, txtMapID,    txtMapName,     txtMapPath,  txtSearch,          Label1,    Label2, Label3,
        Label4,       Label5,   lblLocation, lblDescription, lblHardware, lblSpecialHardware, lblParent, Frame1};
    for (QListWidget* list : {lstAllMaps, lstKeyedAlike, lstAllDoors, lstLink})
        offMap << list->viewport();
    for (QRadioButton* option : optMapType)
        offMap << option;
    for (QWidget* widget : offMap) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    cmdToggle->installEventFilter(this);
    cmdToggle->setMouseTracking(true);
}

void frmMap::Form_Load() {
    HelpAccess::setContext(this, MapHelpContext);
}

void frmMap::Form_Activate() {
    SharedState& s = Shared();
    MouseOffMap = true;
    cmdToggle->setToolTip(QString::fromLatin1(ListTips[int(m_listState)]));
    picMap->setToolTip(ViewTip);

    // The map folder is read again at every activation: row 2 of the settings.
    if (s.SystemInfoRS.isOpen() && s.SystemInfoRS.recordCount() >= 2) {
        s.SystemInfoRS.moveTo(1);
        s.MapFolder = s.SystemInfoRS.text(SystemInfoTable::NetworkPath);
        s.SystemInfoRS.moveFirst();
    }

    enableEditing();
    txtDoorLabel->setText(s.MapDoorLabel);
    txtKeyID->setText(s.MapDoorKeyID);
    LoadCurrentDoor();
    ShowCurrentMap();
}

void frmMap::enableEditing() {
    const bool rights = Shared().PermIssueKeys;
    for (QPushButton* command :
         {cmdLoadMap, cmdLinkAbove, cmdLinkBelow, cmdDeleteMap, cmdRemoveLink, cmdSave, Command3})
        command->setEnabled(rights);
    if (!rights)
        cmdLinktoMap->setEnabled(false);
}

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

int frmMap::shownMapID() const {
    return txtMapID->text().toInt();
}

// --- the map shown

void frmMap::clearShownMap() {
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

void frmMap::ShowCurrentMap() {
    SharedState& s = Shared();
    MouseOffMap = true;
    MapRecords::MapRow row;
    if (!s.MapRS.isOpen() || !MapRecords::Find(s.MapRS, asID(s.CurrentMapID), &row)) {
        clearShownMap();
        RefreshMapLists();
        return;
    }
    txtMapID->setText(QString::number(row.mapID));
    txtMapPath->setText(row.path);
    txtMapName->setText(MapText::ShownName(row.name));
    txtMapPath->setCursorPosition(0);
    txtMapName->setCursorPosition(0);
    s.CurrentMapID = row.mapID;
    m_shownParentID = row.parentID;
    m_shownAbove = row.above;
    m_shownBelow = row.below;
    cmdParentMap->setEnabled(row.parentID > 0);
    Frame1->setVisible(row.parentID > 0);
    cmdDirection[4]->setEnabled(row.above > 0);
    cmdDirection[5]->setEnabled(row.below > 0);

    if (m_pictures.load(Paths::join(row.path, {})).isNull()) {
        m_picture = QImage();
        m_viewPicture = QImage();
        picMap->setPicture({});
        if (m_missingMarker != QLatin1String("NoMap") && s.PermIssueKeys &&
            Messages::show(QStringLiteral("Map Not Found, Do you wish to delete this map?"), MissingTitle,
                           Messages::Buttons::YesNo) == Messages::Answer::Yes)
            DeleteMap();
        txtMapPath->clear();
        m_missingMarker = QStringLiteral("Map");
        return;
    }
    RedrawMap();
    RefreshMapLists();
}

void frmMap::RedrawMap() {
    if (shownMapID() <= 0) {
        m_picture = QImage();
        recutView();
        return;
    }
    const QString path = txtMapPath->text();
    const QImage& picture = path.isEmpty() ? QImage() : m_pictures.load(Paths::join(path, {}));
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
    ViewMaxX = ViewMaximum(m_picture.width(), ViewWidth);
    ViewMaxY = ViewMaximum(m_picture.height(), ViewHeight);
    {
        const QSignalBlocker h(HScroll1);
        const QSignalBlocker v(VScroll1);
        HScroll1->setRange(0, std::max(0, ViewMaxX));
        VScroll1->setRange(0, std::max(0, ViewMaxY));
    }
    cmdLinktoMap->setEnabled(CanBeParent(m_picture.width(), m_picture.height()) && Shared().PermIssueKeys);
    CenterOnTarget();
    MarkChildCells();
    ShowSiblingGrid();
}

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
    if (centring.moved) {
        MouseViewX = s.TargetX - centring.viewX;
        MouseViewY = s.TargetY - centring.viewY;
    }
    setScrollValues(centring.viewX, centring.viewY);
}

void frmMap::MarkChildCells() {
    QVector<QPoint> tinted;
    for (const MapRecords::ChildLink& child : MapRecords::Children(Shared().MapRS, shownMapID())) {
        if (tinted.contains(child.cell))
            continue;
        tinted << child.cell;
        MapDrawing::XorCell(picMap->picture(), child.cell - QPoint(ViewX / CellWidth, ViewY / CellHeight));
    }
    picMap->update();
}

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
    if (!(s.TargetX <= 0 && s.TargetY <= 0)) {
        if (TargetRadius < 4)
            TargetRadius = 8;
        for (int r = TargetRadius; r > TargetRadius - 4; --r)
            MapDrawing::XorCircle(view, target, r, s.TargetColor);
        tip = m_listState == ListState::DoorsOnMap ? QStringLiteral("Mouse Over a flashing dot to see detail")
                                                   : QString();
    }
    if (AllDoorsMode) {
        const int count = std::min<int>(m_dots.size(), MapLists::DrawnDots);
        for (int i = 0; i < count; ++i) {
            const MapLists::DoorDot& dot = m_dots[i];
            if (dot.x == 0 || dot.y == 0)
                continue;
            const double dx = dot.x - ViewX;
            const double dy = dot.y - ViewY;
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

void frmMap::picMap_MouseMove(QPoint position) {
    MouseOffMap = false;
    MouseViewX = position.x();
    MouseViewY = position.y();
}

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

void frmMap::picColor_Click(int index) {
    Shared().TargetColor = MapDrawing::SwatchColor(index);
    RedrawMap();
}

void frmMap::LoadCurrentDoor() {
    SharedState& s = Shared();
    MapLists::Door door;
    if (s.CurrentDoorID <= 0 || !MapLists::FindDoor(s.DoorsRS, qint64(std::llround(s.CurrentDoorID)), &door))
        return;
    showDoorDetails(door);
    if (door.x != 0) {
        s.TargetX = door.x;
        s.TargetY = door.y;
        if (m_listState != ListState::DoorsOnMap)
            txtMapID->setText(QString::number(door.mapID));
        if (!door.storedColor && s.KeySystemDB) {
            QString error;
            MapLists::StoreDefaultColor(*s.KeySystemDB, s.DoorsRS, door.doorID, &error);
        }
        s.TargetColor = door.color;
    }
    s.MapDoorLabel = door.label;
    s.CurrentMapID = shownMapID();
}

void frmMap::showDoorDetails(const MapLists::Door& door) {
    lblDescription->setText(door.description);
    lblLocation->setText(door.location);
    lblHardware->setText(door.hardware);
    lblSpecialHardware->setText(door.hardwareDetails);
}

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
    if (!s.KeySystemDB || !MapLists::SaveTarget(*s.KeySystemDB, s.DoorsRS, qint64(std::llround(s.CurrentDoorID)),
                                                shownMapID(), s.TargetX, s.TargetY, s.TargetColor, &error)) {
        reportFailure(QStringLiteral("The target was not saved to the door."), error);
        return;
    }
    s.CurrentMapID = shownMapID();
    RefreshMapLists();
}

// --- the lists

void frmMap::RefreshMapLists() {
    SharedState& s = Shared();
    if (s.MapsUnavailable)
        return;
    const QString search = txtSearch->text();
    const QVector<MapLists::Line> maps = MapLists::MapLines(s.MapRS, search);
    fillList(lstAllMaps, maps);
    fillList(lstLink, maps);
    fillList(lstKeyedAlike, MapLists::KeyedAlikeLines(s.DoorsRS, txtKeyID->text(), search));
    m_dots.clear();
    const int mapID = shownMapID();
    s.CurrentMapID = std::max(0, mapID);
    fillList(lstAllDoors, MapLists::DoorsOnMapLines(s.DoorsRS, mapID, search, &m_dots));
    selectLine(lstAllMaps, mapID);
    const qint64 doorID = qint64(std::llround(s.CurrentDoorID));
    selectLine(lstAllDoors, doorID);
    selectLine(lstKeyedAlike, doorID);
}

void frmMap::selectLine(QListWidget* list, qint64 id) {
    const QSignalBlocker blocker(list);
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i) {
        if (id > 0 && lineID(list->item(i)) == id) {
            list->setCurrentRow(i);
            return;
        }
    }
}

void frmMap::SelectMapFromList() {
    const qint64 mapID = lineID(lstAllMaps->currentItem());
    if (mapID <= 0)
        return;
    Timer1->stop();
    showMap(int(mapID));
}

void frmMap::chooseDoor(QListWidgetItem* item, bool openItsMap) {
    SharedState& s = Shared();
    MapLists::Door door;
    if (!item || !MapLists::FindDoor(s.DoorsRS, lineID(item), &door))
        return;
    s.MapDoorLabel = door.label;
    s.MapDoorKeyID = door.keyID;
    showDoorDetails(door);
    if (!door.storedColor && s.KeySystemDB) {
        QString error;
        MapLists::StoreDefaultColor(*s.KeySystemDB, s.DoorsRS, door.doorID, &error);
    }
    s.TargetColor = door.color;
    txtDoorLabel->setText(door.label);
    txtKeyID->setText(door.keyID);
    s.CurrentDoorID = double(door.doorID);
    if (openItsMap && door.mapID > 0)
        txtMapID->setText(QString::number(door.mapID));
    LoadCurrentDoor();
    ShowCurrentMap();
}

void frmMap::setListState(ListState state) {
    m_listState = state;
    const int index = int(state);
    cmdToggle->setText(QString::fromLatin1(ListCaptions[index]));
    cmdToggle->setToolTip(QString::fromLatin1(ListTips[index]));
    lstAllMaps->setVisible(state == ListState::AllMaps);
    lstKeyedAlike->setVisible(state == ListState::KeyedAlike);
    lstAllDoors->setVisible(state == ListState::DoorsOnMap);
}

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

void frmMap::cmdParentMap_Click() {
    SharedState& s = Shared();
    if (m_shownParentID <= 0)
        return;
    const QPointF point = ParentPoint(m_siblings.shownCell, s.DoorCoordX, s.DoorCoordY);
    AllDoorsMode = false;
    s.CurrentDoorID = 0;
    s.DoorCoordX = point.x();
    s.DoorCoordY = point.y();
    showMap(m_shownParentID);
}

// --- map records: the new-map frame, links and deletion

void frmMap::openLinkFrame(const QString& mode) {
    m_linkMode = mode;
    frNewMap->show();
    frNewMap->raise();
}

void frmMap::removeShownFromLinkList() {
    const int shown = shownMapID();
    for (int i = lstLink->count() - 1; i >= 0; --i) {
        if (shown > 0 && lineID(lstLink->item(i)) == shown)
            delete lstLink->takeItem(i);
    }
}

void frmMap::cmdLoadMap_Click() {
    if (!Shared().PermIssueKeys)
        return;
    openLinkFrame(QStringLiteral("New"));
}

void frmMap::cmdLinktoMap_Click() {
    if (!Shared().PermIssueKeys || !cmdLinktoMap->isEnabled())
        return;
    RefreshMapLists();
    removeShownFromLinkList();
    openLinkFrame(QStringLiteral("Map"));
}

void frmMap::cmdLinkAbove_Click() {
    if (!Shared().PermIssueKeys)
        return;
    removeShownFromLinkList();
    openLinkFrame(QStringLiteral("Above"));
}

void frmMap::cmdLinkBelow_Click() {
    if (!Shared().PermIssueKeys)
        return;
    removeShownFromLinkList();
    openLinkFrame(QStringLiteral("Below"));
}

bool frmMap::askNewMapName(const QString& proposed, QString* name) {
    QString answer = proposed;
    for (;;) {
        answer = Messages::input(QStringLiteral("Please enter a unique name to Identify this Map"),
                                 QStringLiteral("Map Name"), answer);
        if (answer.isEmpty() || answer.startsWith(QLatin1Char(' ')))
            return false;
        if (!MapRecords::NameTaken(Shared().MapRS, answer)) {
            *name = answer;
            return true;
        }
        Messages::show(
            QStringLiteral("A map named \"%1\" exists already. Please enter another name.").arg(answer.trimmed()), {},
            Messages::Buttons::Ok, Messages::Icon::Exclamation);
    }
}

void frmMap::reportFailure(const QString& what, const QString& error) {
    WaitCursor::restoreNormal();
    Messages::show(error.isEmpty() ? what : what + QLatin1Char('\n') + error, {}, Messages::Buttons::Ok,
                   Messages::Icon::Exclamation);
}

void frmMap::ApplyMapChoice() {
    SharedState& s = Shared();
    frNewMap->hide();
    if (!s.PermIssueKeys || !s.MapDB || !s.MapRS.isOpen())
        return;
    const int shown = shownMapID();
    const bool asChild = m_linkMode == QLatin1String("Map");
    const bool floorAbove = m_linkMode == QLatin1String("Above");
    const bool floorBelow = m_linkMode == QLatin1String("Below");
    if (asChild && shown <= 0)
        return;

    int option = 0;
    for (int i = 0; i < 5; ++i) {
        if (optMapType[i]->isChecked())
            option = i;
    }
    int chosen = 0;
    QString picturePath;
    if (option == 4) {
        chosen = int(lineID(lstLink->currentItem()));
        if (chosen <= 0)
            return;
    } else if (option == 3) {
        picturePath = Messages::openFile(QStringLiteral("Load Map"),
                                         QStringLiteral("All Files (*.*)|*.*|Bitmap Files (*.bmp)| *.bmp"),
                                         MapPictureFiles::PictureFolder(s.MapFolder));
        if (picturePath.isEmpty())
            return;
        if (!MapPictureFiles::IsPicture(picturePath)) {
            reportFailure(QStringLiteral("%1 is not a picture the program can show as a map.")
                              .arg(QDir::toNativeSeparators(picturePath)),
                          {});
            return;
        }
        chosen = MapRecords::FindByPath(s.MapRS, picturePath);
    }
    if (chosen > 0 && chosen == shown && (asChild || floorAbove || floorBelow)) {
        reportFailure(QStringLiteral("A map cannot be linked to itself."), {});
        return;
    }

    QString error;
    if (chosen <= 0) {
        // A new map: the name is asked first, so a refused name leaves no file behind.
        QString templatePath;
        QString folder;
        int number = 0;
        QString proposed = MapText::DefaultName(picturePath);
        if (option < 3) {
            templatePath = MapPictureFiles::TemplatePath(option);
            if (!QFileInfo(templatePath).isFile()) {
                reportFailure(QStringLiteral("The blank map %1 is missing from the program folder.")
                                  .arg(QDir::toNativeSeparators(templatePath)),
                              {});
                return;
            }
            folder = MapPictureFiles::PictureFolder(s.MapFolder);
            number = MapPictureFiles::FreeCopyNumber(folder);
            if (number == 0) {
                reportFailure(QStringLiteral("The map folder %1 has no free map number left.")
                                  .arg(QDir::toNativeSeparators(folder)),
                              {});
                return;
            }
            proposed = MapText::DefaultName(MapText::TemplateCopyName(number));
        }
        QString name;
        if (!askNewMapName(proposed, &name))
            return;
        WaitCursor wait;
        if (option < 3) {
            picturePath = MapPictureFiles::CopyTemplate(templatePath, folder, number, &error);
            if (picturePath.isEmpty()) {
                reportFailure(QStringLiteral("The new map was not made."), error);
                return;
            }
        }
        MapRecords::NewMap map;
        map.storedName = MapText::StoredName(name, s.CurrentSystemID);
        map.path = picturePath;
        map.parentID = asChild ? shown : m_shownParentID;
        map.parentX = asChild ? s.DoorCoordX : m_childLinkX;
        map.parentY = asChild ? s.DoorCoordY : m_childLinkY;
        map.systemNumber = s.MapFileSystemID.toInt();
        map.below = floorAbove ? shown : 0;
        map.above = floorBelow ? shown : 0;
        chosen = MapRecords::Add(*s.MapDB, s.MapRS, map, &error);
        if (chosen <= 0) {
            reportFailure(QStringLiteral("The new map was not stored."), error);
            RefreshMapLists();
            return;
        }
    } else {
        WaitCursor wait;
        bool linked = true;
        if (asChild)
            linked = MapRecords::SetParent(*s.MapDB, s.MapRS, chosen, shown, s.DoorCoordX, s.DoorCoordY, &error);
        else if (floorAbove && shown > 0)
            linked = MapRecords::LinkFloors(*s.MapDB, s.MapRS, shown, chosen, &error);
        else if (floorBelow && shown > 0)
            linked = MapRecords::LinkFloors(*s.MapDB, s.MapRS, chosen, shown, &error);
        if (!linked) {
            reportFailure(QStringLiteral("The maps were not linked."), error);
            RefreshMapLists();
            return;
        }
    }
    if (asChild) {
        m_childLinkX = s.DoorCoordX;
        m_childLinkY = s.DoorCoordY;
    }
    m_previousMapID = shown;
    showMap(chosen);
}

void frmMap::cmdRemoveLink_Click() {
    SharedState& s = Shared();
    const int shown = shownMapID();
    if (!s.PermIssueKeys || shown <= 0 || !s.MapDB)
        return;
    QString error;
    if (!MapRecords::RemoveParent(*s.MapDB, s.MapRS, shown, &error)) {
        reportFailure(QStringLiteral("The link to the parent map was not removed."), error);
        return;
    }
    m_shownParentID = 0;
    cmdParentMap->setEnabled(false);
    Frame1->hide();
    lblParent->clear();
}

void frmMap::DeleteMap() {
    SharedState& s = Shared();
    const int shown = shownMapID();
    if (!s.PermIssueKeys || shown <= 0 || !s.MapDB)
        return;
    if (Messages::show(QStringLiteral("Delete Map and all References?"), QStringLiteral("Delete Map Connections"),
                       Messages::Buttons::YesNo) == Messages::Answer::No)
        return;
    if (Messages::show(QStringLiteral("Are you sure? This will delete the map and all references to it."),
                       QStringLiteral("Delete Map Name"), Messages::Buttons::YesNo) == Messages::Answer::No)
        return;
    QString error;
    {
        WaitCursor wait;
        if (!MapRecords::Delete(*s.MapDB, s.MapRS, s.KeySystemDB.get(), s.DoorsRS, shown, &error)) {
            reportFailure(QStringLiteral("The map was not deleted."), error);
            RefreshMapLists();
            return;
        }
    }
    clearShownMap();
    RefreshMapLists();
}

// --- legend, print and paint program

void frmMap::cmdLegend_Click() {
    WindowRegistry::instance().show(QStringLiteral("frmMapLegend"));
}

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
    for (int copy = 0; copy < copies; ++copy) {
        std::unique_ptr<PagePrinter> printer =
            WindowPrintTarget::pdfFile().isEmpty() ? std::make_unique<PagePrinter>(chosen) : WindowPrintTarget::open();
        if (!PrintMapPage(*printer, page)) {
            printer->reportFailure();
            return;
        }
        ++m_printedCopies;
    }
}

void frmMap::cmdEditinPaint_Click() {
    const QString mapPath = txtMapPath->text();
    const int shown = shownMapID();
    if (mapPath.isEmpty() || shown <= 0)
        return;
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
