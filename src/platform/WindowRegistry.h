#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

// The events a window of the program handles: load (once, when the registry creates it), activate (when it is shown
// by the registry, or gets the focus back from another of the program's windows) and unload (may cancel).
class FormHandlers {
public:
    virtual ~FormHandlers() = default;
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
};

// The usual base of a window. Any QWidget can be registered; it gets the handlers when it also derives FormHandlers.
class RegisteredWindow : public QWidget, public FormHandlers {
    Q_OBJECT
public:
    explicit RegisteredWindow(QWidget* parent = nullptr) : QWidget(parent) {}
};

// The loaded windows of the program, in load order. A window is created once by the factory registered under its name,
// gets that name as its object name, and lives until it is unloaded; closing it with its close box unloads it.
//
// The activate event is the registry's own, not Qt's window activation: a closing message box also reactivates the
// window below it, and a handler that shows a message from its activate event would then run again and again. The
// registry remembers the last window it activated and fires only when that changes.
//
// When the last window unloads the registry emits lastWindowUnloaded(); the program connects it to its end. The program
// must also call QApplication::setQuitOnLastWindowClosed(false): hidden windows stay loaded, and only the registry
// decides when the program ends.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    // The program's registry.
    static WindowRegistry& instance();

    explicit WindowRegistry(QObject* parent = nullptr);
    // Deletes the windows still loaded, without their unload handlers.
    ~WindowRegistry() override;

    void registerWindow(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const;

    // Creates the window when it is not loaded yet and runs its load handler. Returns the window, or nullptr when the
    // name is unknown or the load handler unloaded it again.
    QWidget* load(const QString& name);
    template <class T> T* load(const QString& name) { return dynamic_cast<T*>(load(name)); }

    // Loads the window when needed, makes it visible and active, and fires its activate event unless it already is
    // the active window of the program.
    QWidget* show(const QString& name);
    template <class T> T* show(const QString& name) { return dynamic_cast<T*>(show(name)); }
    void hide(const QString& name);

    // Runs the unload handler; unless it cancels, the window leaves the list, disappears and is deleted once control
    // returns to the event loop (a handler may unload its own window and go on). False when cancelled.
    bool unload(const QString& name);
    // Unloads every window from the last loaded to the first; windows that an unload handler loads meanwhile are
    // unloaded too. False when some window cancelled and is still loaded.
    bool unloadAll();

    bool isLoaded(const QString& name) const;
    QWidget* window(const QString& name) const;
    template <class T> T* window(const QString& name) const { return dynamic_cast<T*>(window(name)); }
    QStringList loadedInOrder() const;
    // The window whose activate event fired last, while it is visible and loaded.
    QWidget* activeWindow() const { return m_active; }

signals:
    void lastWindowUnloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString name;
        QPointer<QWidget> window;
    };

    int indexOf(const QString& name) const;
    int indexOf(const QObject* window) const;
    void activate(QWidget* window);
    void forget(const QObject* window);

    std::map<QString, Factory> m_factories;
    QList<Entry> m_loaded;
    QPointer<QWidget> m_active;
    QSet<const QObject*> m_unloading;
};
