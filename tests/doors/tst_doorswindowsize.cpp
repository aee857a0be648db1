#include "DoorsFixture.h"
#include "doors/DoorLines.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace DoorsFixture;

// The size the doors window opens at, on the screen this test runs on. CTest runs it on screens 1366, 1600 and 1920
// pixels wide (the offscreen platform's screen set by a configuration file); each run checks the row of its screen.
// With DOORS_SHOTS naming a folder, the window as it opened is saved there as frmDoors-<width>.png.
class TestDoorsWindowSize : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    int m_system = 0;

private slots:
    void initTestCase() {
        RegisterDoorWindows();
        MainPageStandIn::registerAsMainPage();
    }

    void init() {
        m_system = openWorkedSystem(m_install);
        QVERIFY2(m_system > 0, m_install->ok() ? "" : qPrintable(m_install->error()));
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
    }

    void cleanup() {
        WindowRegistry::instance().unloadAll();
        m_install.reset();
    }

    void opensWideEnoughForWholeDescriptions_data() {
        QTest::addColumn<int>("screenWidth");
        // How many characters of a door's description the door lists show as the window opens: the all-doors list,
        // where a door is chosen, has whole descriptions (60 characters) first.
        QTest::addColumn<int>("allDoorsShown");
        QTest::addColumn<int>("assignedShown");
        QTest::newRow("1366 wide") << 1366 << 30 << 30;
        QTest::newRow("1600 wide") << 1600 << 60 << 30;
        QTest::newRow("1920 wide") << 1920 << 60 << 60;
    }

    void opensWideEnoughForWholeDescriptions() {
        QFETCH(int, screenWidth);
        QFETCH(int, allDoorsShown);
        QFETCH(int, assignedShown);
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        if (free.width() != screenWidth)
            QSKIP(qPrintable(QStringLiteral("this run's screen is %1 pixels wide").arg(free.width())));

        const QString description = QStringLiteral("Plant room under the east stair, reached by the loading bay.");
        QCOMPARE(description.size(), 60);
        QVERIFY(addDoor(*Shared().KeySystemDB, m_system, 1, QStringLiteral("D-101"), description));
        auto* doors = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(doors);
        QCoreApplication::processEvents();
        const QString shots = qEnvironmentVariable("DOORS_SHOTS");
        if (!shots.isEmpty())
            doors->grab().save(QDir(shots).filePath(QStringLiteral("frmDoors-%1.png").arg(screenWidth)));

        // The window lies on the free area, whole.
        QVERIFY2(free.contains(doors->frameGeometry()), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                                       .arg(doors->width())
                                                                       .arg(doors->height())
                                                                       .arg(doors->x())
                                                                       .arg(doors->y())));
        // Wider than its smallest, up to the room the screen gives.
        QVERIFY(doors->width() > doors->minimumSizeHint().width());
        const QString line = DoorListLine(QStringLiteral("D-101"), description).shown;
        const std::pair<QListWidget*, int> lists[] = {{doors->lstAllDoors, allDoorsShown},
                                                      {doors->lstKeyedDoors, assignedShown}};
        for (const auto& [list, shown] : lists) {
            const int room = list->viewport()->width();
            QVERIFY2(list->fontMetrics().horizontalAdvance(line.left(DoorLineLabelWidth + shown)) <= room,
                     qPrintable(QStringLiteral("%1: %2 pixels for %3 (%4), window %5")
                                    .arg(list->objectName())
                                    .arg(room)
                                    .arg(line)
                                    .arg(list->fontMetrics().horizontalAdvance(line))
                                    .arg(doors->width())));
        }
    }
};

QTEST_MAIN(TestDoorsWindowSize)
#include "tst_doorswindowsize.moc"
