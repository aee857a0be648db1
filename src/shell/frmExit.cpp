#include "shell/frmExit.h"

#include "common/SharedState.h"
#include "platform/HelpAccess.h"
#include "platform/PlainText.h"
#include "platform/WaitCursor.h"
#include "shell/CloseDown.h"
#include "shell/LogonPicture.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int HelpContext = 260;
// The window's number once a key has reached it.
constexpr int KeyHelpContext = 170;
} // namespace

frmExit::frmExit()
    : Label1(new QLabel(QStringLiteral("Now Exiting Keyloom II"))), Picture1(new QLabel),
      cmdExit(new QPushButton(QStringLiteral("OK"))), cmdCancel(new QPushButton(QStringLiteral("Cancel"))) {
    Label1->setObjectName(QStringLiteral("Label1"));
    Picture1->setObjectName(QStringLiteral("Picture1"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    Picture1->setPixmap(LogonPicture(48));
    QFont bigger = Label1->font();
    bigger.setPointSize(bigger.pointSize() + 2);
    bigger.setBold(true);
    Label1->setFont(bigger);
    // Enter on either button presses it, also where no form-wide Enter handling is installed.
    cmdExit->setAutoDefault(true);
    cmdCancel->setAutoDefault(true);

    auto* message = new QHBoxLayout;
    message->addWidget(Picture1);
    message->addSpacing(12);
    message->addWidget(Label1);
    message->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdExit, &QPushButton::clicked, this, &frmExit::cmdExit_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExit::cmdCancel_Click);
}

void frmExit::Form_Load() {
    HelpAccess::setContext(this, HelpContext);
    setWindowTitle(PlainTitle(Shared().AppTitle));
    PlaceOnFreeScreen(this, 4);
}

void frmExit::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

void frmExit::cmdExit_Click() {
    WaitCursor::restoreNormal();
    // A key typed on the main page while this window showed is saved first, as the page saves a key it leaves. A save
    // refused has said why: the page comes back with the typed key, and nothing ends.
    if (QWidget* page = WindowRegistry::instance().window(QStringLiteral("frmMain"))) {
        bool saved = true;
        QMetaObject::invokeMethod(page, "SaveBeforeClosing", Qt::DirectConnection, Q_RETURN_ARG(bool, saved));
        if (!saved) {
            cmdCancel_Click();
            return;
        }
    }
    CloseDown::run();
}

void frmExit::cmdCancel_Click() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.show(QStringLiteral("frmMain"));
    registry.hide(objectName());
    registry.unload(objectName());
}

void frmExit::keyPressEvent(QKeyEvent* event) {
    HelpAccess::setContext(this, KeyHelpContext);
    // Enter that reaches the window itself (no button took it) ends the program the one orderly way.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdExit_Click();
        return;
    }
    RegisteredWindow::keyPressEvent(event);
}
