/*
 * The inactivity countdown window. Form_Load restarts m_countdown, creates the native window,
 * installs this object as its event filter and starts Timer1 every TickMs. On each tick,
 * m_countdown, given the current AutoLogoff, returns either the text to show or the order to end.
 * On the end, the timer stops, frmMain is asked to SaveBeforeLogoff and CloseDown runs. A mouse
 * move seen while the timer runs, or Cancel, resets the idle count or simply unloads; Form_Unload
 * stops the timer, removes the filter and returns to the main page.
 */
#include "shell/frmLogoff.h"

#include "common/SharedState.h"
#include "platform/HelpAccess.h"
#include "platform/WaitCursor.h"
#include "shell/CloseDown.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"
#include "shell/TickSource.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr int HelpContext = 260;
}

frmLogoff::frmLogoff()
    : Label1(new QLabel(QStringLiteral("Keyloom has detected no activity for over Seven Minutes, You will be "
                                       "automatically Loged off and the program closed when the timer reaches 0:00."))),
      lblTimeout(new QLabel), CancelButton(new QPushButton(QStringLiteral("&Cancel"))),
      Timer1(TickSource::create(this)) {
    setWindowTitle(QStringLiteral("System Inactivity Detected"));
    Label1->setObjectName(QStringLiteral("Label1"));
    lblTimeout->setObjectName(QStringLiteral("lblTimeout"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    Timer1->setObjectName(QStringLiteral("Timer1"));

    Label1->setWordWrap(true);
    Label1->setFixedWidth(320);
    QFont big = lblTimeout->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    lblTimeout->setFont(big);
    lblTimeout->setAlignment(Qt::AlignCenter);
    lblTimeout->setMinimumHeight(QFontMetrics(big).height() + 8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblTimeout);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Timer1, &TickSource::tick, this, &frmLogoff::Timer1_Timer);
    connect(CancelButton, &QPushButton::clicked, this, &frmLogoff::CancelButton_Click);
}

void frmLogoff::Form_Load() {
    HelpAccess::setContext(this, HelpContext);
    PlaceOnFreeScreen(this, 2);
    // A fresh countdown on each load means that reopening the window starts from the beginning
    // again.
    m_countdown = LogoffCountdown();
    // Movements anywhere over the window, whichever control they are over, reach its window-system window.
    create();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    // The timer starts last, after the filter is in place.
    Timer1->start(TickMs);
}

void frmLogoff::Form_Unload(bool& cancel) {
    (void)cancel;
    Timer1->stop();
    if (QWindow* handle = windowHandle())
        handle->removeEventFilter(this);
    ReturnToMainPage();
}

void frmLogoff::Timer1_Timer() {
    // AutoLogoff is read on every tick, so a change made during the countdown is passed on at the
    // next step.
    const LogoffCountdown::Step step = m_countdown.tick(Shared().AutoLogoff);
    if (step.endProgram) {
        Timer1->stop();
        // Nobody is there to answer: the key being edited on the main page is saved as it stands where its checks
        // allow, before the program ends.
        if (QWidget* page = WindowRegistry::instance().window(QStringLiteral("frmMain")))
            QMetaObject::invokeMethod(page, "SaveBeforeLogoff", Qt::DirectConnection);
        CloseDown::run();
        return;
    }
    lblTimeout->setText(step.shown);
    // With automatic log-off off, the normal cursor is put back on every tick.
    if (!Shared().AutoLogoff)
        WaitCursor::restoreNormal();
}

void frmLogoff::Form_MouseMove() {
    Label1->setText(QStringLiteral(" Mouse Movement detected,  canceling Logoff"));
    // The shared idle count goes back to zero, so inactivity is counted again from the start.
    Shared().InactivityTicks = 0;
    WindowRegistry::instance().unload(objectName());
    WaitCursor::restoreNormal();
}

void frmLogoff::CancelButton_Click() {
    WindowRegistry::instance().unload(objectName());
    WaitCursor::restoreNormal();
}

bool frmLogoff::eventFilter(QObject* watched, QEvent* event) {
    // The isActive check ignores moves after the timer has stopped, at the end or during the
    // unload, so Form_MouseMove does not unload again.
    if (event->type() == QEvent::MouseMove && watched == windowHandle() && Timer1->isActive())
        Form_MouseMove();
    return RegisteredWindow::eventFilter(watched, event);
}
