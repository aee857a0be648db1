/*
 * Creates a single help window on first use, held by a guarded pointer so that a deleted window is
 * made again on the next request, and maps context numbers to the HTML pages built in as
 * resources. InstallHelpViewer registers a callback with HelpAccess and installs the F1 filter. F1
 * then resolves a number through HelpAccess::contextFor and asks HelpAccess to show it, which
 * calls back into the window's showTopic. The Back and Forward buttons follow the browser's
 * history signals.
 */
#include "platform/HelpViewer.h"

#include "platform/HelpAccess.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The help pages are resources of this static library, registered by hand (outside any namespace).
static void initHelpResource() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this wrapper sits outside
    // one; both the constructor and pageFor call it, so page lookups work before any window
    // exists.
    Q_INIT_RESOURCE(help);
}

namespace {

QPointer<HelpViewer>& helpWindow() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

QUrl resourcePage(const QString& name) {
    return QUrl(QStringLiteral("qrc:/help/") + name);
}

} // namespace

HelpViewer* HelpViewer::existing() {
    return helpWindow();
}

HelpViewer* HelpViewer::instance() {
    if (!helpWindow())
        helpWindow() = new HelpViewer;
    return helpWindow();
}

HelpViewer::HelpViewer() {
    initHelpResource();
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Keyloom II Help"));
    // The help window is left out of the application's quit-on-last-window-closed rule.
    setAttribute(Qt::WA_QuitOnClose, false);

    txtPage = new QTextBrowser(this);
    txtPage->setObjectName(QStringLiteral("txtPage"));
    // Links are followed inside the browser and are never passed to the desktop's web browser.
    txtPage->setOpenExternalLinks(false);
    cmdContents = new QPushButton(QStringLiteral("&Contents"), this);
    cmdContents->setObjectName(QStringLiteral("cmdContents"));
    cmdIndex = new QPushButton(QStringLiteral("&Index"), this);
    cmdIndex->setObjectName(QStringLiteral("cmdIndex"));
    cmdBack = new QPushButton(QStringLiteral("&Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdForward = new QPushButton(QStringLiteral("&Forward"), this);
    cmdForward->setObjectName(QStringLiteral("cmdForward"));
    // Both buttons start disabled, and the backwardAvailable and forwardAvailable connections
    // below enable them once the page history allows it.
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdContents, cmdIndex, cmdBack, cmdForward})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtPage, 1);
    resize(620, 520);

    connect(cmdContents, &QPushButton::clicked, this, [this] { showTopic(HelpAccess::Contents); });
    connect(cmdIndex, &QPushButton::clicked, this, [this] { showTopic(HelpAccess::Index); });
    connect(cmdBack, &QPushButton::clicked, txtPage, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, txtPage, &QTextBrowser::forward);
    connect(txtPage, &QTextBrowser::backwardAvailable, cmdBack, &QPushButton::setEnabled);
    connect(txtPage, &QTextBrowser::forwardAvailable, cmdForward, &QPushButton::setEnabled);
}

QUrl HelpViewer::pageFor(int contextNumber) {
    initHelpResource();
    if (contextNumber == HelpAccess::Index)
        return resourcePage(QStringLiteral("index.html"));
    // For example, 410 becomes ":/help/410.html" if that resource exists, and otherwise
    // contents.html; Contents, 0 and other negative numbers skip straight to the contents.
    if (contextNumber > 0) {
        const QString name = QStringLiteral("%1.html").arg(contextNumber);
        if (QFile::exists(QStringLiteral(":/help/") + name))
            return resourcePage(name);
    }
    return resourcePage(QStringLiteral("contents.html"));
}

void HelpViewer::showTopic(int contextNumber) {
    txtPage->setSource(pageFor(contextNumber));
    show();
    raise();
    activateWindow();
}

QUrl HelpViewer::page() const {
    return txtPage->source();
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    // Only a plain F1 is taken; F1 with any modifier passes on untouched.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // The focused control answers first; a window without a number of its own shows the contents.
    const QWidget* asked = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    const int number = HelpAccess::contextFor(asked);
    HelpAccess::showTopic(number > 0 ? number : HelpAccess::Contents);
    return true;
}

void InstallHelpViewer() {
    HelpAccess::setViewer([](int contextNumber) { HelpViewer::instance()->showTopic(contextNumber); });
    // The viewer callback is registered again on every call, but the static guarded pointer
    // installs the filter only once, and only after the application object exists.
    static QPointer<HelpKey> key;
    if (!key && QCoreApplication::instance()) {
        key = new HelpKey(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(key);
    }
}
