/*
 * Tests of the key-system chooser: listing and sorting systems, opening one with its map file
 * resolved and opened, deleting a system together with every row it owns, and handing over to the
 * main or new-system window. Each test opens a fresh OpenedInstallation and seeds KeySystem rows
 * with addSystems; fillSystem adds two rows per system table and two maps, so rowsOf can count
 * what a delete leaves for each system. Results are read from Shared(), the window registry, the
 * installation's recorded messages and CloseDown::count. MapFileLocation::forFolder is also tested
 * on its own against a table of settings.
 */
#include "fixtures/HeldDataFile.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/HelpAccess.h"
#include "shell/ChooserWindows.h"
#include "shell/CloseDown.h"
#include "shell/DataLocationChecks.h"
#include "shell/MapFileLocation.h"
#include "shell/frmOpenFile.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// One KeySystem row; mapFileID is a QVariant so that a row can also store null, as the Annex row
// does.
struct SystemRow {
    int id;
    QString name;
    QVariant mapFileID;
};

// The tables whose rows belong to a key system.
const QStringList SystemTables = {"Patterns",  "AllKeys",  "Department", "KeyUsers",   "KeyUnit", "UsertoUnit",
                                  "ReturnKey", "LostKeys", "Doors",      "CrossKeyed", "Activity"};

// A failing QVERIFY2 returns from this helper only, so the calling test goes on and fails at its
// next check.
void addSystems(Database& db, const QList<SystemRow>& rows) {
    for (const SystemRow& row : rows)
        QVERIFY2(db.exec("INSERT INTO KeySystem (SystemID, SystemName, MapFileID) VALUES (?, ?, ?)",
                         {row.id, row.name, row.mapFileID}),
                 qPrintable(db.lastError()));
}

// Two rows in every table of the system, and two maps in the map file.
void fillSystem(Database& keySystems, Database& maps, int id) {
    // Eleven tables with two rows each per system, so a delete is checked table by table.
    for (const QString& table : SystemTables) {
        // Patterns and AllKeys rows are given a Cuts value; the other tables get only the system
        // number, apart from Department.
        const bool needsCuts = table == "Patterns" || table == "AllKeys";
        for (int i = 0; i < 2; ++i) {
            QString sql;
            QVariantList values{id};
            if (table == "Patterns") {
                sql =
                    "INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts) VALUES (?, 1, ?, ?, 'x')";
                // Values become {id, i, i}: position and serial 0 and 1, so the two pattern rows
                // differ.
                values << i << i;
            } else if (needsCuts) {
                sql = "INSERT INTO AllKeys (SystemNumber, KeyID, Cuts) VALUES (?, 'AA', 'x')";
            } else if (table == "Department") {
                sql = "INSERT INTO Department (SystemNumber, Department) VALUES (?, 'OFFICE')";
            } else {
                // The table name is formatted in because it cannot be bound; only the system
                // number is bound.
                sql = QString("INSERT INTO %1 (SystemNumber) VALUES (?)").arg(table);
            }
            QVERIFY2(keySystems.exec(sql, values), qPrintable(table + ": " + keySystems.lastError()));
        }
    }
    for (int i = 0; i < 2; ++i)
        QVERIFY(maps.exec("INSERT INTO Map (MapName, SystemNumber) VALUES ('Floor', ?)", {id}));
}

// Counts the rows of one system in any table that has a SystemNumber column, in either database.
int rowsOf(Database& db, const QString& table, int systemNumber) {
    return db.scalar(QString("SELECT count(*) FROM %1 WHERE SystemNumber = ?").arg(table), {systemNumber}).toInt();
}

QStringList listed(const frmOpenFile* chooser) {
    QStringList names;
    for (int i = 0; i < chooser->lstSystemFiles->count(); ++i)
        names << chooser->lstSystemFiles->item(i)->text();
    return names;
}

// The control Tab moves to from `control`.
QWidget* nextTabStop(QWidget* control) {
    // Walks the focus chain once around; returns the first widget that takes Tab, is enabled and
    // visible within the window, or null after a full loop.
    for (QWidget* w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(control->window()))
            return w;
    }
    return nullptr;
}

} // namespace

class TestChooser : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }

    // Null when the chooser does not stay open, as with no systems at all.
    frmOpenFile* showChooser() { return registry().show<frmOpenFile>("frmOpenFile"); }

private slots:
    void initTestCase() {
        HeldDataFile::useShortBusyWait();
        RegisterChooserWindows();
        // Stand-ins for the windows the chooser hands over to.
        registry().registerWindow("frmMain", [] { return new QWidget; });
        registry().registerWindow("frmCreateFile", [] { return new QWidget; });
    }

    void listsSortedAndEnterOpensTheFirst() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        installation.grantAllRights();
        // Inserted as b, A, C; the expected list A, b, C shows that the sort ignores case.
        addSystems(*Shared().KeySystemDB, {{1, "b", 0}, {2, "A", 0}, {3, "C", 0}});
        // Set to 57 so the checks below prove that showing the chooser resets the position to 0
        // and the page to 1.
        Shared().CurrentPosition = 57;

        frmOpenFile* chooser = showChooser();
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), QString("Keyloom II - Open File"));
        QCOMPARE(HelpAccess::context(chooser), 430);
        // Tab goes from the list to Delete, Open and New.
        QCOMPARE(nextTabStop(chooser->lstSystemFiles), chooser->cmdDelete);
        QCOMPARE(nextTabStop(chooser->cmdDelete), chooser->cmdOpen);
        QCOMPARE(nextTabStop(chooser->cmdOpen), chooser->cmdNew);
        QCOMPARE(listed(chooser), QStringList({"A", "b", "C"}));
        QCOMPARE(chooser->lstSystemFiles->currentRow(), 0);
        QCOMPARE(Shared().CurrentPage, 1);
        QCOMPARE(Shared().CurrentPosition, 0);
        QCOMPARE(Shared().SystemListRS.recordCount(), 3);

        // Row 0 is "A", which is system 2, so Return opens system 2.
        QTest::keyClick(chooser->lstSystemFiles, Qt::Key_Return);
        QCOMPARE(Shared().CurrentSystemID, 2);
        QVERIFY(registry().window("frmMain") && registry().window("frmMain")->isVisible());
        QVERIFY(!registry().isLoaded("frmOpenFile"));
        QCOMPARE(CloseDown::count(), 0);
        QCOMPARE(Shared().MapFilePath, installation.files.mapPath());
        QVERIFY(Shared().MapDB);
        // MapFileID 0 means the system uses its own maps, so the map file system id is its own,
        // "2".
        QCOMPARE(Shared().MapFileSystemID, QString("2"));
        QVERIFY(installation.messages.texts().isEmpty());
    }

    void opensTheChosenEntryOfTwoWithOneName_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("systemID");
        QTest::addColumn<QString>("mapFileSystemID");
        // Sorted list is Annex, Main Campus, Main Campus; entry 1 is system 5 (MapFileID 0, own
        // maps) and entry 2 is system 9 (MapFileID 3).
        QTest::newRow("first, own maps") << 1 << 5 << "5";
        QTest::newRow("second, maps of system 3") << 2 << 9 << "3";
        // Annex has a null MapFileID, which, like 0, gives its own id, "7".
        QTest::newRow("other name, no map setting") << 0 << 7 << "7";
    }

    void opensTheChosenEntryOfTwoWithOneName() {
        QFETCH(int, entry);
        QFETCH(int, systemID);
        QFETCH(QString, mapFileSystemID);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        installation.grantAllRights();
        addSystems(*Shared().KeySystemDB, {{5, "Main Campus", 0}, {7, "Annex", QVariant()}, {9, "Main Campus", 3}});

        frmOpenFile* chooser = showChooser();
        QCOMPARE(listed(chooser), QStringList({"Annex", "Main Campus", "Main Campus"}));
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        const QRect place = chooser->lstSystemFiles->visualItemRect(chooser->lstSystemFiles->item(entry));
        // A double click is a click and a second press.
        QTest::mouseClick(chooser->lstSystemFiles->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(chooser->lstSystemFiles->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(Shared().CurrentSystemID, systemID);
        QCOMPARE(Shared().MapFileSystemID, mapFileSystemID);
        QVERIFY(registry().isLoaded("frmMain"));
    }

    void mapFileOfTheMapFolder_data() {
        QTest::addColumn<QString>("setting"); // relative to a scratch folder; "" is an empty setting
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("expected");
        // Empty setting: the MapSystem.mcy of the program folder.
        QTest::newRow("empty setting: program folder") << ""
                                                       << ""
                                                       << "<program>/MapSystem.mcy";
        QTest::newRow("folder") << "Maps"
                                << "Maps/MapSystem.mcy"
                                << "Maps/MapSystem.mcy";
        // A map file in another case is found and keeps its own spelling.
        QTest::newRow("folder, other case") << "Maps"
                                            << "Maps/mapsystem.MCY"
                                            << "Maps/mapsystem.MCY";
        // With no map file in the folder the default name is still returned, though it does not
        // exist.
        QTest::newRow("folder without a map file") << "Maps"
                                                   << "Maps/other.txt"
                                                   << "Maps/MapSystem.mcy";
        QTest::newRow("the map file itself") << "Maps/site.mcy"
                                             << "Maps/site.mcy"
                                             << "Maps/site.mcy";
        QTest::newRow("the map file, upper case") << "Maps/SITE.MCY"
                                                  << "Maps/SITE.MCY"
                                                  << "Maps/SITE.MCY";
        // A file that is not a .mcy file is treated as a folder, and the default name is appended
        // to it.
        QTest::newRow("a file of another kind") << "Maps/site.txt"
                                                << "Maps/site.txt"
                                                << "Maps/site.txt/MapSystem.mcy";
    }

    void mapFileOfTheMapFolder() {
        QFETCH(QString, setting);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        QTemporaryDir scratch;
        QTemporaryDir program;
        Paths::setProgramFolder(program.path());
        // Any file serves as the program folder's map file, because only the returned path is
        // compared.
        QVERIFY(QFile::copy(QFINDTESTDATA("tst_chooser.cpp"), QDir(program.path()).filePath("MapSystem.mcy")));
        if (!existing.isEmpty()) {
            // Creates the parent folders of the file to exist, then the empty file itself.
            QVERIFY(QDir(scratch.path()).mkpath(QFileInfo(existing).path()));
            QFile file(QDir(scratch.path()).filePath(existing));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An empty setting is passed as a null string.
        const QString folder = setting.isEmpty() ? QString() : QDir(scratch.path()).filePath(setting);
        QString want = expected;
        want.replace("<program>", program.path());
        // Expected values are relative to the scratch folder unless the program folder was
        // substituted in.
        if (!want.startsWith('/'))
            want = QDir(scratch.path()).filePath(want);
        QCOMPARE(MapFileLocation::forFolder(folder), want);
        Paths::resetProgramFolder();
    }

    // A map file chosen for the system in the map files window is the one its maps come from when it is opened.
    void theSystemsChosenMapFileServesIt() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir elsewhere;
        const QString chosen = QDir(elsewhere.path()).filePath("Shared maps.mcy");
        // A copy of the installation's map file under another name, set as this system's MapFile.
        QVERIFY(QFile::copy(installation.files.mapPath(), chosen));
        addSystems(*Shared().KeySystemDB, {{1, "Plant", 0}});
        Shared().KeySystemDB->exec("UPDATE KeySystem SET MapFile = ? WHERE SystemID = 1", {chosen});

        frmOpenFile* chooser = showChooser();
        chooser->OpenKeySystem();
        QCOMPARE(Shared().MapFilePath, chosen);
        QVERIFY(Shared().MapDB);
        QVERIFY(installation.messages.texts().isEmpty());
    }

    void aMapFileThatFailsToOpenIsReportedAndTheSystemOpensWithoutMaps() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        addSystems(*Shared().KeySystemDB, {{1, "Plant", 0}});
        QTemporaryDir emptyFolder;
        // The map folder has no map file, so opening must report the file and the place its folder
        // is set, and still open the system.
        Shared().MapFolder = emptyFolder.path();

        frmOpenFile* chooser = showChooser();
        chooser->OpenKeySystem();
        QCOMPARE(installation.messages.texts().size(), 1);
        const QString expectedFile = QDir(emptyFolder.path()).filePath("MapSystem.mcy");
        QVERIFY2(installation.messages.texts().first().contains(expectedFile) &&
                     installation.messages.texts().first().contains("The map folder is set under Edit - Network "
                                                                    "Settings."),
                 qPrintable(installation.messages.texts().first()));
        QVERIFY(!Shared().MapDB);
        QCOMPARE(Shared().MapFilePath, expectedFile);
        // The failed open must not create an empty map file at that path.
        QVERIFY(!QFileInfo::exists(expectedFile));
        QCOMPARE(Shared().CurrentSystemID, 1);
        QVERIFY(registry().isLoaded("frmMain"));
    }

    // A map file location that is a folder (in the map folder, or chosen for the system) is said to be a folder, as a
    // key-system file location is, never "not found"; the system opens without maps.
    void aMapFileThatIsAFolderIsSaidToBeOne_data() {
        QTest::addColumn<bool>("chosen"); // chosen for the system in Map Files, else the map folder's
        QTest::newRow("map folder's map file") << false;
        QTest::newRow("chosen map file") << true;
    }
    void aMapFileThatIsAFolderIsSaidToBeOne() {
        QFETCH(bool, chosen);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir elsewhere;
        const QString folder = QDir(elsewhere.path()).filePath(chosen ? "Campus maps.mcy" : "MapSystem.mcy");
        // A directory with a map file's name, created in full by mkpath.
        QVERIFY(QDir().mkpath(folder));
        addSystems(*Shared().KeySystemDB, {{1, "Plant", 0}});
        if (chosen)
            Shared().KeySystemDB->exec("UPDATE KeySystem SET MapFile = ? WHERE SystemID = 1", {folder});
        else
            Shared().MapFolder = elsewhere.path();

        showChooser()->OpenKeySystem();
        const QString expected = DataLocationChecks::folderGivenAsMapFile(folder);
        // The message built by DataLocationChecks is checked word for word before it is looked for
        // in what the chooser said.
        QCOMPARE(expected, QString("%1 is a folder. Choose the map file itself (MapSystem.mcy).").arg(folder));
        QCOMPARE(installation.messages.texts().size(), 1);
        const QString text = installation.messages.texts().first();
        QVERIFY2(text.startsWith(expected + "\nThe key system opens without its maps.") && !text.contains("not found"),
                 qPrintable(text));
        QVERIFY(!Shared().MapDB);
        QVERIFY(registry().isLoaded("frmMain"));
    }

    // A damaged map file chosen for the system is reported with the place it is chosen in.
    void aDamagedChosenMapFileNamesWhereItIsChosen() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir elsewhere;
        const QString chosen = QDir(elsewhere.path()).filePath("Damaged maps.mcy");
        {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Filler bytes that do not form a valid map file.
            file.write(QByteArray(4096, 'x'));
        }
        addSystems(*Shared().KeySystemDB, {{1, "Plant", 0}});
        Shared().KeySystemDB->exec("UPDATE KeySystem SET MapFile = ? WHERE SystemID = 1", {chosen});

        showChooser()->OpenKeySystem();
        QCOMPARE(installation.messages.texts().size(), 1);
        const QString text = installation.messages.texts().first();
        // A map file chosen for the system is reported with the Map Files place, never the network
        // setting for the map folder.
        QVERIFY2(text.contains(chosen) && text.contains("chosen under Assignments - Map Files") &&
                     !text.contains("Network Settings"),
                 qPrintable(text));
        QVERIFY(!Shared().MapDB);
        QVERIFY(registry().isLoaded("frmMain"));
    }

    void closeBoxEndsTheProgramButNewDoesNot() {
        {
            OpenedInstallation installation;
            QVERIFY(installation.ok());
            installation.grantAllRights();
            addSystems(*Shared().KeySystemDB, {{1, "Plant", 0}});
            const int before = CloseDown::count();
            // New hands over to the create window without counting a program close-down.
            showChooser()->cmdNew->click();
            QVERIFY(registry().isLoaded("frmCreateFile"));
            QVERIFY(!registry().isLoaded("frmOpenFile"));
            QCOMPARE(CloseDown::count(), before);
        }
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        addSystems(*Shared().KeySystemDB, {{1, "Plant", 0}});
        const int before = CloseDown::count();
        // The close box counts exactly one close-down.
        showChooser()->close();
        QCOMPARE(CloseDown::count(), before + 1);
        QVERIFY(!registry().isLoaded("frmOpenFile"));
    }

    void withoutTheCreateRightNewAndDeleteDoNothing() {
        // No grantAllRights here, so New and Delete are disabled; calling their handlers directly
        // must still change nothing and say nothing.
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        addSystems(*Shared().KeySystemDB, {{1, "Plant", 0}});
        frmOpenFile* chooser = showChooser();
        QVERIFY(!chooser->cmdNew->isEnabled());
        QVERIFY(!chooser->cmdDelete->isEnabled());
        QVERIFY(chooser->cmdOpen->isEnabled());
        chooser->cmdNew_Click();
        chooser->cmdDelete_Click();
        QVERIFY(registry().isLoaded("frmOpenFile"));
        QVERIFY(!registry().isLoaded("frmCreateFile"));
        QCOMPARE(Shared().KeySystemDB->scalar("SELECT count(*) FROM KeySystem").toInt(), 1);
        QVERIFY(installation.messages.shown().isEmpty());
    }

    void noSystemLeadsToTheNewSystemWindow() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        // With no systems the chooser does not stay: null comes back and the create window is
        // loaded instead.
        QVERIFY(!showChooser());
        QVERIFY(registry().isLoaded("frmCreateFile"));
        QVERIFY(!registry().isLoaded("frmOpenFile"));
    }

    // Another workstation holds the key-system file: the chooser says so and stays, never taking the file for one
    // without systems; opening a system meanwhile says so too and opens nothing.
    void aFileHeldElsewhereIsNoFileWithoutSystems() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        // The expected path is written with native separators.
        const QString inUse = QStringLiteral("The data file %1 is in use at another workstation. Please try again in "
                                             "a moment.")
                                  .arg(QDir::toNativeSeparators(installation.files.keySystemPath()));
        {
            // The file is held only while this scope lasts, so the chooser is shown during the
            // hold.
            HeldDataFile other(installation.files.keySystemPath());
            QVERIFY(other.held());
            QVERIFY(showChooser());
        }
        QCOMPARE(installation.messages.texts(), QStringList({inUse}));
        QVERIFY(registry().isLoaded("frmOpenFile"));
        QVERIFY(!registry().isLoaded("frmCreateFile"));
        Shared().ChooserHandOver = true; // taken down by the test, not closed by the operator
        registry().unload("frmOpenFile");

        addSystems(*Shared().KeySystemDB, {{1, "Annex", 0}});
        frmOpenFile* chooser = showChooser();
        QVERIFY(chooser);
        // Drops the messages so far, so only the message from the open attempt is compared.
        installation.messages.clearShown();
        {
            HeldDataFile other(installation.files.keySystemPath());
            QVERIFY(other.held());
            QTest::keyClick(chooser->lstSystemFiles, Qt::Key_Return);
        }
        QCOMPARE(installation.messages.texts(), QStringList({inUse}));
        QVERIFY(chooser->isVisible());
        QVERIFY(!registry().isLoaded("frmMain"));
        QCOMPARE(listed(chooser), QStringList({"Annex"}));
    }

    void deleteRemovesOneSystemCompletely_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }

    void deleteRemovesOneSystemCompletely() {
        QFETCH(bool, confirmed);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        installation.grantAllRights();
        Database& keySystems = *Shared().KeySystemDB;
        auto maps = Database::open(installation.files.mapPath());
        QVERIFY(maps);
        // System 3 shows the maps of system 1.
        addSystems(keySystems, {{1, "Plant", 0}, {2, "Plant", 0}, {3, "Annex", 1}});
        fillSystem(keySystems, *maps, 1);
        fillSystem(keySystems, *maps, 2);

        frmOpenFile* chooser = showChooser();
        // Sorted list is Annex, Plant, Plant.
        chooser->lstSystemFiles->setCurrentRow(1); // the first "Plant", system 1
        // The answer is set before the click so the confirmation gets it.
        installation.messages.answer(confirmed ? Messages::Answer::Yes : Messages::Answer::No);
        chooser->cmdDelete->click();
        QCOMPARE(installation.messages.shown().size(), 1);
        QCOMPARE(installation.messages.last().buttons, Messages::Buttons::YesNo);
        QVERIFY(installation.messages.last().text.contains("\"Plant\""));

        // A confirmed delete leaves no rows of system 1; a declined one leaves both.
        const int left = confirmed ? 0 : 2;
        for (const QString& table : SystemTables) {
            QCOMPARE(rowsOf(keySystems, table, 1), left);
            QCOMPARE(rowsOf(keySystems, table, 2), 2);
        }
        QCOMPARE(rowsOf(*maps, "Map", 1), left);
        QCOMPARE(rowsOf(*maps, "Map", 2), 2);
        QCOMPARE(keySystems.scalar("SELECT count(*) FROM KeySystem WHERE SystemID = 1").toInt(), confirmed ? 0 : 1);
        // System 3 showed the maps of system 1; after the delete its MapFileID falls back to 0.
        QCOMPARE(keySystems.scalar("SELECT MapFileID FROM KeySystem WHERE SystemID = 3").toInt(), confirmed ? 0 : 1);
        // Rows that belong to no system, the program users and manufacturers, are untouched.
        QCOMPARE(keySystems.scalar("SELECT count(*) FROM ProgramUsers").toInt(), 1);
        QVERIFY(keySystems.scalar("SELECT count(*) FROM Manufacturer").toInt() > 0);
        QCOMPARE(listed(chooser),
                 confirmed ? QStringList({"Annex", "Plant"}) : QStringList({"Annex", "Plant", "Plant"}));
        QCOMPARE(Shared().SystemListRS.recordCount(), confirmed ? 2 : 3);

        // What is left opens as before.
        chooser->lstSystemFiles->setCurrentRow(1);
        chooser->OpenKeySystem();
        QCOMPARE(Shared().CurrentSystemID, confirmed ? 2 : 1);
    }

    void aFailedDeleteLeavesEverything() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        installation.grantAllRights();
        Database& keySystems = *Shared().KeySystemDB;
        auto maps = Database::open(installation.files.mapPath());
        addSystems(keySystems, {{1, "Plant", 0}});
        fillSystem(keySystems, *maps, 1);
        // The map file refuses the removal of its rows, after the key-system rows have gone.
        QVERIFY(maps->exec("CREATE TRIGGER keep BEFORE DELETE ON Map BEGIN SELECT RAISE(ABORT, 'maps locked'); END"));
        maps.reset();

        frmOpenFile* chooser = showChooser();
        installation.messages.answer(Messages::Answer::Yes);
        chooser->cmdDelete->click();
        // Two messages: the confirmation and the report of the failure.
        QCOMPARE(installation.messages.shown().size(), 2);
        QVERIFY2(installation.messages.last().text.contains("was not deleted"),
                 qPrintable(installation.messages.last().text));
        // Every key-system row is back, so the delete was undone as a whole.
        for (const QString& table : SystemTables)
            QCOMPARE(rowsOf(keySystems, table, 1), 2);
        QCOMPARE(keySystems.scalar("SELECT count(*) FROM KeySystem").toInt(), 1);
        QCOMPARE(listed(chooser), QStringList({"Plant"}));
    }

    void deletingTheLastSystemLeadsToTheNewSystemWindow() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        installation.grantAllRights();
        // Id 4 is the only system, so deleting it leaves none.
        addSystems(*Shared().KeySystemDB, {{4, "Only", 0}});
        frmOpenFile* chooser = showChooser();
        installation.messages.answer(Messages::Answer::Yes);
        chooser->cmdDelete->click();
        QCOMPARE(Shared().KeySystemDB->scalar("SELECT count(*) FROM KeySystem").toInt(), 0);
        QVERIFY(registry().isLoaded("frmCreateFile"));
        QVERIFY(!registry().isLoaded("frmOpenFile"));
    }

    void aSystemRemovedElsewhereIsReportedAndTheListRefreshed() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        addSystems(*Shared().KeySystemDB, {{1, "Gone", 0}, {2, "Kept", 0}});
        frmOpenFile* chooser = showChooser();
        // Removed behind the chooser after the list was shown; row 0, still "Gone", is the current
        // row.
        QVERIFY(Shared().KeySystemDB->exec("DELETE FROM KeySystem WHERE SystemID = 1"));
        chooser->OpenKeySystem();
        QCOMPARE(installation.messages.texts().size(), 1);
        QVERIFY(installation.messages.texts().first().contains("\"Gone\""));
        // No system was opened, so the current system stays 0.
        QCOMPARE(Shared().CurrentSystemID, 0);
        QVERIFY(chooser->isVisible());
        QCOMPARE(listed(chooser), QStringList({"Kept"}));
        // Closing it now is the operator's choice again.
        const int before = CloseDown::count();
        chooser->close();
        QCOMPARE(CloseDown::count(), before + 1);
    }
};

QTEST_MAIN(TestChooser)
#include "tst_chooser.moc"
