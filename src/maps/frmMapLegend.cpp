#include "maps/frmMapLegend.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "maps/MapDrawing.h"
#include "platform/Messages.h"
#include "shell/SystemSwitch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using A = ActivityTable;

// The field of each colour, top to bottom.
const QLatin1String LegendFields[] = {A::Form,   A::Value1, A::Value2, A::Value3,
                                      A::Value4, A::Value5, A::Value6, A::LoggedUser};

} // namespace

frmMapLegend::frmMapLegend() {
    CloseOnSystemSwitch(this); // it shows the open system's rows
    setWindowTitle(QStringLiteral("Map Legend"));
    Label1 = new QLabel(QStringLiteral("Custom Legend for target colors on maps."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* rows = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        picColor[i] = new QLabel(this);
        picColor[i]->setObjectName(QStringLiteral("picColor_%1").arg(i));
        picColor[i]->setFixedSize(17, 17);
        picColor[i]->setAutoFillBackground(true);
        picColor[i]->setFrameShape(QFrame::Box);
        QPalette palette = picColor[i]->palette();
        palette.setColor(QPalette::Window, MapDrawing::FromBGR(MapDrawing::SwatchColor(i)));
        picColor[i]->setPalette(palette);
        txtLegend[i] = new QLineEdit(this);
        txtLegend[i]->setObjectName(QStringLiteral("txtLegend_%1").arg(i));
        txtLegend[i]->setMaxLength(TextWidth);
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
    page->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSave, &QPushButton::clicked, this, &frmMapLegend::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMapLegend::cmdExit_Click);
}

void frmMapLegend::Form_Load() {
    SharedState& s = Shared();
    s.ActivitySQL = QStringLiteral("SELECT * FROM Activity Where Activity.SystemNumber = %1").arg(s.CurrentSystemID);
    if (!s.KeySystemDB ||
        !s.ActivityRS.open(*s.KeySystemDB, A::Table, QStringLiteral("SystemNumber = ?"), {s.CurrentSystemID})) {
        Messages::show(QStringLiteral("The map legend cannot be read from the key-system file."), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    }
    if (!EnsureLegendRow()) {
        Messages::show(QStringLiteral("The map legend cannot be written: %1").arg(s.ActivityRS.lastError()), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        s.ActivityRS.requery();
    }
    LoadLegendTexts();
}

bool frmMapLegend::EnsureLegendRow() {
    SharedState& s = Shared();
    Recordset& rs = s.ActivityRS;
    Transaction transaction(*s.KeySystemDB);
    if (!transaction.started() || !rs.requery()) // the rows as the file holds them under the write lock
        return false;
    if (rs.recordCount() > 1) {
        rs.moveTo(1);
        while (!rs.eof()) {
            if (!rs.remove())
                return false;
        }
    }
    if (rs.recordCount() == 0) {
        rs.addNew();
        for (const QLatin1String& field : LegendFields)
            rs.setValue(field, QStringLiteral(" "));
        rs.setValue(A::SystemNumber, s.CurrentSystemID);
        if (!rs.update()) {
            rs.cancelUpdate();
            return false;
        }
    }
    return transaction.commit();
}

void frmMapLegend::LoadLegendTexts() {
    Recordset& rs = Shared().ActivityRS;
    if (rs.recordCount() < 1)
        return;
    rs.moveFirst();
    for (int i = 0; i < 8; ++i)
        txtLegend[i]->setText(rs.text(LegendFields[i]));
}

void frmMapLegend::cmdSave_Click() {
    Recordset& rs = Shared().ActivityRS;
    if (!rs.isOpen() || rs.recordCount() < 1)
        return;
    rs.moveFirst();
    rs.edit();
    for (int i = 0; i < 8; ++i)
        rs.setValue(LegendFields[i], txtLegend[i]->text());
    // The texts are written only while the file holds the legend as this window read it.
    if (!rs.update()) {
        const QString error = rs.lastError();
        rs.cancelUpdate();
        if (rs.lastFault() == DataFault::ChangedMeanwhile) {
            Messages::show(ChangedMeanwhileMessage(QStringLiteral("The map legend")), {}, Messages::Buttons::Ok,
                           Messages::Icon::Exclamation);
            rs.requery();
            LoadLegendTexts();
            return;
        }
        Messages::show(QStringLiteral("The map legend was not saved.\n%1").arg(error), {}, Messages::Buttons::Ok,
                       Messages::Icon::Exclamation);
    }
}

void frmMapLegend::cmdExit_Click() {
    WindowRegistry::instance().unload(objectName());
}
