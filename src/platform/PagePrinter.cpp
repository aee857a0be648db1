#include "platform/PagePrinter.h"

#include "platform/Messages.h"
#include "platform/TextPlaces.h"
#include "platform/WaitCursor.h"
#include "platform/WholeCharacters.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// A PDF sheet gets the margins a desk printer leaves unprinted; a sixth of an inch at top and bottom leaves room for
// the charts' longest sheets.
constexpr double PdfMarginInches = 0.25;
constexpr double PdfTopBottomInches = 1.0 / 6.0;
// Rules are one screen pixel wide: a 96th of an inch.
constexpr double RuleTwips = PagePrinter::TwipsPerInch / 96.0;
// Positions are kept in fractions of a twip; a column counts as reached within this much.
constexpr double ColumnTolerance = 1e-6;

bool isBlanks(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The lines of a text: line breaks are "\r\n", "\n" or "\r".
QStringList splitLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineBreak);
}

// The files the operator accepted in a printer dialog, by printer: the dialog asked before replacing them.
QHash<const QPrinter*, QString>& filesChosen() {
    static QHash<const QPrinter*, QString> files;
    return files;
}

// A device set up as the printer: a document printed on it starts from nothing a document before it left behind.
std::unique_ptr<QPrinter> freshDevice(const QPrinter& printer) {
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(printer.outputFormat());
    if (printer.outputFormat() == QPrinter::NativeFormat)
        device->setPrinterName(printer.printerName());
    device->setOutputFileName(printer.outputFileName());
    device->setResolution(printer.resolution());
    device->setFullPage(printer.fullPage());
    device->setPageLayout(printer.pageLayout());
    device->setColorMode(printer.colorMode());
    device->setDuplex(printer.duplex());
    device->setCollateCopies(printer.collateCopies());
    device->setPageOrder(printer.pageOrder());
    device->setCopyCount(printer.copyCount());
    device->setDocName(printer.docName());
    device->setCreator(printer.creator());
    device->setPdfVersion(printer.pdfVersion());
    return device;
}

QFont defaultFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10);
    return font;
}

} // namespace

PagePrinter::PagePrinter(QPrinter& printer) : m_printer(&printer), m_font(defaultFont()) {}

PagePrinter::PagePrinter(const QString& pdfPath)
    : m_ownedPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_printer(m_ownedPrinter.get()),
      m_font(defaultFont()) {
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(pdfPath);
    m_pdfPath = pdfPath;
    setDefaultPage(*m_printer);
    m_printer->setPageMargins(QMarginsF(PdfMarginInches, PdfTopBottomInches, PdfMarginInches, PdfTopBottomInches),
                              QPageLayout::Inch);
}

QString PagePrinter::DocumentPath(const QString& pdfPath, int document) {
    if (document <= 1)
        return pdfPath;
    const int dot = pdfPath.lastIndexOf(QLatin1Char('.'));
    const int slash = pdfPath.lastIndexOf(QLatin1Char('/'));
    const QString suffix = QStringLiteral("-%1").arg(document);
    if (dot > slash + 1)
        return pdfPath.left(dot) + suffix + pdfPath.mid(dot);
    return pdfPath + suffix;
}

PagePrinter::~PagePrinter() {
    if (documentOpen())
        EndDoc();
    announceFiles();
}

void PagePrinter::fileChosen(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        filesChosen().insert(&printer, printer.outputFileName());
    else
        filesChosen().remove(&printer);
}

bool PagePrinter::hasNoDevice(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName().isEmpty();
    return printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty();
}

QString PagePrinter::nextFile() {
    if (!m_pdfPath.isEmpty())
        return DocumentPath(m_pdfPath, m_documents + 1);
    const QString chosen = m_printer->outputFileName();
    if (chosen.isEmpty())
        return QString();
    if (chosen != m_fileChosen) {
        m_fileChosen = chosen;
        m_fileNumber = 0;
    }
    m_fileNumberBefore = m_fileNumber;
    // The file the operator agreed to replace in the printer dialog is replaced once; every other document goes to
    // the first name that is free.
    auto agreed = filesChosen().find(m_printer);
    if (agreed != filesChosen().end() && agreed.value() == chosen) {
        filesChosen().erase(agreed);
        m_fileNumber = 1;
        return chosen;
    }
    for (int number = m_fileNumber + 1;; ++number) {
        const QString path = DocumentPath(chosen, number);
        if (!QFileInfo::exists(path)) {
            m_fileNumber = number;
            return path;
        }
    }
}

void PagePrinter::announceFiles() {
    if (m_files.isEmpty() || (m_files.size() == 1 && m_files.first() == m_fileChosen))
        return;
    const QString text =
        m_files.size() == 1
            ? QStringLiteral("%1 was there already, so the print went into\n%2").arg(m_fileChosen, m_files.first())
            : QStringLiteral("The print went into %1 files:\n%2")
                  .arg(m_files.size())
                  .arg(m_files.join(QLatin1Char('\n')));
    m_files.clear();
    WaitCursor::restoreNormal();
    Messages::show(text, QString(), Messages::Buttons::Ok, Messages::Icon::Information);
}

void PagePrinter::setDefaultPage(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
}

void PagePrinter::setOrientation(QPageLayout::Orientation orientation) {
    if (!documentOpen())
        m_printer->setPageOrientation(orientation);
}

// A setting that does not change the font changes nothing: the painter keeps its font and the measure stays.
void PagePrinter::setFontName(const QString& name) {
    if (name == m_font.family())
        return;
    m_font.setFamily(name);
    fontChanged();
}

void PagePrinter::setFontSize(double points) {
    if (points > 0 && points != m_font.pointSizeF()) {
        m_font.setPointSizeF(points);
        fontChanged();
    }
}

void PagePrinter::setFontBold(bool bold) {
    if (bold == m_font.bold())
        return;
    m_font.setBold(bold);
    fontChanged();
}

void PagePrinter::setFontItalic(bool italic) {
    if (italic == m_font.italic())
        return;
    m_font.setItalic(italic);
    fontChanged();
}

// The printer draws the underline itself (drawText): the painter's font and the measure of the font stay.
void PagePrinter::setFontUnderline(bool underline) {
    m_font.setUnderline(underline);
}

void PagePrinter::setForeColor(const QColor& color) {
    m_painterStale = m_painterStale || color != m_color;
    m_color = color;
}

QColor PagePrinter::packedColor(quint32 packed) {
    return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

double PagePrinter::ScaleWidth() const {
    if (documentOpen())
        return m_sheetWidth;
    return m_printer->pageLayout().paintRect(QPageLayout::Point).width() * TwipsPerPoint;
}

double PagePrinter::ScaleHeight() const {
    return m_printer->pageLayout().paintRect(QPageLayout::Point).height() * TwipsPerPoint;
}

double PagePrinter::simpleAdvance(const QString& text) const {
    const FontMeasure& font = measure();
    // In a fixed-pitch font every whole character is drawn in its places (drawPlaced()): no need to lay the text out.
    if (font.fixedAdvance <= 0)
        return -1;
    return font.fixedAdvance * double(TextPlaces(text));
}

double PagePrinter::advance(const QString& text) const {
    const double simple = simpleAdvance(text);
    return simple >= 0 ? simple : metrics().horizontalAdvance(text);
}

void PagePrinter::fontChanged() {
    m_fontMeasure = nullptr;
    m_painterStale = true;
}

void PagePrinter::forgetMeasures() {
    m_fontMeasure = nullptr;
    m_measures.clear();
}

const PagePrinter::FontMeasure& PagePrinter::measure() const {
    if (m_fontMeasure)
        return *m_fontMeasure;
    const QFont measured = paintedFont();
    std::shared_ptr<const FontMeasure>& kept = m_measures[measured];
    if (!kept) {
        const QFontMetricsF fontMetrics(measured, m_printer);
        const double column = fontMetrics.horizontalAdvance(QLatin1Char('0'));
        kept = std::make_shared<const FontMeasure>(
            FontMeasure{fontMetrics, column, QFontInfo(m_font).fixedPitch() ? column : 0});
    }
    m_fontMeasure = kept.get();
    return *m_fontMeasure;
}

QFont PagePrinter::paintedFont() const {
    if (!m_font.underline())
        return m_font; // shared, not copied
    QFont font = m_font;
    font.setUnderline(false);
    return font;
}

QPen PagePrinter::textPen(double scale) const {
    QPen pen(m_color);
    pen.setWidthF(metrics().lineWidth() * scale);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void PagePrinter::drawUnderline(double x, double baseline, double width, double scale) {
    // Where the font puts its underline, kept within its descent as Qt's own underline is.
    const QFontMetricsF& metrics = this->metrics();
    const double position = metrics.underlinePos() * scale;
    const double descent = metrics.descent() * scale;
    double offset = std::ceil(position) + 0.5;
    if (position <= descent)
        offset = std::min(offset, descent - 0.5);
    const double y = baseline + offset;
    drawWaitingText();
    m_painter->drawLine(QLineF(std::floor(x), y, std::floor(x + width), y));
}

double PagePrinter::resolution() const {
    return documentOpen() ? m_resolution : m_printer->resolution();
}

double PagePrinter::toDevice(double twips) const {
    return twips * resolution() / TwipsPerInch;
}

double PagePrinter::fromDevice(double device) const {
    return device * TwipsPerInch / resolution();
}

double PagePrinter::TextWidth(const QString& text) const {
    return fromDevice(advance(text));
}

double PagePrinter::TextHeight(const QString&) const {
    return fromDevice(metrics().height());
}

int PagePrinter::LinesLeft() const {
    const double sheet = documentOpen() ? m_sheetHeight : ScaleHeight();
    const double line = TextHeight();
    if (line <= 0)
        return 0;
    return std::max(0, int(std::floor((sheet - m_y) / line + ColumnTolerance)));
}

bool PagePrinter::documentOpen() const {
    return m_painter && m_painter->isActive();
}

bool PagePrinter::startDocument() {
    if (documentOpen())
        return true;
    if (m_failed)
        return false;
    if (m_pdfPath.isEmpty() && hasNoDevice(*m_printer)) {
        // No printer to print on: the operator chooses one, or a PDF file, in the printer dialog.
        WaitCursor::restoreNormal();
        const bool chosen = Messages::choosePrinter(*m_printer);
        m_printer->setCopyCount(1);
        forgetMeasures();
        if (!chosen) {
            m_cancelled = true;
            m_failed = true;
            return false;
        }
        WaitCursor::show();
    }
    m_device = freshDevice(*m_printer);
    const QString file = nextFile();
    if (!file.isEmpty())
        m_device->setOutputFileName(file);
    forgetMeasures();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device.get())) {
        m_painter.reset();
        m_device.reset();
        m_fileNumber = m_fileNumberBefore;
        m_failed = true;
        return false;
    }
    m_page = 1;
    m_pagePending = false;
    m_painterStale = true;
    m_sheetHeight = ScaleHeight();
    m_sheetWidth = m_printer->pageLayout().paintRect(QPageLayout::Point).width() * TwipsPerPoint;
    m_resolution = m_printer->resolution();
    return true;
}

bool PagePrinter::startPendingPage() {
    if (!startDocument())
        return false;
    if (!m_pagePending)
        return true;
    m_pagePending = false;
    m_painterStale = true;
    drawWaitingText();
    if (!m_device->newPage()) {
        m_failed = true;
        return false;
    }
    return true;
}

bool PagePrinter::drawText(const QString& text, const QList<qsizetype>& fieldEnds) {
    if (!m_measure && !startDocument())
        return false;
    if (text.isEmpty())
        return true;
    QString rest = text;
    qsizetype restStart = 0; // where the rest starts in the text
    bool wrapped = false;
    for (;;) {
        const EdgeFit fit = fitToSheet(rest, !wrapped);
        if (!m_measure) {
            if (!startPendingPage())
                return false;
            const QFontMetricsF& metrics = this->metrics();
            // The painter keeps font and pen between texts; they are set again only when they changed. The pen
            // has the width of the font's underline, so an underline needs no pen of its own. A text waiting to be
            // drawn is drawn in the font and pen it was printed in.
            if (m_painterStale || fit.scale < 1)
                drawWaitingText();
            if (m_painterStale) {
                m_painter->setFont(paintedFont());
                m_painter->setPen(textPen());
                m_painterStale = false;
            }
            if (fit.scale < 1) {
                QFont smaller = paintedFont();
                smaller.setPointSizeF(m_font.pointSizeF() * fit.scale);
                m_painter->setFont(smaller);
                m_painter->setPen(textPen(fit.scale));
                m_painterStale = true;
            }
            if (!fit.text.isEmpty()) {
                const QPointF at(toDevice(m_x), toDevice(m_y) + metrics.ascent());
                // Blanks alone leave no ink: only the place they take is kept.
                if (!isBlanks(fit.text)) {
                    QList<qsizetype> ends;
                    for (qsizetype end : fieldEnds) {
                        if (end > restStart && end - restStart < fit.text.size())
                            ends << end - restStart;
                    }
                    drawPlaced(at, fit.text, fit.scale, ends);
                }
                // One line under the whole text, its blanks included (the signature lines of the charts).
                if (m_font.underline())
                    drawUnderline(at.x(), at.y(), advance(fit.text) * fit.scale, fit.scale);
            }
        }
        m_x += fromDevice(advance(fit.text)) * fit.scale;
        if (fit.rest.isEmpty())
            return true;
        // What did not fit goes on under itself on the next line, on a new sheet when this one is full.
        newLine();
        if (!m_measure && m_y + TextHeight() > m_sheetHeight + ColumnTolerance && !startFullSheet())
            return false;
        m_x = fit.restX;
        restStart += rest.size() - fit.rest.size();
        rest = fit.rest;
        wrapped = true;
    }
}

void PagePrinter::drawPlaced(const QPointF& at, const QString& text, double scale, const QList<qsizetype>& fieldEnds) {
    const double place = measure().fixedAdvance * scale;
    const bool plain = IsPlainNarrow(text);
    if (plain && place > 0 && scale == 1 && !m_font.underline()) {
        waitToDraw(at, text, place);
        return;
    }
    drawWaitingText();
    if (place <= 0 || plain) {
        m_painter->drawText(at, text);
        return;
    }
    if (!HasRightToLeft(text)) {
        drawInPlaces(at, text, PlacedCharacters(text), 0, -1, place, scale);
        return;
    }
    // Each field is read in its own order, from where the field before it ends.
    double x = at.x();
    qsizetype start = 0;
    for (qsizetype end : fieldEnds) {
        const QString field = text.mid(start, end - start);
        x = drawReadingOrder(QPointF(x, at.y()), field, place, scale);
        start = end;
    }
    drawReadingOrder(QPointF(x, at.y()), text.mid(start), place, scale);
}

void PagePrinter::waitToDraw(const QPointF& at, const QString& text, double place) {
    if (m_waiting && at.y() == m_waiting->at.y()) {
        // The places between the waiting text and this one, as blanks: a whole number of them, or none.
        const double between = (at.x() - m_waiting->end) / place;
        const double blanks = std::round(between);
        if (blanks >= 0 && std::abs(between - blanks) * place < ColumnTolerance) {
            m_waiting->text += QString(qsizetype(blanks), QLatin1Char(' '));
            m_waiting->text += text;
            m_waiting->end = at.x() + place * double(text.size());
            return;
        }
    }
    drawWaitingText();
    m_waiting = WaitingText{at, text, at.x() + place * double(text.size())};
}

void PagePrinter::drawWaitingText() {
    if (!m_waiting)
        return;
    m_painter->drawText(m_waiting->at, m_waiting->text);
    m_waiting.reset();
}

double PagePrinter::drawReadingOrder(const QPointF& at, const QString& field, double place, double scale) {
    // The blanks at the field's ends are its padding: they keep their places, so a left field stays at the left of its
    // places and a right field at the right whatever its direction; what stands between them reads as the screen shows
    // it, its direction taken from its first strong letter.
    qsizetype lead = 0;
    while (lead < field.size() && field.at(lead) == QLatin1Char(' '))
        ++lead;
    qsizetype trail = 0;
    while (trail < field.size() - lead && field.at(field.size() - 1 - trail) == QLatin1Char(' '))
        ++trail;
    const QString text = field.mid(lead, field.size() - lead - trail);
    const QList<PlacedCharacter> characters = PlacedCharacters(text);
    // The parts of the text stand in their reading order, each in the places of its characters; a part written right to
    // left is drawn whole, so its letters join and its words read from the right.
    double x = at.x() + place * double(lead);
    for (const DirectionRun& run : VisualRuns(text)) {
        // The whole characters that start in the part (the accents of a letter never leave it).
        const auto startsBefore = [](const PlacedCharacter& c, qsizetype at) { return c.start < at; };
        const qsizetype first =
            std::lower_bound(characters.begin(), characters.end(), run.start, startsBefore) - characters.begin();
        const qsizetype last =
            std::lower_bound(characters.begin() + first, characters.end(), run.start + run.length, startsBefore) -
            characters.begin();
        if (!run.rightToLeft) {
            x = drawInPlaces(QPointF(x, at.y()), text, characters, first, last, place, scale);
            continue;
        }
        int places = 0;
        for (qsizetype i = first; i < last; ++i)
            places += characters[i].places;
        if (first < last) {
            const qsizetype from = characters[first].start;
            const PlacedCharacter& end = characters[last - 1];
            drawRightToLeft(QPointF(x, at.y()), text.mid(from, end.start + end.length - from), place * places, scale);
        }
        x += place * places;
    }
    return x + place * double(trail);
}

double PagePrinter::drawInPlaces(const QPointF& at, const QString& text, const QList<PlacedCharacter>& characters,
                                 qsizetype first, qsizetype last, double place, double scale) {
    // Plain narrow characters side by side are drawn together: the font gives each of them one place.
    if (last < 0)
        last = characters.size();
    double x = at.x();
    qsizetype runStart = -1;
    double runX = 0;
    const auto drawRun = [&](qsizetype end) {
        if (runStart >= 0)
            m_painter->drawText(QPointF(runX, at.y()), text.mid(runStart, end - runStart));
        runStart = -1;
    };
    for (qsizetype i = first; i < last; ++i) {
        const PlacedCharacter& c = characters[i];
        const QStringView character = QStringView(text).mid(c.start, c.length);
        if (c.places == 1 && c.length == 1 && IsPlainNarrow(character)) {
            if (runStart < 0) {
                runStart = c.start;
                runX = x;
            }
            x += place;
            continue;
        }
        drawRun(c.start);
        const double room = place * c.places;
        if (c.places > 0 && !character.trimmed().isEmpty()) {
            // A letter with its accents written as separate codes is drawn as the one letter where there is one:
            // a font without the means to place the accents would set them beside the letter.
            QString drawn = character.toString();
            if (drawn.size() > 1)
                drawn = drawn.normalized(QString::NormalizationForm_C);
            drawFitted(QPointF(x, at.y()), drawn, room, scale);
        }
        x += room;
    }
    drawRun(last < characters.size() ? characters[last].start : text.size());
    return x;
}

void PagePrinter::drawRightToLeft(const QPointF& at, const QString& part, double room, double scale) {
    if (part.trimmed().isEmpty())
        return;
    // Laid out on a right-to-left line: the blanks at its ends stand where the part puts them, not after it.
    m_painter->setLayoutDirection(Qt::RightToLeft);
    drawFitted(at, part, room, scale);
    m_painter->setLayoutDirection(Qt::LeftToRight);
}

void PagePrinter::drawFitted(const QPointF& at, const QString& text, double room, double scale) {
    const double width = metrics().horizontalAdvance(text) * scale;
    if (width <= room + ColumnTolerance) {
        m_painter->drawText(at, text);
        return;
    }
    // Drawn wider than its places by the font that has it: narrowed to them.
    m_painter->save();
    m_painter->translate(at);
    m_painter->scale(room / width, 1.0);
    m_painter->drawText(QPointF(0, 0), text);
    m_painter->restore();
}

bool PagePrinter::startFullSheet() {
    if (!NewPage())
        return false;
    if (!m_sheetHeading || m_heading)
        return true;
    const QFont font = m_font;
    const QColor color = m_color;
    m_heading = true;
    m_sheetHeading();
    m_heading = false;
    m_font = font;
    fontChanged();
    setForeColor(color);
    return !m_failed;
}

void PagePrinter::beginMeasure() {
    m_measure = Measure{m_x, m_y, m_font, m_color, 0};
}

int PagePrinter::endMeasure() {
    if (!m_measure)
        return 0;
    const Measure measured = *m_measure;
    m_measure.reset();
    m_x = measured.x;
    m_y = measured.y;
    if (m_font != measured.font) {
        m_font = measured.font;
        fontChanged();
    }
    setForeColor(measured.color);
    return measured.lines;
}

bool PagePrinter::fitsOnLine(const QString& text) const {
    if (hasLineBreak(text))
        return false;
    const double room = toDevice(ScaleWidth()) - toDevice(m_x);
    return advance(text) <= room + ColumnTolerance; // as fitToSheet() leaves a text whole
}

PagePrinter::EdgeFit PagePrinter::fitToSheet(const QString& text, bool mayShrink) const {
    EdgeFit fit{text, 1.0, QString(), 0};
    const double room = toDevice(ScaleWidth()) - toDevice(m_x);
    const double width = advance(text);
    if (width <= room + ColumnTolerance)
        return fit;
    // A rule (underscores, equals signs) or the blanks of an underlined field end at the edge of the sheet.
    int kept = int(text.size());
    while (kept > 0 && IsRuleCharacter(text.at(kept - 1)) && advance(text.left(kept)) > room + ColumnTolerance)
        --kept;
    fit.text = text.left(kept);
    const double keptWidth = advance(fit.text);
    if (keptWidth <= room + ColumnTolerance)
        return fit;
    // A text a little too wide is printed smaller, whole, while it stays readable.
    const double scale = room > 0 ? std::floor(room / keptWidth * 1000.0) / 1000.0 : 0;
    const double points = m_font.pointSizeF();
    if (mayShrink && scale > 0 && points * scale >= std::min(points, MinimumReadablePoints)) {
        fit.scale = scale;
        return fit;
    }
    // Otherwise the line breaks: the characters that fit stay (up to the last blank among them), the rest goes on the
    // next line from the same place; with no room left here the whole text starts the next line at its left edge.
    int fitting = 0;
    while (fitting < kept && advance(fit.text.left(fitting + 1)) <= room + ColumnTolerance)
        ++fitting;
    fitting = int(LeftWhole(fit.text, fitting).size()); // the line breaks between whole characters
    if (fitting == 0) {
        fit.text.clear();
        fit.rest = text;
        fit.restX = 0;
        if (m_x <= 0) { // not even one character fits a whole line: printed smaller rather than lost
            fit.text = text;
            fit.rest.clear();
            fit.scale = std::max(0.001, std::floor(room / width * 1000.0) / 1000.0);
        }
        return fit;
    }
    int cut = fitting;
    const int blank = int(fit.text.left(fitting + 1).lastIndexOf(QLatin1Char(' ')));
    if (blank > 0)
        cut = blank;
    fit.text = text.left(cut);
    fit.rest = text.mid(cut);
    if (fit.rest.startsWith(QLatin1Char(' ')))
        fit.rest.remove(0, 1);
    fit.restX = m_x;
    return fit;
}

bool PagePrinter::IsRuleCharacter(QChar c) {
    return c == QLatin1Char('_') || c == QLatin1Char('=') || c == QLatin1Char(' ') || c == QLatin1Char('-');
}

int PagePrinter::ColumnsPerLine() const {
    const double column = measure().column;
    if (column <= 0)
        return 0;
    return int(std::floor(toDevice(ScaleWidth()) / column + ColumnTolerance));
}

bool PagePrinter::newLine() {
    if (m_measure)
        ++m_measure->lines;
    m_x = 0;
    m_y += TextHeight();
    return true;
}

bool PagePrinter::print(const QString& text) {
    if (!hasLineBreak(text)) {
        if (!printLine(text))
            return false;
        return newLine();
    }
    for (const QString& line : splitLines(text)) {
        if (!printLine(line))
            return false;
        newLine();
    }
    return true;
}

bool PagePrinter::printThen(const QString& text) {
    if (!hasLineBreak(text))
        return printLine(text);
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            newLine();
        if (!printLine(lines[i]))
            return false;
    }
    return true;
}

bool PagePrinter::printFieldsThen(const QStringList& fields) {
    const QString text = fields.join(QString());
    if (hasLineBreak(text) || !HasRightToLeft(text))
        return printThen(text);
    QList<qsizetype> ends;
    qsizetype end = 0;
    for (const QString& field : fields) {
        end += field.size();
        ends << end;
    }
    return printLine(text, ends);
}

bool PagePrinter::printLine(const QString& line, const QList<qsizetype>& fieldEnds) {
    // A line that would not fit on the sheet starts the next one, so nothing is printed off the paper; the line keeps
    // its place across the sheet.
    if (!m_measure && m_y > 0 && m_y + TextHeight() > m_sheetHeight + ColumnTolerance) {
        const double x = m_x;
        if (!startFullSheet())
            return false;
        m_x = x;
    }
    return drawText(line, fieldEnds);
}

void PagePrinter::nextZone() {
    // Character columns of the font as printed text advances through them (the reports use a monospaced font).
    const double column = measure().column;
    if (column <= 0)
        return;
    const int columnIndex = int(std::floor(toDevice(m_x) / column + ColumnTolerance)); // 0 for column 1
    const int nextZoneIndex = (columnIndex / ZoneColumns + 1) * ZoneColumns;
    m_x = fromDevice(nextZoneIndex * column);
}

bool PagePrinter::PaintPicture(const QImage& image, double x, double y, double width, double height) {
    if (m_measure)
        return true;
    if (!startDocument())
        return false;
    if (image.isNull())
        return true;
    if (!startPendingPage())
        return false;
    // A picture's own size follows its resolution; one without any counts at 96 dots per inch.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780;
    if (width < 0)
        width = image.width() / dpmX * 39.37007874 * TwipsPerInch;
    if (height < 0)
        height = image.height() / dpmY * 39.37007874 * TwipsPerInch;
    drawWaitingText();
    m_painter->drawImage(QRectF(toDevice(x), toDevice(y), toDevice(width), toDevice(height)), image);
    return true;
}

bool PagePrinter::Line(double x1, double y1, double x2, double y2) {
    if (m_measure) {
        m_x = x2;
        m_y = y2;
        return true;
    }
    if (!startPendingPage())
        return false;
    drawWaitingText();
    QPen pen(m_color);
    pen.setWidthF(toDevice(RuleTwips));
    m_painter->setPen(pen);
    m_painter->drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
    m_painterStale = true;
    m_x = x2;
    m_y = y2;
    return true;
}

bool PagePrinter::NewPage() {
    if (m_measure)
        return true;
    // Two new pages in a row leave the blank sheet between them.
    if (!startPendingPage())
        return false;
    m_pagePending = true;
    ++m_page;
    m_x = 0;
    m_y = 0;
    return true;
}

bool PagePrinter::EndDoc() {
    bool ended = !m_failed;
    if (documentOpen()) {
        drawWaitingText();
        ended = m_painter->end() && ended;
        if (ended) {
            ++m_documents;
            if (m_pdfPath.isEmpty() && m_device->outputFormat() == QPrinter::PdfFormat &&
                !m_device->outputFileName().isEmpty())
                m_files << m_device->outputFileName();
        }
    }
    m_pagePending = false;
    m_painter.reset();
    m_device.reset();
    m_page = 0;
    m_x = 0;
    m_y = 0;
    m_failed = false;
    return ended;
}

void PagePrinter::KillDoc() {
    m_waiting.reset();
    if (documentOpen()) {
        m_device->abort();
        if (m_painter->isActive())
            m_painter->end();
        // A file that was being written holds only the cancelled document.
        if (m_device->outputFormat() == QPrinter::PdfFormat && !m_device->outputFileName().isEmpty()) {
            QFile::remove(m_device->outputFileName());
            m_fileNumber = m_fileNumberBefore;
        }
    }
    m_painter.reset();
    m_device.reset();
    m_pagePending = false;
    m_page = 0;
    m_x = 0;
    m_y = 0;
    m_failed = false;
}

void PagePrinter::reportFailure() {
    const bool cancelled = m_cancelled;
    KillDoc();
    WaitCursor::restoreNormal();
    if (cancelled)
        return;
    Messages::show(QStringLiteral("Check Printer Connection and retry."), QStringLiteral("Printer Not Found"));
}
