#include "shell/frmStart.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/PlainText.h"
#include "platform/WaitCursor.h"
#include "shell/CloseDown.h"
#include "shell/CompanyInfo.h"
#include "shell/DataFiles.h"
#include "shell/ProgramFolderFiles.h"
#include "shell/ScreenPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>
#include <cmath>

namespace {

int g_frameInterval = 35;

const QString DataLocationWindow = QStringLiteral("frmNetwork");

void showDataFileProblem(const QString& text) {
    QTextStream(stderr) << text << "\n";
    Messages::show(text, QStringLiteral("Keyloom II"), Messages::Buttons::Ok, Messages::Icon::Critical);
}

bool inProgramFolder(const QString& path) {
    return QFileInfo(path).absolutePath() == QFileInfo(Paths::programFolder()).absoluteFilePath();
}

// The settings' row 1 marks the key-system file as one on the network.
bool settingsSayNetwork() {
    Recordset& rows = Shared().SystemInfoRS;
    if (!rows.isOpen() || rows.recordCount() == 0)
        return false;
    rows.moveFirst();
    return rows.boolean(SystemInfoTable::Networked);
}

// What the operator can do about a data file that failed, by what is wrong with it. The key-system file can be chosen
// in the data-location window that follows (unless it is only busy for a moment); the settings file cannot.
QString adviceFor(const DataFileFailure& failure, bool dataLocationFollows) {
    const QString again = QStringLiteral("then start Keyloom II again.");
    const QString choose = QStringLiteral("or choose where the key-system file is in the next window (the choice "
                                          "takes effect when Keyloom II starts again).");
    const QString tail = dataLocationFollows ? choose : again;
    const bool keySystem = failure.file == DataFileFailure::File::KeySystem;
    switch (failure.fault) {
    case DataFault::InUse:
        return QStringLiteral("Start Keyloom II again in a moment.");
    case DataFault::Missing:
        // The failure itself says to choose the file rather than its folder.
        if (keySystem && QFileInfo(failure.path).isDir())
            return dataLocationFollows ? QStringLiteral("The next window is where to choose it; the choice takes "
                                                        "effect when Keyloom II starts again.")
                                       : QStringLiteral("Start Keyloom II again once the settings name it.");
        if (keySystem && !inProgramFolder(failure.path)) {
            // A program folder moved with its settings: they still call Local the file of the folder it was in, and
            // its own file is here.
            const QString own = ProgramFolderFiles::ownKeySystemFile();
            if (dataLocationFollows && !settingsSayNetwork() && QFileInfo(own).isFile())
                return QStringLiteral("The settings call it Local: this program folder may have been moved. It holds "
                                      "a key-system file of its own, %1: to use it and the maps of this folder, choose "
                                      "Local and Save in the next window (the choice takes effect when Keyloom II "
                                      "starts again).")
                    .arg(QDir::toNativeSeparators(own));
            return QStringLiteral("Check that the path is right and that the network share holding the file is "
                                  "available, ") +
                   tail;
        }
        return QStringLiteral("Put the supplied data file back in place, ") + tail;
    case DataFault::Damaged:
        return QStringLiteral("Put the supplied data file (or your copy of it) back in place, ") + tail;
    case DataFault::Denied:
    case DataFault::Other:
    case DataFault::ChangedMeanwhile:
    case DataFault::None:
        break;
    }
    return QStringLiteral("Make sure that you may read and write the file, ") + tail;
}

// The start-up's message: what is wrong, then what to do, each said once. A busy file's own text asks to try again;
// here that is starting again.
QString startupMessage(const QString& error, const DataFileFailure& failure, bool dataLocationFollows) {
    const QString what = failure.fault == DataFault::InUse
                             ? QStringLiteral("The data file %1 is in use at another workstation.")
                                   .arg(QDir::toNativeSeparators(failure.path))
                             : error;
    return what + QStringLiteral("\n\n") + adviceFor(failure, dataLocationFollows);
}

// Settings copied with the program folder from another one call that installation's files Local: whoever starts the
// program here is told, once a start, whose data it uses and who may change that, since a user without the rights to
// the data-location settings could not find it out.
void tellOfCopiedSettings() {
    Recordset& rows = Shared().SystemInfoRS;
    if (!rows.isOpen() || rows.recordCount() < 2)
        return;
    rows.moveFirst();
    const QString dataFile = rows.text(SystemInfoTable::NetworkPath);
    const bool networked = rows.boolean(SystemInfoTable::Networked);
    rows.moveTo(1);
    const QString mapFolder = rows.text(SystemInfoTable::NetworkPath);
    rows.moveFirst();
    const QString warning = ProgramFolderFiles::CopiedSettingsWarning(dataFile, networked, mapFolder);
    if (!warning.isEmpty())
        Messages::show(warning, QStringLiteral("Keyloom II"), Messages::Buttons::Ok, Messages::Icon::Exclamation);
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
        if (m_showDataLocation) {
            // The operator points the program at the key-system file; the start ends here.
            m_handedOver = true;
            WindowRegistry& registry = WindowRegistry::instance();
            registry.show(DataLocationWindow);
            WaitCursor::restoreNormal();
            registry.unload(objectName());
            return;
        }
        CloseDown::run();
        QCoreApplication::exit(1);
        return;
    }

    setWindowTitle(PlainTitle(Shared().AppTitle));
    WindowRegistry::instance().show(objectName());
    m_steps = SplashSteps();
    m_step = 0;
    nextStep();
}

bool frmStart::openTheDatabase() {
    QString error;
    DataFileFailure failure;
    m_showDataLocation = false;
    if (!OpenDataFiles(&error, &failure)) {
        // A key-system file that is not there or not usable can be looked for; one that is only busy is not lost,
        // and without the settings file there is nowhere to keep a new location.
        m_showDataLocation = failure.file == DataFileFailure::File::KeySystem && failure.fault != DataFault::InUse &&
                             WindowRegistry::instance().isRegistered(DataLocationWindow);
        showDataFileProblem(startupMessage(error, failure, m_showDataLocation));
        return false;
    }
    if (!OpenPersonnelRecords(&error)) {
        QTextStream(stderr) << error << "\n";
        Messages::show(QStringLiteral("External Employee Records Are Not Currently Available"),
                       QStringLiteral("External Lookup"));
    }
    tellOfCopiedSettings();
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
        showDataFileProblem(startupMessage(
            error, {DataFileFailure::File::KeySystem, Shared().CompanyInfoRS.lastFault(), Shared().KeySystemPath},
            false));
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
