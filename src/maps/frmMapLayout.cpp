/*
 * Builds every widget of the door map window at fixed pixel positions inside a fixed-size window.
 * Each widget is named after its field, and array members are named "name_index". The code sets
 * the starting visibility and enabled states and installs the window as event filter where it must
 * handle clicks or pointer movement. Several widgets share one place: the three lists cover the
 * same rectangle with only lstAllMaps visible at first, and the hidden new-map frame lies over the
 * view. The pad, the sibling grid and the colour swatches are numbered so their indices match the
 * arrays that frmMap's slots take.
 */
#include "maps/MapDrawing.h"
#include "maps/MapViewBox.h"
#include "maps/frmMap.h"
#include "maps/frmMapParts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

using namespace MapGeometry;
using namespace frmMapParts;

template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// For example, ("PGrid", 3) gives "PGrid_3".
QString arrayName(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

} // namespace

void frmMap::buildLayout() {
    // Positions from the window's design in twips, 15 to a pixel.
    const auto place = [](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(left, top, width, height);
    };
    // Fixed at 708 x 576, because every position below is absolute.
    setFixedSize(708, 576);

    picMap = named(new MapViewBox(this), QStringLiteral("picMap"));
    place(picMap, 8, 8, ViewWidth, ViewHeight);
    picMap->setToolTip(QString::fromLatin1(ViewTip));
    HScroll1 = named(new QScrollBar(Qt::Horizontal, this), QStringLiteral("HScroll1"));
    // The scroll bars sit just outside the view, under it and to its right.
    place(HScroll1, 8, 410, ViewWidth, 16);
    VScroll1 = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll1"));
    place(VScroll1, 510, 8, 16, ViewHeight);
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        // The range starts at 0..0 with no map shown. A step moves 10 pixels and a page moves 50.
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
    // All three lists share one rectangle. Only lstAllMaps starts visible, matching the first
    // caption and tip that cmdToggle gets.
    for (QListWidget* list : {lstAllMaps, lstKeyedAlike, lstAllDoors})
        place(list, 534, 64, 166, 186);
    for (QListWidget* list : {lstKeyedAlike, lstAllDoors}) {
        list->setToolTip(QStringLiteral("Click on Door to Center Map"));
        list->hide();
    }

    // Every right-hand button shares x = 534 and width 166. The callers space them 28 pixels
    // apart, with a wider gap before Legend.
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
    // Commit and the child-map link start disabled.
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
        // These boxes only display values, so they are read-only.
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
        // Eight 13-pixel swatches placed 14 pixels apart from x = 416. Swatch i is filled with
        // SwatchColor(i), and i is the index picColor_Click receives.
        place(picColor[i], 416 + 14 * i, 449, 13, 17);
        picColor[i]->setAutoFillBackground(true);
        QPalette palette = picColor[i]->palette();
        palette.setColor(QPalette::Window, MapDrawing::FromBGR(MapDrawing::SwatchColor(i)));
        picColor[i]->setPalette(palette);
        picColor[i]->setFrameShape(QFrame::Box);
        picColor[i]->setToolTip(QStringLiteral("Change the color of the targeting circle."));
        // QLabel has no click signal, so swatch clicks reach the window through its event filter.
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
    // This box is never shown. It holds the ID of the map on screen.
    txtMapID = named(new QLineEdit(this), QStringLiteral("txtMapID"));
    txtMapID->hide();

    // The pad, the mini-map and the parent.
    const auto pad = [this, &place](const QString& name, const char* tip, int kind, int column, int row) {
        auto* created = named(new QPushButton(this), name);
        created->setIcon(MapDrawing::PadIcon(kind));
        created->setToolTip(QString::fromLatin1(tip));
        // The pad is a 3 x 3 block of 18-pixel cells. For example, cmdDirection[3] is at column 2,
        // row 1, so it lands at (16 + 36, 450 + 18) = (52, 468).
        place(created, 16 + 18 * column, 450 + 18 * row, 18, 18);
        return created;
    };
    // According to the tips, direction indices 0 to 5 mean left, above, below, right, floor above
    // and floor below. The icon kind equals the direction index, and 6, 7 and 8 are used for the
    // other three buttons.
    cmdDirection[4] = pad(arrayName("cmdDirection", 4), "Floor Above", 4, 0, 0);
    cmdDirection[1] = pad(arrayName("cmdDirection", 1), "Map Above", 1, 1, 0);
    cmdParentMap = pad(QStringLiteral("cmdParentMap"), "Back to Parent Map", 6, 2, 0);
    cmdDirection[0] = pad(arrayName("cmdDirection", 0), "Map Left", 0, 0, 1);
    Command3 = pad(QStringLiteral("Command3"), "", 7, 1, 1);
    cmdDirection[3] = pad(arrayName("cmdDirection", 3), "Map Right", 3, 2, 1);
    cmdDirection[5] = pad(arrayName("cmdDirection", 5), "Floor Below", 5, 0, 2);
    cmdDirection[2] = pad(arrayName("cmdDirection", 2), "Map Below", 2, 1, 2);
    cmdRemoveLink = pad(QStringLiteral("cmdRemoveLink"), "Eliminate Link to Parent Map", 8, 2, 2);
    // The floor buttons and the parent button start disabled.
    cmdDirection[4]->setEnabled(false);
    cmdDirection[5]->setEnabled(false);
    cmdParentMap->setEnabled(false);

    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    Frame1->setToolTip(QStringLiteral("Blue Represents the Launch point from the Parrent Map."));
    place(Frame1, 86, 436, 90, 76);
    for (int i = 1; i <= 25; ++i) {
        // Cell i goes to column (i - 1) % GridSize and row (i - 1) / GridSize, and slot 0 of PGrid
        // stays null. On a five-wide grid, cell 7 is at column 1, row 1, which is (21, 20) inside
        // Frame1.
        const int column = (i - 1) % GridSize;
        const int row = (i - 1) / GridSize;
        PGrid[i] = named(new QLabel(Frame1), arrayName("PGrid", i));
        place(PGrid[i], 5 + 16 * column, 8 + 12 * row, 16, 12);
        PGrid[i]->setAutoFillBackground(true);
        PGrid[i]->setFrameShape(QFrame::Box);
        PGrid[i]->installEventFilter(this);
    }
    PGrid[1]->setToolTip(QStringLiteral("Click on Blue to load sibling map."));
    // The sibling mini-map starts hidden.
    Frame1->hide();
    lblParent = label("lblParent", {}, 4, 520, 176);
    lblParent->setWordWrap(true);
    // The parent's name wraps within a fixed 40-pixel height, so a long name does not push other
    // widgets.
    lblParent->setFixedHeight(40);

    // The new-map frame, over the view.
    frNewMap = named(new QGroupBox(QStringLiteral("Load New Map"), this), QStringLiteral("frNewMap"));
    place(frNewMap, 8, 40, 500, 300);
    frNewMap->setAutoFillBackground(true);
    auto* group = new QButtonGroup(frNewMap);
    // The fifth caption repeats the fourth. That button is hidden, as the comment below says.
    const char* const captions[] = {
        "Small Map   400 Pixles High by 500 Pixles Wide", "Medium Map   800 Pixles High by 1000 Pixles Wide",
        "Large Map   1200 Pixles High by 1500 Pixles Wide", "Custom Created Map (Browse this system for existing file)",
        "Custom Created Map (Browse this system for existing file)"};
    const char* const tips[] = {"smallest practical map size.", "Should accomodate most businesses and homes.",
                                "For Large complexes.", "Load existing bitmaped drawing.", ""};
    for (int i = 0; i < 5; ++i) {
        optMapType[i] = named(new QRadioButton(QString::fromLatin1(captions[i]), frNewMap), arrayName("optMapType", i));
        optMapType[i]->setToolTip(QString::fromLatin1(tips[i]));
        // qMin(i, 3) puts the hidden fifth option at the same place as the fourth, so the visible
        // options occupy y = 24, 50, 76 and 102.
        place(optMapType[i], 10, 24 + 26 * qMin(i, 3), 480, 22);
        group->addButton(optMapType[i], i);
    }
    optMapType[4]->hide(); // chosen by a click in the list of maps
    // A new map defaults to the small size.
    optMapType[0]->setChecked(true);
    lstLink = named(new QListWidget(frNewMap), QStringLiteral("lstLink"));
    lstLink->setToolTip(QStringLiteral("Double Click to link with existing map."));
    place(lstLink, 10, 134, 360, 156);
    Command2 = named(new QPushButton(QStringLiteral("OK"), frNewMap), QStringLiteral("Command2"));
    place(Command2, 390, 264, 100, 26);
    frNewMap->hide();

    // Moving the pointer over these ends edge scrolling; the scroll bars and buttons let it go on.
    setMouseTracking(true);
    // Without mouse tracking, move events arrive only while a button is held.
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
    // cmdToggle is given the filter and tracking on its own, apart from the widgets collected in
    // offMap.
    cmdToggle->installEventFilter(this);
    cmdToggle->setMouseTracking(true);
}
