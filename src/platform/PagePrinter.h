#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

struct PlacedCharacter;
class QImage;
class QPainter;
class QPrinter;

// The page printer: text in twips (1440 per inch) at a current position, a font that stays until it is changed,
// pictures, rules, new pages, end and cancel of a document. Positions count from the top left corner of the printable
// part of the sheet. A document starts with its first output; nothing printed, nothing sent.
//
// Each document is printed on a fresh device set up as the printer, so nothing of one document's state (its last pen,
// an output that failed to start) reaches the next one. When the printer writes a file, no document goes over a file
// that is there already: the first goes into the file chosen, the next ones beside it, numbered (FilePrint).
//
// A document that cannot start (a printer that fails, a PDF file that cannot be written) makes the printing calls
// return false; the caller then cancels and reports it (reportFailure()). Where there is no printer at all (none on
// the system and none chosen), the first document opens the printer dialog, where a PDF file can be chosen.
class PagePrinter {
public:
    static constexpr double TwipsPerInch = 1440.0;
    static constexpr double TwipsPerPoint = 20.0;
    // A print zone is 14 character columns wide.
    static constexpr int ZoneColumns = 14;

    // Prints on `printer` (the one chosen with Printer Setup) as it is set up; the printer must outlive this object.
    // When it writes a file, the files written are named to the operator at the end (a message) if there is more
    // than one or the name chosen was taken.
    explicit PagePrinter(QPrinter& printer);
    // Prints into PDF files, Letter paper, portrait, margins of a quarter inch at the sides and a sixth of an inch at
    // top and bottom. Each document has its own file: the first goes into `pdfPath`, the n-th into
    // DocumentPath(pdfPath, n) ("chart.pdf", "chart-2.pdf", ...). A cancelled document's file is removed and its number
    // used again.
    explicit PagePrinter(const QString& pdfPath);
    // Ends a document still open, as EndDoc().
    ~PagePrinter();
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // Letter paper in portrait, the program's page unless a print says otherwise.
    static void setDefaultPage(QPrinter& printer);
    // The file of the n-th document (from 1) printed into PDF files named by `pdfPath`.
    static QString DocumentPath(const QString& pdfPath, int document);
    // The operator accepted the printer dialog with the printer's file as it stands; the dialog asked before an
    // existing file is replaced, so the next document printed on `printer` may replace it.
    static void fileChosen(const QPrinter& printer);
    // The printer has nothing to print on: no printer on the system, or a PDF output without a file name.
    static bool hasNoDevice(const QPrinter& printer);
    // The files written by this page printer's documents, when its printer writes files.
    const QStringList& filesWritten() const { return m_files; }
    // The device, for the printer dialog (Messages::choosePrinter).
    QPrinter& device() {
        forgetMeasures(); // the dialog may choose another device
        return *m_printer;
    }
    // Takes effect from the next document.
    void setOrientation(QPageLayout::Orientation orientation);

    QString FontName() const { return m_font.family(); }
    void setFontName(const QString& name);
    double FontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points);
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool bold);
    bool FontItalic() const { return m_font.italic(); }
    void setFontItalic(bool italic);
    bool FontUnderline() const { return m_font.underline(); }
    void setFontUnderline(bool underline);
    QColor ForeColor() const { return m_color; }
    void setForeColor(const QColor& color);
    // A colour packed with red in the low byte, green in the middle byte and blue in the high byte.
    static QColor packedColor(quint32 packed);

    double CurrentX() const { return m_x; }
    void setCurrentX(double twips) { m_x = twips; }
    double CurrentY() const { return m_y; }
    void setCurrentY(double twips) { m_y = twips; }
    // The printable part of the sheet, in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Texts end at the right edge of the sheet: a text that would run past it loses the rule characters at its end
    // that do not fit (underscores, equals signs, hyphens, blanks: rules and underlined fields); what is still too
    // wide is printed smaller, whole, as long as it stays readable (MinimumReadablePoints or more); otherwise what
    // does not fit goes on under itself on the next line (after its last blank that fits), so nothing is lost, cut off
    // or too small to read.
    static bool IsRuleCharacter(QChar c);
    static constexpr double MinimumReadablePoints = 6.0;
    // Character columns of the current font across the printable width.
    int ColumnsPerLine() const;

    // Prints the text at the current position and ends the line: CurrentX goes back to 0 and CurrentY down one line.
    // A line that would run past the bottom of the sheet goes to the top of a new one. Line breaks in the text
    // ("\r\n" or "\n") end lines too.
    bool print(const QString& text = QString());
    // Prints the text and leaves the line open: the position stays right after the text.
    bool printThen(const QString& text);
    // Prints the fields side by side as one text (printThen()), each read in its own order: a field written right to
    // left keeps its places whatever follows it (a number, another such field), where the whole text would be read as
    // one. Where the text goes on under itself at the right edge, its lines keep the fields.
    bool printFieldsThen(const QStringList& fields);
    // Moves CurrentX to the start of the next print zone (columns 1, 15, 29, ... of the current font).
    void nextZone();

    // Whole lines of the current font that still fit on the sheet below the current position.
    int LinesLeft() const;

    // The routine that heads every sheet the printer has to start by itself, when a line or a text going on under
    // itself would run past the foot of the sheet; it prints with this printer as a print's heading does. After it the
    // font and colour are back as they were and the text goes on under the heading. An empty routine: none.
    void setSheetHeading(std::function<void()> heading) { m_sheetHeading = std::move(heading); }
    // Measuring: from begin to end, what is printed is laid out exactly as it would be, lines going on under
    // themselves at the right edge included, but nothing is drawn and no sheet is started. endMeasure() puts the
    // position, font and colour back as they were at begin and gives the lines the print would have taken: the line
    // ends, each line break of a text and each line a text goes on to.
    void beginMeasure();
    int endMeasure();
    bool measuring() const { return m_measure.has_value(); }
    // The text, printed from the current position, stays on its line as it is: it holds no line break and ends at the
    // right edge or before it, at its own size. Quick for texts that need no laying out.
    bool fitsOnLine(const QString& text) const;

    double TextWidth(const QString& text) const;
    // The height of one line of the current font (the line advance of print()).
    double TextHeight(const QString& text = QString()) const;

    // Paints the picture with its top left corner at (x, y), scaled to width x height twips, or at its own size when
    // these are not given. The position does not move.
    bool PaintPicture(const QImage& image, double x, double y, double width = -1, double height = -1);
    // Draws a rule from (x1, y1) to (x2, y2) in the text colour; the position moves to its end.
    bool Line(double x1, double y1, double x2, double y2);

    // Ends the sheet. The next sheet is started by the next output, so a document that ends right after a new page
    // leaves no blank sheet.
    bool NewPage();
    // Ends the document and sends it. Without any output there is nothing to send.
    bool EndDoc();
    // Cancels the document in progress: what was printed since the last EndDoc is discarded.
    void KillDoc();

    // Cancels the document in progress, restores the normal pointer and tells the operator to check the printer
    // (nothing more when the operator cancelled the printer dialog offered for want of a printer).
    void reportFailure();
    // The operator cancelled the printer dialog offered for want of a printer: nothing is printed.
    bool cancelled() const { return m_cancelled; }

    bool documentOpen() const;
    // The sheet being printed, from 1 within the document; 0 when no document is open.
    int page() const { return m_page; }
    // The document could not start, or the device refused output.
    bool failed() const { return m_failed; }

private:
    struct EdgeFit {
        QString text;
        double scale = 1; // the font size is multiplied by it
        QString rest;     // what goes on the next line, from restX
        double restX = 0;
    };
    // How the text is printed from the current position so it ends at the right edge of the sheet. A text that goes
    // on from a line before is not printed smaller (`mayShrink` false): its lines keep one size.
    EdgeFit fitToSheet(const QString& text, bool mayShrink) const;
    // Starts the next sheet because the one in use is full, with the sheet heading.
    bool startFullSheet();
    bool startDocument();
    // The file of the next document when the printer writes files, or an empty text.
    QString nextFile();
    // Tells the operator where the files went, when that is not just the file chosen.
    void announceFiles();
    bool startPendingPage();
    // Prints one line's text, on a new sheet when the line would not fit on this one.
    bool printLine(const QString& line, const QList<qsizetype>& fieldEnds = {});
    // `fieldEnds`: where the fields of the text end (printFieldsThen()).
    bool drawText(const QString& text, const QList<qsizetype>& fieldEnds = {});
    // Draws the text with its baseline starting at `at` (device units), at `scale` times the font's size. In a
    // monospaced font every whole character is drawn in its own places (TextPlaces.h), so what follows it stands where
    // its places end even where another font draws the character (an emoji, an East Asian character); a character
    // drawn wider than its places is narrowed to them.
    //
    // The parts of a text stand in its reading order (VisualRuns()): a part written right to left (Hebrew, Arabic) is
    // drawn whole, as Qt lays it out, in the places its characters take, narrowed to them where it is drawn wider. A
    // text printed in one piece reads as one: fields that keep their own columns are printed as texts of their own.
    // Each field of the text (ending at `fieldEnds`) is read in its own order, in its own places: the one place fields
    // are drawn.
    void drawPlaced(const QPointF& at, const QString& text, double scale, const QList<qsizetype>& fieldEnds = {});
    // A plain text drawn at its own size in a fixed-pitch font, without underline, waits to be drawn: the plain texts
    // that follow it on its line in the same font and pen, a whole number of places after it, are drawn with it as one
    // text, the places between them as blanks (each text drawn costs the device a layout of its own: a line of a few
    // fields costs one). Whatever else is drawn, a change of font or pen, a new sheet and the end of the document draw
    // the waiting text first; a cancelled document drops it.
    void waitToDraw(const QPointF& at, const QString& text, double place);
    void drawWaitingText();
    // Draws a field holding a right-to-left part from `at`, in reading order (VisualRuns(): its direction from its
    // first strong letter), each character in its places of `place` device units, its blanks at either end where they
    // stand; gives where its places end.
    double drawReadingOrder(const QPointF& at, const QString& field, double place, double scale);
    // Draws the characters first..last (not included; -1: to the end) of the text from `at`, each in its places of
    // `place` device units; gives where their places end.
    double drawInPlaces(const QPointF& at, const QString& text, const QList<PlacedCharacter>& characters,
                        qsizetype first, qsizetype last, double place, double scale);
    // Draws a part written right to left within `room` from `at`.
    void drawRightToLeft(const QPointF& at, const QString& part, double room, double scale);
    // Draws the text from `at`, narrowed to `room` where the font draws it wider.
    void drawFitted(const QPointF& at, const QString& text, double room, double scale);
    bool newLine();
    // What is measured of one font on the device: its metrics, the advance of a character column ("0") and, for a
    // fixed-pitch font, the advance every character of the Latin scripts has (else 0).
    struct FontMeasure {
        QFontMetricsF metrics;
        double column = 0;
        double fixedAdvance = 0;
    };
    // The measure of the current font, kept for every font used until the device may change: a print switching
    // between a few fonts (bold headings, underlined fields) measures each once.
    const FontMeasure& measure() const;
    const QFontMetricsF& metrics() const { return measure().metrics; }
    // The advance of a text in the current font, in device units.
    double advance(const QString& text) const;
    // The advance of a text that every character gives the fixed advance of the font, or -1 when the text needs laying
    // out.
    double simpleAdvance(const QString& text) const;
    void fontChanged();
    // The font the painter draws with: the font without its underline, which the printer draws itself, one line under
    // each text, with the text's pen (textPen(), as wide as the font's underline).
    QFont paintedFont() const;
    QPen textPen(double scale = 1) const;
    void drawUnderline(double x, double baseline, double width, double scale);
    // Forgets what was measured on the device and of its sheet.
    void forgetMeasures();
    // The resolution of the device and the printable width in twips, kept while a document is open.
    double resolution() const;
    double toDevice(double twips) const;
    double fromDevice(double device) const;

    std::unique_ptr<QPrinter> m_ownedPrinter;
    QPrinter* m_printer = nullptr;      // the printer as set up: the settings each document starts from
    std::unique_ptr<QPrinter> m_device; // the open document's device
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    mutable QHash<QFont, std::shared_ptr<const FontMeasure>> m_measures;
    mutable const FontMeasure* m_fontMeasure = nullptr; // the measure of m_font, once asked for
    bool m_painterStale = true;                         // the painter does not hold the current font and colour yet
    double m_sheetHeight = 0;                           // ScaleHeight() of the document being printed
    double m_sheetWidth = 0;                            // ScaleWidth() of the document being printed
    double m_resolution = 0;                            // the resolution of the document being printed
    QColor m_color = Qt::black;
    double m_x = 0;
    double m_y = 0;
    int m_page = 0;
    bool m_failed = false;
    bool m_pagePending = false;
    bool m_cancelled = false;
    QString m_pdfPath;   // PDF files: the first document's file
    int m_documents = 0; // PDF files: documents ended
    // A printer writing files: the file chosen, the number of the last file taken (1 for the file chosen) and the
    // files written.
    QString m_fileChosen;
    int m_fileNumber = 0;
    int m_fileNumberBefore = 0;
    QStringList m_files;
    std::function<void()> m_sheetHeading;
    bool m_heading = false; // the sheet heading is being printed
    struct WaitingText {
        QPointF at; // where it starts, on the baseline (device units)
        QString text;
        double end = 0; // where its places end
    };
    std::optional<WaitingText> m_waiting;
    struct Measure {
        double x = 0;
        double y = 0;
        QFont font;
        QColor color;
        int lines = 0;
    };
    std::optional<Measure> m_measure;
};
