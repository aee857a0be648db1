/*
 * Checks how a lock system's charts are printed: complete chart pages, single complete-chart rows,
 * the masters listing, the key list, and the menu commands that print to PDF. Most tests build a
 * fixture installation, read its pattern rows, and either print them into a PrintedPage and
 * inspect its lines, sheet numbers and style runs, or run a registered command and read the
 * resulting PDFs back. For command tests, the answer to the question and the printer-dialog
 * choices are queued on the installation's messages before the command runs. initTestCase
 * registers the chart windows once, before any command is run. The helpers find printed lines by
 * substring, name change keys through SQL, and build pattern rows with fixed defaults.
 */
#include "charts/ChartRows.h"
#include "charts/ChartWindows.h"
#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "common/PrintedPage.h"
#include "common/TextEncoder.h"
#include "fixtures/ChartSystems.h"
#include "fixtures/PdfText.h"
#include "platform/CommandRegistry.h"
#include "platform/WaitCursor.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Copies the installation's definition into a print setup. icCore is true only for the ICCore23
// type, and the date is fixed so the printed output does not depend on the day the test runs.
CompleteChartSetup setupOf(const ChartInstallation& installation) {
    CompleteChartSetup setup;
    setup.appTitle = Shared().AppTitle;
    setup.system = installation.definition.systemName;
    // numberOfPins is held as a string; toInt yields 0 if the text is not a number.
    setup.pins = installation.definition.numberOfPins.toInt();
    setup.icCore = installation.definition.type == SystemType::ICCore23;
    setup.masterCuts = installation.definition.masterKey;
    setup.controlCuts = installation.definition.controlKey;
    setup.date = QDate(2026, 3, 5);
    return setup;
}

// Returns the first line whose text contains the word, or nullptr if none does. The pointer points
// into the caller's vector, so it is valid only while that vector lives unchanged.
const PrintedLine* lineHolding(const std::vector<PrintedLine>& lines, const QString& word) {
    for (const PrintedLine& line : lines) {
        if (line.text().contains(word))
            return &line;
    }
    return nullptr;
}

// Counts lines, not occurrences: a line holding the word twice counts once. Tests use this to
// prove a text printed exactly once or not at all.
int linesHolding(const std::vector<PrintedLine>& lines, const QString& word) {
    int count = 0;
    for (const PrintedLine& line : lines)
        count += line.text().contains(word) ? 1 : 0;
    return count;
}

// Gives the first `count` change keys of the system key IDs K001, K002 ... in page and position order.
bool nameKeys(Database& db, int count) {
    // Each label is 'K', the row's rowid as three digits, then eight blanks, padding it to twelve
    // characters. Only non-master rows are touched, chosen in page and position order; count is
    // bound to LIMIT. Returns whatever exec reports.
    return db.exec(QStringLiteral("UPDATE Patterns SET Label = printf('K%03d        ', rowid) WHERE rowid IN "
                                  "(SELECT rowid FROM Patterns WHERE Master = 0 ORDER BY PageNumber, Position "
                                  "LIMIT ?)"),
                   {count});
}

// Builds a row with fixed keyway, department and serial; completeChartRowForms expects these
// values in its columns, e.g. serial 12 inside the 26-column field and FACILITIES after column 96.
PatternRow changeKey(const QString& label, const QString& cuts, const QString& description = QString()) {
    PatternRow row;
    row.page = 1;
    row.position = 0;
    row.label = label;
    row.cuts = cuts;
    row.keyWay = QStringLiteral("SC1     ");
    row.description = description;
    row.department = QStringLiteral("FACILITIES");
    row.serial = 12;
    return row;
}

} // namespace

// Lets PatternRow be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(PatternRow)

class TestSystemCharts : public QObject {
    Q_OBJECT
private slots:
    // The command tests find PrintCompleteChart and PrintKeyListChart in the registry only after
    // this registration.
    void initTestCase() { RegisterChartWindows(); }

    // The rows of a page as the chart prints them: designations of unnamed masters, marks, fields and styles.
    void completeChartRowsOfANewSystem() {
        ChartInstallation installation(StandardSystem("6", "246824"));
        QVERIFY2(installation.created, qPrintable(installation.error()));
        // Reads only the rows of page 2, which is then printed as one chart page.
        const ChartRowsRead page = ReadChartRows(installation.db(), installation.systemID(), ChartRowsWanted::Page, 2);
        QVERIFY2(page.ok, qPrintable(page.error));
        PrintedPage out(nullptr, true);
        PrintCompleteChartPage(out, setupOf(installation), 2, page.rows);
        const std::vector<PrintedLine> lines = out.lines();
        // One chart page spans two sheets, so the last line printed must be on sheet 2.
        QCOMPARE(lines.back().sheet, 2);
        QVERIFY(lineHolding(lines, QStringLiteral("North Campus - System Page Number  2   Part II")));
        QVERIFY(lineHolding(lines, QStringLiteral("North Campus - System Page Number  2   Part I")));
        const PrintedLine* head = lineHolding(lines, QStringLiteral(" Keyway  Label"));
        QVERIFY(head);
        // The column-heading line is 98 characters wide and its first run is underlined.
        QCOMPARE(head->text().size(), 98);
        QVERIFY(head->runs[0].style.underline);

        // Unnamed change key: ten underscores, its serial, cuts, two blanks, the pins, 45 underscores.
        const PrintedLine* key = nullptr;
        for (const PrintedLine& line : lines) {
            // An unnamed change key shows ten underscores in columns 9..18 in place of a label;
            // the first such line on sheet 2 is taken.
            if (line.sheet == 2 && line.text().mid(9, 10) == QString(10, '_')) {
                key = &line;
                break;
            }
        }
        QVERIFY(key);
        // Its description area, columns 51..95, is filled with underscores.
        QCOMPARE(key->text().mid(51, 45), QString(45, '_'));
        QCOMPARE(key->runs[0].style.color, PrintColor::Black);
        QVERIFY(!key->runs[0].style.bold);
        // Unnamed masters print a designation after six underscores instead of a label. The block
        // designation line is also checked for sheet, colour, boldness and the dashes in its
        // field.
        QVERIFY(lineHolding(lines, QStringLiteral("______L03-")));
        const PrintedLine* block = lineHolding(lines, QStringLiteral("______B10-"));
        QVERIFY(block);
        QCOMPARE(block->sheet, 2);
        QCOMPARE(block->runs[0].style.color, PrintColor::Cyan);
        QVERIFY(block->runs[0].style.bold);
        QVERIFY(block->text().mid(9, 26).contains(QLatin1String("--")));
        QVERIFY(lineHolding(lines, QStringLiteral("______C04-")));
        QVERIFY(lineHolding(lines, QStringLiteral("______A04-")));
    }

    // Every cell of the page is printed exactly once on its two sheets, the masters above the page not at all: each
    // pattern row of page 2 is given a description naming its cell and row, and each name is counted on the sheets.
    void completeChartPrintsEachCellOfThePageOnce() {
        ChartInstallation installation(StandardSystem("6", "246824"));
        QVERIFY2(installation.created, qPrintable(installation.error()));
        Database& db = installation.db();
        // Each row's description names its position and rowid, so each string is unique and
        // counting it shows whether, and how often, that row printed.
        QVERIFY(db.exec(QStringLiteral("UPDATE Patterns SET Description = printf('CELL%03d ROW%06d', Position, rowid) "
                                       "WHERE SystemNumber = ? AND PageNumber = 2"),
                        {installation.systemID()}));
        QStringList onPage;
        QStringList aboveThePage;
        QSet<int> cells;
        QSqlQuery q = db.select(QStringLiteral("SELECT Description, Position FROM Patterns WHERE SystemNumber = ? AND "
                                               "PageNumber = 2"),
                                {installation.systemID()});
        while (q.next()) {
            const int position = q.value(1).toInt();
            (position < 104 ? onPage : aboveThePage) << q.value(0).toString();
            if (position < 104)
                cells.insert(position);
        }
        // Every position 0..103 must exist, so all 104 cells are tested.
        QCOMPARE(cells.size(), 104);
        // Guarantees the not-printed check below tests at least one row.
        QVERIFY(!aboveThePage.isEmpty());

        const ChartRowsRead page = ReadChartRows(db, installation.systemID(), ChartRowsWanted::Page, 2);
        QVERIFY2(page.ok, qPrintable(page.error));
        PrintedPage out(nullptr, true);
        PrintCompleteChartPage(out, setupOf(installation), 2, page.rows);
        const std::vector<PrintedLine> lines = out.lines();
        for (const QString& name : std::as_const(onPage))
            QVERIFY2(linesHolding(lines, name) == 1, qPrintable(name));
        for (const QString& name : std::as_const(aboveThePage))
            QVERIFY2(linesHolding(lines, name) == 0, qPrintable(name));
        // Part II (cells 50..103) on the first sheet, Part I (cells 0..49) on the second.
        for (const PrintedLine& line : lines) {
            // Recovers the cell from the printed description: "CELL057..." yields 57 from the
            // three digits after "CELL".
            const qsizetype at = line.text().indexOf(QLatin1String("CELL"));
            if (at < 0)
                continue;
            const int cell = line.text().mid(at + 4, 3).toInt();
            // Cell 57 (>= 50) must be on sheet 1 and cell 12 on sheet 2.
            QCOMPARE(line.sheet, cell >= 50 ? 1 : 2);
        }
    }

    // Each row gives the pattern row, the pin count and the expected text of the field, stacks and
    // description columns, with the line's colour and underline.
    void completeChartRowForms_data() {
        QTest::addColumn<PatternRow>("row");
        QTest::addColumn<int>("pins");
        QTest::addColumn<QString>("field");       // columns 10..35
        QTest::addColumn<QString>("stacks");      // columns 36..51
        QTest::addColumn<QString>("description"); // the 45 columns after the stacks
        QTest::addColumn<quint32>("color");
        QTest::addColumn<bool>("underline");
        // A named key prints its label in eleven columns, then serial 12, five blanks, the six
        // cuts and two blanks: 11+2+5+6+2 = 26 columns.
        QTest::newRow("named key") << changeKey(QStringLiteral("AA1         "), QStringLiteral("352461 ")) << 6
                                   << QStringLiteral("AA1        12     352461  ") << QStringLiteral("132461  223330  ")
                                   << QString(45, ' ') << PrintColor::Black << false;
        // A '*' after the cuts prints as "**" and turns the line blue and underlined; a short
        // label still fills the same columns.
        QTest::newRow("safety breaker") << changeKey(QStringLiteral("AA2"), QStringLiteral("352463*")) << 6
                                        << QStringLiteral("AA2        12     352463**")
                                        << QStringLiteral("132461  223332  ") << QString(45, ' ') << PrintColor::Blue
                                        << true;
        // With seven pins the cuts take one more column, so only one '*' fits; an empty label
        // prints ten underscores.
        QTest::newRow("7 pins keep one mark")
            << changeKey(QString(), QStringLiteral("3524613*")) << 7 << QStringLiteral("__________ 12     3524613*")
            << QStringLiteral("1324613 2233300 ") << QString(45, ' ') << PrintColor::Blue << true;
        // Each line break, whether CR LF or a lone LF, prints as two blanks: "Front\r\ndoor\nback"
        // becomes "Front  door  back", padded to 45.
        QTest::newRow("line break in the description")
            << changeKey(QStringLiteral("AA3"), QStringLiteral("352461 "), QStringLiteral("Front\r\ndoor\nback")) << 6
            << QStringLiteral("AA3        12     352461  ") << QStringLiteral("132461  223330  ")
            << QStringLiteral("Front  door  back").leftJustified(45) << PrintColor::Black << false;
    }
    // Only pins and masterCuts are set; for 6 pins masterCuts is "135791". A fresh
    // DesignationCounters is passed, so no designation carries over from another row.
    void completeChartRowForms() {
        QFETCH(PatternRow, row);
        QFETCH(int, pins);
        CompleteChartSetup setup;
        setup.pins = pins;
        setup.masterCuts = QStringLiteral("1357913").left(pins);
        DesignationCounters counters;
        const CompleteChartRow printed = CompleteChartRowOf(row, setup, counters);
        // Columns 0..8 hold the keyway after one leading blank.
        QCOMPARE(printed.text.left(9), QStringLiteral(" SC1     "));
        QTEST(printed.text.mid(9, 26), "field");
        QTEST(printed.text.mid(35, 16), "stacks");
        QTEST(printed.text.mid(51, 45), "description");
        // The department follows column 96 after a single blank.
        QCOMPARE(printed.text.mid(96), QStringLiteral(" FACILITIES"));
        QTEST(printed.color, "color");
        QTEST(printed.underline, "underline");
        QVERIFY(!printed.bold);
    }

    // The masters listing: levels by designation, Grand Master in green, a new sheet before page 33 only.
    void mastersListing() {
        ChartInstallation installation(StandardSystem("6", "246824"));
        QVERIFY(installation.created);
        // Keeps pages 1..40 only, matching the 40 pages passed to PrintMastersListing.
        QVERIFY(installation.db().exec(QStringLiteral("DELETE FROM Patterns WHERE PageNumber > 40")));
        const ChartRowsRead levels = ReadChartRows(installation.db(), installation.systemID(), ChartRowsWanted::Levels);
        QVERIFY(levels.ok);
        PrintedPage out(nullptr, true);
        PrintMastersListing(out, setupOf(installation), 40, levels.rows);
        const std::vector<PrintedLine> lines = out.lines();
        // The title appears once per sheet, so two titles mean two sheets.
        QCOMPARE(linesHolding(lines, QStringLiteral("Complete Chart for North Campus")), 2);
        QCOMPARE(lines.back().sheet, 2);
        const PrintedLine* page33 = lineHolding(lines, QStringLiteral("Pg33 Mstr"));
        QVERIFY(page33);
        QCOMPARE(page33->sheet, 2);
        // Page 32 stays on sheet 1 and page 33 starts sheet 2; no other sheet break is allowed.
        QCOMPARE(lineHolding(lines, QStringLiteral("Pg32 Mstr"))->sheet, 1);
        const PrintedLine* base = lineHolding(lines, QStringLiteral("Base 1"));
        QVERIFY(base);
        QCOMPARE(base->runs[0].style.color, PrintColor::Cyan);
        QVERIFY(lineHolding(lines, QStringLiteral("Group 1")));
        const PrintedLine* grand = lineHolding(lines, QStringLiteral("Grand Mast"));
        QVERIFY(grand);
        // Expected layout: 12 blanks, "Grand Mast", the six cuts, one blank, then 5 blanks, making
        // 34 columns; the text from column 34 on is not compared.
        QCOMPARE(grand->text(),
                 QStringLiteral("            Grand Mast246824 ") + QString(5, ' ') + grand->text().mid(34));
        QCOMPARE(grand->runs[0].style.color, PrintColor::Green);
        QVERIFY(grand->runs[0].style.bold);
    }

    void fivePinMastersListing() {
        ChartInstallation installation(StandardSystem("5", "24682"));
        QVERIFY(installation.created);
        const ChartRowsRead levels = ReadChartRows(installation.db(), installation.systemID(), ChartRowsWanted::Levels);
        PrintedPage out(nullptr, true);
        // With five pins the grand master line carries the five cuts followed by a blank and
        // appears only once.
        PrintMastersListing(out, setupOf(installation), 16, levels.rows);
        const std::vector<PrintedLine> lines = out.lines();
        const PrintedLine* grand = lineHolding(lines, QStringLiteral("Grand Mast"));
        QVERIFY(grand);
        QVERIFY(grand->text().contains(QLatin1String("24682 ")));
        QCOMPARE(grand->runs[0].style.color, PrintColor::Green);
        QCOMPARE(linesHolding(lines, QStringLiteral("Grand Mast")), 1);
    }

    // From the menu: the question, the printer dialog with pages 1..last, the chosen range, one document per copy.
    void completeChartOnPaper_data() {
        // masters is the answer to the masters question, copies the copy count chosen in the
        // dialog, and sheets the expected sheets per PDF.
        QTest::addColumn<bool>("masters");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("sheets");
        // Pages 2 and 3 at two sheets each give 4 sheets; answering yes adds the one-sheet masters
        // listing, giving 5.
        QTest::newRow("pages 2..3 without masters") << false << 1 << 4;
        QTest::newRow("pages 2..3 with masters, two copies") << true << 2 << 5;
    }
    void completeChartOnPaper() {
        QFETCH(bool, masters);
        QFETCH(int, copies);
        QFETCH(int, sheets);
        ChartInstallation installation(StandardSystem("5", "24682"));
        QVERIFY(installation.created);
        // Queues the Yes/No answer and the printer dialog result of pages 2..3 with the given
        // copies before the command runs.
        installation.messages.answer(masters ? Messages::Answer::Yes : Messages::Answer::No).printer(2, 3, copies);
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("PrintCompleteChart")));
        QCOMPARE(installation.messages.texts(),
                 QStringList{QStringLiteral("Would you like to print the Masters Pages? Y/N")});
        QCOMPARE(installation.messages.shown().at(0).title, QStringLiteral("Print Partial System"));
        // The dialog must offer pages 1..16, the full range of this fixture system.
        QCOMPARE(installation.messages.last().firstPage, 1);
        QCOMPARE(installation.messages.last().lastPage, 16);
        // The wait cursor must be gone once printing ends.
        QVERIFY(!WaitCursor::showing());
        for (int copy = 1; copy <= copies; ++copy) {
            // Each copy is written as its own PDF, numbered from 1.
            QCOMPARE(pageCount(installation.pdf(copy)), sheets);
            const QString text = pdfText(installation.pdf(copy));
            // The heading must end its line (MultilineOption makes $ match at each line end), so
            // "Part I" cannot match inside a "Part II" heading.
            const auto heading = [](int page, const char* part) {
                return QRegularExpression(QStringLiteral("System Page Number\\s+%1\\s+Part %2$").arg(page).arg(part),
                                          QRegularExpression::MultilineOption);
            };
            QVERIFY2(text.contains(heading(2, "II")), qPrintable(text));
            QVERIFY(text.contains(heading(3, "I")));
            // Pages outside the chosen range must not print.
            QVERIFY(!text.contains(heading(4, "I")));
            QVERIFY(!text.contains(heading(1, "II")));
            // The listing's "Pg16 Mstr" line appears exactly when the question was answered yes.
            QCOMPARE(text.contains(QLatin1String("Pg16 Mstr")), masters);
        }
        // No PDF beyond the requested copies is written.
        QVERIFY(!QFile::exists(installation.pdf(copies + 1)));
    }

    void completeChartDepartmentFitsTheSheet() {
        // Uses an IC system, whose chart is expected to carry a "Control Driver Description"
        // heading.
        ChartInstallation installation(ICSystem("6", "246824", "357531"));
        QVERIFY2(installation.created, qPrintable(installation.error()));
        QVERIFY(installation.db().exec(
            QStringLiteral("UPDATE Patterns SET Department = 'ENGINEERING AND FACILITIES DEPT 34', Label = 'AB12' "
                           "WHERE PageNumber = 1 AND Position = 50")));
        installation.messages.answer(Messages::Answer::No).printer(1, 1, 1);
        CommandRegistry::instance().run(QStringLiteral("PrintCompleteChart"));
        const QString text = pdfText(installation.pdf(1), 1);
        const QString line = lineWith(text, QStringLiteral("AB12"));
        QVERIFY2(line.contains(QLatin1String("ENGINEERING AND FACILITIES DEPT 34")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Control Driver Description")));
    }

    void completeChartCancelAndEmpty() {
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        // Answers yes, then cancels the printer dialog: only the question is shown, no PDF is
        // written and the wait cursor is cleared.
        installation.messages.answer(Messages::Answer::Yes).cancel();
        CommandRegistry::instance().run(QStringLiteral("PrintCompleteChart"));
        QCOMPARE(installation.messages.texts().size(), 1);
        QVERIFY(!QFile::exists(installation.pdf(1)));
        QVERIFY(!WaitCursor::showing());

        installation.messages.clearShown();
        // With no pattern rows the question is still asked but no printer dialog follows and
        // nothing is printed.
        QVERIFY(installation.db().exec(QStringLiteral("DELETE FROM Patterns")));
        installation.messages.answer(Messages::Answer::Yes);
        CommandRegistry::instance().run(QStringLiteral("PrintCompleteChart"));
        QCOMPARE(installation.messages.shown().size(), 1); // the question, no printer dialog
        QVERIFY(!QFile::exists(installation.pdf(1)));

        // Without this permission the command shows no message at all, not even the question.
        Shared().PermReadPrintPinning = false;
        installation.messages.clearShown();
        CommandRegistry::instance().run(QStringLiteral("PrintCompleteChart"));
        QVERIFY(installation.messages.shown().isEmpty());
    }

    // Key list entries: the first 10 characters of the key ID, units made, colours of masters, the description's first
    // line, and a label that prints no entry but takes its two lines.
    void keyListEntries() {
        // Sets up four pins and master cuts for the key list without a database.
        ChartBasics setup;
        setup.appTitle = QStringLiteral("Keyloom II for Acme Locks");
        setup.system = QStringLiteral("North Campus");
        setup.pins = 4;
        setup.masterCuts = QStringLiteral("1357");
        std::vector<PatternRow> rows;
        // The twelve-character key ID prints only its first ten characters, and only the first
        // line of its description.
        rows.push_back(changeKey(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("3524 "),
                                 QStringLiteral("Front door\r\nsecond line")));
        rows.push_back(changeKey(QStringLiteral("GM          "), QStringLiteral("1357 ")));
        rows.back().master = true;
        rows.push_back(changeKey(QStringLiteral("BM1         "), QStringLiteral("1352 ")));
        rows.back().master = true;
        // An all-blank label is skipped entirely.
        rows.push_back(changeKey(QStringLiteral("           "), QStringLiteral("1353 ")));
        // A label beginning with this accented capital prints no entry, yet still takes its two
        // lines on the sheet.
        rows.push_back(changeKey(QStringLiteral("\u00c9ZZ         "), QStringLiteral("1354 ")));
        rows.push_back(changeKey(QStringLiteral("ZZ9         "), QStringLiteral("1355 "),
                                 QStringLiteral("\nA description that runs on past forty characters")));
        // Only ABCDEFGHIJKL has a unit count (3); every other key prints 0 units made.
        UnitsMade units;
        units.ok = true;
        units.byKeyID.insert(QStringLiteral("ABCDEFGHIJKL"), 3);
        PrintedPage out(nullptr, true);
        PrintKeyList(out, setup, rows, units);
        const std::vector<PrintedLine> lines = out.lines();
        const PrintedLine* heads = lineHolding(lines, QStringLiteral("#Made"));
        QVERIFY(heads);
        QCOMPARE(heads->text(), QStringLiteral("   Key ID    #Made   Page   Department                  Description"));
        QCOMPARE(heads->runAt(14)->style.color, PrintColor::Red);

        const PrintedLine* first = lineHolding(lines, QStringLiteral("ABCDEFGHIJ"));
        QVERIFY(first);
        // Columns: ID in 3..12, units at 15, page at 22, department in 28..37, description from
        // 56. The runAt checks that follow test the colour at columns inside these fields.
        QCOMPARE(first->text(), QStringLiteral("   ABCDEFGHIJ  3") + QString(6, ' ') + QStringLiteral("1") +
                                    QString(5, ' ') + QStringLiteral("FACILITIES") + QString(18, ' ') +
                                    QStringLiteral("Front door"));
        QCOMPARE(first->runAt(4)->style.color, PrintColor::Black);
        QCOMPARE(first->runAt(16)->style.color, PrintColor::Red);
        QCOMPARE(first->runAt(23)->style.color, PrintColor::Blue);
        QCOMPARE(first->runAt(29)->style.color, PrintColor::Green);
        // The trailing blank in "GM " keeps the search from matching other text with GM in it.
        QCOMPARE(lineHolding(lines, QStringLiteral("GM "))->runAt(4)->style.color, PrintColor::Green);
        QCOMPARE(lineHolding(lines, QStringLiteral("BM1"))->runAt(4)->style.color, PrintColor::Cyan);
        QCOMPARE(lineHolding(lines, QStringLiteral("BM1"))->runAt(16)->style.color, PrintColor::Yellow);
        // BM1 has no entry in units.byKeyID, so it prints 0.
        QVERIFY(lineHolding(lines, QStringLiteral("BM1"))->text().contains(QLatin1String(" 0  ")));
        QVERIFY(!lineHolding(lines, QStringLiteral("\u00c9ZZ")));
        const PrintedLine* last = lineHolding(lines, QStringLiteral("ZZ9"));
        QVERIFY(last);
        // A description starting with a line break prints two blanks, then the text cut so the
        // whole is 40 characters.
        QCOMPARE(last->text().mid(56), QStringLiteral("  A description that runs on past forty "));
        // Five listed labels (the blank one is skipped) count two lines each, though the one starting with an accented
        // capital prints only its spacing line; then empty lines up to 54 and the footer.
        int body = 0;
        // Counts every line on sheet 1, blank padding lines included.
        for (const PrintedLine& line : lines)
            body += line.sheet == 1 ? 1 : 0;
        // The expected count works out to 11 header lines plus 54, i.e. 65 lines on sheet 1.
        const int header = 2 + 2 + 1 + 2 + 1 + 1 + 1 + 1;
        QCOMPARE(body, header + 54 - 1 + 1);
        // The footer is 45 blanks followed by "Page # 1 ".
        QCOMPARE(lines.back().text(), QString(45, ' ') + QStringLiteral("Page # 1 "));
    }

    // KeyListDescription keeps the first line, at most 40 characters; a leading line break becomes
    // two blanks.
    void keyListDescription_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("printed");
        QTest::newRow("short") << "Front door"
                               << "Front door";
        QTest::newRow("first line") << "Front door\r\nsecond"
                                    << "Front door";
        QTest::newRow("lone line feed") << "Front door\nsecond"
                                        << "Front door";
        QTest::newRow("long") << QString(50, 'x') << QString(40, 'x');
        // A 45-character first line is cut to 40; the text after the break is dropped.
        QTest::newRow("long first line") << QString(45, 'x') + "\r\nb" << QString(40, 'x');
        QTest::newRow("break first") << "\r\nback door"
                                     << "  back door";
    }
    void keyListDescription() {
        QFETCH(QString, description);
        QTEST(KeyListDescription(description), "printed");
    }

    // 26 entries fill one sheet; a 27th starts a second; units are counted without trailing blanks.
    void keyListOnPaper_data() {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("sheets");
        QTest::newRow("26 keys") << 26 << 1;
        QTest::newRow("27 keys") << 27 << 2;
    }
    void keyListOnPaper() {
        QFETCH(int, keys);
        QFETCH(int, sheets);
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        // Names the first keys, then takes the smallest K label in string order, which still has
        // its trailing blanks.
        QVERIFY(nameKeys(installation.db(), keys));
        const QString first = installation.db()
                                  .scalar(QStringLiteral("SELECT Label FROM Patterns WHERE Label LIKE 'K%' "
                                                         "ORDER BY Label LIMIT 1"))
                                  .toString();
        // Three unit rows are tied to the trimmed key ID, so the count must be looked up without
        // the label's padding.
        for (const char* unit : {"1", "2", "3"}) {
            QVERIFY(installation.db().exec(
                QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, "
                               "KeyID) VALUES (?, ?, ?, ?)"),
                {installation.systemID(), QString::fromLatin1(unit), QString::fromLatin1(unit), first.trimmed()}));
        }
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("PrintKeyListChart")));
        // The key list command shows no question or dialog.
        QVERIFY(installation.messages.shown().isEmpty());
        QVERIFY(!WaitCursor::showing());
        QCOMPARE(pageCount(installation.pdf(1)), sheets);
        const QString text = pdfText(installation.pdf(1));
        QVERIFY2(text.contains(QLatin1String("Key List for North Campus")), qPrintable(text));
        // The first key's line must show its 3 units.
        QVERIFY(lineWith(text, first.trimmed()).contains(QLatin1String(" 3 ")));
        QCOMPARE(lineWith(text, QStringLiteral("Page #")).trimmed(), QStringLiteral("Page # 1"));
        // A second sheet must number itself Page # 2.
        if (sheets == 2)
            QCOMPARE(lineWith(pdfText(installation.pdf(1), 2), QStringLiteral("Page #")).trimmed(),
                     QStringLiteral("Page # 2"));
    }

    void keyListNeedsTheReportRight() {
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        // Without the report permission no PDF is written.
        Shared().PermRunReports = false;
        CommandRegistry::instance().run(QStringLiteral("PrintKeyListChart"));
        QVERIFY(!QFile::exists(installation.pdf(1)));
    }
};

// Builds the application object Qt Test needs and runs every private slot; the moc include
// supplies the Q_OBJECT code for this source-only class.
QTEST_MAIN(TestSystemCharts)
#include "tst_systemcharts.moc"
