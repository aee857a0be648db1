#include "SuppliedData.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/RealDialogAnswers.h"
#include "fixtures/WindowDriving.h"
#include "maps/MapRecords.h"
#include "maps/MapText.h"
#include "maps/MapWindows.h"
#include "maps/frmMap.h"
#include "maps/frmMapFiles.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/ScriptedMessages.h"
#include "platform/WindowRegistry.h"
#include "shell/ChooserWindows.h"
#include "shell/DataFiles.h"
#include "shell/StartupWindows.h"
#include "shell/TickSource.h"
#include "shell/WrappedNote.h"
#include "shell/frmNetwork.h"
#include "shell/frmOpenFile.h"
#include "shell/frmStart.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

namespace {

constexpr int System = 3;
constexpr double Door = 30001;
const QString Saved = QStringLiteral("The settings are saved. They take effect the next time Keyloom II starts.");
const QString ChooseFirst = QStringLiteral("Choose Local to use this program folder's own files, or Network to go on "
                                           "using the key-system file shown; then Save.");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// What a locksmith's installation holds after some use: key system 3 with door 101 placed on the map "Hall", whose
// white picture lies in the map folder. Its settings are those start-up stores on the first start (the key-system file
// of the folder, called Local) with the map folder `mapSubfolder` of the program folder: the program folder itself, or
// the folder "Maps" that the folder chooser's New proposes, MapSystem.mcy copied there as Network Settings asks.
bool makeInstallation(const QString& folder, QString* error, const QString& mapSubfolder = {}) {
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
    const QString mapFolder = mapSubfolder.isEmpty() ? folder : QDir(folder).filePath(mapSubfolder);
    if (!mapSubfolder.isEmpty()) {
        auto settings = Database::open(QDir(folder).filePath(QStringLiteral("Sysinfo.cyx")));
        if (!QDir().mkpath(mapFolder) ||
            !QFile::copy(QDir(folder).filePath(QStringLiteral("MapSystem.mcy")),
                         QDir(mapFolder).filePath(QStringLiteral("MapSystem.mcy"))) ||
            !settings ||
            !settings->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = (SELECT max(rowid) "
                                           "FROM SystemInfo)"),
                            {mapFolder})) {
            *error = QStringLiteral("the map folder %1 could not be made").arg(mapFolder);
            return false;
        }
    }
    auto keySystems = Database::open(QDir(folder).filePath(QStringLiteral("KeySystem.cy2")));
    auto maps = Database::open(QDir(mapFolder).filePath(QStringLiteral("MapSystem.mcy")));
    const QString picture = QDir(mapFolder).filePath(QStringLiteral("cy2map00001.bmp"));
    QImage white(500, 400, QImage::Format_RGB32);
    white.fill(Qt::white);
    const bool ok =
        white.save(picture, "BMP") && keySystems && maps &&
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

// An installation made in a temporary folder, KeyloomII, and the place beside it where a copy goes, Copy.
struct InstallationAndCopy {
    QTemporaryDir root;
    QString original = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
    QString copy = QDir(root.path()).filePath(QStringLiteral("Copy"));
    QString error;
    bool made = makeInstallation(original, &error);
};

// An installation's files as a reader finds them: the map names of system 3 and the map its door 101 is placed on.
struct Files {
    QStringList maps;
    int doorMap = -1;
    int hall = 0;
};

Files read(const QString& folder, const QString& mapSubfolder = {}) {
    Files files;
    auto keySystems = Database::open(QDir(folder).filePath(QStringLiteral("KeySystem.cy2")));
    auto maps = Database::open(QDir(QDir(folder).filePath(mapSubfolder)).filePath(QStringLiteral("MapSystem.mcy")));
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

// Every field of every settings row, in stored order.
QList<QVariantList> settingsRows(const QString& folder) {
    QList<QVariantList> rows;
    auto settings = Database::open(QDir(folder).filePath(QStringLiteral("Sysinfo.cyx")));
    if (!settings)
        return rows;
    QSqlQuery query = settings->select(QStringLiteral("SELECT * FROM SystemInfo ORDER BY rowid"));
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

// The program folder with everything in it, its folders too.
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    QDirIterator files(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (files.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QRgb colourOf(const QString& picture) {
    return QImage(picture).pixel(10, 10);
}

// A picture of one colour, 500 x 400, as the paint program leaves it.
bool paint(const QString& path, Qt::GlobalColor colour) {
    QImage picture(500, 400, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path, "BMP");
}

// The paint program of the folder's settings: a stand-in that only records that it was started.
void standInPaintProgram(const QString& folder) {
    const QString script = QDir(folder).filePath(QStringLiteral("paint-stand-in"));
    QFile file(script);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
    }
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    QSettings(QDir(folder).filePath(QStringLiteral("Keyloom II.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Tools/PaintProgram"), script);
}

int occurrences(const QString& text, const QString& part) {
    return text.count(part);
}

// Key system 3 of the installation keeps its maps in `site`, a copy of the map file `from` whose maps are renamed
// "Wing", chosen for it under Map Files (stored by its full path).
bool chooseSiteMapFile(const QString& installation, const QString& from, const QString& site) {
    if (!QFile::copy(from, site))
        return false;
    auto maps = Database::open(site);
    auto keySystems = Database::open(QDir(installation).filePath(QStringLiteral("KeySystem.cy2")));
    return maps && keySystems &&
           maps->exec(QStringLiteral("UPDATE Map SET MapName = ?"),
                      {MapText::StoredName(QStringLiteral("Wing"), System)}) &&
           keySystems->exec(QStringLiteral("UPDATE KeySystem SET MapFile = ? WHERE SystemID = ?"), {site, System});
}

// The number of maps of system 3 in a map file (-1: it cannot be opened).
int mapsIn(const QString& file) {
    auto maps = Database::open(file);
    return maps ? maps->scalar(QStringLiteral("SELECT count(*) FROM Map WHERE SystemNumber = ?"), {System}).toInt()
                : -1;
}

} // namespace

// A program folder copied with its settings (a backup started, a second installation made by copying), and one moved
// elsewhere: their settings still name the files of the folder they came from. Start-up tells whoever starts a copy
// whose data it uses; Network Settings shows the settings as stored and says whose files are in use, or that they are
// missing; Local with Save points the folder at its own key-system file, map folder and map pictures, so that maps
// shown, edited, made and deleted there afterwards are that folder's only, never the original installation's.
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

    // Started in the folder, the operator opens key system 3 in the chooser, as after logon.
    void openSystem(const QString& folder) {
        start(folder);
        OpenedInstallation::grantAllRights();
        auto* chooser = registry().show<frmOpenFile>(QStringLiteral("frmOpenFile"));
        QVERIFY(chooser);
        QCOMPARE(chooser->lstSystemFiles->count(), 1);
        QTest::keyClick(chooser->lstSystemFiles, Qt::Key_Return);
        QCOMPARE(Shared().CurrentSystemID, System);
        QVERIFY(Shared().MapDB);
    }

    // The door window hands door 101 to the map window, as Attach Map / View Map does.
    frmMap* showDoorOnMap() {
        SharedState& s = Shared();
        if (!s.MapRS.open(*s.MapDB, MapTable::Table, QStringLiteral("SystemNumber = ?"), {System}) ||
            !s.DoorsRS.open(*s.KeySystemDB, DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {System}))
            return nullptr;
        s.CurrentDoorID = Door;
        s.CurrentMapID =
            s.KeySystemDB->scalar(QStringLiteral("SELECT LinkMapID FROM Doors WHERE DoorID = ?"), {Door}).toDouble();
        s.MapDoorLabel = QStringLiteral("101");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        return registry().show<frmMap>(QStringLiteral("frmMap"));
    }

    // Network Settings in the folder: Local and Save, as the note asks.
    void localAndSave(frmNetwork* settings, ScriptedMessages& messages) {
        QVERIFY(settings && settings->isVisible());
        click(settings->optLocal);
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        click(settings->cmdExit);
    }

    // Started in the folder, the operator deletes key system 3 in File - Open, answering Yes, and the program is
    // closed.
    void deleteTheSystem(const QString& folder, ScriptedMessages& messages) {
        start(folder);
        OpenedInstallation::grantAllRights();
        auto* chooser = registry().show<frmOpenFile>(QStringLiteral("frmOpenFile"));
        QVERIFY(chooser);
        QListWidget* systems = chooser->lstSystemFiles;
        QTest::mouseClick(systems->viewport(), Qt::LeftButton, {}, systems->visualItemRect(systems->item(0)).center());
        QVERIFY(systems->currentItem());
        messages.clearShown();
        messages.answer(Messages::Answer::Yes);
        click(chooser->cmdDelete);
        QCOMPARE(messages.texts().size(), 1);
        closeProgram();
    }

    // Started in the folder, the operator chooses Local and Save in Network Settings, and the program is closed.
    void useLocal(const QString& folder, ScriptedMessages& messages) {
        start(folder);
        localAndSave(registry().show<frmNetwork>(QStringLiteral("frmNetwork")), messages);
        closeProgram();
    }

    // Started in the folder, the operator chooses Network in Network Settings with the key-system file and the map
    // folder typed in, Saves and the program is closed.
    void useNetwork(const QString& folder, const QString& dataFile, const QString& mapFolder,
                    ScriptedMessages& messages) {
        start(folder);
        auto* settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(settings && settings->isVisible());
        click(settings->optNetwork);
        for (const auto& [box, text] :
             {std::pair{settings->txtNetPath, dataFile}, std::pair{settings->txtMapPath, mapFolder}}) {
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, native(text));
        }
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        click(settings->cmdExit);
        closeProgram();
    }

    // An installation in KeyloomII whose map folder, "Site maps" beside it, is kept outside the program folder on
    // purpose (its map file holds the map Hall of system 3), copied with everything (cp -a) to Copy; the copy then
    // chose Local and Save, and the original is one of its former program folders.
    struct OutsideMapsAndCopy {
        QTemporaryDir root;
        QString original = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        QString copy = QDir(root.path()).filePath(QStringLiteral("Copy"));
        QString maps = QDir(root.path()).filePath(QStringLiteral("Site maps"));
    };
    void makeOutsideMapsAndCopy(OutsideMapsAndCopy& made, bool outside = true) {
        QString error;
        QVERIFY2(makeInstallation(made.original, &error), qPrintable(error));
        if (!outside) {
            // The original keeps its maps in its program folder.
            made.maps = made.original;
            QVERIFY(copyFolder(made.original, made.copy));
            return;
        }
        QVERIFY(QDir().mkpath(made.maps));
        QVERIFY(QFile::copy(QDir(made.original).filePath(QStringLiteral("MapSystem.mcy")),
                            QDir(made.maps).filePath(QStringLiteral("MapSystem.mcy"))));
        {
            auto stored = Database::open(QDir(made.original).filePath(QStringLiteral("Sysinfo.cyx")));
            QVERIFY(stored && stored->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = "
                                                          "(SELECT max(rowid) FROM SystemInfo)"),
                                           {made.maps}));
        }
        QVERIFY(copyFolder(made.original, made.copy));
    }

    // The note Network Settings gives of a map folder another installation keeps its own key systems' maps in.
    static QString sharedMapsNote(const QString& maps, const QString& installation) {
        return QStringLiteral("The map folder %1 is also the map folder of the installation in %2, which keeps its key "
                              "systems in a key-system file of its own: the maps of both are kept in one map file, "
                              "told apart only by system number. A map made here shows in that installation's lists, "
                              "and a key system deleted here would take that installation's maps of its number. To "
                              "keep the maps apart, choose a map folder of this installation's own (Local uses this "
                              "program folder's), then Save.")
            .arg(native(maps), native(installation));
    }

private slots:
    void initTestCase() {
        TickSource::setFactory([](QObject* parent) { return new ManualTickSource(parent); });
        RegisterStartupWindows();
        RegisterChooserWindows();
        RegisterMapWindows();
        // The windows the start and the chooser hand over to stand in as plain windows.
        for (const char* name : {"frmLogon", "frmFirst", "frmMain", "frmCreateFile", "frmDoors"})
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
        QCOMPARE(messages.texts().size(), 1);
        const QString said = messages.texts().first();
        if (moved) {
            // Start-up says the data is missing and offers this folder's own; the data-location window follows.
            QVERIFY2(said.startsWith(QStringLiteral("The data file %1 was not found.").arg(native(originalFile))),
                     qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("may have been moved")) && said.contains(native(ownFile)),
                     qPrintable(said));
            QVERIFY2(!said.contains(QStringLiteral("copied")), qPrintable(said));
            settings = registry().window<frmNetwork>(QStringLiteral("frmNetwork"));
        } else {
            // The copy starts on the original's files, and whoever starts it is told so once, with who may change it.
            QVERIFY2(said.contains(QStringLiteral("copied from another program folder")) &&
                         said.contains(QStringLiteral("the maps in the folder %1,").arg(native(original))) &&
                         said.contains(QStringLiteral("Only a program user with the rights to create key systems "
                                                      "and to set program user permissions")),
                     qPrintable(said));
            QCOMPARE(occurrences(said, native(original)), 1);
            QCOMPARE(Shared().KeySystemPath, originalFile);
            QVERIFY(registry().isLoaded(QStringLiteral("frmLogon")));
            settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        }
        // The settings show as stored, with the file they name, and Local or Network still to choose: the note asks
        // for the click, and Save without it stores nothing and asks again.
        QVERIFY(settings && settings->isVisible());
        QVERIFY(!settings->optLocal->isChecked());
        QVERIFY(!settings->optNetwork->isChecked());
        QCOMPARE(settings->txtNetPath->text(), originalFile);
        QVERIFY(settings->lblDataInUse->isVisible());
        const QString note = settings->lblDataInUse->text();
        QCOMPARE(occurrences(note, native(original)), 1);
        QVERIFY2(note.contains(QStringLiteral("click Local, then Save")), qPrintable(note));
        if (moved) {
            QVERIFY2(note.contains(QStringLiteral("was not found")) && !note.contains(QStringLiteral("copied")),
                     qPrintable(note));
        } else {
            // The maps in use are named as the original's too.
            QVERIFY2(note.contains(QStringLiteral("copied from another program folder")) &&
                         note.contains(QStringLiteral("maps in the folder %1,").arg(native(original))),
                     qPrintable(note));
        }

        if (const QString look = qEnvironmentVariable("KEYLOOM_LOOK"); !look.isEmpty())
            settings->grab().save(QDir(look).filePath(moved ? "frmNetwork-moved.png" : "frmNetwork-copied.png"));
        const QList<QVariantList> storedBefore = settingsRows(folder);
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{ChooseFirst});
        QCOMPARE(settingsRows(folder), storedBefore);

        // Local is this folder's key-system file and map folder; Save stores both without asking for any folder, and
        // the note then says what the settings use.
        click(settings->optLocal);
        QCOMPARE(settings->txtNetPath->text(), ownFile);
        QCOMPARE(settings->txtMapPath->text(), native(folder));
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        QCOMPARE(settings->lblDataInUse->text(),
                 QStringLiteral("Saved: from the next start Keyloom II uses this program folder's own key-system file "
                                "and maps."));
        QVERIFY(settings->lblDataInUse->isVisible());
        QVERIFY(!QFileInfo::exists(original) || !moved);
        click(settings->cmdExit);
        closeProgram();

        // Started again, the folder uses its own files: no message, its own maps.
        messages.clearShown();
        openSystem(folder);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(Shared().KeySystemPath, ownFile);
        QCOMPARE(QDir::cleanPath(Shared().MapFolder), QDir::cleanPath(folder));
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

    // After Local and Save in a copy, the map rows still hold the original's picture paths: the door's map shows the
    // copy's own picture, Edit This Map and Commit Changes write the copy's picture, and a new map's picture is made
    // in the copy. The original's pictures keep their bytes.
    void copiedMapsShowAndEditTheCopysPictures() {
        InstallationAndCopy made;
        QVERIFY2(made.made, qPrintable(made.error));
        const QString& original = made.original;
        const QString& folder = made.copy;
        QVERIFY(copyFolder(original, folder));
        const QString originalPicture = QDir(original).filePath(QStringLiteral("cy2map00001.bmp"));
        const QString ownPicture = QDir(folder).filePath(QStringLiteral("cy2map00001.bmp"));
        // The copy's plan was redrawn since: grey, where the original's is white.
        QVERIFY(paint(ownPicture, Qt::gray));
        const QByteArray originalBytes = bytesOf(originalPicture);
        standInPaintProgram(folder);

        ScriptedMessages messages;
        useLocal(folder, messages);
        openSystem(folder);
        messages.clearShown();

        frmMap* map = showDoorOnMap();
        QVERIFY(map);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(map->txtMapPath->text(), native(ownPicture));
        QCOMPARE(map->ViewPicture().pixel(10, 10), QColor(Qt::gray).rgb());

        // Edit This Map, the paint program's change saved in the work copy, Commit Changes.
        QTest::mouseClick(map->cmdEditinPaint, Qt::LeftButton);
        QVERIFY2(map->cmdCommit->isEnabled(), qPrintable(messages.texts().join('|')));
        const QString workCopy = QDir(folder).filePath(QStringLiteral("EditMapKeyloomII.bmp"));
        QCOMPARE(colourOf(workCopy), QColor(Qt::gray).rgb());
        QVERIFY(paint(workCopy, Qt::black));
        QTest::mouseClick(map->cmdCommit, Qt::LeftButton);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(colourOf(ownPicture), QColor(Qt::black).rgb());
        QCOMPARE(map->ViewPicture().pixel(10, 10), QColor(Qt::black).rgb());
        QCOMPARE(bytesOf(originalPicture), originalBytes);

        // A new small map is made in the copy's map folder.
        messages.text(QStringLiteral("Annex"));
        QTest::mouseClick(map->cmdLoadMap, Qt::LeftButton);
        QTest::mouseClick(map->optMapType[0], Qt::LeftButton);
        QTest::mouseClick(map->Command2, Qt::LeftButton);
        QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("cy2map00002.bmp"))).isFile());
        QCOMPARE(map->txtMapPath->text(), native(QDir(folder).filePath(QStringLiteral("cy2map00002.bmp"))));
        closeProgram();

        QVERIFY(!QFileInfo::exists(QDir(original).filePath(QStringLiteral("cy2map00002.bmp"))));
        QVERIFY(!QFileInfo::exists(QDir(original).filePath(QStringLiteral("EditMapKeyloomII.bmp"))));
        QCOMPARE(bytesOf(originalPicture), originalBytes);
        QCOMPARE(read(original).maps, QStringList{QStringLiteral("Hall")});
        QCOMPARE(read(folder).maps, QStringList({QStringLiteral("Hall"), QStringLiteral("Annex")}));
    }

    // The map folder "Maps" inside the program folder, with its map file and pictures, stays inside the copied or
    // moved folder after Local: the door's map shows, and the list of maps holds it.
    void mapFolderInsideTheProgramFolderStaysInside_data() {
        QTest::addColumn<bool>("moved");
        QTest::newRow("copied program folder") << false;
        QTest::newRow("moved program folder") << true;
    }
    void mapFolderInsideTheProgramFolderStaysInside() {
        QFETCH(bool, moved);
        QTemporaryDir root;
        const QString original = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        const QString maps = QStringLiteral("Maps");
        QString error;
        QVERIFY2(makeInstallation(original, &error, maps), qPrintable(error));
        const QString folder = QDir(root.path()).filePath(moved ? QStringLiteral("Moved") : QStringLiteral("Copy"));
        if (moved)
            QVERIFY(QDir().rename(original, folder));
        else
            QVERIFY(copyFolder(original, folder));
        const QString ownMaps = QDir(folder).filePath(maps);

        ScriptedMessages messages;
        start(folder);
        auto* settings = moved ? registry().window<frmNetwork>(QStringLiteral("frmNetwork"))
                               : registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(settings);
        click(settings->optLocal);
        QCOMPARE(settings->txtMapPath->text(), native(ownMaps));
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        QCOMPARE(settings->lblDataInUse->text(),
                 QStringLiteral("Saved: from the next start Keyloom II uses this program folder's own key-system file "
                                "and its map folder Maps."));
        closeProgram();

        messages.clearShown();
        openSystem(folder);
        QCOMPARE(Shared().MapDB->path(), QDir(ownMaps).filePath(QStringLiteral("MapSystem.mcy")));
        frmMap* map = showDoorOnMap();
        QVERIFY(map);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(map->txtMapPath->text(), native(QDir(ownMaps).filePath(QStringLiteral("cy2map00001.bmp"))));
        QCOMPARE(map->ViewPicture().size(), QSize(500, 400));
        QCOMPARE(map->lstAllMaps->count(), 1);
        QCOMPARE(map->lstAllMaps->item(0)->text().trimmed(), QStringLiteral("Hall"));
        closeProgram();
        QCOMPARE(read(folder, maps).doorMap, read(folder, maps).hall);
    }

    // Local with the map folder kept outside the program folder: the note shows, and the window shows Local as stored.
    // Save with nothing changed stores nothing; a copy of that folder is then told at start-up that it uses the first
    // folder's data, and its window says so.
    void saveWithNothingChangedStoresNothing() {
        QTemporaryDir root;
        const QString first = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        const QString outside = QDir(root.path()).filePath(QStringLiteral("Site maps"));
        QString error;
        QVERIFY2(makeInstallation(first, &error), qPrintable(error));
        QVERIFY(QDir().mkpath(outside));
        {
            auto stored = Database::open(QDir(first).filePath(QStringLiteral("Sysinfo.cyx")));
            QVERIFY(stored && stored->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = "
                                                          "(SELECT max(rowid) FROM SystemInfo)"),
                                           {outside}));
        }
        const QList<QVariantList> before = settingsRows(first);

        ScriptedMessages messages;
        start(first);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        auto* settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(settings);
        QVERIFY(settings->optLocal->isChecked());
        QVERIFY(!settings->optNetwork->isChecked());
        QVERIFY(settings->lblDataInUse->isVisible());
        QCOMPARE(occurrences(settings->lblDataInUse->text(), native(outside)), 1);
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Nothing was changed: the settings stay as they are.")});
        click(settings->cmdExit);
        closeProgram();
        QCOMPARE(settingsRows(first), before);

        // A copy of the folder: whoever starts it is told that it uses the first folder's key-system file.
        const QString copy = QDir(root.path()).filePath(QStringLiteral("Copy"));
        QVERIFY(copyFolder(first, copy));
        messages.clearShown();
        start(copy);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().first().contains(native(QDir(first).filePath(QStringLiteral("KeySystem.cy2")))),
                 qPrintable(messages.texts().first()));
        QCOMPARE(Shared().KeySystemPath, QDir(first).filePath(QStringLiteral("KeySystem.cy2")));
        settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(settings && settings->lblDataInUse->isVisible());
        QVERIFY2(settings->lblDataInUse->text().contains(QStringLiteral("copied from another program folder")),
                 qPrintable(settings->lblDataInUse->text()));
    }

    // A copy without the picture of a map (copied in part): the door's map still shows the original's picture, but
    // Edit This Map says why it cannot edit it and where a copy of it would be edited; nothing is written into the
    // original's folder.
    void pictureTheCopyLacksIsShownButNeverEdited() {
        InstallationAndCopy made;
        QVERIFY2(made.made, qPrintable(made.error));
        const QString& original = made.original;
        const QString& folder = made.copy;
        QVERIFY(copyFolder(original, folder));
        const QString originalPicture = QDir(original).filePath(QStringLiteral("cy2map00001.bmp"));
        const QString ownPicture = QDir(folder).filePath(QStringLiteral("cy2map00001.bmp"));
        QVERIFY(QFile::remove(ownPicture));
        const QByteArray originalBytes = bytesOf(originalPicture);
        standInPaintProgram(folder);

        ScriptedMessages messages;
        useLocal(folder, messages);
        openSystem(folder);
        messages.clearShown();
        frmMap* map = showDoorOnMap();
        QVERIFY(map);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(map->txtMapPath->text(), native(originalPicture));
        QCOMPARE(map->ViewPicture().pixel(10, 10), QColor(Qt::white).rgb());

        QTest::mouseClick(map->cmdEditinPaint, Qt::LeftButton);
        QCOMPARE(messages.texts().size(), 1);
        const QString said = messages.texts().first();
        QVERIFY2(said.startsWith(QStringLiteral("The map cannot be edited.")), qPrintable(said));
        QVERIFY2(said.contains(native(original)) && said.contains(native(ownPicture)), qPrintable(said));
        QVERIFY(!map->cmdCommit->isEnabled());
        closeProgram();
        QVERIFY(!QFileInfo::exists(QDir(original).filePath(QStringLiteral("EditMapKeyloomII.bmp"))));
        QCOMPARE(bytesOf(originalPicture), originalBytes);
    }

    // A map folder of its own, outside any program folder, whose map file is chosen for system 3 under Map Files and
    // whose picture has the same name as one in the program folder: the installation uses that file and that picture as
    // chosen, says nothing, and edits the picture where it is.
    void aMapFolderOutsideAnyInstallationIsUsedAsChosen() {
        QTemporaryDir root;
        const QString installation = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        QString error;
        QVERIFY2(makeInstallation(installation, &error), qPrintable(error));
        const QString site = QDir(root.path()).filePath(QStringLiteral("SiteB"));
        QVERIFY(QDir().mkpath(site));
        const QString siteMaps = QDir(site).filePath(QStringLiteral("MapSystem.mcy"));
        const QString sitePicture = QDir(site).filePath(QStringLiteral("cy2map00001.bmp"));
        QVERIFY(QFile::copy(QDir(installation).filePath(QStringLiteral("MapSystem.mcy")), siteMaps));
        QVERIFY(paint(sitePicture, Qt::gray));
        {
            auto maps = Database::open(siteMaps);
            auto keySystems = Database::open(QDir(installation).filePath(QStringLiteral("KeySystem.cy2")));
            QVERIFY(maps && keySystems);
            QVERIFY(maps->exec(QStringLiteral("UPDATE Map SET MapPath = ?"), {sitePicture}));
            QVERIFY(keySystems->exec(QStringLiteral("UPDATE KeySystem SET MapFile = ? WHERE SystemID = ?"),
                                     {siteMaps, System}));
        }
        standInPaintProgram(installation);

        ScriptedMessages messages;
        openSystem(installation);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(Shared().MapDB->path(), siteMaps);
        frmMap* map = showDoorOnMap();
        QVERIFY(map);
        QCOMPARE(map->txtMapPath->text(), native(sitePicture));
        QCOMPARE(map->ViewPicture().pixel(10, 10), QColor(Qt::gray).rgb());
        QTest::mouseClick(map->cmdEditinPaint, Qt::LeftButton);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QVERIFY(map->cmdCommit->isEnabled());
        QCOMPARE(colourOf(QDir(installation).filePath(QStringLiteral("EditMapKeyloomII.bmp"))), QColor(Qt::gray).rgb());
    }

    // Key system 3 keeps its maps in a map file chosen under Map Files, Site.mcy of the program folder, named by its
    // full path. In a copy that has Site.mcy too, the copy's file serves, and deleting the system there takes its maps
    // from the copy's file only. In a copy without it, the original's file serves, the operator is told whose file it
    // is, and deleting the system in the copy leaves the original's maps alone.
    void chosenMapFileFollowsTheCopy_data() {
        QTest::addColumn<bool>("copyHasIt");
        QTest::newRow("the copy has the map file") << true;
        QTest::newRow("the copy lacks the map file") << false;
    }
    void chosenMapFileFollowsTheCopy() {
        QFETCH(bool, copyHasIt);
        InstallationAndCopy made;
        QVERIFY2(made.made, qPrintable(made.error));
        const QString& original = made.original;
        const QString site = QDir(original).filePath(QStringLiteral("Site.mcy"));
        QVERIFY(chooseSiteMapFile(original, QDir(original).filePath(QStringLiteral("MapSystem.mcy")), site));
        const QString& folder = made.copy;
        QVERIFY(copyFolder(original, folder));
        const QString ownSite = QDir(folder).filePath(QStringLiteral("Site.mcy"));
        if (!copyHasIt)
            QVERIFY(QFile::remove(ownSite));

        ScriptedMessages messages;
        useLocal(folder, messages);
        messages.clearShown();
        openSystem(folder);
        QCOMPARE(Shared().MapDB->path(), copyHasIt ? ownSite : site);
        if (copyHasIt) {
            QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        } else {
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY2(messages.texts().first().contains(native(site)) &&
                         messages.texts().first().contains(native(original)),
                     qPrintable(messages.texts().first()));
        }
        // Map Files names the file in use.
        auto* mapFiles = registry().show<frmMapFiles>(QStringLiteral("frmMapFiles"));
        QVERIFY(mapFiles);
        QCOMPARE(mapFiles->txtMapFile->text(), native(copyHasIt ? ownSite : site));
        closeProgram();

        // File - Open in the copy, the system deleted.
        deleteTheSystem(folder, messages);
        QCOMPARE(mapsIn(site), 1);
        if (copyHasIt)
            QCOMPARE(mapsIn(ownSite), 0);
    }

    // Key system 3 keeps its maps in Maps/Site.mcy of the program folder, chosen under Map Files and stored by its full
    // path, with a map "Wing" that door 101 is placed on. The folder is moved, or copied and the original removed:
    // after Local and Save, the system opens on the folder's own Maps/Site.mcy without a word, Map Files names that
    // file, and deleting the system takes its maps from it.
    void chosenMapFileFollowsAFolderWhoseOriginalIsGone_data() {
        QTest::addColumn<bool>("moved"); // else copied, and the original removed
        QTest::newRow("moved program folder") << true;
        QTest::newRow("copy of a removed folder") << false;
    }
    void chosenMapFileFollowsAFolderWhoseOriginalIsGone() {
        QFETCH(bool, moved);
        QTemporaryDir root;
        const QString original = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        QString error;
        QVERIFY2(makeInstallation(original, &error, QStringLiteral("Maps")), qPrintable(error));
        const QString site = QDir(original).filePath(QStringLiteral("Maps/Site.mcy"));
        QVERIFY(chooseSiteMapFile(original, QDir(original).filePath(QStringLiteral("Maps/MapSystem.mcy")), site));
        const QString folder = QDir(root.path()).filePath(moved ? QStringLiteral("Moved") : QStringLiteral("Copy"));
        if (moved) {
            QVERIFY(QDir().rename(original, folder));
        } else {
            QVERIFY(copyFolder(original, folder));
            QVERIFY(QDir(original).removeRecursively());
        }
        const QString ownSite = QDir(folder).filePath(QStringLiteral("Maps/Site.mcy"));

        // Start-up cannot find the key-system file and opens Network Settings: Local, Save.
        ScriptedMessages messages;
        start(folder);
        localAndSave(registry().window<frmNetwork>(QStringLiteral("frmNetwork")), messages);
        closeProgram();

        messages.clearShown();
        openSystem(folder);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(Shared().MapDB->path(), ownSite);
        frmMap* map = showDoorOnMap();
        QVERIFY(map);
        QCOMPARE(map->lstAllMaps->count(), 1);
        QCOMPARE(map->lstAllMaps->item(0)->text().trimmed(), QStringLiteral("Wing"));
        registry().unload(QStringLiteral("frmMap"));
        auto* mapFiles = registry().show<frmMapFiles>(QStringLiteral("frmMapFiles"));
        QVERIFY(mapFiles);
        QCOMPARE(mapFiles->txtMapFile->text(), native(ownSite));
        closeProgram();

        // File - Open, the system deleted: its maps go from the file it used.
        QCOMPARE(mapsIn(ownSite), 1);
        deleteTheSystem(folder, messages);
        QCOMPARE(mapsIn(ownSite), 0);
    }

    // Key system 3 keeps its maps in a map file chosen under Map Files that is missing now, in no program folder: on a
    // share whose mount point is there but not its folders (not mounted just now), or in a folder that is there without
    // the file. This installation has a MapSystem.mcy at the same place below the folders that are missing, and one of
    // its own: neither takes the chosen file's place. Opening the system says the file was not found and opens it
    // without its maps, Map Files names the file as chosen, and this installation's map file keeps its maps. So too
    // where the share held the network's data that this folder used before Local and Save: a share is never taken
    // for a program folder this one was in.
    void chosenMapFileMissingOutsideAProgramFolderIsSaidMissing_data() {
        QTest::addColumn<QString>("there");  // the folder below the temporary root that exists
        QTest::addColumn<QString>("chosen"); // the chosen file below the temporary root
        QTest::addColumn<bool>("networkBefore");
        QTest::newRow("share not mounted")
            << QStringLiteral("mnt") << QStringLiteral("mnt/office/Keyloom/MapSystem.mcy") << false;
        QTest::newRow("file gone from its folder")
            << QStringLiteral("SiteB") << QStringLiteral("SiteB/MapSystem.mcy") << false;
        QTest::newRow("share of the network's data left for Local")
            << QStringLiteral("mnt") << QStringLiteral("mnt/office/Keyloom/MapSystem.mcy") << true;
    }
    void chosenMapFileMissingOutsideAProgramFolderIsSaidMissing() {
        QFETCH(QString, there);
        QFETCH(QString, chosen);
        QFETCH(bool, networkBefore);
        QTemporaryDir root;
        const QString installation = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        QString error;
        QVERIFY2(makeInstallation(installation, &error), qPrintable(error));
        QVERIFY(QDir().mkpath(QDir(root.path()).filePath(there)));
        const QString chosenFile = QDir(root.path()).filePath(chosen);
        {
            auto keySystems = Database::open(QDir(installation).filePath(QStringLiteral("KeySystem.cy2")));
            QVERIFY(keySystems &&
                    keySystems->exec(QStringLiteral("UPDATE KeySystem SET MapFile = ? WHERE SystemID = ?"),
                                     {chosenFile, System}));
        }
        const QString ownMaps = QDir(installation).filePath(QStringLiteral("MapSystem.mcy"));
        ScriptedMessages messages;
        if (networkBefore) {
            // The key-system file and the chosen map file on the share, used as Network; then Local and Save, and the
            // share is no longer mounted.
            const QString share = QFileInfo(chosenFile).absolutePath();
            QVERIFY(QDir().mkpath(share));
            QVERIFY(QFile::copy(QDir(installation).filePath(QStringLiteral("KeySystem.cy2")),
                                QDir(share).filePath(QStringLiteral("KeySystem.cy2"))));
            QVERIFY(QFile::copy(ownMaps, chosenFile));
            {
                auto stored = Database::open(QDir(installation).filePath(QStringLiteral("Sysinfo.cyx")));
                QVERIFY(stored && stored->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ?, Networked = -1 "
                                                              "WHERE rowid = (SELECT min(rowid) FROM SystemInfo)"),
                                               {QDir(share).filePath(QStringLiteral("KeySystem.cy2"))}));
            }
            start(installation);
            localAndSave(registry().show<frmNetwork>(QStringLiteral("frmNetwork")), messages);
            closeProgram();
            QVERIFY(QDir(QDir(root.path()).filePath(QStringLiteral("mnt/office"))).removeRecursively());
            messages.clearShown();
        }

        start(installation);
        OpenedInstallation::grantAllRights();
        auto* chooser = registry().show<frmOpenFile>(QStringLiteral("frmOpenFile"));
        QVERIFY(chooser);
        QTest::keyClick(chooser->lstSystemFiles, Qt::Key_Return);
        QCOMPARE(Shared().CurrentSystemID, System);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("The data file %1 was not found.\nThe key system opens "
                                                              "without its maps. The system's map file is chosen "
                                                              "under Assignments - Map Files.")
                                                   .arg(native(chosenFile))});
        QVERIFY(!Shared().MapDB);
        QCOMPARE(Shared().MapFilePath, chosenFile);
        auto* mapFiles = registry().show<frmMapFiles>(QStringLiteral("frmMapFiles"));
        QVERIFY(mapFiles);
        QCOMPARE(mapFiles->txtMapFile->text(), chosenFile);
        closeProgram();
        QVERIFY(!QFileInfo::exists(chosenFile));
        QCOMPARE(mapsIn(ownMaps), 1);
    }

    // Network Settings as each kind of program folder shows it, Local clicked and Save: the note after the click speaks
    // of a map folder left behind only where it was kept outside any program folder on purpose, and never advises going
    // back to the map folder of another installation, of the one this folder was copied from, or of the network's
    // data that Local leaves; Save then stores the map folder the box shows.
    void localSpeaksOnlyOfAMapFolderKeptOutside_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mapFolder"); // below the temporary root, stored by Save
        QTest::addColumn<bool>("leftBehind");   // the note says the maps there are no longer shown
        QTest::newRow("copied program folder") << QStringLiteral("copy") << QStringLiteral("Copy") << false;
        QTest::newRow("copied program folder with its map folder Maps")
            << QStringLiteral("copy Maps") << QStringLiteral("Copy/Maps") << false;
        QTest::newRow("map folder of another installation")
            << QStringLiteral("other") << QStringLiteral("KeyloomII") << false;
        QTest::newRow("map folder kept outside") << QStringLiteral("outside") << QStringLiteral("KeyloomII") << true;
        QTest::newRow("data of the network") << QStringLiteral("network") << QStringLiteral("KeyloomII") << false;
    }
    void localSpeaksOnlyOfAMapFolderKeptOutside() {
        QFETCH(QString, kind);
        QFETCH(QString, mapFolder);
        QFETCH(bool, leftBehind);
        QTemporaryDir root;
        const auto below = [&](const QString& name) { return QDir(root.path()).filePath(name); };
        QString error;
        QString folder = below(QStringLiteral("KeyloomII"));
        QString away; // the map folder Local leaves
        if (kind.startsWith(QLatin1String("copy"))) {
            const bool maps = kind.endsWith(QLatin1String("Maps"));
            QVERIFY2(makeInstallation(folder, &error, maps ? QStringLiteral("Maps") : QString()), qPrintable(error));
            away = maps ? QDir(folder).filePath(QStringLiteral("Maps")) : folder;
            QVERIFY(copyFolder(folder, below(QStringLiteral("Copy"))));
            folder = below(QStringLiteral("Copy"));
        } else {
            away = below(kind == QLatin1String("other")     ? QStringLiteral("Other")
                         : kind == QLatin1String("network") ? QStringLiteral("Shared")
                                                            : QStringLiteral("Site maps"));
            if (kind == QLatin1String("other")) {
                QVERIFY2(makeInstallation(away, &error), qPrintable(error));
            } else {
                QVERIFY(QDir().mkpath(away));
            }
            QVERIFY2(makeInstallation(folder, &error), qPrintable(error));
            if (kind != QLatin1String("other"))
                QVERIFY(QFile::copy(QDir(folder).filePath(QStringLiteral("MapSystem.mcy")),
                                    QDir(away).filePath(QStringLiteral("MapSystem.mcy"))));
            auto stored = Database::open(QDir(folder).filePath(QStringLiteral("Sysinfo.cyx")));
            QVERIFY(stored && stored->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = "
                                                          "(SELECT max(rowid) FROM SystemInfo)"),
                                           {away}));
            if (kind == QLatin1String("network")) {
                // The key-system file and its maps in a shared data folder, used as Network.
                const QString shared = QDir(away).filePath(QStringLiteral("KeySystem.cy2"));
                QVERIFY(QFile::copy(QDir(folder).filePath(QStringLiteral("KeySystem.cy2")), shared));
                QVERIFY(stored->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ?, Networked = -1 WHERE "
                                                    "rowid = (SELECT min(rowid) FROM SystemInfo)"),
                                     {shared}));
            }
        }

        ScriptedMessages messages;
        start(folder);
        auto* settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(settings);
        click(settings->optLocal);
        QCOMPARE(settings->txtMapPath->text(), native(below(mapFolder)));
        const QString note = settings->lblDataInUse->text();
        const QString leftNote = QStringLiteral("After Save, Keyloom II no longer shows the maps in the map folder %1: "
                                                "they stay there, outside this program folder. To go on showing them, "
                                                "choose that folder again as the map folder.")
                                     .arg(native(away));
        if (leftBehind) {
            QCOMPARE(note, leftNote);
        } else {
            QVERIFY2(!note.contains(QStringLiteral("no longer shows")) &&
                         !note.contains(QStringLiteral("choose that folder again")),
                     qPrintable(note));
        }
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        QCOMPARE(settingsRows(folder).at(1).at(0).toString(), below(mapFolder));
        QVERIFY2(!settings->lblDataInUse->text().contains(native(away)) || away == below(mapFolder),
                 qPrintable(settings->lblDataInUse->text()));
    }

    // Local with a map folder kept outside the program folder on purpose: the note says what Local would do, and once
    // Local is clicked, before the Save, that the maps there will no longer be shown and that they stay there.
    void localWithAMapFolderOutsideSaysWhereItsMapsStay() {
        QTemporaryDir root;
        const QString first = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        const QString outside = QDir(root.path()).filePath(QStringLiteral("Site maps"));
        QString error;
        QVERIFY2(makeInstallation(first, &error), qPrintable(error));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QFile::copy(QDir(first).filePath(QStringLiteral("MapSystem.mcy")),
                            QDir(outside).filePath(QStringLiteral("MapSystem.mcy"))));
        {
            auto stored = Database::open(QDir(first).filePath(QStringLiteral("Sysinfo.cyx")));
            QVERIFY(stored && stored->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = "
                                                          "(SELECT max(rowid) FROM SystemInfo)"),
                                           {outside}));
        }

        ScriptedMessages messages;
        start(first);
        auto* settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(settings);
        QVERIFY(settings->optLocal->isChecked());
        QString note = settings->lblDataInUse->text();
        QVERIFY2(note.startsWith(QStringLiteral("The maps are kept in the map folder %1, outside this program "
                                                "folder.")
                                     .arg(native(outside))) &&
                     note.contains(QStringLiteral("would then no longer be shown")) &&
                     !note.contains(QStringLiteral("click Local, then Save")),
                 qPrintable(note));

        click(settings->optLocal);
        QCOMPARE(settings->txtMapPath->text(), native(first));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QVERIFY(settings->lblDataInUse->isVisible());
        QCOMPARE(settings->lblDataInUse->text(),
                 QStringLiteral("After Save, Keyloom II no longer shows the maps in the map folder %1: they stay "
                                "there, outside this program folder. To go on showing them, choose that folder again "
                                "as the map folder.")
                     .arg(native(outside)));
        if (const QString look = qEnvironmentVariable("KEYLOOM_LOOK"); !look.isEmpty())
            settings->grab().save(QDir(look).filePath("frmNetwork-outside-local.png"));
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        QVERIFY(QFileInfo(QDir(outside).filePath(QStringLiteral("MapSystem.mcy"))).isFile());
    }

    // The set-up notes' and help's steps that put the data and its map pictures in another folder, after which each
    // map row still names its picture where it was: the map window finds the picture by its file name in the map
    // folder in use, shows it without a question, and deletes nothing.
    void sharedOrMovedPicturesAreFoundInTheMapFolderInUse_data() {
        QTest::addColumn<QString>("steps");
        // The first workstation's data and pictures copied to the shared folder, Network chosen; its own copy of the
        // picture is gone.
        QTest::newRow("sharing the data") << QStringLiteral("share");
        // The data of a folder used as Network moved to another folder, the old folder gone.
        QTest::newRow("moving the data") << QStringLiteral("move");
        // A second workstation, a new installation, joins the share; the first one's folder is not on this machine.
        QTest::newRow("second workstation joins") << QStringLiteral("join");
    }
    void sharedOrMovedPicturesAreFoundInTheMapFolderInUse() {
        QFETCH(QString, steps);
        QTemporaryDir root;
        const auto below = [&](const QString& name) { return QDir(root.path()).filePath(name); };
        const QString first = below(QStringLiteral("KeyloomII"));
        QString error;
        QVERIFY2(makeInstallation(first, &error), qPrintable(error));
        const QString shared = below(QStringLiteral("Shared"));
        const auto copyData = [&](const QString& from, const QString& to) {
            QVERIFY(QDir().mkpath(to));
            for (const char* name : {"KeySystem.cy2", "MapSystem.mcy", "cy2map00001.bmp"})
                QVERIFY(QFile::copy(QDir(from).filePath(QString::fromLatin1(name)),
                                    QDir(to).filePath(QString::fromLatin1(name))));
        };
        QString storedPicture = QDir(first).filePath(QStringLiteral("cy2map00001.bmp"));
        ScriptedMessages messages;
        QString workstation = first;
        QString dataFolder = shared;
        copyData(first, shared);
        useNetwork(first, QDir(shared).filePath(QStringLiteral("KeySystem.cy2")), shared, messages);
        if (steps == QLatin1String("share")) {
            QVERIFY(QFile::remove(storedPicture));
        } else if (steps == QLatin1String("move")) {
            // The maps were pointed at the shared folder (Change Map Path), then the data moved on.
            QVERIFY(QFile::remove(storedPicture));
            storedPicture = QDir(shared).filePath(QStringLiteral("cy2map00001.bmp"));
            {
                auto maps = Database::open(QDir(shared).filePath(QStringLiteral("MapSystem.mcy")));
                QVERIFY(maps && maps->exec(QStringLiteral("UPDATE Map SET MapPath = ?"), {storedPicture}));
            }
            dataFolder = below(QStringLiteral("Moved data"));
            copyData(shared, dataFolder);
            QVERIFY(QDir(shared).removeRecursively());
            useNetwork(first, QDir(dataFolder).filePath(QStringLiteral("KeySystem.cy2")), dataFolder, messages);
        } else {
            workstation = below(QStringLiteral("Second"));
            QVERIFY(SuppliedData::createMissing(workstation, QStringLiteral("lanterns")).error.isEmpty());
            useNetwork(workstation, QDir(shared).filePath(QStringLiteral("KeySystem.cy2")), shared, messages);
            QVERIFY(QDir().rename(first, below(QStringLiteral("elsewhere"))));
        }
        QVERIFY(!QFileInfo::exists(storedPicture));
        const QString picture = QDir(dataFolder).filePath(QStringLiteral("cy2map00001.bmp"));
        const QByteArray pictureBytes = bytesOf(picture);

        messages.clearShown();
        openSystem(workstation);
        QCOMPARE(QDir::cleanPath(Shared().MapFolder), dataFolder);
        frmMap* map = showDoorOnMap();
        QVERIFY(map);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(map->txtMapPath->text(), native(picture));
        QCOMPARE(map->ViewPicture().isNull(), false);
        closeProgram();
        const Files after = read(dataFolder);
        QCOMPARE(after.maps, QStringList{QStringLiteral("Hall")});
        QCOMPARE(after.doorMap, after.hall);
        QCOMPARE(bytesOf(picture), pictureBytes);
        auto maps = Database::open(QDir(dataFolder).filePath(QStringLiteral("MapSystem.mcy")));
        QVERIFY(maps);
        QCOMPARE(maps->scalar(QStringLiteral("SELECT MapPath FROM Map")).toString(), storedPicture);
    }

    // A copied program folder whose settings still call the original's files Local: only Local, chosen and saved,
    // records the original as a program folder this one was in before. Network, chosen to go on using those files (or
    // another folder's), records nothing: that folder holds the network's data, and what its rows name is never
    // followed into this one as its own.
    void onlyLocalRecordsTheFolderTheSettingsCameFrom_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("Local") << QStringLiteral("local") << true;
        QTest::newRow("Network with the files shown") << QStringLiteral("network") << false;
        QTest::newRow("Network with a shared folder's files") << QStringLiteral("shared") << false;
    }
    void onlyLocalRecordsTheFolderTheSettingsCameFrom() {
        QFETCH(QString, choice);
        QFETCH(bool, recorded);
        InstallationAndCopy made;
        QVERIFY2(made.made, qPrintable(made.error));
        QVERIFY(copyFolder(made.original, made.copy));
        ScriptedMessages messages;
        if (choice == QLatin1String("local")) {
            useLocal(made.copy, messages);
        } else if (choice == QLatin1String("network")) {
            start(made.copy);
            auto* settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
            QVERIFY(settings);
            click(settings->optNetwork);
            messages.clearShown();
            click(settings->cmdSave);
            QCOMPARE(messages.texts(), QStringList{Saved});
            closeProgram();
        } else {
            const QString shared = QDir(made.root.path()).filePath(QStringLiteral("Shared"));
            QVERIFY(QDir().mkpath(shared));
            for (const char* name : {"KeySystem.cy2", "MapSystem.mcy"})
                QVERIFY(QFile::copy(QDir(made.original).filePath(QString::fromLatin1(name)),
                                    QDir(shared).filePath(QString::fromLatin1(name))));
            useNetwork(made.copy, QDir(shared).filePath(QStringLiteral("KeySystem.cy2")), shared, messages);
        }
        const QStringList former =
            QSettings(QDir(made.copy).filePath(QStringLiteral("Keyloom II.ini")), QSettings::IniFormat)
                .value(QStringLiteral("Installation/FormerProgramFolders"))
                .toStringList();
        QCOMPARE(former, recorded ? QStringList{made.original} : QStringList());
    }

    // A copy of an installation whose maps lie outside its program folder: Local never advises the copy to choose the
    // original's map folder again; typing that folder anyway is warned before the Save, after it, and at every start,
    // as the original's program folder is.
    void aCopyIsNeverAdvisedToShareItsOriginalsMaps() {
        OutsideMapsAndCopy made;
        makeOutsideMapsAndCopy(made);
        if (QTest::currentTestFailed())
            return;
        ScriptedMessages messages;
        start(made.copy);
        auto* settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(settings);
        click(settings->optLocal);
        QCOMPARE(settings->txtMapPath->text(), native(made.copy));
        QString note = settings->lblDataInUse->text();
        QVERIFY2(!note.contains(QStringLiteral("choose that folder again")), qPrintable(note));
        QVERIFY2(
            note.contains(QStringLiteral("they are the maps of the installation in %1").arg(native(made.original))),
            qPrintable(note));
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});

        // The original's map folder typed anyway: said before the Save and after it.
        WindowDriving::clickOn(settings->txtMapPath);
        QTest::keyClick(settings->txtMapPath, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(settings->txtMapPath, native(made.maps));
        QCOMPARE(settings->lblDataInUse->text(), sharedMapsNote(made.maps, made.original));
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        QVERIFY2(settings->lblDataInUse->text().endsWith(sharedMapsNote(made.maps, made.original)),
                 qPrintable(settings->lblDataInUse->text()));
        closeProgram();

        // Every start says so to whoever starts the copy.
        messages.clearShown();
        start(made.copy);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().first().startsWith(sharedMapsNote(made.maps, made.original)),
                 qPrintable(messages.texts().first()));
    }

    // Deleting key system 3 in the copy, whose settings name the original's map folder: before anything is deleted
    // the real question says whose map file it is; Yes deletes the maps of number 3 from it, No (clicked, Escape or
    // Enter) deletes the key system only and leaves the original's map file as it is.
    void deletingASystemWhoseMapFileAnotherInstallationUses_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("mapsDeleted");
        QTest::addColumn<bool>("outside"); // the original's maps outside its program folder, else in it
        QTest::newRow("Yes") << QStringLiteral("yes") << true << true;
        QTest::newRow("No") << QStringLiteral("no") << false << true;
        QTest::newRow("Escape") << QStringLiteral("escape") << false << true;
        QTest::newRow("Enter") << QStringLiteral("enter") << false << true;
        QTest::newRow("the original's program folder, No") << QStringLiteral("no") << false << false;
    }
    void deletingASystemWhoseMapFileAnotherInstallationUses() {
        QFETCH(QString, answer);
        QFETCH(bool, mapsDeleted);
        QFETCH(bool, outside);
        OutsideMapsAndCopy made;
        makeOutsideMapsAndCopy(made, outside);
        if (QTest::currentTestFailed())
            return;
        ScriptedMessages messages;
        useLocal(made.copy, messages);
        {
            auto stored = Database::open(QDir(made.copy).filePath(QStringLiteral("Sysinfo.cyx")));
            QVERIFY(stored && stored->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = "
                                                          "(SELECT max(rowid) FROM SystemInfo)"),
                                           {made.maps}));
        }
        const QString sharedMaps = QDir(made.maps).filePath(QStringLiteral("MapSystem.mcy"));
        QCOMPARE(mapsIn(sharedMaps), 1);

        start(made.copy);
        OpenedInstallation::grantAllRights();
        auto* chooser = registry().show<frmOpenFile>(QStringLiteral("frmOpenFile"));
        QVERIFY(chooser);
        QListWidget* systems = chooser->lstSystemFiles;
        QTest::mouseClick(systems->viewport(), Qt::LeftButton, {}, systems->visualItemRect(systems->item(0)).center());
        messages.clearShown();
        RealDialogAnswers user(messages);
        user.click(QMessageBox::Yes);
        if (answer == QLatin1String("yes"))
            user.click(QMessageBox::Yes);
        else if (answer == QLatin1String("no"))
            user.click(QMessageBox::No);
        else
            user.press(answer == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_Return);
        click(chooser->cmdDelete);
        QCOMPARE(user.pending(), 0);
        QCOMPARE(user.unanswered, 0);
        QCOMPARE(user.seen.size(), 2);
        const RealDialogAnswers::Seen& question = user.seen.at(1);
        QCOMPARE(question.text,
                 QStringLiteral("The maps of the key system \"Main Campus\" are kept in the map file %1, which the "
                                "installation in %2 also uses for key systems of its own. The map file tells their "
                                "maps only by system number: its maps of number 3 may be that installation's.\nDelete "
                                "the maps of number 3 from that map file too?\nNo deletes the key system and leaves "
                                "that map file as it is.")
                     .arg(native(sharedMaps), native(made.original)));
        QCOMPARE(question.defaultButton, QStringLiteral("No"));
        QCOMPARE(question.escapeButton, QStringLiteral("No"));
        closeProgram();

        auto copyKeys = Database::open(QDir(made.copy).filePath(QStringLiteral("KeySystem.cy2")));
        QVERIFY(copyKeys);
        QCOMPARE(copyKeys->scalar(QStringLiteral("SELECT count(*) FROM KeySystem")).toInt(), 0);
        QCOMPARE(mapsIn(sharedMaps), mapsDeleted ? 0 : 1);
        // The original keeps its system and its door placed on the map.
        const Files original = read(made.original);
        QCOMPARE(original.doorMap > 0, true);
    }

    // An installation whose map folder is another installation's program folder: the note never advises going on
    // with it, and a Save that keeps it (Network) says, after the Save, that the two share one map file.
    void aMapFolderOfAnotherInstallationIsNeverAdvised() {
        QTemporaryDir root;
        const QString folder = QDir(root.path()).filePath(QStringLiteral("KeyloomII"));
        const QString other = QDir(root.path()).filePath(QStringLiteral("Other"));
        QString error;
        QVERIFY2(makeInstallation(other, &error), qPrintable(error));
        QVERIFY2(makeInstallation(folder, &error), qPrintable(error));
        {
            auto stored = Database::open(QDir(folder).filePath(QStringLiteral("Sysinfo.cyx")));
            QVERIFY(stored && stored->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = "
                                                          "(SELECT max(rowid) FROM SystemInfo)"),
                                           {other}));
        }
        ScriptedMessages messages;
        start(folder);
        auto* settings = registry().show<frmNetwork>(QStringLiteral("frmNetwork"));
        QVERIFY(settings);
        const QString note = settings->lblDataInUse->text();
        QVERIFY2(note.startsWith(QStringLiteral("The map folder %1 lies in another program folder").arg(native(other))),
                 qPrintable(note));
        QVERIFY2(!note.contains(QStringLiteral("Network")), qPrintable(note));
        click(settings->optNetwork);
        messages.clearShown();
        click(settings->cmdSave);
        QCOMPARE(messages.texts(), QStringList{Saved});
        QVERIFY2(settings->lblDataInUse->text().endsWith(sharedMapsNote(other, other)),
                 qPrintable(settings->lblDataInUse->text()));
        if (const QString look = qEnvironmentVariable("KEYLOOM_LOOK"); !look.isEmpty()) {
            settings->grab().save(QDir(look).filePath("frmNetwork-shared-maps.png"));
            settings->resize(settings->minimumSize());
            settings->grab().save(QDir(look).filePath("frmNetwork-shared-maps-smallest.png"));
        }
    }
};

QTEST_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
