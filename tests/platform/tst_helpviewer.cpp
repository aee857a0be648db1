/*
 * Checks the help system: how a help number maps to a page file, that the pages under :/help link
 * only to each other and can all be reached, that F1 takes the focused control's number before its
 * window's, and that the viewer's buttons move between pages. The viewer is one shared window that
 * HelpViewer::existing returns once help has been shown; shownPage reads its page only while it is
 * visible, and cleanup hides it after each case so a page left by one case cannot satisfy the
 * next.
 */
#include "platform/HelpAccess.h"
#include "platform/HelpViewer.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

class TestHelpViewer : public QObject {
    Q_OBJECT

    static QString shownPage() {
        // Empty when no viewer exists yet or it is hidden, so a case that showed nothing compares
        // against an empty name.
        HelpViewer* viewer = HelpViewer::existing();
        return viewer && viewer->isVisible() ? viewer->page().fileName() : QString();
    }

private slots:
    void initTestCase() { InstallHelpViewer(); }

    void cleanup() {
        if (HelpViewer* viewer = HelpViewer::existing())
            viewer->hide();
    }

    void pageOfANumber_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("page");
        QTest::newRow("chooser") << 430 << "430.html";
        QTest::newRow("data location") << 410 << "410.html";
        QTest::newRow("contents") << int(HelpAccess::Contents) << "contents.html";
        QTest::newRow("index") << int(HelpAccess::Index) << "index.html";
        // A number without a page and the number 0 both fall back to the contents page.
        QTest::newRow("unknown number") << 9999 << "contents.html";
        QTest::newRow("no number") << 0 << "contents.html";
    }

    void pageOfANumber() {
        QFETCH(int, number);
        QFETCH(QString, page);
        HelpAccess::showTopic(number);
        QCOMPARE(shownPage(), page);
        // The page must also have shown text, not only have been chosen.
        QVERIFY(!HelpViewer::existing()->txtPage->toPlainText().trimmed().isEmpty());
    }

    // The numbers the program's windows and controls carry, each with a page of its own.
    void everyContextNumberHasItsPage() {
        const QList<int> numbers = {10,  20,  40,  50,  85,  100, 110, 120, 150, 160, 170, 180, 190, 200,
                                    210, 260, 280, 285, 300, 310, 320, 330, 340, 345, 360, 390, 400, 410,
                                    420, 430, 450, 470, 480, 500, 510, 540, 550, 555, 557, 570};
        for (int number : numbers)
            QCOMPARE(HelpViewer::pageFor(number).fileName(), QString("%1.html").arg(number));
    }

    void everyLinkLeadsToAPage() {
        HelpViewer::pageFor(0); // registers the pages
        // Walks every entry directly under :/help; each href target must exist in the same folder,
        // so pages link by bare file name.
        QDirIterator pages(":/help");
        int count = 0;
        const QRegularExpression link("href=\"([^\"]+)\"");
        while (pages.hasNext()) {
            QFile file(pages.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = link.globalMatch(text); match.hasNext();) {
                const QString target = match.next().captured(1);
                // On failure the message names the page and its broken target.
                QVERIFY2(QFile::exists(":/help/" + target), qPrintable(file.fileName() + " -> " + target));
            }
            ++count;
        }
        // Guards against an empty or unregistered folder, where the loop would pass without
        // checking anything.
        QVERIFY(count > 30);
    }

    // No page is out of reach: the contents and the index each lead to every page.
    void contentsAndIndexLinkEveryPage_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("contents") << "contents.html";
        QTest::newRow("index") << "index.html";
    }

    void contentsAndIndexLinkEveryPage() {
        QFETCH(QString, list);
        HelpViewer::pageFor(0); // registers the pages
        QFile file(":/help/" + list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QDirIterator pages(":/help");
        while (pages.hasNext()) {
            const QString page = QFileInfo(pages.next()).fileName();
            // A list page need not link to itself.
            if (page == list)
                continue;
            // Looks for the exact attribute, so a link with a folder prefix or an anchor would not
            // count.
            QVERIFY2(text.contains(QString("href=\"%1\"").arg(page)), qPrintable(list + " misses " + page));
        }
    }

    void f1ShowsTheFocusedControlElseTheWindow_data() {
        QTest::addColumn<int>("windowNumber");
        QTest::addColumn<int>("fieldNumber");
        QTest::addColumn<QString>("page");
        QTest::newRow("control with its own number") << 410 << 430 << "430.html";
        // A control with 0 falls back to its window's number; in the next row a window with 0
        // falls back to contents.
        QTest::newRow("control without a number") << 410 << 0 << "410.html";
        QTest::newRow("window without a number") << 0 << 0 << "contents.html";
    }

    void f1ShowsTheFocusedControlElseTheWindow() {
        QFETCH(int, windowNumber);
        QFETCH(int, fieldNumber);
        QFETCH(QString, page);
        QWidget window;
        auto* field = new QLineEdit(&window);
        // A second field gives the window another control, so the focus set below picks one of
        // two.
        new QLineEdit(&window);
        HelpAccess::setContext(&window, windowNumber);
        HelpAccess::setContext(field, fieldNumber);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(shownPage(), page);
        // F1 is the help key only: the field did not receive it.
        QVERIFY(field->text().isEmpty());
    }

    void contentsAndIndexButtons() {
        HelpAccess::showTopic(430);
        HelpViewer* viewer = HelpViewer::existing();
        viewer->cmdIndex->click();
        QCOMPARE(shownPage(), QString("index.html"));
        viewer->cmdContents->click();
        QCOMPARE(shownPage(), QString("contents.html"));
        // Back returns to the index, the page shown before contents, so the viewer keeps the pages
        // it showed.
        QVERIFY(viewer->cmdBack->isEnabled());
        viewer->cmdBack->click();
        QCOMPARE(shownPage(), QString("index.html"));
    }
};

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
