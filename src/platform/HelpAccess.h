#pragma once

#include <functional>

class QWidget;

// Help context numbers of the program's windows and controls, and the one way to show a help topic. A window sets the
// numbers of itself and of its controls when it loads; F1 shows the topic of the focused control, else of its window.
// The help window registers itself as the viewer when the program starts; without a viewer a request is only noted.
class HelpAccess {
public:
    // The topic lists of the help file.
    static constexpr int Contents = -1;
    static constexpr int Index = -2;

    static void setContext(QWidget* widget, int contextNumber);
    // The number set on the widget itself, 0 when none.
    static int context(const QWidget* widget);
    // The number of the widget, else of the nearest parent that has one, 0 when none.
    static int contextFor(const QWidget* widget);

    using Viewer = std::function<void(int contextNumber)>;
    static void setViewer(Viewer viewer);

    // Shows the topic of the context number (or Contents, Index).
    static void showTopic(int contextNumber);
    static void showContents() { showTopic(Contents); }
    static void showIndex() { showTopic(Index); }

    // The number last asked for (0 before any), for the program's own checks.
    static int lastTopic();
};
