// The printed map read back: its texts with pdftotext, the marker's place by rendering the sheet.
#include "fixtures/PdfText.h"
#include "maps/MapPrint.h"
#include "platform/PagePrinter.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The centre, in points from the top left corner of the sheet, of the red pixels of the first sheet rendered at 72
// dots per inch; (-1, -1) when there are none.
QPointF redCentre(const QString& pdf) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("sheet"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, stem});
    process.waitForFinished(30000);
    const QImage image(stem + QStringLiteral(".png"));
    double sumX = 0;
    double sumY = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
    }
    return count ? QPointF(sumX / count, sumY / count) : QPointF(-1, -1);
}

MapPrintPage hallPage(const QSize& picture) {
    MapPrintPage page;
    page.appTitle = QStringLiteral("Keyloom II for Northern Counties Security and Lock Services, Inc");
    page.systemName = QStringLiteral("North Campus");
    page.doorLabel = QStringLiteral("101");
    page.keyID = QStringLiteral("AA1");
    page.mapName = QStringLiteral("Hall").leftJustified(45);
    page.date = QStringLiteral("03/15/2024");
    page.location = QStringLiteral("Loc 101");
    page.view = QImage(picture, QImage::Format_RGB32);
    page.view.fill(Qt::white);
    page.viewTwips = QSizeF(504 * 15, 399 * 15);
    page.targetX = 100;
    page.targetY = 50;
    return page;
}

} // namespace

class TestMapPrint : public QObject {
    Q_OBJECT
private slots:
    // The date prints beside the padded map name; the marker's centre lies on the door's point of the printed
    // picture, for a map smaller than the view (stretched over the printed area) and one that fills it.
    void markerOnTheDoorAndTheDate_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPointF>("door"); // the door's point on the sheet, in points
        // The printed area starts at (200, 4000) twips inside the margins (18, 12 points) and is 567 by 448.875 points.
        QTest::newRow("250 x 200 map") << QSize(250, 200)
                                       << QPointF(18 + 10 + 100 * 567.0 / 250, 12 + 200 + 50 * 448.875 / 200);
        QTest::newRow("view filled") << QSize(504, 399)
                                     << QPointF(18 + 10 + 100 * 1.5 * 0.75, 12 + 200 + 50 * 1.5 * 0.75);
    }
    void markerOnTheDoorAndTheDate() {
        QFETCH(QSize, picture);
        QFETCH(QPointF, door);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
        {
            PagePrinter printer(pdf);
            QVERIFY(PrintMapPage(printer, hallPage(picture)));
        }
        const QString text = pdfText(pdf);
        QVERIFY2(lineWith(text, QStringLiteral("Hall")).contains(QLatin1String("03/15/2024")), qPrintable(text));
        const QPointF marker = redCentre(pdf);
        QVERIFY2(std::abs(marker.x() - door.x()) < 2 && std::abs(marker.y() - door.y()) < 2,
                 qPrintable(QStringLiteral("marker at %1, %2; door at %3, %4")
                                .arg(marker.x())
                                .arg(marker.y())
                                .arg(door.x())
                                .arg(door.y())));
    }
};

QTEST_MAIN(TestMapPrint)
#include "tst_mapprint.moc"
