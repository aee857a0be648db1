/*
 * Checks PrintedPage, which records or prints report text in fixed columns and zones with running
 * styles, together with the helpers that build fields, numbers, footers and the standard report
 * header. Built with no printer, the page only records its lines, so text, styles and sheet
 * numbers can be inspected. With a PagePrinter, the same calls write a PDF in a temporary folder
 * that the fixtures read back. Other tests cover printer failures reported through scripted
 * messages, the printer dialog, the report logo, and text that runs past the foot of a sheet,
 * where a new sheet starts under the heading set with setSheetHeading.
 */
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "fixtures/PdfText.h"
#include "platform/PagePrinter.h"
#include "platform/ScriptedMessages.h"
#include "platform/WaitCursor.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small report over the conventions: a standard header, `entries` entries of two lines each, 3 entries a sheet.
void printSmallReport(PrintedPage& page, int entries) {
    PageHeader header;
    header.appTitle = QStringLiteral("Keyloom II for Acme Locks");
    header.title = QStringList{QStringLiteral("Test List for North Campus")};
    header.dateLines = {QStringList{QStringLiteral("01/02/2026")}};
    header.heads = [](PrintedPage& p) {
        p.color(PrintColor::Red).line(QStringLiteral("HEAD")).color(PrintColor::Black);
    };
    SheetCounter counter{4, 8, 45};
    PrintPageHeader(page, header);
    for (int i = 1; i <= entries; ++i) {
        page.line(QStringLiteral("ENTRY%1").arg(i)).line(QStringLiteral("   "));
        counter.lines += 2;
        // A sheet is closed and a new one headed only when another entry follows, so a report
        // ending on a full sheet gets no empty sheet after it: 3 entries give one sheet, 4 give
        // two.
        if (counter.full() && i < entries) {
            CloseSheet(page, counter);
            page.newPage();
            PrintPageHeader(page, header);
        }
    }
    // The last sheet is closed the same way, with its fill and footer, before the document ends.
    CloseSheet(page, counter);
    page.endDocument();
}

int countSheets(const std::vector<PrintedLine>& lines) {
    // Sheets are numbered from 1, so the last line's sheet is the count.
    return lines.empty() ? 0 : lines.back().sheet;
}

} // namespace

class TestPrintedPage : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so each one writes its own PDF, named after the function, in
    // the shared temporary folder.
    void init() {
        QVERIFY(m_dir.isValid());
        m_pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentTestFunction()));
    }

    void zoneMoves_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        // Zones start every 14 columns at 1, 15, 29, 43 and so on; nextZone moves to the next
        // start strictly after the current column, so from 29 it goes to 43.
        QTest::newRow("line start") << 1 << 15;
        QTest::newRow("inside the second zone") << 23 << 29;
        QTest::newRow("on a zone start") << 29 << 43;
        QTest::newRow("just after a zone start") << 30 << 43;
        QTest::newRow("last column of a zone") << 42 << 43;
    }
    void zoneMoves() {
        QFETCH(int, column);
        QFETCH(int, expected);
        QCOMPARE(NextZoneColumn(column), expected);
        PrintedPage page(nullptr, true);
        // column - 1 letters leave the print position at the given column before nextZone.
        page.text(QString(column - 1, QLatin1Char('x'))).nextZone().line(QStringLiteral("HERE"));
        // The second line holds X at zone 3, column 29.
        page.atZone(3).line(QStringLiteral("X"));
        const std::vector<PrintedLine> lines = page.lines();
        QCOMPARE(lines.at(0).text().indexOf(QLatin1String("HERE")) + 1, expected);
        QCOMPARE(lines.at(1).text(), QString(28, QLatin1Char(' ')) + QStringLiteral("X"));
    }

    void fieldsAndItems_data() {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        // RightField keeps the end of an over-long text and right-aligns after trimming outer
        // blanks: " AA1  " becomes five blanks and AA1 in 8 places.
        QTest::newRow("right field keeps the end")
            << RightField(QStringLiteral("ABCDEFGHIJKL"), 8) << QStringLiteral("EFGHIJKL");
        QTest::newRow("right field drops outer blanks")
            << RightField(QStringLiteral(" AA1  "), 8) << QStringLiteral("     AA1");
        QTest::newRow("right field of blanks") << RightField(QStringLiteral("            "), 9) << QString(9, ' ');
        QTest::newRow("left field pads") << LeftField(QStringLiteral("AB"), 5) << QStringLiteral("AB   ");
        QTest::newRow("left field cuts") << LeftField(QStringLiteral("ABCDEFGHIJKL"), 10)
                                         << QStringLiteral("ABCDEFGHIJ");
        // A character that does not fit whole is left out and its places are blanks; the field keeps its width, counted
        // in the places its characters are printed in (a flag two, a letter with its accent one).
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
        const QString accented = QString::fromUtf8("E\xCC\x81");
        // The emoji takes two places, so KEY plus three of them is 9 places and a fourth would
        // need 11; a blank fills the tenth.
        QTest::newRow("left field: an emoji across the cut")
            << LeftField(QStringLiteral("KEY") + emoji + emoji + emoji + emoji, 10)
            << QStringLiteral("KEY") + emoji + emoji + emoji + QChar(' ');
        // The flag takes two places: nine letters leave one, so it is dropped for a blank, while
        // after eight letters it ends exactly at ten.
        QTest::newRow("left field: a flag across the cut")
            << LeftField(QStringLiteral("ABCDEFGHI") + flag, 10) << QStringLiteral("ABCDEFGHI ");
        QTest::newRow("left field: a flag ending at the cut")
            << LeftField(QStringLiteral("ABCDEFGH") + flag + QStringLiteral("X"), 10)
            << QStringLiteral("ABCDEFGH") + flag;
        // Ten letters already fill the field, so the E is dropped with its accent; after nine
        // letters it fits as one place.
        QTest::newRow("left field: an accent across the cut")
            << LeftField(QStringLiteral("ABCDEFGHIJ") + accented, 10) << QStringLiteral("ABCDEFGHIJ");
        QTest::newRow("left field: an accented letter ending at the cut")
            << LeftField(QStringLiteral("ABCDEFGHI") + accented + QStringLiteral("X"), 10)
            << QStringLiteral("ABCDEFGHI") + accented;
        // A right field cuts from the front: an emoji straddling the first place is dropped for a
        // blank, while one starting exactly at the cut is kept.
        QTest::newRow("right field: an emoji across the cut")
            << RightField(emoji + QStringLiteral("ABCDEFG"), 8) << QStringLiteral(" ABCDEFG");
        QTest::newRow("right field: an emoji starting at the cut")
            << RightField(QStringLiteral("X") + emoji + QStringLiteral("ABCDEF"), 8)
            << emoji + QStringLiteral("ABCDEF");
        QTest::newRow("right field: a flag across the cut")
            << RightField(flag + QStringLiteral("ABCDEFG"), 8) << QStringLiteral(" ABCDEFG");
        // The accented E lies wholly before the last eight places, so it goes with its accent and
        // no blank is needed.
        QTest::newRow("right field: an accent across the cut")
            << RightField(accented + QStringLiteral("ABCDEFGH"), 8) << QStringLiteral("ABCDEFGH");
        // WrapLines breaks an over-long word only between whole characters: ABCD fills four of
        // five places and the emoji needs two, so it starts the next line; a flag wider than a
        // one-place line still stands alone on its line.
        QTest::newRow("wrapped word: an emoji across the end of the line")
            << WrapLines(QStringLiteral("ABCD") + emoji + QStringLiteral("EF"), 5).join(QLatin1Char('|'))
            << QStringLiteral("ABCD|") + emoji + QStringLiteral("EF");
        QTest::newRow("wrapped word: a flag wider than the line")
            << WrapLines(flag + QStringLiteral("AB"), 1).join(QLatin1Char('|')) << flag + QStringLiteral("|A|B");
        // NumberItem gives a sign place (blank or minus), the digits and a trailing blank;
        // SignedNumberText has the sign place without the trailing blank.
        QTest::newRow("number") << NumberItem(7) << QStringLiteral(" 7 ");
        QTest::newRow("negative number") << NumberItem(-7) << QStringLiteral("-7 ");
        QTest::newRow("signed number text") << SignedNumberText(1234) << QStringLiteral(" 1234");
        QTest::newRow("date") << DateItem(QDate(2026, 3, 5)) << QStringLiteral("03/05/2026");
        // OneLine turns every break, with a CR LF pair counting as one, into two blanks.
        QTest::newRow("CR LF pair") << OneLine(QStringLiteral("Front\r\ndoor")) << QStringLiteral("Front  door");
        QTest::newRow("lone LF") << OneLine(QStringLiteral("Front\ndoor")) << QStringLiteral("Front  door");
        QTest::newRow("lone CR") << OneLine(QStringLiteral("Front\rdoor\r\n")) << QStringLiteral("Front  door  ");
        // The footer is its indent in blanks, "Page #" and the sheet number as NumberItem gives
        // it.
        QTest::newRow("first footer") << FooterText(45, 1) << QString(45, ' ') + QStringLiteral("Page # 1 ");
    }
    void fieldsAndItems() {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void firstLineBreak() {
        // FirstLineBreak gives the index of the first CR or LF, or -1 when there is none.
        QCOMPARE(FirstLineBreak(QStringLiteral("abc")), -1);
        QCOMPARE(FirstLineBreak(QStringLiteral("ab\ncd\r\n")), 2);
        QCOMPARE(FirstLineBreak(QStringLiteral("\r\nab")), 0);
    }

    // Styles last until changed and travel with each text; a text with a line break goes on on the next line.
    void recordedLinesCarryTheirStyles() {
        PrintedPage page(nullptr, true);
        page.bold(true).color(PrintColor::Cyan).text(QStringLiteral("KEY")).bold(false).color(PrintColor::Red);
        page.number(12).nextZone().underline(true).line(QStringLiteral("two\r\nlines"));
        const std::vector<PrintedLine> lines = page.lines();
        QCOMPARE(lines.size(), size_t(2));
        // number(12) adds " 12 " after KEY, and nextZone moves to column 15, where "two" starts.
        QCOMPARE(lines[0].text(), QStringLiteral("KEY 12        two"));
        // Bold and cyan belong to KEY only; the changes made after it reach the number and later
        // text, not KEY.
        QVERIFY(lines[0].runAt(1)->style.bold);
        QCOMPARE(lines[0].runAt(1)->style.color, PrintColor::Cyan);
        QCOMPARE(lines[0].runAt(5)->style.color, PrintColor::Red);
        QVERIFY(!lines[0].runAt(5)->style.bold);
        QVERIFY(lines[0].runAt(15)->style.underline);
        QCOMPARE(lines[1].text(), QStringLiteral("lines"));
    }

    // The standard header's lines stand where the conventions put them; a sheet closes with empty lines up to the
    // fill count and its footer, and only when another entry follows.
    void headerCounterAndFooter_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("sheets");
        QTest::newRow("one entry") << 1 << 1;
        QTest::newRow("a full sheet") << 3 << 1;
        QTest::newRow("one more") << 4 << 2;
        QTest::newRow("two full sheets") << 6 << 2;
    }
    void headerCounterAndFooter() {
        QFETCH(int, entries);
        QFETCH(int, sheets);
        PrintedPage page(nullptr, true);
        printSmallReport(page, entries);
        const std::vector<PrintedLine> lines = page.lines();
        QCOMPARE(countSheets(lines), sheets);
        QCOMPARE(lines[2].text(), QString(21, ' ') + QStringLiteral("Keyloom II for Acme Locks"));
        QVERIFY(lines[2].runs[0].style.bold);
        QCOMPARE(lines[2].runs[0].style.size, 15.0);
        QCOMPARE(lines[3].text(), QString(21, ' ') + QStringLiteral("Test List for North Campus"));
        QCOMPARE(lines[4].text(), QString(28, ' ') + QStringLiteral("01/02/2026"));
        // The app title is size 15 and the date line size 10; the rule is not bold, and the heads
        // callback's red line is the seventh line.
        QCOMPARE(lines[4].runs[0].style.size, 10.0);
        QCOMPARE(lines[5].text(), QString(14, ' ') + QString(83, '_'));
        QVERIFY(!lines[5].runs[0].style.bold);
        QCOMPARE(lines[6].runs[0].style.color, PrintColor::Red);
        // Every sheet: 7 header lines, 8 counted lines, the footer.
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            std::vector<QString> texts;
            for (const PrintedLine& line : lines) {
                if (line.sheet == sheet)
                    texts.push_back(line.text());
            }
            // With 4 entries the second sheet holds one entry, yet it too has 16 lines.
            QCOMPARE(int(texts.size()), 7 + 8 + 1);
            QCOMPARE(texts.back(), QString(45, ' ') + QStringLiteral("Page #") + NumberItem(sheet));
        }
    }

    // On paper: the header's columns, one sheet per closed sheet, no blank sheet at the end, footer at the bottom.
    void reportOnPaper() {
        {
            // The page and printer live in an inner scope, so both are destroyed before the PDF is
            // read.
            auto printer = std::make_unique<PagePrinter>(m_pdf);
            PrintedPage page(printer.get());
            printSmallReport(page, 4);
            QVERIFY(page.ok());
        }
        // 4 entries at 3 a sheet make two PDF pages, the fourth entry alone on the second.
        QCOMPARE(pageCount(m_pdf), 2);
        const QString first = pdfText(m_pdf, 1);
        QVERIFY2(first.contains(QLatin1String("Keyloom II for Acme Locks")), qPrintable(first));
        QVERIFY2(lineWith(first, QStringLiteral("Page #")).trimmed() == QStringLiteral("Page # 1"), qPrintable(first));
        QVERIFY(pdfText(m_pdf, 2).contains(QLatin1String("ENTRY4")));
        QVERIFY(!pdfText(m_pdf, 2).contains(QLatin1String("ENTRY3")));
    }

    // A failure of the printer stops the output; reporting it cancels the open document but keeps an ended one.
    void failureCancelsOnlyTheOpenDocument() {
        ScriptedMessages script;
        auto printer = std::make_unique<PagePrinter>(m_pdf);
        PrintedPage page(printer.get());
        page.line(QStringLiteral("page view"));
        // endDocument ends the first document, so the next line starts a second one, which is the
        // open document when the failure is reported.
        QVERIFY(page.endDocument());
        page.line(QStringLiteral("pinning"));
        WaitCursor::show();
        // The report hides the wait cursor, shows the scripted message and cancels the open second
        // document; the ended first PDF stays.
        ReportPrintFailure(*printer);
        QVERIFY(!WaitCursor::showing());
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Check Printer Connection and retry.")});
        QCOMPARE(script.last().title, QStringLiteral("Printer Not Found"));
        QVERIFY(pdfText(m_pdf).contains(QLatin1String("page view")));
        QVERIFY(!QFile::exists(PagePrinter::DocumentPath(m_pdf, 2)));

        // A path inside a folder that does not exist makes the printer fail on the first output;
        // the warning it logs is expected.
        auto broken = std::make_unique<PagePrinter>(m_dir.filePath(QStringLiteral("missing/folder.pdf")));
        PrintedPage lost(broken.get());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        lost.line(QStringLiteral("x"));
        QVERIFY(!lost.ok());
        // Once failed, the page stays failed and endDocument reports false.
        QVERIFY(!lost.line(QStringLiteral("y")).endDocument());
    }

    void readFailureSaysWhy() {
        ScriptedMessages script;
        auto printer = std::make_unique<PagePrinter>(m_pdf);
        PrintedPage page(printer.get());
        page.line(QStringLiteral("half"));
        ReportReadFailure(*printer, QStringLiteral("disk I/O error"));
        // The half-written document is removed, and the message carries the reason passed in.
        QVERIFY(!QFile::exists(m_pdf));
        QVERIFY(script.last().text.contains(QLatin1String("could not be read")));
        QVERIFY(script.last().text.contains(QLatin1String("disk I/O error")));
    }

    // The dialog offers copies from 1 and a page range; the printer itself prints one copy of each document.
    void printerDialogChoice() {
        ScriptedMessages script;
        // The script accepts the first dialog with 2 copies of pages 2 to 3 and cancels the
        // second.
        script.printer(2, 3, 2).cancel();
        PagePrinter printer(m_pdf);
        const PrinterChoice choice = AskPrinter(printer, 1, 5);
        QVERIFY(choice.accepted);
        QCOMPARE(choice.copies, 2);
        QCOMPARE(choice.fromPage, 2);
        QCOMPARE(choice.toPage, 3);
        QCOMPARE(printer.device().copyCount(), 1);
        // The dialog is offered the range passed in, 1 to 5.
        QCOMPARE(script.last().firstPage, 1);
        QCOMPARE(script.last().lastPage, 5);
        QVERIFY(!AskPrinter(printer, 1, 5).accepted);

        // With nothing scripted, the dialog is accepted as offered: the whole range and one copy.
        ScriptedMessages whole;
        const PrinterChoice all = AskPrinter(printer, 1, 5);
        QCOMPARE(all.fromPage, 1);
        QCOMPARE(all.toPage, 5);
        QCOMPARE(all.copies, 1);
    }

    void logoFallsBackToTheProgramsOwn() {
        const QImage own = DefaultReportLogo();
        QVERIFY(!own.isNull());
        const QString notAPicture = m_dir.filePath(QStringLiteral("logo.bmp"));
        QFile file(notAPicture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
        file.close();
        // A file that is not a picture, a relative name and an absent file all fall back to the
        // built-in logo.
        QCOMPARE(ReportLogo(notAPicture), own);
        QCOMPARE(ReportLogo(QStringLiteral("a.bmp")), own);
        QCOMPARE(ReportLogo(m_dir.filePath(QStringLiteral("absent.bmp"))), own);

        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString pictureFile = m_dir.filePath(QStringLiteral("company.png"));
        QVERIFY(picture.save(pictureFile));
        // A real picture is used as it is, at its own size.
        QCOMPARE(ReportLogo(pictureFile).size(), QSize(30, 20));
    }

    // The lines a statement takes, asked before it is printed, are the lines it takes on the sheet: a text too wide
    // for the rest of its line goes on under itself, from a zone or from the start of the line.
    void linesTakenAreTheLinesPrinted_data() {
        QTest::addColumn<int>("zones");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QString words;
        for (int word = 1; word <= 30; ++word)
            words += QStringLiteral("WORD%1 ").arg(word, 2, 10, QLatin1Char('0'));
        QTest::newRow("short") << 0 << QStringLiteral("Office") << 1;
        QTest::newRow("two lines of words") << 0 << words.trimmed() << 3;
        // From column 85 eleven columns are left: "RESEARCH", "AND", "DEVELOPMENT", "LABS".
        QTest::newRow("department at zone 7") << 6 << QStringLiteral("RESEARCH AND DEVELOPMENT LABS") << 4;
        // From column 71 it is a little too wide: printed smaller, on its line.
        QTest::newRow("department at zone 6") << 5 << QStringLiteral("RESEARCH AND DEVELOPMENT LABS") << 1;
        QTest::newRow("own line break") << 1 << QStringLiteral("first\nsecond") << 2;
        // A rule longer than the line stays on one line; its first character is not a letter, so
        // the PDF count below skips it.
        QTest::newRow("rule past the edge") << 0 << QString(120, QLatin1Char('_')) << 1;
    }
    void linesTakenAreTheLinesPrinted() {
        QFETCH(int, zones);
        QFETCH(QString, text);
        QFETCH(int, lines);
        PagePrinter printer(m_pdf);
        PrintedPage page(&printer);
        page.line(QStringLiteral("above"));
        page.atZone(zones + 1);
        // CurrentY is read before measuring to check that linesFor does not move the printer.
        const double before = printer.CurrentY();
        const int measured = page.linesFor(text);
        QCOMPARE(printer.CurrentY(), before);
        // linesTaken runs the statements on a probe and counts their lines: the text plus one
        // empty line.
        QCOMPARE(page.linesTaken([&](PrintedPage& probe) { probe.line(text).line(); }), measured + 1);
        page.line(text);
        QCOMPARE(measured, lines);
        // Printing moved the printer down by exactly the measured lines, counted in text heights.
        QCOMPARE(qRound((printer.CurrentY() - before) / printer.TextHeight()), lines);
        QVERIFY(page.endDocument());
        // Measuring printed nothing: the text is there once.
        const QString first = text.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 0, 0);
        if (first.front().isLetter())
            QCOMPARE(int(pdfText(m_pdf).count(first)), 1);
        // Without a printer, the lines the statements end.
        PrintedPage record(nullptr, true);
        // For "first\nsecond" that is 2; for the 120-underscore rule it is 1.
        QCOMPARE(record.linesFor(text), int(text.count(QLatin1Char('\n'))) + 1);
    }

    // A line, or a text going on under itself, that would run past the foot of the sheet makes the printer start the
    // next sheet; the print's heading goes on top of it and the text goes on under the heading in its own style,
    // every word once.
    void sheetThePrinterStartsIsHeaded_data() {
        QTest::addColumn<int>("room"); // lines left on the first sheet when the text comes
        QTest::addColumn<int>("zones");
        QTest::newRow("one line left, text of three lines") << 1 << 0;
        QTest::newRow("two lines left, text at zone 5") << 2 << 4;
        QTest::newRow("full sheet, text of three lines") << 0 << 0;
    }
    void sheetThePrinterStartsIsHeaded() {
        QFETCH(int, room);
        QFETCH(int, zones);
        QStringList words;
        for (int word = 1; word <= 36; ++word)
            words << QStringLiteral("ROOM%1").arg(word, 2, 10, QLatin1Char('0'));
        {
            PagePrinter printer(m_pdf);
            PrintedPage page(&printer, true);
            page.size(15).bold(true).line(QStringLiteral("THE HEADING")).size(10).bold(false);
            page.setSheetHeading([](PrintedPage& again) {
                // The callback leaves its own colour set; the checks after the text show that the
                // page's blue comes back anyway.
                again.size(15).bold(true).line(QStringLiteral("THE HEADING")).size(10).bold(false).color(0);
            });
            // Filler lines are printed until only the given room is left on the first sheet.
            for (int filler = 1; page.linesLeft() > room; ++filler)
                page.line(QStringLiteral("filler %1").arg(filler));
            page.color(PrintColor::Blue).underline(false).atZone(zones + 1);
            page.line(words.join(QLatin1Char(' ')));
            // After the heading on the second sheet, the page's style is the text's style again.
            QCOMPARE(page.style().color, PrintColor::Blue);
            QCOMPARE(page.style().size, 10.0);
            page.setSheetHeading({});
            QVERIFY(page.endDocument());
            // The recorded lines also show the text ending on sheet 2.
            QCOMPARE(page.lines().back().sheet, 2);
        }
        const QStringList sheets = pdfSheets(m_pdf);
        QCOMPARE(sheets.size(), 2);
        // Sheet 2 begins with the heading.
        QCOMPARE(sheets[1].trimmed().section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("THE HEADING"));
        const QString all = sheets.join(QLatin1Char('\f'));
        for (const QString& word : std::as_const(words))
            QCOMPARE(int(all.count(word)), 1);
        QVERIFY2(sheets[1].contains(words.last()), qPrintable(sheets[1]));
        // No word is printed smaller than 5.5.
        QCOMPARE(wordsSmallerThan(m_pdf, 5.5), QStringList());
    }

    // A heading that ends in its own large bold font: the text it interrupted goes on under it in the text's font, not
    // the heading's, whether the line runs past the foot or goes on under itself there.
    void textGoesOnInItsOwnFontUnderTheHeading_data() {
        QTest::addColumn<bool>("wraps");
        QTest::newRow("a line past the foot") << false;
        QTest::newRow("a text going on under itself") << true;
    }
    void textGoesOnInItsOwnFontUnderTheHeading() {
        QFETCH(bool, wraps);
        QStringList words;
        for (int word = 1; word <= (wraps ? 36 : 4); ++word)
            words << QStringLiteral("BODY%1").arg(word, 2, 10, QLatin1Char('0'));
        {
            PagePrinter printer(m_pdf);
            PrintedPage page(&printer);
            page.setSheetHeading([](PrintedPage& again) { again.size(16).bold(true).line(QStringLiteral("HEADING")); });
            page.size(10);
            // Without wrapping, the sheet is filled completely, so the single line runs past the
            // foot. With 36 words, one line is left, so the text starts on sheet 1 and goes on
            // under itself past the foot.
            for (int filler = 1; page.linesLeft() > (wraps ? 1 : 0); ++filler)
                page.line(QStringLiteral("FILLER%1").arg(filler));
            page.line(words.join(QLatin1Char(' ')));
            page.line(QStringLiteral("AFTER"));
            page.setSheetHeading({});
            QVERIFY(page.endDocument());
        }
        QCOMPARE(pageCount(m_pdf), 2);
        double bodyHeight = 0;
        double headingHeight = 0;
        QStringList taller;
        // FILLER1, printed first, gives the body height; any other word more than half a unit
        // taller would be text left in the heading's font.
        for (const PdfWord& word : pdfWords(m_pdf)) {
            if (word.text == QLatin1String("FILLER1"))
                bodyHeight = word.height;
            else if (word.text == QLatin1String("HEADING"))
                headingHeight = word.height;
            else if (word.height > bodyHeight + 0.5)
                taller << word.text + QLatin1Char('@') + QString::number(word.height);
        }
        // The heading really is larger, so the check on the other words can tell the two fonts
        // apart.
        QVERIFY(headingHeight > bodyHeight + 3);
        QCOMPARE(taller, QStringList());
        // The line after the interrupted text also lands on sheet 2.
        QVERIFY(pdfText(m_pdf, 2).contains(QLatin1String("AFTER")));
    }

private:
    QTemporaryDir m_dir;
    QString m_pdf;
};

// Unlike the other suites, this one uses QTEST_MAIN rather than the GUI-less form, so a GUI
// application exists for the printer and its dialog.
QTEST_MAIN(TestPrintedPage)
#include "tst_printedpage.moc"
