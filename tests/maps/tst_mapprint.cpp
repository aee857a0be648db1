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

    // Each field of the printed map in its place, as a reader finds it on the paper: the title and the system at the
    // first print zone, the door label and the map name two places in, the key ID and the date at one zone after them,
    // each detail four places into the first zone, counted from the rule at the margin. A detail written right to left
    // keeps its indent at the left, where a left-to-right one has it.
    void fieldsInTheirPlaces_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("locationWord"); // a word of the location as it reads on the paper
        QTest::newRow("left to right") << QStringLiteral("Loc 101") << QStringLiteral("Main hall")
                                       << QStringLiteral("Loc 101");
        QTest::newRow("right to left") << QString::fromUtf8("משרד  ראשי 12")
                                       << QStringLiteral("\u05D0\u05D5\u05DC\u05DD 3") << QStringLiteral("12");
    }
    void fieldsInTheirPlaces() {
        QFETCH(QString, location);
        QFETCH(QString, description);
        QFETCH(QString, locationWord);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
        MapPrintPage page = hallPage(QSize(250, 200));
        page.location = location;
        page.description = description;
        page.hardware = QStringLiteral("Lever");
        page.hardwareDetails = QStringLiteral("Closer");
        {
            PagePrinter printer(pdf);
            QVERIFY(PrintMapPage(printer, page));
        }
        const QString text = pdfText(pdf);
        // The rule starts at the margin: every place is counted from it.
        const int margin = lineWith(text, QStringLiteral("_____")).indexOf(QLatin1Char('_'));
        QVERIFY2(margin >= 0, qPrintable(text));
        const auto place = [&](const QString& anchor, const QString& word) {
            const QString line = lineWith(text, anchor);
            const int at = line.indexOf(word);
            return at < 0 ? -1 : at - margin;
        };
        // The heading lines are printed larger: their places are read against each other.
        const int system = place(QStringLiteral("Location Map"), QStringLiteral("North Campus"));
        QVERIFY2(system > 0, qPrintable(text));
        QCOMPARE(place(QStringLiteral("Keyloom II"), QStringLiteral("Keyloom II")), system);
        QCOMPARE(place(QStringLiteral("AA1"), QStringLiteral("101")), system + 2);
        QCOMPARE(place(QStringLiteral("03/15/2024"), QStringLiteral("Hall")), system + 2);
        const int nextZone = place(QStringLiteral("AA1"), QStringLiteral("AA1"));
        QVERIFY(nextZone > system + 2 + 3);
        QCOMPARE(place(QStringLiteral("03/15/2024"), QStringLiteral("03/15/2024")), nextZone);
        QVERIFY(place(QStringLiteral("Location Map"), QStringLiteral("Location Map")) > system + 12);
        const int zone = PagePrinter::ZoneColumns;
        // Each detail starts four places in: its leftmost character there, whatever its direction.
        const auto starts = [&](const QString& anchor) {
            const QString line = lineWith(text, anchor);
            int at = 0;
            while (at < line.size() && line.at(at).isSpace())
                ++at;
            return at - margin;
        };
        QCOMPARE(starts(locationWord), zone + 4);
        QCOMPARE(starts(QStringLiteral("Lever")), zone + 4);
        QCOMPARE(starts(QStringLiteral("Closer")), zone + 4);
        const QStringList lines = text.split(QLatin1Char('\n'));
        const int locationLine = lines.indexOf(lineWith(text, locationWord));
        QVERIFY(locationLine > 0 && locationLine + 1 < lines.size());
        // The description, on the line after the location, starts there too.
        const QString descriptionLine = lines.at(locationLine + 1);
        int at = 0;
        while (at < descriptionLine.size() && descriptionLine.at(at).isSpace())
            ++at;
        QCOMPARE(at - margin, zone + 4);
    }
};

QTEST_MAIN(TestMapPrint)
#include "tst_mapprint.moc"
