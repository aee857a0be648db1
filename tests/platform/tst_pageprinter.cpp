#include "fixtures/PdfText.h"
#include "platform/PagePrinter.h"
#include "platform/ScriptedMessages.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A line of 96 numbered columns at the left margin. pdftotext lays a page out on the character grid it finds there;
// the ruler gives it the grid of 10-point Courier New, and the columns of other texts are read against it.
void printRuler(PagePrinter& printer) {
    QString ruler;
    for (int column = 1; column <= 96; ++column)
        ruler += column % 10 == 0 ? QChar(u'0' + column / 10 % 10) : column % 5 == 0 ? QChar(u'+') : QChar(u'.');
    printer.setFontName(QStringLiteral("Courier New"));
    printer.setFontSize(10);
    printer.print(ruler);
}

// The column (from 1) at which `word` stands on its printed line, counted against the ruler.
int columnOf(const QString& text, const QString& word) {
    const int origin = lineWith(text, QStringLiteral("....+....1")).indexOf(QLatin1String("....+....1"));
    const int at = lineWith(text, word).indexOf(word);
    return origin < 0 || at < 0 ? -1 : at - origin + 1;
}

// Prints one document holding `text` on the page printer.
bool printDocument(PagePrinter& printer, const QString& text, const QColor& color = Qt::black) {
    printer.setForeColor(color);
    return printer.print(text) && printer.EndDoc();
}

// A printer set to print into the PDF file `path`, as the printer dialog leaves it.
void printIntoFile(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PagePrinter::setDefaultPage(printer);
}

// The first sheet of a PDF rendered at `dotsPerInch`; a null image when it cannot be rendered.
QImage firstSheet(const QString& pdf, int dotsPerInch) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("sheet"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"),
                                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    process.waitForFinished(30000);
    return QImage(stem + QStringLiteral(".png"));
}

// The longest run of dark pixels in one row of the image between rows `top` and `bottom`.
int longestDarkRun(const QImage& image, int top, int bottom) {
    int longest = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The pixels of the first sheet of a PDF, rendered at 40 dots per inch, that are clearly blue.
int bluePixels(const QString& pdf) {
    const QImage image = firstSheet(pdf, 40);
    if (image.isNull())
        return -1;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 60 && c.blue() > c.green() + 60)
                ++blue;
        }
    }
    return blue;
}

} // namespace

class TestPagePrinter : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentTestFunction()));
    }

    // Courier New at 10 points is 12 characters to the inch: texts placed by inches land in fixed columns, whatever
    // the weight or underline of the text before them and the size of the lines above.
    void textsLandInTheirColumns_data() {
        QTest::addColumn<bool>("firstBold");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<double>("titleSize");
        QTest::newRow("plain") << false << false << 0.0;
        QTest::newRow("bold first item") << true << false << 0.0;
        QTest::newRow("underlined") << false << true << 0.0;
        QTest::newRow("below a 15-point title") << false << false << 15.0;
    }
    void textsLandInTheirColumns() {
        QFETCH(bool, firstBold);
        QFETCH(bool, underline);
        QFETCH(double, titleSize);
        {
            PagePrinter printer(m_pdf);
            if (titleSize > 0) {
                printer.setFontBold(true);
                printer.setFontSize(titleSize);
                printer.print(QStringLiteral("       Key List Chart"));
                printer.setFontBold(false);
            }
            printRuler(printer);
            printer.setFontUnderline(underline);
            printer.setFontBold(firstBold);
            printer.printThen(QStringLiteral("KEYID"));
            printer.setFontBold(false);
            printer.setCurrentX(2 * PagePrinter::TwipsPerInch);
            printer.printThen(QStringLiteral("CUTS"));
            printer.setCurrentX(4 * PagePrinter::TwipsPerInch);
            QVERIFY(printer.print(QStringLiteral("DEPT")));
            printer.print(QStringLiteral("NEXTLINE"));
            QVERIFY(printer.EndDoc());
        }
        const QString text = pdfText(m_pdf);
        QVERIFY2(columnOf(text, QStringLiteral("KEYID")) == 1, qPrintable(text));
        QVERIFY2(columnOf(text, QStringLiteral("CUTS")) == 25, qPrintable(text));
        QVERIFY2(columnOf(text, QStringLiteral("DEPT")) == 49, qPrintable(text));
        // print() ended the line: the next text starts at the left margin of the line below.
        QCOMPARE(columnOf(text, QStringLiteral("NEXTLINE")), 1);
        QVERIFY(text.indexOf(QLatin1String("NEXTLINE")) > text.indexOf(QLatin1String("DEPT")));
    }

    // Blanks printed alone leave no ink but keep their place: the text after them stands where it would after blanks
    // printed with it, in another weight too.
    void blanksAloneKeepTheirPlace() {
        {
            PagePrinter printer(m_pdf);
            printRuler(printer);
            printer.printThen(QString(12, QLatin1Char(' ')));
            printer.setFontBold(true);
            QVERIFY(printer.print(QStringLiteral("AFTER")));
            printer.setFontBold(false);
            QVERIFY(printer.print(QStringLiteral("            WITH")));
            QVERIFY(printer.EndDoc());
        }
        const QString text = pdfText(m_pdf);
        QVERIFY2(columnOf(text, QStringLiteral("AFTER")) == 13, qPrintable(text));
        QVERIFY2(columnOf(text, QStringLiteral("WITH")) == 13, qPrintable(text));
    }

    // An underlined text is underlined from its first character to its last, trailing blanks included: the blanks
    // of a signature line are the line signed on. Its text stays where it would be without the underline.
    void underlineRunsUnderTheWholeText_data() {
        QTest::addColumn<bool>("underline");
        QTest::addColumn<double>("size");
        QTest::newRow("underlined") << true << 10.0;
        QTest::newRow("underlined, 15 points") << true << 15.0;
        QTest::newRow("not underlined") << false << 10.0;
    }
    void underlineRunsUnderTheWholeText() {
        QFETCH(bool, underline);
        QFETCH(double, size);
        const QString text = QStringLiteral(" 7***Returned!") + QString(40, QLatin1Char(' '));
        double width = 0;
        double lineHeight = 0;
        {
            PagePrinter printer(m_pdf);
            printer.setFontSize(size);
            printer.print(QStringLiteral("ABOVE"));
            printer.setFontUnderline(underline);
            QCOMPARE(printer.FontUnderline(), underline);
            width = printer.TextWidth(text);
            lineHeight = printer.TextHeight();
            printer.print(text);
            printer.setFontUnderline(false);
            printer.print(QStringLiteral("BELOW"));
            QVERIFY(printer.EndDoc());
        }
        const QString read = pdfText(m_pdf);
        QCOMPARE(lineWith(read, QStringLiteral("7***Returned!")).indexOf(QLatin1Char('7')),
                 lineWith(read, QStringLiteral("ABOVE")).indexOf(QLatin1Char('A')) + 1);
        constexpr int DotsPerInch = 100;
        const QImage sheet = firstSheet(m_pdf, DotsPerInch);
        QVERIFY(!sheet.isNull());
        // The second line of the sheet, below the sixth of an inch of margin.
        const double toDots = DotsPerInch / PagePrinter::TwipsPerInch;
        const int top = int((PagePrinter::TwipsPerInch / 6 + lineHeight) * toDots);
        const int run = longestDarkRun(sheet, top, top + int(lineHeight * toDots) + 1);
        const int textDots = int(width * toDots);
        if (underline)
            QVERIFY2(run >= textDots - 3 && run <= textDots + 3,
                     qPrintable(QStringLiteral("%1 of %2").arg(run).arg(textDots)));
        else
            QVERIFY2(run < textDots / 4, qPrintable(QString::number(run)));
    }

    void printMovesThePosition() {
        PagePrinter printer(m_pdf);
        printer.setFontSize(10);
        const double line = printer.TextHeight();
        printer.printThen(QStringLiteral("AB"));
        QCOMPARE(printer.CurrentX(), printer.TextWidth(QStringLiteral("AB")));
        QCOMPARE(printer.CurrentY(), 0.0);
        printer.print(QStringLiteral("CD"));
        QCOMPARE(printer.CurrentX(), 0.0);
        QCOMPARE(printer.CurrentY(), line);
        printer.print();
        QCOMPARE(printer.CurrentY(), 2 * line);
        // Line breaks in a text end lines as well.
        printer.print(QStringLiteral("FIRST\r\nSECOND"));
        QCOMPARE(printer.CurrentY(), 4 * line);
        QVERIFY(printer.EndDoc());

        const QString text = pdfText(m_pdf);
        QVERIFY2(text.contains(QLatin1String("ABCD")), qPrintable(text));
        QCOMPARE(lineWith(text, QStringLiteral("SECOND")).trimmed(), QStringLiteral("SECOND"));
    }

    // The named fonts must come out in their metric twins, or every fixed column of the charts moves.
    void namedFontsKeepTheirWidths() {
        PagePrinter printer(m_pdf);
        printer.setFontName(QStringLiteral("Courier New"));
        printer.setFontSize(10);
        // Ten characters of 6 points each: 60 points.
        QVERIFY(qAbs(printer.TextWidth(QStringLiteral("0123456789")) - 60 * PagePrinter::TwipsPerPoint) < 12);
        QVERIFY(printer.TextHeight() > 10 * PagePrinter::TwipsPerPoint);
        QVERIFY(printer.TextHeight() < 13 * PagePrinter::TwipsPerPoint);
        printer.print(QStringLiteral("mono"));
        printer.setFontBold(true);
        printer.print(QStringLiteral("mono bold"));
        printer.setFontBold(false);
        printer.setFontName(QStringLiteral("Arial"));
        QVERIFY(printer.TextWidth(QStringLiteral("W")) > 3 * printer.TextWidth(QStringLiteral("i")));
        printer.print(QStringLiteral("sans"));
        printer.setFontName(QStringLiteral("Times New Roman"));
        printer.print(QStringLiteral("serif"));
        QVERIFY(printer.EndDoc());

        const QString fonts = pdfTool(QStringLiteral("pdffonts"), m_pdf);
        for (const char* font : {"LiberationMono ", "LiberationMono-Bold", "LiberationSans", "LiberationSerif"})
            QVERIFY2(fonts.contains(QLatin1String(font)), qPrintable(fonts));
    }

    void newPageStartsTheNextSheet() {
        PagePrinter printer(m_pdf);
        printer.print(QStringLiteral("Page # 1"));
        QCOMPARE(printer.page(), 1);
        QVERIFY(printer.NewPage());
        QCOMPARE(printer.page(), 2);
        QCOMPARE(printer.CurrentY(), 0.0);
        printer.print(QStringLiteral("Page # 2"));
        QVERIFY(printer.EndDoc());
        QCOMPARE(printer.page(), 0);

        QCOMPARE(pageCount(m_pdf), 2);
        QVERIFY(pdfText(m_pdf, 1).contains(QLatin1String("Page # 1")));
        QVERIFY(!pdfText(m_pdf, 1).contains(QLatin1String("Page # 2")));
        QVERIFY(pdfText(m_pdf, 2).contains(QLatin1String("Page # 2")));
    }

    // A sheet is started by its first output: a new page right before the end leaves no blank sheet, and one before
    // a picture starts the sheet for it.
    void newPageBeforeTheEndLeavesNoBlankSheet() {
        PagePrinter printer(m_pdf);
        printer.print(QStringLiteral("receipt one"));
        QVERIFY(printer.NewPage());
        QVERIFY(printer.print());
        QVERIFY(printer.EndDoc());
        QCOMPARE(pageCount(m_pdf), 1);

        QImage logo(48, 48, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        printer.print(QStringLiteral("first sheet"));
        QVERIFY(printer.NewPage());
        QVERIFY(printer.PaintPicture(logo, 0, 0));
        QVERIFY(printer.EndDoc());
        QCOMPARE(pageCount(PagePrinter::DocumentPath(m_pdf, 2)), 2);
    }

    // Each document of a PDF printer has its own file; a cancelled one takes only its own file with it.
    void eachDocumentHasItsOwnFile() {
        QCOMPARE(PagePrinter::DocumentPath(QStringLiteral("/tmp/a.b/chart.pdf"), 1),
                 QStringLiteral("/tmp/a.b/chart.pdf"));
        QCOMPARE(PagePrinter::DocumentPath(QStringLiteral("/tmp/a.b/chart.pdf"), 3),
                 QStringLiteral("/tmp/a.b/chart-3.pdf"));
        QCOMPARE(PagePrinter::DocumentPath(QStringLiteral("/tmp/a.b/chart"), 2), QStringLiteral("/tmp/a.b/chart-2"));

        PagePrinter printer(m_pdf);
        printer.print(QStringLiteral("page view"));
        QVERIFY(printer.EndDoc());
        printer.print(QStringLiteral("pinning"));
        printer.KillDoc();
        const QString second = PagePrinter::DocumentPath(m_pdf, 2);
        QVERIFY(!QFileInfo::exists(second));
        printer.print(QStringLiteral("pinning again"));
        QVERIFY(printer.EndDoc());
        QVERIFY(pdfText(m_pdf).contains(QLatin1String("page view")));
        QVERIFY(pdfText(second).contains(QLatin1String("pinning again")));
    }

    // A document that runs past the bottom of a sheet goes on at the top of the next one; no line is lost.
    void linesPastTheBottomGoOnANewSheet() {
        PagePrinter printer(m_pdf);
        printer.setFontSize(10);
        const int perSheet = int(printer.ScaleHeight() / printer.TextHeight());
        const int lines = perSheet + 10;
        for (int i = 1; i <= lines; ++i)
            printer.print(QStringLiteral("line %1 end").arg(i, 3, 10, QLatin1Char('0')));
        QCOMPARE(printer.page(), 2);
        QVERIFY(printer.EndDoc());

        QCOMPARE(pageCount(m_pdf), 2);
        const QString first = pdfText(m_pdf, 1);
        const QString second = pdfText(m_pdf, 2);
        QVERIFY(first.contains(QStringLiteral("line %1 end").arg(perSheet, 3, 10, QLatin1Char('0'))));
        QVERIFY(second.contains(QStringLiteral("line %1 end").arg(perSheet + 1, 3, 10, QLatin1Char('0'))));
        QVERIFY(second.contains(QStringLiteral("line %1 end").arg(lines, 3, 10, QLatin1Char('0'))));
    }

    // A text too wide for the rest of its line: a little too wide, it is printed smaller, whole, on its line; much too
    // wide (or starting past the edge), it goes on under itself on the next lines at its own size. Either way every
    // word is on the sheet, readable, and the next line starts below it.
    void textsWiderThanTheSheet_data() {
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("lines"); // lines the text takes
        QTest::newRow("a little too wide") << 1 << 17 << 1;
        QTest::newRow("much too wide") << 15 << 60 << 6;
        QTest::newRow("from past the edge") << 120 << 5 << 2;
    }
    void textsWiderThanTheSheet() {
        QFETCH(int, startColumn);
        QFETCH(int, words);
        QFETCH(int, lines);
        QStringList text;
        for (int word = 1; word <= words; ++word)
            text << QStringLiteral("word%1").arg(word, 2, 10, QLatin1Char('0')); // 6 characters and a blank: 7 each
        {
            PagePrinter printer(m_pdf);
            printer.setFontName(QStringLiteral("Courier New"));
            printer.setFontSize(10);
            printer.setCurrentX(printer.TextWidth(QString(startColumn - 1, QLatin1Char('0'))));
            const double top = printer.CurrentY();
            QVERIFY(printer.print(text.join(QLatin1Char(' '))));
            QCOMPARE(qRound((printer.CurrentY() - top) / printer.TextHeight()), lines);
            QVERIFY(printer.print(QStringLiteral("next")));
            QVERIFY(printer.EndDoc());
        }
        // The right edge of the printable part: a quarter inch inside the sheet.
        QCOMPARE(wordsPast(m_pdf, 612 - 18 + 0.5), QStringList());
        QCOMPARE(wordsSmallerThan(m_pdf, PagePrinter::MinimumReadablePoints - 0.5), QStringList());
        const QString printed = pdfText(m_pdf);
        for (const QString& word : std::as_const(text))
            QCOMPARE(int(printed.count(word)), 1);
        QVERIFY(printed.indexOf(QLatin1String("next")) > printed.indexOf(text.last()));
    }

    void printableSheetIsLetter() {
        PagePrinter printer(m_pdf);
        // Letter, 8.5 x 11 inches, less a quarter inch at the sides and a sixth of an inch at top and bottom.
        QCOMPARE(printer.ScaleWidth(), 8.0 * PagePrinter::TwipsPerInch);
        QCOMPARE(printer.ScaleHeight(), (11.0 - 1.0 / 3.0) * PagePrinter::TwipsPerInch);
        printer.setOrientation(QPageLayout::Landscape);
        QCOMPARE(printer.ScaleWidth(), 10.5 * PagePrinter::TwipsPerInch);
        printer.print(QStringLiteral("wide"));
        QVERIFY(printer.EndDoc());
        QVERIFY(pdfTool(QStringLiteral("pdfinfo"), m_pdf).contains(QLatin1String("792 x 612")));
    }

    // A print zone is 14 columns: zone starts are columns 1, 15, 29, 43 ...
    void nextZone_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("expected");
        QTest::newRow("from the start") << 1 << 1 << 15;
        QTest::newRow("two moves from the start") << 1 << 2 << 29;
        QTest::newRow("inside the second zone") << 23 << 1 << 29;
        QTest::newRow("on a zone start") << 29 << 1 << 43;
        QTest::newRow("just after a zone start") << 30 << 1 << 43;
        QTest::newRow("last column of a zone") << 42 << 1 << 43;
    }
    void nextZone() {
        QFETCH(int, column);
        QFETCH(int, moves);
        QFETCH(int, expected);
        {
            PagePrinter printer(m_pdf);
            printRuler(printer);
            printer.printThen(QString(column - 1, QLatin1Char('x')));
            for (int i = 0; i < moves; ++i)
                printer.nextZone();
            QCOMPARE(printer.CurrentX(), (expected - 1) * printer.TextWidth(QStringLiteral("0")));
            printer.print(QStringLiteral("HERE"));
            QVERIFY(printer.EndDoc());
        }
        const QString text = pdfText(m_pdf);
        QVERIFY2(columnOf(text, QStringLiteral("HERE")) == expected, qPrintable(text));
    }

    void packedColours_data() {
        QTest::addColumn<quint32>("packed");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black") << 0x000000u << QColor(Qt::black);
        QTest::newRow("red") << 0x0000FFu << QColor(Qt::red);
        QTest::newRow("green") << 0x00FF00u << QColor(Qt::green);
        QTest::newRow("blue") << 0xFF0000u << QColor(Qt::blue);
        QTest::newRow("cyan") << 0xFFFF00u << QColor(Qt::cyan);
        QTest::newRow("yellow") << 0x00FFFFu << QColor(Qt::yellow);
        QTest::newRow("magenta") << 0xFF00FFu << QColor(Qt::magenta);
    }
    void packedColours() {
        QFETCH(quint32, packed);
        QFETCH(QColor, colour);
        QCOMPARE(PagePrinter::packedColor(packed), colour);
    }

    void pictureDoesNotMoveThePosition() {
        PagePrinter printer(m_pdf);
        QImage logo(96, 48, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        printer.print(QStringLiteral("header"));
        const double y = printer.CurrentY();
        QVERIFY(printer.PaintPicture(logo, 0, 0));
        QCOMPARE(printer.CurrentX(), 0.0);
        QCOMPARE(printer.CurrentY(), y);
        QVERIFY(printer.EndDoc());
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_pdf});
        images.waitForFinished(30000);
        const QString list = QString::fromUtf8(images.readAllStandardOutput());
        QVERIFY2(list.contains(QRegularExpression(QStringLiteral("image\\s+96\\s+48\\s"))), qPrintable(list));
    }

    // Nothing printed, nothing sent: an ended document without output leaves no file.
    void endingAnEmptyDocumentSendsNothing() {
        PagePrinter printer(m_pdf);
        QVERIFY(printer.EndDoc());
        QVERIFY(!QFileInfo::exists(m_pdf));
    }

    void cancelledDocumentIsDiscarded() {
        PagePrinter printer(m_pdf);
        printer.print(QStringLiteral("half a chart"));
        QVERIFY(printer.documentOpen());
        printer.KillDoc();
        QVERIFY(!printer.documentOpen());
        QVERIFY(!QFileInfo::exists(m_pdf));
        // The printer can start a new document afterwards.
        QVERIFY(printer.print(QStringLiteral("a whole chart")));
        QVERIFY(printer.EndDoc());
        QVERIFY(pdfText(m_pdf).contains(QLatin1String("a whole chart")));
    }

    void deviceThatCannotStartFailsAndIsReported() {
        ScriptedMessages script;
        PagePrinter printer(m_dir.filePath(QStringLiteral("no such folder/chart.pdf")));
        WaitCursor::show();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        QVERIFY(!printer.print(QStringLiteral("Key List Chart")));
        QVERIFY(printer.failed());
        QVERIFY(!printer.printThen(QStringLiteral("more")));
        QVERIFY(!printer.NewPage());
        QVERIFY(!printer.documentOpen());

        printer.reportFailure();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.last().text, QStringLiteral("Check Printer Connection and retry."));
        QCOMPARE(script.last().title, QStringLiteral("Printer Not Found"));
        QCOMPARE(script.last().buttons, Messages::Buttons::Ok);
        QVERIFY(!WaitCursor::showing());
        QVERIFY(!printer.failed());
    }

    // A printer chosen to write a file never writes over a file that is there: each document of a print goes to the
    // name chosen, or the first free name numbered beside it, and the operator is told where they went.
    void chosenFileIsNeverOverwritten() {
        ScriptedMessages script;
        const QString chosen = m_dir.filePath(QStringLiteral("complete-chart.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printIntoFile(printer, chosen);
        {
            PagePrinter first(printer);
            QVERIFY(printDocument(first, QStringLiteral("COMPLETE CHART")));
            QVERIFY(printDocument(first, QStringLiteral("SECOND COPY")));
        }
        QVERIFY(pdfText(chosen).contains(QLatin1String("COMPLETE CHART")));
        QVERIFY(pdfText(PagePrinter::DocumentPath(chosen, 2)).contains(QLatin1String("SECOND COPY")));
        QCOMPARE(script.texts().size(), 1);
        QVERIFY(script.texts().first().contains(PagePrinter::DocumentPath(chosen, 2)));

        // A later command without a dialog: beside the earlier files.
        script.clearShown();
        {
            PagePrinter later(printer);
            QVERIFY(printDocument(later, QStringLiteral("DOORS LIST")));
            QCOMPARE(later.filesWritten(), QStringList{PagePrinter::DocumentPath(chosen, 3)});
        }
        QVERIFY(pdfText(chosen).contains(QLatin1String("COMPLETE CHART")));
        QVERIFY(pdfText(PagePrinter::DocumentPath(chosen, 2)).contains(QLatin1String("SECOND COPY")));
        QVERIFY(pdfText(PagePrinter::DocumentPath(chosen, 3)).contains(QLatin1String("DOORS LIST")));
        QCOMPARE(script.texts().size(), 1);
        QVERIFY(script.texts().first().contains(PagePrinter::DocumentPath(chosen, 3)));

        // The file accepted in the printer dialog (which asked before replacing it) is replaced once.
        script.printToFile(chosen);
        QVERIFY(Messages::choosePrinter(printer));
        script.clearShown();
        {
            PagePrinter replacing(printer);
            QVERIFY(printDocument(replacing, QStringLiteral("NEW CHART")));
            QCOMPARE(replacing.filesWritten(), QStringList{chosen});
        }
        QVERIFY(pdfText(chosen).contains(QLatin1String("NEW CHART")));
        QVERIFY(script.texts().isEmpty());
    }

    // Every document starts with the black pen, whatever colour the document before it on the same printer ended in.
    void documentAfterABlueOneStartsBlack() {
        ScriptedMessages script;
        const QString chosen = m_dir.filePath(QStringLiteral("colours.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printIntoFile(printer, chosen);
        {
            PagePrinter pages(printer);
            pages.setFontSize(40);
            QVERIFY(printDocument(pages, QStringLiteral("BLUE BLUE BLUE"), Qt::blue));
            QVERIFY(printDocument(pages, QStringLiteral("BLACK BLACK BLACK"), Qt::black));
            PagePrinter again(printer);
            again.setFontSize(40);
            QVERIFY(printDocument(again, QStringLiteral("BLACK AGAIN"), Qt::black));
        }
        QVERIFY(bluePixels(chosen) > 50);
        QCOMPARE(bluePixels(PagePrinter::DocumentPath(chosen, 2)), 0);
        QCOMPARE(bluePixels(PagePrinter::DocumentPath(chosen, 3)), 0);
    }

    // Texts side by side on one line, zone after zone, each keep the colour and weight they were printed in, and a
    // text printed before a new page stays on its sheet: a blue one between black ones is the only blue of its line.
    void textsOfOneLineKeepTheirColourAndSheet() {
        {
            PagePrinter printer(m_pdf);
            printer.setFontSize(20);
            printer.printThen(QStringLiteral("AB"));
            printer.nextZone();
            printer.setForeColor(Qt::blue);
            printer.printThen(QStringLiteral("CD"));
            printer.setForeColor(Qt::black);
            printer.nextZone();
            printer.setFontBold(true);
            QVERIFY(printer.print(QStringLiteral("EF")));
            printer.setFontBold(false);
            QVERIFY(printer.print(QStringLiteral("SHEET ONE")));
            QVERIFY(printer.NewPage());
            QVERIFY(printer.print(QStringLiteral("SHEET TWO")));
            QVERIFY(printer.EndDoc());
        }
        const QImage sheet = firstSheet(m_pdf, 80);
        QVERIFY(!sheet.isNull());
        // The blue ink lies between the first and the last text only.
        int left = sheet.width();
        int right = -1;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const QColor c = sheet.pixelColor(x, y);
                if (c.blue() > c.red() + 60 && c.blue() > c.green() + 60) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY(right >= left);
        const QString text = pdfText(m_pdf);
        const QString line = lineWith(text, QStringLiteral("AB"));
        QVERIFY2(line.contains(QLatin1String("CD")) && line.contains(QLatin1String("EF")), qPrintable(text));
        // At 80 dots to the inch, 20-point Courier New takes 80 / 6 dots a character, after a margin of 20 dots; a zone
        // is 14 characters: the blue pair stands in the 15th and 16th places.
        const double place = 80.0 / 6;
        QVERIFY2(left > 20 + 13 * place && right < 20 + 17 * place,
                 qPrintable(QStringLiteral("blue from %1 to %2").arg(left).arg(right)));
        const qsizetype sheetBreak = text.indexOf(QLatin1Char('\f'));
        QVERIFY2(sheetBreak > text.indexOf(QLatin1String("SHEET ONE")), qPrintable(text));
        QVERIFY2(sheetBreak < text.indexOf(QLatin1String("SHEET TWO")), qPrintable(text));
    }

    // A print that fails to start leaves the printer as it was: the next print, to a PDF file chosen in the dialog,
    // goes through.
    void failedPrintLeavesTheNextOneWorking() {
        ScriptedMessages script;
        QPrinter printer(QPrinter::HighResolution);
        printIntoFile(printer, m_dir.filePath(QStringLiteral("no such folder/chart.pdf")));
        {
            PagePrinter failing(printer);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
            QVERIFY(!failing.print(QStringLiteral("HARDWARE TOTALS")));
            failing.reportFailure();
        }
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Check Printer Connection and retry.")});
        const QString good = m_dir.filePath(QStringLiteral("after-failure.pdf"));
        script.printToFile(good);
        QVERIFY(Messages::choosePrinter(printer));
        {
            PagePrinter next(printer);
            QVERIFY(printDocument(next, QStringLiteral("DOORS BY KEY")));
        }
        QVERIFY(pdfText(good).contains(QLatin1String("DOORS BY KEY")));
    }

    // With nothing to print on, the first document opens the printer dialog, where a PDF file can be chosen; Cancel
    // there prints nothing and says nothing more.
    void noPrinterOpensThePrinterDialog() {
        ScriptedMessages script;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
        QVERIFY(PagePrinter::hasNoDevice(printer));
        const QString offered = m_dir.filePath(QStringLiteral("offered.pdf"));
        script.printToFile(offered);
        {
            PagePrinter pages(printer);
            QVERIFY(printDocument(pages, QStringLiteral("PAGE VIEW CHART")));
            QVERIFY(printDocument(pages, QStringLiteral("PINNING CHARTS")));
        }
        QCOMPARE(script.shown().first().kind, ShownDialog::Kind::Printer);
        QVERIFY(pdfText(offered).contains(QLatin1String("PAGE VIEW CHART")));
        QVERIFY(pdfText(PagePrinter::DocumentPath(offered, 2)).contains(QLatin1String("PINNING CHARTS")));

        QPrinter none(QPrinter::HighResolution);
        none.setOutputFormat(QPrinter::PdfFormat);
        script.clearShown();
        script.cancel();
        PagePrinter cancelled(none);
        QVERIFY(!cancelled.print(QStringLiteral("KEY LIST")));
        QVERIFY(cancelled.cancelled());
        cancelled.reportFailure();
        QCOMPARE(script.shown().size(), 1);
        QVERIFY(script.texts().isEmpty());
    }

private:
    QTemporaryDir m_dir;
    QString m_pdf;
};

QTEST_MAIN(TestPagePrinter)
#include "tst_pageprinter.moc"
