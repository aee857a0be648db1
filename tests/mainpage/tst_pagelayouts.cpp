/*
 * Checks where the two page layouts place their frame and 109 cells, and that every cell state
 * draws a picture of its own. A data-driven test compares chosen cells with exact twip rectangles.
 * A loop then walks every cell of each layout to check it fits and keeps its distance, and that
 * index 109 is past the end. The icon test draws each listed state in both picture sets and
 * compares their raw pixel bytes.
 */
#include "mainpage/CellIcons.h"
#include "mainpage/PageLayouts.h"

#include <QImage>
#include <QSet>
#include <QtTest>

// Where the two page layouts put the frame and the cells, and that every state has a picture of its own.
class TestPageLayouts : public QObject {
    Q_OBJECT
private slots:
    // Rectangles are in twips relative to the frame's top-left corner. Compact cells are 225 by
    // 105 twips and large cells exactly double, 450 by 210.
    void cellPlaces_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QRect>("twips");
        // The layout goes into the table as an int and is cast back to PageLayout in cellPlaces.
        const int compact = int(PageLayout::Compact);
        const int large = int(PageLayout::Large);
        QTest::newRow("compact first key") << compact << 0 << QRect(360, 990, 225, 105);
        QTest::newRow("compact block master 19") << compact << 19 << QRect(360, 3720, 225, 105);
        QTest::newRow("compact 21") << compact << 21 << QRect(720, 1125, 225, 105);
        QTest::newRow("compact line master 83") << compact << 83 << QRect(1800, 1395, 225, 105);
        QTest::newRow("compact area master 84") << compact << 84 << QRect(60, 1260, 225, 105);
        QTest::newRow("compact area master 99") << compact << 99 << QRect(60, 3420, 225, 105);
        QTest::newRow("compact column master 102") << compact << 102 << QRect(1080, 840, 225, 105);
        QTest::newRow("compact page master") << compact << 104 << QRect(105, 840, 225, 105);
        QTest::newRow("compact grand master") << compact << 108 << QRect(105, 300, 225, 105);
        QTest::newRow("large first key") << large << 0 << QRect(1191, 1530, 450, 210);
        QTest::newRow("large block master 79") << large << 79 << QRect(3351, 6300, 450, 210);
        QTest::newRow("large block master 4") << large << 4 << QRect(1191, 2520, 450, 210);
        // Key 5 sits 270 twips below key 4 (2790 against 2520), that is a 210-twip cell plus a
        // 60-twip gap.
        QTest::newRow("large key 5") << large << 5 << QRect(1191, 2790, 450, 210);
        QTest::newRow("large line master 83") << large << 83 << QRect(4071, 2250, 450, 210);
        QTest::newRow("large area master 84") << large << 84 << QRect(660, 2010, 450, 210);
        QTest::newRow("large column master 103") << large << 103 << QRect(3360, 1260, 450, 210);
        QTest::newRow("large base master") << large << 105 << QRect(705, 1020, 450, 210);
    }
    void cellPlaces() {
        QFETCH(int, layout);
        QFETCH(int, cell);
        QFETCH(QRect, twips);
        QCOMPARE(PageCellTwips(PageLayout(layout), cell), twips);
    }

    // Every cell lies inside its frame below the frame's title, at least two pixels (30 twips) from every other.
    void everyCellLiesInsideItsFrameApartFromTheOthers() {
        for (PageLayout layout : {PageLayout::Compact, PageLayout::Large}) {
            // Only the frame's size is used, moved to the origin, because cell rectangles are
            // frame-relative.
            const QRect frame(QPoint(0, 0), PageFrameTwips(layout).size());
            QList<QRect> placed;
            for (int cell = 0; cell < 109; ++cell) {
                const QRect rect = PageCellTwips(layout, cell);
                // The top 300 twips are left for the frame's title; the compact grand master at y
                // = 300 sits exactly on that limit.
                QVERIFY2(frame.contains(rect) && rect.top() >= 300, qPrintable(QString::number(cell)));
                for (const QRect& other : placed)
                    QVERIFY2(!other.adjusted(-30, -30, 30, 30).intersects(rect), qPrintable(QString::number(cell)));
                placed << rect;
            }
            // One past the last cell must give an empty rectangle rather than a place.
            QVERIFY(PageCellTwips(layout, 109).isEmpty());
        }
        QCOMPARE(PageFrameTwips(PageLayout::Compact), QRect(3480, 2040, 2175, 3900));
        QCOMPARE(PageFrameTwips(PageLayout::Large), QRect(3480, 15, 5220, 6570));
        // Pixels are twips divided by 15: 3480/15 = 232, 15/15 = 1, 5220/15 = 348, 6570/15 = 438.
        QCOMPARE(PixelsOfTwips(PageFrameTwips(PageLayout::Large)), QRect(232, 1, 348, 438));
    }

    void everyStateHasItsOwnPictureInBothSizes() {
        // Twenty-one states in four groups: 0 to 4, 10 to 15, 20 to 24 and 30 to 34.
        const QList<int> states{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 30, 31, 32, 33, 34};
        for (int set : {0, 1}) {
            QSet<QByteArray> seen;
            for (int state : states) {
                const QPixmap picture = CellIcon(state, set);
                // Set 1 is twice the size of set 0 in both directions.
                QCOMPARE(picture.size(), set == 0 ? QSize(15, 7) : QSize(30, 14));
                const QImage image = picture.toImage();
                // The raw bytes of each converted image are the set key. Two states drawing
                // identical pixels would fall into one entry, so the count check below proves
                // every picture differs.
                seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
            }
            QCOMPARE(seen.size(), states.size());
        }
        QCOMPARE(CellLegendEntries().size(), 11);
        QCOMPARE(CellLegendEntries().last().caption, QStringLiteral("Blue Line-Not Recomended"));
    }
};

QTEST_MAIN(TestPageLayouts)
#include "tst_pagelayouts.moc"
