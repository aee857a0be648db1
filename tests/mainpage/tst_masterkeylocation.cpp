/*
 * Checks LocateMasterKey, which takes the pattern rows, a found key's cuts, its cell, the pin
 * count and the system's master cuts, and returns whether any page holds that key plus the lowest
 * and highest such page. range prints that span or "none". Small hand-made row sets cover the
 * level cells 105 to 108, the top level for four to seven pins, and cells above the top level.
 * messages checks the text shown for a found and an unfound span. A full seven-pin system is then
 * created in a supplied database, and its answers are cross-checked against LevelKeys computed
 * from each page's cell-0 key.
 */
#include "common/PageCellModel.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SuppliedFiles.h"
#include "mainpage/MasterKeyLocation.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QtTest>

namespace {

// Only page, cell and cuts matter to the location; the other fields keep their defaults.
PatternRow row(int page, int position, const QString& cuts) {
    PatternRow r;
    r.page = page;
    r.position = position;
    r.cuts = cuts;
    return r;
}

// Prints "lowest-highest" for a found span, for example "3-120", so one string comparison checks
// found, lowest and highest together.
QString range(const MasterKeyPages& pages) {
    return pages.found ? QString("%1-%2").arg(pages.lowest).arg(pages.highest) : QString("none");
}

} // namespace

class TestMasterKeyLocation : public QObject {
    Q_OBJECT

private slots:
    // Seven pins, master key 2461357: page keys share their first four cuts per page.
    void levels_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("pages");
        // Pages 3 and 7 begin 135, page 5 begins 137, page 9 begins 155, page 120 begins 135 too.
        QTest::newRow("base master: first three cuts") << 105 << "1351357"
                                                       << "3-120";
        // Only page 5 begins 137, so the span is a single page: 5-5.
        QTest::newRow("base master of one page") << 105 << "1371357"
                                                 << "5-5";
        // Cell 106 compares the first two cuts "13": pages 3, 5, 7 and 120 begin 13 and page 9
        // does not, giving 3-120.
        QTest::newRow("group master: first two cuts") << 106 << "1361357"
                                                      << "3-120";
        // Cell 107 compares the first cut "1", which pages 3 through 120 share; page 1 begins 2,
        // so the span still starts at 3.
        QTest::newRow("system master: first cut") << 107 << "1461357"
                                                  << "3-120";
        // Cell 108 is 101 + 7 pins, the top level, so every page from 1 to 120 counts whatever its
        // cuts.
        QTest::newRow("grand master is the top level: every page") << 108 << "2461357"
                                                                   << "1-120";
        // No page begins 999, so nothing is found.
        QTest::newRow("no page holds it") << 105 << "9991357"
                                          << "none";
    }
    void levels() {
        QFETCH(int, position);
        QFETCH(QString, found);
        QFETCH(QString, pages);
        const std::vector<PatternRow> rows{row(3, 0, "1350246 "), row(7, 12, "1352246 "),  row(5, 0, "1370246 "),
                                           row(9, 0, "1550246*"), row(120, 0, "1354466 "), row(1, 108, "2461357 ")};
        // Seven pins with master 2461357; the page 1 row at cell 108 holds that master.
        QCOMPARE(range(LocateMasterKey(rows, found, position, 7, "2461357")), pages);
    }

    // The top level (cell 101 + pins) stands on every page, for every pin count.
    void topLevelOnEveryPage_data() {
        QTest::addColumn<int>("pins");
        QTest::newRow("4 pins") << 4;
        QTest::newRow("5 pins") << 5;
        QTest::newRow("6 pins") << 6;
        QTest::newRow("7 pins") << 7;
    }
    void topLevelOnEveryPage() {
        QFETCH(int, pins);
        const QString master = QString("2461357").left(pins);
        // The page keys share nothing with the master, so the span 1-140 can only come from the
        // cell being the top level.
        const std::vector<PatternRow> rows{row(1, 101 + pins, master + " "), row(2, 0, QString("1111111").left(pins)),
                                           row(140, 3, QString("3333333").left(pins))};
        QCOMPARE(range(LocateMasterKey(rows, master, 101 + pins, pins, master)), QString("1-140"));
    }

    // A cell above the top level has no level key (cell 107 of a 5-pin system): the pages with exactly those cuts.
    void aboveTheTopLevel() {
        // With five pins the top level is cell 106, so cell 107 matches exact cuts: pages 2 and 4
        // hold 24613, page 6 does not.
        const std::vector<PatternRow> rows{row(2, 107, "24613 "), row(4, 0, "24613 "), row(6, 0, "24611 ")};
        QCOMPARE(range(LocateMasterKey(rows, "24613", 107, 5, "24613")), QString("2-4"));
        // With four pins cell 106 is above the top level as well, and no row holds 9999.
        QCOMPARE(range(LocateMasterKey(rows, "9999", 106, 4, "2461")), QString("none"));
    }

    // The found span's numbers go into the message; an empty MasterKeyPages gives the no-page
    // text.
    void messages() {
        MasterKeyPages pages;
        pages.found = true;
        pages.lowest = 101;
        pages.highest = 256;
        QCOMPARE(MasterKeyMessage(pages), QString("This key is a Master Key and can be found on Pages 101 to 256"));
        QCOMPARE(MasterKeyMessage(MasterKeyPages{}),
                 QString("This key is a Master Key, but no page of this system holds it."));
        QCOMPARE(MasterKeyMessageTitle, QString("Master Key"));
    }

    // A full 7-pin system as Create writes it: the grand master on every page, a system master on the pages whose
    // level key of cell 107 it is.
    void fullSevenPinSystem() {
        SuppliedFiles files;
        QVERIFY2(files.ok(), qPrintable(files.error()));
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        const QString master = "1357913";
        // Creates the standard seven-pin system with master 1357913 in the supplied database and
        // reads its rows back in serial order.
        const CreateOutcome created = CreateKeySystem(*db, StandardSystem("7", master));
        QVERIFY2(created.created, qPrintable(created.message));
        Recordset rs;
        QVERIFY(rs.open(*db, "Patterns", "SystemNumber = ?", {created.systemID}, "Serial"));
        const std::vector<PatternRow> rows = ReadPatternRows(rs);

        // Collects each page's cell-0 key and the highest page number; Create is expected to write
        // 256 pages.
        std::map<int, QString> pageKeys;
        int lastPage = 0;
        for (const PatternRow& r : rows) {
            if (r.position == 0)
                pageKeys[r.page] = r.cuts;
            lastPage = std::max(lastPage, r.page);
        }
        QCOMPARE(lastPage, 256);

        // Returns the first row at the given cell in serial order, or an empty row when none is
        // there.
        const auto rowAt = [&](int position) {
            for (const PatternRow& r : rows) {
                if (r.position == position)
                    return r;
            }
            return PatternRow{};
        };
        // The grand master at cell 108 is the top level for seven pins and so lies on every page,
        // 1 to 256.
        QCOMPARE(range(LocateMasterKey(rows, rowAt(108).cuts.left(7), 108, 7, master)), QString("1-256"));

        for (int position : {105, 106, 107}) {
            const PatternRow found = rowAt(position);
            int lowest = 0;
            int highest = 0;
            for (const auto& [page, key] : pageKeys) {
                // LevelKeys is indexed by cell minus 104, so 105, 106 and 107 read entries 1, 2
                // and 3; a page counts when its level key's first seven cuts equal the found
                // cell's cuts.
                if (LevelKeys(key, master, 7)[size_t(position - 104)].left(7) != found.cuts.left(7))
                    continue;
                // A lowest of 0 means no page has matched yet; the first match sets it.
                lowest = lowest == 0 ? page : std::min(lowest, page);
                highest = std::max(highest, page);
            }
            // At least one page must match, so the expected span compared below is never empty.
            QVERIFY(lowest >= 1);
            QCOMPARE(range(LocateMasterKey(rows, found.cuts.left(7), position, 7, master)),
                     QString("%1-%2").arg(lowest).arg(highest));
        }
    }
};

QTEST_GUILESS_MAIN(TestMasterKeyLocation)
#include "tst_masterkeylocation.moc"
