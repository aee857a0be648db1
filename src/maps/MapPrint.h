#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class PagePrinter;

// The printed map: the application title, the system and "Location Map", the door with its key, the map name with
// today's date, four lines of the door's details and a rule, the logo, the part of the map the view shows enlarged
// half again, and a red marker at the door's target.
struct MapPrintPage {
    QString appTitle;
    QString systemName;
    QString doorLabel;
    QString keyID;
    QString mapName;
    QString date;
    QString location;
    QString description;
    QString hardware;
    QString hardwareDetails;
    QImage view;      // the part of the map shown, without the flashing drawings
    QSizeF viewTwips; // the view's size on the window
    double targetX = 0;
    double targetY = 0;
    int scrollX = 0;
    int scrollY = 0;
};

// Where the part of the map shown is printed, in twips of the page: half again the view's size.
QRectF PrintedMapArea(const MapPrintPage& page);
// The door's point on the printed map, in twips of the page: the target's place in the picture at the scale the
// picture is printed at.
QPointF PrintedMarkerCentre(const MapPrintPage& page);

// Whether the marker is printed: there is a target and it lies in the part of the map shown.
bool MarkerPrinted(const MapPrintPage& page);

// Prints one copy as one document; false when the printer failed (the caller reports it).
bool PrintMapPage(PagePrinter& printer, const MapPrintPage& page);
