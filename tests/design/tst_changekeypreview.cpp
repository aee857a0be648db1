/*
 * Checks the change-key preview: Run turns the six text fields into per-page tallies of usable
 * keys, list lines, a total line and messages, while Enumerate walks a ChangeKeyLayout built by
 * FromFields and hands each cell, with its page, row, cuts and counted flag, to a callback. Most
 * rows use depths 0..9 at increment 2, that is 0 2 4 6 8, with a master cut taking one, so four
 * non-master cuts remain at each position. Pages come from every position but the last three, so a
 * page holds 4^3 = 64 keys and 4 pins give 4 pages.
 */
#include "common/PageCellModel.h"
#include "design/ChangeKeyPreview.h"

#include <QMap>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <numeric>

// Every value stays text, so rows can test how entries such as 1.5 or 4.4 are read.
static ChangeKeyPreviewFields Fields(const QString& minimum, const QString& maximum, const QString& increment,
                                     const QString& pins, const QString& safety, const QString& master) {
    return ChangeKeyPreviewFields{minimum, maximum, increment, pins, safety, master};
}

// Tally list for pages that all hold the same count.
static QVector<int> Repeated(int value, int times) {
    return QVector<int>(times, value);
}

class TestChangeKeyPreview : public QObject {
    Q_OBJECT

private slots:
    void countsPagesAndUsableKeys_data();
    void countsPagesAndUsableKeys();
    void writesListAndTotalLines();
    void reportsMessages_data();
    void reportsMessages();
    void placesCombinationsInCells_data();
    void placesCombinationsInCells();
    void fillsEveryCellOfAPageOnce();
    void staysWithinTheTallyBeyondThreeHundredPages_data();
    void staysWithinTheTallyBeyondThreeHundredPages();
};

void TestChangeKeyPreview::countsPagesAndUsableKeys_data() {
    QTest::addColumn<ChangeKeyPreviewFields>("fields");
    QTest::addColumn<QVector<int>>("tallies");
    QTest::addColumn<int>("total");

    // From 4 to 7 pins there are 4^(pins - 3) pages of 64, so totals run 256, 1024, 4096 and
    // 16384.
    QTest::newRow("4 pins, four non-master cuts") << Fields("0", "9", "2", "4", "9", "2468") << Repeated(64, 4) << 256;
    QTest::newRow("5 pins") << Fields("0", "9", "2", "5", "9", "13579") << Repeated(64, 16) << 1024;
    QTest::newRow("6 pins") << Fields("0", "9", "2", "6", "9", "135791") << Repeated(64, 64) << 4096;
    QTest::newRow("7 pins") << Fields("0", "9", "2", "7", "9", "1357913") << Repeated(64, 256) << 16384;
    // With safety factor 2 the pages hold uneven counts, several of them 0, summing to 74.
    QTest::newRow("safety factor 2 leaves keys out")
        << Fields("0", "9", "2", "5", "2", "24682") << QVector<int>{8, 15, 0, 0, 0, 15, 10, 0, 0, 0, 10, 3, 0, 0, 10, 3}
        << 74;
    // Depths 0 3 6 9 less the master 0 leave three cuts: pages of 3^3 = 27, 3 pages, 81 keys.
    QTest::newRow("increment 3, three non-master cuts")
        << Fields("0", "9", "3", "4", "9", "0000") << Repeated(27, 3) << 81;
    // 1.5 behaves as 2, giving the first row's 256 again.
    QTest::newRow("increment 1.5 reads 2") << Fields("0", "9", "1.5", "4", "9", "2468") << Repeated(64, 4) << 256;
    // 1.4 behaves as 1: ten depths less the master leave nine cuts, so 9 pages of 9^3 = 729 and
    // 6561 keys, and the single-increment variance stop does not apply.
    QTest::newRow("increment 1.4 reads 1 without the variance limit")
        << Fields("0", "9", "1.4", "4", "9", "2468") << Repeated(729, 9) << 6561;
    // Depths 0..4 are five, within the variance limit; master 2 leaves four cuts, so 256 again.
    QTest::newRow("single increment, master cuts in range")
        << Fields("0", "4", "1", "4", "9", "2222") << Repeated(64, 4) << 256;
    // A master cut the enumeration never reaches gives its position a fifth non-master cut; at a row position the
    // fifth cut takes counter 0 again, and its keys still count.
    QTest::newRow("single increment, master cuts outside the range")
        << Fields("0", "4", "1", "4", "9", "9999") << Repeated(125, 5) << 625;
    QTest::newRow("fractional pins text reads its whole number")
        << Fields("0", "9", "2", "4.4", "9", "2468") << Repeated(64, 4) << 256;
    // Below 4 or above 7 pins Run lists no pages and totals 0 without stopping.
    QTest::newRow("8 pins enumerate nothing") << Fields("0", "9", "2", "8", "9", "12345678") << QVector<int>{} << 0;
    QTest::newRow("3 pins enumerate nothing") << Fields("0", "9", "2", "3", "9", "123") << QVector<int>{} << 0;
}

// Each page must also produce one list line, and the total line must carry the sum.
void TestChangeKeyPreview::countsPagesAndUsableKeys() {
    QFETCH(ChangeKeyPreviewFields, fields);
    QFETCH(QVector<int>, tallies);
    QFETCH(int, total);

    const ChangeKeyPreviewResult result = ChangeKeyPreview::Run(fields);
    QVERIFY(!result.stopped);
    QCOMPARE(result.pageTallies, tallies);
    QCOMPARE(result.pageCount, tallies.size());
    QCOMPARE(result.listLines.size(), tallies.size());
    QCOMPARE(result.total, total);
    QCOMPARE(result.totalLine, QStringLiteral("Total Usable Change Keys = %1").arg(total));
}

void TestChangeKeyPreview::writesListAndTotalLines() {
    const ChangeKeyPreviewResult seven = ChangeKeyPreview::Run(Fields("0", "9", "2", "7", "9", "1357913"));
    // The page number is padded so the equals sign keeps one column for one- to three-digit pages.
    QCOMPARE(seven.listLines.value(0), QStringLiteral("Page 1    = 64"));
    QCOMPARE(seven.listLines.value(9), QStringLiteral("Page 10   = 64"));
    QCOMPARE(seven.listLines.value(99), QStringLiteral("Page 100  = 64"));
    QCOMPARE(seven.listLines.value(255), QStringLiteral("Page 256  = 64"));
    QCOMPARE(seven.totalLine, QStringLiteral("Total Usable Change Keys = 16384"));

    const ChangeKeyPreviewResult narrow = ChangeKeyPreview::Run(Fields("0", "9", "2", "5", "2", "24682"));
    // A page with no usable keys still gets its line.
    QCOMPARE(narrow.listLines.value(2), QStringLiteral("Page 3    = 0"));
    QCOMPARE(narrow.listLines.value(15), QStringLiteral("Page 16   = 3"));

    // With nothing enumerated the list is empty, yet the total line is still written with 0.
    const ChangeKeyPreviewResult none = ChangeKeyPreview::Run(Fields("0", "9", "2", "8", "9", "12345678"));
    QVERIFY(none.listLines.isEmpty());
    QCOMPARE(none.totalLine, QStringLiteral("Total Usable Change Keys = 0"));
}

void TestChangeKeyPreview::reportsMessages_data() {
    QTest::addColumn<ChangeKeyPreviewFields>("fields");
    QTest::addColumn<QString>("text"); // empty: no message
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focusField");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("total");

    // Run stops with this message when the increment counts as 1 and the range spans more than
    // five depths: 0..5 is six, 1..9 is nine.
    const QString variance =
        QStringLiteral("Keyloom II is limited to a pin variance of 5 when creating a Single Increment System");
    QTest::newRow("single increment over five depths")
        << Fields("0", "5", "1", "4", "9", "2222") << variance << "Pin Variance Error"
        << "txtMinimumPin" << true << 0;
    // 1.0 counts as 1 for this check, while 1.4 does not even though it enumerates with step 1.
    QTest::newRow("increment 1.0 is a single increment")
        << Fields("1", "9", "1.0", "4", "9", "2222") << variance << "Pin Variance Error"
        << "txtMinimumPin" << true << 0;
    QTest::newRow("single increment over five depths passes")
        << Fields("0", "4", "1", "4", "9", "2222") << QString() << QString() << QString() << false << 256;
    QTest::newRow("increment 1.4 is not single")
        << Fields("0", "9", "1.4", "4", "9", "2468") << QString() << QString() << QString() << false << 6561;
    // The missing cuts read as 0: master 2 4 6 8 0 0 still leaves four non-master cuts at every position.
    QTest::newRow("short master") << Fields("0", "9", "2", "6", "9", "2468") << "You need 6 Cuts for Master Key"
                                  << QString() << "txtMasterKey" << false << 4096;
    // A master longer than the pin count only warns; the extra cut leaves the 4-pin total at 256.
    QTest::newRow("long master") << Fields("0", "9", "2", "4", "9", "24681") << "You need 4 Cuts for Master Key"
                                 << QString() << "txtMasterKey" << false << 256;
    // The message quotes the pins text 5.5, yet the total 4096 = 4^6 shows six pins are
    // enumerated.
    QTest::newRow("the message names the pins text")
        << Fields("0", "9", "2", "5.5", "9", "246824") << "You need 5.5 Cuts for Master Key" << QString()
        << "txtMasterKey" << false << 4096;
    // With master 2 0 0 8 the zeros are depths too, so every position keeps four non-master cuts
    // and 256 keys.
    QTest::newRow("non-digits read as cut 0")
        << Fields("0", "9", "2", "4", "9", "2 x8") << QString() << QString() << QString() << false << 256;
}

void TestChangeKeyPreview::reportsMessages() {
    QFETCH(ChangeKeyPreviewFields, fields);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, focusField);
    QFETCH(bool, stopped);
    QFETCH(int, total);

    const ChangeKeyPreviewResult result = ChangeKeyPreview::Run(fields);
    if (text.isEmpty()) {
        QVERIFY(result.messages.isEmpty());
    } else {
        QCOMPARE(result.messages.size(), 1);
        QCOMPARE(result.messages[0].text, text);
        QCOMPARE(result.messages[0].title, title);
        QCOMPARE(result.messages[0].focusField, focusField);
    }
    QCOMPARE(result.stopped, stopped);
    // A stopped run writes neither list nor total line, so only rows that run on compare totals.
    if (stopped) {
        QVERIFY(result.listLines.isEmpty());
        QVERIFY(result.totalLine.isEmpty());
    } else {
        QCOMPARE(result.total, total);
    }
}

// Page 1 of the 4-pin system 0..9, increment 2, master 2 4 6 8: the combinations whose first cut is 0.
static QMap<QString, int> PageOneRows() {
    // Keyed by the first four cut characters; a combination given no cell is absent, which the
    // test reads as -1.
    QMap<QString, int> rows;
    const ChangeKeyLayout layout = ChangeKeyLayout::FromFields(Fields("0", "9", "2", "4", "9", "2468"));
    ChangeKeyPreview::Enumerate(layout, [&rows](const ChangeKeyCell& cell) {
        if (cell.page == 1) {
            rows.insert(cell.CutString().left(4), cell.row);
        }
    });
    return rows;
}

void TestChangeKeyPreview::placesCombinationsInCells_data() {
    QTest::addColumn<QString>("cuts");
    QTest::addColumn<int>("row"); // -1: skipped

    // Page 1 has 104 rows: A (second cut) steps by 20 and B (third) by 5 over rows 0..79, each
    // group of five ending with C at the master; A at the master takes 80..99, and B with C at the
    // master takes 100..103, one per A.
    QTest::newRow("change key") << "0000" << 0;
    QTest::newRow("block master, C at the master") << "0008" << 4;
    QTest::newRow("line master, A at the master") << "0400" << 80;
    QTest::newRow("area master, A and C") << "0408" << 84;
    QTest::newRow("column master, B and C") << "0068" << 100;
    QTest::newRow("next A") << "0200" << 20;
    QTest::newRow("next B") << "0020" << 5;
    // 8 8 6 is the fourth non-master cut of A, B and C: 3 × 20 + 3 × 5 + 3 = 78.
    QTest::newRow("last change key") << "0886" << 78;
    QTest::newRow("last column master") << "0868" << 103;
    // Among these rows B at the master gets a cell only with C at the master and A not; B alone,
    // or with A, has none.
    QTest::newRow("B alone at the master") << "0060" << -1;
    QTest::newRow("A and B at the master") << "0460" << -1;
    QTest::newRow("A, B and C at the master") << "0468" << -1;
}

void TestChangeKeyPreview::placesCombinationsInCells() {
    QFETCH(QString, cuts);
    QFETCH(int, row);
    QCOMPARE(PageOneRows().value(cuts, -1), row);
}

void TestChangeKeyPreview::fillsEveryCellOfAPageOnce() {
    const ChangeKeyLayout layout = ChangeKeyLayout::FromFields(Fields("0", "9", "2", "4", "9", "2468"));
    QMap<int, QVector<int>> rowsOfPage;
    QMap<int, QSet<QString>> firstCutsOfPage;
    QVector<int> pagesInOrder;
    int counted = 0;
    int countedOnMasterSlots = 0;
    // Enumerate returns the page count and calls back once per cell, page after page in order.
    const int pages = ChangeKeyPreview::Enumerate(layout, [&](const ChangeKeyCell& cell) {
        rowsOfPage[cell.page].append(cell.row);
        firstCutsOfPage[cell.page].insert(cell.CutString().left(1));
        if (pagesInOrder.isEmpty() || pagesInOrder.last() != cell.page) {
            pagesInOrder.append(cell.page);
        }
        counted += cell.counted ? 1 : 0;
        // No counted cell may sit on a row CheckMaster reports, so master slots hold no usable
        // keys.
        countedOnMasterSlots += (cell.counted && CheckMaster(cell.row)) ? 1 : 0;
    });
    QCOMPARE(pages, 4);
    QCOMPARE(pagesInOrder, (QVector<int>{1, 2, 3, 4}));
    // The first position's cuts 0, 4, 6 and 8 make the pages; the master's 2 makes none.
    QCOMPARE(firstCutsOfPage.value(1), QSet<QString>{"0"});
    QCOMPARE(firstCutsOfPage.value(2), QSet<QString>{"4"});
    QCOMPARE(firstCutsOfPage.value(3), QSet<QString>{"6"});
    QCOMPARE(firstCutsOfPage.value(4), QSet<QString>{"8"});
    // Rows 0..103; each page's rows, sorted, must equal this list, so every row is filled exactly
    // once.
    QVector<int> everyRow(104);
    std::iota(everyRow.begin(), everyRow.end(), 0);
    for (auto it = rowsOfPage.begin(); it != rowsOfPage.end(); ++it) {
        QVector<int> rows = it.value();
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, everyRow);
    }
    // 4^4 = 256 counted cells among the 4 × 104 = 416 visited.
    QCOMPARE(counted, 256);
    QCOMPARE(countedOnMasterSlots, 0);
}

void TestChangeKeyPreview::staysWithinTheTallyBeyondThreeHundredPages_data() {
    QTest::addColumn<ChangeKeyPreviewFields>("fields");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("lastLine");

    // Five non-master cuts at the first position: 5 x 4 x 4 x 4 pages.
    QTest::newRow("master cut outside the range")
        << Fields("0", "4", "1", "7", "9", "9222222") << 320 << "Page 300  = 64";
    // Nine non-master cuts at every position: 9^4 pages and 10^7 combinations if all were enumerated.
    QTest::newRow("increment 1.4 over all depths")
        << Fields("0", "9", "1.4", "7", "9", "1357913") << 6561 << "Page 300  = 729";
}

void TestChangeKeyPreview::staysWithinTheTallyBeyondThreeHundredPages() {
    QFETCH(ChangeKeyPreviewFields, fields);
    QFETCH(int, pageCount);
    QFETCH(QString, lastLine);

    const ChangeKeyPreviewResult result = ChangeKeyPreview::Run(fields);
    QCOMPARE(result.pageCount, pageCount);
    // MaxPages is 300; Run keeps the real page count but lists and tallies only the first 300.
    QVERIFY(result.tooManyPages());
    QCOMPARE(result.listLines.size(), ChangeKeyPreview::MaxPages);
    QCOMPARE(result.pageTallies.size(), ChangeKeyPreview::MaxPages);
    QCOMPARE(result.listLines.last(), lastLine);
    // The total is the sum of the listed tallies only, for the first row 300 × 64 = 19200 rather
    // than all 320 pages.
    QCOMPARE(result.total, std::accumulate(result.pageTallies.begin(), result.pageTallies.end(), 0));
    // The total is of the pages listed, and says so.
    QCOMPARE(result.totalLine,
             QStringLiteral("Total Usable Change Keys = %1 (first 300 of %2 pages)").arg(result.total).arg(pageCount));

    int lastPageVisited = 0;
    ChangeKeyPreview::Enumerate(ChangeKeyLayout::FromFields(fields),
                                [&lastPageVisited](const ChangeKeyCell& cell) { lastPageVisited = cell.page; });
    // Enumerate itself stops after page MaxPages, so even the 6561-page system is walked only that
    // far.
    QCOMPARE(lastPageVisited, ChangeKeyPreview::MaxPages);
}

QTEST_APPLESS_MAIN(TestChangeKeyPreview)
#include "tst_changekeypreview.moc"
