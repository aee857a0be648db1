// Every print keeps its characters whole where a field is cut or a line goes on under itself: an emoji, an emoji with
// its skin tone, joined emoji, a flag and a letter with its accents placed at every place across the cut are printed
// whole or not at all, never in halves. Each print goes into a PDF file that is read back as a reader sees it.
//
// The PDF shows only the characters its fonts can name: a character outside the first 65,536 codes (emoji, flag
// letters) reads back as a blank when whole and as the replacement character when half of it was printed, while
// accents and the characters of the first 65,536 codes read back themselves. So the file is read for replacement
// characters and for the characters it can show, and the lines the print laid out (recorded as it printed them) for
// every character, whole or nothing.
#include "SampleSystemPrints.h"
#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "charts/PageChart.h"
#include "charts/PinningPrint.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "doors/CrossKeyPrint.h"
#include "fixtures/PdfText.h"
#include "holders/KeyReceipt.h"
#include "maps/MapPrint.h"
#include "platform/PagePrinter.h"
#include "platform/TextPlaces.h"
#include "reports/DoorChartByHardware.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"

#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

using namespace SampleSystemPrints;

// How a print treats the field under test.
enum class Cut {
    Left,  // the field keeps its first `width` places
    Right, // the field keeps its last `width` places
    None,  // the field is printed whole, going on under itself where it is longer than the line
};

struct FieldPrint {
    Cut cut = Cut::Left;
    // The width of the cut, or for Cut::None the place where the text goes on under itself (measured on the printer).
    std::function<int(PagePrinter&)> width;
    // Prints one entry for each field text; the field under test holds the text.
    std::function<void(PrintedPage&, const QStringList&)> print;
    // A print straight on the page printer, ending its document: one document for each field text.
    std::function<bool(PagePrinter&, const QString&)> printOn;
};

// The character columns of the report font at `points` (bold or not) across the sheet.
int columnsAt(PagePrinter& printer, double points, bool bold = false) {
    printer.setFontName(ReportFont);
    printer.setFontSize(points);
    printer.setFontBold(bold);
    const int columns = printer.ColumnsPerLine();
    printer.setFontBold(false);
    return columns;
}

QString number(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}
QString keyID(int n) {
    return QStringLiteral("K") + number(n);
}
QString userID(int n) {
    return QStringLiteral("T") + number(n);
}
QString unitID(int n) {
    return QStringLiteral("U") + number(n);
}

// The n-th change key (from 0), labelled `label`.
PatternRow changeKey(int n, const QString& label) {
    return SampleSystemPrints::changeKey(n, label, 1);
}

// Doors by key (or the unkeyed doors) of one key for each description, a door each.
DoorsByKeyInput doorsByKey(const QStringList& descriptions, bool unkeyedOnly) {
    DoorsByKeyInput in;
    in.context = context();
    in.unkeyedOnly = unkeyedOnly;
    for (int i = 0; i < descriptions.size(); ++i) {
        PatternRow key = changeKey(i, keyID(i));
        key.description = descriptions[i];
        in.keys.push_back(key);
        in.entries << keyID(i);
        in.registeredKeys.push_back({keyID(i), Cuts.left(6)});
        ReportDoor door;
        door.label = QStringLiteral("D") + number(i);
        door.description = QStringLiteral("Door");
        door.location = QStringLiteral("Hall");
        door.cutsLabel = keyID(i);
        in.doors.push_back(door);
    }
    return in;
}

const QHash<QString, FieldPrint>& prints() {
    static const QHash<QString, FieldPrint> all = [] {
        QHash<QString, FieldPrint> p;
        p.insert(QStringLiteral("key list chart: key ID"), {Cut::Left,
                                                            [](PagePrinter&) { return 10; },
                                                            [](PrintedPage& out, const QStringList& labels) {
                                                                std::vector<PatternRow> rows;
                                                                for (int i = 0; i < labels.size(); ++i)
                                                                    rows.push_back(changeKey(i, labels[i]));
                                                                PrintKeyList(out, chartBasics(), rows, UnitsMade{});
                                                            },
                                                            {}});
        p.insert(QStringLiteral("page view chart: key ID"),
                 {Cut::Right,
                  [](PagePrinter&) { return 8; },
                  [](PrintedPage& out, const QStringList& labels) {
                      PrintPageViewChart(out, shownPage(labels, [](int) { return Cuts; }), 9);
                  },
                  {}});
        p.insert(QStringLiteral("page pinning charts: key ID"),
                 {Cut::Right,
                  [](PagePrinter&) { return 9; },
                  [](PrintedPage& out, const QStringList& labels) {
                      PrintPagePinningCharts(out, shownPage(labels, [](int) { return Cuts; }));
                  },
                  {}});
        p.insert(QStringLiteral("complete chart: key ID"), {Cut::Left,
                                                            [](PagePrinter&) { return 10; },
                                                            [](PrintedPage& out, const QStringList& labels) {
                                                                CompleteChartSetup setup;
                                                                static_cast<ChartBasics&>(setup) = chartBasics();
                                                                setup.size = 8;
                                                                std::vector<PatternRow> rows;
                                                                for (int i = 0; i < labels.size(); ++i)
                                                                    rows.push_back(changeKey(i, labels[i]));
                                                                PrintCompleteChartPage(out, setup, 1, rows);
                                                            },
                                                            {}});
        p.insert(QStringLiteral("complete chart masters: key ID"),
                 {Cut::Left,
                  [](PagePrinter&) { return 10; },
                  [](PrintedPage& out, const QStringList& labels) {
                      CompleteChartSetup setup;
                      static_cast<ChartBasics&>(setup) = chartBasics();
                      setup.size = 8;
                      std::vector<PatternRow> rows;
                      for (int i = 0; i < labels.size(); ++i) {
                          PatternRow row = changeKey(i, labels[i]);
                          row.page = i + 1;
                          row.position = FirstLevelCell;
                          row.master = true;
                          row.cuts = TopMaster;
                          rows.push_back(row);
                      }
                      PrintMastersListing(out, setup, int(labels.size()), rows);
                  },
                  {}});
        p.insert(QStringLiteral("pinning chart: description"),
                 {Cut::Left,
                  [](PagePrinter&) { return 26; },
                  [](PrintedPage& out, const QStringList& descriptions) {
                      PinningPrintSetup setup;
                      static_cast<ChartBasics&>(setup) = chartBasics();
                      std::vector<PinningKey> keys;
                      for (int i = 0; i < descriptions.size(); ++i)
                          keys.push_back({PinningCutsEntry(keyID(i), QStringLiteral("352461 "), 6), descriptions[i]});
                      PrintPinningCharts(out, setup, keys);
                  },
                  {}});
        p.insert(QStringLiteral("doors by key: key description"),
                 {Cut::Left,
                  [](PagePrinter&) { return 40; },
                  [](PrintedPage& out, const QStringList& descriptions) {
                      PrintDoorsByKey(out, doorsByKey(descriptions, false));
                  },
                  {}});
        p.insert(QStringLiteral("unkeyed doors by key: key description"),
                 {Cut::Left,
                  [](PagePrinter&) { return 40; },
                  [](PrintedPage& out, const QStringList& descriptions) {
                      PrintDoorsByKey(out, doorsByKey(descriptions, true));
                  },
                  {}});
        p.insert(QStringLiteral("doors by key: master's department"),
                 {Cut::Left,
                  [](PagePrinter&) { return 20; },
                  [](PrintedPage& out, const QStringList& departments) {
                      DoorsByKeyInput in = doorsByKey(QStringList(departments.size(), QStringLiteral("Office")), false);
                      in.registeredKeys.clear(); // the masters list no doors: one heading each
                      for (int i = 0; i < departments.size(); ++i) {
                          in.keys[size_t(i)].position = FirstLevelCell;
                          in.keys[size_t(i)].cuts = TopMaster;
                          in.keys[size_t(i)].department = departments[i];
                      }
                      PrintDoorsByKey(out, in);
                  },
                  {}});
        p.insert(QStringLiteral("key issue chart: holder's name"),
                 {Cut::Left,
                  [](PagePrinter&) { return 20; },
                  [](PrintedPage& out, const QStringList& names) {
                      KeyIssueChartInput in;
                      in.context = context();
                      in.keys.push_back(changeKey(0, keyID(1)));
                      in.entries << PadCut(keyID(1), KeyIDWidth);
                      for (int i = 0; i < names.size(); ++i) {
                          in.units.push_back({PadCut(keyID(1), KeyIDWidth), unitID(i)});
                          in.issued.push_back({PadCut(keyID(1), KeyIDWidth), unitID(i), userID(i), 20240315});
                          in.keyUsers.push_back({userID(i), names[i], QString(), QStringLiteral("SALES")});
                      }
                      PrintKeyIssueChart(out, in);
                  },
                  {}});
        p.insert(QStringLiteral("key issue by user: holder's name"),
                 {Cut::Left,
                  [](PagePrinter&) { return 35; },
                  [](PrintedPage& out, const QStringList& names) {
                      KeyIssueByUserInput in;
                      in.context = context();
                      in.keys.push_back(changeKey(0, keyID(1)));
                      for (int i = 0; i < names.size(); ++i) {
                          in.users << ChosenKeyUser{names[i], userID(i)};
                          in.issued.push_back({PadCut(keyID(1), KeyIDWidth), unitID(i), userID(i), 20240315});
                      }
                      PrintKeyIssueByUser(out, in);
                  },
                  {}});
        p.insert(QStringLiteral("key issue by department: TM ID"),
                 {Cut::Left,
                  [](PagePrinter&) { return 12; },
                  [](PrintedPage& out, const QStringList& ids) {
                      KeyIssueByDepartmentInput in;
                      in.context = context();
                      in.departments = {QStringLiteral("SALES")};
                      in.keys.push_back(changeKey(0, keyID(1)));
                      for (int i = 0; i < ids.size(); ++i) {
                          in.keyUsers.push_back(
                              {ids[i], QStringLiteral("SMITH"), QStringLiteral("ANN"), QStringLiteral("SALES")});
                          in.issued.push_back({PadCut(keyID(1), KeyIDWidth), unitID(i), ids[i], 20240315});
                      }
                      PrintKeyIssueByDepartment(out, in);
                  },
                  {}});
        // A door label longer than its column goes on under itself from the label's column (15) to the edge.
        p.insert(QStringLiteral("door chart by hardware: door label"),
                 {Cut::None,
                  [](PagePrinter& printer) { return columnsAt(printer, 10) - 14; },
                  [](PrintedPage& out, const QStringList& labels) {
                      DoorChartInput in;
                      in.context = context();
                      in.hardwareTypes << QStringLiteral("Closer");
                      for (int i = 0; i < labels.size(); ++i) {
                          ReportDoor door;
                          door.label = labels[i];
                          door.description = QStringLiteral("Door");
                          door.location = QStringLiteral("Hall");
                          door.hardware = QStringLiteral("Closer");
                          in.doors.push_back(door);
                      }
                      PrintDoorChart(out, in);
                  },
                  {}});
        p.insert(QStringLiteral("key receipt: issued key line"),
                 {Cut::Left,
                  [](PagePrinter&) { return 41; },
                  [](PrintedPage& out, const QStringList& rows) {
                      KeyReceiptSheet sheet;
                      sheet.kind = ReceiptKind::User;
                      sheet.appTitle = AppTitle;
                      sheet.systemName = SystemName;
                      sheet.keyPolicy = QStringLiteral("Keys remain the property of the company.");
                      sheet.date = QDate(2024, 3, 15);
                      sheet.firstName = QStringLiteral("ANN");
                      sheet.lastName = QStringLiteral("SMITH");
                      sheet.rows = rows;
                      PrintKeyReceiptSheet(out, sheet);
                  },
                  {}});
        p.insert(QStringLiteral("key receipt: holder's title"),
                 {Cut::Left,
                  [](PagePrinter&) { return 24; },
                  [](PrintedPage& out, const QStringList& titles) {
                      for (const QString& title : titles) { // a receipt for each
                          KeyReceiptSheet sheet;
                          sheet.kind = ReceiptKind::User;
                          sheet.appTitle = AppTitle;
                          sheet.systemName = SystemName;
                          sheet.keyPolicy = QStringLiteral("Keys remain the property of the company.");
                          sheet.date = QDate(2024, 3, 15);
                          sheet.firstName = QStringLiteral("ANN");
                          sheet.lastName = QStringLiteral("SMITH");
                          sheet.title = title;
                          sheet.rows << KeyReceiptRow(keyID(1), unitID(1));
                          PrintKeyReceiptSheet(out, sheet);
                      }
                  },
                  {}});
        // A line too long to be printed smaller goes on under itself at the right edge of the sheet.
        p.insert(QStringLiteral("cross-key print: key with access"),
                 {Cut::None,
                  [](PagePrinter& printer) { return columnsAt(printer, 10) - 3; },
                  [](PrintedPage&, const QStringList&) {},
                  {}});
        // The map name gives up its end where the date would not fit after it on the line.
        p.insert(QStringLiteral("map print: map name"),
                 {Cut::Left,
                  [](PagePrinter& printer) {
                      const int columns = columnsAt(printer, 15, true);
                      const int zone = PagePrinter::ZoneColumns;
                      int fits = 0; // the places of "  " and the name before the date's zone
                      while (((zone + fits + 1) / zone + 1) * zone + 10 <= columns)
                          ++fits;
                      return fits - 2;
                  },
                  {},
                  [](PagePrinter& printer, const QString& mapName) {
                      MapPrintPage page;
                      page.appTitle = AppTitle;
                      page.systemName = SystemName;
                      page.doorLabel = QStringLiteral("101");
                      page.keyID = QStringLiteral("AA1");
                      page.mapName = mapName;
                      page.date = QStringLiteral("03/15/2024");
                      page.location = QStringLiteral("Hall");
                      return PrintMapPage(printer, page);
                  }});
        return p;
    }();
    return all;
}

// The characters placed at the cut.
const QList<std::pair<const char*, QString>>& samples() {
    static const QList<std::pair<const char*, QString>> all = {
        {"emoji", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"emoji with skin tone", QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")},
        {"joined family emoji", QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F"
                                                  "\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6")},
        {"flag", QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA")},
        {"letter with two accents", QString::fromUtf8("\xC3\xB8\xCC\x81\xCC\xA8")},
        {"joined hearts", QString::fromUtf8("\xE2\x9D\xA4\xE2\x80\x8D\xE2\x9D\xA4")},
        {"joined emoji of the first codes", QString::fromUtf8("\xE2\x9B\xB9\xEF\xB8\x8F\xE2\x80\x8D\xE2\x99\x82\xEF"
                                                              "\xB8\x8F")},
    };
    return all;
}

const QString Letters = QStringLiteral("KABCDEFGHIJLMNOPQRSTUVWXY");

// The field texts: `character` at each place from where it ends two places before the cut to where it starts just
// after it. A left cut counts the places before the character, a right cut those after it; text that goes on under
// itself has the character at each place around the end of the line, in a text of two lines and more without blanks.
struct Placement {
    QStringList texts;
    int whole = 0; // the texts whose character lies wholly inside the field
};
Placement placements(Cut cut, int width, const QString& character) {
    Placement p;
    const int length = TextPlaces(character); // the places the character is printed in
    const auto letters = [](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += Letters.at(i % Letters.size());
        return text;
    };
    // The right edge of the sheet is measured, not counted: the sweep is wider there.
    const int before = cut == Cut::None ? 6 : 2;
    const int beyond = cut == Cut::None ? 8 : 1;
    for (int at = std::max(1, width - length - before); at <= width + beyond; ++at) {
        if (cut == Cut::Right) {
            p.texts << QStringLiteral("ZZZZ") + character + letters(at);
            p.whole += at + length <= width ? 1 : 0;
        } else {
            const int after = cut == Cut::None ? 2 * width + 10 : 6;
            p.texts << letters(at) + character + QString(after, QLatin1Char('Z'));
            p.whole += cut == Cut::None || at + length <= width ? 1 : 0;
        }
    }
    return p;
}

// The characters of the first 65,536 codes of `character` (not ASCII) that a PDF printed here reads back: those its
// fonts draw. Emoji and flags beyond them read back as blanks.
QList<char32_t> readableInPdf(const QString& character) {
    static QHash<QString, QList<char32_t>> known;
    if (known.contains(character))
        return known.value(character);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sample.pdf"));
    {
        PagePrinter printer(pdf);
        printer.setFontName(ReportFont);
        printer.print(QStringLiteral("A") + character + QStringLiteral("A"));
        printer.EndDoc();
    }
    const QList<uint> read = pdfText(pdf).toUcs4();
    QList<char32_t> readable;
    for (uint c : character.toUcs4()) {
        if (c > 127 && c < 0x10000 && read.contains(c) && !readable.contains(c))
            readable << c;
    }
    known.insert(character, readable);
    return readable;
}

int countOf(const QList<uint>& text, char32_t c) {
    return int(std::count(text.begin(), text.end(), uint(c)));
}

// What is wrong with `text` holding `character` whole `times` times and no part of it anywhere else: the places of the
// text (UTF-16 code units, so a half of a pair counts too) that are not ASCII, each as often as whole characters
// bring it. Empty when nothing is wrong.
QString partsLeftOver(const QString& text, const QString& character, int times) {
    QHash<QChar, int> expected;
    for (QChar c : character) {
        if (c.unicode() > 127)
            expected[c] += times;
    }
    QHash<QChar, int> found;
    for (QChar c : text) {
        if (c.unicode() > 127)
            found[c] += 1;
    }
    QStringList wrong;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        if (it.value() != expected.value(it.key()))
            wrong << QStringLiteral("U+%1 %2 times, %3 expected")
                         .arg(it.key().unicode(), 4, 16, QLatin1Char('0'))
                         .arg(it.value())
                         .arg(expected.value(it.key()));
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!found.contains(it.key()) && it.value() > 0)
            wrong << QStringLiteral("U+%1 missing").arg(it.key().unicode(), 4, 16, QLatin1Char('0'));
    }
    const int whole = int(text.count(character));
    if (whole != times)
        wrong << QStringLiteral("%1 whole, %2 expected").arg(whole).arg(times);
    return wrong.join(QStringLiteral("; "));
}

} // namespace

class TestWholeCharacterPrints : public QObject {
    Q_OBJECT
private slots:
    void fieldsCutBetweenWholeCharacters_data() {
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("character");
        QStringList names = prints().keys();
        names.sort();
        for (const QString& name : names) {
            for (const auto& [sample, text] : samples())
                QTest::addRow("%s, %s", qPrintable(name), sample) << name << text;
        }
    }
    void fieldsCutBetweenWholeCharacters() {
        QFETCH(QString, print);
        QFETCH(QString, character);
        const FieldPrint& field = prints()[print];
        QTemporaryDir dir;
        QString pdfTextRead;
        QString laidOut; // what the print laid out, where it records its lines
        Placement placed;
        {
            PagePrinter measure(dir.filePath(QStringLiteral("measure.pdf")));
            placed = placements(field.cut, field.width(measure), character);
        }
        if (print.startsWith(QLatin1String("cross-key"))) {
            // The lines of the print are laid out by the program; the right edge is the printer's.
            CrossKeyPrintout printout;
            printout.systemTitle = SystemName;
            printout.doorLabel = QStringLiteral("D0001");
            printout.doorDescription = QStringLiteral("Door");
            printout.doorLocation = QStringLiteral("Hall");
            printout.keys[0] = keyID(1);
            printout.accessRun = true;
            printout.access.changes = placed.texts;
            for (const QString& text : placed.texts)
                printout.access.changeFields << QStringList{text};
            const QList<QStringList> lines = CrossKeyPrintLines(printout);
            for (const QStringList& line : lines)
                laidOut += line.join(QString()) + QLatin1Char('\n');
            const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
            {
                PagePrinter printer(pdf);
                QVERIFY(PrintCrossKeyLines(printer, lines));
            }
            keepForALook(pdf, QStringLiteral("cross-key.pdf"));
            pdfTextRead = pdfText(pdf);
        } else if (field.printOn) {
            // One document for each text; what it laid out is not recorded.
            for (int i = 0; i < placed.texts.size(); ++i) {
                const QString pdf = dir.filePath(QStringLiteral("print%1.pdf").arg(i));
                {
                    PagePrinter printer(pdf);
                    QVERIFY(field.printOn(printer, placed.texts[i]));
                }
                pdfTextRead += pdfText(pdf);
            }
            laidOut.clear();
        } else {
            const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
            {
                PagePrinter printer(pdf);
                PrintedPage out(&printer, true);
                field.print(out, placed.texts);
                QVERIFY(out.endDocument());
                for (const PrintedLine& line : out.lines())
                    laidOut += line.text() + QLatin1Char('\n');
            }
            keepForALook(pdf, QString(print).replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), "-") + ".pdf");
            pdfTextRead = pdfText(pdf);
        }
        QVERIFY2(!pdfTextRead.startsWith(QLatin1String("<pdftotext failed")), qPrintable(pdfTextRead));

        // The sweep crosses the cut: some texts keep the character, some lose it (a text that goes on under itself
        // keeps it in every place).
        if (field.cut != Cut::None) {
            QVERIFY2(placed.whole < placed.texts.size(), "no text had its character across the cut");
            if (placed.whole == 0)
                QVERIFY2(character.size() > 2, "no text had room for the character");
        }
        // What the print laid out holds the character whole where it fits, and nothing of it where it does not.
        if (!laidOut.isEmpty() || !field.printOn) {
            const QString wrong = partsLeftOver(laidOut, character, placed.whole);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong + QStringLiteral("\n") + laidOut));
        }
        // What the paper shows: no replacement character for half a character, and of the characters the PDF can
        // show, as many as the whole characters printed bring.
        QVERIFY2(!pdfTextRead.contains(QChar::ReplacementCharacter), qPrintable(pdfTextRead));
        const QList<uint> read = pdfTextRead.toUcs4();
        const QList<uint> one = character.toUcs4();
        const QList<char32_t> readable = readableInPdf(character);
        for (char32_t c : readable) {
            QVERIFY2(countOf(read, c) == placed.whole * countOf(one, c),
                     qPrintable(QStringLiteral("U+%1 read %2 times, %3 whole characters printed\n%4")
                                    .arg(uint(c), 4, 16, QLatin1Char('0'))
                                    .arg(countOf(read, c))
                                    .arg(placed.whole)
                                    .arg(pdfTextRead)));
        }
        // Characters that stand side by side on paper (no accents, which the reading sets apart) are read together.
        QString together;
        for (uint c : one) {
            if (readable.contains(c))
                together += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        }
        const bool accents = std::any_of(together.cbegin(), together.cend(),
                                         [](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        if (QStringView(together).toUcs4().size() > 1 && !accents)
            QVERIFY2(int(pdfTextRead.count(together)) == placed.whole, qPrintable(pdfTextRead));
    }
};

QTEST_MAIN(TestWholeCharacterPrints)
#include "tst_wholecharacterprints.moc"
