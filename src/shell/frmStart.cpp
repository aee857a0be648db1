#include "shell/frmStart.h"

#include "common/SharedState.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "shell/CloseDown.h"
#include "shell/CompanyInfo.h"
#include "shell/DataFiles.h"
#include "shell/ScreenPlacement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>
#include <cmath>

namespace {

int g_frameInterval = 35;

// A data file the program cannot work without: the message names it and says what to do; the program then ends.
void dataFileProblem(const QString& error) {
    QTextStream(stderr) << error << "\n";
    Messages::show(error + QStringLiteral("\n\nPut the supplied data file back in place, or make sure that no other "
                                          "program holds it and that you may read and write it, then start "
                                          "Keyloom II again."),
                   QStringLiteral("Keyloom II"), Messages::Buttons::Ok, Messages::Icon::Critical);
}

} // namespace

frmStart::frmStart() {
    picBrassmoor = new QLabel(this);
    picBrassmoor->setObjectName(QStringLiteral("picBrassmoor"));
    picBrassmoor->setFixedSize(SplashWidth, SplashHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picBrassmoor);
    setFixedSize(SplashWidth, SplashHeight);
    setStyleSheet(QStringLiteral("frmStart { background: #080e1e; }"));
    setAttribute(Qt::WA_StyledBackground);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &frmStart::nextStep);
}

void frmStart::setFrameInterval(int milliseconds) {
    g_frameInterval = std::max(0, milliseconds);
}

int frmStart::frameInterval() {
    return g_frameInterval;
}

void frmStart::showFrame(int number) {
    m_shownFrame = number;
    picBrassmoor->setPixmap(SplashFrame(number));
}

void frmStart::Form_Load() {
    PlaceOnFreeScreen(this, 4);
    showFrame(StillSplashFrame);
    QCoreApplication::processEvents();
    HelpAccess::setContext(this, 10);

    if (!openTheDatabase()) {
        WaitCursor::restoreNormal();
        CloseDown::run();
        QCoreApplication::exit(1);
        return;
    }

    setWindowTitle(Shared().AppTitle);
    WindowRegistry::instance().show(objectName());
    m_steps = SplashSteps();
    m_step = 0;
    nextStep();
}

bool frmStart::openTheDatabase() {
    QString error;
    if (!OpenDataFiles(&error)) {
        dataFileProblem(error);
        return false;
    }
    if (!OpenPersonnelRecords(&error)) {
        QTextStream(stderr) << error << "\n";
        Messages::show(QStringLiteral("External Employee Records Are Not Currently Available"),
                       QStringLiteral("External Lookup"));
    }
    return true;
}

void frmStart::nextStep() {
    while (m_step < m_steps.size()) {
        const SplashStep& step = m_steps[m_step];
        if (step.frame == 0) {
            handOver();
            return;
        }
        showFrame(step.frame);
        picBrassmoor->setVisible(step.pictureVisible);
        ++m_step;
        if (m_step < m_steps.size()) {
            const int wait = int(std::lround(m_steps[m_step].wait * g_frameInterval));
            // Waits shorter than a tick run on at once; the hidden pass takes no visible time anyway.
            if (wait > 0 || g_frameInterval == 0) {
                m_timer.start(wait);
                return;
            }
        }
    }
    handOver();
}

void frmStart::handOver() {
    if (m_handedOver)
        return;
    m_handedOver = true;
    m_timer.stop();
    WindowRegistry& registry = WindowRegistry::instance();
    QString error;
    if (!ReadCompanyIdentity(&error)) {
        dataFileProblem(
            QStringLiteral("The company information in %1 cannot be read: %2").arg(Shared().KeySystemPath, error));
        CloseDown::run();
        QCoreApplication::exit(1);
        return;
    }
    // The next window comes up before this one goes: with no window loaded the program would end.
    if (Shared().FirstRun) {
        registry.show(QStringLiteral("frmFirst"));
    } else {
        registry.show(QStringLiteral("frmLogon"));
    }
    WaitCursor::restoreNormal();
    registry.hide(objectName());
    registry.unload(objectName());
}

void frmStart::Form_Unload(bool& cancel) {
    (void)cancel;
    m_timer.stop();
    // Closed before it handed over: the program ends.
    if (!m_handedOver) {
        m_handedOver = true;
        CloseDown::run();
    }
}
