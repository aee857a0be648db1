/*
 * Lays out report text for a PagePrinter and, when asked, records what was printed as lines of
 * styled runs at 1-based columns measured in text places. PrintedPage is a chained writer: text,
 * fields, number and date add to the open line, endLine prints it, and every call keeps m_column
 * in places so zones, runs and recorded lines agree. The first printer failure sets m_ok false for
 * good; later calls skip the printer but still advance columns and record. With no printer, a page
 * only records or counts lines. The printer runs the sheet heading at each new sheet through
 * headFullSheet, and linesTaken runs statements on a probe copy to count their lines before
 * printing. The free functions build fixed-width fields, wrapped lines, headers, footers and the
 * printer dialog around it.
 */
#include "common/PrintedPage.h"

#include "common/DateForms.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "platform/Messages.h"
#include "platform/PagePrinter.h"
#include "platform/TextPlaces.h"
#include "platform/WaitCursor.h"

#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Rules under a standard header are 83 columns long.
constexpr int HeaderRuleWidth = 83;
const QString SevenBlanks = QStringLiteral("       ");

// CR LF is tried before the single characters so that pair splits as one break, not two.
const QRegularExpression& lineBreak() {
    static const QRegularExpression pattern(QStringLiteral("\r\n|\n|\r"));
    return pattern;
}

} // namespace

// Zones are PrintZoneWidth places wide and columns are 1-based: any column from 1 to
// PrintZoneWidth gives PrintZoneWidth + 1, and a column already at a zone's start still moves on
// to the next zone. Columns below 1 count as 1.
int NextZoneColumn(int column) {
    const int zoneIndex = (std::max(column, 1) - 1) / PrintZoneWidth;
    return (zoneIndex + 1) * PrintZoneWidth + 1;
}

// Cuts the text to width places and pads with blanks to exactly width places; the padding makes up
// any place LeftPlaces leaves short.
QString LeftField(const QString& text, int width) {
    if (width < 1)
        return QString();
    const QString kept = LeftPlaces(text, width);
    return kept + Blanks(width - TextPlaces(kept));
}

// Blanks around the text are trimmed first, then the rightmost width places are kept and blanks go
// in front: " 42 " in width 5 gives "   42".
QString RightField(const QString& text, int width) {
    if (width <= 0)
        return QString();
    QString inner = text;
    while (!inner.isEmpty() && inner.front() == QLatin1Char(' '))
        inner.remove(0, 1);
    while (!inner.isEmpty() && inner.back() == QLatin1Char(' '))
        inner.chop(1);
    // A character that does not fit whole is left out and its places filled with blanks, as in a left field.
    const QString kept = RightPlaces(inner, width);
    return Blanks(width - TextPlaces(kept)) + kept;
}

// A non-negative number gets a blank where the minus sign would stand, so 7 gives " 7" and -7
// gives "-7"; NumberItem adds a trailing blank, giving " 7 ".
QString SignedNumberText(qint64 number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString NumberItem(qint64 number) {
    return SignedNumberText(number) + QLatin1Char(' ');
}

QString DateItem(const QDate& date) {
    return ShortDateText(date);
}

QString RuleText(int count) {
    return QString(std::max(count, 0), QLatin1Char('_'));
}

// Each line break becomes two blanks, a CR LF pair counting as one break: "a\r\nb" gives "a  b".
QString OneLine(const QString& text) {
    if (FirstLineBreak(text) < 0)
        return text;
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            result += QLatin1String("  ");
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

// Each line of the text is wrapped on its own to at most columns places. For "ab cd" in 3 columns
// the first 4 places are "ab c", so the blank at index 2 is the cut; "ab" is emitted and the rest
// " cd" loses its blank, giving "cd".
QStringList WrapLines(const QString& text, int columns) {
    QStringList wrapped;
    columns = std::max(columns, 1);
    for (QString line : text.split(lineBreak())) {
        while (TextPlaces(line) > columns) {
            // The last blank that lets the line fit: one standing in the place after the line's last.
            int cut = int(LeftPlaces(line, columns + 1).lastIndexOf(QLatin1Char(' ')));
            // With no usable blank (none, or only at index 0), the line is cut hard after the
            // characters that fit.
            if (cut <= 0)
                cut = int(LeftPlaces(line, columns).size());
            // A character wider than the whole line goes on it whole rather than in halves.
            if (cut <= 0)
                cut = int(PlacedCharacters(line).constFirst().length);
            wrapped << line.left(cut);
            line = line.mid(cut);
            // Only one blank is dropped at a wrap; any further blanks stay on the next line.
            if (line.startsWith(QLatin1Char(' ')))
                line.remove(0, 1);
        }
        wrapped << line;
    }
    return wrapped;
}

// Fields share the width in order: earlier fields are only cut, while the last is cut and padded
// to the room left. In 10 places, "abcdef" and "ghijkl" give "abcdef" and "ghij".
QStringList LeftFields(const QStringList& fields, int width) {
    QStringList fitted;
    int room = std::max(width, 0);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString kept = i + 1 == fields.size() ? LeftField(fields[i], room) : LeftPlaces(fields[i], room);
        room -= TextPlaces(kept);
        fitted << kept;
    }
    return fitted;
}

// Wraps the joined fields as WrapLines does and splits each wrapped line back at the field
// boundaries. Fields "ab " and "cd" in 3 columns wrap to "ab" and "cd". The first line is two
// characters of field 0. The search for the second skips the dropped blank to index 3, where field
// 0 ends, so that line is all of field 1.
QList<QStringList> WrapFields(const QStringList& fields, int columns) {
    const QString joined = fields.join(QString());
    QList<qsizetype> ends;
    qsizetype end = 0;
    // ends holds each field's end offset in the joined text, in characters.
    for (const QString& field : fields)
        ends << (end += field.size());
    QList<QStringList> wrapped;
    qsizetype at = 0; // where the line starts in the joined text
    for (const QString& line : WrapLines(joined, columns)) {
        // A line starts where the one before it ended, after the line break or the blank the wrap dropped.
        while (at < joined.size() && joined.mid(at, line.size()) != line)
            ++at;
        QStringList parts;
        qsizetype from = at;
        for (qsizetype fieldEnd : ends) {
            if (fieldEnd <= from)
                continue;
            const qsizetype to = std::min(fieldEnd, at + line.size());
            if (to > from)
                parts << joined.mid(from, to - from);
            from = to;
            if (from >= at + line.size())
                break;
        }
        // A blank line still yields one empty part so the line is not lost.
        if (parts.isEmpty())
            parts << QString();
        wrapped << parts;
        at += line.size();
    }
    return wrapped;
}

// When only one kind of break occurs, max picks it because the other is -1; with neither, the
// result is -1.
int FirstLineBreak(const QString& text) {
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
    const qsizetype carriageReturn = text.indexOf(QLatin1Char('\r'));
    if (lineFeed < 0 || carriageReturn < 0)
        return int(std::max(lineFeed, carriageReturn));
    return int(std::min(lineFeed, carriageReturn));
}

QString PrintedLine::text() const {
    // When every run is plain narrow text, one character fills one place, so the line is built by
    // string position. A later run overwrites the places of an earlier one it overlaps, and gaps
    // before a run are blanks.
    const bool plain =
        std::all_of(runs.begin(), runs.end(), [](const PrintedRun& run) { return IsPlainNarrow(run.text); });
    if (plain) {
        QString result;
        for (const PrintedRun& run : runs) {
            const int at = run.column - 1;
            if (result.size() < at)
                result += QString(at - result.size(), QLatin1Char(' '));
            result = result.left(at) + run.text + result.mid(at + run.text.size());
        }
        return result;
    }
    // Place by place: each holds the character that starts there (the second place of a wide one holds nothing).
    std::vector<QString> places;
    for (const PrintedRun& run : runs) {
        size_t at = size_t(std::max(run.column - 1, 0));
        for (const PlacedCharacter& c : PlacedCharacters(run.text)) {
            const QString character = run.text.mid(c.start, c.length);
            // A zero-place character joins the character in the place before it; at the start of
            // the line it has nothing to join and is dropped.
            if (c.places == 0) {
                if (at > 0 && at <= places.size())
                    places[at - 1] += character;
                continue;
            }
            // Places no run writes stay blanks.
            if (places.size() < at + size_t(c.places))
                places.resize(at + size_t(c.places), QStringLiteral(" "));
            places[at] = character;
            for (int k = 1; k < c.places; ++k)
                places[at + size_t(k)].clear();
            at += size_t(c.places);
        }
    }
    QString result;
    for (const QString& place : places)
        result += place;
    return result;
}

// Matches by places, not characters, so a column in the second place of a wide character still
// finds its run; the first matching run wins.
const PrintedRun* PrintedLine::runAt(int column) const {
    for (const PrintedRun& run : runs) {
        if (column >= run.column && column < run.column + TextPlaces(run.text))
            return &run;
    }
    return nullptr;
}

// The starting style is sent to the printer so it and m_style agree before anything is printed.
PrintedPage::PrintedPage(PagePrinter* printer, bool record) : m_printer(printer), m_record(record) {
    if (m_printer) {
        m_printer->setFontName(m_style.font);
        m_printer->setFontSize(m_style.size);
        m_printer->setFontBold(m_style.bold);
        m_printer->setFontUnderline(m_style.underline);
        m_printer->setFontItalic(m_style.italic);
        m_printer->setForeColor(PagePrinter::packedColor(m_style.color));
    }
}

// A probe starts from the page's printer, state, style and column, but with none of its recorded
// lines or heading, so writing to it leaves this page's own lines and counters unchanged.
PrintedPage::PrintedPage(const PrintedPage& from, Probe)
    : m_printer(from.m_printer), m_ok(from.m_ok), m_style(from.m_style), m_column(from.m_column) {}

// The printer's heading callback captures this page, so it is removed before the page goes away.
PrintedPage::~PrintedPage() {
    if (m_printer && m_heading)
        m_printer->setSheetHeading({});
}

void PrintedPage::setSheetHeading(std::function<void(PrintedPage&)> heading) {
    m_heading = std::move(heading);
    if (!m_printer)
        return;
    // An empty heading clears the printer's callback too.
    if (m_heading)
        m_printer->setSheetHeading([this] { headFullSheet(); });
    else
        m_printer->setSheetHeading({});
}

// The line being built is set aside, and the heading is written on a fresh line from column 1. A
// line the heading leaves open is closed so it does not mix with the set-aside line, which is then
// put back with its column and style. m_sheet counts up first so the heading's lines carry the new
// sheet.
void PrintedPage::headFullSheet() {
    ++m_sheet;
    const PrintedLine open = m_open;
    const int column = m_column;
    const PrintStyle style = m_style;
    m_open = PrintedLine();
    m_column = 1;
    m_heading(*this);
    if (!m_open.runs.empty())
        closeLine();
    m_open = open;
    m_column = column;
    m_style = style; // the printer puts its font and colour back itself
}

// Without a usable printer, or when a measure is already running, the probe runs printer-less and
// the count is the lines it ended. Otherwise the printer measures the statements and returns its
// own count.
int PrintedPage::linesTaken(const std::function<void(PrintedPage&)>& statements) {
    PrintedPage probe(*this, Probe{});
    if (!m_printer || !m_ok || m_printer->measuring()) {
        probe.m_printer = nullptr;
        statements(probe);
        return probe.m_linesEnded;
    }
    m_printer->beginMeasure();
    statements(probe);
    probe.m_printer = nullptr;
    return m_printer->endMeasure();
}

int PrintedPage::linesFor(const QString& text) {
    // A text that stays on its line takes that line: only a text that may go on under itself is laid out.
    if (m_printer && m_ok && !m_printer->measuring() && m_printer->fitsOnLine(text))
        return 1;
    return linesTaken([&text](PrintedPage& page) { page.line(text); });
}

int PrintedPage::linesFor(const QStringList& fields) {
    if (m_printer && m_ok && !m_printer->measuring() && m_printer->fitsOnLine(fields.join(QString())))
        return 1;
    return linesTaken([&fields](PrintedPage& page) { page.fields(fields).endLine(); });
}

void PrintedPage::startText(const QString& piece) {
    if (piece.isEmpty())
        return;
    // An empty piece neither prints nor records a run.
    if (m_printer && m_ok)
        m_ok = m_printer->printThen(piece);
    recordRun(piece);
}

// The column advances in places even when nothing is recorded, since zones and later runs depend
// on it.
void PrintedPage::recordRun(const QString& piece) {
    if (m_record)
        m_open.runs.push_back(PrintedRun{m_column, piece, m_style});
    m_column += TextPlaces(piece);
}

// The line is stamped with the sheet, document and font size current when it closes, so a size
// change mid-line gives the whole line the later size.
void PrintedPage::closeLine() {
    ++m_linesEnded;
    if (m_record) {
        m_open.sheet = m_sheet;
        m_open.document = m_document;
        m_open.size = m_style.size;
        m_lines.push_back(m_open);
    }
    m_open = PrintedLine();
    m_column = 1;
}

// Each line break ends the line before it, and the piece after the last break stays open: "a\nb"
// prints and ends "a" and leaves "b" open.
PrintedPage& PrintedPage::text(const QString& text) {
    if (FirstLineBreak(text) < 0) {
        startText(text);
        return *this;
    }
    const QStringList pieces = text.split(lineBreak());
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            endLine();
        startText(pieces[i]);
    }
    return *this;
}

// Text with a line break goes through text() and loses its field split, and empty fields print
// nothing. Otherwise the printer gets the fields apart, but the recording holds them as one run.
PrintedPage& PrintedPage::fields(const QStringList& fields) {
    const QString joined = fields.join(QString());
    if (FirstLineBreak(joined) >= 0 || joined.isEmpty())
        return text(joined);
    if (m_printer && m_ok)
        m_ok = m_printer->printFieldsThen(fields);
    recordRun(joined);
    return *this;
}

PrintedPage& PrintedPage::number(qint64 number) {
    return text(NumberItem(number));
}

PrintedPage& PrintedPage::date(const QDate& date) {
    return text(DateItem(date));
}

PrintedPage& PrintedPage::nextZone() {
    if (m_printer && m_ok)
        m_printer->nextZone();
    m_column = NextZoneColumn(m_column);
    return *this;
}

// Moves zone - 1 zones on from the current column, so atZone(2) lands in the second zone only on a
// fresh line; zone 1 or less does not move.
PrintedPage& PrintedPage::atZone(int zone) {
    for (int i = 1; i < zone; ++i)
        nextZone();
    return *this;
}

// The line is closed and recorded even when printing failed.
PrintedPage& PrintedPage::endLine() {
    if (m_printer && m_ok && !m_printer->print())
        m_ok = false;
    closeLine();
    return *this;
}

PrintedPage& PrintedPage::line(const QString& text) {
    this->text(text);
    return endLine();
}

PrintedPage& PrintedPage::font(const QString& name) {
    m_style.font = name;
    if (m_printer)
        m_printer->setFontName(name);
    return *this;
}

PrintedPage& PrintedPage::size(double points) {
    m_style.size = points;
    if (m_printer)
        m_printer->setFontSize(points);
    return *this;
}

PrintedPage& PrintedPage::bold(bool on) {
    m_style.bold = on;
    if (m_printer)
        m_printer->setFontBold(on);
    return *this;
}

PrintedPage& PrintedPage::underline(bool on) {
    m_style.underline = on;
    if (m_printer)
        m_printer->setFontUnderline(on);
    return *this;
}

PrintedPage& PrintedPage::italic(bool on) {
    m_style.italic = on;
    if (m_printer)
        m_printer->setFontItalic(on);
    return *this;
}

PrintedPage& PrintedPage::color(quint32 packed) {
    m_style.color = packed;
    if (m_printer)
        m_printer->setForeColor(PagePrinter::packedColor(packed));
    return *this;
}

PrintedPage& PrintedPage::logo(const QImage& picture) {
    if (m_printer && m_ok && !m_printer->PaintPicture(picture, 0, 0))
        m_ok = false;
    return *this;
}

// An open line is recorded and counted as ended but not sent with print(); the new sheet starts at
// column 1.
PrintedPage& PrintedPage::newPage() {
    if (!m_open.runs.empty())
        closeLine();
    if (m_printer && m_ok && !m_printer->NewPage())
        m_ok = false;
    m_column = 1;
    ++m_sheet;
    return *this;
}

// Sheets restart at 1 and later lines carry the next document number. m_ok is not reset, so the
// result reports any failure since the page was made.
bool PrintedPage::endDocument() {
    if (!m_open.runs.empty())
        closeLine();
    if (m_printer && m_ok && !m_printer->EndDoc())
        m_ok = false;
    m_column = 1;
    m_sheet = 1;
    ++m_document;
    return m_ok;
}

// A failed or missing printer gives NoSheetEnd rather than a count.
int PrintedPage::linesLeft() const {
    if (!m_printer || !m_ok)
        return NoSheetEnd;
    return m_printer->LinesLeft();
}

int PrintedPage::lineColumns() const {
    if (!m_printer)
        return NoSheetEnd;
    return std::max(1, m_printer->ColumnsPerLine());
}

// The open line is included as it would be stamped if closed now, without closing it.
std::vector<PrintedLine> PrintedPage::lines() const {
    std::vector<PrintedLine> all = m_lines;
    if (!m_open.runs.empty()) {
        PrintedLine open = m_open;
        open.sheet = m_sheet;
        open.document = m_document;
        open.size = m_style.size;
        all.push_back(open);
    }
    return all;
}

// Two blank lines in the report font come first, then the bold 15-point black titles in the second
// zone behind seven blanks. The date lines follow at dateSize in the third zone, then the plain
// rules and the caller's heads; the logo is painted last at the sheet's origin.
void PrintPageHeader(PrintedPage& page, const PageHeader& header) {
    page.font(ReportFont).line().line();
    page.bold(true).size(15).color(PrintColor::Black);
    page.atZone(2).line(SevenBlanks + header.appTitle);
    page.atZone(2).fields(QStringList{SevenBlanks} + header.title).endLine();
    page.size(header.dateSize);
    for (const QStringList& dateLine : header.dateLines)
        page.atZone(3).fields(dateLine).endLine();
    page.bold(false);
    for (int i = 0; i < header.rules; ++i)
        page.atZone(2).line(RuleText(HeaderRuleWidth));
    if (header.heads)
        header.heads(page);
    page.logo(header.logo);
}

// Sheet 3 with 2 blanks gives "  Page # 3 ".
QString FooterText(int blanks, int sheet) {
    return QString(std::max(blanks, 0), QLatin1Char(' ')) + QStringLiteral("Page #") + NumberItem(sheet);
}

// Blank lines fill the sheet up to counter.fill before the footer. The sheet number is raised
// first, so a counter at 0 prints "Page # 1 ".
void CloseSheet(PrintedPage& page, SheetCounter& counter) {
    while (counter.lines < counter.fill) {
        page.line();
        ++counter.lines;
    }
    ++counter.sheet;
    page.line(FooterText(counter.footerBlanks, counter.sheet));
    counter.lines = 0;
}

// The copy count is set to 1 before the dialog and again after it, so the device is left at one
// copy while the chosen count goes back in choice.copies. A range is used only when the user
// picked one with a from page above 0, and it is clamped to firstPage..lastPage: with pages 1 to
// 5, a choice of 3 to 9 gives 3 to 5.
PrinterChoice AskPrinter(PagePrinter& printer, int firstPage, int lastPage) {
    QPrinter& device = printer.device();
    device.setCopyCount(1);
    PrinterChoice choice;
    choice.accepted = Messages::choosePrinter(device, firstPage, lastPage);
    choice.copies = std::max(1, device.copyCount());
    if (lastPage > 0) {
        const bool ranged = device.printRange() == QPrinter::PageRange && device.fromPage() > 0;
        choice.fromPage = ranged ? std::max(device.fromPage(), firstPage) : firstPage;
        choice.toPage = ranged ? std::min(std::max(device.toPage(), choice.fromPage), lastPage) : lastPage;
    }
    device.setCopyCount(1);
    return choice;
}

QImage DefaultReportLogo() {
    Q_INIT_RESOURCE(reportlogo);
    return QImage(QStringLiteral(":/images/ReportLogo.png"));
}

// A path of six characters or fewer, a path that is not a file, or a file that does not load as an
// image falls back to the built-in logo.
QImage ReportLogo(const QString& logoPath) {
    if (logoPath.size() > 6 && QFileInfo(logoPath).isFile()) {
        const QImage picture(logoPath);
        if (!picture.isNull())
            return picture;
    }
    return DefaultReportLogo();
}

void ReportPrintFailure(PagePrinter& printer) {
    printer.reportFailure();
    Shared().MsgAnswerText = QStringLiteral("1");
}

// The print job is abandoned with KillDoc and the wait cursor is put back before the message is
// shown.
void ReportReadFailure(PagePrinter& printer, const QString& why) {
    printer.KillDoc();
    WaitCursor::restoreNormal();
    Messages::show(QStringLiteral("The key-system file could not be read, so nothing more was printed.\n%1").arg(why));
    Shared().MsgAnswerText = QStringLiteral("1");
}
