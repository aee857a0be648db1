/*
 * The logon window: name and password boxes with Log On and Exit. CheckLogon passes both texts to
 * m_logon.attempt under a wait cursor and acts on the result: a message and stay, close down after
 * too many failures, or, on success, perhaps the auto-logoff question and then openFirstWindow.
 * openFirstWindow checks whether the key system database holds any system and opens the window to
 * create a file or the one to open it. Exit and closing the window both end the program.
 */
#include "shell/frmLogon.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/BoxLimit.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "shell/CloseDown.h"
#include "shell/LogonPicture.h"
#include "shell/ScreenPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int HelpContext = 310;
constexpr int MaxFieldLength = 50;
// A Qt style-sheet property that sets the character a password box shows in place of each typed
// one.
const char* const StarPassword = "QLineEdit { lineedit-password-character: 42; }";
} // namespace

frmLogon::frmLogon()
    : Label1(new QLabel(QStringLiteral("Enter your Log On Name and Password"))),
      Label2(new QLabel(QStringLiteral("User Name"))), Label3(new QLabel(QStringLiteral("Password"))),
      txtUserName(new QLineEdit), txtPassword(new QLineEdit), cmdLogon(new QPushButton(QStringLiteral("&Log On"))),
      cmdExit(new QPushButton(QStringLiteral("E&xit"))), Picture1(new QLabel) {
    setWindowTitle(QStringLiteral("Keyloom II Log On"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    cmdLogon->setObjectName(QStringLiteral("cmdLogon"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    Picture1->setObjectName(QStringLiteral("Picture1"));

    SetBoxLimit(txtUserName, MaxFieldLength);
    SetBoxLimit(txtPassword, MaxFieldLength);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QLatin1String(StarPassword));
    txtUserName->setMinimumWidth(200);
    Label2->setBuddy(txtUserName);
    Label3->setBuddy(txtPassword);
    Picture1->setPixmap(LogonPicture(64));
    Picture1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0, 1, 2);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(txtUserName, 1, 1);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(txtPassword, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdLogon);
    buttons->addWidget(cmdExit);

    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addSpacing(8);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addSpacing(8);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in the password box logs on; Enter in the name box moves on to the password as in every form.
    FieldNavigation::keepEnter(txtPassword);
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmLogon::CheckLogon);
    connect(cmdLogon, &QPushButton::clicked, this, &frmLogon::CheckLogon);
    connect(cmdExit, &QPushButton::clicked, this, &frmLogon::cmdExit_Click);
}

void frmLogon::Form_Load() {
    HelpAccess::setContext(this, HelpContext);
    HelpAccess::setContext(txtUserName, HelpContext);
    HelpAccess::setContext(txtPassword, HelpContext);
    PlaceOnFreeScreen(this, 2);
    // ReturnToMain is cleared each time the window loads.
    Shared().ReturnToMain = false;
}

void frmLogon::Form_Activate() {
    // The built-in name is offered; a password is never filled in.
    txtUserName->setText(QStringLiteral("Administrator"));
    txtPassword->clear();
    txtUserName->setFocus();
    txtUserName->selectAll();
    // MapsUnavailable is reset on every activation, before a new logon.
    Shared().MapsUnavailable = false;
}

void frmLogon::Form_Unload(bool& cancel) {
    (void)cancel;
    CloseDown::run();
}

void frmLogon::cmdExit_Click() {
    CloseDown::run();
}

void frmLogon::CheckLogon() {
    ProgramUserLogon::Outcome outcome;
    {
        // The scoped wait cursor ends with the block, so it is gone before any message box
        // appears.
        WaitCursor wait;
        outcome = m_logon.attempt(txtUserName->text(), txtPassword->text());
    }
    switch (outcome) {
    case ProgramUserLogon::Outcome::NotChecked:
        Messages::show(m_logon.failureMessage(), {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        WaitCursor::restoreNormal();
        return;
    case ProgramUserLogon::Outcome::TooManyFailures:
        Messages::show(QStringLiteral("Multiple Invalid Entries - Exiting Program"), {}, Messages::Buttons::Ok,
                       Messages::Icon::Information);
        // Too many failed attempts end the program rather than leaving the window open.
        CloseDown::run();
        return;
    case ProgramUserLogon::Outcome::Refused:
        Messages::show(QStringLiteral("Invalid Entry, please check User Name and Password"), {}, Messages::Buttons::Ok,
                       Messages::Icon::Information);
        // The password is selected, so typing again replaces it while the name stays.
        txtPassword->setFocus();
        txtPassword->selectAll();
        WaitCursor::restoreNormal();
        return;
    case ProgramUserLogon::Outcome::LoggedOn:
        break;
    }

    SharedState& s = Shared();
    // Only users with this permission are asked; for others AutoLogoff keeps its current value.
    if (s.PermReadPrintPinning) {
        const Messages::Answer answer =
            Messages::show(QStringLiteral("Activate Auto-Logoff Y/N?"), QStringLiteral("Auto Logoff Feature"),
                           Messages::Buttons::YesNo, Messages::Icon::Question);
        s.AutoLogoff = answer == Messages::Answer::Yes;
        s.MsgAnswerText = s.AutoLogoff ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    // The password is cleared before the window is hidden, so it does not stay in the box.
    txtPassword->clear();
    openFirstWindow();
}

void frmLogon::openFirstWindow() {
    SharedState& s = Shared();
    // The query returns a value only when the table has at least one row.
    const QString anySystem = QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(KeySystemTable::Table);
    // A file that cannot be read just now is not taken for one without systems: the chooser then says what is wrong.
    const bool noSystem = !s.KeySystemDB || (!s.KeySystemDB->scalar(anySystem).isValid() &&
                                             s.KeySystemDB->lastFault() == DataFault::None);
    WindowRegistry& registry = WindowRegistry::instance();
    // The window is hidden, not unloaded, because its Form_Unload would run CloseDown.
    registry.hide(objectName());
    registry.show(noSystem ? QStringLiteral("frmCreateFile") : QStringLiteral("frmOpenFile"));
}
