/*
 * Builds the map legend window, with eight colour swatches, each beside a one-line box that takes
 * at most TextWidth places, and Save and Exit buttons. Form_Load points the shared Activity query
 * at the current system and opens the legend row through MapLegendStore into the shared
 * ActivityRS. It records the key system as read into m_systemAsShown, makes sure a row exists, and
 * fills the boxes. cmdSave_Click passes the eight texts and that recorded system to
 * MapLegendStore::Save and answers each of its five results. Both the boxes and Save work from
 * ActivityRS as Form_Load left it, so the window must be loaded before Save is used.
 */
#include "maps/frmMapLegend.h"

#include "common/SharedState.h"
#include "common/WriteChecks.h"
#include "maps/MapDrawing.h"
#include "maps/MapLegendStore.h"
#include "platform/BoxLimit.h"
#include "platform/Messages.h"
#include "shell/SystemSwitch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMapLegend::frmMapLegend() {
    CloseOnSystemSwitch(this); // it shows the open system's rows
    setWindowTitle(QStringLiteral("Map Legend"));
    Label1 = new QLabel(QStringLiteral("Custom Legend for target colors on maps."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* rows = new QGridLayout;
    // One grid row per colour: row i holds swatch i in column 0 and box i in column 1, matching
    // the eight slots of picColor and txtLegend.
    for (int i = 0; i < 8; ++i) {
        picColor[i] = new QLabel(this);
        picColor[i]->setObjectName(QStringLiteral("picColor_%1").arg(i));
        picColor[i]->setFixedSize(17, 17);
        picColor[i]->setAutoFillBackground(true);
        picColor[i]->setFrameShape(QFrame::Box);
        QPalette palette = picColor[i]->palette();
        // The swatch colour comes from SwatchColor(i) through FromBGR, and it is painted only
        // because autoFillBackground is on.
        palette.setColor(QPalette::Window, MapDrawing::FromBGR(MapDrawing::SwatchColor(i)));
        picColor[i]->setPalette(palette);
        txtLegend[i] = new QLineEdit(this);
        txtLegend[i]->setObjectName(QStringLiteral("txtLegend_%1").arg(i));
        // The limit is kept by a validator rather than maxLength, so typing or pasting past 50
        // places keeps only whole characters that fit.
        SetBoxLimit(txtLegend[i], TextWidth);
        // The box width is that of forty 'n' characters in the box's font, independent of the
        // 50-place limit.
        txtLegend[i]->setMinimumWidth(txtLegend[i]->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('n'))));
        rows->addWidget(picColor[i], i, 0);
        rows->addWidget(txtLegend[i], i, 1);
    }
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addLayout(rows);
    page->addLayout(buttons);
    // The window takes its layout's size and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSave, &QPushButton::clicked, this, &frmMapLegend::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMapLegend::cmdExit_Click);
}

void frmMapLegend::Form_Load() {
    SharedState& s = Shared();
    // The shared query text is set to the current system's Activity rows before the legend row is
    // opened.
    s.ActivitySQL = QStringLiteral("SELECT * FROM Activity Where Activity.SystemNumber = %1").arg(s.CurrentSystemID);
    // Without a key-system database, or when the row cannot be opened, loading stops, the boxes
    // stay empty and m_systemAsShown is left as it was.
    if (!s.KeySystemDB || !MapLegendStore::Open(*s.KeySystemDB, s.CurrentSystemID, s.ActivityRS)) {
        Messages::show(QStringLiteral("The map legend cannot be read from the key-system file."), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    }
    // This is captured before EnsureRow writes anything, so Save later compares the file with the
    // system as this window first read it.
    m_systemAsShown = SystemAsShown(*s.KeySystemDB, s.CurrentSystemID);
    QString error;
    // A row that cannot be written is reported, but loading goes on; requery reloads ActivityRS so
    // the boxes show what the file actually holds.
    if (!MapLegendStore::EnsureRow(*s.KeySystemDB, s.CurrentSystemID, s.ActivityRS, &error)) {
        Messages::show(QStringLiteral("The map legend cannot be written: %1").arg(error), {}, Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
        s.ActivityRS.requery();
    }
    LoadLegendTexts();
}

// Boxes past the number of stored texts keep their previous text, and texts past the eighth are
// ignored.
void frmMapLegend::LoadLegendTexts() {
    const QStringList texts = MapLegendStore::ShownTexts(Shared().ActivityRS);
    for (int i = 0; i < texts.size() && i < int(txtLegend.size()); ++i)
        txtLegend[size_t(i)]->setText(texts[i]);
}

void frmMapLegend::cmdSave_Click() {
    SharedState& s = Shared();
    if (!s.KeySystemDB)
        return;
    MapLegendStore::Texts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = txtLegend[i]->text();
    // The texts are written only while the file holds the legend as this window read it.
    QString message;
    switch (MapLegendStore::Save(*s.KeySystemDB, s.ActivityRS, m_systemAsShown, texts, &message)) {
    case MapLegendStore::SaveResult::Saved:
        // After a successful save the window stays open with the typed texts.
        return;
    case MapLegendStore::SaveResult::NoRow:
        Messages::show(QStringLiteral("The map legend was not saved.\nThe key-system file holds no legend of this "
                                      "system; close the window and open it again."),
                       {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    case MapLegendStore::SaveResult::ChangedMeanwhile:
        // Save supplies the wording of this message.
        Messages::show(message, {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        // A legend deleted meanwhile is made again as opening the window makes it, so the window shows a legend the
        // next Save can write over.
        if (s.ActivityRS.recordCount() < 1)
            MapLegendStore::EnsureRow(*s.KeySystemDB, s.CurrentSystemID, s.ActivityRS);
        // The boxes are reloaded from the file, replacing what was typed.
        LoadLegendTexts();
        return;
    case MapLegendStore::SaveResult::SystemDeleted:
        // The typed texts stay; there is no legend of this system left to show or to save over.
        Messages::show(message, {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    case MapLegendStore::SaveResult::Failed:
        Messages::show(QStringLiteral("The map legend was not saved.\n%1").arg(message), {}, Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
        return;
    }
}

void frmMapLegend::cmdExit_Click() {
    // The window is unloaded by its object name without storing the texts.
    WindowRegistry::instance().unload(objectName());
}
