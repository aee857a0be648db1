/*
 * Opens the find-key window over a new 5-pin system whose keys, users and doors carry long texts.
 * It checks that the window's frame lies inside the primary screen's available geometry, and that
 * the window is at least 900 x 640 or as large as that area allows. It then shrinks the window to
 * its minimum size hint and checks that no two visible direct children overlap. Each test function
 * gets a new installation and system from init. Window factories must be registered in
 * initTestCase before any window is shown by name.
 */
#include "design/CreateKeySystem.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/MainPageWindows.h"
#include "mainpage/frmFindKey.h"

#include <QListWidget>
#include <QScreen>
#include <QtTest>

// The search window as it opens on the screen this test runs on (CTest runs it on screens 1024, 1366 and 1920 pixels
// wide, set through the offscreen platform's configuration file): whole on the free area, at its own size where it
// fits. With FINDKEY_SHOTS naming a folder, it is saved there as it opened and at its smallest, as
// frmFindKey-<screen width>.png and frmFindKey-smallest.png.
class TestFindKeyWindowSize : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;

    // A failed statement is reported with the database's last error. QVERIFY2 returns only from
    // this helper, so the calling setup goes on.
    static void exec(const QString& sql, const QVariantList& values) {
        QVERIFY2(Shared().KeySystemDB->exec(sql, values), qPrintable(Shared().KeySystemDB->lastError()));
    }

    // A 5-pin system with described keys, key users of long names, units and doors.
    void openSystem() {
        // CreateKeySystem reports whether it succeeded and the new system's ID; on failure the
        // test stops with its message.
        const CreateOutcome created =
            CreateKeySystem(*Shared().KeySystemDB, StandardSystem("5", QStringLiteral("24682"), QStringLiteral("0"),
                                                                  QStringLiteral("9"), QStringLiteral("2"), "4"));
        QVERIFY2(created.created, qPrintable(created.message));
        // The shared state points the windows at the new system, on page 1 at position 0, with the
        // pin count of the system just made.
        SharedState& s = Shared();
        const int id = created.systemID;
        s.CurrentSystemID = id;
        s.NumPins = 5;
        s.CurrentPage = 1;
        s.CurrentPosition = 0;
        // Twenty keys. arg(n, 5, 10, '0') pads the number to five digits, so n = 7 gives
        // KEYROOM00007, a full 12-character ID. 1 + n % 3 spreads the keys over pages 2, 3 and 1
        // in turn: n = 1 lands on page 2, n = 3 on page 1. The department is padded to 34
        // characters.
        for (int n = 1; n <= 20; ++n) {
            exec("UPDATE Patterns SET Label = ?, Description = ?, Department = ? WHERE SystemNumber = ? AND "
                 "PageNumber = ? AND Position = ?",
                 {QStringLiteral("KEYROOM%1").arg(n, 5, 10, QLatin1Char('0')),
                  QStringLiteral("Plant room under the east stair, reached by the loading bay %1").arg(n),
                  QStringLiteral("FACILITIES MANAGEMENT").leftJustified(34, ' '), id, 1 + n % 3, n});
            exec("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname, Department) VALUES "
                 "(?, ?, 'Fitzgerald-Warrington', ?, 'FACILITIES MANAGEMENT')",
                 {id, QStringLiteral("EMP%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("Margaret %1").arg(n)});
            // Door D<100 + n> is keyed to key n's label, so D107 is keyed to KEYROOM00007.
            exec("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, DoorLocation, CutsLabel) VALUES "
                 "(?, ?, 'Plant room', 'North wing, east stair', ?)",
                 {id, QStringLiteral("D%1").arg(100 + n), QStringLiteral("KEYROOM%1").arg(n, 5, 10, QLatin1Char('0'))});
        }
        exec("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'FACILITIES MANAGEMENT')", {id});
        // Only EMP001 holds a unit, so clicking that user's line fills the key list and its
        // heading.
        exec("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, 'KEYROOM00001', '5', 'EMP001')",
             {id});
        exec("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, 1, '5', 'KEYROOM00001')",
             {id});
    }

    // Saves only when FINDKEY_SHOTS is set, as frmFindKey-<suffix>.png in that folder.
    static void save(QWidget* window, const QString& suffix) {
        const QString shots = qEnvironmentVariable("FINDKEY_SHOTS");
        if (!shots.isEmpty())
            window->grab().save(QDir(shots).filePath(QStringLiteral("frmFindKey-%1.png").arg(suffix)));
    }

private slots:
    void initTestCase() {
        RegisterMainPageWindows();
        MainPageStandIn::registerAsMainPage();
    }

    void init() {
        m_install = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_install->ok(), qPrintable(m_install->error()));
        OpenedInstallation::grantAllRights();
        openSystem();
    }

    void cleanup() {
        // Registered windows are unloaded while the installation they read is still alive, and
        // only then is it released.
        WindowRegistry::instance().unloadAll();
        m_install.reset();
    }

    void opensWholeOnTheFreeScreen() {
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
        // qobject_cast yields null if the shown window is not an frmFindKey, and the next check
        // catches that.
        auto* window = qobject_cast<frmFindKey*>(WindowDriving::showActive(QStringLiteral("frmFindKey")));
        QVERIFY(window);
        // Selecting a user with long names fills the key list and sets the long key heading before
        // anything is measured.
        WindowDriving::clickLine(window->lstUserList, QStringLiteral("EMP001"));
        QCoreApplication::processEvents();
        // availableGeometry leaves out the screen areas the desktop reserves.
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        save(window, QString::number(free.width()));

        // QString::arg fills the lowest-numbered placeholder left. So the fifth and sixth values,
        // the free area, go to %5 and %6, though those sit last in the text.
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
        QVERIFY2(free.contains(window->frameGeometry()), qPrintable(where));
        // Its own size (900 x 640) where the screen has room for it, else all the room there is.
        const QSize frame = window->frameGeometry().size() - window->size();
        // frame is the border the window system adds. The window must be 900 wide unless the free
        // width minus that border is less. For example, a free height of 600 with a 30-pixel frame
        // asks for at least 570, not 640.
        QVERIFY2(window->width() >= std::min(900, free.width() - frame.width()), qPrintable(where));
        QVERIFY2(window->height() >= std::min(640, free.height() - frame.height()), qPrintable(where));

        // processEvents lets the resize and relayout happen before the grab and the geometry
        // checks.
        window->resize(window->minimumSizeHint());
        QCoreApplication::processEvents();
        save(window, QStringLiteral("smallest"));
        // At its smallest, with the keys' heading wrapped over lines, no control lies over another.
        const QList<QWidget*> controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Only direct children are compared, so controls nested inside another widget are not
        // checked against each other.
        for (QWidget* one : controls) {
            for (QWidget* other : controls) {
                // Comparing the pointers visits each pair once and never pairs a control with
                // itself; hidden controls are skipped.
                if (one < other && one->isVisible() && other->isVisible())
                    QVERIFY2(!one->geometry().intersects(other->geometry()),
                             qPrintable(one->objectName() + QStringLiteral(" over ") + other->objectName()));
            }
        }
    }
};

QTEST_MAIN(TestFindKeyWindowSize)
#include "tst_findkeywindowsize.moc"
