/*
 * Tests Database and Recordset against the key-system file that SuppliedFiles provides. The cases
 * cover opening and refusing files, read-only access, and round trips of added, edited and removed
 * rows. They also cover selects run at first use, re-reading the rows of one value, transactions,
 * the checking of table names, and writes that land only on a row still as it was read. A second
 * Database on the same file plays the other workstation, writing between a read and a write. The
 * enums above pick each such case in data rows and are passed as int columns.
 */
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// What another workstation did to a row after it was read, and the write then made through the set of rows.
enum class Meanwhile { Nothing, Deleted, DeletedAndRowIdReused, KeyFieldChanged, OtherFieldChanged };
enum class Write { Update, Remove };
// What another workstation wrote over a description stored with bytes that are not valid UTF-8.
enum class BrokenMeanwhile { Nothing, OtherBrokenBytes, ShownText, Deleted };

// The helpers below are declared before the private slots section, so QtTest does not run them as
// tests.
class TestRecordset : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> openKeySystem(const SuppliedFiles& files) {
        // On failure the reason goes to the log and null comes back, so the caller's QVERIFY fails
        // with the reason visible.
        QString error;
        auto db = Database::open(files.keySystemPath(), &error);
        if (!db)
            qWarning() << error;
        return db;
    }

    // The table name is pasted into the SQL; only literal names are passed here.
    static int count(Database& db, const QString& table) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    // Walks the set from its first row to eof, one line per row with each field's text joined by
    // '|', so two sets compare by order and by value; it leaves the cursor at eof.
    static QStringList linesOf(Recordset& rs) {
        QStringList lines;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const QString& field : rs.fieldNames())
                values << rs.text(field);
            lines << values.join(QLatin1Char('|'));
        }
        return lines;
    }

private slots:
    // A write of one door's rows, then only that door read again: the set holds what a full read gives, the door's row
    // changed in place, added in its rowid's place, or taken out; a row of another system stays out.
    void rowsOfOneValueReadAgain_data() {
        // write holds one or two SQL statements separated by "; ", and door is the DoorID whose
        // rows are read again. DoorID is REAL in this table, so door is a double.
        QTest::addColumn<QString>("write");
        QTest::addColumn<double>("door");
        QTest::newRow("changed") << QStringLiteral("UPDATE Rows SET Label = 'D2 north' WHERE DoorID = 2") << 2.0;
        // Rows take rowids 1 to 5 in insert order, so this new system-1 door gets rowid 6 and
        // belongs at the end of the set.
        QTest::newRow("added") << QStringLiteral("INSERT INTO Rows VALUES (1, 5, 'D5')") << 5.0;
        // D2 of system 1 has rowid 3; the new row is given that rowid explicitly, so it must come
        // back where D2 stood, between D1 and D3.
        QTest::newRow("added in a freed rowid")
            << QStringLiteral("DELETE FROM Rows WHERE DoorID = 2; INSERT INTO Rows (rowid, SystemNumber, DoorID, "
                              "Label) VALUES (3, 1, 2, 'D2 again')")
            << 2.0;
        QTest::newRow("deleted") << QStringLiteral("DELETE FROM Rows WHERE DoorID = 3") << 3.0;
        // SystemNumber 2 is outside the set's filter, so reading DoorID 6 again must add nothing.
        QTest::newRow("other system") << QStringLiteral("INSERT INTO Rows VALUES (2, 6, 'D6')") << 6.0;
    }
    void rowsOfOneValueReadAgain() {
        QFETCH(QString, write);
        QFETCH(double, door);
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        // A plain table whose rows are told apart only by rowid.
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE Rows (SystemNumber INTEGER, DoorID REAL, Label TEXT)")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Rows VALUES (1, 1, 'D1'), (2, 1, 'D1'), (1, 2, 'D2'), "
                                        "(1, 3, 'D3'), (1, 4, 'D4')")));
        Recordset rs;
        // The set holds D1 to D4 of system 1, at rowids 1, 3, 4 and 5; the write below comes after
        // it, so the set sees none of it until the re-read.
        QVERIFY(rs.open(*db, QStringLiteral("Rows"), QStringLiteral("SystemNumber = ?"), {1}));
        // Each statement runs on its own, with the database's error shown if one fails.
        for (const QString& statement : write.split(QLatin1String("; ")))
            QVERIFY2(db->exec(statement), qPrintable(db->lastError()));

        // Only rows whose DoorID equals door are read again; the rest stay as first read.
        QVERIFY(rs.readRowsAgain(QStringLiteral("DoorID"), door));

        // A full read after the write is the reference that the partly re-read set must equal.
        Recordset fresh;
        QVERIFY(fresh.open(*db, QStringLiteral("Rows"), QStringLiteral("SystemNumber = ?"), {1}));
        QCOMPARE(linesOf(rs), linesOf(fresh));
    }

    // Opening a path that does not exist fails, names the file in the error, and leaves no file
    // behind.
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
        // 4096 bytes of 'x' carry no SQLite header, so the open must fail on the spot and name the
        // file.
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
            // An empty file now exists, which the next open accepts and writes into.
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
        // Snapshot of the main file, taken once the writer has closed.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QString error;
        auto db = Database::open(path, &error, Database::Access::ReadOnly);
        QVERIFY2(db, qPrintable(error));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM Staff")).toString(), QStringLiteral("R. Okafor"));
        // The read-only connection refuses the insert.
        QVERIFY(!db->exec(QStringLiteral("INSERT INTO Staff VALUES (?)"), {QStringLiteral("intruder")}));
        // journal_mode still reads wal, so the read-only open left the file's mode as it found it.
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // The connection is closed first, so anything done on close would show in the comparison.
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
        // Quotes of both kinds and an SQL comment; because values are bound, the Patterns table
        // must still exist after the writes.
        const QString tricky = QStringLiteral("O'Brien's \"rear\" door'); DROP TABLE Patterns; --");

        Recordset rs;
        QVERIFY(rs.open(*db, QStringLiteral("Department"), QStringLiteral("SystemNumber = ?"), {7}));
        // System 7 starts with no departments, and an empty set is at eof at once.
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.eof());
        rs.addNew();
        rs.setValue(QStringLiteral("SystemNumber"), 7);
        rs.setValue(QStringLiteral("Department"), tricky);
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        // The second row belongs to system 8, outside this set's filter; the read below leaves it
        // out.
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
        // The row is found by its new text and is still system 7, so the edit changed the same row
        // rather than adding one.
        QVERIFY(check.open(*db, QStringLiteral("Department"), QStringLiteral("Department = ?"),
                           {QStringLiteral("NEW 'NAME'")}));
        QCOMPARE(check.recordCount(), 1);
        QCOMPARE(check.integer(QStringLiteral("SystemNumber")), 7);
        QVERIFY(back.remove());
        // Only the system 8 row is left.
        QCOMPARE(count(*db, QStringLiteral("Department")), 1);
    }

    // A set of rows opened again holds the rows of its new select alone, whatever it held before (more rows, other
    // fields), and writes each back to its own row; a select that fails leaves it closed and empty.
    void reopenedSetHoldsOnlyItsNewRows() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        // Units 1 to 3 of system 7 are added, unit 2 with a null KeyID.
        for (int unit = 1; unit <= 3; ++unit)
            QVERIFY(
                db->exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES "
                                        "(7, ?, ?, ?)"),
                         {unit, QString::number(unit * 10), unit == 2 ? QVariant() : QVariant(QStringLiteral("K1"))}));
        Recordset rs;
        // The set is opened first on another table, so the reopening below has rows and fields to
        // discard.
        QVERIFY(rs.open(*db, QStringLiteral("Manufacturer"), {}, {}, QStringLiteral("Name")));
        const int brands = rs.recordCount();
        // More than three brands are read, so the three-unit set below must shed the rows beyond
        // its own.
        QVERIFY(brands > 3);
        const QString firstBrand = rs.text(QStringLiteral("Name"));
        const QStringList brandFields = rs.fieldNames();

        QVERIFY(rs.open(*db, QStringLiteral("KeyUnit"), QStringLiteral("SystemNumber = ?"), {7},
                        QStringLiteral("UnitIDNumber DESC")));
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.fieldNames(), QStringList({QStringLiteral("SystemNumber"), QStringLiteral("UnitIDNumber"),
                                               QStringLiteral("UnitID"), QStringLiteral("KeyID")}));
        QStringList units;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            units << rs.text(QStringLiteral("UnitID")) + QLatin1Char('/') + rs.text(QStringLiteral("KeyID"));
        // Descending order gives units 30, 20 and 10, and the null KeyID reads as empty text.
        QCOMPARE(units, QStringList({QStringLiteral("30/K1"), QStringLiteral("20/"), QStringLiteral("10/K1")}));
        // A field of the previous table reads as an invalid QVariant, not as a stale value.
        QVERIFY(!rs.value(QStringLiteral("Name")).isValid());
        // Position 1 is the second row, unit 20, whose KeyID is null.
        rs.moveTo(1);
        QVERIFY(rs.value(QStringLiteral("KeyID")).isNull());
        rs.edit();
        QVERIFY(rs.setValue(QStringLiteral("KeyID"), QStringLiteral("K2")));
        QVERIFY(rs.update());
        QCOMPARE(
            db->scalar(QStringLiteral("SELECT KeyID FROM KeyUnit WHERE SystemNumber = 7 AND UnitID = '20'")).toString(),
            QStringLiteral("K2"));
        // Two K1 keys are left, so only unit 20 changed.
        QCOMPARE(
            db->scalar(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = 7 AND KeyID = 'K1'")).toInt(),
            2);

        // A select that matches nothing still opens; only the rows are gone.
        QVERIFY(rs.open(*db, QStringLiteral("Manufacturer"), QStringLiteral("Name = ?"), {QStringLiteral("NO SUCH")}));
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.eof());
        // Reopened as at first, the set again stands on the first row by Name.
        QVERIFY(rs.open(*db, QStringLiteral("Manufacturer"), {}, {}, QStringLiteral("Name")));
        QCOMPARE(rs.recordCount(), brands);
        QCOMPARE(rs.fieldNames(), brandFields);
        QCOMPARE(rs.text(QStringLiteral("Name")), firstBrand);

        // The unknown field makes the select fail, and the set drops the Manufacturer rows it held
        // and reports itself closed.
        QVERIFY(!rs.open(*db, QStringLiteral("Manufacturer"), QStringLiteral("NoSuchField = 1")));
        QVERIFY(!rs.isOpen());
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.eof());
    }

    // A set opened to be read when used has its select at once and holds the rows the file holds at its first use,
    // whatever reads first (a field, a move, a count, a write); it writes as any set. An unknown table fails at once;
    // a select that fails at first use leaves the set closed with the failure.
    void setReadAtFirstUse() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        const auto addUnit = [&](int system, int number) {
            QVERIFY(db->exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES "
                                            "(?, ?, ?, 'K1')"),
                             {system, number, QString::number(number)}));
        };
        Recordset rs;
        // An unknown table is refused by openWhenUsed itself, not at first use.
        QVERIFY(!rs.openWhenUsed(*db, QStringLiteral("NoSuchTable")));
        QVERIFY(!rs.isOpen());
        const auto openUnits = [&](Recordset& set) {
            return set.openWhenUsed(*db, QStringLiteral("KeyUnit"), QStringLiteral("SystemNumber = ?"), {7},
                                    QStringLiteral("UnitIDNumber DESC"));
        };
        QVERIFY(openUnits(rs));
        QVERIFY(rs.isOpen());
        // The select text exists before any row is read and carries the where and order given.
        QVERIFY(rs.selectText().endsWith(QStringLiteral("WHERE SystemNumber = ? ORDER BY UnitIDNumber DESC")));
        addUnit(7, 1);
        addUnit(7, 2);
        addUnit(8, 3);
        // The first use comes after three inserts: the set reads units 2 and 1 of system 7 in
        // descending order, and unit 3 of system 8 stays out.
        QCOMPARE(rs.text(QStringLiteral("UnitID")), QStringLiteral("2"));
        QCOMPARE(rs.recordCount(), 2);
        // Moves to unit 1 and gives it the key K5.
        rs.moveNext();
        rs.edit();
        QVERIFY(rs.setValue(QStringLiteral("KeyID"), QStringLiteral("K5")));
        QVERIFY(rs.update());
        QCOMPARE(db->scalar(QStringLiteral("SELECT KeyID FROM KeyUnit WHERE UnitIDNumber = 1")).toString(),
                 QStringLiteral("K5"));

        Recordset moved;
        QVERIFY(openUnits(moved));
        addUnit(7, 4);
        // moveLast is the first use, after unit 4 was added. The rows are 4, 2 and 1, so the last
        // is unit 1 at zero-based position 2, holding K5.
        moved.moveLast();
        QCOMPARE(moved.text(QStringLiteral("KeyID")), QStringLiteral("K5"));
        QCOMPARE(moved.absolutePosition(), 2);
        Recordset removing;
        QVERIFY(openUnits(removing));
        QVERIFY(removing.remove()); // the first row as read at the remove: unit 4
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE UnitIDNumber = 4")).toInt(), 0);
        Recordset counted;
        QVERIFY(openUnits(counted));
        // open before any use replaces the waiting select, so the set holds only unit 3 of system
        // 8.
        QVERIFY(counted.open(*db, QStringLiteral("KeyUnit"), QStringLiteral("SystemNumber = ?"), {8}));
        QCOMPARE(counted.recordCount(), 1); // opened again before any use: the later select holds

        Recordset failing;
        // The table exists, so openWhenUsed succeeds; the bad field fails only when the select
        // runs.
        QVERIFY(failing.openWhenUsed(*db, QStringLiteral("Manufacturer"), QStringLiteral("NoSuchField = 1")));
        // eof is the first use and runs the failing select; after it, the set is closed, empty,
        // and holds the error.
        QVERIFY(failing.eof());
        QCOMPARE(failing.recordCount(), 0);
        QVERIFY(!failing.isOpen());
        QVERIFY(!failing.lastError().isEmpty());
        QVERIFY(!failing.value(QStringLiteral("Name")).isValid());
    }

    void addedRowIsAppendedAndCurrentRowStays() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        Recordset rs;
        // The set is ordered by Name; the new row below would sort first, yet it is appended at
        // the end.
        QVERIFY(rs.open(*db, QStringLiteral("Manufacturer"), {}, {}, QStringLiteral("Name")));
        const int before = rs.recordCount();
        QVERIFY(before > 0);
        rs.moveFirst();
        const QString first = rs.text(QStringLiteral("Name"));
        rs.addNew();
        QVERIFY(rs.setValue(QStringLiteral("Name"), QStringLiteral("AAA Brand")));
        // An unknown field is refused and leaves the row being added as it was.
        QVERIFY(!rs.setValue(QStringLiteral("NoSuchField"), 1));
        QVERIFY(rs.update());
        QCOMPARE(rs.recordCount(), before + 1);
        // After update, the cursor stays on the row it held before addNew.
        QCOMPARE(rs.text(QStringLiteral("Name")), first);
        rs.moveToLastModified();
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("AAA Brand"));
        QVERIFY(rs.text(QStringLiteral("Top3")).isEmpty()); // never written: reads as empty text
        rs.moveLast();
        // One move past the last row reaches eof.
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
            // The Transaction begins on construction; left without a commit, it ends with none of
            // its changes kept.
            Transaction transaction(*db);
            // started confirms that the transaction began.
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
            // The failed insert reports its error, and the block closes without a commit, so the
            // three rows added before it go as well.
            QVERIFY(!rs.update());
            QVERIFY(!rs.lastError().isEmpty());
        }
        // No transaction is left open, and the row count is as it was before.
        QVERIFY(!db->inTransaction());
        QCOMPARE(count(*db, QStringLiteral("Patterns")), before);

        // The same change committed lands whole.
        {
            Transaction transaction(*db);
            QVERIFY(db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                             {1, QStringLiteral("A")}));
            QVERIFY(db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                             {1, QStringLiteral("B")}));
            // The transaction is committed explicitly, so the end of scope keeps both rows.
            QVERIFY(transaction.commit());
        }
        QCOMPARE(count(*db, QStringLiteral("Department")), 2);
    }

    void tableNamesFromSettingsAreChecked() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        // A name from settings matches an existing table whatever its case and comes back in the
        // stored spelling, double-quoted.
        QCOMPARE(db->checkedTableName(QStringLiteral("keyusers")), QStringLiteral("\"KeyUsers\""));
        // Anything that is not just a table name gives empty text.
        QVERIFY(db->checkedTableName(QStringLiteral("KeyUsers; DROP TABLE Doors")).isEmpty());
        Recordset rs;
        // The same check refuses, at open, a name with a quote and an SQL comment, leaving the set
        // closed.
        QVERIFY(!rs.open(*db, QStringLiteral("Staff\" --")));
        QVERIFY(!rs.isOpen());
    }

    void secondConnectionSeesCommittedRows() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto first = openKeySystem(files);
        auto second = openKeySystem(files);
        QVERIFY(first && second);
        // beginImmediate takes the write lock at the start, and the commit releases it, so the
        // second connection can then begin its own.
        QVERIFY(first->beginImmediate());
        QVERIFY(first->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (1, 'X')")));
        QVERIFY(first->commit());
        QVERIFY(second->beginImmediate());
        // The row committed by the first connection is seen by the second.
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
        // keyFieldsOnly limits the comparison to SystemNumber, DoorID and DoorLabel; lands says
        // whether the write is expected to succeed.
        const auto add = [](const char* name, Write write, Meanwhile meanwhile, bool keyFieldsOnly, bool lands) {
            QTest::newRow(name) << int(write) << int(meanwhile) << keyFieldsOnly << lands;
        };
        for (const Write write : {Write::Update, Write::Remove}) {
            const bool update = write == Write::Update;
            add(update ? "update, untouched row" : "delete, untouched row", write, Meanwhile::Nothing, false, true);
            add(update ? "update, untouched row, key fields" : "delete, untouched row, key fields", write,
                Meanwhile::Nothing, true, true);
            // Once the row is gone, even the key fields find nothing.
            add(update ? "update, row deleted" : "delete, row deleted", write, Meanwhile::Deleted, true, false);
            // The new door has the same SystemNumber and DoorID, but its DoorLabel D-105 differs,
            // so the key fields alone catch it.
            add(update ? "update, row deleted and its row id taken by a new row"
                       : "delete, row deleted and its row id taken by a new row",
                write, Meanwhile::DeletedAndRowIdReused, true, false);
            add(update ? "update, key field changed" : "delete, key field changed", write, Meanwhile::KeyFieldChanged,
                true, false);
            add(update ? "update, other field changed, every field compared"
                       : "delete, other field changed, every field compared",
                write, Meanwhile::OtherFieldChanged, false, false);
            // Only a changed field outside the compared ones lets the write land.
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
        // double(float(120.7)) stores a value rounded to float precision, which a comparison of
        // every field must still match.
        QVERIFY(db->exec(
            insert, {3, 30104.0, QStringLiteral("D-104 "), QVariant(), double(float(120.7)), 80.25, QVariant(), 4}));
        // The rowid is kept for the reuse case, which checks that the new door takes it.
        const qint64 rowId = db->scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorID = 30104")).toLongLong();

        Recordset doors;
        // The set holds the two doors of system 3; moveLast puts the cursor on D-104, whose
        // trailing blank reads back as stored.
        QVERIFY(doors.open(*db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {3}));
        QCOMPARE(doors.recordCount(), 2);
        doors.moveLast();
        QCOMPARE(doors.text(QStringLiteral("DoorLabel")), QStringLiteral("D-104 "));

        // The other connection writes outside any transaction, so each change is committed before
        // the recordset writes.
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
            // SQLite gives a new row the largest rowid plus one; with D-104 deleted as the last
            // row, that is the freed rowid.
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
        // An empty list compares every field.
        const QStringList keyFields = keyFieldsOnly ? QStringList{QStringLiteral("SystemNumber"),
                                                                  QStringLiteral("DoorID"), QStringLiteral("DoorLabel")}
                                                    : QStringList();
        // Lists every row of Doors in rowid order, with nulls marked apart from empty text, to
        // prove that a refused write changed no row.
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
            // A failed edit is cancelled before the checks below.
            if (!written)
                doors.cancelUpdate();
        } else {
            written = doors.remove(keyFields);
        }

        QCOMPARE(written, lands);
        if (!lands) {
            // lastFault tells a row changed at another workstation apart from other failures.
            QCOMPARE(doors.lastFault(), DataFault::ChangedMeanwhile);
            QCOMPARE(rowsOfFile(), before); // nothing written, least of all on another row
            QCOMPARE(doors.recordCount(), 2);
            return;
        }
        const int left = db->scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE DoorID = 30104")).toInt();
        if (Write(write) == Write::Remove) {
            QCOMPARE(left, 0);
            // The removed row leaves the set too, so its 2 rows become 1.
            QCOMPARE(doors.recordCount(), 1);
            return;
        }
        // The update wrote LinkMapID.
        QCOMPARE(db->scalar(QStringLiteral("SELECT LinkMapID FROM Doors WHERE DoorID = 30104")).toDouble(), 7.0);
        // What the other workstation wrote in a field not compared stays.
        if (Meanwhile(meanwhile) == Meanwhile::OtherFieldChanged)
            QCOMPARE(db->scalar(QStringLiteral("SELECT DoorDescription FROM Doors WHERE DoorID = 30104")).toString(),
                     QStringLiteral("Boiler"));
        // The recordset holds the row as stored: a second edit of it, comparing every field, still lands.
        doors.edit();
        // update() with no fields named compares every field. It lands only if the set now holds
        // the row as written, with Coordx rounded through float and, in the other-field case, the
        // Boiler description.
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
        // Each later update compares the row with the file, so these values must be held as
        // stored, not as given.
        doors.setValue(QStringLiteral("SystemNumber"), QStringLiteral("5"));
        doors.setValue(QStringLiteral("DoorID"), 50001);
        doors.setValue(QStringLiteral("DoorLabel"), QStringLiteral("C-1"));
        doors.setValue(QStringLiteral("Crosskeyed"), true);
        QVERIFY(doors.update());
        doors.moveToLastModified();
        doors.edit();
        // Sing1 is given as text and Coordx as a whole number, the same mix used for an edit.
        doors.setValue(QStringLiteral("Sing1"), QStringLiteral("16776960"));
        doors.setValue(QStringLiteral("Coordx"), 12);
        QVERIFY2(doors.update(), qPrintable(doors.lastError()));
        // Each pass compares against the row as the previous pass left it.
        for (int i = 0; i < 2; ++i) {
            doors.edit();
            doors.setValue(QStringLiteral("DoorDescription"), QStringLiteral("Pass %1").arg(i));
            QVERIFY2(doors.update(), qPrintable(doors.lastError()));
        }
        // The remove compares the row too; a count of zero shows that it landed.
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
        // With the row present, an edit that sets nothing succeeds.
        QVERIFY(departments.update());
        // The row is deleted on the same connection, outside the set.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM Department")));
        departments.edit();
        QVERIFY(!departments.update());
        QCOMPARE(departments.lastFault(), DataFault::ChangedMeanwhile);
    }

    // A text whose stored bytes are not valid UTF-8 reads as those bytes, shows with a replacement character, and the
    // row compares with the file byte for byte: it stays savable, and a change at another workstation is still seen,
    // even one to other bytes that show the same.
    void brokenTextComparesByteForByte_data() {
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("meanwhile");
        // retypeShown sets the field to its own shown text before the write, which must keep the
        // stored bytes.
        QTest::addColumn<bool>("retypeShown");
        QTest::addColumn<bool>("lands");
        for (const Write write : {Write::Update, Write::Remove}) {
            const QByteArray w = write == Write::Update ? "update" : "delete";
            QTest::newRow(w + ", untouched") << int(write) << int(BrokenMeanwhile::Nothing) << false << true;
            QTest::newRow(w + ", untouched, shown text set again")
                << int(write) << int(BrokenMeanwhile::Nothing) << true << true;
            // The other bytes differ from the stored ones in one byte, yet they show as the same
            // text.
            QTest::newRow(w + ", other bytes showing the same")
                << int(write) << int(BrokenMeanwhile::OtherBrokenBytes) << false << false;
            // Valid text equal to the shown string still differs, byte for byte, from what was
            // read.
            QTest::newRow(w + ", the shown text stored")
                << int(write) << int(BrokenMeanwhile::ShownText) << false << false;
            QTest::newRow(w + ", deleted") << int(write) << int(BrokenMeanwhile::Deleted) << false << false;
        }
    }
    void brokenTextComparesByteForByte() {
        QFETCH(int, write);
        QFETCH(int, meanwhile);
        QFETCH(bool, retypeShown);
        QFETCH(bool, lands);
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        auto other = openKeySystem(files);
        QVERIFY(db && other);
        // "Boiler" followed by the first byte of a two-byte character, then a lone continuation byte and "room".
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription) VALUES "
                                        "(3, 30101, 'D-101', CAST(x'426f696c6572c32080726f6f6d' AS TEXT))")));
        // hex() reports the stored bytes whatever Qt makes of them as text.
        const QString hex = QStringLiteral("SELECT hex(DoorDescription) FROM Doors WHERE DoorID = 30101");
        const QString stored = QStringLiteral("426F696C6572C32080726F6F6D");
        QCOMPARE(db->scalar(hex).toString(), stored);

        Recordset doors;
        // The set holds the one door of system 3.
        QVERIFY(doors.open(*db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {3}));
        QCOMPARE(doors.recordCount(), 1);
        const QVariant asRead = doors.value(QStringLiteral("DoorDescription"));
        // Text that is not valid UTF-8 reads as a QByteArray of its bytes; valid text, such as
        // DoorLabel, reads as QString.
        QCOMPARE(asRead.typeId(), int(QMetaType::QByteArray));
        QCOMPARE(asRead.toByteArray().toHex().toUpper(), stored.toLatin1());
        const QString shown = doors.text(QStringLiteral("DoorDescription"));
        QVERIFY2(shown.startsWith(QStringLiteral("Boiler")) && shown.endsWith(QStringLiteral("room")) &&
                     shown.contains(QChar::ReplacementCharacter),
                 qPrintable(shown));
        // The field's text by column index, by name and from StoredValue::shownText all agree.
        QCOMPARE(doors.textAt(doors.columnOf(QStringLiteral("DoorDescription"))), shown);
        QCOMPARE(StoredValue::shownText(asRead), shown);
        QCOMPARE(doors.text(QStringLiteral("DoorLabel")), QStringLiteral("D-101"));
        QCOMPARE(doors.value(QStringLiteral("DoorLabel")).typeId(), int(QMetaType::QString));

        switch (BrokenMeanwhile(meanwhile)) {
        case BrokenMeanwhile::Nothing:
            break;
        case BrokenMeanwhile::OtherBrokenBytes:
            QVERIFY(other->exec(QStringLiteral("UPDATE Doors SET DoorDescription = "
                                               "CAST(x'426f696c6572c32081726f6f6d' AS TEXT)")));
            // Read back as a blob, the new bytes show exactly as the old ones did, so only a
            // comparison of bytes sees the change.
            QCOMPARE(StoredValue::shownText(other->scalar(QStringLiteral("SELECT CAST(DoorDescription AS BLOB) FROM "
                                                                         "Doors WHERE DoorID = 30101"))),
                     shown);
            break;
        case BrokenMeanwhile::ShownText:
            QVERIFY(other->exec(QStringLiteral("UPDATE Doors SET DoorDescription = ?"), {shown}));
            break;
        case BrokenMeanwhile::Deleted:
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Doors")));
            break;
        }
        // Taken after the meanwhile change, to check that a refused write leaves it as it is.
        const QString after = other->scalar(hex).toString();

        bool written = false;
        if (Write(write) == Write::Update) {
            doors.edit();
            if (retypeShown)
                doors.setValue(QStringLiteral("DoorDescription"), shown);
            // DoorLocation is the field written; with retypeShown, DoorDescription is set too.
            doors.setValue(QStringLiteral("DoorLocation"), QStringLiteral("Basement"));
            written = doors.update();
            if (!written)
                doors.cancelUpdate();
        } else {
            written = doors.remove();
        }
        QCOMPARE(written, lands);
        if (!lands) {
            QCOMPARE(doors.lastFault(), DataFault::ChangedMeanwhile);
            // A refused write leaves the bytes as the other connection wrote them.
            QCOMPARE(db->scalar(hex).toString(), after);
            return;
        }
        if (Write(write) == Write::Remove) {
            QCOMPARE(count(*db, QStringLiteral("Doors")), 0);
            return;
        }
        // The field left as shown keeps its bytes; the one typed holds what was typed.
        QCOMPARE(db->scalar(hex).toString(), stored);
        // The bytes stay stored as text and are not turned into a blob.
        QCOMPARE(db->scalar(QStringLiteral("SELECT typeof(DoorDescription) FROM Doors")).toString(),
                 QStringLiteral("text"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT DoorLocation FROM Doors")).toString(), QStringLiteral("Basement"));
        // Saved again and again, the row is still found as read.
        for (const QString& location : {QStringLiteral("Attic"), QStringLiteral("Roof")}) {
            doors.edit();
            // Each pass sets the field to its own shown text, which must leave the bytes and the
            // later comparisons unchanged.
            doors.setValue(QStringLiteral("DoorDescription"), doors.text(QStringLiteral("DoorDescription")));
            doors.setValue(QStringLiteral("DoorLocation"), location);
            QVERIFY2(doors.update(), qPrintable(doors.lastError()));
        }
        // An edit with nothing to write stands on the row as read too.
        doors.edit();
        QVERIFY2(doors.update(), qPrintable(doors.lastError()));
        // The original bytes are still there after the empty edit.
        QCOMPARE(db->scalar(hex).toString(), stored);
        // A text typed over it is written as typed.
        doors.edit();
        doors.setValue(QStringLiteral("DoorDescription"), QStringLiteral("Boiler room"));
        QVERIFY2(doors.update(), qPrintable(doors.lastError()));
        QCOMPARE(db->scalar(QStringLiteral("SELECT DoorDescription FROM Doors")).toString(),
                 QStringLiteral("Boiler room"));
        // Once valid text is written, the field reads as QString.
        QCOMPARE(doors.value(QStringLiteral("DoorDescription")).typeId(), int(QMetaType::QString));
    }

    // Bytes as read are bound as they are, on both ways a select runs, and find the text stored with them.
    void bytesAsReadFindTheirRow() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = openKeySystem(files);
        QVERIFY(db);
        QVERIFY(db->exec(
            QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (4, CAST(x'53414cc3' AS TEXT))")));
        Database::Rows rows;
        // Database::Rows holds the values row by row; selectRows is one way of running a select,
        // and scalar below is the other.
        QVERIFY(db->selectRows(QStringLiteral("SELECT Department FROM Department"), {}, rows));
        QCOMPARE(rows.values.size(), 1);
        const QVariant asRead = rows.values[0][0];
        QCOMPARE(asRead.typeId(), int(QMetaType::QByteArray));
        QCOMPARE(asRead.toByteArray(), QByteArray("SAL\xc3"));
        // sameAs builds the comparison of the column with one bound value, shaped for a QByteArray
        // so that the bytes find the text stored with them.
        const QString where = QStringLiteral("SELECT count(*) FROM Department WHERE ") +
                              StoredValue::sameAs(QStringLiteral("Department"), asRead);
        QVERIFY(db->selectRows(where, {asRead}, rows));
        QCOMPARE(rows.values[0][0].toInt(), 1);
        QCOMPARE(db->scalar(where, {asRead}).toInt(), 1);
        // Bytes that differ in the last one match no row.
        QCOMPARE(db->scalar(where, {QByteArray("SAL\xc4")}).toInt(), 0);
        // A valid text keeps reading as text and compares as before.
        QVERIFY(db->exec(QStringLiteral("UPDATE Department SET Department = 'SALES'")));
        QVERIFY(db->selectRows(QStringLiteral("SELECT Department FROM Department"), {}, rows));
        QCOMPARE(rows.values[0][0].typeId(), int(QMetaType::QString));
        // For a QString the comparison is a plain IS, which also matches null with null.
        QCOMPARE(StoredValue::sameAs(QStringLiteral("Department"), rows.values[0][0]),
                 QStringLiteral("\"Department\" IS ?"));
    }
};

// A main without a GUI, since these tests use no widgets.
QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
