/*
 * Tests how the data files are opened at start-up, using a folder of supplied files whose settings
 * file is empty, holds one row, or is missing a required file. Each test points Paths at the
 * fixture folder, calls OpenDataFiles, then checks Shared() and reads the SystemInfo rows back
 * through its own connection. cleanup resets Shared() and the program folder after every test
 * function and data row. The tests also reset Shared() themselves before reading the settings file
 * directly.
 */
#include "common/SharedState.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "shell/DataFiles.h"

#include <QFile>
#include <QtTest>

class TestDataFiles : public QObject {
    Q_OBJECT

    static QStringList settingsPaths(const QString& path) {
        auto db = Database::open(path);
        QStringList paths;
        QSqlQuery q = db->select(QStringLiteral("SELECT NetworkPath FROM SystemInfo ORDER BY rowid"));
        while (q.next())
            paths << q.value(0).toString();
        return paths;
    }

private slots:
    // Runs after each test and each data row, so no open database or program folder carries over
    // from one test to the next.
    void cleanup() {
        Shared().reset();
        Paths::resetProgramFolder();
    }

    // After OpenDataFiles the settings file holds exactly two rows: the supplied key-system file
    // first, then the program folder itself as the map folder.
    void emptySettingsGetTwoRowsInTheProgramFolder() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        Paths::setProgramFolder(files.folder());
        QString error;
        QVERIFY2(OpenDataFiles(&error), qPrintable(error));
        QCOMPARE(Shared().KeySystemPath, files.keySystemPath());
        QCOMPARE(Shared().MapFolder, files.folder());
        QVERIFY(Shared().KeySystemDB);
        QCOMPARE(Shared().CompanyInfoSQL, QStringLiteral(" SELECT * FROM CompanyInfo "));
        // Releases the shared databases before the settings file is opened again through a
        // separate connection.
        Shared().reset();
        QCOMPARE(settingsPaths(files.settingsPath()), QStringList({files.keySystemPath(), files.folder()}));

        // A second start adds nothing.
        QVERIFY(OpenDataFiles(&error));
        Shared().reset();
        QCOMPARE(settingsPaths(files.settingsPath()).size(), 2);
    }

    // The settings file starts with a single row naming another folder's key-system file. That
    // path stays the one in use, and the program folder is appended as the second row.
    void oneRowGainsTheMapFolderAndKeepsItsDataFile() {
        SuppliedFiles files;
        SuppliedFiles elsewhere;
        QVERIFY(files.ok() && elsewhere.ok());
        {
            // Kept in its own block so this connection is gone before OpenDataFiles opens the same
            // file.
            auto db = Database::open(files.settingsPath());
            QVERIFY(db->exec(QStringLiteral("INSERT INTO SystemInfo (NetworkPath) VALUES (?)"),
                             {elsewhere.keySystemPath()}));
        }
        Paths::setProgramFolder(files.folder());
        QString error;
        QVERIFY2(OpenDataFiles(&error), qPrintable(error));
        QCOMPARE(Shared().KeySystemPath, elsewhere.keySystemPath());
        QCOMPARE(Shared().KeySystemDB->path(), elsewhere.keySystemPath());
        Shared().reset();
        QCOMPARE(settingsPaths(files.settingsPath()), QStringList({elsewhere.keySystemPath(), files.folder()}));
    }

    // One row per required file; each run deletes only that file from the fixture folder.
    void missingFileIsNamedAndNotCreated_data() {
        QTest::addColumn<QString>("missing");
        QTest::newRow("settings") << "Sysinfo.cyx";
        QTest::newRow("key systems") << "KeySystem.cy2";
    }

    void missingFileIsNamedAndNotCreated() {
        QFETCH(QString, missing);
        SuppliedFiles files;
        QVERIFY(files.ok());
        const QString path = files.folder() + QLatin1Char('/') + missing;
        QVERIFY(QFile::remove(path));
        Paths::setProgramFolder(files.folder());
        QString error;
        // A failed open must name the missing file in error and must not leave a newly created
        // file at that path.
        QVERIFY(!OpenDataFiles(&error));
        QVERIFY2(error.contains(missing), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
