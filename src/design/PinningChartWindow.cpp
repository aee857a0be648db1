/*
 * Shows the pinning chart of one key as a fixed-size grid of labels: a picture and four headings,
 * the key line, then one column per chamber with its pin numbers and lengths, plus driver and
 * control pins and a tall-pin legend when built for interchangeable cores. The constructor builds
 * the grid once and connects the buttons. Each call to fillChart clears the labels, reads the key
 * through ReadPinningChartKey and the brand's pin sizes, has ChartOfKey compute the chambers, and
 * writes them out. It also reports a master-level key through the shared MasterLevelKey flag,
 * which the code that asked for the chart reads. Print sends the window's own image, without its
 * buttons, to the current print target.
 */
#include "design/PinningChartWindow.h"

#include "common/SharedState.h"
#include "design/PinSizeTable.h"
#include "design/PinningChartSource.h"
#include "design/WindowImagePrint.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/PagePrinter.h"
#include "platform/WaitCursor.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Given to the window on every fill, including when the operator may not read pinning.
constexpr int ChartHelpContext = 470;
// The topic that Help opens.
constexpr int ChartHelpTopic = 300;

// Shown with OK and Cancel when the computed chart is at master level.
const QString MasterLevelWarning =
    QStringLiteral(" This Key is a Master Level Key! You should not key a cylinder to this Pattern!");
// Ten lines, one for each pin number 10 to 19. They line up with the ten lblTall labels, which
// hold the lengths of those pins.
const QString TallPinLegend = QStringLiteral("A=10\nB=11\nC=12\nD=13\nE=14\nF=15\nG=16\nH=17\nI=18\nJ=19");

// The object name is what lets other code find a control with findChild.
QLabel* newLabel(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// For example "lblTopPins" and 3 give "lblTopPins_3".
QString arrayName(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

void setPointSize(QWidget* widget, int points, bool bold) {
    QFont font = widget->font();
    font.setPointSize(points);
    font.setBold(bold);
    widget->setFont(font);
}

// `text` in lines no wider than `width` pixels in `font`: broken at blanks where it can be, inside a word longer than
// a line where it must, never inside a character. The blanks at a break are left out.
QString WrappedText(const QString& text, const QFont& font, int width) {
    // Text that already fits is returned as it is. For example, 150 pixels of text in a 200-pixel
    // width is not touched. A width of zero or less also leaves the text unbroken.
    if (text.isEmpty() || width <= 0 || QFontMetrics(font).horizontalAdvance(text) <= width)
        return text;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // Each pass lays out one more line at the full width, until createLine reports no text left.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        // The blanks where a line breaks stay at the end of that line in the layout. They are cut
        // off so that no line of the result ends in blanks before its '\n'.
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        lines << part;
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

// A pin number in large type in its chamber box.
QLabel* newPinLabel(QWidget* parent, const QString& name) {
    QLabel* label = newLabel(parent, name);
    setPointSize(label, 20, true);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    // Keeps a chamber box at least this large even when it is empty, so a cleared chart keeps its
    // shape.
    label->setMinimumSize(58, 44);
    QSizePolicy policy = label->sizePolicy();
    // A chamber the key does not use is hidden but still takes its column, so the other columns do
    // not move.
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

// A pin length under its pin number.
QLabel* newSizeLabel(QWidget* parent, const QString& name) {
    QLabel* label = newLabel(parent, name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setPointSize(label, 11, false);
    return label;
}

// The picture in the chart's corner: a key over the pin stacks of a cylinder.
QPixmap chartPicture() {
    // The pixmap is transparent wherever nothing is drawn, so the window shows through around the
    // cylinder.
    QPixmap pixmap(72, 72);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.setBrush(QColor(225, 225, 225));
    painter.drawEllipse(QRectF(4, 4, 64, 64)); // the cylinder face
    painter.setBrush(QColor(190, 150, 60));
    // Each pair gives the heights of the lower and upper part of a stack. The upper part, brass,
    // is drawn first from y 14 with height [1], and the lower part, grey, under it with height
    // [0]. Each pair adds up to 18, so every stack ends at y 32 and only the split point changes.
    const int stacks[4][2] = {{10, 8}, {6, 12}, {12, 6}, {8, 10}};
    for (int i = 0; i < 4; ++i) { // bottom and top pins of four chambers
        const double x = 17 + i * 10;
        painter.drawRect(QRectF(x, 14, 7, stacks[i][1]));
        painter.setBrush(QColor(150, 150, 160));
        painter.drawRect(QRectF(x, 14 + stacks[i][1], 7, stacks[i][0]));
        // The brush goes back to brass so the next stack again starts with a brass upper part.
        painter.setBrush(QColor(190, 150, 60));
    }
    QPainterPath blade; // the key's blade with its cuts, under the pins
    blade.moveTo(12, 44);
    blade.lineTo(18, 40);
    blade.lineTo(24, 44);
    blade.lineTo(31, 38);
    blade.lineTo(38, 44);
    blade.lineTo(45, 40);
    blade.lineTo(52, 44);
    blade.lineTo(60, 44);
    blade.lineTo(60, 52);
    blade.lineTo(12, 52);
    blade.closeSubpath();
    painter.setBrush(QColor(205, 170, 80));
    painter.drawPath(blade);
    return pixmap;
}

} // namespace

// m_interchangeableCore is set before buildLayout runs, because the layout adds the IC rows and
// the legend from it.
PinningChartWindow::PinningChartWindow(const QString& caption, bool interchangeableCore)
    : m_interchangeableCore(interchangeableCore) {
    setWindowTitle(caption);
    buildLayout();
    connect(cmdOK, &QPushButton::clicked, this, &PinningChartWindow::cmdOK_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &PinningChartWindow::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &PinningChartWindow::cmdHelp_Click);
}

// Column 0 holds the row captions and columns 1 to ChartChambers hold the chambers. For a core
// chart, column ChartChambers + 1 is a gap and the legend sits in the column after it. The rows
// are counted as they are added, so a new row shifts every row below it.
void PinningChartWindow::buildLayout() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    const int lastChamberColumn = ChartChambers;

    // Headings: the system, its address, the key's department and description.
    Picture1 = newLabel(this, QStringLiteral("Picture1"));
    Picture1->setPixmap(chartPicture());
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(Picture1, 0, 0, 4, 1);
    lblSystem = newLabel(this, QStringLiteral("lblSystem"));
    setPointSize(lblSystem, 13, true);
    lblAddress = newLabel(this, QStringLiteral("lblAddress"));
    lblDepartment = newLabel(this, QStringLiteral("lblDepartment"));
    lblDescription = newLabel(this, QStringLiteral("lblDescription"));
    // A span of -1 runs a heading to the grid's last column, over the legend too. Otherwise it
    // covers only the chamber columns.
    const int headingSpan = m_interchangeableCore ? -1 : lastChamberColumn;
    grid->addWidget(lblSystem, 0, 1, 1, headingSpan);
    grid->addWidget(lblAddress, 1, 1, 1, headingSpan);
    grid->addWidget(lblDepartment, 2, 1, 1, headingSpan);
    grid->addWidget(lblDescription, 3, 1, 1, headingSpan);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    grid->addWidget(rule, 4, 0, 1, -1);

    // The key line in large type.
    Label1 = newLabel(this, QStringLiteral("Label1"), QStringLiteral("Key ID"));
    setPointSize(Label1, 11, true);
    lblKeyID = newLabel(this, QStringLiteral("lblKeyID"));
    lblKeyWay = newLabel(this, QStringLiteral("lblKeyWay"));
    lblCuts = newLabel(this, QStringLiteral("lblCuts"));
    for (QLabel* label : {lblKeyID, lblKeyWay, lblCuts})
        setPointSize(label, 16, true);
    grid->addWidget(Label1, 5, 0, Qt::AlignVCenter);
    grid->addWidget(lblKeyID, 5, 1, 1, 3);
    grid->addWidget(lblKeyWay, 5, 4, 1, 2);
    grid->addWidget(lblCuts, 5, 6, 1, 2);
    // Row 6 stays empty, as a gap under the key line.
    grid->setRowMinimumHeight(6, 10);

    int row = 7;
    // row is taken by reference, so each caption goes into the row the code has reached at that
    // moment.
    auto rowHead = [&](const QString& name, const QString& caption) {
        QLabel* head = newLabel(this, name, caption);
        setPointSize(head, 11, true);
        grid->addWidget(head, row, 0, Qt::AlignVCenter);
        return head;
    };
    // The legend later spans from this row down to the last pin row.
    const int firstPinRow = row;
    if (m_interchangeableCore) {
        Label5 = rowHead(QStringLiteral("Label5"), QStringLiteral("Driver Pins"));
        // The extra last element is the legend label, not a chamber. It is not put into the grid
        // here; the legend frame takes it further down.
        for (int j = 0; j <= ChartChambers; ++j)
            lblDrivePins[j] = j < ChartChambers ? newPinLabel(this, arrayName("lblDrivePins", j))
                                                : newLabel(this, arrayName("lblDrivePins", j), TallPinLegend);
        for (int j = 0; j < ChartChambers; ++j)
            grid->addWidget(lblDrivePins[j], row, 1 + j);
        ++row;
        Label4 = rowHead(QStringLiteral("Label4"), QStringLiteral("Control Pins"));
        for (int j = 0; j < ChartChambers; ++j) {
            lblControlPins[j] = newPinLabel(this, arrayName("lblControlPins", j));
            grid->addWidget(lblControlPins[j], row, 1 + j);
        }
        ++row;
        grid->setRowMinimumHeight(row++, 10);
    }
    Label2 = rowHead(QStringLiteral("Label2"), QStringLiteral("Top Pins"));
    for (int j = 0; j < ChartChambers; ++j) {
        lblTopPins[j] = newPinLabel(this, arrayName("lblTopPins", j));
        lblTop[j] = newSizeLabel(this, arrayName("lblTop", j));
        grid->addWidget(lblTopPins[j], row, 1 + j);
        grid->addWidget(lblTop[j], row + 1, 1 + j);
    }
    // Two rows: the pin numbers and, under them, the lengths.
    row += 2;
    grid->setRowMinimumHeight(row++, 6);
    Label3 = rowHead(QStringLiteral("Label3"), QStringLiteral("Bottom Pins"));
    for (int j = 0; j < ChartChambers; ++j) {
        lblBottomPins[j] = newPinLabel(this, arrayName("lblBottomPins", j));
        lblBot[j] = newSizeLabel(this, arrayName("lblBot", j));
        grid->addWidget(lblBottomPins[j], row, 1 + j);
        grid->addWidget(lblBot[j], row + 1, 1 + j);
    }
    row += 2;

    if (m_interchangeableCore) {
        // The legend of the tall pins with their lengths, at the right of the chambers.
        auto* legend = new QFrame(this);
        legend->setFrameShape(QFrame::StyledPanel);
        auto* legendGrid = new QGridLayout(legend);
        legendGrid->setVerticalSpacing(0);
        // The legend label built with the driver pins moves into the legend frame and fills its
        // first column over all ten rows.
        QLabel* letters = lblDrivePins[ChartChambers];
        letters->setParent(legend);
        setPointSize(letters, 10, true);
        const int lineHeight = letters->fontMetrics().lineSpacing();
        legendGrid->addWidget(letters, 0, 0, 10, 1, Qt::AlignTop);
        for (int i = 0; i < 10; ++i) {
            lblTall[i] = newLabel(legend, arrayName("lblTall", i));
            setPointSize(lblTall[i], 10, false);
            // Each length gets exactly one line of the legend's font and there is no spacing
            // between rows, so length i stands beside letter line i.
            lblTall[i]->setFixedHeight(lineHeight);
            legendGrid->addWidget(lblTall[i], i, 1, Qt::AlignTop);
        }
        // The empty stretch row under the ten lengths keeps them packed at the top of the frame.
        legendGrid->setRowStretch(10, 1);
        grid->setColumnMinimumWidth(lastChamberColumn + 1, 12);
        // Spans from the first pin row to the last one: row has already moved past the bottom-pin
        // lengths.
        grid->addWidget(legend, firstPinRow, lastChamberColumn + 2, row - firstPinRow, 1);
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {cmdOK, cmdPrint, cmdHelp}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true); // the image printed without them keeps the window's layout
        button->setSizePolicy(policy);
        buttons->addWidget(button);
    }

    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addSpacing(8);
    page->addLayout(buttons);
    // The window always takes the size its layout asks for, so longer headings make the window
    // wider. HeadingWidth relies on this.
    page->setSizeConstraint(QLayout::SetFixedSize);
    clearChart();
}

void PinningChartWindow::Form_Load() {
    fillChart();
}

// The IC arrays are only touched for a core chart, because otherwise their labels were never made.
// The legend label, the last driver element, is not cleared, so the letters always stay.
void PinningChartWindow::clearChart() {
    for (QLabel* label : {lblSystem, lblAddress, lblDepartment, lblDescription, lblKeyID, lblKeyWay, lblCuts})
        label->clear();
    for (int j = 0; j < ChartChambers; ++j) {
        for (QLabel* label : {lblTopPins[j], lblTop[j], lblBottomPins[j], lblBot[j]})
            label->clear();
        if (m_interchangeableCore) {
            lblControlPins[j]->clear();
            lblDrivePins[j]->clear();
        }
    }
    if (m_interchangeableCore) {
        for (QLabel* label : lblTall)
            label->clear();
    }
}

// Without the read-pinning right it returns before clearing, and the chart keeps whatever it
// showed before.
void PinningChartWindow::fillChart() {
    SharedState& shared = Shared();
    HelpAccess::setContext(this, ChartHelpContext);
    if (!shared.PermReadPrintPinning) {
        WaitCursor::restoreNormal();
        return;
    }
    WaitCursor wait;
    clearChart();

    // With no key-system database open, an empty table is used.
    const PinSizeTable sizes = shared.KeySystemDB
                                   ? PinSizeTableService::sizesOf(*shared.KeySystemDB, shared.CurrentLockBrand).sizes
                                   : PinSizeTable();
    const PinningChartKey key = ReadPinningChartKey();
    // The headings wrap within the width of the chart itself, so that a long text neither pushes the window past the
    // screen's edge nor shrinks its printed image below a readable size.
    const int headingWidth = HeadingWidth();
    lblSystem->setText(WrappedText(key.systemName, lblSystem->font(), headingWidth));
    lblAddress->setText(WrappedText(key.address, lblAddress->font(), headingWidth));
    lblDepartment->setText(WrappedText(key.department, lblDepartment->font(), headingWidth));
    lblDescription->setText(WrappedText(key.description, lblDescription->font(), headingWidth));
    const PinningChart chart = ChartOfKey(key, sizes, m_interchangeableCore);
    if (m_interchangeableCore) {
        for (int i = 0; i < 10; ++i)
            lblTall[i]->setText(chart.tallSizes[i]);
    }
    lblCuts->setText(key.cuts);

    // The flag is true only while the warning is up, and it stays true if the operator cancels. By
    // then the headings, cuts and tall-pin lengths are filled, but the key ID, keyway and chambers
    // are left empty.
    shared.MasterLevelKey = chart.masterLevel;
    if (chart.masterLevel) {
        const Messages::Answer answer = Messages::show(MasterLevelWarning, QString(), Messages::Buttons::OkCancel);
        shared.MsgAnswer = static_cast<int>(answer);
        if (answer == Messages::Answer::Cancel) {
            hide();
            return;
        }
    }
    // Reached when the key is not master level or the operator chose OK.
    shared.MasterLevelKey = false;
    lblKeyID->setText(key.keyID);
    lblKeyWay->setText(key.keyWay);
    for (int j = 0; j < ChartChambers; ++j) {
        // A key with fewer cuts than ChartChambers uses only the first columns. For example, with
        // 5 cuts, columns 5 and 6 are hidden but keep their size. Their length labels stay visible
        // but empty, as clearChart left them.
        const bool used = j < int(chart.chambers.size());
        lblBottomPins[j]->setVisible(used);
        lblTopPins[j]->setVisible(used);
        if (m_interchangeableCore) {
            lblControlPins[j]->setVisible(used);
            lblDrivePins[j]->setVisible(used);
        }
        if (!used)
            continue;
        const ChartChamber& chamber = chart.chambers[static_cast<size_t>(j)];
        lblBottomPins[j]->setText(chamber.bottom);
        lblTopPins[j]->setText(chamber.top);
        lblTop[j]->setText(chamber.topSize);
        lblBot[j]->setText(chamber.bottomSize);
        if (m_interchangeableCore) {
            lblControlPins[j]->setText(chamber.control);
            lblDrivePins[j]->setText(chamber.driver);
        }
    }
    // Centred across, an eighth of the free height from the top.
    PlaceOnFreeScreen(this, 2, 8);
}

// For example: a layout hint of 600 pixels, a 72-pixel picture, spacing 8 and margins of 11 on
// each side give 102 pixels taken beside the headings, so 498 is left. On a screen with 1,800
// pixels free that stays 498. A result below 200 is raised to 200.
int PinningChartWindow::HeadingWidth() const {
    // The chart's own width with empty headings, less the picture beside the headings and the spaces around them; never
    // more than the screen leaves for them.
    auto* grid = qobject_cast<QGridLayout*>(layout()->itemAt(0)->layout());
    const QMargins margins = layout()->contentsMargins();
    const int spacing = grid ? grid->horizontalSpacing() : 8;
    const int beside = Picture1->sizeHint().width() + spacing + margins.left() + margins.right();
    int width = layout()->sizeHint().width() - beside;
    if (const QScreen* screen = this->screen()) {
        // The width of the window's frame, which is zero when the frame is not known yet.
        const int frame = std::max(0, frameGeometry().width() - geometry().width());
        width = std::min(width, screen->availableGeometry().width() - beside - frame);
    }
    return std::max(width, 200);
}

// cancel is never set, so closing always goes ahead and brings the main page back.
void PinningChartWindow::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

// Unloads this window through the registry, under its object name.
void PinningChartWindow::cmdOK_Click() {
    WindowRegistry::instance().unload(objectName());
}

// Without the reports right, nothing is printed.
void PinningChartWindow::cmdPrint_Click() {
    if (!Shared().PermRunReports) {
        WaitCursor::restoreNormal();
        return;
    }
    WaitCursor wait;
    std::unique_ptr<PagePrinter> printer = WindowPrintTarget::open();
    // The three buttons are left out of the printed image. Their size stays reserved while hidden,
    // so the image has the layout seen on screen.
    if (!PrintWindowImage(*this, {cmdPrint, cmdOK, cmdHelp}, *printer))
        printer->reportFailure();
}

void PinningChartWindow::cmdHelp_Click() {
    HelpAccess::showTopic(ChartHelpTopic);
    WaitCursor::restoreNormal();
}
