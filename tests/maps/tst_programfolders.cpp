#include "SuppliedData.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "fixtures/OpenedInstallation.h"
#include "maps/MapRecords.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/ScriptedMessages.h"
#include "platform/WindowRegistry.h"
#include "shell/ChooserWindows.h"
#include "shell/DataFiles.h"
#include "shell/StartupWindows.h"
#include "shell/frmNetwork.h"
#include "shell/frmOpenFile.h"
#include "shell/frmStart.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int System = 3;
constexpr double Door = 30001;
const QString Saved = QStringLiteral("The settings are saved. They take effect the next time Keyloom II starts.");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// What a locksmith's installation holds after some use: key system 3 with door 101 placed on the map "Hall", whose
// picture lies in the program folder. Its settings are those start-up stores on the first start: the key-system file
// and the map folder of that folder, called Local.
bool makeInstallation(const QString& folder, QString* error) {
    const SuppliedData::Outcome made = SuppliedData::createMissing(folder, QStringLiteral("lanterns"));
    if (!made.error.isEmpty()) {
        *error = made.error;
        return false;
    }
    Paths::setProgramFolder(folder);
    Shared().reset();
    if (!OpenDataFiles(error))
        return false;
    Shared().reset();
    auto keySystems = Database::open(QDir(folder).filePath(QStringLiteral("KeySystem.cy2")));
    auto maps = Database::open(QDir(folder).filePath(QStringLiteral("MapSystem.mcy")));
    const QString picture = QDir(folder).filePath(QStringLiteral("cy2map00001.bmp"));
    const bool ok =
        keySystems && maps &&
        keySystems->exec(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES ('Harbour Locks')")) &&
        keySystems->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (?, 'Main Campus')"),
                         {System}) &&
        maps->exec(QStringLiteral("INSERT INTO Map (MapName, MapPath, SystemNumber) VALUES (?, ?, ?)"),
                   {MapText::StoredName(QStringLiteral("Hall"), System), picture, System}) &&
        keySystems->exec(
            QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, CutsLabel, Coordx, CoordY, "
                           "LinkMapID) VALUES (?, ?, '101', 'AA1         ', 120, 80, ?)"),
            {System, Door, maps->scalar(QStringLiteral("SELECT max(MapID) FROM Map"))});
    if (!ok)
        *error = QStringLiteral("the installation's rows could not be stored");
    return ok;
}

// An installation's files as a reader finds them: the map names of system 3 and the map its door 101 is placed on.
struct Files {
    QStringList maps;
    int doorMap = -1;
    int hall = 0;
};

Files read(const QString& folder) {
    Files files;
    auto keySystems = Database::open(QDir(folder).filePath(QStringLiteral("KeySystem.cy2")));
    auto maps = Database::open(QDir(folder).filePath(QStringLiteral("MapSystem.mcy")));
    if (!keySystems || !maps)
        return files;
    QSqlQuery rows =
        maps->select(QStringLiteral("SELECT MapName, MapID FROM Map WHERE SystemNumber = ? ORDER BY MapID"), {System});
    while (rows.next()) {
        files.maps << MapText::ShownName(rows.value(0).toString()).trimmed();
        if (files.maps.last() == QLatin1String("Hall"))
            files.hall = rows.value(1).toInt();
    }
    files.doorMap = keySystems->scalar(QStringLiteral("SELECT LinkMapID FROM Doors WHERE DoorID = ?"), {Door}).toInt();
    return files;
}

bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

} // namespace

// A program folder copied with its settings (a backup started, a second installation made by copying), and one moved
// elsewhere: their settings still name the files of the folder they came from. Network Settings says whose files are
// in use, or that they are missing, and Local with Save points the folder at its own key-system file and map folder,
// so that maps deleted and made there afterwards change that folder's files only, never the original installation's.
class TestProgramFolders : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }

    // Starts the program in the folder and waits until the start-up window has handed over or the start has ended.
    void start(const QString& folder) {
        Paths::setProgramFolder(folder);
        Shared().reset();
        registry().show(QStringLiteral("frmStart"));
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isLoaded(QStringLiteral("frmStart")), 10000);
    }

    void closeProgram() {
        registry().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Shared().reset();
    }

    static void click(QWidget* control) {
        QVERIFY(control);
        QTest::mouseClick(control, Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        RegisterStartupWindows();
        RegisterChooserWindows();
        // The windows the start and the chooser hand over to stand in as plain windows.
        for (const char* name : {"frmLogon", "frmFirst", "frmMain", "frmCreateFile"})
            registry().registerWindow(QString::fromLatin1(name), [] { return new QWidget; });
        frmStart::setFrameInterval(0);
    }

    void cleanup() {
        closeProgram();
        Paths::resetProgramFolder();
    }

    void programFolderUsesItsOwnFiles_data() {
        QTest::addColumn<bool>("moved"); // else copied beside the original
        QTest::newRow("copied program folder") << false;
        QTest::newRow("moved program folder") << true;
    }
    void programFolderUsesItsOwnFiles() {
        QFETCH(bool, moved);
        QTemporaryDir root;
        const QString original = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        QString error;
        QVERIFY2(makeInstallation(original, &error), qPrintable(error));
        const Files originalBefore = read(original);
        QCOMPARE(originalBefore.maps, QStringList{QStringLiteral("Hall")});
        QCOMPARE(originalBefore.doorMap, originalBefore.hall);

        const QString folder = QDir(root.path()).filePath(moved ? QStringLiteral("Moved") : QStringLiteral("Copy"));
        if (moved)
            QVERIFY(QDir().rename(original, folder));
        else
            QVERIFY(copyFolder(original, folder));
        const QString ownFile = QDir(folder).filePath(QStringLiteral("KeySystem.cy2"));
        const QString originalFile = QDir(original).filePath(QStringLiteral("KeySystem.cy2"));

        ScriptedMessages messages;
        start(folder);
        frmNetwork* settings = nullptr;
        if (moved) {
            // Start-up says the data is missing and offers this folder's own; the data-location window follows.
            QCOMPARE(messages.texts().size(), 1);
            const QString said = messages.texts().first();
            QVERIFY2(said.startsWith(QStringLiteral("The data file %1 was not found.").arg(native(originalFile))),
                     qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("may have been moved")) && said.contains(native(ownFile)),
                     qPrintable(said));
            QVERIFY2(!said.contains(QStringLiteral("copied")), qPrintable(said));
            settings = registry().window<frmNetwork>(QStringLiteral("frmNetwork"));
        } else {
            // The copy starts on the original's files; Network Settings is opened from the main page.
            QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
            QCOMPARE(Shared().KeySystemPath, originalFile);
            settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        }
        QVERIFY(settings && settings->isVisible());
        QVERIFY(settings->optNetwork->isChecked());
        QVERIFY(settings->lblDataInUse->isVisible());
        const QString note = settings->lblDataInUse->text();
        QVERIFY2(note.contains(native(originalFile)) && note.contains(native(ownFile)), qPrintable(note));
        if (moved) {
            QVERIFY2(note.contains(QStringLiteral("was not found")) && !note.contains(QStringLiteral("copied")),
                     qPrintable(note));
        } else {
            // The maps in use are named as the original's too.
            QVERIFY2(note.contains(QStringLiteral("copied from another program folder")) &&
                         note.contains(QStringLiteral("map folder %1.").arg(native(original))),
                     qPrintable(note));
        }

        if (const QString look = qEnvironmentVariable("KEYLOOM_LOOK"); !look.isEmpty())
            settings->grab().save(QDir(look).filePath(moved ? "frmNetwork-moved.png" : "frmNetwork-copied.png"));

        // Local is this folder's key-system file and map folder; Save stores both without asking for any folder.
        click(settings->optLocal);
        QCOMPARE(settings->txtNetPath->text(), ownFile);
        QCOMPARE(settings->txtMapPath->text(), native(folder));
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        QVERIFY(!QFileInfo::exists(original) || !moved);
        click(settings->cmdExit);
        closeProgram();

        // Started again, the folder uses its own files: no message, its own maps.
        start(folder);
        QVERIFY2(messages.texts() == QStringList{Saved}, qPrintable(messages.texts().join('|')));
        QCOMPARE(Shared().KeySystemPath, ownFile);
        QCOMPARE(QDir::cleanPath(Shared().MapFolder), QDir::cleanPath(folder));
        OpenedInstallation::grantAllRights();
        auto* chooser = registry().show<frmOpenFile>(QStringLiteral("frmOpenFile"));
        QVERIFY(chooser);
        QCOMPARE(chooser->lstSystemFiles->count(), 1);
        QTest::keyClick(chooser->lstSystemFiles, Qt::Key_Return);
        QCOMPARE(Shared().CurrentSystemID, System);
        QVERIFY(Shared().MapDB);
        QCOMPARE(Shared().MapDB->path(), QDir(folder).filePath(QStringLiteral("MapSystem.mcy")));

        // The locksmith deletes the map Hall and makes the map Annex, as the map window does.
        SharedState& s = Shared();
        QVERIFY(s.MapRS.open(*s.MapDB, MapTable::Table, QStringLiteral("SystemNumber = ?"), {System}));
        QVERIFY(s.DoorsRS.open(*s.KeySystemDB, DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {System}));
        const Files ownBefore = read(folder);
        QVERIFY(ownBefore.hall > 0);
        QVERIFY2(MapRecords::Delete(*s.MapDB, s.MapRS, s.KeySystemDB.get(), s.DoorsRS, ownBefore.hall, &error),
                 qPrintable(error));
        MapRecords::NewMap annex;
        annex.storedName = MapText::StoredName(QStringLiteral("Annex"), System);
        annex.path = QDir(folder).filePath(QStringLiteral("cy2map00002.bmp"));
        annex.systemNumber = System;
        QVERIFY2(MapRecords::Add(*s.MapDB, s.MapRS, *s.KeySystemDB, annex, &error) > 0, qPrintable(error));
        closeProgram();

        if (moved) {
            // Nothing was made where the folder was.
            QVERIFY(!QFileInfo::exists(original));
        } else {
            // The original installation keeps its map, its door placed on it, and no map of the copy.
            const Files originalAfter = read(original);
            QCOMPARE(originalAfter.maps, originalBefore.maps);
            QCOMPARE(originalAfter.hall, originalBefore.hall);
            QCOMPARE(originalAfter.doorMap, originalBefore.hall);
        }
        const Files own = read(folder);
        QCOMPARE(own.maps, QStringList{QStringLiteral("Annex")});
        QCOMPARE(own.doorMap, 0);
    }
};

QTEST_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
