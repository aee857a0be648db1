#include "maps/MapPrint.h"

#include "maps/MapDrawing.h"
#include "maps/MapGeometry.h"
#include "platform/PagePrinter.h"

namespace {

// A text after the first print zone.
bool zoneLine(PagePrinter& printer, const QString& text, const QString& nextZoneText = QString(),
              bool hasNextZone = false) {
    printer.setCurrentX(0);
    printer.nextZone();
    if (!hasNextZone)
        return printer.print(text);
    if (!printer.printThen(text))
        return false;
    printer.nextZone();
    return printer.print(nextZoneText);
}

} // namespace

bool MarkerPrinted(const MapPrintPage& page) {
    if (page.targetX == 0 && page.targetY == 0)
        return false;
    const double x = page.targetX - page.scrollX;
    const double y = page.targetY - page.scrollY;
    return x >= 0 && y >= 0 && x <= page.view.width() && y <= page.view.height();
}

bool PrintMapPage(PagePrinter& printer, const MapPrintPage& page) {
    printer.setFontName(QStringLiteral("Courier New"));
    printer.setFontUnderline(false);
    printer.setFontBold(true);
    printer.setFontSize(15);
    bool ok = printer.print() && zoneLine(printer, page.appTitle + QStringLiteral("  ")) && printer.print() &&
              zoneLine(printer, page.systemName + QStringLiteral("  Location Map ")) &&
              zoneLine(printer, QStringLiteral("  ") + page.doorLabel, page.keyID, true) &&
              zoneLine(printer, QStringLiteral("  ") + page.mapName, page.date, true);
    printer.setFontBold(false);
    printer.setFontSize(10);
    for (const QString& detail : {page.location, page.description, page.hardware, page.hardwareDetails})
        ok = ok && zoneLine(printer, QStringLiteral("    ") + detail);
    ok = ok && printer.print(QString(92, QLatin1Char('_')));
    ok = ok && printer.PaintPicture(MapDrawing::LogoPicture(), 0, 0);
    if (!page.view.isNull())
        ok = ok &&
             printer.PaintPicture(page.view, 200, 4000, page.viewTwips.width() * 1.5, page.viewTwips.height() * 1.5);
    if (MarkerPrinted(page)) {
        const QPointF marker = MapGeometry::MarkerPosition(page.targetX, page.targetY, page.scrollX, page.scrollY);
        const QImage picture = MapDrawing::MarkerPicture();
        ok = ok && printer.PaintPicture(picture, marker.x(), marker.y(), picture.width() * TwipsPerPixel,
                                        picture.height() * TwipsPerPixel);
    }
    ok = ok && printer.EndDoc();
    printer.setFontUnderline(false);
    return ok;
}
