/*
 * Builds the about box in code: the icon on the left, the title, version and description in the
 * middle, and the OK and System Info buttons on the right. The title and version text are filled
 * in Form_Load from ProgramVersion. OK unloads the window through the registry, and unloading
 * returns to the main page.
 */
#include "shell/frmAbout.h"

#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "shell/LogonPicture.h"
#include "shell/ProgramVersion.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/SystemInfoTool.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout() {
    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(LogonPicture(48));
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    // The title is bold at one and a half times the label's default point size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new QLabel(
        QStringLiteral("Keyloom II can, on a network, provide reports on every key, user and door recorded in any of "
                       "several key systems.  With pinning charts and quick list reports you will have all the "
                       "information you need for any key, door or user with the click of a button.  "),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    // The minimum width keeps the wrapped description from being squeezed into a tall, narrow
    // column.
    lblDescription->setMinimumWidth(320);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addSpacing(8);
    text->addWidget(lblDescription);
    text->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picIcon);
    // Stretch factor 1 gives any extra width to the text column, so the icon and buttons keep
    // their natural widths.
    layout->addLayout(text, 1);
    layout->addLayout(buttons);

    // OK unloads the window by its object name through the registry rather than closing the widget
    // directly.
    connect(cmdOK, &QPushButton::clicked, this, [this] { WindowRegistry::instance().unload(objectName()); });
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

void frmAbout::Form_Load() {
    HelpAccess::setContext(this, 10);
    setWindowTitle(QStringLiteral("About ") + ProgramVersion::title());
    lblVersion->setText(QStringLiteral("Version ") + ProgramVersion::text());
    lblTitle->setText(ProgramVersion::title());
    PlaceOnFreeScreen(this, 4);
}

void frmAbout::StartSysInfo() {
    // start() returns false both when no tool is found and when the found tool fails to start;
    // both cases get the same message.
    const bool started = SystemInfoTool::start();
    // The cursor is put back whether or not the tool started, before any message is shown.
    WaitCursor::restoreNormal();
    if (!started)
        Messages::show(QStringLiteral("System Information Is Unavailable At This Time"), ProgramVersion::title(),
                       Messages::Buttons::Ok);
}

void frmAbout::Form_Unload(bool& cancel) {
    // Closing is never cancelled here.
    Q_UNUSED(cancel);
    // Every close of the about box goes back to the main page.
    ReturnToMainPage();
}
