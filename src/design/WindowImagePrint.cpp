/*
 * Decides where window prints go, and prints a window's image. The chosen printer and the PDF path
 * are kept in function-local statics that the setters change. open() reads them on every call, so
 * a change takes effect at the next print. PrintWindowImage takes the image with the given
 * controls hidden, sizes it in twips, and paints it on one sheet.
 */
#include "design/WindowImagePrint.h"

#include "platform/PagePrinter.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

namespace {

QPrinter*& chosenPrinter() {
    static QPrinter* printer = nullptr;
    return printer;
}

QString& pdfTarget() {
    static QString path;
    return path;
}

QPrinter& defaultPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    // setDefaultPage runs once only, on first use, through the static's initialiser.
    static const bool pageSet = (PagePrinter::setDefaultPage(printer), true);
    (void)pageSet;
    return printer;
}

} // namespace

void WindowPrintTarget::setPrinter(QPrinter* printer) {
    chosenPrinter() = printer;
}

void WindowPrintTarget::setPdfFile(const QString& path) {
    pdfTarget() = path;
}

QString WindowPrintTarget::pdfFile() {
    return pdfTarget();
}

// A PDF path comes first, then a printer handed over by setPrinter, then the default printer.
std::unique_ptr<PagePrinter> WindowPrintTarget::open() {
    if (!pdfTarget().isEmpty())
        return std::make_unique<PagePrinter>(pdfTarget());
    if (QPrinter* printer = chosenPrinter())
        return std::make_unique<PagePrinter>(*printer);
    return std::make_unique<PagePrinter>(defaultPrinter());
}

bool PrintWindowImage(QWidget& window, const QList<QWidget*>& hidden, PagePrinter& printer) {
    // Only the controls that were showing get shown again. QPointer skips any control deleted
    // meanwhile.
    QList<QPointer<QWidget>> shownBefore;
    for (QWidget* widget : hidden) {
        if (widget && !widget->isHidden()) {
            shownBefore << widget;
            widget->hide();
        }
    }
    const QImage image = window.grab().toImage();
    for (const QPointer<QWidget>& widget : shownBefore) {
        if (widget)
            widget->show();
    }

    // The window's size on screen, in twips, shrunk to the sheet when it is larger.
    const double dpiX = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    const double dpiY = window.logicalDpiY() > 0 ? window.logicalDpiY() : 96;
    // For example: 480 pixels wide at 96 dpi with a pixel ratio of 1 is 5 inches, which is 7,200
    // twips.
    double width = image.width() / image.devicePixelRatio() / dpiX * PagePrinter::TwipsPerInch;
    double height = image.height() / image.devicePixelRatio() / dpiY * PagePrinter::TwipsPerInch;
    // One factor is used for both directions, so the image keeps its proportions. It is never more
    // than 1, so the image is never enlarged.
    const double scale = std::min({1.0, printer.ScaleWidth() / width, printer.ScaleHeight() / height});
    width *= scale;
    height *= scale;
    if (!printer.PaintPicture(image, 0, 0, width, height))
        return false;
    // The document is ended only when painting worked.
    return printer.EndDoc();
}
