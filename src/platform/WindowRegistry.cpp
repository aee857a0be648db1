#include "platform/WindowRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace {

FormHandlers* handlersOf(QWidget* window) {
    return dynamic_cast<FormHandlers*>(window);
}

// Unload handlers may load windows again (a window that reopens another when it goes); each further pass unloads
// those. The bound keeps two handlers that load each other from running forever.
constexpr int UnloadAllPasses = 4;

} // namespace

WindowRegistry& WindowRegistry::instance() {
    // Never destroyed: the windows must not outlive the application object, which is gone when statics end.
    static WindowRegistry* registry = new WindowRegistry;
    return *registry;
}

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry() {
    const QList<Entry> loaded = m_loaded;
    m_loaded.clear();
    if (!QCoreApplication::instance())
        return;
    for (const Entry& entry : loaded) {
        if (entry.window) {
            entry.window->removeEventFilter(this);
            delete entry.window.data();
        }
    }
}

void WindowRegistry::registerWindow(const QString& name, Factory factory) {
    m_factories[name] = std::move(factory);
}

bool WindowRegistry::isRegistered(const QString& name) const {
    return m_factories.count(name) > 0;
}

int WindowRegistry::indexOf(const QString& name) const {
    for (int i = 0; i < m_loaded.size(); ++i) {
        if (m_loaded[i].name == name && m_loaded[i].window)
            return i;
    }
    return -1;
}

int WindowRegistry::indexOf(const QObject* window) const {
    for (int i = 0; i < m_loaded.size(); ++i) {
        if (m_loaded[i].window == window)
            return i;
    }
    return -1;
}

bool WindowRegistry::isLoaded(const QString& name) const {
    return indexOf(name) >= 0;
}

QWidget* WindowRegistry::window(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : m_loaded[i].window.data();
}

QStringList WindowRegistry::loadedInOrder() const {
    QStringList names;
    for (const Entry& entry : m_loaded) {
        if (entry.window)
            names << entry.name;
    }
    return names;
}

QWidget* WindowRegistry::load(const QString& name) {
    if (QWidget* loaded = window(name))
        return loaded;
    const auto factory = m_factories.find(name);
    if (factory == m_factories.end()) {
        qWarning("No window is registered under the name %s", qPrintable(name));
        return nullptr;
    }
    QWidget* created = factory->second();
    if (!created)
        return nullptr;
    created->setObjectName(name);
    created->setAttribute(Qt::WA_QuitOnClose, false);
    created->installEventFilter(this);
    connect(created, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
    m_loaded.append({name, created});
    if (FormHandlers* handlers = handlersOf(created))
        handlers->Form_Load();
    return window(name) == created ? created : nullptr;
}

QWidget* WindowRegistry::show(const QString& name) {
    QWidget* w = load(name);
    if (!w)
        return nullptr;
    const bool wasHidden = !w->isVisible();
    w->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) // it has no stacking order to change
        w->raise();
    w->activateWindow();
    if (wasHidden || m_active != w)
        activate(w);
    return window(name);
}

void WindowRegistry::hide(const QString& name) {
    if (QWidget* w = window(name))
        w->hide();
}

void WindowRegistry::activate(QWidget* w) {
    m_active = w;
    if (FormHandlers* handlers = handlersOf(w))
        handlers->Form_Activate();
}

bool WindowRegistry::unload(const QString& name) {
    QWidget* w = window(name);
    if (!w)
        return true;
    // An unload handler that unloads its own window again (directly or by closing it) finds it already going.
    if (m_unloading.contains(w))
        return false;
    if (FormHandlers* handlers = handlersOf(w)) {
        m_unloading.insert(w);
        bool cancel = false;
        handlers->Form_Unload(cancel);
        m_unloading.remove(w);
        if (cancel)
            return false;
    }
    const int i = indexOf(w);
    if (i < 0)
        return true; // deleted by its own handler
    m_loaded.removeAt(i);
    if (m_active == w)
        m_active = nullptr;
    w->removeEventFilter(this);
    w->hide();
    w->deleteLater();
    if (m_loaded.isEmpty())
        emit lastWindowUnloaded();
    return true;
}

bool WindowRegistry::unloadAll() {
    for (int pass = 0; pass < UnloadAllPasses && !m_loaded.isEmpty(); ++pass) {
        const QList<Entry> snapshot = m_loaded;
        bool unloadedOne = false;
        for (int i = snapshot.size() - 1; i >= 0; --i) {
            const Entry& entry = snapshot[i];
            if (entry.window && indexOf(entry.window.data()) >= 0 && unload(entry.name))
                unloadedOne = true;
        }
        if (!unloadedOne)
            break;
    }
    return m_loaded.isEmpty();
}

void WindowRegistry::forget(const QObject* gone) {
    const int i = indexOf(gone);
    if (i >= 0)
        m_loaded.removeAt(i);
    // A window deleted by other means than unload leaves the list without its handler; it still counts as the end.
    if (i >= 0 && m_loaded.isEmpty())
        emit lastWindowUnloaded();
}

bool WindowRegistry::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Close: {
        const int i = indexOf(watched);
        if (i < 0)
            break;
        // The close box unloads; the window stays when its handler cancels.
        event->ignore();
        if (!m_unloading.contains(watched))
            unload(m_loaded[i].name);
        return true;
    }
    case QEvent::WindowActivate: {
        const int i = indexOf(watched);
        if (i >= 0 && m_active != watched && !m_unloading.contains(watched))
            activate(m_loaded[i].window.data());
        break;
    }
    case QEvent::Hide:
        // A window hidden by the program hands the focus on; showing it again is a fresh activation. A window the
        // user minimizes is still the active one.
        if (m_active == watched && !event->spontaneous())
            m_active = nullptr;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
