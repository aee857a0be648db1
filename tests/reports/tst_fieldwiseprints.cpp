// The cross-keyed door print and the map print hand each field to the printer as a field of its own: a description or
// location written right to left with two blanks between its words stands on the paper word for word as the same text
// printed as one field, never cut at the blanks into parts that trade places; and a name stored with a direction
// control prints without it. Each print goes into a PDF file read back as a reader sees it (pdftotext).
#include "FieldPrints.h"
#include "doors/CrossKeyPrint.h"
#include "fixtures/PdfText.h"
#include "maps/MapPrint.h"
#include "platform/PagePrinter.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using namespace FieldPrints;

const QString TwoBlanksHebrew = QString::fromUtf8("משרד  ראשי 12");
const QString TwoBlanksArabic = QString::fromUtf8("مكتب  رئيسي 3");
const QString HebrewThenLatin = QString::fromUtf8("חדר 4  Annex B");

CrossKeyPrintout crossKeyPrintout() {
    CrossKeyPrintout printout;
    printout.systemTitle = QStringLiteral("Campus");
    printout.doorLabel = QStringLiteral("D-1");
    printout.doorDescription = QStringLiteral("Office");
    printout.doorLocation = QStringLiteral("Hall");
    printout.keys[0] = QStringLiteral("AB1");
    return printout;
}

MapPrintPage mapPage() {
    MapPrintPage page;
    page.appTitle = QStringLiteral("Campus");
    page.systemName = QStringLiteral("North");
    page.doorLabel = QStringLiteral("D-1");
    page.keyID = QStringLiteral("AB1");
    page.mapName = QStringLiteral("Ground floor");
    page.date = QStringLiteral("12/14/2026");
    page.location = QStringLiteral("Hall");
    page.description = QStringLiteral("Office");
    page.hardware = QStringLiteral("Lever");
    page.hardwareDetails = QStringLiteral("Closer");
    return page;
}

// The words of the printed line holding the word `anchor`, left to right as they stand on the paper, from the first
// word after the word `after` (none: from the start); each read as a reader reads it (asRead()).
QStringList wordsOnLine(const QString& pdf, const QString& anchor, const QString& after) {
    const QList<PdfWord> words = pdfWords(pdf);
    const auto found =
        std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return asRead(w.text) == anchor; });
    if (found == words.end())
        return {QStringLiteral("<no %1>").arg(anchor)};
    QList<PdfWord> line;
    for (const PdfWord& word : words) {
        if (qAbs(word.yMin - found->yMin) < 1)
            line << word;
    }
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    QStringList read;
    for (const PdfWord& word : line) {
        read << asRead(word.text).trimmed();
        if (read.last() == after)
            read.clear();
    }
    return read;
}

// The words of a text printed as one field, left to right as they stand on the paper: in the direction of its first
// strong letter, as a box on the screen shows it.
QStringList wordsOfOneField(const QString& text, const QString& anchor) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("alone.pdf"));
    {
        PagePrinter printer(pdf);
        printer.setFontName(QStringLiteral("Courier New"));
        printer.setFontSize(10);
        if (!printer.printFieldsThen({QStringLiteral("K0001   "), text}) || !printer.print() || !printer.EndDoc())
            return {};
    }
    return wordsOnLine(pdf, anchor, QStringLiteral("K0001"));
}

// Prints one print with `text` in the field the print names; the file's path.
QString printed(const QTemporaryDir& dir, const QString& print, const QString& text) {
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    bool ok = false;
    {
        PagePrinter printer(pdf);
        if (print.startsWith(QLatin1String("cross-key"))) {
            CrossKeyPrintout printout = crossKeyPrintout();
            if (print.endsWith(QLatin1String("description")))
                printout.doorDescription = text;
            else if (print.endsWith(QLatin1String("location")))
                printout.doorLocation = text;
            else if (print.endsWith(QLatin1String("door label")))
                printout.doorLabel = text;
            else {
                AccessKey key;
                key.serial = 7;
                key.label = PadCut(QStringLiteral("CK7"), KeyIDWidth);
                key.description = text;
                printout.accessRun = true;
                printout.access.changeFields << AccessKeyFields(key);
                printout.access.changes << AccessKeyLine(key);
            }
            ok = PrintCrossKeyLines(printer, CrossKeyPrintLines(printout));
        } else {
            MapPrintPage page = mapPage();
            if (print.endsWith(QLatin1String("description")))
                page.description = text;
            else if (print.endsWith(QLatin1String("location")))
                page.location = text;
            else
                page.doorLabel = text;
            ok = PrintMapPage(printer, page);
        }
    }
    keepForALook(pdf, print + QStringLiteral(".pdf"));
    return ok ? pdf : QString();
}

} // namespace

class TestFieldwisePrints : public QObject {
    Q_OBJECT
private slots:
    // Every field holding right-to-left text with two blanks reads as the text printed as one field: its words in their
    // order, the number where the bidirectional layout puts it, never its parts in swapped places.
    void fieldsReadAsOneField_data() {
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("anchor"); // a word that finds the field's line on the paper
        QTest::addColumn<QString>("after");  // the last word before the field on its line; none: the field is the line
        const QList<std::tuple<const char*, QString, QString>> texts{
            {"Hebrew, two blanks", TwoBlanksHebrew, QStringLiteral("12")},
            {"Arabic, two blanks", TwoBlanksArabic, QStringLiteral("3")},
            {"Hebrew then Latin", HebrewThenLatin, QStringLiteral("Annex")},
        };
        const QList<std::pair<const char*, const char*>> prints{
            {"cross-key description", "Description"},
            {"cross-key location", "Location"},
            {"cross-key change key", "CK7"},
            {"map description", ""},
            {"map location", ""},
        };
        for (const auto& [print, label] : prints) {
            for (const auto& [name, text, word] : texts) {
                const QString after = QString::fromLatin1(label);
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(print), QLatin1String(name))))
                    << QString::fromLatin1(print) << text << (after.isEmpty() ? word : after) << after;
            }
        }
    }
    void fieldsReadAsOneField() {
        QFETCH(QString, print);
        QFETCH(QString, text);
        QFETCH(QString, anchor);
        QFETCH(QString, after);
        const QStringList expected = wordsOfOneField(text, QStringLiteral("K0001"));
        // Each character stands in its own places: the words read character by character, left to right.
        QVERIFY2(expected.size() > 4, qPrintable(expected.join(QLatin1Char('|'))));
        QTemporaryDir dir;
        const QString pdf = printed(dir, print, text);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(wordsOnLine(pdf, anchor, after), expected);
    }

    // A name an older version stored with a direction control prints without it: "D-" and "AB7" in their order.
    void namesPrintWithoutDirectionControls_data() {
        QTest::addColumn<QString>("print");
        QTest::newRow("cross-key door label") << QStringLiteral("cross-key door label");
        QTest::newRow("map door label") << QStringLiteral("map door label");
        QTest::newRow("doors by key: door label") << QStringLiteral("doors by key: door label");
    }
    void namesPrintWithoutDirectionControls() {
        QFETCH(QString, print);
        QTemporaryDir dir;
        if (print == QLatin1String("doors by key: door label")) {
            QStringList departments;
            DoorsByKeyInput in = doorsByKey({QStringLiteral("Office")}, false, departments);
            in.doors.front().label = QStringLiteral("D-\u202EAB7");
            const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
            {
                PagePrinter printer(pdf);
                PrintedPage out(&printer);
                PrintDoorsByKey(out, in);
                QVERIFY(out.endDocument());
            }
            const QString paper = asRead(pdfText(pdf));
            QVERIFY2(paper.contains(QLatin1String("D-AB7")), qPrintable(paper));
            return;
        }
        const QString paper = asRead(pdfText(printed(dir, print, QStringLiteral("D-\u202EAB7"))));
        QVERIFY2(paper.contains(QLatin1String("D-AB7")), qPrintable(paper));
        QVERIFY2(!paper.contains(QLatin1String("7BA")), qPrintable(paper));
    }
};

QTEST_MAIN(TestFieldwisePrints)
#include "tst_fieldwiseprints.moc"
