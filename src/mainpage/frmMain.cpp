/*
 * Builds the main page window's widgets in code, placing each one by a twip rectangle on a client
 * area of fixed size that sits under the menu bar. The constructor runs the build steps in a set
 * order (system area, key panel, lists, masters, buttons, page view), then the menu and the signal
 * connections, so those steps run only once the widgets exist. Small helpers in the anonymous
 * namespace name each widget, convert its rectangle and make fonts. The client area and the page
 * frame send their events through the window's eventFilter with mouse tracking on, and row changes
 * posted by other windows reach OtherWindowChanged.
 */
#include "mainpage/frmMain.h"

#include "common/FixedWidthText.h"
#include "mainpage/CellIcons.h"
#include "mainpage/KeyDescriptionText.h"
#include "mainpage/KeyPanelTexts.h"
#include "mainpage/LineList.h"
#include "mainpage/PageCellImage.h"
#include "platform/BoxLimit.h"
#include "platform/MultiLineBox.h"
#include "shell/Inactivity.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The window's client area: 8715 x 7580 twips.
constexpr int ClientWidthTwips = 8715;
constexpr int ClientHeightTwips = 7580;

// Every position and size in this file is in twips (1/1440 inch); PixelsOfTwips turns the whole
// rectangle into pixels in one call.
void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(PixelsOfTwips(QRect(left, top, width, height)));
}

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The label is created with a parent, so Qt deletes it along with that parent.
QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    return named(new QLabel(text, parent), name);
}

// The Monospace style hint makes the font matcher choose a fixed-width face if Courier New is not
// installed, so cut digits still line up.
QFont courier(int points) {
    QFont font(QStringLiteral("Courier New"), points);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// The pictures of the layout switch: a magnifier, with a plus to enlarge the page or a minus to shrink it.
QPixmap switchPicture(bool enlarge) {
    // A 17 x 20 pixel picture filled transparent, so only the strokes show over the page frame.
    QPixmap picture(17, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x60), 2));
    // The lens runs from 1.5 to 12.5 on both axes, and the handle leaves it at (11, 11) for the
    // lower right corner.
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    painter.drawLine(QPointF(11, 11), QPointF(16, 18));
    painter.setPen(QPen(QColor(0x20, 0x20, 0x60), 1.5));
    painter.drawLine(QPointF(4.5, 7), QPointF(9.5, 7));
    // The bar drawn at y = 7 alone makes the minus; this vertical stroke through the same centre
    // turns it into a plus.
    if (enlarge)
        painter.drawLine(QPointF(7, 4.5), QPointF(7, 9.5));
    return picture;
}

} // namespace

frmMain::frmMain() {
    // The window's fields are laid out in twips for an 8-point sans-serif face.
    QFont face(QStringLiteral("Arial"), 8);
    face.setStyleHint(QFont::SansSerif);
    setFont(face);
    // No margins and no spacing, so the client area sits flush under the menu bar and the window
    // fits it exactly.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = named(new QMenuBar(this), "menuBar");
    layout->setMenuBar(menuBar);
    auto* client = named(new QWidget(this), "frmMainClient");
    // The fixed size is the pixel value of 8715 x 7580 twips, so every twip placement below falls
    // inside the client area.
    client->setFixedSize(PixelsOfTwips(ClientWidthTwips), PixelsOfTwips(ClientHeightTwips));
    client->setMouseTracking(true);
    // With mouse tracking on, move events arrive even with no button held; both the client area
    // and the window handle them in eventFilter.
    client->installEventFilter(this);
    layout->addWidget(client);
    setMouseTracking(true);

    // Each build step stores its widgets in members, so the menu step and the connect steps come
    // after all of them.
    buildSystemArea(client);
    buildKeyPanel(client);
    buildLists(client);
    buildHierarchy(client);
    buildButtons(client);
    buildPageView(client);
    buildMenu();
    connectKeyPanel();
    connectLists();
    connect(&DataChanges::instance(), &DataChanges::rowsChanged, this, &frmMain::OtherWindowChanged);

    // Tab moves from the key ID to the keyway, then the department, then the description; the
    // description box hands Tab on rather than typing it.
    setTabOrder(txtKeyID, txtKeyway);
    setTabOrder(txtKeyway, cmbDepartment);
    setTabOrder(cmbDepartment, txtDescription);
}

frmMain::~frmMain() = default;

void frmMain::buildSystemArea(QWidget* client) {
    lblSystem = label(client, "lblSystem");
    QFont heading = lblSystem->font();
    heading.setBold(true);
    // The system name is bold and one point larger than the window's 8-point face.
    heading.setPointSize(heading.pointSize() + 1);
    lblSystem->setFont(heading);
    place(lblSystem, 3480, 60, 3700, 300);
    lblAddress = label(client, "lblAddress");
    place(lblAddress, 3480, 380, 3700, 250);

    place(label(client, "lblBrandCaption", QStringLiteral("Brand:")), 3480, 660, 700, 250);
    lblBrand = label(client, "lblBrand");
    place(lblBrand, 4180, 660, 1500, 250);
    place(label(client, "lblPinsCaption", QStringLiteral("Pins:")), 5760, 660, 520, 250);
    lblNumofPins = label(client, "lblNumofPins");
    place(lblNumofPins, 6300, 660, 800, 250);
    place(label(client, "lblSafetyCaption", QStringLiteral("Safety Factor:")), 3480, 930, 1200, 250);
    lblSafety = label(client, "lblSafety");
    place(lblSafety, 4700, 930, 900, 250);
    place(label(client, "lblIncrementCaption", QStringLiteral("Increment:")), 5760, 930, 900, 250);
    lblIncrement = label(client, "lblIncrement");
    place(lblIncrement, 6680, 930, 500, 250);
    // The notes take up to four short lines below the control key's row.
    lblNotes = label(client, "lblNotes");
    lblNotes->setWordWrap(true);
    lblNotes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont notesFont = lblNotes->font();
    notesFont.setPointSizeF(7.5);
    lblNotes->setFont(notesFont);
    // Top 1455 and height 540 put the notes just under the row at top 1200, ending at 1995.
    place(lblNotes, 3480, 1455, 3700, 540);

    // The control key pair and the angle cuts pair share the same rectangles at top 1200, one over
    // the other.
    lblControlKeyLabel = label(client, "lblControlKeyLabel", QStringLiteral("Control Key"));
    place(lblControlKeyLabel, 3480, 1200, 1100, 250);
    lblControlKey = label(client, "lblControlKey");
    lblControlKey->setFont(courier(9));
    place(lblControlKey, 4600, 1200, 1400, 250);
    lblAngleLabel = label(client, "lblAngleLabel", QStringLiteral("Angle Cuts"));
    place(lblAngleLabel, 3480, 1200, 1100, 250);
    lblAngle = label(client, "lblAngle");
    lblAngle->setFont(courier(9));
    place(lblAngle, 4600, 1200, 1400, 250);

    lblSysid = label(client, "lblSysid");
    lblSysid->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSysid->setToolTip(QStringLiteral("System number"));
    place(lblSysid, 7900, 60, 700, 250);
    picCY = label(client, "picCY");
    picCY->setAlignment(Qt::AlignCenter);
    place(picCY, 7250, 380, 1350, 1300);

    Label41 = label(client, "Label41", QStringLiteral("Page"));
    lblCurrentPage = label(client, "lblCurrentPage", QStringLiteral("1"));
    Label43 = label(client, "Label43", QStringLiteral("of"));
    lblMaxPage = label(client, "lblMaxPage");
    for (QLabel* pageLabel : {Label41, lblCurrentPage, Label43, lblMaxPage})
        pageLabel->setToolTip(QStringLiteral("Use the slider to move through pages."));
    lblCurrentPage->setAlignment(Qt::AlignCenter);
    lblMaxPage->setAlignment(Qt::AlignCenter);
    place(Label41, 3480, 6620, 450, 250);
    place(lblCurrentPage, 3930, 6620, 550, 250);
    place(Label43, 4480, 6620, 300, 250);
    place(lblMaxPage, 4780, 6620, 550, 250);
    scrlPage = named(new QScrollBar(Qt::Horizontal, client), "scrlPage");
    // The slider starts with a single page, which matches the "1" already shown in lblCurrentPage.
    scrlPage->setRange(1, 1);
    scrlPage->setValue(1);
    // A drag only shows the page number; the page loads when the thumb is let go.
    scrlPage->setTracking(false);
    // With tracking off, valueChanged fires only when the thumb is let go, while sliderMoved
    // reports every step of a drag.
    connect(scrlPage, &QScrollBar::valueChanged, this, &frmMain::scrlPage_Change);
    connect(scrlPage, &QScrollBar::sliderMoved, this, &frmMain::scrlPage_Scroll);
    place(scrlPage, 5400, 6610, 3200, 270);
}

void frmMain::buildKeyPanel(QWidget* client) {
    place(label(client, "lblKeyIDCaption", QStringLiteral("Key ID")), 120, 90, 900, 250);
    txtKeyID = named(new QLineEdit(client), "txtKeyID");
    // SetBoxLimit caps the key ID at KeyIDWidth characters.
    SetBoxLimit(txtKeyID, KeyIDWidth);
    txtKeyID->setFont(courier(10));
    place(txtKeyID, 1080, 40, 2295, 345);
    place(label(client, "lblKeywayCaption", QStringLiteral("KeyWay")), 120, 480, 900, 250);
    txtKeyway = named(new QLineEdit(client), "txtKeyway");
    SetBoxLimit(txtKeyway, KeyWayBoxLimit);
    place(txtKeyway, 1080, 430, 1100, 345);
    place(label(client, "lblDepartmentCaption", QStringLiteral("Department")), 120, 870, 950, 250);
    cmbDepartment = named(new QComboBox(client), "cmbDepartment");
    // Typed text is allowed but never added to the list (NoInsert), and without a completer typing
    // does not fill in from the list items.
    cmbDepartment->setEditable(true);
    cmbDepartment->setInsertPolicy(QComboBox::NoInsert);
    cmbDepartment->setCompleter(nullptr);
    // A key's department is stored in 34 places: the box takes no more, by every route into it.
    SetBoxLimit(cmbDepartment, DepartmentWidth);
    cmbDepartment->setToolTip(QStringLiteral("Click the down arrow to select from list."));
    place(cmbDepartment, 1080, 820, 2295, 345);
    place(label(client, "lblCutsCaption", QStringLiteral("Key Cuts")), 120, 1250, 950, 250);
    lblCuts = label(client, "lblCuts");
    lblCuts->setFont(courier(10));
    place(lblCuts, 1080, 1250, 1300, 250);
    lblSerial = label(client, "lblSerial");
    lblSerial->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSerial->setToolTip(QStringLiteral("Serial number of the pattern"));
    place(lblSerial, 2400, 1250, 975, 250);
    place(label(client, "lblDescriptionCaption", QStringLiteral("Description of Use")), 120, 1540, 2500, 250);
    txtDescription = named(new MultiLineBox(DescriptionBoxLimit, StoredDescriptionLength, client), "txtDescription");
    // Tab leaves the box instead of typing a tab character, so the tab order set in the
    // constructor holds.
    txtDescription->setTabChangesFocus(true);
    place(txtDescription, 120, 1800, 3255, 1000);
    lblDate = label(client, "lblDate", QStringLiteral("Date Created:"));
    place(lblDate, 120, 2860, 3255, 250);
}

void frmMain::buildLists(QWidget* client) {
    Label30 = label(client, "Label30", QStringLiteral("Doors"));
    QFont bold = Label30->font();
    bold.setBold(true);
    Label30->setFont(bold);
    place(Label30, 120, 3250, 1000, 270);
    place(label(client, "lblUsersCaption", QStringLiteral("Key Users")), 120, 4200, 1000, 270);
    place(label(client, "lblAllIDsCaption", QStringLiteral("All Key IDs")), 120, 5400, 1000, 270);

    const QString searchTip = QStringLiteral("Type the resrticiton text then click on List.");
    // Each search box sits at left 1140, 30 twips above its caption's top, between the caption at
    // 120 and the List button at 2520.
    auto searchBox = [&](const char* name, int top) {
        auto* box = named(new QLineEdit(client), name);
        box->setFont(courier(9));
        box->setToolTip(searchTip);
        place(box, 1140, top, 1320, 330);
        return box;
    };
    txtSearchDoor = searchBox("txtSearchDoor", 3220);
    txtSearchUser = searchBox("txtSearchUser", 4170);
    txtSearchAll = searchBox("txtSearchAll", 5370);
    auto listButton = [&](const char* name, int top, const QString& tip) {
        auto* button = named(new QPushButton(QStringLiteral("List"), client), name);
        button->setToolTip(tip);
        place(button, 2520, top, 855, 360);
        return button;
    };
    cmdListDoors =
        listButton("cmdListDoors", 3205, QStringLiteral("Lists all doors which can be opened by the selected key."));
    cmdListUsers =
        listButton("cmdListUsers", 4155, QStringLiteral("List all Key Users who have been issued this key."));
    cmdKeyList = listButton("cmdKeyList", 5355, QStringLiteral("List all Key ID's in System, Click ID to load Info."));

    // The lists get a font and a tooltip here but no geometry; CollapseLists is called once all
    // four exist.
    auto list = [&](const char* name, const QString& tip) {
        auto* box = named(new LineList(client), name);
        box->setFont(courier(9));
        box->setToolTip(tip);
        return box;
    };
    lstActiveDoors = list("lstActiveDoors", QStringLiteral("Click a door ID to edit that door info."));
    lstKeyUsers = list("lstKeyUsers", QStringLiteral("Click a User Name to edit User Info"));
    lstAllIDs = list("lstAllIDs", QStringLiteral("Click a Key ID to shift the Page View to that ID."));
    lstSubs = list("lstSubs", QString());
    // lstSubs has no tooltip and is hidden from the start.
    lstSubs->hide();
    CollapseLists();
}

void frmMain::buildHierarchy(QWidget* client) {
    Label37 = label(client, "Label37", QStringLiteral("Masters"));
    QFont bold = Label37->font();
    bold.setBold(true);
    Label37->setFont(bold);
    place(Label37, 5760, 2040, 2840, 250);

    struct Row {
        QLabel** level;
        QLabel** id;
        QLabel** description;
        const char* levelName;
        const char* idName;
        const char* descriptionName;
        const char* caption;
    };
    // Each row binds three member pointers to their object names and caption, so a single loop
    // builds all nine master rows.
    const Row rows[] = {
        {&lblBlockMaster, &lblBlockMasterID, &lblBlockMasterDesc, "lblBlockMaster", "lblBlockMasterID",
         "lblBlockMasterDesc", "Block Master"},
        {&lblLineMaster, &lblLineMasterID, &lblLineMasterDesc, "lblLineMaster", "lblLineMasterID", "lblLineMasterDesc",
         "Line Master"},
        {&lblAreaMaster, &lblAreaMasterID, &lblAreaMasterDesc, "lblAreaMaster", "lblAreaMasterID", "lblAreaMasterDesc",
         "Area Master"},
        {&lblColumnMaster, &lblColumnMasterID, &lblColumnMasterDesc, "lblColumnMaster", "lblColumnMasterID",
         "lblColumnMasterDesc", "Column Master"},
        {&lblPageMaster, &lblPageMasterID, &lblPageMasterDesc, "lblPageMaster", "lblPageMasterID", "lblPageMasterDesc",
         "Page Master"},
        {&lblBaseMaster, &lblBaseMasterID, &lblBaseMasterDesc, "lblBaseMaster", "lblBaseMasterID", "lblBaseMasterDesc",
         "Base Master"},
        {&lblGroupMaster, &lblGroupMasterID, &lblGroupMasterDesc, "lblGroupMaster", "lblGroupMasterID",
         "lblGroupMasterDesc", "Group Master"},
        {&lblSystemMaster, &lblSystemMasterID, &lblSystemMasterDesc, "lblSystemMaster", "lblSystemMasterID",
         "lblSystemMasterDesc", "System Master"},
        {&lblGrandMaster, &lblGrandMasterID, &lblGrandMasterDesc, "lblGrandMaster", "lblGrandMasterID",
         "lblGrandMasterDesc", "Grand Master"},
    };
    // Rows are 470 twips apart, caption and ID on the first line and the description 225 below;
    // the ninth row starts at 2320 + 8 x 470 = 6080 and its description ends at 6530, above the
    // page labels at 6620.
    int top = 2320;
    for (const Row& row : rows) {
        *row.level = label(client, row.levelName, QString::fromLatin1(row.caption));
        place(*row.level, 5760, top, 1190, 240);
        // Wide enough for "All for this Page", to the window's edge.
        *row.id = label(client, row.idName);
        (*row.id)->setFont(courier(8));
        place(*row.id, 6960, top, 1740, 240);
        *row.description = label(client, row.descriptionName);
        QFont small = (*row.description)->font();
        // The description is one point smaller than the label's own font.
        small.setPointSizeF(small.pointSizeF() - 1);
        (*row.description)->setFont(small);
        place(*row.description, 5900, top + 225, 2800, 225);
        top += 470;
    }
}

void frmMain::buildButtons(QWidget* client) {
    // The ampersands give Alt mnemonics (P, L, H, X); Print Page has none.
    cmdPinning = named(new QPushButton(QStringLiteral("&Pinning"), client), "cmdPinning");
    cmdPinning->setToolTip(QStringLiteral("Displays how to pin this cylinder."));
    cmdPrintPage = named(new QPushButton(QStringLiteral("Print Page"), client), "cmdPrintPage");
    cmdPrintPage->setToolTip(QStringLiteral("Prints a full page of change keys and masters."));
    cmdLegend = named(new QPushButton(QStringLiteral("&Legend"), client), "cmdLegend");
    cmdLegend->setToolTip(QStringLiteral("Displays explanation of cell icons."));
    cmdHelp = named(new QPushButton(QStringLiteral("&Help"), client), "cmdHelp");
    cmdExit = named(new QPushButton(QStringLiteral("E&xit"), client), "cmdExit");
    // Five buttons 1560 wide at steps of 1710 leave gaps of 150: lefts 120, 1830, 3540, 5250 and
    // 6960, the last ending at 8520 inside the 8715-wide client area.
    int left = 120;
    for (QPushButton* button : {cmdPinning, cmdPrintPage, cmdLegend, cmdHelp, cmdExit}) {
        place(button, left, 7020, 1560, 420);
        left += 1710;
    }
    connect(cmdLegend, &QPushButton::clicked, this, &frmMain::cmdLegend_Click);
    connect(cmdPinning, &QPushButton::clicked, this, &frmMain::cmdPinning_Click);
    connect(cmdPrintPage, &QPushButton::clicked, this, &frmMain::cmdPrintPage_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMain::cmdHelp_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
}

void frmMain::buildPageView(QWidget* client) {
    frmPage = named(new QGroupBox(QStringLiteral("Page View"), client), "frmPage");
    frmPage->setToolTip(QStringLiteral("Click on a cell to see the detail and relationships."));
    frmPage->setAutoFillBackground(true);
    frmPage->setMouseTracking(true);
    frmPage->installEventFilter(this);
    // Each cell is built with its index and stored at that index in ChgKey, and the clicks of
    // every cell go to ChgKey_Click.
    for (int i = 0; i < CellCount; ++i) {
        auto* cell = new PageCellImage(i, frmPage);
        ChgKey[static_cast<size_t>(i)] = cell;
        connect(cell, &PageCellImage::clicked, this, &frmMain::ChgKey_Click);
    }
    // Picture 0 shows the plus and sits where the compact layout puts its switch; picture 1 shows
    // the minus at the large layout's switch position.
    for (int member = 0; member < 2; ++member) {
        auto* picture = new ClickablePicture(frmPage);
        picture->setObjectName(QStringLiteral("Picture1_%1").arg(member));
        picture->setPixmap(switchPicture(member == 0));
        picture->setAlignment(Qt::AlignCenter);
        picture->setToolTip(member == 0 ? QStringLiteral("Enlarge the page view")
                                        : QStringLiteral("Return to the compact page view"));
        place(picture,
              member == 0 ? LayoutSwitchTwips(PageLayout::Compact).left() : LayoutSwitchTwips(PageLayout::Large).left(),
              120, 260, 300);
        Picture1[static_cast<size_t>(member)] = picture;
        connect(picture, &ClickablePicture::clicked, this, &frmMain::Picture1_Click);
    }

    frmLegend = named(new QGroupBox(QStringLiteral("Cell Icon Legend"), client), "frmLegend");
    frmLegend->setAutoFillBackground(true);
    // The legend is given a white window colour, and autoFillBackground paints it over whatever
    // lies behind.
    QPalette white = frmLegend->palette();
    white.setColor(QPalette::Window, Qt::white);
    frmLegend->setPalette(white);
    // Placed with the layout: see applyLayout().
    int top = 330;
    int row = 0;
    // Legend rows are 330 twips apart, starting at 330; each icon sits 30 twips lower than its
    // caption so the two line up.
    for (const LegendEntry& entry : CellLegendEntries()) {
        auto* sample = new QLabel(frmLegend);
        sample->setObjectName(QStringLiteral("LegendIcon_%1").arg(row));
        sample->setPixmap(CellIcon(entry.state, 1));
        place(sample, 90, top + 30, 450, 210);
        auto* caption = new QLabel(entry.caption, frmLegend);
        caption->setObjectName(QStringLiteral("LegendCaption_%1").arg(row));
        QFont small = caption->font();
        small.setPointSizeF(7.5);
        caption->setFont(small);
        place(caption, 600, top, 2150, 270);
        top += 330;
        ++row;
    }
    // The legend stays hidden until it is asked for.
    frmLegend->hide();
    // applyLayout places the legend as well as the page, so it comes only after the legend rows
    // are built.
    applyLayout(PageLayout::Compact);
    IconSet = 0;
    // In the compact layout only the enlarge switch shows, so the shrink switch is hidden once the
    // layout has been applied.
    Picture1[1]->hide();
}
