#pragma once

#include <QObject>
#include <QString>

// The mouse as a sign of activity, for every window at once: a mouse movement over a loaded window of the program sets
// the inactivity count back to 0. A few windows do not count (the start-up and exit windows, the settings windows,
// the hardware editor, the cross-keying windows, the log grids and the map windows). No window needs code of its own.
class InactivityWatch : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application (once; later calls return the same filter).
    static InactivityWatch* install();
    static void uninstall();

    // Whether the mouse moving over the window of this name counts as activity.
    static bool countsAsActivity(const QString& windowName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
