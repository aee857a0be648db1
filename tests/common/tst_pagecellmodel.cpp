/*
 * Checks the model that lays one page of a key system out in cells: which cells are masters, how a
 * page's level keys derive from its page key and the system's master, and how pattern rows and key
 * dates land in the page's cells. A row is placed when it sits in one of the page's cells or when
 * its cuts equal one of the page's level keys. The last row in Serial order wins a cell, and empty
 * cells keep a blank store of fixed widths. A final test reads rows and dates back from the
 * supplied database file, including stored cuts that do not decode.
 */
#include "common/PageCellModel.h"
#include "common/SharedState.h"
#include "common/TextEncoder.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QtTest>
#include <set>

namespace {

// Builds a row the way stored rows are built, with the master flag taken from CheckMaster of the
// position so it always agrees with the cell's role.
PatternRow row(int page, int position, const QString& cuts, const QString& label = QString(),
               const QString& description = QString(), double serial = 0) {
    PatternRow r;
    r.page = page;
    r.position = position;
    r.cuts = cuts;
    r.label = label;
    r.description = description;
    r.serial = serial;
    r.master = CheckMaster(position);
    return r;
}

// The cells of a placement that hold a key.
std::set<int> filledCells(const PageCells& cells) {
    std::set<int> filled;
    for (int i = 0; i < CellCount; ++i)
        if (!cells[i].isEmpty())
            filled.insert(i);
    return filled;
}

// A 5-pin system, master 24613. Page 1's key is 35142, so its levels are 35613, 34613 and 24613; page 2's key is
// 45142, with levels 45613, 44613 and 24613.
const QString Master5 = QStringLiteral("24613");

// Serials run 1 to 12 in list order, so "last in Serial order" means later in this list. The
// page-9 row guards against prefix matching: with no page key, level 0 is just "613", which its
// cuts begin with.
std::vector<PatternRow> fivePinSystem() {
    return {
        row(1, 0, QStringLiteral("35142 "), QStringLiteral("A1"), QStringLiteral("Front door"), 1),
        row(1, 5, QStringLiteral("35613 "), QStringLiteral("PM1"), QStringLiteral("Page one master"), 2),
        row(2, 0, QStringLiteral("45142 "), QString(), QString(), 3),
        row(2, 104, QStringLiteral("45613 "), QString(), QString(), 4),
        row(3, 105, QStringLiteral("34613*"), QStringLiteral("BASE"), QString(), 5),
        row(1, 3, QStringLiteral("35143 "), QStringLiteral("FIRST"), QString(), 6),
        row(1, 106, QStringLiteral("24613 "), QStringLiteral("GM"), QStringLiteral("Grand master"), 7),
        row(1, 3, QStringLiteral("35144 "), QStringLiteral("SECOND"), QString(), 8),
        // The reserved rows come last in Serial order, so a wrongly placed one would win its cell.
        row(1, AngleCutsPosition, QStringLiteral("24613 "), QStringLiteral("ANGLE"), QString(), 9),
        row(1, ControlKeyPosition, QStringLiteral("35613 "), QStringLiteral("CONTROL"), QString(), 10),
        row(1, FirstUnplacedPosition, QStringLiteral("34613 "), QStringLiteral("UNPLACED"), QString(), 11),
        // Starts with the short page-master key of a page without a key ("613").
        row(9, 7, QStringLiteral("61300 "), QStringLiteral("SHORT"), QString(), 12),
    };
}

} // namespace

class TestPageCellModel : public QObject {
    Q_OBJECT

private slots:
    void masterSlots() {
        int masters = 0;
        int changeKeys = 0;
        for (int cell = 0; cell < CellCount; ++cell) {
            const bool master = CheckMaster(cell);
            // Each cell is either a change key or one of the master roles; CheckMaster and
            // RoleOfCell must agree on every cell.
            QCOMPARE(master, RoleOfCell(cell) != CellRole::ChangeKey);
            (master ? masters : changeKeys) += 1;
        }
        // 45 masters plus 64 change keys cover all 109 cells, 0 to 108; cell 109 has no role.
        QCOMPARE(masters, 45);
        QCOMPARE(changeKeys, 64);
        // One cell of each master role is sampled; cell 78, just before the sampled block master,
        // is a change key.
        QVERIFY(!CheckMaster(78));
        QVERIFY(CheckMaster(79));
        QCOMPARE(RoleOfCell(79), CellRole::BlockMaster);
        QCOMPARE(RoleOfCell(83), CellRole::LineMaster);
        QCOMPARE(RoleOfCell(99), CellRole::AreaMaster);
        QCOMPARE(RoleOfCell(103), CellRole::ColumnMaster);
        QCOMPARE(RoleOfCell(104), CellRole::PageMaster);
        QCOMPARE(RoleOfCell(108), CellRole::GrandMaster);
        QCOMPARE(RoleOfCell(109), CellRole::NoCell);
    }

    void levelKeys_data() {
        QTest::addColumn<int>("pins");
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("levels");
        // The expected levels follow page.left(pins - 3 - level) + master.right(3 + level) up to
        // the top level at index pins - 3, which is the whole master. With 5 pins and page 35142,
        // level 0 is "35" + "613", level 1 is "3" + "4613" and level 2 is "24613".
        QTest::newRow("4 pins: two page cuts") << 4 << "2461"
                                               << "3514" << QStringList{"3561", "2461", "", "", ""};
        QTest::newRow("5 pins") << 5 << "24613"
                                << "35142" << QStringList{"35613", "34613", "24613", "", ""};
        QTest::newRow("6 pins") << 6 << "246135"
                                << "351426" << QStringList{"351135", "356135", "346135", "246135", ""};
        QTest::newRow("7 pins") << 7 << "2461357"
                                << "3514263" << QStringList{"3514357", "3511357", "3561357", "3461357", "2461357"};
        // The trailing mark on the page key leaves the levels unchanged.
        QTest::newRow("page key with its mark") << 5 << "24613"
                                                << "35142*" << QStringList{"35613", "34613", "24613", "", ""};
        // Only 4 to 7 pins have levels; 3 and 8 pins give five empty strings.
        QTest::newRow("3 pins: no levels") << 3 << "246"
                                           << "351" << QStringList{"", "", "", "", ""};
        QTest::newRow("8 pins: no levels") << 8 << "24613572"
                                           << "35142631" << QStringList{"", "", "", "", ""};
    }
    void levelKeys() {
        QFETCH(int, pins);
        QFETCH(QString, master);
        QFETCH(QString, page);
        QFETCH(QStringList, levels);

        const std::array<QString, 5> keys = LevelKeys(page, master, pins);
        QCOMPARE(QStringList(keys.begin(), keys.end()), levels);
    }

    // Without a page key only the top level is a whole key; the others are too short to match any key.
    void emptyPageKeyLeavesOnlyTheTopLevel() {
        const QString master = QStringLiteral("2461357");
        for (int pins = 4; pins <= 7; ++pins) {
            const QString m = master.left(pins);
            const std::array<QString, 5> keys = LevelKeys(QString(), m, pins);
            for (int level = 0; level < 5; ++level) {
                // With an empty page key each level is just master.right(3 + level), which is
                // shorter than the pin count except at the top level.
                if (level == pins - 3)
                    QCOMPARE(keys[static_cast<size_t>(level)], m);
                else
                    QVERIFY2(keys[static_cast<size_t>(level)].size() < pins,
                             qPrintable(QStringLiteral("%1 pins, level %2").arg(pins).arg(level)));
            }
        }
    }

    void placesRowsOfThePageAndItsLevels() {
        const std::vector<PatternRow> rows = fivePinSystem();
        const std::vector<KeyDateRow> dates = {
            {1, 0, QStringLiteral("01/02/2024")},
            {2, 5, QStringLiteral("03/04/2024")},
            {1, 5, QStringLiteral("05/06/2024")},
            {1, 150, QStringLiteral("12/31/2024")},
        };
        // Page 1, 5 pins. The last argument puts the cuts into the tooltip, as the two tooltips
        // compared below show.
        const PageCells page = PlacePage(rows, dates, 1, Master5, 5, true);

        QCOMPARE(page.pageKey, QStringLiteral("35142 "));
        // Filled cells are the page key at 0, the winning row at 3, page one's master at 5, and
        // the level cells 104 to 106 holding 35613, 34613 and 24613.
        QCOMPARE(filledCells(page), (std::set<int>{0, 3, 5, 104, 105, 106}));

        // A row whose cuts are a level key fills both that level and its own cell.
        QCOMPARE(page[5].tag, QStringLiteral("35613 "));
        QCOMPARE(page[104].tag, QStringLiteral("35613 "));
        QCOMPARE(page[104].label, page[5].label);
        // Rows of another page fill a level cell; their own cells on that page are not shown here.
        QCOMPARE(page[105].tag, QStringLiteral("34613*"));
        QCOMPARE(TrimTrailingBlanks(page[105].label), QStringLiteral("BASE"));
        // The last row in Serial order wins; the reserved rows never fill a cell, though their cuts are keys.
        QCOMPARE(TrimTrailingBlanks(page[3].label), QStringLiteral("SECOND"));
        QCOMPARE(TrimTrailingBlanks(page[106].label), QStringLiteral("GM"));
        QCOMPARE(TrimTrailingBlanks(page[0].label), QStringLiteral("A1"));

        // The cell's store in its fixed widths, and the tooltip.
        QCOMPARE(page[0].label, QStringLiteral("A1") + QString(18, QLatin1Char(' ')));
        QCOMPARE(page[0].keyWay.size(), 8);
        QCOMPARE(page[0].description.size(), 250);
        QCOMPARE(page[0].department.size(), 34);
        QCOMPARE(page[0].serial, 1.0);
        QVERIFY(page[106].master);
        QVERIFY(!page[104].master); // the level cell shows the whole record of the row at cell 5
        // The tooltip is the trimmed label, a blank, the cuts with their own trailing blank,
        // another blank and the description; without cuts only the label and description remain.
        QCOMPARE(page[0].toolTip, QStringLiteral("A1 35142  Front door"));
        QCOMPARE(PlacePage(rows, dates, 1, Master5, 5, false)[0].toolTip, QStringLiteral("A1 Front door"));

        // Dates of the page's register rows only.
        QCOMPARE(page[0].date, QStringLiteral("01/02/2024"));
        QCOMPARE(page[5].date, QStringLiteral("05/06/2024"));
        // Cell 3 has no date row, and the dates for page 2's cell 5 and for position 150 are not
        // used.
        QVERIFY(page[3].date.isEmpty());

        // An empty cell keeps the blank store.
        QCOMPARE(page[1].tag, EmptyCellTag);
        QCOMPARE(page[1].label, QString(20, QLatin1Char(' ')));

        // ShareCellValues copies the placed values into the shared arrays indexed by cell, so cell
        // 3's serial is 8, the SECOND row's.
        SharedState shared;
        ShareCellValues(page, shared);
        QCOMPARE(shared.CellSerial[3], 8.0);
        QVERIFY(shared.CellMaster[106]);
        QCOMPARE(shared.CellDepartment[0].size(), 34);
    }

    // A description's line breaks show in the cell's tooltip as the description box shows them, whatever form an older
    // file stored them in: never a raw CR.
    void toolTipLineBreaks_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("CR LF") << QStringLiteral("alpha\r\nbeta   ");
        QTest::newRow("LF alone") << QStringLiteral("alpha\nbeta");
        QTest::newRow("CR alone") << QStringLiteral("alpha\rbeta");
    }
    void toolTipLineBreaks() {
        QFETCH(QString, stored);
        // Whatever the stored break form, the tooltip gets a single LF, and trailing blanks of the
        // label and description are trimmed: "alpha\r\nbeta   " becomes "alpha\nbeta".
        QCOMPARE(CellToolTip(QStringLiteral("A1   "), QStringLiteral("35142 "), stored, true),
                 QStringLiteral("A1 35142  alpha\nbeta"));
        QCOMPARE(CellToolTip(QStringLiteral("A1"), QString(), stored, false), QStringLiteral("A1 alpha\nbeta"));
    }

    void pageZeroIsPageOne() {
        const std::vector<PatternRow> rows = fivePinSystem();
        // Page 0 is read as page 1: the result reports page 1 and every cell matches.
        const PageCells zero = PlacePage(rows, {{1, 0, QStringLiteral("01/02/2024")}}, 0, Master5, 5, true);
        const PageCells one = PlacePage(rows, {{1, 0, QStringLiteral("01/02/2024")}}, 1, Master5, 5, true);
        QCOMPARE(zero.page, 1);
        QCOMPARE(zero.levelKeys, one.levelKeys);
        for (int i = 0; i < CellCount; ++i) {
            QCOMPARE(zero[i].tag, one[i].tag);
            QCOMPARE(zero[i].label, one[i].label);
            QCOMPARE(zero[i].date, one[i].date);
        }
    }

    void anotherPageHasItsOwnLevels() {
        const PageCells page = PlacePage(fivePinSystem(), {}, 2, Master5, 5, true);
        // Page 2's level 0 is "45" + "613", and its row at cell 104 holds that key. The grand
        // master row, though stored on page 1, fills 106 because its cuts are the top level.
        QCOMPARE(page.levelKeys[0], QStringLiteral("45613"));
        // No row holds level 1 (44613), so cell 105 stays empty.
        QCOMPARE(filledCells(page), (std::set<int>{0, 104, 106}));
        QCOMPARE(page[104].tag, QStringLiteral("45613 "));
    }

    // A page without a cell-0 row shows only the top level.
    void pageWithoutPageKeyShowsOnlyTheTopLevel() {
        const PageCells page = PlacePage(fivePinSystem(), {}, 4, Master5, 5, true);
        QVERIFY(page.pageKey.isEmpty());
        // The page-9 row beginning with "613" is not taken for the short level-0 key.
        QCOMPARE(filledCells(page), (std::set<int>{106}));
        QCOMPARE(page[106].tag, QStringLiteral("24613 "));
    }

    void unfilledCellsAreEmptyForAnyPinCount() {
        for (int pins = 4; pins <= 7; ++pins) {
            const PageCells page = PlacePage({}, {}, 1, QStringLiteral("2461357").left(pins), pins, true);
            for (int i = 0; i < CellCount; ++i) {
                // Every unfilled cell stores seven zeros and a blank, whatever the pin count.
                QCOMPARE(page[i].tag, QStringLiteral("0000000 "));
                QVERIFY(page[i].isEmpty());
            }
        }
    }

    // Reading the stored rows decodes the cuts, leaves out what cannot be decoded and keeps the current row.
    void readsStoredRows() {
        SuppliedFiles files;
        QVERIFY2(files.ok(), qPrintable(files.error()));
        QString error;
        // The database is the supplied key system file; rows for system 77 are added to it here.
        auto db = Database::open(files.keySystemPath(), &error);
        QVERIFY2(db, qPrintable(error));

        Recordset patterns;
        QVERIFY(patterns.open(*db, QStringLiteral("Patterns"), QStringLiteral("SystemNumber = ?"), {77}));
        const auto add = [&](int page, int position, const QString& storedCuts, int serial) {
            patterns.addNew();
            patterns.setValue(QStringLiteral("SystemNumber"), 77);
            patterns.setValue(QStringLiteral("PageNumber"), page);
            patterns.setValue(QStringLiteral("Position"), position);
            patterns.setValue(QStringLiteral("Serial"), serial);
            patterns.setValue(QStringLiteral("Cuts"), storedCuts);
            patterns.setValue(QStringLiteral("Label"), QStringLiteral("K%1").arg(serial));
            patterns.setValue(QStringLiteral("Master"), CheckMaster(position) ? 1 : 0);
            QVERIFY2(patterns.update(), qPrintable(patterns.lastError()));
        };
        QString cuts = QStringLiteral("35142 ");
        // EncodeText works in place and reports success, so the row stores the encoded form; the
        // raw character 0xFF is stored unencoded to give a row that cannot be decoded.
        QVERIFY(EncodeText(cuts));
        add(1, 0, cuts, 1);
        add(1, 4, QString(QChar(0xff)), 2); // decodes past 255
        cuts = QStringLiteral("35613*");
        QVERIFY(EncodeText(cuts));
        add(1, 104, cuts, 3);
        QVERIFY(patterns.requery());
        // Placing the recordset on position 1 before reading checks that it is left there
        // afterwards.
        patterns.moveTo(1);

        int undecodable = -1;
        const std::vector<PatternRow> rows = ReadPatternRows(patterns, &undecodable);
        // The undecodable row is counted and left out, so of three stored rows the first and third
        // come back.
        QCOMPARE(undecodable, 1);
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].cuts, QStringLiteral("35142 "));
        QCOMPARE(rows[1].cuts, QStringLiteral("35613*"));
        QCOMPARE(rows[1].position, 104);
        QCOMPARE(rows[1].label, QStringLiteral("K3"));
        QVERIFY(rows[1].master);
        QCOMPARE(patterns.absolutePosition(), 1);

        Recordset allKeys;
        QVERIFY(allKeys.open(*db, QStringLiteral("AllKeys"), QStringLiteral("SystemNumber = ?"), {77}));
        allKeys.addNew();
        allKeys.setValue(QStringLiteral("SystemNumber"), 77);
        allKeys.setValue(QStringLiteral("KeyID"), QStringLiteral("K1          "));
        allKeys.setValue(QStringLiteral("Cuts"), rows[0].cuts);
        allKeys.setValue(QStringLiteral("PageNumber"), 1);
        allKeys.setValue(QStringLiteral("Position"), 0);
        // The cell's date is stored in the CustomCuts field, and ReadKeyDateRows gives it as the
        // date of page 1, cell 0.
        allKeys.setValue(QStringLiteral("CustomCuts"), QStringLiteral("07/04/2024"));
        QVERIFY2(allKeys.update(), qPrintable(allKeys.lastError()));
        QVERIFY(allKeys.requery());
        const PageCells page = PlacePage(rows, ReadKeyDateRows(allKeys), 1, QStringLiteral("24613"), 5, true);
        QCOMPARE(page[0].date, QStringLiteral("07/04/2024"));
        // The decoded cuts "35613*" still match page 1's level 0 and fill cell 104.
        QCOMPARE(page[104].tag, QStringLiteral("35613*"));
    }
};

QTEST_GUILESS_MAIN(TestPageCellModel)
#include "tst_pagecellmodel.moc"
