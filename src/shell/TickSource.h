#pragma once

#include <QObject>
#include <functional>

class QTimer;

// A repeating timer as the windows see it: started with an interval, it emits tick() until stopped. The program's
// ticks come from a QTimer; a test installs a factory of hand-driven sources and fires the ticks itself, so nothing
// waits in real time.
class TickSource : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<TickSource*(QObject* parent)>;

    // A new source for `parent`, made by the installed factory (a QTimer-driven source unless one is installed).
    static TickSource* create(QObject* parent);
    // Replaces the factory; an empty one puts back the QTimer-driven source.
    static void setFactory(Factory factory);

    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

signals:
    void tick();

protected:
    using QObject::QObject;
};

// Ticks of the window system's timer.
class TimerTickSource : public TickSource {
    Q_OBJECT
public:
    explicit TimerTickSource(QObject* parent = nullptr);
    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override;
    int interval() const override;

private:
    QTimer* m_timer;
};

// Ticks fired by hand (tests): fire() emits as many ticks as asked while the source is started.
class ManualTickSource : public TickSource {
    Q_OBJECT
public:
    explicit ManualTickSource(QObject* parent = nullptr) : TickSource(parent) {}
    void start(int intervalMs) override {
        m_interval = intervalMs;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }

    // Emits `count` ticks, stopping early when a tick stops the source (or deletes its owner's state).
    void fire(int count = 1);

private:
    bool m_active = false;
    int m_interval = 0;
};
