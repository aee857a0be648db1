#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// What another workstation did to a row after it was read, and the write then made through the set of rows.
enum class Meanwhile { Nothing, Deleted, DeletedAndRowIdReused, KeyFieldChanged, OtherFieldChanged };
enum class Write { Update, Remove };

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

    // A row read earlier is edited or deleted only while the file's row of its row id is still that row: what another
    // workstation did meanwhile (on its own connection) decides whether the write lands.
    void writeOnlyOnTheRowAsRead_data() {
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("meanwhile");
        QTest::addColumn<bool>("keyFieldsOnly");
        QTest::addColumn<bool>("lands");
        const auto add = [](const char* name, Write write, Meanwhile meanwhile, bool keyFieldsOnly, bool lands) {
            QTest::newRow(name) << int(write) << int(meanwhile) << keyFieldsOnly << lands;
        };
        for (const Write write : {Write::Update, Write::Remove}) {
            const bool update = write == Write::Update;
            add(update ? "update, untouched row" : "delete, untouched row", write, Meanwhile::Nothing, false, true);
            add(update ? "update, untouched row, key fields" : "delete, untouched row, key fields", write,
                Meanwhile::Nothing, true, true);
            add(update ? "update, row deleted" : "delete, row deleted", write, Meanwhile::Deleted, true, false);
            add(update ? "update, row deleted and its row id taken by a new row"
                       : "delete, row deleted and its row id taken by a new row",
                write, Meanwhile::DeletedAndRowIdReused, true, false);
            add(update ? "update, key field changed" : "delete, key field changed", write, Meanwhile::KeyFieldChanged,
                true, false);
            add(update ? "update, other field changed, every field compared"
                       : "delete, other field changed, every field compared",
                write, Meanwhile::OtherFieldChanged, false, false);
            add(update ? "update, other field changed, key fields compared"
                       : "delete, other field changed, key fields compared",
                write, Meanwhile::OtherFieldChanged, true, true);
        }
    }
    void writeOnlyOnTheRowAsRead() {
        QFETCH(int, write);
        QFETCH(int, meanwhile);
        QFETCH(bool, keyFieldsOnly);
        QFETCH(bool, lands);
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        auto other = openKeySystem(files);
        QVERIFY(db && other);
        const QString insert = QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, "
                                              "Coordx, CoordY, Sing1, LinkMapID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // D-103 and D-104, the last row of the table; D-104 holds missing values, a fraction and a long number.
        QVERIFY(
            db->exec(insert, {3, 30103.0, QStringLiteral("D-103"), QStringLiteral("Store"), 10.0, 20.0, 0xFFFF00, 1}));
        QVERIFY(db->exec(
            insert, {3, 30104.0, QStringLiteral("D-104 "), QVariant(), double(float(120.7)), 80.25, QVariant(), 4}));
        const qint64 rowId = db->scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorID = 30104")).toLongLong();

        Recordset doors;
        QVERIFY(doors.open(*db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {3}));
        QCOMPARE(doors.recordCount(), 2);
        doors.moveLast();
        QCOMPARE(doors.text(QStringLiteral("DoorLabel")), QStringLiteral("D-104 "));

        switch (Meanwhile(meanwhile)) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::Deleted:
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Doors WHERE DoorID = 30104")));
            break;
        case Meanwhile::DeletedAndRowIdReused:
            // The same door number too: a new door takes the freed sequence number as well as the row id.
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Doors WHERE DoorID = 30104")));
            QVERIFY(other->exec(
                insert, {3, 30104.0, QStringLiteral("D-105"), QStringLiteral("Plant room"), 0.0, 0.0, 0xFFFF00, 0}));
            QCOMPARE(other->scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorLabel = 'D-105'")).toLongLong(),
                     rowId);
            break;
        case Meanwhile::KeyFieldChanged:
            QVERIFY(other->exec(QStringLiteral("UPDATE Doors SET DoorLabel = 'D-204' WHERE DoorID = 30104")));
            break;
        case Meanwhile::OtherFieldChanged:
            QVERIFY(other->exec(QStringLiteral("UPDATE Doors SET DoorDescription = 'Boiler' WHERE DoorID = 30104")));
            break;
        }
        const QStringList keyFields = keyFieldsOnly ? QStringList{QStringLiteral("SystemNumber"),
                                                                  QStringLiteral("DoorID"), QStringLiteral("DoorLabel")}
                                                    : QStringList();
        const auto rowsOfFile = [&] {
            QStringList rows;
            QSqlQuery q = db->select(QStringLiteral("SELECT * FROM Doors ORDER BY rowid"));
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
                rows << values.join(QLatin1Char('|'));
            }
            return rows;
        };
        const QStringList before = rowsOfFile();

        bool written = false;
        if (Write(write) == Write::Update) {
            doors.edit();
            doors.setValue(QStringLiteral("LinkMapID"), 7.0);
            doors.setValue(QStringLiteral("Coordx"), double(float(33.3)));
            written = doors.update(keyFields);
            if (!written)
                doors.cancelUpdate();
        } else {
            written = doors.remove(keyFields);
        }

        QCOMPARE(written, lands);
        if (!lands) {
            QCOMPARE(doors.lastFault(), DataFault::ChangedMeanwhile);
            QCOMPARE(rowsOfFile(), before); // nothing written, least of all on another row
            QCOMPARE(doors.recordCount(), 2);
            return;
        }
        const int left = db->scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE DoorID = 30104")).toInt();
        if (Write(write) == Write::Remove) {
            QCOMPARE(left, 0);
            QCOMPARE(doors.recordCount(), 1);
            return;
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT LinkMapID FROM Doors WHERE DoorID = 30104")).toDouble(), 7.0);
        // What the other workstation wrote in a field not compared stays.
        if (Meanwhile(meanwhile) == Meanwhile::OtherFieldChanged)
            QCOMPARE(db->scalar(QStringLiteral("SELECT DoorDescription FROM Doors WHERE DoorID = 30104")).toString(),
                     QStringLiteral("Boiler"));
        // The recordset holds the row as stored: a second edit of it, comparing every field, still lands.
        doors.edit();
        doors.setValue(QStringLiteral("CoordY"), 5);
        QVERIFY2(doors.update(), qPrintable(doors.lastError()));
        QCOMPARE(db->scalar(QStringLiteral("SELECT CoordY FROM Doors WHERE DoorID = 30104")).toDouble(), 5.0);
        // The first door was never touched.
        QCOMPARE(db->scalar(QStringLiteral("SELECT LinkMapID FROM Doors WHERE DoorID = 30103")).toDouble(), 1.0);
    }

    // Values set in another type than the column stores (a number as text, a whole number in a real column, a flag)
    // are kept as the file stores them, so the next write of the row finds it as read.
    void rowWrittenAgainAfterValuesOfOtherTypes() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        Recordset doors;
        QVERIFY(doors.open(*db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {5}));
        doors.addNew();
        doors.setValue(QStringLiteral("SystemNumber"), QStringLiteral("5"));
        doors.setValue(QStringLiteral("DoorID"), 50001);
        doors.setValue(QStringLiteral("DoorLabel"), QStringLiteral("C-1"));
        doors.setValue(QStringLiteral("Crosskeyed"), true);
        QVERIFY(doors.update());
        doors.moveToLastModified();
        doors.edit();
        doors.setValue(QStringLiteral("Sing1"), QStringLiteral("16776960"));
        doors.setValue(QStringLiteral("Coordx"), 12);
        QVERIFY2(doors.update(), qPrintable(doors.lastError()));
        for (int i = 0; i < 2; ++i) {
            doors.edit();
            doors.setValue(QStringLiteral("DoorDescription"), QStringLiteral("Pass %1").arg(i));
            QVERIFY2(doors.update(), qPrintable(doors.lastError()));
        }
        QVERIFY2(doors.remove(), qPrintable(doors.lastError()));
        QCOMPARE(count(*db, QStringLiteral("Doors")), 0);
    }

    // An edit that sets nothing still stands only on the row as read: it never reports success for a row gone.
    void emptyEditOfARowGoneIsRefused() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (4, 'SALES')")));
        Recordset departments;
        QVERIFY(departments.open(*db, QStringLiteral("Department")));
        departments.edit();
        QVERIFY(departments.update());
        QVERIFY(db->exec(QStringLiteral("DELETE FROM Department")));
        departments.edit();
        QVERIFY(!departments.update());
        QCOMPARE(departments.lastFault(), DataFault::ChangedMeanwhile);
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
