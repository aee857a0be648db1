/*
 * Checks the Paths helpers: join maps a tail written with backslashes onto a folder as a
 * forward-slash path, dataFile finds a file in a folder whatever the case of its name on disk, and
 * programFolder can be pointed at another folder and reset. join and dataFile are table-driven
 * through QtTest _data rows. The programFolder test changes process-wide state, which cleanup
 * resets after every test.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Creates an empty file. A failed QVERIFY returns from this helper only, so the calling test runs
// on but is still marked failed.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after each test function, so a folder set by setProgramFolder never
    // carries into the next test.
    void cleanup() { Paths::resetProgramFolder(); }

    void joinBackslashTails_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("expected");
        QTest::newRow("settings file") << "/home/ann/keyloom"
                                       << "\\Sysinfo.cyx"
                                       << "/home/ann/keyloom/Sysinfo.cyx";
        // A trailing slash on the folder and a leading backslash on the tail still give one
        // separator between them.
        QTest::newRow("folder with a trailing slash") << "/home/ann/keyloom/"
                                                      << "\\KeySystem.cy2"
                                                      << "/home/ann/keyloom/KeySystem.cy2";
        QTest::newRow("tail without separator") << "/srv/maps"
                                                << "cy2map00001.bmp"
                                                << "/srv/maps/cy2map00001.bmp";
        QTest::newRow("subfolder") << "/srv/keyloom"
                                   << "Maps\\SmallBlankMap.bmp"
                                   << "/srv/keyloom/Maps/SmallBlankMap.bmp";
        // Each doubled backslash in the tail collapses to a single slash.
        QTest::newRow("doubled separators") << "/srv/keyloom"
                                            << "\\\\Maps\\\\a.bmp"
                                            << "/srv/keyloom/Maps/a.bmp";
        // With an empty tail, the folder comes back without its trailing slash.
        QTest::newRow("no tail") << "/srv/keyloom/"
                                 << ""
                                 << "/srv/keyloom";
    }
    void joinBackslashTails() {
        QFETCH(QString, folder);
        QFETCH(QString, tail);
        QFETCH(QString, expected);
        QCOMPARE(Paths::join(folder, tail), expected);
    }

    // One spelling per data file, but a file copied in by hand may carry another case.
    void dataFileFoundWhateverItsCase_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        QTest::newRow("other case on disk") << QStringList{"mapsystem.mcy"} << "MapSystem.mcy"
                                            << "mapsystem.mcy";
        QTest::newRow("upper case on disk") << QStringList{"MAPSYSTEM.MCY"} << "\\MapSystem.mcy"
                                            << "MAPSYSTEM.MCY";
        QTest::newRow("exact spelling wins")
            << QStringList{"MAPSYSTEM.MCY", "MapSystem.mcy", "mapsystem.mcy"} << "MapSystem.mcy"
            << "MapSystem.mcy";
        // When no spelling exists on disk, the asked name itself is returned under the folder.
        QTest::newRow("missing: the canonical spelling") << QStringList{"KeySystem.cy2"} << "MapSystem.mcy"
                                                         << "MapSystem.mcy";
        // An entry that matches only as a folder is passed over, so the asked name comes back as
        // in the missing case.
        QTest::newRow("a folder of that name is no file") << QStringList{"mapsystem.mcy/"} << "MapSystem.mcy"
                                                          << "MapSystem.mcy";
    }
    void dataFileFoundWhateverItsCase() {
        QFETCH(QStringList, existing);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        // A new temporary folder for each row keeps the files of earlier rows out of the lookup.
        QTemporaryDir dir;
        for (const QString& name : existing) {
            // A trailing slash in the column marks a folder; chopped(1) drops it before mkdir.
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            else
                touch(dir.filePath(name));
        }
        QCOMPARE(Paths::dataFile(dir.path(), asked), dir.filePath(found));
    }

    void programFolder() {
        QCOMPARE(Paths::programFolder(), QCoreApplication::applicationDirPath());
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("SYSINFO.CYX")));
        Paths::setProgramFolder(dir.path());
        QCOMPARE(Paths::programFolder(), dir.path());
        // programFile resolves within the folder set above, and without regard to case: the
        // backslash tail Sysinfo.cyx finds SYSINFO.CYX on disk.
        QCOMPARE(Paths::programFile(QStringLiteral("\\Sysinfo.cyx")), dir.filePath(QStringLiteral("SYSINFO.CYX")));
        Paths::resetProgramFolder();
        QCOMPARE(Paths::programFolder(), QCoreApplication::applicationDirPath());
    }
};

QTEST_MAIN(TestPaths)
#include "tst_paths.moc"
