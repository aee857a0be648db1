#include "common/PageRows.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QtTest>

// A page read on its own from the file must show exactly what placing every row of the system shows.
class TestPageRows : public QObject {
    Q_OBJECT

    static void compareCells(const PageCells& got, const PageCells& want, int page) {
        // A failed QVERIFY2 returns only from this helper. The calling test still goes on to the
        // next page, but Qt Test has already marked it failed.
        for (int cell = 0; cell < CellCount; ++cell) {
            // Each failure message names the page and cell, so one run reports exactly where the
            // two placements differ.
            const QString where = QStringLiteral("page %1 cell %2").arg(page).arg(cell);
            QVERIFY2(got[cell].tag == want[cell].tag, qPrintable(where));
            QVERIFY2(got[cell].serial == want[cell].serial, qPrintable(where));
            QVERIFY2(got[cell].label == want[cell].label, qPrintable(where));
            QVERIFY2(got[cell].date == want[cell].date, qPrintable(where));
        }
    }

private slots:
    void pageReadAloneMatchesTheWholeSystem() {
        SuppliedFiles files;
        QVERIFY2(files.ok(), qPrintable(files.error()));
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        // The definition's masterKey is passed unchanged to every read and placement below, so
        // both sides place cells against the same master key.
        const NewSystemDefinition d = StandardSystem(QStringLiteral("5"), QStringLiteral("24682"), QStringLiteral("0"),
                                                     QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("4"));
        const CreateOutcome created = CreateKeySystem(*db, d);
        QVERIFY2(created.created, qPrintable(created.message));
        // A key ID with its date on page 3, and a second row for a cell of page 2 that must win (later serial).
        QVERIFY(db->exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber, "
                                        "CustomCuts) VALUES (?, 'AA1', 'x', 5, 3, '01/02/2026')"),
                         {created.systemID}));
        // Gives the page-3 cell at position 5 the key ID used in the AllKeys row above, so that
        // cell has a matching date row.
        QVERIFY(db->exec(QStringLiteral("UPDATE Patterns SET Label = 'AA1' WHERE PageNumber = 3 AND Position = 5")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts) "
                                        "SELECT SystemNumber, 2, 7, 99999, Cuts FROM Patterns WHERE PageNumber = 1 "
                                        "AND Position = 0")));

        // Reference input: every Patterns row of this system, ordered by Serial.
        Recordset all;
        QVERIFY(all.open(*db, QStringLiteral("Patterns"), QStringLiteral("SystemNumber = ?"), {created.systemID},
                         QStringLiteral("Serial")));
        const std::vector<PatternRow> everyRow = ReadPatternRows(all);
        Recordset allKeys;
        // AllKeys is opened without a filter, so the reference side sees every date row in the
        // file.
        QVERIFY(allKeys.open(*db, QStringLiteral("AllKeys")));
        const std::vector<KeyDateRow> dates = ReadKeyDateRows(allKeys);

        // Covers pages 0 to 17 inclusive, each read by itself with its own query.
        for (int page = 0; page <= 17; ++page) {
            const PageRowsRead read = ReadPageRows(*db, created.systemID, page, d.masterKey, 5);
            QVERIFY2(read.ok, qPrintable(read.error));
            // The page read must be narrowed. With 400 rows in the system, for example, it must
            // return fewer than 400 / 4 = 100.
            QVERIFY(read.rows.size() < everyRow.size() / 4);
            // Both sides use the same PlacePage arguments, so any difference in cells comes only
            // from which rows were read.
            const PageCells want = PlacePage(everyRow, dates, page, d.masterKey, 5, true);
            const PageCells got = PlacePage(read.rows, read.keyDates, page, d.masterKey, 5, true);
            compareCells(got, want, page);
        }
        // Checked separately because the loop only compares the two sides: both could lose the
        // date and still agree.
        const PageRowsRead third = ReadPageRows(*db, created.systemID, 3, d.masterKey, 5);
        QCOMPARE(PlacePage(third.rows, third.keyDates, 3, d.masterKey, 5, true)[5].date, QStringLiteral("01/02/2026"));
    }
};

QTEST_GUILESS_MAIN(TestPageRows)
#include "tst_pagerows.moc"
