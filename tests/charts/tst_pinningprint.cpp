/*
 * Tests the pinning chart printout at two levels: the text layout written into a recording
 * PrintedPage by PrintPinningCharts, and the frmPrintPinning window driven by simulated clicks
 * that ends in a PDF. The layout tests build a PinningPrintSetup with setupOf and a list of keys,
 * then compare recorded lines, their sheet numbers and run colours. The picker test exercises
 * PinningPicker's search, add, add-all and remove rules on its own. The window tests create a
 * chart system on disk, rename its change keys in the Patterns table, and need the window
 * registered once by initTestCase before WindowRegistry can load it.
 */
#include "charts/ChartWindows.h"
#include "charts/PinningPicker.h"
#include "charts/PinningPrint.h"
#include "charts/frmPrintPinning.h"
#include "common/PrintedPage.h"
#include "common/TextEncoder.h"
#include "fixtures/ChartSystems.h"
#include "fixtures/PdfText.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

PinningPrintSetup setupOf(int pins, const QString& master, const QString& control) {
    PinningPrintSetup setup;
    setup.appTitle = QStringLiteral("Keyloom II for Acme Locks");
    setup.system = QStringLiteral("North Campus");
    setup.pins = pins;
    // The control cuts decide the core type, so an empty control string gives a standard setup
    // with no control or driver rows.
    setup.icCore = !control.isEmpty();
    setup.masterCuts = master;
    setup.controlCuts = control;
    // A fixed date keeps the printed header the same on every run.
    setup.date = QDate(2026, 3, 5);
    // The first top size is a single space, which prints as a cell of a space and six underscores,
    // as pinSizeCells checks.
    setup.sizes.top = {QStringLiteral(" "), QStringLiteral(".014"), QStringLiteral(".028")};
    setup.sizes.bottom = {QStringLiteral(".178"), QStringLiteral(".192")};
    return setup;
}

// Every key gets the same cuts and only the ID and door number change, so sheet counts depend on
// the key count alone.
std::vector<PinningKey> keys(int count) {
    std::vector<PinningKey> chosen;
    for (int i = 1; i <= count; ++i)
        chosen.push_back(PinningKey{PinningCutsEntry(QStringLiteral("K%1").arg(i), QStringLiteral("352461 "), 6),
                                    QStringLiteral("Door %1").arg(i)});
    return chosen;
}

QStringList linesOf(const PrintedPage& page) {
    QStringList texts;
    for (const PrintedLine& line : page.lines())
        texts << line.text();
    return texts;
}

// Returns an empty string when no line matches. Callers rely on this: taking mid of it still gives
// an empty string.
QString lineStarting(const QStringList& lines, const QString& start) {
    for (const QString& line : lines) {
        if (line.startsWith(start))
            return line;
    }
    return QString();
}

// Names keys of a created system: change keys of page 1 (positions 0, 1, 2 ...) get the given key IDs, in order.
bool nameChangeKeys(Database& db, int system, const QStringList& labels) {
    // Holds ten positions, so at most ten labels can be named. Labels are padded to twelve
    // characters to match the stored width, and each description holds a CR LF pair.
    static const int positions[] = {0, 1, 2, 3, 5, 6, 7, 8, 10, 11};
    for (int i = 0; i < labels.size(); ++i) {
        // Stops at the first failed update and reports false, leaving the earlier rows already
        // renamed.
        if (!db.exec(QStringLiteral("UPDATE Patterns SET Label = ?, Description = ? WHERE SystemNumber = ? AND "
                                    "PageNumber = 1 AND Position = ?"),
                     {labels[i].leftJustified(12), QStringLiteral("Door %1\r\nof %2").arg(i + 1).arg(labels[i]), system,
                      positions[i]}))
            return false;
    }
    return true;
}

QStringList itemsOf(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void clickItem(QListWidget* list, int row) {
    // Scrolling first puts the item inside the viewport, so the centre of its visual rectangle is
    // a point that can be clicked.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

} // namespace

class TestPinningPrint : public QObject {
    Q_OBJECT
private slots:
    // Must run before any test asks WindowRegistry to load frmPrintPinning.
    void initTestCase() { RegisterChartWindows(); }

    void pinSizeCells() {
        // An empty size fills all seven characters with underscores. A shorter size is
        // left-aligned and padded with underscores to seven.
        QCOMPARE(PinSizeCell(QString()), QStringLiteral("_______"));
        QCOMPARE(PinSizeCell(QStringLiteral(" ")), QStringLiteral(" ______"));
        QCOMPARE(PinSizeCell(QStringLiteral(".014")), QStringLiteral(".014___"));
        // The ID is padded to twelve, followed by " - " and the first six cut characters, so the
        // eighth character "*" is dropped.
        QCOMPARE(PinningCutsEntry(QStringLiteral("AA1"), QStringLiteral("352461*"), 6),
                 QStringLiteral("AA1         - 352461"));
    }

    // One band: the rows of a key, its pins against the master (and the control key), the pin-size header.
    void bandRows_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("standard") << QString();
        QTest::newRow("interchangeable core") << QStringLiteral("246802");
    }
    void bandRows() {
        QFETCH(QString, control);
        PrintedPage page(nullptr, true);
        std::vector<PinningKey> one{
            PinningKey{PinningCutsEntry(QStringLiteral("AA1"), QStringLiteral("352461 "), 6),
                       QStringLiteral("Front door\r\nand a description longer than the column")}};
        // Master cuts 135246 against key cuts 352461. The control row is included only for the
        // interchangeable core case.
        PrintPinningCharts(page, setupOf(6, QStringLiteral("135246"), control), one);
        const QStringList lines = linesOf(page);
        QCOMPARE(lines.at(3), QString(14, ' ') + QStringLiteral("     Pinning Chart for North Campus"));
        // After the fourteen-space indent come the "__T____" label and the three top sizes. The 49
        // underscores are seven more empty seven-character cells.
        QCOMPARE(lineStarting(lines, QString(14, ' ') + QStringLiteral("__T____")),
                 QString(14, ' ') + QStringLiteral("__T____ ______.014___.028___") + QString(49, '_'));
        QCOMPARE(lineStarting(lines, QString(14, ' ') + QStringLiteral("__B____")).mid(14, 21),
                 QStringLiteral("__B____.178___.192___"));
        // The CR LF in the description prints as two spaces and the text is cut after 26
        // characters. Trailing spaces pad out the rest of the line.
        QCOMPARE(lineStarting(lines, QStringLiteral("Description  ")),
                 QStringLiteral("Description  Front door  and a descript") + QString(2 + 28 + 28, ' '));
        // The 20-character cuts entry is padded by six spaces to the same 26-character column as
        // the description.
        QCOMPARE(lineStarting(lines, QStringLiteral("Key ID-Cuts  ")),
                 QStringLiteral("Key ID-Cuts  AA1         - 352461") + QString(6 + 2 + 28, ' '));
        // The expected values fit top = difference and bottom = smaller cut at each position, e.g.
        // position 1: master 1, key 3 gives top 2 and bottom 1.
        QCOMPARE(lineStarting(lines, QStringLiteral("Top Pins     ")).mid(13, 12), QStringLiteral(" 2 2 3 2 2 5"));
        QCOMPARE(lineStarting(lines, QStringLiteral("Bottom Pins  ")).mid(13, 12), QStringLiteral(" 1 3 2 2 4 1"));
        // In the standard case no line starts this way, so lineStarting gives an empty string and
        // mid of it stays empty.
        QCOMPARE(lineStarting(lines, QStringLiteral("Control Pins ")).mid(13, 12),
                 control.isEmpty() ? QString() : QStringLiteral(" 9 9 B E 4 6"));
        QCOMPARE(lineStarting(lines, QStringLiteral("Driver Pins  ")).mid(13, 12),
                 control.isEmpty() ? QString() : QStringLiteral(" B 9 7 5 D B"));
        // The footer is the last recorded line, indented 44 spaces.
        QCOMPARE(lines.last(), QString(44, ' ') + QStringLiteral("Page # 1 "));
        const std::vector<PrintedLine> recorded = page.lines();
        // Only the first run of each line is checked, so a row's colour is judged by its label
        // run.
        for (const PrintedLine& line : recorded) {
            if (line.text().startsWith(QLatin1String("Top Pins")))
                QCOMPARE(line.runs[0].style.color, PrintColor::Blue);
            if (line.text().startsWith(QLatin1String("Driver Pins")))
                QCOMPARE(line.runs[0].style.color, PrintColor::Magenta);
            if (line.text().startsWith(QLatin1String("Description")))
                QCOMPARE(line.runs[0].style.color, PrintColor::Red);
        }
    }

    void sheets_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("icCore");
        QTest::addColumn<int>("sheets");
        QTest::newRow("one key") << 1 << false << 1;
        QTest::newRow("4 keys") << 4 << false << 1;
        // The expected sheets put 27 keys on one sheet and 28 on two, and 55 keys need three. With
        // interchangeable cores the limit is 21.
        QTest::newRow("27 keys") << 27 << false << 1;
        QTest::newRow("28 keys") << 28 << false << 2;
        QTest::newRow("55 keys") << 55 << false << 3;
        QTest::newRow("21 keys, cores") << 21 << true << 1;
        QTest::newRow("22 keys, cores") << 22 << true << 2;
    }
    void sheets() {
        QFETCH(int, count);
        QFETCH(bool, icCore);
        QFETCH(int, sheets);
        PrintedPage page(nullptr, true);
        PrintPinningCharts(page, setupOf(6, QStringLiteral("135246"), icCore ? QStringLiteral("246802") : QString()),
                           keys(count));
        const std::vector<PrintedLine> lines = page.lines();
        QCOMPARE(lines.back().sheet, sheets);
        // Each sheet: 11 header lines, then up to counter 65 with the 14 the header counts, then the footer.
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            int onSheet = 0;
            QString last;
            for (const PrintedLine& line : lines) {
                if (line.sheet == sheet) {
                    ++onSheet;
                    last = line.text();
                }
            }
            // 11 + 65 − 14 + 1 = 63 lines on every sheet. A sheet that is only partly filled, such
            // as the third sheet for 55 keys, must still be padded to the full count.
            QCOMPARE(onSheet, 11 + 65 - 14 + 1);
            QCOMPARE(last, QString(44, ' ') + QStringLiteral("Page #") + NumberItem(sheet));
        }
    }

    // The picker: prefix search ignoring case, no masters, "éZZ" hidden but taken by Add All, each key once, the
    // choice in adding order.
    void pickerChoosesKeys() {
        std::vector<PatternRow> rows;
        for (const char* label : {"aa", "AA", "Aa", "BB1", "aA", " X", "\u00e9ZZ1", "AB"}) {
            PatternRow row;
            row.label = QString::fromUtf8(label).leftJustified(12);
            row.cuts = QStringLiteral("352461 ");
            rows.push_back(row);
        }
        // The copy becomes a master row named AA9, so nine rows give the picker's seven keys
        // without it.
        rows.push_back(rows.front());
        rows.back().label = QStringLiteral("AA9         ");
        rows.back().master = true;
        PinningPicker picker;
        picker.setRows(rows, 6);
        QCOMPARE(int(picker.keys().size()), 7);
        QStringList found;
        // Returns indices into keys(), not labels. The four matches differ only in case, and AB
        // fails the prefix "aa".
        for (int index : picker.available(QStringLiteral("aa")))
            found << picker.keys()[size_t(index)].label.trimmed();
        QCOMPARE(found.size(), 4);
        for (const char* label : {"aa", "AA", "Aa", "aA"})
            QVERIFY(found.contains(QLatin1String(label)));
        // An empty search lists every key except the hidden one, so 7 − 1 = 6.
        QCOMPARE(int(picker.available(QString()).size()), 6);

        QVERIFY(picker.add(3)); // BB1
        // The second add of the same index is refused, so a key is chosen only once.
        QVERIFY(!picker.add(3));
        QVERIFY(picker.add(0));
        // Labels keep their twelve-character padding and stay in adding order, while sortedLabels
        // puts "aa" ahead of "BB1".
        QCOMPARE(picker.chosenLabels(), QStringList({QStringLiteral("BB1         "), QStringLiteral("aa          ")}));
        QCOMPARE(picker.sortedLabels().first(), QStringLiteral("aa          "));
        // Add All appends only keys that are not yet chosen. The total of seven shows that the
        // hidden key is taken as well.
        picker.addAll();
        QCOMPARE(picker.chosen().size(), size_t(7));
        QVERIFY(picker.remove(QStringLiteral("BB1         ")));
        // After BB1 is removed, the order is aa, then the keys Add All appended in key order (AA,
        // Aa, aA), so index 3 is aA.
        QCOMPARE(picker.chosenLabels().at(3), QStringLiteral("aA          "));
        QCOMPARE(picker.chosen().at(3).cutsEntry, QStringLiteral("aA          - 352461"));
        QVERIFY(picker.chosenLabels().contains(QStringLiteral("\u00e9ZZ1        ")));
    }

    // The window as the operator uses it: search, add, add all, remove, print in adding order.
    void windowPrintsTheChosenKeys() {
        ChartInstallation installation(StandardSystem("6", "246824"));
        QVERIFY(installation.created);
        QVERIFY(nameChangeKeys(installation.db(), installation.systemID(),
                               {"AA1", "aa2", "BB3", "Ab4", "\u00e9ZZ5", "CC6"}));
        auto* window = WindowRegistry::instance().load<frmPrintPinning>(QStringLiteral("frmPrintPinning"));
        QVERIFY(window);
        WindowRegistry::instance().show(QStringLiteral("frmPrintPinning"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!window->cmdPrint->isEnabled());
        // Six keys are named but only five are listed; the key with the accented ID stays hidden.
        QCOMPARE(window->lstAllKeys->count(), 5);
        // A list row is the padded ID followed by the description, with its CR LF shown as two
        // spaces.
        QCOMPARE(window->lstAllKeys->item(0)->text(), QStringLiteral("AA1         Door 1  of AA1"));

        QTest::keyClicks(window->txtSearch, QStringLiteral("a"));
        // Search is case-insensitive, so "a" keeps AA1, aa2 and Ab4.
        QCOMPARE(itemsOf(window->lstAllKeys).size(), 3);
        clickItem(window->lstAllKeys, 1); // aa2
        QTest::mouseClick(window->cmdAddTo, Qt::LeftButton);
        // The second click adds nothing, so the print list still holds a single key.
        QTest::mouseClick(window->cmdAddTo, Qt::LeftButton);
        QCOMPARE(itemsOf(window->lstPrintKeys), QStringList{QStringLiteral("aa2         ")});
        QVERIFY(window->cmdPrint->isEnabled());

        QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
        // Add All brings in the hidden key too, giving six entries.
        QCOMPARE(window->lstPrintKeys->count(), 6);
        clickItem(window->lstPrintKeys, 2); // Ab4 in the sorted list: AA1, aa2, Ab4 ...
        // The text is read before removal so the PDF can be checked for its absence.
        const QString removed = window->lstPrintKeys->item(2)->text();
        QTest::mouseClick(window->cmdRemove, Qt::LeftButton);
        QCOMPARE(window->lstPrintKeys->count(), 5);
        QVERIFY(!itemsOf(window->lstPrintKeys).contains(removed));

        QTest::mouseClick(window->cmdPrint, Qt::LeftButton);
        QVERIFY(!WaitCursor::showing());
        QCOMPARE(pageCount(installation.pdf(1)), 1);
        const QString text = pdfText(installation.pdf(1));
        QVERIFY2(text.contains(QLatin1String("Pinning Chart for North Campus")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("__B____.178___.192___")));
        const QString keyLine = lineWith(text, QStringLiteral("Key ID-Cuts"));
        // The PDF prints keys in adding order, so AA1, added by Add All after aa2 in the list,
        // still precedes aa2 in key-ID order here.
        QVERIFY2(keyLine.indexOf(QLatin1String("AA1")) < keyLine.indexOf(QLatin1String("aa2")), qPrintable(text));
        QVERIFY(!text.contains(removed.trimmed()));

        // Screenshots are written only when this variable is set; normal runs skip them.
        if (qEnvironmentVariableIsSet("KEYLOOM_LOOK")) {
            window->grab().save(QStringLiteral("/tmp/frmPrintPinning.png"));
            window->resize(1000, 700);
            window->grab().save(QStringLiteral("/tmp/frmPrintPinning-large.png"));
        }
        QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
        // Cancel unloads the window, so the registry no longer returns it.
        QVERIFY(!WindowRegistry::instance().window(QStringLiteral("frmPrintPinning")));
    }

    // Two keys whose IDs read alike ("K" U+202E "25" of an older version, and "K25"): both lists show each without the
    // control, each line stands for its own key, and the print holds the cuts of the key picked, never its twin's.
    void keyTwinsListAsTheyReadAndPrintThemselves_data() {
        QTest::addColumn<QString>("twin"); // the description of the line picked
        QTest::newRow("the turned twin") << "Turned twin";
        QTest::newRow("the plain twin") << "Plain twin";
    }
    void keyTwinsListAsTheyReadAndPrintThemselves() {
        QFETCH(QString, twin);
        ChartInstallation installation(StandardSystem("6", "246824"));
        QVERIFY(installation.created);
        Database& db = installation.db();
        const int system = installation.systemID();
        const QString turned = QStringLiteral("K\u202E25");
        QHash<QString, QString> cutsOf; // description -> cuts as printed
        for (const auto& [position, label, description] : {std::tuple{0, turned, QStringLiteral("Turned twin")},
                                                           {1, QStringLiteral("K25"), QStringLiteral("Plain twin")}}) {
            QVERIFY(db.exec(QStringLiteral("UPDATE Patterns SET Label = ?, Description = ? WHERE SystemNumber = ? AND "
                                           "PageNumber = 1 AND Position = ?"),
                            {label.leftJustified(12), description, system, position}));
            // The stored cuts are encoded, so they are decoded before the first six characters are
            // kept for comparison with the PDF.
            QString cuts = db.scalar(QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND "
                                                    "PageNumber = 1 AND Position = ?"),
                                     {system, position})
                               .toString();
            QVERIFY(DecodeText(cuts));
            cutsOf.insert(description, cuts.left(6));
        }
        // The twins must have different cuts, otherwise the printout could not show which key was
        // printed.
        QVERIFY(cutsOf.value(QStringLiteral("Turned twin")) != cutsOf.value(QStringLiteral("Plain twin")));
        auto* window = WindowRegistry::instance().load<frmPrintPinning>(QStringLiteral("frmPrintPinning"));
        QVERIFY(window);
        WindowRegistry::instance().show(QStringLiteral("frmPrintPinning"));
        const QStringList listed = itemsOf(window->lstAllKeys);
        // Both rows display "K25" because the override character is not shown in the list.
        QCOMPARE(listed,
                 QStringList({QStringLiteral("K25         Plain twin"), QStringLiteral("K25         Turned twin")}));

        // Both twins chosen, the one of the other line removed again: the print list shows the key ID as it reads.
        clickItem(window->lstAllKeys, int(listed.indexOf(QStringLiteral("K25         ") + twin)));
        QTest::mouseClick(window->cmdAddTo, Qt::LeftButton);
        const QString other =
            twin == QLatin1String("Turned twin") ? QStringLiteral("Plain twin") : QStringLiteral("Turned twin");
        clickItem(window->lstAllKeys, int(listed.indexOf(QStringLiteral("K25         ") + other)));
        QTest::mouseClick(window->cmdAddTo, Qt::LeftButton);
        // The print list shows the two IDs identically, so the line to remove is found by its
        // stored identity instead of its text.
        QCOMPARE(itemsOf(window->lstPrintKeys),
                 QStringList({QStringLiteral("K25").leftJustified(12), QStringLiteral("K25").leftJustified(12)}));
        const QString otherStored =
            (other == QLatin1String("Turned twin") ? turned : QStringLiteral("K25")).leftJustified(12);
        int otherLine = -1;
        for (int i = 0; i < window->lstPrintKeys->count(); ++i) {
            if (StoredIdentityOf(window->lstPrintKeys->item(i)) == otherStored)
                otherLine = i;
        }
        QVERIFY(otherLine >= 0);
        clickItem(window->lstPrintKeys, otherLine);
        QTest::mouseClick(window->cmdRemove, Qt::LeftButton);
        QCOMPARE(window->lstPrintKeys->count(), 1);

        QTest::mouseClick(window->cmdPrint, Qt::LeftButton);
        const QString text = pdfText(installation.pdf(1));
        const QString keyLine = lineWith(text, QStringLiteral("Key ID-Cuts"));
        // The key line must end with the picked twin's own cuts, which ties the printed line to
        // the stored row.
        QVERIFY2(keyLine.contains(QStringLiteral("K25 ")) &&
                     keyLine.endsWith(QStringLiteral("- ") + cutsOf.value(twin)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Description ") + twin), qPrintable(text));
        QVERIFY2(!text.contains(other) && !text.contains(QStringLiteral("- ") + cutsOf.value(other)), qPrintable(text));
        // The override must not reach the PDF, where it could make the ID read reversed.
        QVERIFY2(!text.contains(QStringLiteral("K52")), qPrintable(text));
        WindowRegistry::instance().unload(QStringLiteral("frmPrintPinning"));
    }

    void removeWithoutSelectionAndRights() {
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        QVERIFY(nameChangeKeys(installation.db(), installation.systemID(), {"AA1"}));
        auto* window = WindowRegistry::instance().load<frmPrintPinning>(QStringLiteral("frmPrintPinning"));
        // With no selection, Add To leaves the print list empty.
        QTest::mouseClick(window->cmdAddTo, Qt::LeftButton); // nothing selected: nothing added
        QCOMPARE(window->lstPrintKeys->count(), 0);
        QVERIFY(window->cmdRemove->isEnabled());
        // Clicking Remove on an empty list disables Remove, and Print stays disabled too.
        QTest::mouseClick(window->cmdRemove, Qt::LeftButton);
        QVERIFY(!window->cmdRemove->isEnabled());
        QVERIFY(!window->cmdPrint->isEnabled());

        QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
        // With the print right withdrawn, the click handler is called directly, because the
        // button's enabled state does not guard this path. No PDF may be written.
        Shared().PermReadPrintPinning = false;
        window->cmdPrint_Click();
        QVERIFY(!QFile::exists(installation.pdf(1)));
    }
};

QTEST_MAIN(TestPinningPrint)
#include "tst_pinningprint.moc"
