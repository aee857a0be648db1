#include "SuppliedData.h"
#include "common/SharedState.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/ScriptedMessages.h"
#include "platform/WindowRegistry.h"
#include "shell/ChooserWindows.h"
#include "shell/StartupWindows.h"
#include "shell/WrappedNote.h"
#include "shell/frmNetwork.h"
#include "shell/frmStart.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Program folders whose paths are about 80 characters long, as a locksmith's installations on a file server are.
const QString Installations = QStringLiteral("Locksmith installations/Harbour Locks North Campus");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool makeInstallation(const QString& folder) {
    return SuppliedData::createMissing(folder, QStringLiteral("lanterns")).error.isEmpty();
}

// The settings of `folder` as copied from `original`: its key-system file called Local, its map folder.
bool copySettingsFrom(const QString& folder, const QString& original) {
    auto settings = Database::open(QDir(folder).filePath(QStringLiteral("Sysinfo.cyx")));
    return settings &&
           settings->exec(QStringLiteral("INSERT INTO SystemInfo (NetworkPath, Networked) VALUES (?, 0), (?, 0)"),
                          {QDir(original).filePath(QStringLiteral("KeySystem.cy2")), original});
}

} // namespace

// Network Settings as it opens on the screen this test runs on (CTest runs it on screens 1366 x 768 and 1024 x 768,
// the offscreen platform's screen set by a configuration file), with program-folder paths of about 80 characters and
// the note showing: the whole window on the screen, every button in it, the note wrapped and whole; and at the
// window's smallest size the same. With KEYLOOM_LOOK naming a folder, the window is saved there as PNG pictures.
class TestDataLocationWindowSize : public QObject {
    Q_OBJECT

    static WindowRegistry& registry() { return WindowRegistry::instance(); }

    static void checkWhole(frmNetwork* window, const QString& picture, bool longNote = true) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect free = window->screen()->availableGeometry();
        QVERIFY2(window->frameGeometry().width() <= free.width() && window->frameGeometry().height() <= free.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(free.width())
                                .arg(free.height())));
        for (QWidget* control : std::initializer_list<QWidget*>{
                 window->cmdSave, window->cmdExit, window->cmdHelp, window->cmdBrowse[0], window->cmdBrowse[1],
                 window->cmdBrowsePer, window->txtNetPath, window->txtMapPath, window->txtTable, window->optLocal,
                 window->optNetwork, window->lblDataInUse}) {
            const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
            QVERIFY2(control->isVisible() && window->rect().contains(place), qPrintable(control->objectName()));
            QVERIFY2(control->width() >= control->minimumSizeHint().width() ||
                         control == static_cast<QWidget*>(window->lblDataInUse),
                     qPrintable(control->objectName()));
        }
        // The note is wrapped into the window and shows every line.
        WrappedNote* note = window->lblDataInUse;
        QVERIFY2(note->height() >= note->heightForWidth(note->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(note->height()).arg(note->heightForWidth(note->width()))));
        // The long note of copied or moved settings takes lines of its own.
        QVERIFY2(!longNote || note->heightForWidth(note->width()) > 2 * note->fontMetrics().height(),
                 qPrintable(QStringLiteral("%1 for %2: %3")
                                .arg(note->heightForWidth(note->width()))
                                .arg(note->width())
                                .arg(note->text())));
        if (const QString look = qEnvironmentVariable("KEYLOOM_LOOK"); !look.isEmpty())
            window->grab().save(QDir(look).filePath(
                QStringLiteral("%1-%2.png").arg(picture).arg(window->screen()->availableGeometry().width())));
    }

private slots:
    void initTestCase() {
        RegisterStartupWindows();
        RegisterChooserWindows();
        for (const char* name : {"frmLogon", "frmFirst", "frmMain"})
            registry().registerWindow(QString::fromLatin1(name), [] { return new QWidget; });
        frmStart::setFrameInterval(0);
    }

    void cleanup() {
        registry().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Shared().reset();
        Paths::resetProgramFolder();
    }

    void fitsTheScreenWithLongPaths_data() {
        QTest::addColumn<bool>("moved"); // the start-up's only window, the original gone; else from the main page
        QTest::newRow("copied program folder") << false;
        QTest::newRow("moved program folder, the start-up's only window") << true;
    }
    void fitsTheScreenWithLongPaths() {
        QFETCH(bool, moved);
        QTemporaryDir root;
        const QString base = QDir(root.path()).filePath(Installations);
        const QString folder = QDir(base).filePath(QStringLiteral("Keyloom II program folder, copy 2"));
        const QString original = QDir(base).filePath(QStringLiteral("Keyloom II program folder, original"));
        QVERIFY2(folder.size() >= 80, qPrintable(folder));
        QVERIFY(makeInstallation(folder));
        QVERIFY(copySettingsFrom(folder, original));
        if (!moved)
            QVERIFY(makeInstallation(original));

        ScriptedMessages messages;
        Paths::setProgramFolder(folder);
        Shared().reset();
        registry().show(QStringLiteral("frmStart"));
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isLoaded(QStringLiteral("frmStart")), 10000);
        frmNetwork* window = moved ? registry().window<frmNetwork>(QStringLiteral("frmNetwork"))
                                   : registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(window && window->isVisible());
        QVERIFY(window->lblDataInUse->isVisible());
        const QString note = window->lblDataInUse->text();
        QCOMPARE(note.count(native(original)), 1);
        QVERIFY2(!note.contains(native(folder)), qPrintable(note));
        checkWhole(window, moved ? QStringLiteral("frmNetwork-moved") : QStringLiteral("frmNetwork-copied"));

        // At its smallest, everything is still in the window and the note whole.
        window->resize(window->minimumSize());
        QCoreApplication::processEvents();
        checkWhole(window,
                   moved ? QStringLiteral("frmNetwork-moved-smallest") : QStringLiteral("frmNetwork-copied-smallest"));

        // Local: the note never advises going back to the original's maps (the copy has its own); the window still
        // shows it whole.
        QTest::mouseClick(window->optLocal, Qt::LeftButton);
        QVERIFY2(!window->lblDataInUse->text().contains(QStringLiteral("choose that folder again")),
                 qPrintable(window->lblDataInUse->text()));
        checkWhole(window, moved ? QStringLiteral("frmNetwork-moved-local") : QStringLiteral("frmNetwork-copied-local"),
                   false);
        // ... and Save: the note says what the settings now use.
        messages.clearShown();
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("The settings are saved. They take effect the next time Keyloom II "
                                            "starts.")});
        QVERIFY2(!window->lblDataInUse->text().contains(QStringLiteral("click Local")),
                 qPrintable(window->lblDataInUse->text()));
        window->adjustSize();
        QCoreApplication::processEvents();
        checkWhole(window, moved ? QStringLiteral("frmNetwork-moved-saved") : QStringLiteral("frmNetwork-copied-saved"),
                   false);
    }
};

QTEST_MAIN(TestDataLocationWindowSize)
#include "tst_datalocationwindowsize.moc"
