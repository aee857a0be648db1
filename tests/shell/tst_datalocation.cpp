/*
 * Drives the data-location settings window and its folder chooser through the WindowRegistry,
 * against an OpenedInstallation whose settings file holds two SystemInfo rows. The first row names
 * the key-system file with the Networked and personnel fields; the second names the map folder.
 * Tests click options, type into boxes, press Save, then read the rows back through
 * storedSettings, while the fixture's messages object records and answers message boxes. Another
 * workstation is played by a second Database connection or by OtherWorkstationWrites between
 * showing the window and saving. Save is then expected to refuse with ChangedMeanwhileMessage,
 * keep the window's typing, and store it on a second Save.
 */
#include "common/WriteChecks.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/WindowDriving.h"
#include "platform/Database.h"
#include "platform/HelpAccess.h"
#include "platform/Recordset.h"
#include "shell/ChooserWindows.h"
#include "shell/DataLocationChecks.h"
#include "shell/DataLocationStore.h"
#include "shell/frmDrive.h"
#include "shell/frmNetwork.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeView>
#include <QtTest>

namespace {

// A small SQLite file with one table, as an external personnel file.
QString makePersonnelFile(const QString& folder, const QString& table) {
    // The file name is fixed, so tests that later look for staff.db in the same folder, such as
    // the personnel-table row of saveRefusesBadEntries, find it there.
    const QString path = QDir(folder).filePath("staff.db");
    {
        // A named connection keeps this file apart from the default connection. The QSqlDatabase
        // handle lives in the inner block so it is destroyed before removeDatabase drops the
        // connection name, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "personnel-maker");
        db.setDatabaseName(path);
        db.open();
        // The table name is pasted into the SQL unquoted, so callers pass a plain identifier such
        // as Staff.
        QSqlQuery(db).exec(QString("CREATE TABLE %1 (Lastname TEXT, Firstname TEXT, Department TEXT)").arg(table));
        db.close();
    }
    QSqlDatabase::removeDatabase("personnel-maker");
    return path;
}

// One SystemInfo row in the shape the tests compare. The two flags come from integer columns
// tested with != 0, so the -1 the tests store reads as true.
struct SettingsRow {
    QString networkPath;
    QString personelFile;
    QString personelTable;
    bool networked = false;
    bool personel = false;
};

// Reads through its own connection, apart from the window and Shared(), so assertions see what is
// actually in the file. Rows come in rowid order: [0] is the data-file row and [1] the map-folder
// row.
QList<SettingsRow> storedSettings(const QString& settingsFile) {
    auto db = Database::open(settingsFile);
    QList<SettingsRow> rows;
    QSqlQuery q = db->select("SELECT NetworkPath, PersonelFile, PersonelTable, Networked, personel FROM SystemInfo "
                             "ORDER BY rowid");
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0,
                     q.value(4).toInt() != 0});
    return rows;
}

} // namespace

// Each test builds a fresh OpenedInstallation and opens frmNetwork through the registry, so every
// test starts from the supplied settings unless it edits them first.
class TestDataLocation : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }
    // Opens the settings window by its registered name and returns it typed as frmNetwork, so
    // tests can reach its boxes and buttons directly.
    frmNetwork* showSettings() { return registry().show<frmNetwork>("frmNetwork"); }

private slots:
    // Runs once before all tests. frmMain is registered as a bare widget so leaving the settings
    // window has a main page to return to.
    void initTestCase() {
        RegisterChooserWindows();
        registry().registerWindow("frmMain", [] { return new QWidget; });
    }

    void loadAddsOrRepairsTheMapFolderRow_data() {
        QTest::addColumn<bool>("onlyRowOne");
        QTest::newRow("only row 1") << true;
        QTest::newRow("row 2 names the data file") << false;
    }

    // The first row is marked Networked (-1). Then either the map-folder row is deleted, or the
    // last row is overwritten with the data-file path. In both cases opening the window must
    // repair the file to two rows, the second naming the program folder, and show the data file
    // under Network.
    void loadAddsOrRepairsTheMapFolderRow() {
        QFETCH(bool, onlyRowOne);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        Database& settings = *Shared().SettingsDB;
        const QString dataFile = installation.files.keySystemPath();
        QVERIFY(
            settings.exec("UPDATE SystemInfo SET Networked = -1 WHERE rowid = (SELECT min(rowid) FROM SystemInfo)"));
        if (onlyRowOne)
            QVERIFY(settings.exec("DELETE FROM SystemInfo WHERE rowid <> (SELECT min(rowid) FROM SystemInfo)"));
        else
            QVERIFY(settings.exec("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = (SELECT max(rowid) FROM "
                                  "SystemInfo)",
                                  {dataFile}));
        // The shared recordset is refreshed so the window reads the rows as just edited rather
        // than as they were when the installation opened.
        QVERIFY(Shared().SystemInfoRS.requery());

        frmNetwork* window = showSettings();
        QCOMPARE(window->windowTitle(), QString("Keyloom II - Network Access"));
        QVERIFY(window->optNetwork->isChecked());
        QCOMPARE(window->txtNetPath->text(), dataFile);
        QCOMPARE(window->txtMapPath->text(), installation.files.folder());
        const QList<SettingsRow> rows = storedSettings(installation.files.settingsPath());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].networkPath, installation.files.folder());
    }

    // Local is checked from the start. Network enables the data-file box, its label and the first
    // browse button. Going back to Local replaces the typed path with this folder's own key-system
    // file and disables them again. For personnel, the table box stays enabled under Local, while
    // the file box, its label and its browse button follow optNetworkPer.
    void optionsEnableTheirFields() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        frmNetwork* window = showSettings();
        QVERIFY(window->optLocal->isChecked());
        QCOMPARE(window->txtNetPath->text(), installation.files.keySystemPath());

        window->optNetwork->click();
        window->txtNetPath->setText("/srv/keys/KeySystem.cy2");
        for (QWidget* w : std::initializer_list<QWidget*>{window->txtNetPath, window->lblNetPath, window->cmdBrowse[0]})
            QVERIFY(w->isEnabled());
        window->optLocal->click();
        QCOMPARE(window->txtNetPath->text(), installation.files.keySystemPath());
        for (QWidget* w : std::initializer_list<QWidget*>{window->txtNetPath, window->lblNetPath, window->cmdBrowse[0]})
            QVERIFY(!w->isEnabled());

        QVERIFY(window->optLocalPer->isChecked());
        for (QWidget* w :
             std::initializer_list<QWidget*>{window->txtPersonelFile, window->lblPersonelFile, window->cmdBrowsePer})
            QVERIFY(!w->isEnabled());
        QVERIFY(window->txtTable->isEnabled());
        window->optNetworkPer->click();
        for (QWidget* w :
             std::initializer_list<QWidget*>{window->txtPersonelFile, window->lblPersonelFile, window->cmdBrowsePer})
            QVERIFY(w->isEnabled());
    }

    // A program folder copied with its settings: they call Local the data file of the folder it came from, which is
    // the file in use. The window shows them as stored (that file, with Local and Network still to choose) and says
    // whose files they are; clicking Local then shows this folder's own file, to be saved as the one to use. Settings
    // naming this folder's own file show Local without a note.
    void copiedProgramFolderShowsTheDataFileInUse_data() {
        QTest::addColumn<bool>("copied");
        QTest::newRow("own settings") << false;
        QTest::newRow("copied program folder") << true;
    }
    void copiedProgramFolderShowsTheDataFileInUse() {
        QFETCH(bool, copied);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        SuppliedFiles originalFolder;
        const QString original = originalFolder.keySystemPath();
        if (copied) {
            // The first row now names a key-system file in another folder while Networked is 0, as
            // in a program folder copied together with its settings.
            QVERIFY(Shared().SettingsDB->exec("UPDATE SystemInfo SET NetworkPath = ?, Networked = 0 WHERE rowid = "
                                              "(SELECT min(rowid) FROM SystemInfo)",
                                              {original}));
            QVERIFY(Shared().SystemInfoRS.requery());
        }
        frmNetwork* window = showSettings();
        // With copied settings neither option is checked, and the note label is visible only in
        // that case.
        QCOMPARE(window->optLocal->isChecked(), !copied);
        QVERIFY(!window->optNetwork->isChecked());
        QCOMPARE(window->lblDataInUse->isVisible(), copied);
        if (!copied) {
            QCOMPARE(window->txtNetPath->text(), installation.files.keySystemPath());
            return;
        }
        QCOMPARE(window->txtNetPath->text(), original);
        const QString note = window->lblDataInUse->text();
        QVERIFY2(note.contains(QStringLiteral("copied from another program folder: Keyloom II uses the key-system file "
                                              "%1 and the map folder %2,")
                                   .arg(original, installation.files.folder())) &&
                     note.contains("click Local, then Save"),
                 qPrintable(note));
        // Clicking Local swaps the stored foreign path for this folder's own key-system file.
        QTest::mouseClick(window->optLocal, Qt::LeftButton);
        QCOMPARE(window->txtNetPath->text(), installation.files.keySystemPath());
    }

    // The data file's path shows whole, from its start, with the path in the box's tooltip.
    void thePathsShowWhole() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        // A long path with spaces, which only fits if the window sizes the boxes for it.
        const QString shared = "/srv/locksmith/shared data/North Campus master key systems/2024/KeySystem.cy2";
        QVERIFY(Shared().SettingsDB->exec("UPDATE SystemInfo SET Networked = -1, NetworkPath = ? WHERE rowid = "
                                          "(SELECT min(rowid) FROM SystemInfo)",
                                          {shared}));
        QVERIFY(Shared().SystemInfoRS.requery());
        frmNetwork* window = showSettings();
        QCOMPARE(window->txtNetPath->text(), shared);
        // Box widths and font metrics only mean something once the window is on screen, so the
        // test waits until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Both boxes get the same three checks: the tooltip repeats the text, the cursor sits at 0
        // so the text shows from its start, and the text's width plus 8 pixels does not exceed the
        // box's width.
        for (QLineEdit* box : {window->txtNetPath, window->txtMapPath}) {
            const QString text = box->text();
            QVERIFY(!text.isEmpty());
            QCOMPARE(box->toolTip(), text);
            QCOMPARE(box->cursorPosition(), 0);
            QVERIFY2(box->fontMetrics().horizontalAdvance(text) + 8 <= box->width(), qPrintable(text));
        }
        // When the KEYLOOM_LOOK environment variable names a folder, a screenshot of the window is
        // saved there for checking by eye; when it is unset nothing is written.
        const QString folder = qEnvironmentVariable("KEYLOOM_LOOK");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath("frmNetwork.png"));
    }

    // A valid shared key-system file, an existing map folder and a personnel file with a Staff
    // table pass every check. Save writes all of them into the two rows, and the running program
    // keeps its data file until the next start.
    void saveStoresCheckedSettings() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        SuppliedFiles shared;
        QTemporaryDir mapFolder;
        const QString personnel = makePersonnelFile(mapFolder.path(), "Staff");

        frmNetwork* window = showSettings();
        window->optNetwork->click();
        window->txtNetPath->setText(shared.keySystemPath());
        window->txtMapPath->setText(mapFolder.path());
        window->optNetworkPer->click();
        window->txtPersonelFile->setText(personnel);
        // Typed in lower case although the table was created as Staff; the save must still pass
        // and store the name exactly as typed.
        window->txtTable->setText("staff");
        window->cmdSave->click();

        // Exactly one message box follows the save: the notice that the settings take effect at
        // the next start.
        QCOMPARE(installation.messages.texts(),
                 QStringList({"The settings are saved. They take effect the next time Keyloom II starts."}));
        // Before the company information is read (the start-up data location) the messages carry the program's name.
        QVERIFY(Shared().AppTitle.isEmpty());
        QCOMPARE(installation.messages.last().title, QString("Keyloom II"));
        const QList<SettingsRow> rows = storedSettings(installation.files.settingsPath());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].networkPath, shared.keySystemPath());
        QVERIFY(rows[0].networked);
        QCOMPARE(rows[0].personelFile, personnel);
        QCOMPARE(rows[0].personelTable, QString("staff"));
        QVERIFY(rows[0].personel);
        QCOMPARE(rows[1].networkPath, mapFolder.path());
        // Nothing changes for the running program before the next start.
        QCOMPARE(Shared().KeySystemPath, installation.files.keySystemPath());
    }

    // Each row holds one bad entry and a fragment of the single refusal message expected. File
    // names refer to the scratch folder built by the test, and "." means the scratch folder itself
    // as the map folder.
    void saveRefusesBadEntries_data() {
        QTest::addColumn<QString>("dataFile"); // "ours" is a key-system file of the program
        QTest::addColumn<QString>("mapFolder");
        QTest::addColumn<QString>("personnelTable"); // empty: no personnel file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing data file") << "missing.cy2"
                                           << "."
                                           << ""
                                           << "was not found";
        QTest::newRow("data file not a database") << "notes.cy2"
                                                  << "."
                                                  << ""
                                                  << "is damaged or is not a data file of Keyloom II";
        QTest::newRow("database of another program") << "other.cy2"
                                                     << "."
                                                     << ""
                                                     << "is not a Keyloom II key-system file";
        QTest::newRow("a folder without a key-system file") << "Empty"
                                                            << "."
                                                            << ""
                                                            << "Empty is a folder. Choose the key-system file itself "
                                                               "(KeySystem.cy2).";
        QTest::newRow("a folder with a key-system file") << "Keys"
                                                         << "."
                                                         << ""
                                                         << "Keys is a folder. Choose the key-system file itself: the "
                                                            "folder holds ";
        QTest::newRow("map folder is a file") << "ours"
                                              << "notes.cy2"
                                              << ""
                                              << "is a file, not a folder";
        QTest::newRow("empty map folder") << "ours"
                                          << ""
                                          << ""
                                          << "Enter the map folder";
        QTest::newRow("personnel table missing") << "ours"
                                                 << "."
                                                 << "Payroll"
                                                 << "has no table named Payroll";
    }

    void saveRefusesBadEntries() {
        QFETCH(QString, dataFile);
        QFETCH(QString, mapFolder);
        QFETCH(QString, personnelTable);
        QFETCH(QString, message);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir scratch;
        QDir dir(scratch.path());
        {
            // Plain text under a .cy2 name, for the row whose data file is not a database at all.
            QFile notes(dir.filePath("notes.cy2"));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("not a database, just some text that is long enough to be read as a header");
        }
        // An SQLite database holding only a Staff table, copied under a .cy2 name: a real
        // database, but not a key-system file. The staff.db it leaves in scratch serves the
        // personnel-table row.
        QVERIFY(QFile::copy(makePersonnelFile(scratch.path(), "Staff"), dir.filePath("other.cy2")));
        // Empty and Keys are folders typed where a file is expected. Keys holds a real key-system
        // file, so the message can point to it.
        QVERIFY(dir.mkdir("Empty") && dir.mkdir("Keys"));
        QVERIFY(QFile::copy(installation.files.keySystemPath(), dir.filePath("Keys/KeySystem.cy2")));
        // Captured before the save so the checks at the end can prove that a refused Save wrote
        // nothing.
        const QList<SettingsRow> before = storedSettings(installation.files.settingsPath());

        frmNetwork* window = showSettings();
        window->optNetwork->click();
        window->txtNetPath->setText(dataFile == "ours" ? installation.files.keySystemPath() : dir.filePath(dataFile));
        // An empty column clears the box instead of naming the scratch folder.
        window->txtMapPath->setText(mapFolder.isEmpty() ? QString() : dir.filePath(mapFolder));
        if (!personnelTable.isEmpty()) {
            window->optNetworkPer->click();
            window->txtPersonelFile->setText(dir.filePath("staff.db"));
            window->txtTable->setText(personnelTable);
        }
        window->cmdSave->click();
        // Exactly one message: the refusal, with no success notice after it.
        QCOMPARE(installation.messages.texts().size(), 1);
        QVERIFY2(installation.messages.texts().first().contains(message),
                 qPrintable(installation.messages.texts().first()));
        QCOMPARE(installation.messages.last().title, QString("Keyloom II"));
        // Neither the row count nor either NetworkPath may differ from before.
        QCOMPARE(storedSettings(installation.files.settingsPath()).size(), before.size());
        QCOMPARE(storedSettings(installation.files.settingsPath())[0].networkPath, before[0].networkPath);
        QCOMPARE(storedSettings(installation.files.settingsPath())[1].networkPath, before[1].networkPath);
    }

    void aMissingMapFolderIsMadeOnlyWhenConfirmed_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void aMissingMapFolderIsMadeOnlyWhenConfirmed() {
        QFETCH(bool, confirmed);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir scratch;
        // Two levels that do not exist yet, so making the folder must create its parent too.
        const QString folder = QDir(scratch.path()).filePath("Site/Maps");
        frmNetwork* window = showSettings();
        window->txtMapPath->setText(folder);
        // The queued answer goes to the question Save raises about creating the folder.
        installation.messages.answer(confirmed ? Messages::Answer::Yes : Messages::Answer::No);
        window->cmdSave->click();
        QVERIFY(installation.messages.texts().first().contains("does not exist. Create it?"));
        QCOMPARE(QFileInfo(folder).isDir(), confirmed);
        // Only Yes both creates the folder and stores it as the map folder; No leaves the row and
        // the disk unchanged.
        QCOMPARE(storedSettings(installation.files.settingsPath())[1].networkPath == folder, confirmed);
    }

    // Another workstation (its own connection to the settings file) saves another data file, deletes the settings, or
    // deletes them and stores them again under their row numbers, while this window shows them: Save writes nothing
    // and says so; saved again over what the window then shows, the typed map folder is stored.
    void saveOverSettingsChangedAtAnotherWorkstation_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("changed") << 0;
        QTest::newRow("deleted") << 1;
        QTest::newRow("deleted and stored again") << 2;
    }
    void saveOverSettingsChangedAtAnotherWorkstation() {
        QFETCH(int, change);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir maps;
        // The window is shown first, so it holds the rows as they were; every change below comes
        // after it read them.
        frmNetwork* window = showSettings();
        // This separate connection to the same settings file plays the other workstation.
        auto other = Database::open(installation.files.settingsPath());
        QVERIFY(other);
        SuppliedFiles elsewhere; // the data folder the other workstation chose
        const QString theirs = elsewhere.keySystemPath();
        QTemporaryDir theirMaps;
        if (change == 0)
            QVERIFY(other->exec("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = (SELECT min(rowid) FROM "
                                "SystemInfo)",
                                {theirs}));
        if (change > 0) {
            // The row numbers are kept so case 2 can store the rows again under the same rowids.
            // The rows then exist with their old numbers but other contents, and Save must still
            // see the change.
            const QVariant first = other->scalar("SELECT min(rowid) FROM SystemInfo");
            const QVariant second = other->scalar("SELECT max(rowid) FROM SystemInfo");
            QVERIFY(other->exec("DELETE FROM SystemInfo"));
            if (change == 2)
                QVERIFY(other->exec("INSERT INTO SystemInfo (rowid, NetworkPath) VALUES (?, ?), (?, ?)",
                                    {first, theirs, second, theirMaps.path()}));
        }
        const QList<SettingsRow> before = storedSettings(installation.files.settingsPath());
        window->txtMapPath->selectAll();
        // Selecting everything and typing replaces the whole map-folder text, as a user would.
        QTest::keyClicks(window->txtMapPath, maps.path());
        window->cmdSave->click();

        // The first Save is refused with only the changed-meanwhile message, and the loop below
        // checks that every row is still as the other workstation left it.
        QCOMPARE(installation.messages.texts(), QStringList{ChangedMeanwhileMessage("The data location setting")});
        const QList<SettingsRow> after = storedSettings(installation.files.settingsPath());
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after[i].networkPath, before[i].networkPath);
        // The window shows the data file the file holds, not this folder's own in its place: called Local there, it
        // is another folder's file, and Local or Network is to be chosen again.
        if (change != 1) {
            QCOMPARE(QDir::fromNativeSeparators(window->txtNetPath->text()), theirs);
            QVERIFY(!window->optLocal->isChecked() && !window->optNetwork->isChecked());
            // Choosing Network keeps the other workstation's path in the box instead of putting
            // this folder's own file in its place.
            QTest::mouseClick(window->optNetwork, Qt::LeftButton);
            QCOMPARE(QDir::fromNativeSeparators(window->txtNetPath->text()), theirs);
        }

        // The second Save goes over what the window now shows and succeeds. In the deleted case it
        // must write both rows again, leaving exactly two.
        window->txtMapPath->selectAll();
        QTest::keyClicks(window->txtMapPath, maps.path());
        window->cmdSave->click();
        QCOMPARE(installation.messages.texts().size(), 2);
        QCOMPARE(installation.messages.last().text,
                 QString("The settings are saved. They take effect the next time Keyloom II starts."));
        QCOMPARE(storedSettings(installation.files.settingsPath()).size(), 2);
        QCOMPARE(storedSettings(installation.files.settingsPath())[1].networkPath, maps.path());
    }

    // A second program process stores another map folder and another personnel table while the window shows the
    // settings; here another map folder was typed, or Local chosen over settings copied with the folder (the choice
    // still to make). The refused Save shows the file: the personnel table as stored there, the map folder as typed
    // here (changed at both places) or, untouched here, as stored there, and Local as chosen with this folder's
    // key-system file. The next Save writes the typing over the file's rows.
    void typedBoxesStayOverAChangeAtAnotherWorkstation_data() {
        QTest::addColumn<bool>("localChosen"); // else the map folder typed
        QTest::newRow("map folder typed") << false;
        QTest::newRow("Local chosen over copied settings") << true;
    }
    void typedBoxesStayOverAChangeAtAnotherWorkstation() {
        QFETCH(bool, localChosen);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        SuppliedFiles originalFolder;
        QTemporaryDir myMaps;
        QTemporaryDir theirMaps;
        if (localChosen) {
            // Makes the first row look like settings copied from another folder, so Local is not
            // checked until clicked.
            QVERIFY(Shared().SettingsDB->exec("UPDATE SystemInfo SET NetworkPath = ?, Networked = 0 WHERE rowid = "
                                              "(SELECT min(rowid) FROM SystemInfo)",
                                              {originalFolder.keySystemPath()}));
            QVERIFY(Shared().SystemInfoRS.requery());
        }
        frmNetwork* window = showSettings();
        QVERIFY(window);
        QCOMPARE(window->optLocal->isChecked(), !localChosen);
        if (localChosen) {
            QTest::mouseClick(window->optLocal, Qt::LeftButton);
        } else {
            // A click gives the box focus, and Ctrl+A selects its text so the typed path replaces
            // it.
            WindowDriving::clickOn(window->txtMapPath);
            QTest::keyClick(window->txtMapPath, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(window->txtMapPath, myMaps.path());
        }
        // Both writes come from the other process after the window has read the rows and before
        // Save is pressed.
        QCOMPARE(OtherWorkstationWrites({"save-data-location", "0", "map-folder", theirMaps.path()}), 0);
        QCOMPARE(OtherWorkstationWrites({"save-data-location", "0", "personnel-table", "Employees"}), 0);
        // The map folder expected after the refusal: what was typed here when the box was typed
        // into, or else the other process's folder.
        const QString mapFolder = localChosen ? theirMaps.path() : myMaps.path();

        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(installation.messages.texts(), QStringList{ChangedMeanwhileMessage("The data location setting")});
        QList<SettingsRow> stored = storedSettings(installation.files.settingsPath());
        QCOMPARE(stored.size(), 2);
        // After the refusal the file holds the other process's table and map folder. The window
        // shows the table from the file but keeps Local with this folder's key-system file.
        QCOMPARE(stored[0].personelTable, QString("Employees"));
        QCOMPARE(stored[1].networkPath, theirMaps.path());
        QCOMPARE(window->txtMapPath->text(), mapFolder);
        QCOMPARE(window->txtTable->text(), QString("Employees"));
        QCOMPARE(window->txtNetPath->text(), installation.files.keySystemPath());
        QVERIFY(window->optLocal->isChecked() && window->optLocalPer->isChecked());

        // The second Save is accepted. It stores Local with this folder's key-system file and
        // Networked off, keeps the table Employees, and writes the expected map folder.
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(installation.messages.texts().size(), 2);
        QCOMPARE(installation.messages.last().text,
                 QString("The settings are saved. They take effect the next time Keyloom II starts."));
        stored = storedSettings(installation.files.settingsPath());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].networkPath, installation.files.keySystemPath());
        QVERIFY(!stored[0].networked);
        QCOMPARE(stored[0].personelTable, QString("Employees"));
        QCOMPARE(stored[1].networkPath, mapFolder);
    }

    // Every box and option of the window, changed here while a second program process stores another map folder or
    // personnel table: the refused Save keeps what was typed or chosen, and the second Save stores it, read back from
    // the settings file.
    void everyTypedBoxStaysOverAChangeAtAnotherWorkstation_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("key-system file under Network") << QStringLiteral("data file");
        QTest::newRow("map folder") << QStringLiteral("map folder");
        QTest::newRow("personnel file under Network") << QStringLiteral("personnel file");
        QTest::newRow("personnel table") << QStringLiteral("personnel table");
        QTest::newRow("personnel file None") << QStringLiteral("personnel none");
    }
    void everyTypedBoxStaysOverAChangeAtAnotherWorkstation() {
        QFETCH(QString, box);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir folder;
        const QString staff = makePersonnelFile(folder.path(), QStringLiteral("Staff"));
        {
            // A second table in the personnel file, for the table typed anew.
            auto personnel = Database::open(staff);
            QVERIFY(personnel && personnel->exec(QStringLiteral("CREATE TABLE Crew (Lastname TEXT)")));
        }
        // For the table and None cases, the settings first name the personnel file with table
        // Staff and personnel on, so there is a stored value for the window to change.
        if (box == QLatin1String("personnel table") || box == QLatin1String("personnel none")) {
            QVERIFY(Shared().SettingsDB->exec(QStringLiteral("UPDATE SystemInfo SET PersonelFile = ?, PersonelTable = "
                                                             "'Staff', personel = -1 WHERE rowid = (SELECT min(rowid) "
                                                             "FROM SystemInfo)"),
                                              {staff}));
            QVERIFY(Shared().SystemInfoRS.requery());
        }
        SuppliedFiles shared; // the key-system file of a shared folder
        QTemporaryDir myMaps;
        QTemporaryDir theirMaps;
        frmNetwork* window = showSettings();
        QVERIFY(window);
        // Types the way a user does: click to focus, select all, then key in the new text.
        const auto type = [](QLineEdit* field, const QString& text) {
            WindowDriving::clickOn(field);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, text);
        };
        // Decides which field the other process changes below: the map folder when the personnel
        // boxes are edited, the personnel table otherwise.
        const bool personnelRow = box.startsWith(QLatin1String("personnel"));
        if (box == QLatin1String("data file")) {
            QTest::mouseClick(window->optNetwork, Qt::LeftButton);
            type(window->txtNetPath, shared.keySystemPath());
        } else if (box == QLatin1String("map folder")) {
            type(window->txtMapPath, myMaps.path());
        } else if (box == QLatin1String("personnel file")) {
            QTest::mouseClick(window->optNetworkPer, Qt::LeftButton);
            type(window->txtPersonelFile, staff);
            type(window->txtTable, QStringLiteral("Staff"));
        } else if (box == QLatin1String("personnel table")) {
            type(window->txtTable, QStringLiteral("Crew"));
        } else {
            QTest::mouseClick(window->optLocalPer, Qt::LeftButton);
        }
        // The other workstation changes a field this row leaves alone.
        QCOMPARE(OtherWorkstationWrites(personnelRow
                                            ? QStringList{"save-data-location", "0", "map-folder", theirMaps.path()}
                                            : QStringList{"save-data-location", "0", "personnel-table", "Employees"}),
                 0);

        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(installation.messages.texts(), QStringList{ChangedMeanwhileMessage("The data location setting")});
        // For each case, whether the window still shows this side's choice after the refused Save;
        // only this one box is checked.
        const auto shows = [&] {
            if (box == QLatin1String("data file"))
                return window->optNetwork->isChecked() &&
                       QDir::fromNativeSeparators(window->txtNetPath->text()) == shared.keySystemPath();
            if (box == QLatin1String("map folder"))
                return window->txtMapPath->text() == myMaps.path();
            if (box == QLatin1String("personnel file"))
                return window->optNetworkPer->isChecked() &&
                       QDir::fromNativeSeparators(window->txtPersonelFile->text()) == staff &&
                       window->txtTable->text() == QLatin1String("Staff");
            if (box == QLatin1String("personnel table"))
                return window->optNetworkPer->isChecked() && window->txtTable->text() == QLatin1String("Crew");
            // The remaining case, None for personnel, must still show Local for personnel.
            return window->optLocalPer->isChecked();
        };
        QVERIFY2(shows(), qPrintable(box));

        // The second Save writes the window's contents, merged with what the other process stored,
        // and succeeds.
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(installation.messages.texts().size(), 2);
        QCOMPARE(installation.messages.last().text,
                 QString("The settings are saved. They take effect the next time Keyloom II starts."));
        const QList<SettingsRow> stored = storedSettings(installation.files.settingsPath());
        QCOMPARE(stored.size(), 2);
        // What this window typed, and what the other workstation stored where this one typed nothing.
        QCOMPARE(stored[0].networkPath,
                 box == QLatin1String("data file") ? shared.keySystemPath() : installation.files.keySystemPath());
        QCOMPARE(stored[0].networked, box == QLatin1String("data file"));
        // The map folder is the one typed here in that case. Otherwise it is the other process's
        // folder for the personnel cases, and the program folder where the other process changed
        // only the table.
        QCOMPARE(stored[1].networkPath, box == QLatin1String("map folder") ? myMaps.path()
                                        : personnelRow                     ? theirMaps.path()
                                                                           : installation.files.folder());
        if (box == QLatin1String("personnel none")) {
            QVERIFY(!stored[0].personel);
        } else if (personnelRow) {
            QVERIFY(stored[0].personel);
            QCOMPARE(stored[0].personelFile, staff);
            QCOMPARE(stored[0].personelTable,
                     box == QLatin1String("personnel table") ? QStringLiteral("Crew") : QStringLiteral("Staff"));
        } else {
            // Cases not touching personnel leave it off, but keep the table name Employees that
            // the other process stored.
            QVERIFY(!stored[0].personel);
            QCOMPARE(stored[0].personelTable, QStringLiteral("Employees"));
        }
    }

    // The program read its settings when it started; another program started from this folder then stored another
    // map folder. The window, opened after that, shows the file, and a save from it is no save over a change.
    void theWindowShowsTheSettingsAsTheFileHoldsThemWhenItOpens() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir theirMaps;
        QTemporaryDir myMaps;
        auto other = Database::open(installation.files.settingsPath());
        QVERIFY(other);
        // The change lands before the window opens, so the window reads it and the later Save
        // finds nothing changed meanwhile.
        QVERIFY(other->exec("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = (SELECT max(rowid) FROM SystemInfo)",
                            {theirMaps.path()}));
        frmNetwork* window = showSettings();
        QVERIFY(window);
        QCOMPARE(window->txtMapPath->text(), theirMaps.path());
        QTest::mouseClick(window->txtMapPath, Qt::LeftButton);
        window->txtMapPath->selectAll();
        QTest::keyClicks(window->txtMapPath, myMaps.path());
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(installation.messages.texts(),
                 QStringList{"The settings are saved. They take effect the next time Keyloom II starts."});
        QCOMPARE(storedSettings(installation.files.settingsPath())[1].networkPath, myMaps.path());
    }

    // Rows read where the file held fewer (no map folder row, or none at all), and another workstation stores its
    // settings meanwhile: the save adds no second set of rows beside theirs, writes nothing and says so.
    void rowsStoredWhereNoneWasShownAreNotDoubled_data() {
        QTest::addColumn<int>("rowsShown");
        QTest::newRow("no map folder row shown") << 1;
        QTest::newRow("no rows shown") << 0;
    }
    void rowsStoredWhereNoneWasShownAreNotDoubled() {
        QFETCH(int, rowsShown);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        // mine stands for this program's connection and other for another workstation, both on the
        // same settings file.
        auto mine = Database::open(installation.files.settingsPath());
        auto other = Database::open(installation.files.settingsPath());
        QVERIFY(mine && other);
        const QVariant first = other->scalar("SELECT min(rowid) FROM SystemInfo");
        const QVariant second = other->scalar("SELECT max(rowid) FROM SystemInfo");
        // Leaves one row, with the map-folder row deleted, or no rows at all.
        QVERIFY(other->exec(rowsShown == 0 ? "DELETE FROM SystemInfo" : "DELETE FROM SystemInfo WHERE rowid = ?",
                            rowsShown == 0 ? QVariantList{} : QVariantList{second}));
        // A recordset opened on mine now holds only the remaining rows. DataLocationStore is then
        // driven directly from it, without a window.
        Recordset rows;
        QVERIFY(rows.open(*mine, QStringLiteral("SystemInfo")));
        QCOMPARE(rows.recordCount(), rowsShown);
        // The other connection then fills the file back to two rows under the original rowids,
        // rows this recordset never held.
        if (rowsShown == 0)
            QVERIFY(other->exec("INSERT INTO SystemInfo (rowid, NetworkPath) VALUES (?, '/srv/keys/KeySystem.cy2')",
                                {first}));
        QVERIFY(other->exec("INSERT INTO SystemInfo (rowid, NetworkPath) VALUES (?, '/srv/maps')", {second}));
        const QList<SettingsRow> before = storedSettings(installation.files.settingsPath());

        // Shown builds the location as the window would display it from the recordset; only the
        // map folder is changed.
        DataLocationStore::Location typed = DataLocationStore::Shown(rows);
        typed.mapFolder = QStringLiteral("/home/maps");
        QString message;
        // Save must notice rows in the file that the recordset did not hold and return
        // ChangedMeanwhile rather than inserting a second set of rows.
        QCOMPARE(DataLocationStore::Save(*mine, rows, typed, &message),
                 DataLocationStore::SaveResult::ChangedMeanwhile);

        QCOMPARE(message, ChangedMeanwhileMessage("The data location setting"));
        const QList<SettingsRow> after = storedSettings(installation.files.settingsPath());
        QCOMPARE(after.size(), 2);
        QCOMPARE(after[1].networkPath, before[1].networkPath);
    }

    void aCancelledFileDialogKeepsTheText() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        frmNetwork* window = showSettings();
        window->optNetwork->click();
        window->optNetworkPer->click();
        window->txtNetPath->setText("/srv/keys/KeySystem.cy2");
        window->txtPersonelFile->setText("/srv/staff.db");
        // Queues two cancelled answers, one for each file dialog that the two browse buttons open.
        installation.messages.cancel().cancel();
        window->cmdBrowse[0]->click();
        window->cmdBrowsePer->click();
        QCOMPARE(window->txtNetPath->text(), QString("/srv/keys/KeySystem.cy2"));
        QCOMPARE(window->txtPersonelFile->text(), QString("/srv/staff.db"));
        // The first dialog shown is the key-system browse, and the test expects it to carry
        // exactly this filter string.
        QCOMPARE(installation.messages.shown()[0].filter, QString("Key Databases (*.cy2)|*.cy2"));
    }

    void folderChooserMakesAFolderAndHandsItBack() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir scratch;
        const QString startFolder = QDir::currentPath();
        // The chooser opens on the current directory, so it is pointed at the scratch folder here
        // and set back at the end.
        QDir::setCurrent(scratch.path());
        frmNetwork* settings = showSettings();
        settings->cmdBrowse[1]->click();
        auto* chooser = registry().window<frmDrive>("frmDrive");
        QVERIFY(chooser && chooser->isVisible());
        // The settings window is hidden while the chooser is up and shown again when it returns.
        QVERIFY(!settings->isVisible());
        QCOMPARE(chooser->windowTitle(), QString("Select Default Map Folder"));
        QCOMPARE(chooser->ShownFolder(), QDir(scratch.path()).canonicalPath());

        // Queues "Maps" as the answer to the new-folder name prompt that cmdNew raises.
        installation.messages.text("Maps");
        chooser->cmdNew->click();
        const QString made = QDir(scratch.path()).canonicalPath() + "/Maps";
        QVERIFY(QFileInfo(made).isDir());
        QCOMPARE(installation.messages.last().title, QString("Create New Folder"));
        QCOMPARE(installation.messages.last().text, QString("Type the New Folder Name"));
        QCOMPARE(installation.messages.last().proposed, QString("Maps"));
        // The typed name is also left in Shared().MsgAnswerText.
        QCOMPARE(Shared().MsgAnswerText, QString("Maps"));
        QCOMPARE(chooser->ShownFolder(), made);

        // OK unloads the chooser, shows the settings window again and puts the chooser's current
        // folder into the map-folder box.
        chooser->cmdOK->click();
        QVERIFY(!registry().isLoaded("frmDrive"));
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->txtMapPath->text(), made);
        QDir::setCurrent(startFolder);
    }

    // The chooser opens on the current folder in sight, however deep it lies and however many folders stand beside it:
    // every folder above it is open and its line lies inside the list's view.
    void folderChooserShowsTheCurrentFolderInSight() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir scratch;
        // Sixty sibling folders, f00 to f59, each with an inner folder, make the list longer than
        // the view, so the target has to be scrolled into sight.
        for (int i = 0; i < 60; ++i)
            QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("f%1/inner").arg(i, 2, 10, QLatin1Char('0'))));
        const QString deep = QDir(scratch.path()).canonicalPath() + QStringLiteral("/f45/inner");
        const QString startFolder = QDir::currentPath();
        QDir::setCurrent(deep);
        frmNetwork* settings = showSettings();
        settings->cmdBrowse[1]->click();
        // Set back as soon as the chooser has opened on it.
        QDir::setCurrent(startFolder);
        auto* chooser = registry().window<frmDrive>("frmDrive");
        QVERIFY(chooser && chooser->isVisible());
        QCOMPARE(chooser->ShownFolder(), deep);
        // QTRY_VERIFY retries while events are processed, since expanding the parent and scrolling
        // may only finish after the chooser is shown.
        QTRY_VERIFY(chooser->Dir1->currentIndex().parent().isValid() &&
                    chooser->Dir1->isExpanded(chooser->Dir1->currentIndex().parent()));
        const QModelIndex shown = chooser->Dir1->currentIndex();
        // Walks up from the current line to the view's root, requiring every ancestor to be
        // expanded.
        for (QModelIndex above = shown.parent(); above.isValid() && above != chooser->Dir1->rootIndex();
             above = above.parent())
            QVERIFY2(chooser->Dir1->isExpanded(above), qPrintable(above.data().toString()));
        QTRY_VERIFY(chooser->Dir1->viewport()->rect().contains(chooser->Dir1->visualRect(shown)));
        chooser->close();
    }

    void closingTheFolderChooserReturnsWithoutAFolder() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        frmNetwork* settings = showSettings();
        const QString mapFolder = settings->txtMapPath->text();
        settings->cmdBrowse[1]->click();
        auto* chooser = registry().window<frmDrive>("frmDrive");
        QVERIFY(chooser && chooser->isVisible());
        // Closing instead of OK unloads the chooser and brings back the settings window with its
        // map-folder box unchanged.
        chooser->close();
        QVERIFY(!registry().isLoaded("frmDrive"));
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->txtMapPath->text(), mapFolder);
    }

    void leavingTheSettingsReturnsToTheMainPageUnsaved_data() {
        QTest::addColumn<bool>("byExit"); // else by the close box
        QTest::newRow("Exit") << true;
        QTest::newRow("close box") << false;
    }

    void leavingTheSettingsReturnsToTheMainPageUnsaved() {
        QFETCH(bool, byExit);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        // The main page is shown and then hidden, as it is while the settings are open; leaving
        // must make it visible again.
        registry().show("frmMain");
        registry().hide("frmMain");
        const QList<SettingsRow> before = storedSettings(installation.files.settingsPath());
        frmNetwork* window = showSettings();
        window->optNetwork->click();
        window->txtNetPath->setText("/srv/keys/KeySystem.cy2");
        window->txtMapPath->setText("/srv/maps");
        if (byExit)
            window->cmdExit->click();
        else
            window->close();
        QVERIFY(!registry().isLoaded("frmNetwork"));
        QVERIFY(registry().window("frmMain")->isVisible());
        const QList<SettingsRow> after = storedSettings(installation.files.settingsPath());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after[0].networkPath, before[0].networkPath);
        QCOMPARE(after[0].networked, before[0].networked);
        QCOMPARE(after[1].networkPath, before[1].networkPath);
        // Typed changes are dropped without any message, whether left by Exit or by the close box.
        QVERIFY(installation.messages.shown().isEmpty());
    }

    // Rejected names are empty or blank ones, ones containing either path separator, and the names
    // "." and "..".
    void folderNameIsOnePathComponent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "Maps 2024" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("separator") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("self") << "." << false;
    }

    void folderNameIsOnePathComponent() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // newFolderName returns an empty string for an accepted name and a non-empty message
        // otherwise.
        QCOMPARE(DataLocationChecks::newFolderName(name).isEmpty(), accepted);
    }

    void aBadOrExistingFolderNameCreatesNothing() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir scratch;
        QVERIFY(QDir(scratch.path()).mkdir("Maps"));
        const QString startFolder = QDir::currentPath();
        QDir::setCurrent(scratch.path());
        auto* chooser = registry().show<frmDrive>("frmDrive");
        // Queued in order: "../Escaped" as the first name, Ok for its error, and "Maps" as the
        // second name. So texts holds prompt, error, prompt, error.
        installation.messages.text("../Escaped").answer(Messages::Answer::Ok).text("Maps");
        chooser->cmdNew->click();
        chooser->cmdNew->click();
        QDir::setCurrent(startFolder);
        const QStringList texts = installation.messages.texts();
        QVERIFY(installation.messages.mismatches().isEmpty());
        QCOMPARE(texts.size(), 4);
        QVERIFY2(texts[1].contains("cannot be a folder name"), qPrintable(texts[1]));
        QVERIFY2(texts[3].contains("already exists"), qPrintable(texts[3]));
        // Neither click may create anything: no folder outside scratch, and none beside the
        // existing Maps.
        QVERIFY(!QFileInfo::exists(QDir(scratch.path()).filePath("../Escaped")));
        QCOMPARE(QDir(scratch.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Maps"}));
    }

    void helpShowsTheTopicOfTheWindow() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        frmNetwork* window = showSettings();
        window->cmdHelp->click();
        // The Help button opens this topic, and the window and each listed control carry the same
        // number as their help context.
        QCOMPARE(HelpAccess::lastTopic(), 410);
        for (QWidget* w : std::initializer_list<QWidget*>{window, window->txtNetPath, window->optLocal,
                                                          window->optNetwork, window->txtPersonelFile, window->txtTable,
                                                          window->optNetworkPer, window->cmdHelp})
            QCOMPARE(HelpAccess::context(w), 410);
    }
};

QTEST_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
