/*
 * Qt Test cases that check the data files a new installation starts with. Most cases open a folder
 * from the SuppliedFiles fixture and check it with Database::open: the administrator row, the lock
 * brands, and empty settings and map tables. Other cases show that SuppliedData::createMissing and
 * createFile leave existing files byte-for-byte unchanged. The last two run real processes, the
 * make_supplied_data generator and `cmake --install`, checking the lines the generator prints and
 * that a second install keeps the user's rows.
 */
#include "SuppliedData.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// SHA-256 of the whole file, used to prove a file is unchanged byte for byte; a file that cannot
// be opened gives an empty array.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class TestSuppliedData : public QObject {
    Q_OBJECT

private slots:
    // A fresh key-system file must hold exactly one user, ID 1 named Administrator, with a
    // case-sensitive Argon2id password hash and -1 in both permission columns read here.
    void newInstallationHasTheAdministrator() {
        SuppliedFiles files;
        QVERIFY2(files.ok(), qPrintable(files.error()));
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        QSqlQuery q = db->select(QStringLiteral("SELECT ProgramUserID, UserName, Password, CreateSystem, "
                                                "AddEditProgramUsers FROM ProgramUsers"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Administrator"));
        const QString stored = q.value(2).toString();
        // The plain password must not be stored anywhere in the column, only its hash.
        QVERIFY(!stored.contains(QStringLiteral("lanterns")));
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(PasswordHash::verify(QStringLiteral("lanterns"), stored));
        QVERIFY(!PasswordHash::verify(QStringLiteral("Lanterns"), stored));
        // An empty password must not verify either.
        QVERIFY(!PasswordHash::verify(QString(), stored));
        QCOMPARE(q.value(3).toInt(), -1);
        QCOMPARE(q.value(4).toInt(), -1);
        // A second row would mean more than the one built-in user was supplied.
        QVERIFY(!q.next());
    }

    // The key-system file the build supplies (made by its generator, as the installation copies it) holds the
    // administrator's password hashed at the strength the program uses, not at the light strength of test runs.
    void suppliedFileHashesAtStandardStrength() {
        // Opens the file the build itself placed in its bin folder, not a fixture copy, so this
        // checks what the generator really wrote.
        auto db = Database::open(QStringLiteral(KEYLOOM_BUILD_DIR "/bin/KeySystem.cy2"));
        QVERIFY(db);
        const QString stored =
            db->scalar(QStringLiteral("SELECT Password FROM ProgramUsers WHERE UserName = 'Administrator'")).toString();
        QVERIFY(PasswordHash::verify(QStringLiteral(KEYLOOM_ADMIN_PASSWORD), stored));
        QVERIFY(PasswordHash::isStandardStrength(stored));
    }

    // Test programs hash lightly, with their own copy of the hashing code (the program's is checked by
    // tst_programhashstrength); a light hash verifies as any other and is told from a Standard one.
    void passwordHashStrength() {
        // Inside this test program hash() produces a light hash, so the Standard check must reject
        // it while verify still works.
        const QString light = PasswordHash::hash(QStringLiteral("lanterns"));
        QVERIFY(!PasswordHash::isStandardStrength(light));
        QVERIFY(PasswordHash::verify(QStringLiteral("lanterns"), light));
        QVERIFY(!PasswordHash::verify(QStringLiteral("Lanterns"), light));
        // Text that is not a hash at all is not Standard strength either.
        QVERIFY(!PasswordHash::isStandardStrength(QStringLiteral("lanterns")));
    }

    void newInstallationHasTheLockBrands() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        // Four brands are supplied; the reinstall test below relies on this count.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Manufacturer")).toInt(), 4);
        QSqlQuery q = db->select(QStringLiteral("SELECT Bottom0, Bottom9, Top0, Top1, Top9 FROM Manufacturer "
                                                "WHERE Name = ?"),
                                 {QStringLiteral("Arrow")});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral(".178"));
        QCOMPARE(q.value(1).toString(), QStringLiteral(".304"));
        QCOMPARE(q.value(2).toString(), QStringLiteral(" ")); // no master pin 0: a single blank
        QCOMPARE(q.value(3).toString(), QStringLiteral(".014"));
        QCOMPARE(q.value(4).toString(), QStringLiteral(".126"));
    }

    void settingsAndMapFilesStartEmpty() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto settings = Database::open(files.settingsPath());
        auto maps = Database::open(files.mapPath());
        QVERIFY(settings && maps);
        QCOMPARE(settings->scalar(QStringLiteral("SELECT count(*) FROM SystemInfo")).toInt(), 0);
        QCOMPARE(maps->scalar(QStringLiteral("SELECT count(*) FROM Map")).toInt(), 0);
    }

    // Runs createMissing and createFile over files that already exist and checks that neither
    // rewrites them.
    void existingFilesAreNeverTouched() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        {
            auto db = Database::open(files.keySystemPath());
            QVERIFY(db);
            // Adds a row so that any recreation of the file would change its hash; the inner scope
            // closes the connection before hashing.
            QVERIFY(db->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (1, 'Campus')")));
        }
        // A map file spelled in other letters counts as present too.
        QVERIFY(QFile::rename(files.mapPath(), files.folder() + QStringLiteral("/mapsystem.MCY")));
        const QByteArray before = fileHash(files.keySystemPath());

        // A different administrator password, so a rewritten key-system file would differ even in
        // its user row.
        const SuppliedData::Outcome again = SuppliedData::createMissing(files.folder(), QStringLiteral("other"));
        QVERIFY(again.error.isEmpty());
        QVERIFY(again.created.isEmpty());
        // Every data file and every map picture is reported kept: 3 + 3 = 6 names.
        QCOMPARE(again.kept.size(), SuppliedData::fileNames().size() + SuppliedData::templateNames().size());
        QCOMPARE(fileHash(files.keySystemPath()), before);
        QVERIFY(!QFile::exists(files.mapPath()));

        QString error;
        // Called directly on an existing path, createFile must refuse and still leave the file
        // alone.
        QVERIFY(!SuppliedData::createFile(QStringLiteral("KeySystem.cy2"), files.keySystemPath(), QString(), &error));
        QCOMPARE(fileHash(files.keySystemPath()), before);
    }

    // What the generator says of each file it makes or keeps: each data file as what it holds (the key-system file
    // its Administrator and lock brands, the others nothing), the blank map pictures as pictures, each line naming the
    // folder.
    void eachFileIsAnnouncedAsWhatItIs() {
        // Runs the generator twice into one empty folder. The first run must report each file as
        // made with what it holds, and the second as kept.
        QTemporaryDir folder;
        const auto run = [&] {
            QProcess generator;
            generator.start(QStringLiteral(KEYLOOM_BUILD_DIR "/tools/make_supplied_data"), {folder.path()});
            // Waits up to 60 seconds; the output is read whether or not the process finished.
            generator.waitForFinished(60000);
            return QString::fromUtf8(generator.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        };
        // Each line names the folder with native separators, so the expected text is built the
        // same way.
        const QString in = QStringLiteral(" in ") + QDir::toNativeSeparators(folder.path());
        for (const bool again : {false, true}) {
            const QStringList lines = run();
            // One line per file: three data files and three map pictures.
            QCOMPARE(lines.size(), 6);
            const QString verb = again ? QStringLiteral("kept ") : QStringLiteral("made ");
            const QList<std::pair<QString, QString>> made{
                {QStringLiteral("Sysinfo.cyx"), QStringLiteral(" (a new, empty settings file)")},
                {QStringLiteral("KeySystem.cy2"),
                 QStringLiteral(" (the built-in Administrator and the lock brands, no key systems yet)")},
                {QStringLiteral("MapSystem.mcy"), QStringLiteral(" (a new, empty map file)")}};
            for (const auto& [name, holds] : made)
                QVERIFY2(lines.contains(verb + name + in +
                                        (again ? QStringLiteral(" (it exists: its data is left as it is)") : holds)),
                         qPrintable(lines.join('\n')));
            for (const QString name : {"SmallBlankMap.bmp", "MediumBlankMap.bmp", "LargeBlankMap.bmp"})
                QVERIFY2(lines.contains(verb + name + in +
                                        (again ? " (it exists: it is left as it is)" : " (a blank map picture)")),
                         qPrintable(lines.join('\n')));
        }
        // What the lines say is what the files hold: rows in the key-system file's users and lock brands only.
        const auto rowsIn = [&](const QString& file) {
            QStringList filled;
            auto db = Database::open(folder.filePath(file));
            if (!db)
                return QStringList{QStringLiteral("unreadable")};
            QSqlQuery tables = db->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            QStringList names;
            while (tables.next())
                names << tables.value(0).toString();
            for (const QString& table : names)
                if (db->scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt() > 0)
                    filled << table;
            filled.sort();
            return filled;
        };
        QCOMPARE(rowsIn(QStringLiteral("KeySystem.cy2")), (QStringList{"Manufacturer", "ProgramUsers"}));
        QCOMPARE(rowsIn(QStringLiteral("Sysinfo.cyx")), QStringList());
        QCOMPARE(rowsIn(QStringLiteral("MapSystem.mcy")), QStringList());
    }

    // The real install step, run twice into one program folder: the second run keeps the user's rows.
    void reinstallKeepsTheUsersKeySystems() {
        // Installs into a temporary prefix, edits the key-system file as a user would, installs
        // again and checks that the edits survive.
        QTemporaryDir prefix;
        auto install = [&] {
            QProcess cmake;
            cmake.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(KEYLOOM_BUILD_DIR),
                                                  QStringLiteral("--prefix"), prefix.path()});
            // A timeout of 120 seconds counts as a failed install.
            if (!cmake.waitForFinished(120000))
                return false;
            if (cmake.exitCode() != 0)
                qWarning() << cmake.readAllStandardError();
            return cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
        };
        QVERIFY(install());
        const QString keySystem = prefix.filePath(QStringLiteral("KeySystem.cy2"));
        QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("Sysinfo.cyx"))));
        // The set-up notes the welcome window names lie beside the program.
        QFile notes(prefix.filePath(QStringLiteral("How to Install.htm")));
        QVERIFY(notes.open(QIODevice::ReadOnly));
        const QByteArray notesText = notes.readAll();
        QVERIFY(notesText.contains("Sharing the data between workstations"));
        // They give the first password of this build.
        QVERIFY(notesText.contains("the first password is <b>" KEYLOOM_ADMIN_PASSWORD "</b>"));
        {
            auto db = Database::open(keySystem);
            QVERIFY(db);
            QVERIFY(db->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (1, 'Campus')")));
            // Removing one brand shows whether a reinstall restores the supplied list.
            QVERIFY(db->exec(QStringLiteral("DELETE FROM Manufacturer WHERE Name = 'Dexter'")));
        }
        const QByteArray before = fileHash(keySystem);
        QVERIFY(install());
        QCOMPARE(fileHash(keySystem), before);
        auto db = Database::open(keySystem);
        QVERIFY(db);
        QCOMPARE(db->scalar(QStringLiteral("SELECT SystemName FROM KeySystem WHERE SystemID = 1")).toString(),
                 QStringLiteral("Campus"));
        // Four supplied brands minus the deleted one leaves 3, so the second install did not
        // refill the table.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Manufacturer")).toInt(), 3);
    }
};

// Test main without a GUI application; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestSuppliedData)
#include "tst_supplied_data.moc"
