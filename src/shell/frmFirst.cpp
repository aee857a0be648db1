/*
 * Builds the fixed-size first-run welcome: a heading, a red warning line and a framed paragraph
 * from welcomeText, with one OK button. OK asks a Yes/No question and records the answer in
 * MsgAnswerText. Yes clears ReturnToMain, sets m_handedOver, shows frmCompanyInfo and unloads this
 * window. Form_Unload uses m_handedOver to tell that hand-over apart from any other close, and any
 * other close runs CloseDown instead.
 */
#include "shell/frmFirst.h"

#include "common/SharedState.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "shell/CloseDown.h"
#include "shell/ScreenPlacement.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmFirst::frmFirst() {
    setWindowTitle(QStringLiteral("Running Keyloom II for the First Time"));

    Label2 = new QLabel(QStringLiteral("Welcome to Keyloom II"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setPointSize(18);
    heading.setBold(true);
    Label2->setFont(heading);
    Label2->setAlignment(Qt::AlignCenter);

    Label3 = new QLabel(QStringLiteral("IMPORTANT!!!  PLEASE READ!!!"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont warning(QStringLiteral("Arial"));
    warning.setPointSize(12);
    warning.setBold(true);
    Label3->setFont(warning);
    Label3->setStyleSheet(QStringLiteral("color: #b00000;"));
    Label3->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(welcomeText(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // Plain text keeps the quotes, the password and the backslashes of the path exactly as
    // written, with no rich-text reading.
    Label1->setTextFormat(Qt::PlainText);
    QFont body(QStringLiteral("Arial"));
    body.setPointSize(10);
    Label1->setFont(body);
    Label1->setFrameShape(QFrame::StyledPanel);
    Label1->setMargin(10);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setMinimumWidth(100);
    connect(Command1, &QPushButton::clicked, this, &frmFirst::Command1_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    // The paragraph's width is fixed first, so word wrap decides its height before sizeHint is
    // taken as the fixed window size.
    Label1->setFixedWidth(520);
    adjustSize();
    setFixedSize(sizeHint());
}

QString frmFirst::welcomeText() {
    // The first password of the built-in administrator is a setting of the build; the manual lies in the folder the
    // program runs from.
    const QString password = QStringLiteral(KEYLOOM_ADMIN_PASSWORD);
    const QString manual =
        QDir::toNativeSeparators(Paths::join(Paths::programFolder(), QStringLiteral("\\How to Install.htm")));
    // %1 receives the password and %2 receives the manual's path, in one arg call.
    return QStringLiteral(
               "   Congratulations on installing and running Keyloom II for the first time.  You will presently be "
               "prompted to enter your company's information for printing on reports.  All of this information is "
               "optional and update-able from within the Main Program.  After saving the information you will be "
               "prompted to Log On to the Keyloom Program.  The first time you log on you must use the default "
               "Administration Account for Keyloom.  The User Name is \"Administrator\" and the Password is \"%1\".  "
               "This is the only active account, so once you have created your first Master Key System we suggest "
               "that you change the account name and password under Edit - Permissions. If at any time you need help "
               "simply press the F1 function key to activate Context Sensitive Help throughout the entire program.  "
               "Clicking on a Help Button activates the Help Index giving you the ability to choose from various help "
               "topics.  The Manual can be found in the main Program Directory.  Normally - %2")
        .arg(password, manual);
}

void frmFirst::Form_Load() {
    PlaceOnFreeScreen(this, 2);
    HelpAccess::setContext(this, 10);
}

void frmFirst::Command1_Click() {
    const Messages::Answer answer = Messages::show(QStringLiteral("Did you read the Logon Information?"),
                                                   QStringLiteral("Read Logon Info"), Messages::Buttons::YesNo);
    // The answer is recorded as "Yes" or "No"; any answer other than Yes counts as "No".
    Shared().MsgAnswerText = answer == Messages::Answer::Yes ? QStringLiteral("Yes") : QStringLiteral("No");
    if (answer != Messages::Answer::Yes)
        return;
    Shared().ReturnToMain = false;
    // This is set before the unload, so Form_Unload, when the unload reaches it, treats the close
    // as the hand-over and does not end the program.
    m_handedOver = true;
    WindowRegistry& registry = WindowRegistry::instance();
    registry.show(QStringLiteral("frmCompanyInfo"));
    registry.unload(objectName());
}

void frmFirst::Form_Unload(bool& cancel) {
    (void)cancel;
    // Closed without going on: nothing is left to show, the program ends.
    if (!m_handedOver) {
        // The flag is set before CloseDown, so a second unload during close-down cannot run it
        // again.
        m_handedOver = true;
        CloseDown::run();
    }
}
