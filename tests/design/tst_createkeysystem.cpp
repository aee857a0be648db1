#include "common/PageCellModel.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/KeySystemCatalog.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>

namespace {

NewSystemDefinition definition(const QString& pins, const QString& master) {
    return StandardSystem(pins, master);
}

int count(Database& db, const QString& sql, const QVariantList& values = {}) {
    return db.scalar(sql, values).toInt();
}

} // namespace

class TestCreateKeySystem : public QObject {
    Q_OBJECT

private slots:
    void createdSystemIsWholeAndConsistent_data() {
        QTest::addColumn<QString>("pins");
        QTest::addColumn<QString>("master");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rows");
        // Four non-master cuts per position: 4^(pins-3) pages of 104 cells, a page master each, and the levels
        // above shared by the whole system.
        QTest::newRow("4 pins") << "4"
                                << "2468" << 4 << 4 * 104 + 4 + 1;
        QTest::newRow("5 pins") << "5"
                                << "24682" << 16 << 16 * 104 + 16 + 4 + 1;
        QTest::newRow("7 pins") << "7"
                                << "1357913" << 256 << 256 * 104 + 256 + 64 + 16 + 4 + 1;
    }

    void createdSystemIsWholeAndConsistent() {
        QFETCH(QString, pins);
        QFETCH(QString, master);
        QFETCH(int, pages);
        QFETCH(int, rows);
        SuppliedFiles files;
        QVERIFY2(files.ok(), qPrintable(files.error()));
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);

        const CreateOutcome outcome = CreateKeySystem(*db, definition(pins, master));
        QVERIFY2(outcome.created, qPrintable(outcome.message));
        QCOMPARE(outcome.systemID, 1);
        QCOMPARE(outcome.patternRows, rows);

        Recordset system;
        QVERIFY(system.open(*db, QStringLiteral("KeySystem"), QStringLiteral("SystemID = ?"), {1}));
        QCOMPARE(system.recordCount(), 1);
        QCOMPARE(system.text(QStringLiteral("SystemName")), QStringLiteral("North Campus"));
        QCOMPARE(system.integer(QStringLiteral("NumberOfPins")), pins.toInt());
        QString storedMaster = system.text(QStringLiteral("MasterKey"));
        QVERIFY(storedMaster != master);
        QVERIFY(DecodeText(storedMaster));
        QCOMPARE(storedMaster, master);
        QCOMPARE(system.integer(QStringLiteral("MapFileID")), 0);

        Recordset patterns;
        QVERIFY(patterns.open(*db, QStringLiteral("Patterns"), QStringLiteral("SystemNumber = ?"), {1},
                              QStringLiteral("Serial")));
        QCOMPARE(patterns.recordCount(), rows);
        QCOMPARE(count(*db, QStringLiteral("SELECT max(PageNumber) FROM Patterns")), pages);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(DISTINCT Serial) FROM Patterns")), rows);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Patterns "
                                           "GROUP BY PageNumber, Position HAVING count(*) > 1)")),
                 0);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM Patterns WHERE Position = 0")), pages);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM Patterns WHERE Position = 104")), pages);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM Patterns WHERE Position = ?"), {101 + pins.toInt()}),
                 1);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM AllKeys")), 0);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM Patterns WHERE Label <> ? OR AlphaCode <> ''"),
                       {QString(19, QLatin1Char(' '))}),
                 0);

        // Every page shows its own page key in cell 0 and finds a stored row for each master level above it.
        const std::vector<PatternRow> stored = ReadPatternRows(patterns);
        QCOMPARE(int(stored.size()), rows);
        const int n = pins.toInt();
        for (int page = 1; page <= pages; ++page) {
            const PageCells cells = PlacePage(stored, {}, page, master, n, true);
            QVERIFY2(!cells.pageKey.isEmpty(), qPrintable(QStringLiteral("page %1").arg(page)));
            for (int level = 104; level <= 101 + n; ++level) {
                QVERIFY2(!cells[level].isEmpty(), qPrintable(QStringLiteral("page %1 cell %2").arg(page).arg(level)));
                QCOMPARE(cells[level].tag.left(n), cells.levelKeys[size_t(level - 104)]);
                QVERIFY(cells[level].master);
            }
            QCOMPARE(cells[108 - (7 - n)].tag.left(n), master);
        }
    }

    void secondSystemTakesTheNextNumber() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (5, 'Old')")));
        const CreateOutcome outcome = CreateKeySystem(*db, definition(QStringLiteral("4"), QStringLiteral("2468")));
        QVERIFY(outcome.created);
        QCOMPARE(outcome.systemID, 6);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = 6")),
                 outcome.patternRows);

        // The chooser opens systems by name: a second system of the same name is refused, nothing written.
        const CreateOutcome again = CreateKeySystem(*db, definition(QStringLiteral("4"), QStringLiteral("2468")));
        QVERIFY(!again.created);
        QVERIFY2(again.message.contains(QStringLiteral("North Campus")), qPrintable(again.message));
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM KeySystem")), 2);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM Patterns")), outcome.patternRows);
    }

    // A refused entry and a write that fails half way both leave the file as it was.
    void failureWritesNothing() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);

        NewSystemDefinition shortMaster = definition(QStringLiteral("5"), QStringLiteral("2468"));
        CreateOutcome refused = CreateKeySystem(*db, shortMaster);
        QVERIFY(!refused.created);
        QVERIFY(refused.message.startsWith(QStringLiteral("You need ")));

        QVERIFY(db->exec(QStringLiteral("CREATE TRIGGER FullDisk BEFORE INSERT ON Patterns WHEN NEW.Serial = 1000 "
                                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
        const CreateOutcome broken = CreateKeySystem(*db, definition(QStringLiteral("6"), QStringLiteral("246824")));
        QVERIFY(!broken.created);
        QVERIFY2(broken.message.contains(QStringLiteral("disk full")), qPrintable(broken.message));
        QVERIFY(!db->inTransaction());
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM KeySystem")), 0);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM Patterns")), 0);
    }

    // A row left under a system number (by a deleted system, or by a file of an older version) in any table of the
    // key-system file keeps that number from a new system: the new one takes the next number and none of those rows.
    void aNewSystemTakesNoNumberThatRowsCarry_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("numberField");
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        int tables = 0;
        for (const QString& table : db->tables()) {
            const QStringList columns = db->columns(table);
            for (const QString& field : {QStringLiteral("SystemID"), QStringLiteral("SystemNumber")}) {
                if (columns.contains(field)) {
                    QTest::newRow(qPrintable(table)) << table << field;
                    ++tables;
                }
            }
        }
        QVERIFY(tables >= 10);
    }
    void aNewSystemTakesNoNumberThatRowsCarry() {
        QFETCH(QString, table);
        QFETCH(QString, numberField);
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        // The row holds number 7 and whatever its table requires.
        QStringList fields{numberField};
        QVariantList values{7};
        QSqlQuery info = db->select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (info.next()) {
            const QString field = info.value(1).toString();
            if (field != numberField && info.value(3).toInt() == 1 && info.value(4).isNull()) {
                fields << field;
                values << 0;
            }
        }
        info.finish();
        QVERIFY2(db->exec(Database::insertStatement(QLatin1Char('"') + table + QLatin1Char('"'), fields), values),
                 qPrintable(db->lastError()));

        const CreateOutcome outcome = CreateKeySystem(*db, definition(QStringLiteral("4"), QStringLiteral("2468")));
        QVERIFY2(outcome.created, qPrintable(outcome.message));
        QCOMPARE(outcome.systemID, 8);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = 7").arg(table, numberField)), 1);
    }

    // A window still showing a deleted system writes by its number: the number of a deleted system is never given
    // again, also in a file of an older version, whose header holds no record of the numbers given.
    void aDeletedSystemsNumberIsNeverGivenAgain_data() {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("systems created here") << false;
        QTest::newRow("systems of an older version") << true;
    }
    void aDeletedSystemsNumberIsNeverGivenAgain() {
        QFETCH(bool, olderFile);
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        NewSystemDefinition next = definition(QStringLiteral("4"), QStringLiteral("2468"));
        int highest = 0;
        if (olderFile) {
            QVERIFY(db->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (3, 'Old'), (4, "
                                            "'Older')")));
            highest = 4;
        } else {
            for (const QString& name : {QStringLiteral("Core East"), QStringLiteral("Core West")}) {
                next.systemName = name;
                const CreateOutcome created = CreateKeySystem(*db, next);
                QVERIFY2(created.created, qPrintable(created.message));
                highest = created.systemID;
            }
        }
        QString error;
        QVERIFY2(DeleteKeySystem(*db, highest, {}, &error), qPrintable(error));

        next.systemName = QStringLiteral("Annex");
        const CreateOutcome annex = CreateKeySystem(*db, next);
        QVERIFY2(annex.created, qPrintable(annex.message));
        QCOMPARE(annex.systemID, highest + 1);
        // Deleted in turn, its number is not given again either.
        QVERIFY2(DeleteKeySystem(*db, annex.systemID, {}, &error), qPrintable(error));
        next.systemName = QStringLiteral("Annex Two");
        const CreateOutcome second = CreateKeySystem(*db, next);
        QVERIFY2(second.created, qPrintable(second.message));
        QCOMPARE(second.systemID, highest + 2);
    }

    // The file keeps a system's number as given when the system is made, not only when it is deleted: a system that
    // another workstation's older version deletes (every row of it gone, the file's record of the numbers given left
    // as it was) keeps its number from the next system, which a window still showing it would otherwise write into.
    void aNumberIsKeptAsGivenWhenItsSystemIsMade_data() {
        QTest::addColumn<int>("before"); // systems made and deleted here before it
        QTest::newRow("the first system of the file") << 0;
        QTest::newRow("a system above a deleted one") << 1;
    }
    void aNumberIsKeptAsGivenWhenItsSystemIsMade() {
        QFETCH(int, before);
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        NewSystemDefinition next = definition(QStringLiteral("4"), QStringLiteral("2468"));
        for (int i = 0; i < before; ++i) {
            next.systemName = QStringLiteral("Before %1").arg(i);
            const CreateOutcome made = CreateKeySystem(*db, next);
            QVERIFY2(made.created, qPrintable(made.message));
            QString error;
            QVERIFY2(DeleteKeySystem(*db, made.systemID, {}, &error), qPrintable(error));
        }
        next.systemName = QStringLiteral("Core East");
        const CreateOutcome east = CreateKeySystem(*db, next);
        QVERIFY2(east.created, qPrintable(east.message));
        QCOMPARE(east.systemID, before + 1);
        // Deleted by an older version: its rows go, the record of the numbers given stays as it was.
        for (const QString& table : SystemScopedTables())
            QVERIFY(db->exec(QStringLiteral("DELETE FROM \"%1\" WHERE SystemNumber = ?").arg(table), {east.systemID}));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM KeySystem WHERE SystemID = ?"), {east.systemID}));

        next.systemName = QStringLiteral("Annex");
        const CreateOutcome annex = CreateKeySystem(*db, next);
        QVERIFY2(annex.created, qPrintable(annex.message));
        QCOMPARE(annex.systemID, east.systemID + 1);
    }
};

QTEST_GUILESS_MAIN(TestCreateKeySystem)
#include "tst_createkeysystem.moc"
