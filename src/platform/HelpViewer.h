#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

// The program's help window: one page of the help per context number, with the contents and the index. Pages are
// the HTML files of the help, built into the program; a number without a page shows the contents.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // The help window, created on first use.
    static HelpViewer* instance();
    // The help window when it exists, without creating it.
    static HelpViewer* existing();

    // Shows the page of the context number (HelpAccess::Contents, HelpAccess::Index for the lists) and brings the
    // window forward.
    void showTopic(int contextNumber);
    // The page shown, as a resource address such as qrc:/help/410.html.
    QUrl page() const;

    // The page of a context number; the contents when the help has no page for it.
    static QUrl pageFor(int contextNumber);

    QTextBrowser* txtPage;
    QPushButton* cmdContents;
    QPushButton* cmdIndex;
    QPushButton* cmdBack;
    QPushButton* cmdForward;

private:
    HelpViewer();
};

// F1 anywhere in the program: the page of the focused control's context number, else its window's, else the contents.
class HelpKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes the help window HelpAccess's viewer and installs the F1 key for the whole program (once).
void InstallHelpViewer();
