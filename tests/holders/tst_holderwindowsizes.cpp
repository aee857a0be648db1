/*
 * Opens the key users window and the two log grids against a fixture full of long values, then
 * measures each one as the window manager placed it. Every test row gets a fresh fixture in init:
 * two keys, 25 users, 12 units of AA1 with unit 5 held, and 30 rows in each log. Then frmMain is
 * loaded, so the window is opened through WindowDriving over a loaded main page. After the
 * on-screen checks, the window is shrunk to its minimum size hint for the second picture. cleanup
 * unloads every window before the fixture is dropped.
 */
#include "HolderFixture.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/WindowDriving.h"
#include "holders/HolderWindows.h"

#include <QListWidget>
#include <QScreen>
#include <QtTest>

// The key users window and the two log grids as they open on the screen this test runs on (CTest runs it on screens
// 1024, 1366 and 1920 pixels wide, set through the offscreen platform's configuration file): whole on the free area,
// at their own size where it fits. With HOLDER_SHOTS naming a folder, each window is saved there as it opened and at
// its smallest, as <window>-<screen width>.png and <window>-smallest.png.
class TestHolderWindowSizes : public QObject {
    Q_OBJECT

    std::unique_ptr<HolderFixture> f;

    // Thirty rows per log, each with the same long user name and report text, so each grid holds
    // more rows and wider text than the window shows at its own size. The unit is bound as "1" to
    // "30" and the system number as a parameter. The exec results are not checked.
    void addLogRows() {
        for (const char* table : {"ReturnKey", "LostKeys"})
            for (int n = 1; n <= 30; ++n)
                HolderFixture::db().exec(
                    QStringLiteral("INSERT INTO %1 (SystemNumber, \"Date\", \"Time\", KeyID, UnitID, UserName, "
                                   "\"Report\") VALUES (?, '2024-03-15', '14:05:00', 'AA1         ', ?, "
                                   "'Fitzgerald-Warrington, Margaret', 'Left on the loading bay bench')")
                        .arg(QLatin1String(table)),
                    {HolderFixture::System, QString::number(n)});
    }

    // Does nothing unless HOLDER_SHOTS is set and non-empty. The file name is built from the
    // window's objectName, and grab() renders the widget without the window frame.
    static void save(QWidget* window, const QString& suffix) {
        const QString shots = qEnvironmentVariable("HOLDER_SHOTS");
        if (!shots.isEmpty())
            window->grab().save(QDir(shots).filePath(window->objectName() + QLatin1Char('-') + suffix + ".png"));
    }

private slots:
    void initTestCase() {
        RegisterHolderWindows();
        MainPageStandIn::registerAsMainPage();
    }

    // The twelve-letter key ID, the long key description and the department name make the columns
    // as wide as the data gets. User 1001 holds unit 5 so that the key users window has a holder
    // line to show.
    void init() {
        f = std::make_unique<HolderFixture>();
        QVERIFY2(f->ok(), qPrintable(f->error()));
        f->addKey(QStringLiteral("AA1"), QStringLiteral("Main office, north wing ground floor"), 0);
        f->addKey(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("Laboratory store"), 1);
        for (int n = 1; n <= 25; ++n)
            f->addUser(QString::number(1000 + n), QStringLiteral("Fitzgerald-Warrington"),
                       QStringLiteral("Margaret %1").arg(n), QStringLiteral("FACILITIES MANAGEMENT"));
        for (int n = 1; n <= 12; ++n)
            f->addUnit(QStringLiteral("AA1"), QString::number(n));
        f->assignUnit(QStringLiteral("AA1"), QStringLiteral("5"), QStringLiteral("1001"));
        addLogRows();
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
    }
    // unloadAll, not one name, so that no window left open by one data row is still on screen when
    // the next row measures.
    void cleanup() {
        WindowRegistry::instance().unloadAll();
        f.reset();
    }

    void opensWholeOnTheFreeScreen_data() {
        QTest::addColumn<QString>("name");
        // The size each window is expected to reach when the screen has room for it.
        QTest::addColumn<QSize>("own");
        QTest::newRow("key users") << "frmKeyUsers" << QSize(1200, 680);
        QTest::newRow("returned keys") << "frmDBReturnKey" << QSize(900, 420);
        QTest::newRow("lost keys") << "frmDBLostKeys" << QSize(900, 420);
    }
    void opensWholeOnTheFreeScreen() {
        QFETCH(QString, name);
        QFETCH(QSize, own);
        QWidget* window = WindowDriving::showActive(name);
        QVERIFY(window);
        // Only the key users window has this list. Picking user 1001 there measures the window
        // with a user's details filled in; the log grids skip this step.
        if (auto* holders = window->findChild<QListWidget*>(QStringLiteral("lstKeyHolders")))
            WindowDriving::clickLine(holders, QStringLiteral("1001"));
        // Lets the pending show, layout and move events run, so the geometry read next is where
        // the window ended up.
        QCoreApplication::processEvents();
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        save(window, QString::number(free.width()));

        // QString::arg fills the lowest-numbered placeholder left, so the ten calls fill %1 to %10
        // in number order wherever each stands in the text: size, position, free area, smallest
        // size, then frame size.
        const QString where = QStringLiteral("%1 x %2 at %3, %4 (smallest %7 x %8, frame %9 x %10) on %5 x %6")
                                  .arg(window->width())
                                  .arg(window->height())
                                  .arg(window->x())
                                  .arg(window->y())
                                  .arg(free.width())
                                  .arg(free.height())
                                  .arg(window->minimumSizeHint().width())
                                  .arg(window->minimumSizeHint().height())
                                  .arg(window->frameGeometry().width())
                                  .arg(window->frameGeometry().height());
        // The frame geometry includes the title bar and borders, and the available geometry leaves
        // out any panels, so the whole window must be visible.
        QVERIFY2(free.contains(window->frameGeometry()), qPrintable(where));
        // Its own size where the screen has room for it, else all the room there is.
        const QSize frame = window->frameGeometry().size() - window->size();
        // Example: on a 1024-wide free area with a frame 16 pixels wider than the client, the key
        // users window needs at least min(1200, 1008) = 1008; on 1920 it needs its own 1200.
        QVERIFY2(window->width() >= std::min(own.width(), free.width() - frame.width()), qPrintable(where));
        QVERIFY2(window->height() >= std::min(own.height(), free.height() - frame.height()), qPrintable(where));

        // Done after the checks, so the resize cannot change what was asserted.
        window->resize(window->minimumSizeHint());
        QCoreApplication::processEvents();
        save(window, QStringLiteral("smallest"));
    }
};

// QTEST_MAIN builds a QApplication, which the widget windows need. The platform and screen size
// come from the environment the test is started in.
QTEST_MAIN(TestHolderWindowSizes)
#include "tst_holderwindowsizes.moc"
