/*
 * Tests the page chart: the pin stacks worked out from a key's cuts, the text layout of the page
 * view and pinning charts, and the Print Page command on created systems. Layout tests print a
 * small 4-pin ShownPage with no printer and inspect the printed lines, their colors, font sizes
 * and sheet numbers. Command tests create an installation, show a page, script the answers to
 * messages and read the PDF files back. Print Page writes the page view chart as document 1 and,
 * after a Yes, the pinning charts as document 2. The chart windows are registered once, before any
 * slot runs.
 */
#include "charts/ChartPinStacks.h"
#include "charts/ChartWindows.h"
#include "charts/PageChart.h"
#include "common/PrintedPage.h"
#include "design/WindowImagePrint.h"
#include "fixtures/ChartSystems.h"
#include "fixtures/PdfText.h"
#include "platform/CommandRegistry.h"
#include "platform/PagePrinter.h"
#include "platform/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QtTest>

namespace {

// A 4-pin page with a few keys: cell 0 empty, cell 20 with a long key ID, cell 40 breaking the safety factor.
ShownPage smallPage() {
    ShownPage shown;
    shown.appTitle = QStringLiteral("Keyloom II for Acme Locks");
    shown.page = QStringLiteral("3");
    shown.system = QStringLiteral("North Campus");
    shown.brand = QStringLiteral("Arrow");
    shown.address = QStringLiteral("1 College Road");
    shown.pins = 4;
    shown.date = QDate(2026, 3, 5);
    // Labels are padded to 20 characters, so the layout tests see the field widths a stored label
    // has.
    const auto set = [&](int cell, const QString& tag, const QString& label) {
        shown.cells[size_t(cell)] = ShownCell{tag, label.leftJustified(20), 10};
    };
    set(104, QStringLiteral("35   "), QString());
    set(105, QStringLiteral("1357 "), QStringLiteral("GM"));
    set(20, QStringLiteral("3524 "), QStringLiteral("ABCDEFGHIJKL"));
    set(40, QStringLiteral("3526*"), QString());
    set(60, QStringLiteral("3528 "), QStringLiteral("AA4"));
    set(81, QStringLiteral("3520 "), QStringLiteral("LM"));
    // Cells 104 and 105 are the master levels the page view lists; cell 81 holds the line master
    // shown on row 1.
    return shown;
}

// The text of each printed line in print order, so tests can pick lines by index.
QStringList texts(const std::vector<PrintedLine>& lines) {
    QStringList all;
    for (const PrintedLine& line : lines)
        all << line.text();
    return all;
}

// Returns the first line containing the word, or null; the pointer points into lines, so that
// vector must outlive it.
const PrintedLine* lineHolding(const std::vector<PrintedLine>& lines, const QString& word) {
    for (const PrintedLine& line : lines) {
        if (line.text().contains(word))
            return &line;
    }
    return nullptr;
}

} // namespace

// The main page with a key edit pending: it notes whether its save ran before anything was printed.
class MainPageWithPendingKey : public MainPageStandIn {
    Q_OBJECT
public:
    // The file of the first printed document; if it is still absent when the save runs, nothing
    // has been printed yet.
    QString printedFile;
    // Counts save calls; the test expects exactly one per command.
    int saves = 0;
    bool savedBeforePrinting = false;

public slots:
    // Each call counts a save and records whether the printed file was still missing at that
    // moment.
    void SaveBeforeLeaving() {
        ++saves;
        savedBeforePrinting = !QFile::exists(printedFile);
    }
};

class TestPageChart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterChartWindows(); }

    // Rows give key, master and control cuts and the expected bottom, top, control and driver
    // strings. Bottom is the lower of key and master cut and top their difference: key 3524
    // against master 1357 gives bottom 1324 and top 2233, and swapping key and master (3 and 7)
    // gives the same bottom 3 and top 4. A missing, blank or marked character counts as 0.
    void pinStacks_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("bottom");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("controlPins");
        QTest::addColumn<QString>("driver");
        QTest::newRow("key below master") << "3"
                                          << "7"
                                          << "5"
                                          << "3"
                                          << "4"
                                          << "8"
                                          << "8";
        QTest::newRow("key above master") << "7"
                                          << "3"
                                          << "5"
                                          << "3"
                                          << "4"
                                          << "8"
                                          << "8";
        QTest::newRow("control J") << "0"
                                   << "0"
                                   << "9"
                                   << "0"
                                   << "0"
                                   << "J"
                                   << "4";
        QTest::newRow("driver D") << "9"
                                  << "9"
                                  << "0"
                                  << "9"
                                  << "0"
                                  << "1"
                                  << "D";
        QTest::newRow("control I") << "0"
                                   << "1"
                                   << "9"
                                   << "0"
                                   << "1"
                                   << "I"
                                   << "4";
        QTest::newRow("short key") << ""
                                   << "6"
                                   << ""
                                   << "0"
                                   << "6"
                                   << "4"
                                   << "D";
        QTest::newRow("no control key") << "3524"
                                        << "1357"
                                        << ""
                                        << "1324"
                                        << "2233"
                                        << "7553"
                                        << "DDDD";
        QTest::newRow("mark and blanks count 0") << "3*"
                                                 << "1 5"
                                                 << ""
                                                 << "10"
                                                 << "20"
                                                 << "7A"
                                                 << "DD";
    }
    void pinStacks() {
        QFETCH(QString, key);
        QFETCH(QString, master);
        QFETCH(QString, control);
        QFETCH(QString, bottom);
        // The pin count is the expected bottom's length, at least 1, so the stack is always
        // computed for one pin or more.
        const int pins = std::max(1, int(bottom.size()));
        const ChartPinStack stack = ComputePinStacks(key, master, control, pins);
        QCOMPARE(stack.bottom, bottom);
        QTEST(stack.top, "top");
        QTEST(stack.control, "controlPins");
        QTEST(stack.driver, "driver");
        // SpacedPins puts a blank before each pin, two characters per pin, as the fixed example
        // shows.
        QCOMPARE(SpacedPins(stack.bottom), SpacedPins(bottom));
        QCOMPARE(SpacedPins(QStringLiteral("1324")), QStringLiteral(" 1 3 2 4"));
    }

    // The page view chart: only the master levels in use, right fields of 8, no blanks for an empty cell.
    void pageViewLayout() {
        const ShownPage shown = smallPage();
        // Printed with no printer; lines() then gives what was laid out.
        PrintedPage page(nullptr, true);
        // The 9 becomes the font size of the key rows, checked on row 0.
        PrintPageViewChart(page, shown, 9);
        const std::vector<PrintedLine> lines = page.lines();
        const QStringList all = texts(lines);
        QCOMPARE(all.at(2), QString(21, ' ') + QStringLiteral("Keyloom II for Acme Locks"));
        QCOMPARE(all.at(3), QString(21, ' ') + QStringLiteral("Page View for Page 3"));
        QCOMPARE(all.at(4), QString(28, ' ') + QStringLiteral("  North Campus    Arrow 03/05/2026"));
        QCOMPARE(all.at(5), QString(28, ' ') + QStringLiteral(" 1 College Road  "));
        // Levels 105 and 104 only, the grand master first, in green.
        const PrintedLine* grand = lineHolding(lines, QStringLiteral("1357 "));
        QVERIFY(grand);
        QCOMPARE(grand->text(), QStringLiteral("       GM 1357 "));
        QCOMPARE(grand->runs[0].style.color, PrintColor::Green);
        // Cell 104 has no label, so its line is blanks before its tag.
        QVERIFY(all.contains(QStringLiteral("          35   ")));
        // Row 0: cell 0 is empty, so cell 20 starts the line without the 19 blanks, the others close up.
        const PrintedLine* row0 = lineHolding(lines, QStringLiteral("EFGHIJKL"));
        QVERIFY(row0);
        // EFGHIJKL is the last 8 characters of the 12-character key ID ABCDEFGHIJKL, which fill
        // the field of 8.
        QVERIFY2(row0->text().startsWith(QStringLiteral("EFGHIJKL 3524          3526*     AA4 3528 ")),
                 qPrintable(row0->text()));
        QCOMPARE(row0->runs[0].style.color, PrintColor::Black);
        QCOMPARE(row0->runs[0].style.size, 9.0);
        // Line master 81 stands on row 1 in blue.
        const PrintedLine* row1 = lineHolding(lines, QStringLiteral("LM 3520"));
        QVERIFY(row1);
        QCOMPARE(row1->text(), QStringLiteral("          LM 3520 "));
        QCOMPARE(row1->runs[0].style.color, PrintColor::Blue);
        // No page break of its own.
        QCOMPARE(lines.back().sheet, 1);
    }

    // The pinning charts: right fields of 9, pin strings " d" per pin, empty cells leave their column empty.
    void pinningLayout() {
        ShownPage shown = smallPage();
        PrintedPage page(nullptr, true);
        PrintPagePinningCharts(page, shown);
        const std::vector<PrintedLine> lines = page.lines();
        QCOMPARE(texts(lines).at(3), QString(21, ' ') + QStringLiteral("Pinning Chart for Page 3"));
        // DEFGHIJKL is the last 9 characters of cell 20's key ID, filling the field of 9.
        const PrintedLine* top = lineHolding(lines, QStringLiteral("DEFGHIJKL"));
        QVERIFY(top);
        // Cell 0 is empty: the zone move after it puts cell 20 at column 15; the pinning master is cell 105 (1357).
        QCOMPARE(top->text(), QString(14, ' ') + QStringLiteral("DEFGHIJKL 2 2 3 3") + QString(20, ' ') +
                                  QStringLiteral(" 2 2 3 1") + QString(17, ' ') + QStringLiteral("AA4 2 2 3 1"));
        QCOMPARE(top->runs[0].style.color, PrintColor::Green);
        const PrintedLine* bottom = lineHolding(lines, QStringLiteral("3524 "));
        QVERIFY(bottom);
        // The bottom row is the lower cut: 3524 against 1357 gives 1 3 2 4, and 3528 gives 1 3 2
        // 7.
        QCOMPARE(bottom->text(), QString(14, ' ') + QStringLiteral("3524     1 3 2 4") + QString(12, ' ') +
                                     QStringLiteral("3526*    1 3 2 6") + QString(12, ' ') +
                                     QStringLiteral("3528     1 3 2 7"));
        QCOMPARE(bottom->runs[0].style.color, PrintColor::Black);
        QCOMPARE(lines.back().sheet, 1);
    }

    // With a core and a control key the pinning charts take two sheets; only Part 1 repeats the
    // control key, Part 2 ends its heading with the address.
    void pinningOfInterchangeableCoresHasTwoParts() {
        ShownPage shown = smallPage();
        shown.icCore = true;
        shown.controlKey = shown.controlKeyCuts = QStringLiteral("9876");
        PrintedPage view(nullptr, true);
        PrintPageViewChart(view, shown, 9);
        QVERIFY(texts(view.lines()).at(5).endsWith(QStringLiteral("  Control Key 9876")));

        PrintedPage page(nullptr, true);
        PrintPagePinningCharts(page, shown);
        const std::vector<PrintedLine> lines = page.lines();
        QCOMPARE(lines.back().sheet, 2);
        QStringList first;
        QStringList second;
        for (const PrintedLine& line : lines)
            (line.sheet == 1 ? first : second) << line.text();
        QVERIFY(first.at(3).endsWith(QStringLiteral("Pinning Chart for Page 3    Part 1")));
        QVERIFY(first.at(5).endsWith(QStringLiteral("  Control Key 9876")));
        QVERIFY(second.at(3).endsWith(QStringLiteral("Pinning Chart for Page 3    Part 2")));
        QCOMPARE(second.at(5), QString(28, ' ') + QStringLiteral(" 1 College Road  "));
        // Driver (blue) and control (red) above cell 20's key row: control = 9 + 10 - 3 = 16 "G".
        const int keyRow = int(first.indexOf(QRegularExpression(QStringLiteral(".*DEFGHIJKL.*"))));
        // Above 2 so that the driver and control rows above the key row exist.
        QVERIFY(keyRow > 2);
        const PrintedLine* control = &lines[size_t(keyRow - 1)];
        QCOMPARE(control->text().mid(14), QStringLiteral("         G D C 9") + QString(20, ' ') +
                                              QStringLiteral(" G D C 9") + QString(20, ' ') +
                                              QStringLiteral(" G D C 8"));
        QCOMPARE(control->runs[0].style.color, PrintColor::Red);
        QCOMPARE(lines[size_t(keyRow - 2)].runs[0].style.color, PrintColor::Blue);
    }

    // Print Page on a created system: the page view chart on one sheet, No leaves it alone, Yes adds the pinning.
    void printPageOnPaper_data() {
        QTest::addColumn<NewSystemDefinition>("definition");
        QTest::addColumn<bool>("pinning");
        QTest::addColumn<int>("pinningSheets");
        QTest::newRow("6 pins, No") << StandardSystem("6", "246824") << false << 0;
        QTest::newRow("6 pins, Yes") << StandardSystem("6", "246824") << true << 1;
        QTest::newRow("7 pins, Yes") << StandardSystem("7", "1357913") << true << 1;
        QTest::newRow("interchangeable core, Yes") << ICSystem("6", "246824", "357531") << true << 2;
    }
    void printPageOnPaper() {
        QFETCH(NewSystemDefinition, definition);
        QFETCH(bool, pinning);
        QFETCH(int, pinningSheets);
        ChartInstallation installation(definition);
        QVERIFY2(installation.created, qPrintable(installation.error()));
        installation.showPage(2);
        // The answer decides the pinning charts question, the only message the command shows.
        installation.messages.answer(pinning ? Messages::Answer::Yes : Messages::Answer::No);
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("cmdPrintPage")));
        QCOMPARE(installation.messages.texts(), QStringList{QStringLiteral("Do you wish to print pinning charts?")});
        QCOMPARE(installation.messages.last().title, QStringLiteral("Pinning Charts"));
        // The wait cursor must be gone once the command returns.
        QVERIFY(!WaitCursor::showing());

        QCOMPARE(pageCount(installation.pdf(1)), 1);
        const QString view = pdfText(installation.pdf(1));
        QVERIFY2(view.contains(QLatin1String("Page View for Page 2")), qPrintable(view));
        // Only an interchangeable core system shows its control key on the page view chart.
        QCOMPARE(view.contains(QLatin1String("Control Key 357531")), definition.type == SystemType::ICCore23);
        // The second document is written only after Yes.
        QCOMPARE(QFile::exists(installation.pdf(2)), pinning);
        if (!pinning)
            return;
        QCOMPARE(pageCount(installation.pdf(2)), pinningSheets);
        const QString first = pdfText(installation.pdf(2), 1);
        QVERIFY2(first.contains(QLatin1String("Pinning Chart for Page 2")), qPrintable(first));
        QCOMPARE(first.contains(QLatin1String("Control Key 357531")), definition.type == SystemType::ICCore23);
        // With two pinning sheets only the first carries the control key.
        if (pinningSheets == 2)
            QVERIFY(!pdfText(installation.pdf(2), 2).contains(QLatin1String("Control Key")));
    }

    // Every chart printed from the main page saves its pending key edit first.
    void pendingKeySavedBeforePrinting_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("page chart") << "cmdPrintPage";
        QTest::newRow("complete chart") << "PrintCompleteChart";
        QTest::newRow("key list") << "PrintKeyListChart";
    }
    void pendingKeySavedBeforePrinting() {
        QFETCH(QString, command);
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMain"), [] { return new MainPageWithPendingKey; });
        auto* main = dynamic_cast<MainPageWithPendingKey*>(installation.showPage(1));
        QVERIFY(main);
        main->printedFile = installation.pdf(1);
        // No skips the pinning charts, so only document 1 is expected.
        installation.messages.answer(Messages::Answer::No).printer(1, 1, 1);
        QVERIFY(CommandRegistry::instance().run(command));
        QCOMPARE(main->saves, 1);
        QVERIFY(main->savedBeforePrinting);
        QVERIFY(QFile::exists(installation.pdf(1)));
    }

    void missingRightPrintsNothing_data() {
        QTest::addColumn<bool>("pinningRight");
        QTest::addColumn<bool>("reportsRight");
        QTest::newRow("no pinning right") << false << true;
        QTest::newRow("no report right") << true << false;
    }
    void missingRightPrintsNothing() {
        QFETCH(bool, pinningRight);
        QFETCH(bool, reportsRight);
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        installation.showPage(1);
        // The rights are switched after the page is shown; with either one off the command still
        // returns true but shows no message and writes no file.
        Shared().PermReadPrintPinning = pinningRight;
        Shared().PermRunReports = reportsRight;
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("cmdPrintPage")));
        QVERIFY(installation.messages.shown().isEmpty());
        QVERIFY(!QFile::exists(installation.pdf(1)));
    }

    // A printer failure on the pinning charts keeps the ended page view chart and says to check the printer.
    void printerFailureKeepsTheEndedChart() {
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        installation.showPage(1);
        // A folder at the second document's path makes writing the pinning charts fail.
        QVERIFY(QDir().mkpath(installation.pdf(2))); // a folder where the second document's file should go
        installation.messages.answer(Messages::Answer::Yes);
        // Every warning the failure logs is expected, so none fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        // The result is not checked; only the messages and files are.
        CommandRegistry::instance().run(QStringLiteral("cmdPrintPage"));
        QCOMPARE(installation.messages.last().text, QStringLiteral("Check Printer Connection and retry."));
        QCOMPARE(installation.messages.last().title, QStringLiteral("Printer Not Found"));
        QVERIFY(!WaitCursor::showing());
        // The page view chart, ended before the failure, is still readable.
        QVERIFY(pdfText(installation.pdf(1)).contains(QLatin1String("Page View for Page 1")));
    }

    // On a machine without a printer, Print Page opens the printer dialog, where the operator chooses a PDF file: the
    // page view chart goes into it and the pinning charts beside it; the key list chart printed next goes beside
    // them, and each file holds its own chart.
    void noPrinterOffersThePrinterDialog() {
        // The printer dialog is offered only when no printer exists.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer");
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        installation.showPage(1);
        // Both print targets are cleared, so the command has nowhere to print but the dialog.
        WindowPrintTarget::setPdfFile(QString());
        WindowPrintTarget::setPrinter(nullptr);
        const QString offered = QFileInfo(installation.pdf()).absoluteDir().filePath(QStringLiteral("print.pdf"));
        installation.messages.printToFile(offered).answer(Messages::Answer::Yes);
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("cmdPrintPage")));
        QCOMPARE(installation.messages.shown().first().kind, ShownDialog::Kind::Printer);
        QVERIFY(installation.messages.texts().contains(QStringLiteral("Do you wish to print pinning charts?")));
        QVERIFY(!installation.messages.texts().contains(QStringLiteral("Check Printer Connection and retry.")));
        // Cleared so the key list checks see only the messages of their own command.
        installation.messages.clearShown();
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("PrintKeyListChart")));
        QVERIFY(!installation.messages.texts().contains(QStringLiteral("Check Printer Connection and retry.")));
        QVERIFY(pdfText(offered).contains(QLatin1String("Page View for Page 1")));
        // DocumentPath numbers the later documents from the chosen file, so each chart lands in
        // its own file beside it.
        QVERIFY(pdfText(PagePrinter::DocumentPath(offered, 2)).contains(QLatin1String("Pinning Chart for Page 1")));
        QVERIFY(pdfText(PagePrinter::DocumentPath(offered, 3)).contains(QLatin1String("Key List for")));
    }
};

QTEST_MAIN(TestPageChart)
#include "tst_pagechart.moc"
