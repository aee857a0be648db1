#pragma once

#include <QList>
#include <QString>
#include <memory>

class PagePrinter;
class QPrinter;
class QWidget;

// Where the prints of the program's windows go: the printer chosen with Printer Setup once the main page hands it
// over, else the system's default printer, or a PDF file when one is set.
class WindowPrintTarget {
public:
    // The printer chosen with Printer Setup; it must outlive its use here. nullptr: the default printer.
    static void setPrinter(QPrinter* printer);
    // Prints go into this PDF file instead; an empty path sends them to the printer again.
    static void setPdfFile(const QString& path);
    static QString pdfFile();

    // A page printer on the current target.
    static std::unique_ptr<PagePrinter> open();
};

// Prints the window's image on one sheet, at its size on screen or shrunk to fit the sheet, with the `hidden` controls
// (its buttons) left out of the image: they are hidden while the image is taken and shown again afterwards. False when
// the printer failed; the caller then reports it (PagePrinter::reportFailure()).
bool PrintWindowImage(QWidget& window, const QList<QWidget*>& hidden, PagePrinter& printer);
