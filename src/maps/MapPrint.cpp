#include "maps/MapPrint.h"

#include "maps/MapDrawing.h"
#include "maps/MapGeometry.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"
#include "platform/TextPlaces.h"

namespace {

// A line after the first print zone, its fields handed over one by one: a name written right to left keeps its places.
// `nextZoneFields`, where given, go on at the next zone.
bool zoneLine(PagePrinter& printer, const QStringList& fields, const QStringList& nextZoneFields = {}) {
    printer.setCurrentX(0);
    printer.nextZone();
    if (!printer.printFieldsThen(fields))
        return false;
    if (nextZoneFields.isEmpty())
        return printer.print();
    printer.nextZone();
    return printer.printFieldsThen(nextZoneFields) && printer.print();
}

// A text before a next-zone text, cut where the next zone would leave `nextZoneText` no room on the sheet: trailing
// blanks first, then its end, a whole character at a time. `zoneStart` is the column (from 0) the text starts at.
QString fittedBeforeZone(const QString& text, const QString& nextZoneText, int zoneStart, int columns) {
    QString fitted = text;
    while (fitted.endsWith(QLatin1Char(' ')))
        fitted.chop(1);
    auto nextZone = [zoneStart](int length) {
        return ((zoneStart + length) / PagePrinter::ZoneColumns + 1) * PagePrinter::ZoneColumns;
    };
    while (!fitted.isEmpty() && nextZone(TextPlaces(fitted)) + TextPlaces(nextZoneText) > columns)
        fitted = LeftPlaces(fitted, TextPlaces(fitted) - 1);
    return fitted;
}

} // namespace

QPointF PrintedMarkerCentre(const MapPrintPage& page) {
    const QRectF area = PrintedMapArea(page);
    const double scaleX = page.view.width() > 0 ? area.width() / page.view.width() : 0;
    const double scaleY = page.view.height() > 0 ? area.height() / page.view.height() : 0;
    return {area.left() + (page.targetX - page.scrollX) * scaleX, area.top() + (page.targetY - page.scrollY) * scaleY};
}

QRectF PrintedMapArea(const MapPrintPage& page) {
    return {200, 4000, page.viewTwips.width() * 1.5, page.viewTwips.height() * 1.5};
}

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
    const QString gap = QStringLiteral("  ");
    const QString keyID = WithoutDirectionControls(page.keyID);
    bool ok = printer.print() && zoneLine(printer, {page.appTitle, gap}) && printer.print() &&
              zoneLine(printer, {WithoutDirectionControls(page.systemName), QStringLiteral("  Location Map ")}) &&
              zoneLine(printer, {gap, WithoutDirectionControls(page.doorLabel)}, {keyID});
    // The date keeps its zone on the sheet: the map name gives up its end where it must.
    const int columns = printer.ColumnsPerLine();
    const QString mapName = fittedBeforeZone(WithoutDirectionControls(page.mapName), page.date,
                                             PagePrinter::ZoneColumns + int(gap.size()), columns);
    ok = ok && zoneLine(printer, {gap, mapName}, {page.date});
    printer.setFontBold(false);
    printer.setFontSize(10);
    for (const QString& detail : {page.location, page.description, page.hardware, page.hardwareDetails})
        ok = ok && zoneLine(printer, {QStringLiteral("    "), detail});
    ok = ok && printer.print(QString(92, QLatin1Char('_')));
    ok = ok && printer.PaintPicture(MapDrawing::LogoPicture(), 0, 0);
    const QRectF area = PrintedMapArea(page);
    if (!page.view.isNull())
        ok = ok && printer.PaintPicture(page.view, area.x(), area.y(), area.width(), area.height());
    if (MarkerPrinted(page)) {
        // The marker's centre on the door's point, at the scale the picture is printed at: a map smaller than the
        // view is stretched over the whole area, and the marker goes with it.
        const QPointF centre = PrintedMarkerCentre(page);
        const QImage picture = MapDrawing::MarkerPicture();
        const double width = picture.width() * TwipsPerPixel;
        const double height = picture.height() * TwipsPerPixel;
        ok = ok && printer.PaintPicture(picture, centre.x() - width / 2, centre.y() - height / 2, width, height);
    }
    ok = ok && printer.EndDoc();
    printer.setFontUnderline(false);
    return ok;
}
