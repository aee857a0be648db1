/*
 * Checks the cell relations and state codes of a chart page: which cells are sub keys, masters
 * above or sub-masters of a selected cell, each row of the hierarchy for that cell, the state code
 * each cell gets, the icon for each code, and when a safety warning is needed. Data-driven slots
 * give expected cell lists built by helpers that pick every run of five cells' last cell, or the
 * other four, from a range. Relation lists are sorted before comparison, so the order
 * RelatedCellsOf returns does not matter. plainPage gives a page in which every cell has the same
 * tag, so only the cell a row changes differs.
 */
#include "common/CellStates.h"

#include <QtTest>
#include <algorithm>

namespace {

// Inclusive on both ends; from greater than to yields an empty list.
QList<int> range(int from, int to) {
    QList<int> cells;
    for (int cell = from; cell <= to; ++cell)
        cells << cell;
    return cells;
}

// Both sides are sorted so only membership and multiplicity are compared.
QList<int> sorted(const std::vector<int>& cells) {
    QList<int> list(cells.begin(), cells.end());
    std::sort(list.begin(), list.end());
    return list;
}

QList<int> sorted(QList<int> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Keeps cells whose remainder mod 5 is not 4: 40..59 gives 16 cells.
QList<int> changeKeys(int from, int to) {
    QList<int> cells;
    for (int cell = from; cell <= to; ++cell)
        if (cell % 5 != 4)
            cells << cell;
    return cells;
}

// Keeps cells whose remainder mod 5 is 4: 40..59 gives 44, 49, 54, 59.
QList<int> blockMasters(int from, int to) {
    QList<int> cells;
    for (int cell = from; cell <= to; ++cell)
        if (cell % 5 == 4)
            cells << cell;
    return cells;
}

// Renders a hierarchy row as the data rows write it: the cell number, "All", or "N/A".
// NotApplicable falls through to the final "N/A".
QString describe(const HierarchyRow& row) {
    switch (row.kind) {
    case HierarchyRow::Kind::Cell:
        return QString::number(row.cell);
    case HierarchyRow::Kind::AllForThisPage:
        return QStringLiteral("All");
    case HierarchyRow::Kind::NotApplicable:
        break;
    }
    return QStringLiteral("N/A");
}

// A 5-pin page in which every cell holds the key 11111 without a key ID.
PageCells plainPage() {
    // Each tag is five cuts followed by a blank mark position.
    PageCells page;
    for (int i = 0; i < CellCount; ++i)
        page[i].tag = QStringLiteral("11111 ");
    return page;
}

} // namespace

// Lets HierarchyLabel be a QTest data column.
Q_DECLARE_METATYPE(HierarchyLabel)

class TestCellStates : public QObject {
    Q_OBJECT

private slots:
    void relatedCells_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("subKeys");
        QTest::addColumn<QList<int>>("mastersAbove");
        QTest::addColumn<QList<int>>("subMasters");
        // Cells 104..108 sit above every page cell, so they are masters above every change key
        // listed here.
        const QList<int> levels = range(104, 108);
        // A change key has no sub keys and no sub-masters; 21 has 24, 81, 84 and 101 above it,
        // plus the levels.
        QTest::newRow("change key 21") << 21 << QList<int>{} << QList<int>{24, 81, 84, 101} + levels << QList<int>{};
        QTest::newRow("change key 0") << 0 << QList<int>{} << QList<int>{4, 80, 84, 100} + levels << QList<int>{};
        QTest::newRow("change key 78") << 78 << QList<int>{} << QList<int>{79, 98, 99, 103} + levels << QList<int>{};
        QTest::newRow("block master 64") << 64 << range(60, 63) << QList<int>{84, 103} + levels << QList<int>{};
        QTest::newRow("line master 85") << 85 << QList<int>{5, 25, 45, 65} << QList<int>{89} + levels << QList<int>{};
        QTest::newRow("line master 98") << 98 << QList<int>{18, 38, 58, 78} << QList<int>{99} + levels << QList<int>{};
        // Area master 84 covers four groups of four change keys; its sub-masters are those groups'
        // masters 4, 24, 44, 64 and cells 80..83.
        QTest::newRow("area master 84") << 84 << range(0, 3) + range(20, 23) + range(40, 43) + range(60, 63) << levels
                                        << QList<int>{4, 24, 44, 64} + range(80, 83);
        // Column master 102 covers cells 40..59: 16 change keys and the four masters at 44, 49, 54
        // and 59.
        QTest::newRow("column master 102") << 102 << changeKeys(40, 59) << levels << blockMasters(40, 59);
        QTest::newRow("group master 106")
            << 106 << changeKeys(0, 79) << QList<int>{107, 108} << blockMasters(0, 79) + range(80, 105);
        QTest::newRow("page master 104") << 104 << changeKeys(0, 79) << range(105, 108)
                                         << blockMasters(0, 79) + range(80, 103);
        QTest::newRow("grand master 108")
            << 108 << changeKeys(0, 79) << QList<int>{} << blockMasters(0, 79) + range(80, 107);
    }
    void relatedCells() {
        QFETCH(int, selected);
        QFETCH(QList<int>, subKeys);
        QFETCH(QList<int>, mastersAbove);
        QFETCH(QList<int>, subMasters);

        const RelatedCells related = RelatedCellsOf(selected);
        QCOMPARE(sorted(related.subKeys), sorted(subKeys));
        QCOMPARE(sorted(related.mastersAbove), sorted(mastersAbove));
        QCOMPARE(sorted(related.subMasters), sorted(subMasters));
    }

    // Whatever is selected, no cell is related twice and the selected cell keeps state 1.
    void everySelectionGivesPlainBaseStates() {
        // Checks every possible selection: the selected cell gets SelectedState, every cell stays
        // between UnrelatedState and SubMasterState, and no other cell gets SelectedState.
        for (int selected = 0; selected < CellCount; ++selected) {
            const std::array<int, CellCount> states = BaseStates(selected);
            QCOMPARE(states[static_cast<size_t>(selected)], SelectedState);
            for (int cell = 0; cell < CellCount; ++cell) {
                const int state = states[static_cast<size_t>(cell)];
                QVERIFY2(state >= UnrelatedState && state <= SubMasterState,
                         qPrintable(QStringLiteral("select %1, cell %2: %3").arg(selected).arg(cell).arg(state)));
                if (cell != selected)
                    QVERIFY(state != SelectedState);
            }
        }
    }

    void hierarchyRows_data() {
        QTest::addColumn<int>("selected");
        // The four entries are the block, line, area and column rows, in that order.
        QTest::addColumn<QStringList>("rows"); // block, line, area, column
        QTest::addColumn<HierarchyLabel>("highlighted");
        QTest::newRow("change key 21") << 21 << QStringList{"24", "81", "84", "101"} << HierarchyLabel::None;
        QTest::newRow("change key 57") << 57 << QStringList{"59", "97", "99", "102"} << HierarchyLabel::None;
        // A selected master shows itself in its own row and N/A where it has no master of that
        // kind.
        QTest::newRow("block master 64") << 64 << QStringList{"64", "N/A", "84", "103"} << HierarchyLabel::Block;
        QTest::newRow("line master 85") << 85 << QStringList{"N/A", "85", "89", "N/A"} << HierarchyLabel::Line;
        QTest::newRow("area master 84") << 84 << QStringList{"N/A", "N/A", "84", "N/A"} << HierarchyLabel::Area;
        QTest::newRow("column master 102") << 102 << QStringList{"N/A", "N/A", "N/A", "102"} << HierarchyLabel::Column;
        // A level shows "All" in all four rows.
        QTest::newRow("page master") << 104 << QStringList{"All", "All", "All", "All"} << HierarchyLabel::Page;
        QTest::newRow("group master") << 106 << QStringList{"All", "All", "All", "All"} << HierarchyLabel::Group;
        QTest::newRow("grand master") << 108 << QStringList{"All", "All", "All", "All"} << HierarchyLabel::Grand;
    }
    void hierarchyRows() {
        QFETCH(int, selected);
        QFETCH(QStringList, rows);
        QFETCH(HierarchyLabel, highlighted);

        const Hierarchy h = HierarchyOf(selected);
        QCOMPARE((QStringList{describe(h.block), describe(h.line), describe(h.area), describe(h.column)}), rows);
        QCOMPARE(h.highlighted, highlighted);
    }

    // A cell row takes its texts from that page cell, label padding included; an N/A row gives
    // "N/A" for both, and an All row gives "All for this Page" with an "N/A" description.
    void hierarchyTexts() {
        PageCells page = plainPage();
        page[84].label = QStringLiteral("AREA1               ");
        page[84].description = QStringLiteral("East wing");
        const Hierarchy block = HierarchyOf(64);

        const HierarchyTexts area = TextsOfRow(block.area, page);
        QCOMPARE(area.id, QStringLiteral("AREA1               "));
        QCOMPARE(area.description, QStringLiteral("East wing"));
        const HierarchyTexts line = TextsOfRow(block.line, page);
        QCOMPARE(line.id, QStringLiteral("N/A"));
        QCOMPARE(line.description, QStringLiteral("N/A"));
        const HierarchyTexts level = TextsOfRow(HierarchyOf(106).column, page);
        QCOMPARE(level.id, QStringLiteral("All for this Page"));
        QCOMPARE(level.description, QStringLiteral("N/A"));
    }

    // One cell of an otherwise plain 5-pin page (safety factor 2) is given a cut string and a key ID.
    void stateCodes_data() {
        // In these rows the last digit follows the relation (0 unrelated, 1 selected, 2 sub key, 3
        // pre-master, 4 sub-master); a key ID adds 10 and a '*' mark or a level beyond the safety
        // factor adds 20, once; an empty tag gives 15.
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("code");
        QTest::newRow("unrelated") << 21 << 0 << "11111 "
                                   << "" << 0;
        QTest::newRow("selected") << 21 << 21 << "11111 "
                                  << "" << 1;
        QTest::newRow("selected with key ID") << 21 << 21 << "11111 "
                                              << "AB12" << 11;
        QTest::newRow("sub key, * mark") << 64 << 60 << "11111*"
                                         << "" << 22;
        QTest::newRow("sub-master with key ID") << 84 << 4 << "11111 "
                                                << "X" << 14;
        QTest::newRow("pre-master with key ID and * mark") << 21 << 24 << "11111*"
                                                           << "BM" << 33;
        // A key ID that begins with a blank counts as no key ID, so the code stays 3.
        QTest::newRow("key ID beginning with a blank") << 21 << 24 << "11111 "
                                                       << " BM" << 3;
        QTest::newRow("empty selected cell") << 21 << 21 << "0000000 "
                                             << "" << 15;
        QTest::newRow("empty pre-master with key ID") << 21 << 24 << "0000000 "
                                                      << "BM" << 15;
        // A level is flagged when neighbouring cuts differ by more than 2: 1 next to 9 is flagged,
        // 1 next to 3 is not, and 99999 has no such pair.
        QTest::newRow("level beyond the safety factor") << 21 << 104 << "19191 "
                                                        << "" << 23;
        QTest::newRow("level at the safety factor") << 21 << 104 << "13131 "
                                                    << "" << 3;
        QTest::newRow("level, only the last pair beyond") << 21 << 104 << "11119 "
                                                          << "" << 23;
        QTest::newRow("level, only the first pair beyond") << 21 << 104 << "91111 "
                                                           << "" << 23;
        QTest::newRow("level, only the last pair at the factor") << 21 << 104 << "11113 "
                                                                 << "" << 3;
        QTest::newRow("level, * and beyond: flag once") << 21 << 105 << "19191*"
                                                        << "BASE" << 33;
        // Both a '*' and a cut beyond the factor still add 20 only once: sub-master 4 plus 20
        // gives 24.
        QTest::newRow("level as sub-master, both reasons") << 108 << 104 << "19191*"
                                                           << "" << 24;
        QTest::newRow("selected level beyond") << 104 << 104 << "19191 "
                                               << "PM" << 31;
        QTest::newRow("the mark is no cut") << 21 << 104 << "99999 "
                                            << "" << 3;
        // Cell 24 is not a level, so its cuts are not compared and it stays 3.
        QTest::newRow("steps below the levels are not tested") << 21 << 24 << "19191 "
                                                               << "" << 3;
    }
    void stateCodes() {
        QFETCH(int, selected);
        QFETCH(int, cell);
        QFETCH(QString, tag);
        QFETCH(QString, label);
        QFETCH(int, code);

        PageCells page = plainPage();
        page[cell].tag = tag;
        // Labels are padded to 20 characters, as the page stores them.
        page[cell].label = label.leftJustified(20);
        // The page has 5 pins and safety factor 2.
        const std::array<int, CellCount> states = ComputeCellStates(selected, page, 5, 2);
        QCOMPARE(states[static_cast<size_t>(cell)], code);
        // Every code produced here must have an icon.
        QVERIFY(!IconNameOfState(code).isEmpty());
    }

    // Selecting change key 21: its four masters and the levels above are pre-masters, everything else unrelated,
    // and an empty cell shows as empty whatever its relation.
    void wholePageAfterSelectingAChangeKey() {
        PageCells page = plainPage();
        // Cell 81 is one of 21's masters, yet it must show the empty state, so emptiness overrides
        // the relation.
        page[3].tag = EmptyCellTag;
        page[81].tag = EmptyCellTag;
        const std::array<int, CellCount> states = ComputeCellStates(21, page, 5, 2);
        const QList<int> preMasters{24, 84, 101, 104, 105, 106, 107, 108};
        for (int cell = 0; cell < CellCount; ++cell) {
            int expected = UnrelatedState;
            if (cell == 21)
                expected = SelectedState;
            else if (cell == 3 || cell == 81)
                expected = EmptyCellState;
            else if (preMasters.contains(cell))
                expected = PreMasterState;
            QCOMPARE(states[static_cast<size_t>(cell)], expected);
        }
    }

    void safetyWarning_data() {
        // Checks for a '*' at index pins of the tag; a key ID counts as missing when it is empty
        // or begins with two blanks, as in the rows below.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("pins");
        QTest::addColumn<QString>("keyID");
        QTest::addColumn<bool>("warns");
        QTest::newRow("* mark, no key ID") << "12345*" << 5 << "" << true;
        QTest::newRow("* mark, two blanks") << "12345*" << 5 << "  " << true;
        QTest::newRow("* mark, key ID after two blanks") << "12345*" << 5 << "  AB" << true;
        QTest::newRow("* mark, key ID after one blank") << "12345*" << 5 << " AB" << false;
        QTest::newRow("* mark, key ID") << "12345*" << 5 << "AB" << false;
        QTest::newRow("blank mark") << "12345 " << 5 << "" << false;
        // With 5 pins the mark position holds '5', so a '*' elsewhere gives no warning.
        QTest::newRow("* where no mark is") << "1234*5" << 5 << "" << false;
        QTest::newRow("4 pins, * mark") << "1234*" << 4 << "" << true;
        // A tag with no character at index pins gives no warning.
        QTest::newRow("tag shorter than its mark") << "1234" << 4 << "" << false;
    }
    void safetyWarning() {
        QFETCH(QString, tag);
        QFETCH(int, pins);
        QFETCH(QString, keyID);
        QFETCH(bool, warns);
        QCOMPARE(NeedsSafetyWarning(tag, pins, keyID), warns);
    }

    void iconNames() {
        QSet<QString> names;
        // Codes -1..40 are scanned; only 0..4, 10..15, 20..24 and 30..34 have icons, and these 21
        // names must all differ.
        for (int code = -1; code <= 40; ++code) {
            const bool valid = (code >= 0 && code <= 4) || (code >= 10 && code <= 15) || (code >= 20 && code <= 24) ||
                               (code >= 30 && code <= 34);
            const QString name = IconNameOfState(code);
            QCOMPARE(!name.isEmpty(), valid);
            if (valid)
                names.insert(name);
        }
        QCOMPARE(names.size(), 21);
        QCOMPARE(IconNameOfState(33), QStringLiteral("NRUsedPreKey"));
        QCOMPARE(IconNameOfState(15), QStringLiteral("BlankKey"));
        QCOMPARE(IconNameOfState(10), QStringLiteral("UsedInactiveKey"));
    }
};

// Runs every private slot without a GUI application; the moc include supplies the Q_OBJECT code.
QTEST_GUILESS_MAIN(TestCellStates)
#include "tst_cellstates.moc"
