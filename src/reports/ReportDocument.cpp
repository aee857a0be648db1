/*
 * Records a report's printing statements as a list of steps, then either replays them for a reader
 * as pages of positioned pieces (pages, pageTexts) or sends them to a PagePrinter
 * (PrintReportDocument). Style steps only change the settings copied into later text pieces, zone
 * and text steps move a running column, and line and page ends close the open line. Both replays
 * hold a new page back until something is output after it, so several new pages in a row make one
 * break and a new page at the end makes no empty sheet.
 */
#include "reports/ReportDocument.h"

#include "common/FixedWidthText.h"
#include "platform/PagePrinter.h"

namespace {

constexpr int ZoneColumns = PagePrinter::ZoneColumns;

} // namespace

void ReportDocument::fontName(const QString& name) {
    m_steps.push_back({Kind::FontName, name});
}

void ReportDocument::size(double points) {
    Step step{Kind::Size, {}};
    step.size = points;
    m_steps.push_back(step);
}

void ReportDocument::bold(bool on) {
    Step step{Kind::Bold, {}};
    step.flag = on;
    m_steps.push_back(step);
}

void ReportDocument::italic(bool on) {
    Step step{Kind::Italic, {}};
    step.flag = on;
    m_steps.push_back(step);
}

void ReportDocument::underline(bool on) {
    Step step{Kind::Underline, {}};
    step.flag = on;
    m_steps.push_back(step);
}

void ReportDocument::color(quint32 packed) {
    Step step{Kind::Color, {}};
    step.color = packed;
    m_steps.push_back(step);
}

void ReportDocument::zone(int count) {
    // A count below 1 adds no step.
    for (int i = 0; i < count; ++i)
        m_steps.push_back({Kind::Zone, {}});
}

void ReportDocument::then(const QString& text) {
    // Empty text adds no step, so it neither counts as output nor opens a waiting page.
    if (!text.isEmpty())
        m_steps.push_back({Kind::Text, OnePrintedLine(text)});
}

void ReportDocument::line(const QString& text) {
    then(text);
    m_steps.push_back({Kind::EndLine, {}});
}

void ReportDocument::logo() {
    m_steps.push_back({Kind::Logo, {}});
}

void ReportDocument::newPage() {
    m_steps.push_back({Kind::NewPage, {}});
}

QList<ReportDocument::Page> ReportDocument::pages() const {
    QList<Page> result;
    Page page;
    Line line;
    int column = 1;
    Piece style;
    bool started = false;     // the document has output
    bool pendingPage = false; // a new page waits for output
    // Any text, line end or logo counts as output: it first closes the waiting page, so the break
    // falls right before the first thing printed after the new page.
    auto output = [&] {
        if (pendingPage) {
            result << page;
            page.clear();
            pendingPage = false;
        }
        started = true;
    };
    for (const Step& step : m_steps) {
        switch (step.kind) {
        case Kind::FontName:
            // The font name has no effect on the pages; only the printer uses it.
            break;
        case Kind::Size:
            style.size = step.size;
            break;
        case Kind::Bold:
            style.bold = step.flag;
            break;
        case Kind::Italic:
            style.italic = step.flag;
            break;
        case Kind::Underline:
            style.underline = step.flag;
            break;
        case Kind::Color:
            style.color = step.color;
            break;
        case Kind::Zone:
            // Moves to the first column of the next zone: with ZoneColumns 14, columns 1 and 10
            // both go to 15 and column 15 goes to 29, so a zone step at a zone's start still moves
            // a whole zone.
            column = ((column - 1) / ZoneColumns + 1) * ZoneColumns + 1;
            break;
        case Kind::Text: {
            output();
            Piece piece = style;
            piece.column = column;
            piece.text = step.text;
            line << piece;
            // The column moves by the text's length, so the next piece starts right after it.
            column += int(step.text.size());
            break;
        }
        case Kind::EndLine:
            output();
            // An empty line still goes onto the page as a blank line.
            page << line;
            line.clear();
            column = 1;
            break;
        case Kind::Logo:
            output();
            break;
        case Kind::NewPage:
            if (!line.isEmpty()) { // an open line ends with its sheet
                page << line;
                line.clear();
            }
            column = 1;
            // Before any output a new page is ignored; after it, repeated new pages set the same
            // flag and make one break.
            if (started)
                pendingPage = true;
            break;
        }
    }
    if (!line.isEmpty())
        page << line;
    // A waiting new page at the end is dropped: the page added here is the one holding the last
    // output, and a document without output has no pages.
    if (started)
        result << page;
    return result;
}

QString ReportDocument::lineText(const Line& line) {
    QString text;
    for (const Piece& piece : line) {
        // Pads with blanks up to the piece's column, then cuts back to it, so a piece at an
        // earlier column overwrites what follows: "ABCDE" then "x" at column 3 gives "ABx".
        if (text.size() < piece.column - 1)
            text += Blanks(piece.column - 1 - int(text.size()));
        text = text.left(piece.column - 1) + piece.text;
    }
    return TrimTrailingBlanks(text);
}

QList<QStringList> ReportDocument::pageTexts() const {
    QList<QStringList> result;
    for (const Page& page : pages()) {
        QStringList lines;
        for (const Line& line : page)
            lines << lineText(line);
        result << lines;
    }
    return result;
}

QString OnePrintedLine(const QString& text) {
    // Text without CR or LF comes back unchanged.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString result = text;
    // CR LF pairs go first so each becomes two blanks and the length stays: "a\r\nb" becomes "a
    // b".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

bool PrintReportDocument(const ReportDocument& document, PagePrinter& printer, const QImage& logo) {
    bool pendingPage = false;
    auto output = [&] { // a new page is made only once something is printed on it
        if (!pendingPage)
            return true;
        pendingPage = false;
        return printer.NewPage();
    };
    for (const ReportDocument::Step& step : document.steps()) {
        bool ok = true;
        switch (step.kind) {
        case ReportDocument::Kind::FontName:
            printer.setFontName(step.text);
            break;
        case ReportDocument::Kind::Size:
            printer.setFontSize(step.size);
            break;
        case ReportDocument::Kind::Bold:
            printer.setFontBold(step.flag);
            break;
        case ReportDocument::Kind::Italic:
            printer.setFontItalic(step.flag);
            break;
        case ReportDocument::Kind::Underline:
            printer.setFontUnderline(step.flag);
            break;
        case ReportDocument::Kind::Color:
            printer.setForeColor(PagePrinter::packedColor(step.color));
            break;
        case ReportDocument::Kind::Zone:
            printer.nextZone();
            break;
        case ReportDocument::Kind::Text:
            // Text, line ends and the logo open the waiting page first; if that new page fails,
            // nothing is printed and the job stops.
            ok = output() && printer.printThen(step.text);
            break;
        case ReportDocument::Kind::EndLine:
            ok = output() && printer.print();
            break;
        case ReportDocument::Kind::Logo:
            ok = output() && printer.PaintPicture(logo, 0, 0);
            break;
        case ReportDocument::Kind::NewPage:
            // A new page is asked for only when the printer reports its document open, or one is
            // already waiting, and it waits until output follows.
            pendingPage = printer.documentOpen() || pendingPage;
            break;
        }
        // Any failing step, including a setting that leaves the printer failed, returns false at
        // once, before EndDoc.
        if (!ok || printer.failed())
            return false;
    }
    return printer.EndDoc();
}
