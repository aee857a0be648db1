#include "shell/ScreenPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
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

    // A window keeps the size it asks for where the free area has the room, is cut to the free area where it has
    // not, and never goes below its smallest.
    void opensAtTheSizeItAsksForWithinTheFreeArea_data() {
        QTest::addColumn<QRect>("free");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("smallest");
        QTest::addColumn<QSize>("expected");
        const QSize wide(1825, 700);
        const QSize smallest(1121, 560);
        QTest::newRow("1920 wide: as asked") << QRect(0, 0, 1920, 1040) << wide << smallest << wide;
        QTest::newRow("1600 wide: the free width") << QRect(0, 0, 1600, 860) << wide << smallest << QSize(1600, 700);
        QTest::newRow("1366 wide: the free width") << QRect(0, 0, 1366, 728) << wide << smallest << QSize(1366, 700);
        QTest::newRow("too short: the free height") << QRect(0, 30, 1920, 650) << wide << smallest << QSize(1825, 650);
        QTest::newRow("smallest does not fit: the smallest")
            << QRect(0, 0, 1024, 500) << wide << smallest << QSize(1121, 560);
        QTest::newRow("asks less than the room")
            << QRect(0, 0, 1920, 1040) << QSize(400, 300) << QSize(200, 100) << QSize(400, 300);
    }

    void opensAtTheSizeItAsksForWithinTheFreeArea() {
        QFETCH(QRect, free);
        QFETCH(QSize, wanted);
        QFETCH(QSize, smallest);
        QFETCH(QSize, expected);
        QCOMPARE(FreeScreenSize(free, wanted, smallest), expected);
    }

    // Placing a window keeps a size it was given when that is larger than its layout's, and otherwise gives it its
    // layout's size, as before.
    void placingKeepsAGivenSize() {
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget given;
        (new QVBoxLayout(&given))->addWidget(new QLabel(QStringLiteral("A window"), &given));
        given.resize(free.width() * 3 / 4, free.height() * 3 / 4);
        PlaceOnFreeScreen(&given, 4);
        QCOMPARE(given.size(), QSize(free.width() * 3 / 4, free.height() * 3 / 4));
        QCOMPARE(given.pos(), FreeScreenPosition(free, given.frameGeometry().size(), 4, 4));

        QWidget laidOut;
        (new QVBoxLayout(&laidOut))->addWidget(new QLabel(QStringLiteral("A window"), &laidOut));
        PlaceOnFreeScreen(&laidOut, 2);
        QCOMPARE(laidOut.size(), laidOut.sizeHint());

        // A size given smaller than the layout's takes the layout's.
        QWidget small;
        (new QVBoxLayout(&small))->addWidget(new QLabel(QStringLiteral("A window with a longer caption"), &small));
        small.resize(10, 10);
        PlaceOnFreeScreen(&small, 2);
        QCOMPARE(small.size(), small.sizeHint());
    }
};

QTEST_MAIN(TestScreenPlacement)
#include "tst_screenplacement.moc"
