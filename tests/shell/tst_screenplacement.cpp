#include "shell/ScreenPlacement.h"

#include <QtTest>

class TestScreenPlacement : public QObject {
    Q_OBJECT

private slots:
    void placesOnTheFreeArea_data() {
        QTest::addColumn<QRect>("free");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("leftDivisor");
        QTest::addColumn<int>("topDivisor");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("centred") << QRect(0, 0, 1024, 738) << QSize(400, 300) << 2 << 2 << QPoint(312, 219);
        QTest::newRow("at a quarter") << QRect(0, 0, 1024, 738) << QSize(400, 300) << 4 << 4 << QPoint(156, 109);
        QTest::newRow("centred across, a quarter down")
            << QRect(0, 0, 1024, 738) << QSize(400, 300) << 2 << 4 << QPoint(312, 109);
        // A task bar at the top and a second screen to the right: the free area's corner is the origin.
        QTest::newRow("free area not at the origin")
            << QRect(1920, 30, 1280, 994) << QSize(480, 194) << 4 << 2 << QPoint(2120, 430);
    }

    void placesOnTheFreeArea() {
        QFETCH(QRect, free);
        QFETCH(QSize, size);
        QFETCH(int, leftDivisor);
        QFETCH(int, topDivisor);
        QFETCH(QPoint, expected);
        QCOMPARE(FreeScreenPosition(free, size, leftDivisor, topDivisor), expected);
    }
};

QTEST_MAIN(TestScreenPlacement)
#include "tst_screenplacement.moc"
