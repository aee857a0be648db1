/*
 * Checks how Database::open and the calls on an open Database and Recordset report a data file
 * they cannot use, through a DataFault code and one worded message. Each case prepares a file in a
 * temporary folder or a SuppliedFiles copy, makes one call fail, then compares the fault and the
 * exact text. The held-file case needs its order: a Database is opened first, HeldDataFile then
 * takes the file, and every call must fail as InUse until that holder releases it.
 */
#include "fixtures/HeldDataFile.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Registers the access enum with the meta-type system so that addColumn and QFETCH can carry it
// through the data rows.
Q_DECLARE_METATYPE(Database::Access)

// What the database layer makes of a data file it cannot use: a file that is not there is never created, a file held
// by another workstation is told apart from one that is damaged or not ours, and each is worded in one place.
class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every case, so the held-file case below already has the short busy wait in
    // place.
    void initTestCase() { HeldDataFile::useShortBusyWait(); }

    void missingFileIsNeverCreated_data() {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<Database::Access>("access");
        QTest::newRow("read-write") << "KeySystem.cy2" << Database::Access::ReadWrite;
        QTest::newRow("read-only") << "staff.db" << Database::Access::ReadOnly;
        // The nested folders do not exist in the fresh temporary folder, so these rows also check
        // that no parent folder is made on the way.
        QTest::newRow("read-write, mistyped folder") << "Share/Keys/KeySystem.cy2" << Database::Access::ReadWrite;
        QTest::newRow("read-only, mistyped folder") << "Share/staff.db" << Database::Access::ReadOnly;
    }
    void missingFileIsNeverCreated() {
        QFETCH(QString, relativePath);
        QFETCH(Database::Access, access);
        QTemporaryDir dir;
        const QString path = dir.filePath(relativePath);
        QString error;
        // Starts at None, so the comparison below proves that open set the fault itself.
        DataFault fault = DataFault::None;
        QVERIFY(!Database::open(path, &error, access, &fault));
        QCOMPARE(fault, DataFault::Missing);
        QCOMPARE(error, QStringLiteral("The data file %1 was not found.").arg(QDir::toNativeSeparators(path)));
        QVERIFY(!QFile::exists(path));
        // The temporary folder must still be empty: not even a parent folder of a nested path may
        // be left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void fileThatIsNoDatabaseIsDamaged() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KeySystem.cy2"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' make a file that exists and has content but cannot be read as a
        // database, so the fault is Damaged rather than Missing.
        file.write(QByteArray(4096, 'x'));
        file.close();
        QString error;
        DataFault fault = DataFault::None;
        QVERIFY(!Database::open(path, &error, Database::Access::ReadWrite, &fault));
        QCOMPARE(fault, DataFault::Damaged);
        QCOMPARE(error, QStringLiteral("The data file %1 is damaged or is not a data file of Keyloom II.")
                            .arg(QDir::toNativeSeparators(path)));
    }

    // Another workstation holds the file: opening, reading, looking up tables and starting a change all fail as "in
    // use", never as a foreign or damaged file; once it lets go everything works again.
    void fileHeldElsewhereIsInUse() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        const QString inUse = QStringLiteral("The data file %1 is in use at another workstation. Please try again in "
                                             "a moment.")
                                  .arg(QDir::toNativeSeparators(files.keySystemPath()));
        // Opened before the file is held, so this handle is already open when the hold starts and
        // its later calls show how an open database reacts.
        std::unique_ptr<Database> db = Database::open(files.keySystemPath());
        QVERIFY(db);
        // The file stays held for as long as other lives or until its release below.
        HeldDataFile other(files.keySystemPath());
        QVERIFY(other.held());

        QString error;
        DataFault fault = DataFault::None;
        QVERIFY(!Database::open(files.keySystemPath(), &error, Database::Access::ReadWrite, &fault));
        QCOMPARE(fault, DataFault::InUse);
        QCOMPARE(error, inUse);

        // hasTable alone returns false as for a table that is not there; lastFault is what tells
        // the two apart.
        QVERIFY(!db->hasTable(QStringLiteral("ProgramUsers")));
        QCOMPARE(db->lastFault(), DataFault::InUse);
        Recordset users;
        QVERIFY(!users.open(*db, QStringLiteral("ProgramUsers")));
        QCOMPARE(users.lastFault(), DataFault::InUse);
        // The caller's words are not used here: failureMessage returns the one in-use text.
        QCOMPARE(users.failureMessage(QStringLiteral("The users could not be read")), inUse);
        QVERIFY(!db->beginImmediate());
        QCOMPARE(db->lastFault(), DataFault::InUse);
        QCOMPARE(db->failureMessage(QStringLiteral("The key system was not created")), inUse);
        // A failed beginImmediate leaves no transaction open, so nothing has to be rolled back
        // before the release.
        QVERIFY(!db->inTransaction());
        Database::Rows rows;
        QVERIFY(!db->selectRows(QStringLiteral("SELECT * FROM ProgramUsers"), {}, rows));
        QCOMPARE(db->lastFault(), DataFault::InUse);
        QCOMPARE(db->failureMessage(QStringLiteral("The users could not be read")), inUse);

        // After the release the same handle and the same Recordset work again without reopening,
        // and each success resets lastFault to None.
        other.release();
        QVERIFY(users.open(*db, QStringLiteral("ProgramUsers")));
        QCOMPARE(users.lastFault(), DataFault::None);
        QVERIFY(db->selectRows(QStringLiteral("SELECT * FROM ProgramUsers"), {}, rows));
        QCOMPARE(db->lastFault(), DataFault::None);
        // Rolled back at once, so the transaction begun here is ended before the case finishes.
        QVERIFY(db->beginImmediate());
        QVERIFY(db->rollback());
        QCOMPARE(db->lastFault(), DataFault::None);
    }

    // A failure that says nothing about the file keeps the caller's words and the driver's text.
    void otherFailuresKeepTheDriversText() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        std::unique_ptr<Database> db = Database::open(files.keySystemPath());
        QVERIFY(db);
        // A missing table is a failure of the statement, not of the file, so the fault is Other.
        QVERIFY(!db->exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")));
        QCOMPARE(db->lastFault(), DataFault::Other);
        const QString message = db->failureMessage(QStringLiteral("The row could not be added"));
        // The message is the caller's words, a colon and a space, then the driver's text, which
        // names the table; QVERIFY2 prints the whole message when either check fails.
        QVERIFY2(message.startsWith(QStringLiteral("The row could not be added: ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("NoSuchTable")), qPrintable(message));
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
