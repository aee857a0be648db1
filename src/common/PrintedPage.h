#pragma once

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class PagePrinter;

// The rules every printed chart, list and receipt shares: lines of text in a monospaced font laid out in character
// columns and print zones, fixed-width fields, the standard page header with its logo, the line counter with its
// "Page #" footer, the printer dialog with copies, and how a failure ends a print.

// Text colours, packed with red in the low byte, green in the middle byte and blue in the high byte.
namespace PrintColor {
constexpr quint32 Black = 0x000000;
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Green = 0x00FF00;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 Cyan = 0xFFFF00;
constexpr quint32 Yellow = 0x00FFFF;
constexpr quint32 Magenta = 0xFF00FF;
} // namespace PrintColor

// The monospaced font of every report.
inline const QString ReportFont = QStringLiteral("Courier New");

// Print zones are 14 columns wide and start at columns 1, 15, 29, 43 ... (counted from 1). A zone move goes to the
// start of the zone after the one that holds `column`: 23 goes to 29, 29 and 30 go to 43.
constexpr int PrintZoneWidth = 14;
int NextZoneColumn(int column);

// Columns and fields count the places a text takes on the line (TextPlaces.h: a wide East Asian character two, an
// emoji one symbol of two, a letter with its accents one), so the columns after a field stand where they do in every
// row. Fields cut only between whole characters: a character (an emoji with its skin tone, joined emoji, a flag, a
// letter with its accents) that does not fit whole is left out and its places are filled with blanks, so the field
// keeps its width.
// A left field: the text followed by blanks, cut to its first `width` characters.
QString LeftField(const QString& text, int width);
// A right field: blanks followed by the text without its outer blanks, cut to its last `width` characters, so a
// longer text keeps its end ("ABCDEFGHIJKL" in 8 is "EFGHIJKL").
QString RightField(const QString& text, int width);
// A whole number as a print item: a blank (or the minus sign), the digits and a blank: 7 prints " 7 ".
QString NumberItem(qint64 number);
// A number with the blank for its sign but no trailing blank: " 7", "-7".
QString SignedNumberText(qint64 number);
// A date as a print item: mm/dd/yyyy.
QString DateItem(const QDate& date);
// `count` underscores: the rules under headers.
QString RuleText(int count);
// The lines of a text wrapped at `columns` places: its own line breaks kept, a longer line broken after the last blank
// that lets it fit (a word longer than the line is cut, between whole characters).
QStringList WrapLines(const QString& text, int columns);
// Fields side by side fitted to `width` places, as LeftField() fits their joined text: each keeps what fits of it
// after the fields before it, the last is filled with blanks; a field with no room left is empty.
QStringList LeftFields(const QStringList& fields, int width);
// The lines of fields side by side wrapped as WrapLines() wraps their joined text, each line as the parts of the
// fields it holds (a field that goes on under itself is a field on each of its lines).
QList<QStringList> WrapFields(const QStringList& fields, int columns);
// The text on one line: every line break (a carriage return with its line feed, or either one alone) becomes two
// blanks.
QString OneLine(const QString& text);
// Where the first line break (carriage return or line feed) of the text stands, from 0; -1 when there is none.
int FirstLineBreak(const QString& text);

// The style a printed text carries.
struct PrintStyle {
    QString font = ReportFont;
    double size = 10;
    bool bold = false;
    bool underline = false;
    quint32 color = PrintColor::Black;
    bool italic = false;

    bool operator==(const PrintStyle& other) const {
        return font == other.font && size == other.size && bold == other.bold && underline == other.underline &&
               color == other.color && italic == other.italic;
    }
};

// One text of a printed line: the column it starts at (from 1) and its style.
struct PrintedRun {
    int column = 1;
    QString text;
    PrintStyle style;
};

// A printed line as it was recorded: its sheet (from 1) and its texts.
struct PrintedLine {
    int document = 1; // documents of one PrintedPage count from 1
    int sheet = 1;
    double size = 10; // the font size when the line ended: the size of its line advance
    std::vector<PrintedRun> runs;

    // The line as characters: each text at its column, blanks between.
    QString text() const;
    // The run that covers the column, or nullptr.
    const PrintedRun* runAt(int column) const;
};

// Writes a report statement by statement, as its Part describes it: texts placed from the current column, zone
// moves, lines ended or left open, style changes that last until changed, the logo, new pages and the end of the
// document. It prints on a page printer, records the lines it prints (so a layout is tested without paper), or both.
//
// A failure of the printer stops all further output: ok() turns false and every later statement does nothing; the
// caller then ends the print with ReportPrintFailure().
class PrintedPage {
public:
    // Prints on `printer` (nullptr: prints nothing) and, when `record` is set, keeps the lines.
    explicit PrintedPage(PagePrinter* printer, bool record = false);
    // The sheet heading ends with the page.
    ~PrintedPage();
    PrintedPage(const PrintedPage&) = delete;
    PrintedPage& operator=(const PrintedPage&) = delete;

    // A text item; the position stays right after it (a line left open).
    PrintedPage& text(const QString& text);
    // Fields side by side, as one text item (and recorded as one): each field is read in its own order, so a field
    // written right to left keeps its places whatever stands after it (a number, another such field).
    PrintedPage& fields(const QStringList& fields);
    // A whole number item (NumberItem).
    PrintedPage& number(qint64 number);
    // A date item (DateItem).
    PrintedPage& date(const QDate& date);
    // The position moves to the start of the next print zone.
    PrintedPage& nextZone();
    // A statement that starts at zone 2 or 3: one or two zone moves from the start of the line.
    PrintedPage& atZone(int zone);
    // Ends the open line (an empty statement).
    PrintedPage& endLine();
    // A whole statement: the text, then the line ends. line() alone is an empty line.
    PrintedPage& line(const QString& text = QString());

    PrintedPage& font(const QString& name);
    PrintedPage& size(double points);
    PrintedPage& bold(bool on);
    PrintedPage& underline(bool on);
    PrintedPage& italic(bool on);
    PrintedPage& color(quint32 packed);
    const PrintStyle& style() const { return m_style; }

    // Paints the logo with its top left corner at the top left corner of the sheet, at its own size; the position does
    // not move.
    PrintedPage& logo(const QImage& picture);
    PrintedPage& newPage();
    // Ends the document. False when the printer failed at any point of it.
    bool endDocument();

    // The printer has not failed.
    bool ok() const { return m_ok; }
    // Whole lines of the current size that still fit on the sheet below the current line; without a printer, as
    // many as asked for (NoSheetEnd).
    int linesLeft() const;
    static constexpr int NoSheetEnd = 1 << 20;
    // Character columns of the current size across the sheet; without a printer, NoSheetEnd.
    int lineColumns() const;
    // The sheet being printed, from 1.
    int sheet() const { return m_sheet; }
    // The column (from 1) the next text starts at.
    int column() const { return m_column; }
    // The lines printed, when recording: ended lines, then the open one if it holds text.
    std::vector<PrintedLine> lines() const;

    // The report's own heading, printed at the top of every sheet the printer has to start by itself (a line, or a
    // text going on under itself at the right edge, that would run past the foot of the sheet); the line being
    // printed then goes on under it in its own style. An empty routine: none. A report sets it once its first
    // heading is printed, and again where its heading changes.
    void setSheetHeading(std::function<void(PrintedPage&)> heading);
    // The lines the statements would take if they were printed here, from the current column: on a printer each text
    // as it is laid out on the sheet, going on under itself at the right edge; without one, the lines they end.
    // Nothing is printed or recorded and the style stays as it is.
    int linesTaken(const std::function<void(PrintedPage&)>& statements);
    // The lines a whole statement of `text` (the text, then the line ends) would take from the current column.
    int linesFor(const QString& text);
    // The same for fields side by side (fields(), then the line ends).
    int linesFor(const QStringList& fields);

private:
    struct Probe {};
    PrintedPage(const PrintedPage& from, Probe);
    void startText(const QString& piece);
    // A piece the printer took (or would have, with no printer): its run recorded at the column, the column moved on.
    void recordRun(const QString& piece);
    void closeLine();
    // The printer started a sheet: the heading goes on top of it, and the open line and its style come back.
    void headFullSheet();

    PagePrinter* m_printer = nullptr;
    bool m_record = false;
    bool m_ok = true;
    PrintStyle m_style;
    int m_column = 1;
    int m_sheet = 1;
    int m_document = 1;
    std::vector<PrintedLine> m_lines;
    PrintedLine m_open;
    std::function<void(PrintedPage&)> m_heading;
    int m_linesEnded = 0;
};

// The standard page header, printed at the top of a report's first sheet and after each new page:
// the font and two empty lines (at the size in use, so a full sheet keeps its room); bold, 15 points, black; at zone 2
// seven blanks and the application title; at zone 2 seven blanks and the title line; the smaller size, still bold, each
// date line at zone 3; bold off and at zone 2 the rule of 83 "_" (as many times as `rules`); the column heads; the
// logo. Its lines are not counted by a SheetCounter.
struct PageHeader {
    QString appTitle;
    QStringList title;                       // after the seven blanks, as fields: "Key List for ", "North Campus"
    double dateSize = 10;                    // 10 or 12 points
    QList<QStringList> dateLines;            // each printed at zone 3, as fields side by side
    int rules = 1;                           // rule lines of 83 "_"
    std::function<void(PrintedPage&)> heads; // the column heads, if any
    QImage logo;
};
void PrintPageHeader(PrintedPage& page, const PageHeader& header);

// The line counter of a report that runs over several sheets. Each entry adds its lines; once the counter is above
// `limit` the sheet is full. Closing a sheet prints empty lines until the counter reaches `fill`, then the footer:
// `footerBlanks` blanks, "Page #" and the sheet number as a number item; sheets count from 1.
struct SheetCounter {
    int limit = 50;
    int fill = 54;
    int footerBlanks = 45;
    int lines = 0;
    int sheet = 0;

    bool full() const { return lines > limit; }
};
// Fills the sheet, prints its footer and sets the counter back to 0. The caller then starts a new page and prints
// its header again, or ends the document after the last entry: a sheet is closed for the next entry only when one
// follows, so no sheet holds only a header and a footer.
void CloseSheet(PrintedPage& page, SheetCounter& counter);
// The footer line of a sheet: `blanks` blanks, "Page #" and the sheet number as a number item.
QString FooterText(int blanks, int sheet);

// The answer of a printer dialog.
struct PrinterChoice {
    bool accepted = false;
    int fromPage = 0; // the page range chosen, when one was offered
    int toPage = 0;
    int copies = 1; // at least 1
};
// Shows the printer dialog for the page printer with its copies set to 1 (and the page range firstPage..lastPage
// when lastPage > 0), and reads the choice back. The printer's own copy count is set back to 1 afterwards: the
// report prints each copy as its own document.
PrinterChoice AskPrinter(PagePrinter& printer, int firstPage = 0, int lastPage = 0);

// The logo of the printed pages: the picture file named by `logoPath` when the path is longer than 6 characters and
// the file holds a picture, otherwise the program's own logo.
QImage ReportLogo(const QString& logoPath);
QImage DefaultReportLogo();

// Ends a print that failed on the printer: cancels the document in progress (documents already ended stay), restores
// the normal pointer and shows "Check Printer Connection and retry." titled "Printer Not Found".
void ReportPrintFailure(PagePrinter& printer);
// Ends a print whose data could not be read: cancels the document in progress, restores the normal pointer and says
// that the key-system file could not be read, and why.
void ReportReadFailure(PagePrinter& printer, const QString& why);
