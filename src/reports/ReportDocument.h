#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class PagePrinter;

// Text colours of the printed reports, packed with red in the low byte and blue in the high byte.
namespace ReportColor {
constexpr quint32 Black = 0x000000;
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Green = 0x00FF00;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 Cyan = 0xFFFF00;
} // namespace ReportColor

// One printed document of a report, written as the statements the page printer runs, in order: font settings, text
// that leaves the line open, zone advances, line ends, the logo and new pages. The report functions build it without a
// printer, so tests read its pages directly; PrintReportDocument() sends it to a printer.
class ReportDocument {
public:
    enum class Kind { FontName, Size, Bold, Italic, Underline, Color, Zone, Text, EndLine, Logo, NewPage };
    struct Step {
        Kind kind;
        QString text;
        double size = 0;
        bool flag = false;
        quint32 color = 0;
    };

    void fontName(const QString& name);
    void size(double points);
    void bold(bool on);
    void italic(bool on);
    void underline(bool on);
    void color(quint32 packed);
    // Moves on to the start of the next print zone (14 columns), `count` times; the line stays open.
    void zone(int count = 1);
    // Prints the text and leaves the line open. A line break inside the text prints as blanks (one per character), so
    // a line always stays one printed line.
    void then(const QString& text);
    // Prints the text (if any) and ends the line.
    void line(const QString& text = QString());
    // Paints the window's logo at the top left corner of the sheet; the print position does not move.
    void logo();
    void newPage();

    const QVector<Step>& steps() const { return m_steps; }
    bool isEmpty() const { return m_steps.isEmpty(); }

    // What the document prints, as the pages a reader sees: each printed piece with the column it starts at (from 1)
    // and the settings it was printed with. A new page at the end of the document makes no sheet.
    struct Piece {
        int column = 1;
        QString text;
        quint32 color = 0;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    using Line = QList<Piece>;
    using Page = QList<Line>;
    QList<Page> pages() const;
    // The pages as plain text: each line its pieces at their columns, trailing blanks removed.
    QList<QStringList> pageTexts() const;
    static QString lineText(const Line& line);

private:
    QVector<Step> m_steps;
};

// Replaces every line break of a text that goes on one printed line: a CR LF pair by two blanks, a lone CR or LF by
// one blank.
QString OnePrintedLine(const QString& text);

// Prints the document on the printer and ends it (one print job). A new page is made only when something follows it,
// so the document never ends with an empty sheet. False when the printer failed; the caller cancels and reports it.
bool PrintReportDocument(const ReportDocument& document, PagePrinter& printer, const QImage& logo);
