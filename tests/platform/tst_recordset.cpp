#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestRecordset : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> openKeySystem(const SuppliedFiles& files) {
        QString error;
        auto db = Database::open(files.keySystemPath(), &error);
        if (!db)
            qWarning() << error;
        return db;
    }

    static int count(Database& db, const QString& table) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

private slots:
    void missingFileIsNamedAndNeverCreated() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KeySystem.cy2"));
        QString error;
        QVERIFY(!Database::open(path, &error));
        QVERIFY2(error.contains(QStringLiteral("KeySystem.cy2")), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

    void fileThatIsNoDatabaseIsRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Sysinfo.cyx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QString error;
        QVERIFY(!Database::open(path, &error));
        QVERIFY2(error.contains(QStringLiteral("Sysinfo.cyx")), qPrintable(error));
    }

    void readOnlyOpenLeavesTheFileAsItIs() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("staff.db"));
        {
            auto db = Database::open(path);
            QVERIFY(!db); // never created
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        {
            // Someone else's file, in write-ahead mode.
            auto db = Database::open(path);
            QVERIFY(db);
            QVERIFY(db->exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            QVERIFY(db->exec(QStringLiteral("CREATE TABLE Staff (Name TEXT)")));
            QVERIFY(db->exec(QStringLiteral("INSERT INTO Staff VALUES (?)"), {QStringLiteral("R. Okafor")}));
        }
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QString error;
        auto db = Database::open(path, &error, Database::Access::ReadOnly);
        QVERIFY2(db, qPrintable(error));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM Staff")).toString(), QStringLiteral("R. Okafor"));
        QVERIFY(!db->exec(QStringLiteral("INSERT INTO Staff VALUES (?)"), {QStringLiteral("intruder")}));
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        db.reset();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void roundTripKeepsQuotesAndFieldsExact() {
        SuppliedFiles files;
        QVERIFY2(files.ok(), qPrintable(files.error()));
        auto db = openKeySystem(files);
        QVERIFY(db);
        const QString tricky = QStringLiteral("O'Brien's \"rear\" door'); DROP TABLE Patterns; --");

        Recordset rs;
        QVERIFY(rs.open(*db, QStringLiteral("Department"), QStringLiteral("SystemNumber = ?"), {7}));
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.eof());
        rs.addNew();
        rs.setValue(QStringLiteral("SystemNumber"), 7);
        rs.setValue(QStringLiteral("Department"), tricky);
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        rs.addNew();
        rs.setValue(QStringLiteral("SystemNumber"), 8);
        rs.setValue(QStringLiteral("Department"), QStringLiteral("OTHER SYSTEM"));
        QVERIFY(rs.update());
        QVERIFY(db->hasTable(QStringLiteral("Patterns")));

        // Reading back through a fresh select sees only the rows of system 7, text unchanged.
        Recordset back;
        QVERIFY(back.open(*db, QStringLiteral("Department"), QStringLiteral("SystemNumber = ?"), {7}));
        QCOMPARE(back.recordCount(), 1);
        QCOMPARE(back.text(QStringLiteral("Department")), tricky);

        // Edit by row, then delete: the table follows.
        back.edit();
        back.setValue(QStringLiteral("Department"), QStringLiteral("NEW 'NAME'"));
        QVERIFY(back.update());
        Recordset check;
        QVERIFY(check.open(*db, QStringLiteral("Department"), QStringLiteral("Department = ?"),
                           {QStringLiteral("NEW 'NAME'")}));
        QCOMPARE(check.recordCount(), 1);
        QCOMPARE(check.integer(QStringLiteral("SystemNumber")), 7);
        QVERIFY(back.remove());
        QCOMPARE(count(*db, QStringLiteral("Department")), 1);
    }

    void addedRowIsAppendedAndCurrentRowStays() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        Recordset rs;
        QVERIFY(rs.open(*db, QStringLiteral("Manufacturer"), {}, {}, QStringLiteral("Name")));
        const int before = rs.recordCount();
        QVERIFY(before > 0);
        rs.moveFirst();
        const QString first = rs.text(QStringLiteral("Name"));
        rs.addNew();
        QVERIFY(rs.setValue(QStringLiteral("Name"), QStringLiteral("AAA Brand")));
        QVERIFY(!rs.setValue(QStringLiteral("NoSuchField"), 1));
        QVERIFY(rs.update());
        QCOMPARE(rs.recordCount(), before + 1);
        QCOMPARE(rs.text(QStringLiteral("Name")), first);
        rs.moveToLastModified();
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("AAA Brand"));
        QVERIFY(rs.text(QStringLiteral("Top3")).isEmpty()); // never written: reads as empty text
        rs.moveLast();
        rs.moveNext();
        QVERIFY(rs.eof());
    }

    void failedMultiRowChangeLeavesNothingWritten() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        const int before = count(*db, QStringLiteral("Patterns"));
        {
            Transaction transaction(*db);
            QVERIFY(transaction.started());
            Recordset rs;
            QVERIFY(rs.open(*db, QStringLiteral("Patterns"), QStringLiteral("SystemNumber = ?"), {1}));
            for (int i = 0; i < 3; ++i) {
                rs.addNew();
                rs.setValue(QStringLiteral("SystemNumber"), 1);
                rs.setValue(QStringLiteral("PageNumber"), 1);
                rs.setValue(QStringLiteral("Position"), i);
                rs.setValue(QStringLiteral("Serial"), i + 1);
                rs.setValue(QStringLiteral("Cuts"), QStringLiteral("1234 "));
                QVERIFY(rs.update());
            }
            // The fourth row breaks a rule of the table (no cuts): the change stops here without a commit.
            rs.addNew();
            rs.setValue(QStringLiteral("SystemNumber"), 1);
            rs.setValue(QStringLiteral("PageNumber"), 1);
            rs.setValue(QStringLiteral("Position"), 3);
            rs.setValue(QStringLiteral("Serial"), 4);
            QVERIFY(!rs.update());
            QVERIFY(!rs.lastError().isEmpty());
        }
        QVERIFY(!db->inTransaction());
        QCOMPARE(count(*db, QStringLiteral("Patterns")), before);

        // The same change committed lands whole.
        {
            Transaction transaction(*db);
            QVERIFY(db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                             {1, QStringLiteral("A")}));
            QVERIFY(db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                             {1, QStringLiteral("B")}));
            QVERIFY(transaction.commit());
        }
        QCOMPARE(count(*db, QStringLiteral("Department")), 2);
    }

    void tableNamesFromSettingsAreChecked() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        QCOMPARE(db->checkedTableName(QStringLiteral("keyusers")), QStringLiteral("\"KeyUsers\""));
        QVERIFY(db->checkedTableName(QStringLiteral("KeyUsers; DROP TABLE Doors")).isEmpty());
        Recordset rs;
        QVERIFY(!rs.open(*db, QStringLiteral("Staff\" --")));
        QVERIFY(!rs.isOpen());
    }

    void secondConnectionSeesCommittedRows() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto first = openKeySystem(files);
        auto second = openKeySystem(files);
        QVERIFY(first && second);
        QVERIFY(first->beginImmediate());
        QVERIFY(first->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (1, 'X')")));
        QVERIFY(first->commit());
        QVERIFY(second->beginImmediate());
        QCOMPARE(second->scalar(QStringLiteral("SELECT count(*) FROM Department")).toInt(), 1);
        QVERIFY(second->rollback());
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
