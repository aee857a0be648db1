// The page view of the main page: its two layouts and their switch, the page scroll bar and the legend.
#include "mainpage/CellIcons.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"

#include "common/CellStates.h"
#include "common/SharedState.h"
#include "platform/PlainText.h"
#include "platform/WaitCursor.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

void frmMain::applyLayout(PageLayout layout) {
    frmPage->setGeometry(PixelsOfTwips(PageFrameTwips(layout)));
    // Shown over the compact page, the legend covers the whole masters panel, its heading included; over the large
    // page it starts between two columns of cells. Either way nothing shows half under it.
    frmLegend->setGeometry(
        PixelsOfTwips(layout == PageLayout::Compact ? QRect(5700, 2000, 3000, 4560) : QRect(5880, 2000, 2820, 4560)));
    for (int i = 0; i < CellCount; ++i)
        ChgKey[static_cast<size_t>(i)]->setGeometry(PixelsOfTwips(PageCellTwips(layout, i)));
    // The large page lies over the rest of the window until it is switched back.
    if (layout == PageLayout::Large)
        frmPage->raise();
    else if (frmLegend->isVisible())
        frmLegend->raise();
}

void frmMain::LayoutPageCompact() {
    applyLayout(PageLayout::Compact);
    IconSet = 1;
}

void frmMain::LayoutPageLarge() {
    applyLayout(PageLayout::Large);
    IconSet = 0;
}

void frmMain::Picture1_Click() {
    if (IconSet == 1) {
        LayoutPageCompact();
        IconSet = 0;
        Picture1[0]->show();
        Picture1[1]->hide();
    } else {
        LayoutPageLarge();
        IconSet = 1;
        Picture1[1]->show();
        Picture1[0]->hide();
    }
    ChgKey_Click(Shared().CurrentPosition);
}

void frmMain::scrlPage_Change() {
    SharedState& shared = Shared();
    shared.ListExpanded = false;
    WaitCursor::show();
    shared.KeyIDAccepted = true;
    if (!SaveKeyBeingLeft()) {
        // The save was refused: the page and the key with its typed edit stay, for the user to try again. A drag of
        // the thumb loaded no page.
        shared.CurrentPage = m_shownPage;
        shared.PageJustLoaded = false;
        lblCurrentPage->setText(QString::number(m_shownPage));
        const QSignalBlocker block(scrlPage);
        scrlPage->setValue(m_shownPage);
        WaitCursor::restoreNormal();
        return;
    }
    shared.CurrentPage = scrlPage->value();
    lblCurrentPage->setText(QString::number(shared.CurrentPage));
    shared.PageJustLoaded = true;
    scrlPage->setEnabled(false);
    LoadPage();
    RecordChanged = false;
    ChgKey_Click(SelectedCell);
    scrlPage->setEnabled(true);
    WaitCursor::restoreNormal();
}

void frmMain::scrlPage_Scroll() {
    SharedState& shared = Shared();
    shared.ListExpanded = false;
    shared.CurrentPage = scrlPage->sliderPosition();
    lblCurrentPage->setText(QString::number(shared.CurrentPage));
    shared.PageJustLoaded = true;
}

void frmMain::cmdLegend_Click() {
    if (frmLegend->isVisible()) {
        frmLegend->hide();
        return;
    }
    frmLegend->show();
    frmLegend->raise();
}

void frmMain::showCell(int index) {
    PageCellImage* image = ChgKey[static_cast<size_t>(index)];
    const PageCell& cell = m_cells[index];
    const int state = CellState[static_cast<size_t>(index)];
    image->setPixmap(CellIcon(state, IconSet));
    // An empty cell ignores clicks; a cell that holds a key takes them again.
    image->setEnabled(state != EmptyCellState);
    image->setProperty("tag", cell.tag);
    image->setProperty("CellLabel", cell.label);
    image->setProperty("CellDescription", cell.description);
    image->setProperty("CellState", state);
    image->setToolTip(PlainToolTip(cell.toolTip));
}

void frmMain::showCells() {
    for (int i = 0; i < CellCount; ++i)
        showCell(i);
}
